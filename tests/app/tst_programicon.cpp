// The program's icon: every size a task bar asks for, with no image plugin
// loaded for it (X11 takes all sizes as the window appears, so that would be
// part of every start), each stored size pixel for pixel its PNG's.
#include "appicon.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

// Qt's image plugins (GIF, ICO, JPEG, ...) mapped into this process now.
QStringList imagePluginsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps unreadable")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/") || line.contains("libjpeg"))
            found << QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
    }
    found.removeDuplicates();
    return found;
}

int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    }
    return count;
}

} // namespace

class TestProgramIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(imagePluginsLoaded().isEmpty()); }

    void everySizeDrawsWithoutImagePlugins_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("given");
        QTest::newRow("16") << 16 << 16;
        QTest::newRow("24: the 32 scaled down") << 24 << 24;
        QTest::newRow("32") << 32 << 32;
        QTest::newRow("48") << 48 << 48;
        QTest::newRow("64: the 128 scaled down") << 64 << 64;
        QTest::newRow("128") << 128 << 128;
        QTest::newRow("256: the largest") << 256 << 128;
    }
    void everySizeDrawsWithoutImagePlugins() {
        QFETCH(int, asked);
        QFETCH(int, given);
        const QIcon icon = korvelund::programIcon();
        const QImage image = icon.pixmap(QSize(asked, asked)).toImage();
        QCOMPARE(image.size(), QSize(given, given));
        // A drawn picture, not an empty or transparent one.
        QVERIFY2(opaquePixels(image) > given * given / 8, qPrintable(QString::number(given)));
        const QStringList plugins = imagePluginsLoaded();
        QVERIFY2(plugins.isEmpty(), qPrintable(plugins.join(u' ')));
    }

    void storedSizesAreThePngs_data() {
        QTest::addColumn<int>("side");
        for (const int side : {16, 32, 48, 128})
            QTest::addRow("%d", side) << side;
    }
    void storedSizesAreThePngs() {
        QFETCH(int, side);
        const QImage png(QStringLiteral(KORVELUND_ICON_FOLDER "/%1x%1/apps/"
                                                              "example.korvelund.Korvelund.png")
                             .arg(side));
        QCOMPARE(png.size(), QSize(side, side));
        // Both as a pixmap holds them (premultiplied), as the window takes them.
        const QImage stored = korvelund::programIcon().pixmap(QSize(side, side)).toImage();
        QCOMPARE(stored, QPixmap::fromImage(png).toImage());
    }

    void availableSizesAreTheStoredOnes() {
        const QList<QSize> sizes = korvelund::programIcon().availableSizes();
        QCOMPARE(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {128, 128}}));
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
