#include "labelimages.h"

#include "ordercolors.h"
#include "ordermarks.h"
#include "planclashes.h"
#include "planpainter.h"
#include "plantable.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace korvelund {

namespace {

// More than a window's worth of cells in every order they may come in; past
// it the images are drawn again from scratch.
constexpr qsizetype MaxImages = 400;

// The pixel format of what the painter draws on, so that text is smoothed
// the same way in the image as it would be there.
QImage::Format imageFormat(const QPainter& painter) {
    const QPaintDevice* target = painter.paintEngine()->paintDevice();
    if (target && target->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage*>(target)->format();
        if (QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::IgnoresAlpha ||
            format == QImage::Format_ARGB32_Premultiplied)
            return format;
    }
    return QImage::Format_RGB32;
}

} // namespace

bool drawsPixelsUnscaled(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster &&
           painter.transform().type() <= QTransform::TxTranslate && painter.device();
}

size_t qHash(const LabelImages::Key& key, size_t seed) {
    return qHashMulti(seed, key.shown, key.clashDays, key.size.width(), key.size.height(),
                      key.today, key.late);
}

qsizetype LabelImages::keptImages() const {
    return std::count_if(m_images.cbegin(), m_images.cend(),
                         [](const QImage& image) { return !image.isNull(); });
}

void LabelImages::paint(QPainter& painter, const PlanTable& table,
                        const PlanPaintSettings& settings, const PlanLook& look,
                        const PlanClashes& clashes, int row, const QRect& cell) {
    const auto paintDirectly = [&](QPainter& target, const QPoint& at) {
        target.save();
        target.translate(at.x(), 0);
        paintLabelColumn(target, table, settings, look, clashes, row, row, at.y(), cell.width());
        target.restore();
    };
    if (!drawsPixelsUnscaled(painter) || cell.isEmpty()) {
        paintDirectly(painter, cell.topLeft());
        return;
    }
    const QPaintDevice* device = painter.device();
    const Look signature{settings.font,
                         look.fixed,
                         look.fixedText,
                         look.line,
                         look.clashLabel,
                         look.today,
                         device->devicePixelRatioF(),
                         device->logicalDpiX(),
                         device->logicalDpiY()};
    if (!(signature == m_look)) {
        m_images.clear();
        m_look = signature;
    }
    const QByteArray& label = table.cell(0, row);
    Key key;
    unsigned code = 0;
    // A label of digits alone draws as a bar of its colour; any other shows
    // at most what visibleLabelText keeps of it.
    key.shown = barColorOfText(label, &code) ? QByteArray::number(code).prepend('#')
                                             : label.left(qsizetype(cell.width() + 1) * 4);
    key.clashDays = clashes.clashDays(row);
    key.size = cell.size();
    key.today = settings.today.isValid() && settings.baseDate.isValid() &&
                settings.baseDate == settings.today;
    key.late = settings.orderMarks && settings.orderMarks->of(row).late;
    auto found = m_images.constFind(key);
    if (found == m_images.constEnd()) {
        // A cell painted once (most of them at a start) is drawn directly: an
        // image pays off from its second paint on, and 49 of them hold over a
        // megabyte.
        if (m_images.size() >= MaxImages)
            m_images.clear();
        m_images.insert(key, QImage());
        paintDirectly(painter, cell.topLeft());
        return;
    }
    if (found->isNull()) {
        const qreal ratio = signature.ratio;
        QImage image(cell.size() * ratio, imageFormat(painter));
        image.setDevicePixelRatio(ratio);
        // The device's dots per inch, so that the font has the same pixel size.
        image.setDotsPerMeterX(qRound(signature.dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(signature.dpiY / 0.0254));
        image.fill(look.fixed);
        QPainter imagePainter(&image);
        paintDirectly(imagePainter, QPoint());
        imagePainter.end();
        found = m_images.insert(key, image);
    }
    painter.drawImage(cell.topLeft(), *found);
}

} // namespace korvelund
