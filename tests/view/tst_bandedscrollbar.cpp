// A scroll bar drawn in bands shows the pixels the application's style draws
// in one go, in every state and position, and keeps to the painter's clip.
#include "bandedscrollbarstyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

using namespace korvelund;

namespace {

// Fully opaque, so it reads back unchanged from both the premultiplied and the RGB32 images; a
// pixel that still has this value counts as not painted.
constexpr QRgb Untouched = 0xff123456;

// Describes a scroll bar to a style without showing one. The temporary bar supplies the widget
// defaults and keeps the values in range; the rest is set by hand, so each test row decides the
// state exactly.
QStyleOptionSlider scrollBarOption(Qt::Orientation orientation, QSize size, int value,
                                   QStyle::SubControl active, QStyle::State extra) {
    QScrollBar bar(orientation);
    bar.resize(size);
    bar.setRange(0, 1000);
    bar.setPageStep(120);
    bar.setValue(value);
    QStyleOptionSlider option;
    // Must come before the assignments below: it sets the rectangle and the state afresh, and
    // would wipe out the extra state flags.
    option.initFrom(&bar);
    option.rect = QRect(QPoint(0, 0), size);
    option.orientation = orientation;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.pageStep = bar.pageStep();
    option.singleStep = bar.singleStep();
    option.sliderPosition = value;
    option.sliderValue = value;
    option.subControls = QStyle::SC_All;
    option.activeSubControls = active;
    option.state |= extra;
    if (orientation == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

// Paints one scroll bar onto an image prefilled with Untouched. A null clip means no clipping at
// all, not an empty area.
QImage drawn(const QStyle& style, const QStyleOptionSlider& option, const QRect& clip,
             QImage::Format format) {
    QImage image(option.rect.size(), format);
    image.fill(Untouched);
    QPainter painter(&image);
    if (!clip.isNull())
        painter.setClipRect(clip);
    // No widget is passed, so the style has to work from the option.
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter);
    return image;
}

} // namespace

class TestBandedScrollBar : public QObject {
    Q_OBJECT
private slots:
    void samePixelsAsTheStyle_data();
    void samePixelsAsTheStyle();
};

// Values are streamed in the order of the columns, and each must have its column's exact type.
void TestBandedScrollBar::samePixelsAsTheStyle_data() {
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("extraState");
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<QImage::Format>("format");

    // 937 is prime, so bands of one height, unless that is a single pixel or the whole bar, leave
    // a shorter one at the end.
    const QSize tall(16, 937);
    // Enums and flags travel as int to match the int columns; the test turns them back into
    // SubControl and State.
    const int none = int(QStyle::SC_None);
    const int slider = int(QStyle::SC_ScrollBarSlider);
    QTest::newRow("tall, at the top")
        << Qt::Vertical << tall << 0 << none << 0 << QRect() << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("tall, in the middle") << Qt::Vertical << tall << 500 << none << 0 << QRect()
                                         << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("tall, at the end") << Qt::Vertical << tall << 1000 << none << 0 << QRect()
                                      << QImage::Format_ARGB32_Premultiplied;
    // The active part and the state flag belong together: one names the slider, the other says
    // that the pointer is over it.
    QTest::newRow("tall, slider under the pointer")
        << Qt::Vertical << tall << 430 << slider << int(QStyle::State_MouseOver) << QRect()
        << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("tall, slider pressed")
        << Qt::Vertical << tall << 430 << slider << int(QStyle::State_Sunken) << QRect()
        << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("tall, page below pressed")
        << Qt::Vertical << tall << 200 << int(QStyle::SC_ScrollBarAddPage)
        << int(QStyle::State_Sunken) << QRect() << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("tall, a band's edge inside the slider")
        << Qt::Vertical << QSize(16, 129) << 500 << none << 0 << QRect()
        << QImage::Format_ARGB32_Premultiplied;
    // The clip covers rows 70 to 369, so the test looks for untouched pixels in rows 69 and 370. A
    // clip needs such a spare row above and below it within the image.
    QTest::newRow("tall, only part asked for")
        << Qt::Vertical << tall << 500 << none << 0 << QRect(0, 70, 16, 300)
        << QImage::Format_ARGB32_Premultiplied;
    // RGB32 has no alpha of its own and reads back as opaque.
    QTest::newRow("tall, on a window's opaque pixels")
        << Qt::Vertical << tall << 500 << slider << int(QStyle::State_MouseOver) << QRect()
        << QImage::Format_RGB32;
    QTest::newRow("wide") << Qt::Horizontal << QSize(1700, 16) << 300 << none << 0 << QRect()
                          << QImage::Format_ARGB32_Premultiplied;
}

void TestBandedScrollBar::samePixelsAsTheStyle() {
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QSize, size);
    QFETCH(int, value);
    QFETCH(int, active);
    QFETCH(int, extraState);
    QFETCH(QRect, clip);
    QFETCH(QImage::Format, format);
    const QStyleOptionSlider option = scrollBarOption(
        orientation, size, value, QStyle::SubControl(active), QStyle::State(extraState));
    BandedScrollBarStyle banded(nullptr);
    // Both pictures come from the same option, clip and format, so only the style differs between
    // them.
    const QImage expected = drawn(*QApplication::style(), option, clip, format);
    const QImage actual = drawn(banded, option, clip, format);
    // The bar is drawn at all, and only inside the clip (a widget's paint
    // event clips the style as well; called directly, it draws past a clip).
    QImage blank(size, format);
    blank.fill(Untouched);
    // Guards against passing with two empty pictures. Without a clip, the pixel comparison below
    // then proves that the banded bar was drawn too.
    QVERIFY(expected != blank);
    if (!clip.isNull()) {
        QCOMPARE(actual.pixel(0, clip.top() - 1), Untouched);
        QCOMPARE(actual.pixel(0, clip.bottom() + 1), Untouched);
    }
    // With a clip, pixels outside it are left out, since the expected picture may be painted
    // there.
    const QRect compared = clip.isNull() ? QRect(QPoint(0, 0), size) : clip;
    for (int y = compared.top(); y <= compared.bottom(); ++y) {
        for (int x = compared.left(); x <= compared.right(); ++x) {
            // QFAIL returns from the test, so just the first differing pixel is reported,
            // searching row by row; its colours are printed as eight hex digits, alpha first.
            if (actual.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(actual.pixel(x, y), 8, 16)
                                     .arg(expected.pixel(x, y), 8, 16)));
        }
    }
}

// Creates the QApplication that the widgets and QApplication::style() need before the tests run.
QTEST_MAIN(TestBandedScrollBar)
#include "tst_bandedscrollbar.moc"
