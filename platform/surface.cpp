// Pixel surfaces and our own blits over them.
#include "platform/surface.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

#include "platform/drawwatch.h"
#include "platform/rows.h"

std::atomic<const DrawWatcher*> drawwatcher{nullptr};

namespace {

// Counts of creations still to be refused, indexed by SurfaceMemory; RefuseSurfaceCreations sets
// them and CreateSysSurface takes one per refused call.
std::atomic<int> refusals[2];
// Shared by all surfaces, so a version number is never given twice, and a later change always
// carries a larger number than an earlier one on any surface.
std::atomic<uint64_t> versions{0};

// The surface whose drawing keeps to rows limittop..limitbottom - 1 (null: none).
const SysSurface* limited = nullptr;
// Read only while limited is non-null; LimitDrawing sets all three together.
int32_t limittop = 0, limitbottom = 0;

// A frame-sized surface is written whole soon after it is made. Its pages are mapped in one call when
// it is made, which costs far less than taking each page's first write as a fault of its own.
const size_t MAPPEDBYTES = 256 * 1024;

// Both paths give zeroed pixels and null on failure (MAP_FAILED becomes null). For example,
// 640x480 is 1,228,800 bytes and is mapped, while 100x100 is 40,000 bytes and comes from calloc.
uint32_t* AllocatePixels(const size_t bytes)
{
    if (bytes < MAPPEDBYTES)
        return static_cast<uint32_t*>(calloc(bytes, 1));
    void* const mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return mapped == MAP_FAILED ? nullptr : static_cast<uint32_t*>(mapped);
}

// bytes must equal the count given to AllocatePixels, so that the same threshold picks free or
// munmap.
void FreePixels(uint32_t* const pixels, const size_t bytes)
{
    if (bytes < MAPPEDBYTES)
        free(pixels);
    else if (pixels)
        munmap(pixels, bytes);
}

size_t PixelBytes(const int32_t width, const int32_t height)
{
    // Widened to size_t before multiplying, so the product is computed in size_t, not in int32_t.
    return (size_t)width * height * sizeof(uint32_t);
}

// Clips a copy of src's rectangle r to (x, y) of dst against src and dst's drawable rectangle, moving
// (x, y) with r's corner; false when nothing is left to copy.
bool ClipCopy(const SysSurface* dst, int32_t& x, int32_t& y, const SysSurface* src, PixelRect& r)
{
    // A negative source edge moves the destination by the same amount: r.left -3 with x 10 becomes
    // r.left 0 with x 13.
    if (r.left < 0) {
        x -= r.left;
        r.left = 0;
    }
    if (r.top < 0) {
        y -= r.top;
        r.top = 0;
    }
    r.right = std::min(r.right, src->width);
    r.bottom = std::min(r.bottom, src->height);
    const PixelRect d = DrawableRect(dst);
    // Skipping destination columns left of the drawable area skips as many source columns.
    if (x < d.left) {
        r.left += d.left - x;
        x = d.left;
    }
    if (y < d.top) {
        r.top += d.top - y;
        y = d.top;
    }
    // Widened so that r.left + d.right - x cannot overflow; with d.right 640, x 600 and r.left 0,
    // at most 40 columns remain.
    r.right = std::min<int64_t>(r.right, (int64_t)r.left + d.right - x);
    r.bottom = std::min<int64_t>(r.bottom, (int64_t)r.top + d.bottom - y);
    return r.left < r.right && r.top < r.bottom;
}

} // namespace

