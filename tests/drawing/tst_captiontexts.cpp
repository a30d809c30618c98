// The date row's captions, laid out once and kept: they must draw exactly
// what QPainter::drawText draws, centred in the same rectangle.
#include "captiontexts.h"
#include "pixelcompare.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTest>

using namespace korvelund;
using korvelund::test::differingPixels;

namespace {

// Every day number and weekday letter the date row can show.
QStringList allCaptions() {
    QStringList texts;
    for (int day = 1; day <= 31; ++day)
        texts << QString::number(day);
    // Two M, two D and two S make 38 captions in all, so a single pass already asks for the same
    // text in different cells.
    for (const QChar letter : QStringLiteral("MDMDFSS"))
        texts << QString(letter);
    return texts;
}

// A grey ground with a tinted band, as the date row's free days have.
QImage ground(QSize size, QImage::Format format, int dotsPerInch) {
    QImage image(size, format);
    // QImage holds its resolution in dots per metre: 96 dpi is 96 / 0.0254, rounded to 3780. It
    // has to be set before a painter opens on the image, because a font given in points gets its
    // pixel size from it.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    image.fill(QColor(239, 239, 239));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 3, size.height()), QColor(222, 226, 236));
    return image;
}

// The captions in a column of cells `cell` apart, each drawn by `draw`.
template <typename Draw>
QImage drawn(const QImage& background, const QFont& font, QSize cell, QPoint origin, Draw draw) {
    // The copy shares its pixels until the painter opens on it and detaches them, so one
    // background serves several drawings unchanged.
    QImage image = background;
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    // The cells passed to `draw` stay in the painter's own coordinates. Only this translation
    // moves them, so code that ignored the painter's transform would put its text in the wrong
    // place.
    painter.translate(origin);
    int y = 0;
    for (const QString& text : allCaptions()) {
        draw(painter, QRect(QPoint(0, y), cell), text);
        // The two spare pixels between cells show bare ground, where text spilling over a cell's
        // top or bottom edge would be seen as a difference.
        y += cell.height() + 2;
    }
    return image;
}

// Guards against two blank images comparing as equal: the ground's greys are about 226 and 239 and
// don't count, while the pen's 20 does.
int darkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    }
    return count;
}

