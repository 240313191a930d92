// The SDL2 back end: one desktop full-screen window showing the 800 x 600 frame letterboxed, or a
// small fixed window (the updater's, the installer's) showing its frame pixel for pixel. This file
// starts SDL and opens and closes the window; the rest of the back end is named in platform/sdlwindow.h.
#include <SDL.h>
#include <sys/eventfd.h>

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/cp1252.h"
#include "platform/sdlwindow.h"

SDL_Window* sdlwindow = nullptr;
SDL_Renderer* sdlrenderer = nullptr;
FrameFit framefit;
bool smallwindow = false;
int wakefd = -1;

namespace {

constexpr int logicalwidth = 800;
constexpr int logicalheight = 600;

bool SdlStart()
{
    // Closing the window is the game's decision (SYS_CLOSE), not a second quit event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The game scales the frame itself (platform/fit.h); what the renderer still scales, the last
    // frame shown again, is scaled sharp too: nearest pixel, never blurred.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // One streamed texture copied to the window is all the drawing there is: SDL's software renderer
    // onto the window system's own framebuffer (on X11 shared memory, not a GL texture) shows it sooner
    // after start and without the memory of a GL stack.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL video: %s", SDL_GetError());
        return true;
    }
    // Made once and kept for the process: a worker may still wake after a stop.
    if (wakefd < 0)
        wakefd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return wakefd < 0;
}

void SdlStop()
{
    CloseBoxes();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void SdlCloseWindow()
{
    CloseBoxes();
    ForgetFrame();
    if (sdlrenderer)
        SDL_DestroyRenderer(sdlrenderer);
    if (sdlwindow)
        SDL_DestroyWindow(sdlwindow);
    sdlrenderer = nullptr;
    sdlwindow = nullptr;
    smallwindow = false;
}

// SDL falls back on a driver that shows nothing when no display can be reached; unless someone asked
// for it, the game would run unseen.
bool OnlyInvisibleDriver()
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    const char* const asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || (asked && *asked))
        return false;
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0)
        return false;
    std::fprintf(stderr, "Gorvanel: no display to show the game on (only SDL's \"%s\" video driver works here).\n",
                 driver);
    return true;
}

// Opens the window at x, y, width x height with its renderer, fitted to show a frame of framewidth x
// frameheight; true on failure.
bool OpenWindowOfSize(const char* caption, int x, int y, int width, int height, uint32_t flags, int framewidth,
                      int frameheight)
{
    if (OnlyInvisibleDriver())
        return true;
    const std::string title = Cp1252ToUtf8(caption ? caption : "");
    sdlwindow = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!sdlwindow) {
        SDL_Log("SDL window: %s", SDL_GetError());
        return true;
    }
    sdlrenderer = SDL_CreateRenderer(sdlwindow, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlrenderer)
        sdlrenderer = SDL_CreateRenderer(sdlwindow, -1, 0);
    if (!sdlrenderer || FitToOutput(framewidth, frameheight)) {
        SDL_Log("SDL sdlrenderer: %s", SDL_GetError());
        SdlCloseWindow();
        return true;
    }
    // Borders outside the frame are black. Nothing is presented yet: the first present makes the
    // window system's framebuffer, and the game's first frame (its loading bar) comes soon enough to
    // be the one that pays for it.
    SDL_SetRenderDrawColor(sdlrenderer, 0, 0, 0, 255);
    SDL_StartTextInput();
    return false;
}

bool SdlOpenWindow(const char* caption)
{
    // Full screen is asked of the window manager; with none, nobody answers and the window keeps the
    // size it was made with. So it is made the size of the whole desktop and placed on it: with a
    // window manager or without one it covers the screen, and the frame shows whole, centred.
    SDL_Rect desktop = {0, 0, logicalwidth, logicalheight};
    if (SDL_GetDisplayBounds(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0)
        desktop = SDL_Rect{0, 0, logicalwidth, logicalheight};
    return OpenWindowOfSize(caption, desktop.x, desktop.y, desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP,
                            logicalwidth, logicalheight);
}

bool SdlOpenSmall(const char* caption, int width, int height, bool framed)
{
    if (OpenWindowOfSize(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         framed ? 0 : SDL_WINDOW_BORDERLESS, width, height))
        return true;
    smallwindow = true;
    return false;
}

} // namespace

const BackendOps sdlbackend = {
    SdlStart, SdlStop,       SdlOpenWindow, SdlCloseWindow, SdlPresent, SdlPace, SdlFrameDue,
    SdlPump,  SdlWait,       SdlMessageBox, SdlShowNotice,  SdlNoticeOpen, SdlOpenSmall,
    SdlWake,  SdlShownFrame,
};
