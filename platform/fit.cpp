#include "platform/fit.h"

#include <algorithm>
#include <cstring>

namespace {

// floor(a / b) for b > 0, whatever the sign of a.
int64_t FloorDiv(const int64_t a, const int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The source index under the centre of shown pixel i of count, for a source of size: the same formula
// for every pixel, so it never depends on which pixels are scaled.
int32_t SourceOf(const int32_t i, const int32_t count, const int32_t size)
{
    return (int32_t)FloorDiv((2 * (int64_t)i + 1) * size, 2 * (int64_t)count);
}

} // namespace

FrameFit FitFrame(const int32_t framewidth, const int32_t frameheight, const int32_t outwidth, const int32_t outheight)
{
    FrameFit fit;
    fit.framewidth = framewidth;
    fit.frameheight = frameheight;
    fit.outwidth = outwidth > 0 && outheight > 0 ? outwidth : framewidth;
    fit.outheight = outwidth > 0 && outheight > 0 ? outheight : frameheight;
    if (framewidth <= 0 || frameheight <= 0)
        return fit;
    // The side that fills the window decides the factor; the other is rounded down to whole pixels.
    if ((int64_t)fit.outwidth * frameheight <= (int64_t)fit.outheight * framewidth) {
        fit.width = fit.outwidth;
        fit.height = std::max<int32_t>(1, (int32_t)((int64_t)frameheight * fit.outwidth / framewidth));
    } else {
        fit.height = fit.outheight;
        fit.width = std::max<int32_t>(1, (int32_t)((int64_t)framewidth * fit.outheight / frameheight));
    }
    fit.x = (fit.outwidth - fit.width) / 2;
    fit.y = (fit.outheight - fit.height) / 2;
    fit.rowof.resize(fit.height);
    for (int32_t r = 0; r < fit.height; r++)
        fit.rowof[r] = SourceOf(r, fit.height, frameheight);
    fit.colof.resize(fit.width);
    for (int32_t c = 0; c < fit.width; c++)
        fit.colof[c] = SourceOf(c, fit.width, framewidth);
    return fit;
}

bool ShownRowsOf(const FrameFit& fit, const int32_t top, const int32_t bottom, int32_t* const first,
                 int32_t* const last)
{
    // rowof rises with the row: the shown rows of a band of frame rows lie together.
    const auto from = std::lower_bound(fit.rowof.begin(), fit.rowof.end(), top);
    const auto to = std::upper_bound(from, fit.rowof.end(), bottom);
    if (from == to)
        return false;
    *first = (int32_t)(from - fit.rowof.begin());
    *last = (int32_t)(to - fit.rowof.begin()) - 1;
    return true;
}

void ScaleFrameRows(const FrameFit& fit, const uint32_t* const pixels, const int32_t first, const int32_t last,
                    void* const upload, const int32_t pitch)
{
    const size_t rowbytes = (size_t)fit.width * sizeof(uint32_t);
    uint8_t* const out = static_cast<uint8_t*>(upload);
    for (int32_t r = first; r <= last; r++) {
        uint32_t* const to = reinterpret_cast<uint32_t*>(out + (size_t)(r - first) * pitch);
        const uint32_t* const from = pixels + (size_t)fit.rowof[r] * fit.framewidth;
        if (r > first && fit.rowof[r] == fit.rowof[r - 1])
            memcpy(to, out + (size_t)(r - 1 - first) * pitch, rowbytes);     // a frame row shown twice
        else if (fit.width == fit.framewidth)
            memcpy(to, from, rowbytes);
        else
            for (int32_t c = 0; c < fit.width; c++)
                to[c] = from[fit.colof[c]];
    }
}

void WindowToFrame(const FrameFit& fit, const int32_t wx, const int32_t wy, int32_t* const fx, int32_t* const fy)
{
    *fx = fit.width > 0 ? SourceOf(wx - fit.x, fit.width, fit.framewidth) : wx;
    *fy = fit.height > 0 ? SourceOf(wy - fit.y, fit.height, fit.frameheight) : wy;
}

void FrameToWindow(const FrameFit& fit, const int32_t fx, const int32_t fy, int32_t* const wx, int32_t* const wy)
{
    *wx = fit.framewidth > 0 ? fit.x + SourceOf(fx, fit.framewidth, fit.width) : fx;
    *wy = fit.frameheight > 0 ? fit.y + SourceOf(fy, fit.frameheight, fit.height) : fy;
}
