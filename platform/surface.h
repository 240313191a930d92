// Pixel surfaces and blits: every picture, the back buffer and the front buffer are 32-bit XRGB
// buffers in memory (0x00RRGGBB), drawn by our own copies.
//
// Every copy clips to both surfaces, so a rectangle that runs past an edge draws what lies inside and
// an empty or fully outside one draws nothing. A keyed copy skips the source pixels equal to the source
// surface's colour key (the game always uses 0: pure black is transparent).
#pragma once
#include <cstdint>
#include <vector>

struct PixelRect {
    int32_t left, top, right, bottom;   // right and bottom exclusive
};

struct SysSurface {
    int32_t width;
    int32_t height;
    uint32_t colourkey;                 // source colour key, an XRGB value
    uint32_t* pixels;                   // width x height, row after row
    uint64_t version = 0;               // new whenever its pixels change (TouchSurface)
};

// Where a surface is asked for: the first try, then the fallback (only test hooks make either fail).
enum SurfaceMemory { SURFACEMEMORY_VIDEO, SURFACEMEMORY_SYSTEM };

SysSurface* CreateSysSurface(int32_t width, int32_t height, uint32_t colourkey,
                             SurfaceMemory memory = SURFACEMEMORY_SYSTEM);   // zero-filled; null on failure
void DestroySysSurface(SysSurface* surface);                                 // null is allowed
PixelRect SurfaceRect(const SysSurface* surface);                            // 0, 0, width, height

// Before a surface's pixels are written other than by these calls (through pixels): marks them
// changed, and what waits to be drawn from the surface is drawn first.
void TouchSurface(SysSurface* surface);

// Fills rect (null: the whole surface) with an XRGB colour.
void FillSurface(SysSurface* dst, const PixelRect* rect, uint32_t colour);
// Copies src's rectangle to (x, y) of dst; keyed skips pixels equal to src's colour key.
void CopySurface(SysSurface* dst, int32_t x, int32_t y, const SysSurface* src, const PixelRect& srcrect, bool keyed);
// Darkens rect of dst to a quarter of each channel (a band behind a text over any picture).
void DarkenSurface(SysSurface* dst, const PixelRect& rect);
// Copies src's rectangle stretched onto dst's rectangle (nearest pixel), keyed.
void StretchSurfaceKeyed(SysSurface* dst, const PixelRect& dstrect, const SysSurface* src, const PixelRect& srcrect);
// Copies rect of surface (as far as it lies on it) into keep, row after row: what lies under a picture
// drawn next. Nothing of rect on the surface: keep is emptied.
void KeepSurfaceRect(const SysSurface* surface, const PixelRect& rect, std::vector<uint32_t>* keep);

// Test hook: refuse the next count creations in that memory (0 ends refusing).
void RefuseSurfaceCreations(SurfaceMemory memory, int count);
