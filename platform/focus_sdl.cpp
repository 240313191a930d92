// The keyboard's focus of the game's full-screen window. A window manager gives a window the focus
// when it is mapped and when it is clicked; without one nobody does (SDL takes it once, when it first
// shows the window), so the game takes it itself at those moments. Only then: with a window manager
// the focus is the manager's to give. And what came while the window had no focus is input the game
// could not take: a click or a key then is dropped, never acted on once the focus comes back.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include "platform/sdlwindow.h"

namespace {

// The window holds the focus, as its events told. A new window starts with it held, as the game
// starts active: a window manager that gives a window no focus at its start leaves it to the game.
bool focused = true;
Uint32 focuswindow = 0;         // the window whose focus that is

#if defined(SDL_VIDEO_DRIVER_X11)
bool xfailed = false;

int NoteXError(Display*, XErrorEvent*)
{
    xfailed = true;
    return 0;
}

// The window a window property names, None when it names none. The window asked may be gone (a window
// manager that ended): its error is caught by the caller's handler.
Window NamedWindow(Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        named = (Window) * (const unsigned long*)data;
    if (data)
        XFree(data);
    return named;
}

// A window manager runs: the root window names its check window, which names itself (the name a manager
// that ended left on the root names a window that is gone).
bool ManagerRuns(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = NamedWindow(display, DefaultRootWindow(display), check);
    return named != None && NamedWindow(display, named, check) == named && !xfailed;
}
#endif

// The focus for the game's window when no window manager runs. The window may be unmapped again by
// the time the server reads the request, which it refuses then: that error is expected, not fatal.
void TakeFocusUnmanaged()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdlwindow || smallwindow || !SDL_GetWindowWMInfo(sdlwindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* const display = info.info.x11.display;
    NoteDisplayAnswered();
    XSync(display, False);
    xfailed = false;
    int (*const before)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    if (!ManagerRuns(display)) {
        xfailed = false;
        // Unmapped, the focus goes to the root: the desktop's keys go where the pointer is.
        XSetInputFocus(display, info.info.x11.window, RevertToParent, CurrentTime);
    }
    XSync(display, False);
    XSetErrorHandler(before);
#endif
}

bool IsOurs(Uint32 windowid)
{
    return windowid == focuswindow;
}

} // namespace

bool HoldFocus(const SDL_Event& e)
{
    if (!sdlwindow || smallwindow)
        return false;
    if (focuswindow != SDL_GetWindowID(sdlwindow)) {
        focuswindow = SDL_GetWindowID(sdlwindow);
        focused = true;
    }
    switch (e.type) {
    case SDL_WINDOWEVENT:
        if (!IsOurs(e.window.windowID))
            return false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            focused = true;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            focused = false;
        // A box shown over the window holds the keyboard (its Return answers it): the window shown
        // meanwhile, the game's start-up showing it under its failure's box, leaves it there.
        else if (e.window.event == SDL_WINDOWEVENT_SHOWN && !BoxWindow())
            TakeFocusUnmanaged();
        return false;
    case SDL_MOUSEBUTTONDOWN:
        // The click that brings the window back gives it the focus and nothing else, as SDL drops the
        // click that a window manager's focus came with.
        if (!focused && IsOurs(e.button.windowID))
            TakeFocusUnmanaged();
        return !focused;
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
        return !focused;
    default:
        return false;
    }
}