// A pixel size above 0 wins and is the same on every device; otherwise the point size counts and
// grows with the dots per inch. Rows that give 0.0 points therefore need a pixel size, as Qt
// accepts only point sizes above 0.
QFont fontOf(qreal pointSize, int pixelSize, bool bold) {
    QFont font;
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    else
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

// Every expected picture is drawn by drawText in the same run, with the same font and ground, so
// the tests hold whichever fonts the machine has installed.
class TestCaptionTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawsWhatDrawTextDraws_data() {
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<QPoint>("origin");
        // The image format travels as a plain int and is cast back to QImage::Format where the
        // ground is made.
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("dotsPerInch");
        const int rgb = QImage::Format_RGB32;
        const int argb = QImage::Format_ARGB32_Premultiplied;
        // The date row's caption font is 0.85 of the window's 9 pt.
        QTest::newRow("7.65 pt, 14 px day")
            << 7.65 << 0 << false << QSize(14, 14) << QPoint(0, 0) << rgb << 96;
        QTest::newRow("7.65 pt, 24 px day, moved")
            << 7.65 << 0 << false << QSize(24, 14) << QPoint(37, 18) << rgb << 96;
        QTest::newRow("7.65 pt, 17 px day, odd width")
            << 7.65 << 0 << false << QSize(17, 14) << QPoint(5, 3) << argb << 96;
        QTest::newRow("7.65 pt, 120 dpi")
            << 7.65 << 0 << false << QSize(24, 14) << QPoint(11, 0) << rgb << 120;
        QTest::newRow("10 pt bold, 40 px")
            << 10.0 << 0 << true << QSize(40, 14) << QPoint(0, 7) << argb << 96;
        QTest::newRow("pixel font 10, 15 px")
            << 0.0 << 10 << false << QSize(15, 14) << QPoint(2, 1) << rgb << 96;
        // Taller than the cell (a large font): drawText cuts it at the edge.
        QTest::newRow("text taller than the cell")
            << 14.0 << 0 << false << QSize(30, 8) << QPoint(9, 4) << rgb << 96;
        QTest::newRow("text wider than the cell")
            << 14.0 << 0 << false << QSize(9, 24) << QPoint(9, 4) << argb << 96;
        QTest::newRow("text larger than the cell")
            << 14.0 << 0 << false << QSize(12, 8) << QPoint(9, 4) << rgb << 96;
    }
    void drawsWhatDrawTextDraws() {
        QFETCH(qreal, pointSize);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QSize, cell);
        QFETCH(QPoint, origin);
        QFETCH(int, format);
        QFETCH(int, dotsPerInch);
        const QFont font = fontOf(pointSize, pixelSize, bold);
        // The first data row gives 14 + 0 + 20 = 34 by 38 * 16 + 0 + 20 = 628 pixels. The 20 spare
        // pixels to the right and below keep text that leaves its cell inside the image, where the
        // comparison can see it.
        const QSize size(cell.width() + origin.x() + 20,
                         int(allCaptions().size()) * (cell.height() + 2) + origin.y() + 20);
        const QImage background = ground(size, QImage::Format(format), dotsPerInch);
        const QImage expected = drawn(background, font, cell, origin,
                                      [](QPainter& p, const QRect& r, const QString& t) {
                                          p.drawText(r, Qt::AlignCenter, t);
                                      });
        // Asks for more than one dark pixel per caption on average, so that the comparisons below
        // aren't made between empty pictures.
        QVERIFY(darkPixels(expected) > allCaptions().size());

        CaptionTexts captions;
        // Captured by reference: both passes below use the same object, so the second one meets
        // whatever the first one left in it.
        const auto kept = [&captions](QPainter& p, const QRect& r, const QString& t) {
            captions.drawCentred(p, r, t);
        };
        const QImage first = drawn(background, font, cell, origin, kept);
        QCOMPARE(differingPixels(first, expected), 0);
        // Drawn again from what was kept, elsewhere in the row.
        const QImage again = drawn(background, font, cell, origin, kept);
        QCOMPARE(differingPixels(again, expected), 0);
    }

    // A new font or a device of other dots per inch lays the texts out anew.
    void followsTheFontAndTheDevice_data() {
        QTest::addColumn<QFont>("before");
        QTest::addColumn<int>("dpiBefore");
        QTest::addColumn<QFont>("after");
        QTest::addColumn<int>("dpiAfter");
        QTest::newRow("larger") << fontOf(7.65, 0, false) << 96 << fontOf(11, 0, false) << 96;
        QTest::newRow("bold") << fontOf(7.65, 0, false) << 96 << fontOf(7.65, 0, true) << 96;
        // The style hint makes Qt look for another fixed-width font where no family of this name
        // is installed.
        QTest::newRow("other family") << fontOf(9, 0, false) << 96 << [] {
            QFont font = fontOf(9, 0, false);
            font.setFamily(QStringLiteral("Monospace"));
            font.setStyleHint(QFont::Monospace);
            return font;
        }() << 96;
        // The font is equal on both sides and only the device differs: 7.65 pt is 10.2 pixels high
        // at 96 dpi and 15.3 at 144. Texts kept by font alone would come out too small here.
        QTest::newRow("more dots per inch")
            << fontOf(7.65, 0, false) << 96 << fontOf(7.65, 0, false) << 144;
    }
    void followsTheFontAndTheDevice() {
        QFETCH(QFont, before);
        QFETCH(int, dpiBefore);
        QFETCH(QFont, after);
        QFETCH(int, dpiAfter);
        const QSize cell(30, 24);
        const QSize size(60, int(allCaptions().size()) * (cell.height() + 2) + 10);
        CaptionTexts captions;
        const auto kept = [&captions](QPainter& p, const QRect& r, const QString& t) {
            captions.drawCentred(p, r, t);
        };
        // The picture is dropped; this pass only fills `captions` with the same texts, in the same
        // cells, under the old font and resolution.
        drawn(ground(size, QImage::Format_RGB32, dpiBefore), before, cell, QPoint(3, 3), kept);
        const QImage background = ground(size, QImage::Format_RGB32, dpiAfter);
        const QImage expected = drawn(background, after, cell, QPoint(3, 3),
                                      [](QPainter& p, const QRect& r, const QString& t) {
                                          p.drawText(r, Qt::AlignCenter, t);
                                      });
        QCOMPARE(differingPixels(drawn(background, after, cell, QPoint(3, 3), kept), expected), 0);
    }

    // Scaled painting and pictures that are not pixels (a PDF, a printer, a
    // recording) keep their text as text: drawn directly.
    void scaledOrRecordedPaintersDrawDirectly() {
        const QFont font = fontOf(7.65, 0, false);
        const QSize cell(24, 14);
        // Doubled because the painter below scales by 2: 38 cells of 16 pixels take 1216 pixels,
        // and a 24 pixel cell takes 48 of the 80 across.
        const QSize size(80, 2 * int(allCaptions().size()) * (cell.height() + 2) + 10);
        const QImage background = ground(size, QImage::Format_RGB32, 96);
        const auto scaled = [&](auto draw) {
            QImage image = background;
            QPainter painter(&image);
            painter.scale(2, 2);
            painter.setFont(font);
            int y = 0;
            for (const QString& text : allCaptions()) {
                draw(painter, QRect(QPoint(0, y), cell), text);
                y += cell.height() + 2;
            }
            return image;
        };
        // The same object serves the scaled pass and then the recording, so nothing kept from one
        // may show in the other.
        CaptionTexts captions;
        const QImage expected = scaled([](QPainter& p, const QRect& r, const QString& t) {
            p.drawText(r, Qt::AlignCenter, t);
        });
        const QImage image = scaled([&captions](QPainter& p, const QRect& r, const QString& t) {
            captions.drawCentred(p, r, t);
        });
        QVERIFY(darkPixels(expected) > 0);
        QCOMPARE(differingPixels(image, expected), 0);

        // Recorded, then played back three times as large: the text scales
        // as drawText's does.
        const auto recorded = [&](auto draw) {
            QPicture picture;
            QPainter recorder(&picture);
            recorder.setFont(font);
            draw(recorder, QRect(0, 0, 24, 14), QStringLiteral("17"));
            // The recording has to be ended before it's played, as the picture is complete only
            // then.
            recorder.end();
            QImage image = background;
            QPainter player(&image);
            // The 24 by 14 cell becomes 72 by 42 pixels and still fits the background. A caption
            // recorded as pixels would be enlarged as pixels and differ from text drawn at the
            // larger size.
            player.scale(3, 3);
            player.drawPicture(0, 0, picture);
            return image;
        };
        const QImage played = recorded([](QPainter& p, const QRect& r, const QString& t) {
            p.drawText(r, Qt::AlignCenter, t);
        });
        QVERIFY(darkPixels(played) > 0);
        QCOMPARE(
            differingPixels(recorded([&captions](QPainter& p, const QRect& r, const QString& t) {
                                captions.drawCentred(p, r, t);
                            }),
                            played),
            0);
    }
};

// Creates the application object before the tests run; fonts and text drawing need it.
QTEST_MAIN(TestCaptionTexts)
#include "tst_captiontexts.moc"
