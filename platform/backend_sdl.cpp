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
#include <vector>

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
// The frame the window shows, kept whole: a window shown again, resized or uncovered shows it at once,
// whether or not the game is drawing (it draws nothing while in the background).
std::vector<uint32_t> lastframe;
int lastwidth = 0;
int lastheight = 0;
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
    lastframe.clear();
    lastwidth = lastheight = 0;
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
    renderer = SDL_CreateRenderer(sdlwindow, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        renderer = SDL_CreateRenderer(sdlwindow, -1, 0);
    if (!renderer || FitToOutput(framewidth, frameheight)) {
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
    const SDL_Rect band = {0, first, fit.width, last - first + 1};
    void* upload = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frametexture, &band, &upload, &pitch) != 0)
        return true;
    ScaleFrameRows(fit, pixels, first, last, upload, pitch);
    SDL_UnlockTexture(frametexture);
    if (whole)
        SDL_RenderClear(renderer);
    const SDL_Rect to = {fit.x, fit.y + first, fit.width, band.h};
    SDL_RenderCopy(renderer, frametexture, &band, &to);
    SDL_RenderPresent(renderer);
    shownwhole = true;
    return false;
}

void SdlPresent(const uint32_t* pixels, int width, int height, int top, int bottom)
{
    if (!renderer)
        return;
    KeepFrame(pixels, width, height, top, bottom);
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
    if (ShowRows(pixels, first, last, whole))
        return;
    SdlPace();
}

// The last frame presented, shown again whole as the window is now: after a message box (the window
// left full screen for it and may not be back), and when the window is shown again, uncovered or
// resized, which the game does not see while it is in the background.
void ShowLastFrame()
{
    if (!renderer || lastframe.empty() || FitToOutput(lastwidth, lastheight))
        return;
    ShowRows(lastframe.data(), 0, fit.height - 1, true);
}

// Where the pointer is now in the frame, asked of the window system: the window's events say where
// the pointer moved, but not where it stands when the window moves or takes another size under it.
// False when it cannot be told (no window, the pointer on another screen).
bool PointerInFrame(int* fx, int* fy)
{
    if (!sdlwindow)
        return false;
    int wx = 0;
    int wy = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdlwindow, &info) && info.subsystem == SDL_SYSWM_X11) {
        Window root = 0;
        Window child = 0;
        int rootx = 0;
        int rooty = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootx, &rooty, &wx, &wy,
                           &mask))
            return false;
        WindowToFrame(fit, wx, wy, fx, fy);
        return true;
    }
#endif
    int gx = 0;
    int gy = 0;
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(sdlwindow, &x, &y);
    WindowToFrame(fit, gx - x, gy - y, fx, fy);
    return true;
}

// The game's pointer is put where the window system's pointer is now.
void FindPointer()
{
    int fx = 0;
    int fy = 0;
    if (!smallwindow && PointerInFrame(&fx, &fy))
        NotePointerInFrame(fx, fy);
}

void TranslateWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        PostFocusChange(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        FindPointer();
        PostFocusChange(true);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostSysMessage(SYS_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A new size is a new buffer, showing nothing until the last frame is fitted to it again; the
        // pointer's next positions are read by the new fit, and where it stands now is another place
        // of the frame.
        ShowLastFrame();
        FindPointer();
        PostSysMessage(SYS_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_ENTER:
        FindPointer();
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:      // a window shown again before it is restored presents nothing
    case SDL_WINDOWEVENT_MAXIMIZED:
        ShowLastFrame();
        FindPointer();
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
            CountWake();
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

const uint32_t* SdlShownFrame(int* width, int* height)
{
    *width = lastwidth;
    *height = lastheight;
    return lastframe.empty() ? nullptr : lastframe.data();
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
    // The game goes on full screen and in front, where the pointer now stands: the player answered
    // its box, and without a window manager nobody else gives it the keyboard back.
    if (sdlwindow && !smallwindow) {
        SDL_SetWindowFullscreen(sdlwindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_RaiseWindow(sdlwindow);
        SDL_SetWindowInputFocus(sdlwindow);
    }
    ShowLastFrame();
    FindPointer();
    if (shown != 0)
        return -1;
    // Closing the box without a button is the escape answer.
    return answer >= 0 ? answer : buttons == BOXBUTTONS_YESNO ? BOXANSWER_NO : BOXANSWER_OK;
}

} // namespace

const BackendOps sdlbackend = {
    SdlStart, SdlStop,       SdlOpenWindow, SdlCloseWindow, SdlPresent, SdlPace, SdlFrameDue,
    SdlPump,  SdlWait,       SdlMessageBox, SdlOpenSmall,   SdlWake,       SdlShownFrame,
};

bool SdlPointerInFrame(int* fx, int* fy)
{
    return PointerInFrame(fx, fy);
}
