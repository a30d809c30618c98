#include "pngrowwriter.h"

#include <QImage>

#include <png.h>

#include <csetjmp>
#include <vector>

namespace korvelund {

struct PngRowWriter::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    QByteArray bytes;
    std::vector<png_byte> row; // one line as RGB
    int width = 0;
    int height = 0;
    int rowsWritten = 0;
    bool failed = false;
};

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<QByteArray*>(png_get_io_ptr(png));
    bytes->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void noFlush(png_structp) {}

// libpng reports an error by jumping back to the last setjmp; each call below
// is wrapped on its own, with no object on the way that needs destroying.
void silentWarning(png_structp, png_const_charp) {}

bool writeHeader(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                 png_uint_32 dotsPerMeterX, png_uint_32 dotsPerMeterY) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (dotsPerMeterX > 0 && dotsPerMeterY > 0)
        png_set_pHYs(png, info, dotsPerMeterX, dotsPerMeterY, PNG_RESOLUTION_METER);
    // Measured on the full plan (11,570 x 936 px): the "up" filter turns a
    // line like the one above it (most lines of a bar) into zeros, which
    // deflate's fastest level packs small. Half of the time went into
    // zlib moving its hash table along at every 32 KB of input; the
    // smallest table (memory level 1) halves that and costs 2 % in size.
    // Qt's default settings give a file a third smaller in about twice the
    // time of the whole export.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_mem_level(png, 1);
    png_set_compression_buffer_size(png, 64 * 1024);
    png_write_info(png, info);
    return true;
}

bool writeRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_row(png, row);
    return true;
}

bool writeEnd(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, info);
    return true;
}

} // namespace

PngRowWriter::PngRowWriter(int width, int height, int dotsPerMeterX, int dotsPerMeterY)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.width = width;
    s.height = height;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, silentWarning);
    if (s.png)
        s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info || width < 1 || height < 1) {
        s.failed = true;
        return;
    }
    s.row.resize(static_cast<std::size_t>(width) * 3);
    png_set_write_fn(s.png, &s.bytes, appendBytes, noFlush);
    s.failed = !writeHeader(s.png, s.info, png_uint_32(width), png_uint_32(height),
                            png_uint_32(std::max(0, dotsPerMeterX)),
                            png_uint_32(std::max(0, dotsPerMeterY)));
}

PngRowWriter::~PngRowWriter() {
    png_destroy_write_struct(m_state->png ? &m_state->png : nullptr,
                             m_state->info ? &m_state->info : nullptr);
}

bool PngRowWriter::writeRows(const QImage& band, int rows) {
    State& s = *m_state;
    if (s.failed || band.format() != QImage::Format_RGB32 || band.width() < s.width ||
        rows > band.height() || s.rowsWritten + rows > s.height) {
        s.failed = true;
        return false;
    }
    for (int y = 0; y < rows; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        png_byte* out = s.row.data();
        for (int x = 0; x < s.width; ++x) {
            const QRgb pixel = pixels[x];
            out[0] = png_byte(qRed(pixel));
            out[1] = png_byte(qGreen(pixel));
            out[2] = png_byte(qBlue(pixel));
            out += 3;
        }
        if (!writeRow(s.png, s.row.data())) {
            s.failed = true;
            return false;
        }
        ++s.rowsWritten;
    }
    return true;
}

QByteArray PngRowWriter::finish() {
    State& s = *m_state;
    if (s.failed || s.rowsWritten != s.height || !writeEnd(s.png, s.info)) {
        s.failed = true;
        return {};
    }
    return std::move(s.bytes);
}

} // namespace korvelund
