#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>

#include <functional>

namespace korvelund::test {

// Counts the paints of a widget that cover all of it; `onFullPaint`, when
// set, runs at each of them before the widget paints.
class FullPaintCounter : public QObject {
public:
    explicit FullPaintCounter(QWidget* widget)
        : m_widget(widget) {
        widget->installEventFilter(this);
    }
    int count = 0;
    std::function<void()> onFullPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->rect().contains(m_widget->rect())) {
            ++count;
            if (onFullPaint)
                onFullPaint();
        }
        return false;
    }

private:
    QWidget* m_widget;
};

} // namespace korvelund::test
