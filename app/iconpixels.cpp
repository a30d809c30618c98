// A build step: writes the pixels of a PNG as raw RGBA bytes, row by row
// and nothing else, for the program's icon (app/appicon.cpp), which then
// takes them as they are. X11 takes every size of a window's icon as the
// window appears; decoding the four PNGs was 2 M instructions of each start.
//
//   korvelund-iconpixels IN.png OUT.rgba
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvelund-iconpixels IN.png OUT.rgba\n");
        return 1;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        std::fprintf(stderr, "korvelund-iconpixels: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const char*>(image.constScanLine(y));
        if (out.write(line, qint64(image.width()) * 4) != qint64(image.width()) * 4)
            return 1;
    }
    out.close();
    return out.error() == QFileDevice::NoError ? 0 : 1;
}
