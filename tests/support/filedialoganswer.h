#pragma once

#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>

namespace korvelund::test {

// Answers an open file dialog with `path` as a user typing it would, in one
// go: the dialog loads its folders in the background, and a selection it
// makes meanwhile (the suggested file, a first entry) would win over a path
// given with selectFile(). With no row selected, accept() takes the typed name.
inline bool answerFileDialog(QFileDialog& dialog, const QString& path) {
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
        if (view->selectionModel())
            view->selectionModel()->clear();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        return false;
    name->setText(path);
    // QFileDialog's own accept() checks and takes the typed file.
    return QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
}

} // namespace korvelund::test
