// The SDL back end's frame: fitted to the window (platform/fit.h), scaled into one streamed texture and
// presented whole, or its changed rows alone put to the display (put_sdl.cpp); paced, and kept whole
// so that the window can show it again.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/sdlwindow.h"

namespace {

constexpr uint64_t FRAMEMS = 16;        // the shortest time between two presented frames (about 60 a second)

SDL_Texture* frametexture = nullptr;     // the frame as the window shows it, scaled
int fittedwidth = 0;                    // the renderer's output size the fit was made for
int fittedheight = 0;
bool shownwhole = false;                // the window shows the whole frame as fitted (nothing fitted anew since)
// The frame the window shows, kept whole: a window shown again, resized or uncovered shows it at once,
// whether or not the game is drawing (it draws nothing while in the background). It is the one copy of
// the frame shown: the game's front buffer too (ShownFrame), which the game does not keep itself.
std::vector<uint32_t> lastframe;
int lastwidth = 0;
int lastheight = 0;
uint64_t lastpresent = 0;       // SDL_GetTicks64 of the last present
std::vector<uint32_t> band;     // a band of changed rows as the window shows them, put to the display

// Whether the renderer's buffer keeps what the last present showed, so that drawing the changed rows
// alone shows the whole frame: the software renderer's does (it is the window's own framebuffer).
bool KeepsShownFrame()
{
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(sdlrenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Keeps rows top..bottom of the frame as the window's picture (the whole frame when its size is new).
void KeepFrame(const uint32_t* pixels, int width, int height, int top, int bottom)
{
    const size_t count = (size_t)width * height;
    if (width != lastwidth || height != lastheight || lastframe.size() != count) {
        lastframe.assign(pixels, pixels + count);
        lastwidth = width;
        lastheight = height;
        return;
    }
    const size_t first = (size_t)std::clamp(top, 0, height - 1) * width;
    const size_t end = (size_t)(std::clamp(bottom, top, height - 1) + 1) * width;
    std::copy(pixels + first, pixels + end, lastframe.begin() + (ptrdiff_t)first);
}

// Scales shown rows first..last of the frame into the texture and shows them; the whole window is
// cleared first (its borders) when whole.
bool ShowRows(const uint32_t* pixels, int32_t first, int32_t last, bool whole)
{
    if (!whole && KeepsShownFrame() && WindowTakesPuts()) {
        // A band goes to the display alone, and nothing waits for the display. The texture and the
        // renderer's buffer are left as they are: a whole frame scales every row anew.
        band.resize((size_t)framefit.width * (size_t)(last - first + 1));
        ScaleFrameRows(framefit, pixels, first, last, band.data(), framefit.width * 4);
        const SDL_Rect to = {framefit.x, framefit.y + first, framefit.width, last - first + 1};
        if (!PutWindowRows(band.data(), to))
            return false;
        // Failed, the renderer's buffer lacks the bands put before: all of it anew.
        whole = true;
        first = 0;
        last = framefit.height - 1;
    }
    const SDL_Rect rows = {0, first, framefit.width, last - first + 1};
    void* upload = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frametexture, &rows, &upload, &pitch) != 0)
        return true;
    ScaleFrameRows(framefit, pixels, first, last, upload, pitch);
    SDL_UnlockTexture(frametexture);
    if (whole)
        SDL_RenderClear(sdlrenderer);
    const SDL_Rect to = {framefit.x, framefit.y + first, framefit.width, rows.h};
    SDL_RenderCopy(sdlrenderer, frametexture, &rows, &to);
    SDL_RenderPresent(sdlrenderer);
    NoteDisplayAnswered();
    shownwhole = true;
    return false;
}

} // namespace

// Fits a frame of width x height to the renderer's output as it is now, with a texture of the size
// the frame is shown at; true on failure, *refitted when the fit is new. The renderer itself never
// scales: the frame is scaled as it is copied into the texture, by one mapping for the whole window
// (platform/fit.h).
bool FitToOutput(int width, int height, bool* refitted)
{
    int outwidth = 0;
    int outheight = 0;
    if (SDL_GetRendererOutputSize(sdlrenderer, &outwidth, &outheight) != 0)
        outwidth = outheight = 0;
    if (frametexture && outwidth == fittedwidth && outheight == fittedheight && width == framefit.framewidth &&
        height == framefit.frameheight)
        return false;
    FrameFit fitted = FitFrame(width, height, outwidth, outheight);
    fittedwidth = outwidth;
    fittedheight = outheight;
    if (refitted)
        *refitted = true;
    shownwhole = false;
    if (frametexture)
        SDL_DestroyTexture(frametexture);
    frametexture = SDL_CreateTexture(sdlrenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fitted.width,
                                     fitted.height);
    if (!frametexture) {
        framefit = FrameFit{};
        return true;
    }
    // The frame's top byte is not alpha: copy it, never blend with it.
    SDL_SetTextureBlendMode(frametexture, SDL_BLENDMODE_NONE);
    framefit = std::move(fitted);
    return false;
}

void ForgetFrame()
{
    if (frametexture)
        SDL_DestroyTexture(frametexture);
    frametexture = nullptr;
    framefit = FrameFit{};
    ForgetWindowPut();
    lastframe.clear();
    lastwidth = lastheight = 0;
}

// A flip waits for the screen's next refresh: the game's frame-counted timings (the caret, the pulsing
// titles, the edge scrolling) assume about 60 frames a second, so a frame never ends sooner than that
// after the last, whether it was shown or had nothing new to show.
void SdlPace()
{
    const uint64_t now = SDL_GetTicks64();
    if (now - lastpresent < FRAMEMS)
        SleepWatchingDisplay((uint32_t)(FRAMEMS - (now - lastpresent)));
    lastpresent = SDL_GetTicks64();
}

bool SdlFrameDue()
{
    return SDL_GetTicks64() - lastpresent >= FRAMEMS;
}

void SdlPresent(const uint32_t* pixels, int width, int height, int top, int bottom)
{
    if (!sdlrenderer)
        return;
    KeepFrame(pixels, width, height, top, bottom);
    // A new size of window or of frame shows nothing of the frame yet.
    bool refitted = false;
    if (FitToOutput(width, height, &refitted))
        return;
    const bool whole = refitted || !shownwhole || (top == 0 && bottom == height - 1) || !KeepsShownFrame();
    int32_t first = 0;
    int32_t last = framefit.height - 1;
    if (!whole && !ShownRowsOf(framefit, top, bottom, &first, &last)) {
        SdlPace();
        return;
    }
    if (ShowRows(pixels, first, last, whole))
        return;
    SdlPace();
}

// The last frame presented, shown again whole as the window is now: after a message box (the window
// left full screen for it and may not be back), and when the window is shown again, uncovered or
// resized, which the game does not see while it is in the background.
void ShowLastFrame()
{
    if (!sdlrenderer || lastframe.empty() || FitToOutput(lastwidth, lastheight))
        return;
    ShowRows(lastframe.data(), 0, framefit.height - 1, true);
}

const uint32_t* SdlShownFrame(int* width, int* height)
{
    *width = lastwidth;
    *height = lastheight;
    return lastframe.empty() ? nullptr : lastframe.data();
}

