#pragma once

#include <QByteArray>

#include <memory>

class QImage;

namespace korvelund {

// A PNG file built row by row in memory, so that a tall picture never has to
// exist as one image: 8-bit RGB, no interlacing, compressed for speed (most
// lines of a plan repeat the line above, which deflates well even at the
// fastest level).
class PngRowWriter {
public:
    // `dotsPerMeter`: the resolution the file states (0: none).
    PngRowWriter(int width, int height, int dotsPerMeterX = 0, int dotsPerMeterY = 0);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // Appends the first `rows` lines of `band` (RGB32, at least as wide as
    // the file); false once encoding failed.
    bool writeRows(const QImage& band, int rows);
    // The complete file after the last row; empty when encoding failed or
    // not every row was written.
    QByteArray finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace korvelund
