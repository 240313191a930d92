// What may watch the drawing on surfaces (internal to platform/). Each drawing call hands its drawing to
// the watcher first, which may take it to draw later: the drawing journal (platform/journal.h) is the
// one watcher. The drawing calls know nothing more of it; the watcher draws what it took by calling
// them back, with the drawing limited to the rows it draws again.
#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gdi.h"
#include "platform/surface.h"

struct DrawWatcher {
    // Each drawing answers true when the watcher took it (the call does nothing more), false when it is
    // to be drawn now.
    bool (*fill)(SysSurface* dst, const PixelRect& rect, uint32_t colour);
    bool (*darken)(SysSurface* dst, const PixelRect& rect);
    bool (*copy)(SysSurface* dst, int32_t x, int32_t y, const SysSurface* src, const PixelRect& srcrect, bool keyed);
    bool (*stretch)(SysSurface* dst, const PixelRect& dstrect, const SysSurface* src, const PixelRect& srcrect);
    // rows: the box that the text's glyphs and background cover.
    bool (*text)(const GdiDC* dc, std::string_view text, const PixelRect& rect, uint32_t flags, const PixelRect& rows);
    bool (*line)(const GdiDC* dc, GdiPoint a, GdiPoint b);
    bool (*rectangle)(const GdiDC* dc, const PixelRect& rect);
    bool (*polygon)(const GdiDC* dc, const GdiPoint* points, int32_t count);
    // rect lies within the surface and is not empty.
    bool (*keep)(const SysSurface* surface, const PixelRect& rect, std::vector<uint32_t>* keep);
    void (*flush)(const SysSurface* surface);       // draws at once what it holds for the surface
    void (*writing)(SysSurface* surface);            // its pixels are about to change (TouchSurface)
    void (*gone)(const SysSurface* surface);         // it is about to be freed
    void (*fontgone)(const GdiFont* font);           // it is about to be freed
};

extern std::atomic<const DrawWatcher*> drawwatcher;     // null: nothing watches

// The watcher, if any (the drawing calls ask it once each).
inline const DrawWatcher* DrawingWatcher()
{
    return drawwatcher.load(std::memory_order_acquire);
}
// Before surface's pixels are read or written directly (a pixel read or write, the text recorder): what
// the watcher holds for it is drawn first.
void FlushDrawing(const SysSurface* surface);
// From now on drawing on surface keeps to rows top..bottom - 1 (a null surface: none is limited).
void LimitDrawing(const SysSurface* surface, int32_t top, int32_t bottom);
// Where drawing on surface may draw now: the whole surface, or the rows it is limited to.
PixelRect DrawableRect(const SysSurface* surface);
