// The SDL back end's connection to the display: the descriptor the wait sleeps on, and whether the
// display sent anything not yet taken, which the pump asks before it lets SDL read.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include "platform/sdlwindow.h"

namespace {

// A request was answered since SDL last read the connection: events the server sent before its answer
// were read with it and wait where neither Xlib's queue nor the connection shows them.
bool answered = true;
// The frame's pacing sleep watched the connection: whether it became readable meanwhile, which the next
// look takes instead of asking again.
bool watched = false;
bool readable = false;

#if defined(SDL_VIDEO_DRIVER_X11)
// The X display every window of the program shares; null without a window or on another video driver.
Display* XDisplay()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // A message box's window tells it without the game's.
    SDL_Window* const window = sdlwindow ? sdlwindow : BoxWindow();
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return info.info.x11.display;
    return nullptr;
}
#endif

} // namespace

int DisplayConnection()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (Display* const display = XDisplay())
        return ConnectionNumber(display);
#endif
    return -1;
}

void NoteDisplayAnswered()
{
    answered = true;
}

bool DisplaySentEvents()
{
    if (answered) {
        answered = false;
        watched = false;
        return true;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (Display* const display = XDisplay()) {
        // Neither look reads or writes the connection: Xlib's flush alone reads it twice. SDL's calls
        // that make requests send them themselves.
        if (QLength(display) > 0)
            return true;
        if (watched) {
            watched = false;
            return readable;
        }
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        return poll(&connection, 1, 0) != 0;
    }
#endif
    return true;
}

void SleepWatchingDisplay(const uint32_t ms)
{
    const int fd = DisplayConnection();
    if (fd < 0) {
        SDL_Delay(ms);
        return;
    }
    // The pass that follows looks at the connection at once: the sleep looks for it, one call for both.
    const uint64_t end = SDL_GetTicks64() + ms;
    pollfd connection = {fd, POLLIN, 0};
    const int ready = poll(&connection, 1, (int)ms);
    watched = ready >= 0;
    readable = ready > 0;
    const uint64_t now = SDL_GetTicks64();
    if (ready != 0 && now < end)
        SDL_Delay((uint32_t)(end - now));
}