SysSurface* CreateSysSurface(const int32_t width, const int32_t height, const uint32_t colourkey,
                             const SurfaceMemory memory)
{
    // Each loop pass takes one refusal atomically; a failed compare_exchange_weak reloads left, so
    // a concurrent taker or a spurious failure just retries, and a count of zero falls through to
    // a real creation.
    int left = refusals[memory].load();
    while (left > 0) {
        if (refusals[memory].compare_exchange_weak(left, left - 1))
            return nullptr;
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;
    uint32_t* const pixels = AllocatePixels(PixelBytes(width, height));
    if (!pixels)
        return nullptr;
    SysSurface* const surface = new SysSurface{width, height, colourkey, pixels};
    // Gives the new surface a version above 0 and lets the watcher hear of it.
    TouchSurface(surface);
    return surface;
}

void DestroySysSurface(SysSurface* const surface)
{
    if (!surface)
        return;
    // The watcher hears of the surface while its pixels and fields still exist.
    if (const DrawWatcher* const watcher = DrawingWatcher())
        watcher->gone(surface);
    // The size is derived from width and height again, so these must not change after creation.
    FreePixels(surface->pixels, PixelBytes(surface->width, surface->height));
    delete surface;
}

PixelRect SurfaceRect(const SysSurface* const surface)
{
    return surface ? PixelRect{0, 0, surface->width, surface->height} : PixelRect{0, 0, 0, 0};
}

void LimitDrawing(const SysSurface* const surface, const int32_t top, const int32_t bottom)
{
    limited = surface;
    limittop = top;
    limitbottom = bottom;
}

PixelRect DrawableRect(const SysSurface* const surface)
{
    // Only rows are limited; every column stays drawable.
    if (surface && surface == limited)
        return {0, limittop, surface->width, limitbottom};
    return SurfaceRect(surface);
}

void FlushDrawing(const SysSurface* const surface)
{
    const DrawWatcher* const watcher = DrawingWatcher();
    if (surface && watcher)
        watcher->flush(surface);
}

void TouchSurface(SysSurface* const surface)
{
    if (!surface)
        return;
    if (const DrawWatcher* const watcher = DrawingWatcher())
        watcher->writing(surface);
    // The watcher is told before the version moves on.
    surface->version = ++versions;
}

void FillSurface(SysSurface* const dst, const PixelRect* const rect, const uint32_t colour)
{
    if (!dst)
        return;
    PixelRect r = rect ? *rect : SurfaceRect(dst);
    const DrawWatcher* const watcher = DrawingWatcher();
    // A watcher that returns true has drawn the fill itself; then the surface is neither touched
    // nor written here.
    if (watcher && watcher->fill(dst, r, colour))
        return;
    TouchSurface(dst);
    const PixelRect d = DrawableRect(dst);
    // Clipped to the drawable rectangle; an empty row range simply runs no rows.
    r.left = std::max(r.left, d.left);
    r.top = std::max(r.top, d.top);
    r.right = std::min(r.right, d.right);
    r.bottom = std::min(r.bottom, d.bottom);
    // A rectangle wholly beside the surface, or inverted, is left with its left edge past its right.
    if (r.left >= r.right)
        return;
    for (int32_t y = r.top; y < r.bottom; y++) {
        uint32_t* const row = dst->pixels + (size_t)y * dst->width;
        std::fill(row + r.left, row + r.right, colour);
    }
}

void DarkenSurface(SysSurface* const dst, const PixelRect& rect)
{
    if (!dst)
        return;
    const DrawWatcher* const watcher = DrawingWatcher();
    if (watcher && watcher->darken(dst, rect))
        return;
    TouchSurface(dst);
    const PixelRect d = DrawableRect(dst);
    // An inverted result needs no check: both loops then run zero times.
    const PixelRect r = {std::max(rect.left, d.left), std::max(rect.top, d.top), std::min(rect.right, d.right),
                         std::min(rect.bottom, d.bottom)};
    for (int32_t y = r.top; y < r.bottom; y++) {
        uint32_t* const row = dst->pixels + (size_t)y * dst->width;
        // Shifting moves each channel's top two bits into the channel below; the mask clears them
        // and the unused top byte. For example, 0x00FF8040 becomes 0x003FE010, then 0x003F2010.
        for (int32_t x = r.left; x < r.right; x++)
            row[x] = row[x] >> 2 & 0x3F3F3F;
    }
}

void CopySurface(SysSurface* const dst, int32_t x, int32_t y, const SysSurface* const src, const PixelRect& srcrect,
                 const bool keyed)
{
    if (!dst || !src)
        return;
    const DrawWatcher* const watcher = DrawingWatcher();
    if (watcher && watcher->copy(dst, x, y, src, srcrect, keyed))
        return;
    TouchSurface(dst);
    PixelRect r = srcrect;
    if (!ClipCopy(dst, x, y, src, r))
        return;
    const int32_t width = r.right - r.left;
    // The key is always the source's, not the destination's.
    const uint32_t key = src->colourkey;
    // Overlapping copies within one surface happen (scrolling a picture): copy rows in a safe order.
    const bool upward = src == dst && y > r.top;
    for (int32_t i = 0; i < r.bottom - r.top; i++) {
        // When the destination lies below the source in the same surface, rows run from the bottom
        // up, so no source row is overwritten before it is read. With r.top 2, y 5 and ten rows,
        // the first pass copies row 11 to row 14.
        const int32_t row = upward ? r.bottom - r.top - 1 - i : i;
        const uint32_t* const from = src->pixels + (size_t)(r.top + row) * src->width + r.left;
        uint32_t* const to = dst->pixels + (size_t)(y + row) * dst->width + x;
        if (!keyed) {
            // memmove keeps a row correct when source and destination overlap within it.
            memmove(to, from, (size_t)width * sizeof(uint32_t));
            continue;
        }
        CopyKeyedRow(to, from, width, key);
    }
}

void StretchSurfaceKeyed(SysSurface* const dst, const PixelRect& dstrect, const SysSurface* const src,
                         const PixelRect& srcrect)
{
    if (!dst || !src)
        return;
    const DrawWatcher* const watcher = DrawingWatcher();
    if (watcher && watcher->stretch(dst, dstrect, src, srcrect))
        return;
    TouchSurface(dst);
    // Sizes are taken in 64 bits so that subtracting extreme edges cannot overflow.
    const int64_t dw = (int64_t)dstrect.right - dstrect.left;
    const int64_t dh = (int64_t)dstrect.bottom - dstrect.top;
    const int64_t sw = (int64_t)srcrect.right - srcrect.left;
    const int64_t sh = (int64_t)srcrect.bottom - srcrect.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    const uint32_t key = src->colourkey;
    const PixelRect d = DrawableRect(dst);
    // Only the loop range is clipped; positions are still mapped from the unclipped dstrect, so
    // clipping does not shift the picture.
    const int32_t top = std::max(dstrect.top, d.top);
    const int32_t bottom = std::min(dstrect.bottom, d.bottom);
    const int32_t left = std::max(dstrect.left, d.left);
    const int32_t right = std::min(dstrect.right, d.right);
    // Each destination pixel takes the source pixel under its centre; source pixels outside src are skipped.
    for (int32_t y = top; y < bottom; y++) {
        // Maps the destination row's centre into the source. With dh 4 and sh 2, rows 0 to 3 give
        // (1, 3, 5, 7) * 2 / 8, that is 0, 0, 1, 1.
        const int64_t sy = srcrect.top + ((2 * (y - dstrect.top) + 1) * sh) / (2 * dh);
        // Destination rows whose source row lies outside src keep their pixels.
        if (sy < 0 || sy >= src->height)
            continue;
        const uint32_t* const from = src->pixels + (size_t)sy * src->width;
        uint32_t* const to = dst->pixels + (size_t)y * dst->width;
        for (int32_t x = left; x < right; x++) {
            const int64_t sx = srcrect.left + ((2 * (x - dstrect.left) + 1) * sw) / (2 * dw);
            if (sx < 0 || sx >= src->width)
                continue;
            const uint32_t pixel = from[sx];
            if (pixel != key)
                to[x] = pixel;
        }
    }
}

void KeepSurfaceRect(const SysSurface* const surface, const PixelRect& rect, std::vector<uint32_t>* const keep)
{
    if (!surface || !keep)
        return;
    // Clipped to the whole surface, not to DrawableRect, since this only reads.
    const PixelRect r = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, surface->width),
                         std::min(rect.bottom, surface->height)};
    if (r.left >= r.right || r.top >= r.bottom) {
        keep->clear();
        return;
    }
    const DrawWatcher* const watcher = DrawingWatcher();
    // The watcher is asked only once something lies on the surface.
    if (watcher && watcher->keep(surface, r, keep))
        return;
    const size_t width = (size_t)(r.right - r.left);
    // Every element is overwritten below; row y lands at offset (y - r.top) * width.
    keep->resize(width * (r.bottom - r.top));
    for (int32_t y = r.top; y < r.bottom; y++)
        std::copy_n(surface->pixels + (size_t)y * surface->width + r.left, width, keep->data() + (y - r.top) * width);
}

void RefuseSurfaceCreations(const SurfaceMemory memory, const int count)
{
    // A negative count is stored as 0, which ends refusing.
    refusals[memory] = std::max(count, 0);
}
