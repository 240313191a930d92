// The mini-GDI's lines, rectangles, polygons, pixels and copies.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdistate.h"
#include "platform/drawwatch.h"

namespace {

constexpr int32_t DOTLENGTH = 3;    // pixels drawn, then pixels skipped, along a dotted line

// Writes one pixel only when it falls inside DrawableRect, so callers may pass points off the
// surface; rows lie width pixels apart in pixels.
void Plot(SysSurface* const s, const int32_t x, const int32_t y, const uint32_t pixel)
{
    const PixelRect d = DrawableRect(s);
    if (x >= d.left && y >= d.top && x < d.right && y < d.bottom)
        s->pixels[(size_t)y * s->width + x] = pixel;
}

// One point of a line with dc's pen: a dot pattern by step, a square of the pen's width.
void PenPoint(const GdiDC* const dc, const int32_t x, const int32_t y, const int64_t step)
{
    const GdiPen* const pen = dc->pen;
    uint32_t pixel = pen->pixel;
    // With DOTLENGTH 3, steps 0 to 2 give step / 3 % 2 == 0 and are drawn, while steps 3 to 5 give
    // 1 and fall in a gap; a gap is skipped unless the background is opaque, which paints it in
    // the background colour.
    if (pen->style == PEN_DOT && step / DOTLENGTH % 2 == 1) {
        if (dc->backmode != BACK_OPAQUE)
            return;
        pixel = ColourToPixel(dc->backcolour);
    }
    // lo centres the pen square on the point: width 1 gives lo 0 and one pixel, width 3 gives
    // -1..1, and width 4 gives lo -1 and covers -1..2, so the extra pixel goes right and down; a
    // width of 0 or less plots nothing.
    const int32_t lo = -(pen->width - 1) / 2;
    for (int32_t dy = lo; dy < lo + pen->width; dy++)
        for (int32_t dx = lo; dx < lo + pen->width; dx++)
            Plot(dc->surface, x + dx, y + dy, pixel);
}

// A line from a to b with the pen, b itself not drawn.
void PenLine(const GdiDC* const dc, const GdiPoint a, const GdiPoint b)
{
    if (!dc->surface || !dc->pen || dc->pen->style == PEN_NULL)
        return;
    // Differences are taken in 64 bits so that endpoints at opposite int32 extremes cannot
    // overflow; dy is kept negative so one error term serves both axes.
    const int64_t dx = std::llabs((int64_t)b.x - a.x);
    const int64_t dy = -std::llabs((int64_t)b.y - a.y);
    const int32_t sx = a.x < b.x ? 1 : -1;
    const int32_t sy = a.y < b.y ? 1 : -1;
    int64_t error = dx + dy;
    int64_t x = a.x;
    int64_t y = a.y;
    // The loop ends on reaching b without plotting it, so a == b draws nothing; step counts the
    // pixels drawn, which carries the dot pattern along the line.
    for (int64_t step = 0; x != b.x || y != b.y; step++) {
        // Far outside the surface nothing shows: stop rather than walk a huge line.
        if (step > (1 << 20))
            return;
        PenPoint(dc, (int32_t)x, (int32_t)y, step);
        const int64_t twice = 2 * error;
        // Both branches can fire in one pass, which makes a diagonal step.
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// Fills the half-open span [left, right) of row y, clipped to the drawable area.
void FillSpan(SysSurface* const s, const int32_t y, int32_t left, int32_t right, const uint32_t pixel)
{
    const PixelRect d = DrawableRect(s);
    if (y < d.top || y >= d.bottom)
        return;
    left = std::max(left, d.left);
    right = std::min(right, d.right);
    if (left < right)
        std::fill(s->pixels + (size_t)y * s->width + left, s->pixels + (size_t)y * s->width + right, pixel);
}

} // namespace

void MoveDCTo(GdiDC* const dc, const int32_t x, const int32_t y)
{
    if (dc)
        dc->position = {x, y};
}

void DrawLineTo(GdiDC* const dc, const int32_t x, const int32_t y)
{
    if (!dc)
        return;
    const DrawWatcher* const watcher = DrawingWatcher();
    // A watcher that returns true takes the line over and nothing is drawn here; the position
    // still moves to (x, y) in every case, even with no surface.
    if (dc->surface && !(watcher && watcher->line(dc, dc->position, {x, y}))) {
        TouchSurface(dc->surface);
        PenLine(dc, dc->position, {x, y});
    }
    dc->position = {x, y};
}

void DrawRectangle(GdiDC* const dc, const int32_t left, const int32_t top, const int32_t right, const int32_t bottom)
{
    if (!dc || !dc->surface || right <= left || bottom <= top)
        return;
    const DrawWatcher* const watcher = DrawingWatcher();
    if (watcher && watcher->rectangle(dc, {left, top, right, bottom}))
        return;
    TouchSurface(dc->surface);
    FillDCRect(dc, PixelRect{left, top, right, bottom}, dc->brush);
    // right and bottom are exclusive, so the corners sit at right - 1 and bottom - 1; each edge
    // leaves out its end, which the next edge starts on.
    const GdiPoint corners[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    for (int i = 0; i < 4; i++)
        PenLine(dc, corners[i], corners[(i + 1) % 4]);
    // A one-pixel-wide or -high rectangle has no second edge to end on: draw its last corner.
    if (dc->pen && dc->pen->style != PEN_NULL && (right - left == 1 || bottom - top == 1))
        PenPoint(dc, right - 1, bottom - 1, 0);
}

void FillDCRect(GdiDC* const dc, const PixelRect& rect, const GdiBrush* const brush)
{
    if (!dc || !brush || brush->hollow)
        return;
    FillSurface(dc->surface, &rect, brush->pixel);
}

void DrawPolygon(GdiDC* const dc, const GdiPoint* const points, const int32_t count)
{
    if (!dc || !dc->surface || !points || count < 2)
        return;
    const DrawWatcher* const watcher = DrawingWatcher();
    if (watcher && watcher->polygon(dc, points, count))
        return;
    TouchSurface(dc->surface);
    // The fill comes before the outline so that the pen draws over the fill's edge pixels.
    if (dc->brush && !dc->brush->hollow) {
        // Alternate (even-odd) fill: a pixel is inside when its centre is, as counted along its row.
        int32_t top = points[0].y;
        int32_t bottom = points[0].y;
        for (int32_t i = 1; i < count; i++) {
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        // Rows are clamped to the surface; a row is tested at its centre y + 0.5, so the row at
        // the lowest vertex never crosses an edge.
        top = std::max(top, 0);
        bottom = std::min(bottom, dc->surface->height);
        std::vector<double> crossings;
        for (int32_t y = top; y < bottom; y++) {
            const double cy = y + 0.5;
            crossings.clear();
            for (int32_t i = 0; i < count; i++) {
                const GdiPoint a = points[i];
                const GdiPoint b = points[(i + 1) % count];
                // An edge counts only when its ends lie on opposite sides of the row centre, which
                // skips horizontal edges (so the division below never divides by zero) and counts
                // a shared vertex once.
                if ((a.y <= cy) == (b.y <= cy))
                    continue;
                // For a = (0,0), b = (10,10) and cy = 2.5, the crossing is at x = 2.5.
                crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (double)(b.y - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings are taken in pairs, inside from the first of each pair to the
            // second; an unpaired last crossing fills nothing.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                // Pixels whose centre x + 0.5 lies within [from, to).
                const int32_t from = (int32_t)std::ceil(crossings[i] - 0.5);
                // For crossings 2.5 and 7.5, from = ceil(2.0) = 2 and to = ceil(7.0) = 7, which
                // fills pixels 2 to 6, whose centres 2.5 to 6.5 lie in [2.5, 7.5).
                const int32_t to = (int32_t)std::ceil(crossings[i + 1] - 0.5);
                FillSpan(dc->surface, y, from, to, dc->brush->pixel);
            }
        }
    }
    for (int32_t i = 0; i < count; i++)
        PenLine(dc, points[i], points[(i + 1) % count]);
}

uint32_t ReadDCPixel(const GdiDC* const dc, const int32_t x, const int32_t y)
{
    const SysSurface* const s = DCSurface(dc);
    // Pending drawing is flushed first so the read sees it; coordinates off the surface give
    // COLOUR_INVALID.
    FlushDrawing(s);
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height)
        return COLOUR_INVALID;
    return PixelToColour(s->pixels[(size_t)y * s->width + x]);
}

void WriteDCPixel(GdiDC* const dc, const int32_t x, const int32_t y, const uint32_t colour)
{
    SysSurface* const s = DCSurface(dc);
    FlushDrawing(s);
    TouchSurface(s);
    if (s)
        Plot(s, x, y, ColourToPixel(colour));
}

bool CopyDCBits(GdiDC* const dst, const int32_t x, const int32_t y, const int32_t width, const int32_t height,
                const GdiDC* const src, const int32_t sx, const int32_t sy)
{
    // Returns true when either DC has no surface or a size is negative, and false otherwise; a
    // zero size still reaches CopySurface.
    if (!DCSurface(dst) || !DCSurface(src) || width < 0 || height < 0)
        return true;
    CopySurface(DCSurface(dst), x, y, DCSurface(src), PixelRect{sx, sy, sx + width, sy + height}, false);
    return false;
}
