// The grid's right-click menu and the window-wide keys of its commands.
#include "windowfixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>

using namespace korvelund;
using namespace korvelund::test;

namespace {

QStringList gridMenuTexts(WindowFixture& f) {
    const QPoint inside = f.grid().viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside,
                            f.grid().viewport()->mapToGlobal(inside));
    QApplication::sendEvent(f.grid().viewport(), &event);
    auto* menu = f.window->findChild<QMenu*>(QStringLiteral("gridMenu"));
    if (!menu)
        return {};
    QStringList texts;
    for (const QAction* entry : menu->actions())
        if (!entry->isSeparator())
            texts << entry->text();
    menu->close();
    return texts;
}

} // namespace

class TestGridMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offersEveryCommand() {
        WindowFixture f;
        f.start();
        const QStringList texts = gridMenuTexts(f);
        for (const QString& text :
             {QStringLiteral("Auftrag löschen"), QStringLiteral("Heute"),
              QStringLiteral("Als PDF exportieren…"), QStringLiteral("Als PNG exportieren…"),
              QStringLiteral("Drucken…")})
            QVERIFY2(texts.contains(text), qPrintable(texts.join(u'|')));
    }

    // Ctrl+T, Ctrl+E and Ctrl+P belong to the window, not to the grid alone.
    void keysWorkAnywhereInTheWindow_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Heute") << QStringLiteral("actToday") << QKeySequence(Qt::CTRL | Qt::Key_T);
        QTest::newRow("PDF") << QStringLiteral("actExportPdf")
                             << QKeySequence(Qt::CTRL | Qt::Key_E);
        QTest::newRow("Drucken") << QStringLiteral("actPrint")
                                 << QKeySequence(Qt::CTRL | Qt::Key_P);
    }
    void keysWorkAnywhereInTheWindow() {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        WindowFixture f;
        f.start();
        auto* found = f.window->findChild<QAction*>(action);
        QVERIFY(found);
        QCOMPARE(found->shortcut(), keys);
        QCOMPARE(found->shortcutContext(), Qt::WindowShortcut);
        QVERIFY(f.window->actions().contains(found));
    }

    // Scrolled away from today, Ctrl+T from a field brings today back.
    void todayFromAField() {
        WindowFixture f;
        WindowControls& w = f.start();
        QVERIFY(f.grid().isTodayVisible());
        f.grid().horizontalScrollBar()->setValue(f.grid().horizontalScrollBar()->maximum());
        QVERIFY(!f.grid().isTodayVisible());
        w.edtOrderName->setFocus();
        QTRY_VERIFY(w.edtOrderName->hasFocus());
        QTest::keyClick(w.edtOrderName, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(f.grid().isTodayVisible());
    }
};

QTEST_MAIN(TestGridMenu)
#include "tst_gridmenu.moc"
