// Display. Every surface lives in memory: the mode cannot be lost and a flip cannot fail, so a flip
// shows the back buffer's changed rows, which the window keeps as the front buffer; the back buffer
// keeps its contents.
#include "game/shell/display.h"

#include <algorithm>

#include "game/shell/surface.h"
#include "platform/display.h"
#include "platform/journal.h"

Display display;
SysSurface*& backbuffer = display.backbuffer;

namespace {

bool journalframes = false;

} // namespace

Display::~Display()
{
    ReleaseDirectDraw();
}

bool CreateDirectDraw()
{
    if (OpenDisplay())
        return true;
    display.ddraw = true;
    return false;
}

bool CreatePrimarySurface()
{
    if (!display.ddraw)
        return true;
    if (!display.backbuffer) {
        display.backbuffer = CreateSysSurface(SCREENWIDTH, SCREENHEIGHT, 0);
        display.flips++;        // a new back buffer holds nobody's last frame
        if (journalframes)
            JournalSurface(display.backbuffer);
    }
    return !display.backbuffer;
}

bool SetScreenMode(const int width, const int height, const int bpp)
{
    return SetDisplayMode(width, height, bpp);
}

bool ClearBackBuffer()
{
    if (!backbuffer)
        return true;
    FillSurface(backbuffer, nullptr, 0);
    return false;
}

bool BltFastKeyed(const int32_t x, const int32_t y, const SysSurface* const src, const PixelRect& srcrect)
{
    if (!backbuffer || !src)
        return true;
    CopySurface(backbuffer, x, y, src, srcrect, true);
    return false;
}

bool DrawSurface(const int32_t x, const int32_t y, const Surface& surface)
{
    return BltFastKeyed(x, y, surface.GetSurface(), *surface.GetRectPtr());
}

bool ClearAndDrawBackdrop(const Surface& picture)
{
    // A picture that covers the screen, keyed on the clear's own colour, leaves nothing of the clear
    // showing: where it is transparent the black stays black. Copied whole, it draws the same frame
    // without a pass over the buffer (an idle screen's cost is mostly such passes).
    const SysSurface* const src = picture.GetSurface();
    if (backbuffer && src && src->width == SCREENWIDTH && src->height == SCREENHEIGHT && src->colourkey == 0) {
        CopySurface(backbuffer, 0, 0, src, SurfaceRect(src), false);
        return false;
    }
    return ClearBackBuffer() || DrawSurface(0, 0, picture);
}

void FlipScreen()
{
    FlipScreenRows(0, SCREENHEIGHT);
}

void JournalFrames(const bool on)
{
    journalframes = on;
    JournalSurface(on ? backbuffer : nullptr);
}

void FlipScreenRows(int32_t from, int32_t to)
{
    if (!backbuffer)
        return;
    display.flips++;
    // The journal draws the rows in which this frame's drawing differs from the last's: no others can
    // differ, and the window is given those alone as new.
    int32_t drawnfrom = 0;
    int32_t drawnto = SCREENHEIGHT;
    if (EndJournalFrame(backbuffer, &drawnfrom, &drawnto)) {
        from = std::max(from, drawnfrom);
        to = std::max(from, std::min(to, drawnto));
    }
    // The window keeps the rows it is given: the front buffer, the screen as last shown (the modal
    // boxes open over a picture of it; the back buffer may already hold the next frame in part).
    PresentSurfaceRows(backbuffer, from, to, nullptr, nullptr);
}

bool RestoreSurfaces()
{
    return RestoreAllSurfaces();
}

void ReleaseDirectDraw()
{
    DestroySysSurface(display.backbuffer);
    display.backbuffer = nullptr;
    display.flips++;
    if (display.ddraw)
        CloseDisplay();
    display.ddraw = false;
}
