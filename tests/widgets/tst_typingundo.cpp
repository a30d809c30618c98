// The undo keys in a text field: its own typing first, then the window's.
#include "typingundo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace korvelund;

// Each row sets the field to one of three states, presses one undo or redo key, and then checks
// both the field's text and how often the window's action ran. A key must serve one of the two,
// never both.
class TestTypingUndo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void undoKeysGoToTheWindowWithoutTypingOfTheField_data() {
        QTest::addColumn<QString>("typing"); // "none", "typed", "forgotten"
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");   // the field's text afterwards
        QTest::addColumn<int>("windowKeys"); // undo or redo of the window run
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("undo, nothing typed") << "none" << int(Qt::Key_Z) << ctrl << "60" << 1;
        // The field takes back its own 5, 605 becoming 60, and the window must not hear of the
        // key.
        QTest::newRow("undo of typing") << "typed" << int(Qt::Key_Z) << ctrl << "60" << 0;
        QTest::newRow("undo after the typing was taken over")
            << "forgotten" << int(Qt::Key_Z) << ctrl << "605" << 1;
        // Typing leaves something to undo but nothing to redo, so the redo keys pass to the window
        // although the field has typing of its own.
        QTest::newRow("redo, nothing undone") << "typed" << int(Qt::Key_Y) << ctrl << "605" << 1;
        QTest::newRow("redo with Shift, nothing undone")
            << "typed" << int(Qt::Key_Z) << (ctrl | int(Qt::ShiftModifier)) << "605" << 1;
    }
    void undoKeysGoToTheWindowWithoutTypingOfTheField() {
        QFETCH(QString, typing);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, windowKeys);
        QWidget window;
        auto* field = new QLineEdit(QStringLiteral("60"));
        // No pointer is kept: forget() below is given just the field.
        new TypingUndo(field);
        (new QHBoxLayout(&window))->addWidget(field);
        auto* undo = new QAction(&window);
        // One action holds the undo and redo keys together, so its count says that a key reached
        // the window, not which one.
        undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
        undo->setShortcutContext(Qt::WindowShortcut);
        window.addAction(undo);
        QSignalSpy triggered(undo, &QAction::triggered);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        if (typing != u"none") {
            // End puts the cursor behind the 60 and drops any selection, so the 5 gives 605 and
            // replaces nothing.
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClicks(field, QStringLiteral("5"));
        }
        if (typing == u"forgotten")
            TypingUndo::forget(field);
        // forget() must leave the text alone; it is the undo of it that goes.
        QCOMPARE(field->text(), typing == u"none" ? QStringLiteral("60") : QStringLiteral("605"));

        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(field->text(), text);
        QCOMPARE(triggered.size(), windowKeys);
    }
};

QTEST_MAIN(TestTypingUndo)
#include "tst_typingundo.moc"
