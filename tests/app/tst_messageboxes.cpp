// The window's real message boxes: title, text, one OK button, and their
// icons asked of the style once in the program's life, so that a box costs
// no icon-theme lookup after the first.
#include "qtmessageboxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace korvelund;

namespace {

// The style of the desktop, with icons on dialog buttons, counting the
// icons asked of it.
class CountingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        ++asked[icon];
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    mutable QHash<int, int> asked;
};

// What a box showed, read while it is open; it is then closed by its OK.
struct ShownBox {
    QString title;
    QString text;
    QStringList buttons;
    bool icon = false;
};

ShownBox showAndClick(const std::function<void()>& show) {
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = !box->iconPixmap().isNull();
        for (QAbstractButton* button : box->buttons())
            shown.buttons << button->text();
        if (!box->buttons().isEmpty())
            QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
    });
    show();
    return shown;
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT

    CountingStyle* m_style = nullptr;

private Q_SLOTS:
    void initTestCase() {
        m_style = new CountingStyle;
        QApplication::setStyle(m_style);
    }

    void boxesAskForTheirIconsOnce() {
        QtMessageBoxes boxes;
        QList<ShownBox> shown;
        for (int i = 1; i <= 3; ++i) {
            shown << showAndClick([&] { boxes.showError(QStringLiteral("Fehler %1").arg(i)); });
            shown << showAndClick(
                [&] { boxes.showInformation(QStringLiteral("Hinweis %1").arg(i)); });
        }
        QCOMPARE(shown.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(shown[i].title, QStringLiteral("Korvelund"));
            QCOMPARE(shown[i].text,
                     QStringLiteral("%1 %2")
                         .arg(i % 2 ? QStringLiteral("Hinweis") : QStringLiteral("Fehler"))
                         .arg(i / 2 + 1));
            QCOMPARE(shown[i].buttons, QStringList{QStringLiteral("OK")});
        }
        QCOMPARE(m_style->asked.value(QStyle::SP_MessageBoxCritical), 1);
        QCOMPARE(m_style->asked.value(QStyle::SP_MessageBoxInformation), 1);
        QCOMPARE(m_style->asked.value(QStyle::SP_DialogOkButton), 1);
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
