#pragma once

#include <QString>
#include <QWidget>

namespace korvelund::test {

// A control of a window found by its object name (windows keep their
// controls private); null, with a warning, when there is none.
template <typename T = QWidget> T* findControl(const QWidget& window, const char* name) {
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qWarning("no control %s", name);
    return control;
}

} // namespace korvelund::test
