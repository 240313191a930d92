// The display device. Everything lives in memory, so only the test hooks make anything fail.
#include "platform/display.h"

#include <algorithm>

#include "platform/surface.h"
#include "platform/window.h"

namespace {

bool open = false;
bool refuseopen = false;
int32_t depth = 0;
uint32_t refuseddepths = 0;     // bit n: refuse depth 8n

// Zero for any depth that is not a positive multiple of 8 up to 32, so SetDisplayMode refuses it
// and the hooks ignore it; 24 gives 1u << 3 = 8.
uint32_t DepthBit(const int32_t bpp)
{
    return bpp > 0 && bpp <= 32 && bpp % 8 == 0 ? 1u << (bpp / 8) : 0;
}

} // namespace

bool OpenDisplay()
{
    // Returns true for failure and leaves the display closed.
    if (refuseopen)
        return true;
    open = true;
    return false;
}

void CloseDisplay()
{
    open = false;
    // Forgets the mode, so DisplayDepth reads 0 until the next SetDisplayMode.
    depth = 0;
}

bool DisplayIsOpen()
{
    return open;
}

bool SetDisplayMode(const int32_t width, const int32_t height, const int32_t bpp)
{
    if (width <= 0 || height <= 0 || !DepthBit(bpp) || (refuseddepths & DepthBit(bpp)))
        return true;
    // A refused mode leaves the previous depth in place.
    depth = bpp;
    return false;
}

int32_t DisplayDepth()
{
    return depth;
}

bool RestoreAllSurfaces()
{
    return false;
}

bool PresentSurfaceRows(const SysSurface* const frame, const int from, const int to, int* const top, int* const bottom)
{
    // A null frame counts as not presented.
    return frame && PresentFrameRows(frame->pixels, frame->width, frame->height, from, to, top, bottom);
}

bool CopyShownFrame(SysSurface* const to)
{
    int width = 0;
    int height = 0;
    const uint32_t* const shown = ShownFrame(&width, &height);
    if (!to || !shown || width != to->width || height != to->height)
        return true;
    // Marks the surface as changing before its pixels are overwritten.
    TouchSurface(to);
    std::copy_n(shown, (size_t)width * height, to->pixels);
    return false;
}

void RefuseDisplayOpen(const bool refuse)
{
    refuseopen = refuse;
}

void RefuseDisplayDepth(const int32_t bpp, const bool refuse)
{
    if (refuse)
        refuseddepths |= DepthBit(bpp);
    else
        refuseddepths &= ~DepthBit(bpp);
}

// Leaves the open state and the current depth as they are.
void ResetDisplayHooks()
{
    refuseopen = false;
    refuseddepths = 0;
}
