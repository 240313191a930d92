// The SDL2 back end: one desktop full-screen window showing the 800 x 600 frame letterboxed, or a
// small fixed window (the updater's, the installer's) showing its frame pixel for pixel.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/cp1252.h"
#include "platform/dialog.h"
#include "platform/display.h"
#include "platform/fit.h"
#include "platform/window.h"

namespace {

constexpr int logicalwidth = 800;
constexpr int logicalheight = 600;
constexpr uint64_t FRAMEMS = 16;        // the shortest time between two presented frames (about 60 a second)

SDL_Window* sdlwindow = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* frametexture = nullptr;     // the frame as the window shows it, scaled
FrameFit fit;                           // where and how the window shows the frame
int fittedwidth = 0;                    // the renderer's output size the fit was made for
int fittedheight = 0;
bool shownwhole = false;                // the window shows the whole frame as fitted (nothing fitted anew since)
bool smallwindow = false;       // the mouse is reported as messages
uint64_t lastpresent = 0;       // SDL_GetTicks64 of the last present
uint64_t lastpump = 0;          // SDL_GetTicks64 of the last look at what the display sent
// The wake: any thread counts on it to end the window thread's wait. SDL's own wait is never used: it
// wakes itself by an X event sent to the window over a second connection whenever an event is queued
// while it waits (by any thread, its own too), and the server may take that event after the window's
// destruction over the first connection: the X error then ends the program.
int wakefd = -1;

bool SdlStart()
{
    // Closing the window is the game's decision (SYS_CLOSE), not a second quit event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The game scales the frame itself (platform/fit.h); what the renderer still scales, the last
    // frame shown again after a message box, is scaled sharp too: nearest pixel, never blurred.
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
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void SdlCloseWindow()
{
    if (frametexture)
        SDL_DestroyTexture(frametexture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (sdlwindow)
        SDL_DestroyWindow(sdlwindow);
    frametexture = nullptr;
    renderer = nullptr;
    sdlwindow = nullptr;
    fit = FrameFit{};
    smallwindow = false;
}

// Fits a frame of width x height to the renderer's output as it is now, with a texture of the size
// the frame is shown at; true on failure, *refitted when the fit is new. The renderer itself never
// scales: the frame is scaled as it is copied into the texture, by one mapping for the whole window
// (platform/fit.h).
bool FitToOutput(int width, int height, bool* refitted = nullptr)
{
    int outwidth = 0;
    int outheight = 0;
    if (SDL_GetRendererOutputSize(renderer, &outwidth, &outheight) != 0)
        outwidth = outheight = 0;
    if (frametexture && outwidth == fittedwidth && outheight == fittedheight && width == fit.framewidth &&
        height == fit.frameheight)
        return false;
    FrameFit fitted = FitFrame(width, height, outwidth, outheight);
    fittedwidth = outwidth;
    fittedheight = outheight;
    if (refitted)
        *refitted = true;
    shownwhole = false;
    if (frametexture)
        SDL_DestroyTexture(frametexture);
    frametexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fitted.width,
                                     fitted.height);
    if (!frametexture) {
        fit = FrameFit{};
        return true;
    }
    // The frame's top byte is not alpha: copy it, never blend with it.
    SDL_SetTextureBlendMode(frametexture, SDL_BLENDMODE_NONE);
    fit = std::move(fitted);
    return false;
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

// Opens the window with its renderer and a frame texture of width x height; true on failure.
bool OpenWindowOfSize(const char* caption, int x, int y, int width, int height, uint32_t flags)
{
    if (OnlyInvisibleDriver())
        return true;
    const std::string title = Cp1252ToUtf8(caption ? caption : "");
    sdlwindow = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!sdlwindow) {
        SDL_Log("SDL window: %s", SDL_GetError());
        return true;
    }
    renderer = SDL_CreateRenderer(sdlwindow, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        renderer = SDL_CreateRenderer(sdlwindow, -1, 0);
    if (!renderer || FitToOutput(width, height)) {
        SDL_Log("SDL renderer: %s", SDL_GetError());
        SdlCloseWindow();
        return true;
    }
    // Borders outside the frame are black. Nothing is presented yet: the first present makes the
    // window system's framebuffer, and the game's first frame (its loading bar) comes soon enough to
    // be the one that pays for it.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_StartTextInput();
    return false;
}

bool SdlOpenWindow(const char* caption)
{
    return OpenWindowOfSize(caption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, logicalwidth, logicalheight,
                            SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlOpenSmall(const char* caption, int width, int height, bool framed)
{
    if (OpenWindowOfSize(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         framed ? 0 : SDL_WINDOW_BORDERLESS))
        return true;
    smallwindow = true;
    return false;
}

// A flip waits for the screen's next refresh: the game's frame-counted timings (the caret, the pulsing
// titles, the edge scrolling) assume about 60 frames a second, so a frame never ends sooner than that
// after the last, whether it was shown or had nothing new to show.
void SdlPace()
{
    const uint64_t now = SDL_GetTicks64();
    if (now - lastpresent < FRAMEMS)
        SDL_Delay((uint32_t)(FRAMEMS - (now - lastpresent)));
    lastpresent = SDL_GetTicks64();
}

bool SdlFrameDue()
{
    return SDL_GetTicks64() - lastpresent >= FRAMEMS;
}

// Whether the renderer's buffer keeps what the last present showed, so that drawing the changed rows
// alone shows the whole frame: the software renderer's does (it is the window's own framebuffer).
bool KeepsShownFrame()
{
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SdlPresent(const uint32_t* pixels, int width, int height, int top, int bottom)
{
    if (!renderer)
        return;
    // A new size of window or of frame shows nothing of the frame yet.
    bool refitted = false;
    if (FitToOutput(width, height, &refitted))
        return;
    const bool whole = refitted || !shownwhole || (top == 0 && bottom == height - 1) || !KeepsShownFrame();
    int32_t first = 0;
    int32_t last = fit.height - 1;
    if (!whole && !ShownRowsOf(fit, top, bottom, &first, &last)) {
        SdlPace();
        return;
    }
    const SDL_Rect band = {0, first, fit.width, last - first + 1};
    void* upload = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frametexture, &band, &upload, &pitch) != 0)
        return;
    ScaleFrameRows(fit, pixels, first, last, upload, pitch);
    SDL_UnlockTexture(frametexture);
    if (whole)
        SDL_RenderClear(renderer);
    const SDL_Rect to = {fit.x, fit.y + first, fit.width, band.h};
    SDL_RenderCopy(renderer, frametexture, &band, &to);
    SDL_RenderPresent(renderer);
    shownwhole = true;
    SdlPace();
}

void TranslateWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        PostFocusChange(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PostFocusChange(true);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostSysMessage(SYS_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:     // a new size is a new buffer, showing nothing yet
        // The pointer's next positions are read by the new fit.
        if (renderer && fit.framewidth > 0)
            FitToOutput(fit.framewidth, fit.frameheight);
        PostSysMessage(SYS_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        PostSysMessage(SYS_PAINT, 0, 0);
        break;
    default:
        break;
    }
}

uint32_t TranslateKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_BACKSPACE: return SYSKEY_BACK;
    case SDLK_TAB: return SYSKEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return SYSKEY_RETURN;
    case SDLK_ESCAPE: return SYSKEY_ESCAPE;
    case SDLK_END: return SYSKEY_END;
    case SDLK_HOME: return SYSKEY_HOME;
    case SDLK_LEFT: return SYSKEY_LEFT;
    case SDLK_RIGHT: return SYSKEY_RIGHT;
    case SDLK_DELETE: return SYSKEY_DELETE;
    default: return 0;
    }
}

// The pointer's positions in the window's events, made positions in the frame it shows.
void ToFrame(SDL_Event* e)
{
    if (!sdlwindow)
        return;
    const Uint32 window = SDL_GetWindowID(sdlwindow);
    if (e->type == SDL_MOUSEMOTION && e->motion.windowID == window)
        WindowToFrame(fit, e->motion.x, e->motion.y, &e->motion.x, &e->motion.y);
    else if ((e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) && e->button.windowID == window)
        WindowToFrame(fit, e->button.x, e->button.y, &e->button.x, &e->button.y);
}

void SdlPump()
{
    // The display is asked for what it sent at most once a millisecond: a pass reads the keyboard and
    // the mouse right after it pumped, and each ask costs a read on the display's connection. What is
    // in SDL's queue is taken every time.
    const uint64_t now = SDL_GetTicks64();
    if (now != lastpump) {
        SDL_PumpEvents();
        lastpump = now;
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        ToFrame(&e);
        NoteInputEvent(e);
        switch (e.type) {
        case SDL_MOUSEMOTION:
            if (smallwindow)
                PostSysMessage(SYS_MOUSEMOVE, 0, PointParam(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (smallwindow && e.button.button == SDL_BUTTON_LEFT)
                PostSysMessage(e.type == SDL_MOUSEBUTTONDOWN ? SYS_LBUTTONDOWN : SYS_LBUTTONUP, 0,
                               PointParam(e.button.x, e.button.y));
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(e.window);
            break;
        case SDL_QUIT:
            PostSysMessage(SYS_CLOSE, 0, 0);
            break;
        case SDL_TEXTINPUT:
            for (const char c : Utf8ToCp1252(e.text.text))
                PostSysMessage(SYS_CHAR, (uint8_t)c, 0);
            break;
        case SDL_KEYDOWN:
            if (const uint32_t key = TranslateKey(e.key.keysym.sym))
                PostSysMessage(SYS_KEYDOWN, key, 0);
            break;
        default:
            break;
        }
    }
}

// The connection to the X server, whose events the wait sleeps on; -1 without a window or on another
// video driver, where the wait looks again every few milliseconds instead.
int DisplayConnection()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdlwindow && SDL_GetWindowWMInfo(sdlwindow, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

void SdlWait(int timeoutms)
{
    constexpr int LOOKMS = 10;      // the longest sleep where the display's connection is not known
    const uint64_t end = SDL_GetTicks64() + (uint64_t)std::max(timeoutms, 0);
    for (;;) {
        // What the display sent already is taken first; the sleep is for what comes after. What is
        // taken stays in SDL's queue for the next pump.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            return;
        const uint64_t now = SDL_GetTicks64();
        if (timeoutms >= 0 && now >= end)
            return;
        const int display = DisplayConnection();
        int sleepms = timeoutms < 0 ? -1 : (int)(end - now);
        if (display < 0)
            sleepms = sleepms < 0 ? LOOKMS : std::min(sleepms, LOOKMS);
        pollfd ends[2] = {{wakefd, POLLIN, 0}, {display, POLLIN, 0}};
        if (poll(ends, display < 0 ? 1 : 2, sleepms) < 0 && errno != EINTR)
            return;
        if (ends[0].revents & POLLIN) {
            uint64_t count = 0;
            (void)!read(wakefd, &count, sizeof count);
            return;
        }
    }
}

void SdlWake()
{
    // Thread-safe, and touches nothing of the window system.
    const uint64_t one = 1;
    if (wakefd >= 0)
        (void)!write(wakefd, &one, sizeof one);
}

// The last frame presented, again: the box was drawn over the window, and with no window manager to
// ask for a repaint its pixels would stay there (under the next box, too) until the window drew anew.
void ShowLastFrame()
{
    if (!renderer || !frametexture)
        return;
    // The window may have left full screen for the box: the frame as it was scaled is fitted again.
    int outwidth = 0;
    int outheight = 0;
    SDL_GetRendererOutputSize(renderer, &outwidth, &outheight);
    const FrameFit refit = FitFrame(fit.width, fit.height, outwidth, outheight);
    const SDL_Rect to = {refit.x, refit.y, refit.width, refit.height};
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, frametexture, nullptr, &to);
    SDL_RenderPresent(renderer);
}

int SdlMessageBox(const char* caption, const char* text, int icon, int buttons)
{
    // A box behind a full-screen window would never be seen.
    if (sdlwindow && !smallwindow)
        SDL_SetWindowFullscreen(sdlwindow, 0);
    static const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, BOXANSWER_OK, "OK"},
    };
    static const SDL_MessageBoxButtonData yesno[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, BOXANSWER_YES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, BOXANSWER_NO, "No"},
    };
    SDL_MessageBoxData box = {};
    box.flags = icon == BOXICON_ERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // No parent: SDL's X11 box, placed over a parent, counts the parent's place on the screen twice and
    // opens right of and below it, past the edge of a small screen; without one it is centred on the
    // screen.
    box.window = nullptr;
    box.title = caption;
    box.message = text;
    box.numbuttons = buttons == BOXBUTTONS_YESNO ? 2 : 1;
    box.buttons = buttons == BOXBUTTONS_YESNO ? yesno : ok;
    int answer = -1;
    const int shown = SDL_ShowMessageBox(&box, &answer);
    ShowLastFrame();
    if (shown != 0)
        return -1;
    // Closing the box without a button is the escape answer.
    return answer >= 0 ? answer : buttons == BOXBUTTONS_YESNO ? BOXANSWER_NO : BOXANSWER_OK;
}

} // namespace

const BackendOps sdlbackend = {
    SdlStart, SdlStop,       SdlOpenWindow, SdlCloseWindow, SdlPresent, SdlPace, SdlFrameDue,
    SdlPump,  SdlWait,       SdlMessageBox, SdlOpenSmall,   SdlWake,
};

void SdlFrameToWindow(int fx, int fy, int* wx, int* wy)
{
    FrameToWindow(fit, fx, fy, wx, wy);
}
