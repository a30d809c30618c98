#include "appicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <array>

// The icon lives in this static library's resources, which the linker keeps
// only when something refers to them; Q_INIT_RESOURCE does, outside any
// namespace.
static void initAppIconResources() {
    Q_INIT_RESOURCE(appicon);
}

namespace korvelund {

namespace {

// X11 takes every size as the window appears, decoded and sent to the server;
// a 256-pixel one cost more than the rest together (the launchers take the
// installed theme's icons, which go up to 256).
constexpr std::array<int, 4> IconSizes = {16, 32, 48, 128};

class ProgramIconEngine : public QIconEngine {
public:
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("korvelund.programicon"); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State) override {
        if (mode != QIcon::Normal)
            return {};
        QList<QSize> sizes;
        for (int size : IconSizes)
            sizes << QSize(size, size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = IconSizes[indexFor(size)];
        return QSize(side, side).boundedTo(size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        QPixmap drawn = loaded(indexFor(size));
        if (drawn.width() > size.width() || drawn.height() > size.height())
            drawn = drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    // The smallest stored size that covers the request, else the largest.
    static size_t indexFor(const QSize& size) {
        const int wanted = std::max(size.width(), size.height());
        const auto covering = std::find_if(IconSizes.begin(), IconSizes.end(),
                                           [wanted](int side) { return side >= wanted; });
        return covering == IconSizes.end() ? IconSizes.size() - 1
                                           : static_cast<size_t>(covering - IconSizes.begin());
    }

    QPixmap loaded(size_t index) {
        QPixmap& slot = m_pixmaps[index];
        if (slot.isNull()) {
            // The PNG's pixels as raw RGBA, stored uncompressed in the
            // resources at build time (app/iconpixels.cpp): nothing decoded.
            const int side = IconSizes[index];
            const QResource pixels(QStringLiteral(":/appicon/%1.rgba").arg(side));
            if (pixels.isValid() && pixels.compressionAlgorithm() == QResource::NoCompression &&
                pixels.size() == qint64(side) * side * 4)
                slot = QPixmap::fromImage(
                    QImage(pixels.data(), side, side, side * 4, QImage::Format_RGBA8888));
        }
        return slot;
    }

    std::array<QPixmap, IconSizes.size()> m_pixmaps;
};

} // namespace

QIcon programIcon() {
    initAppIconResources();
    return QIcon(new ProgramIconEngine);
}

} // namespace korvelund
