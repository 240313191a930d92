// The SDL back end's put of a band of the window straight to the X display. SDL's present puts the
// whole window from memory it shares with the server and then waits for the server's answer, so that
// the memory is not drawn on while the server reads it: two more sleeps and wakes of the window thread
// for every frame in which only a glinting square changed. A plain put carries its rows in the request
// itself, so nothing waits for the server, and only the band crosses to it.
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

#include "platform/sdlwindow.h"

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// What the puts to one window need, made at its first put: the window's visual and depth, which must
// lay a pixel out as the frame does (red, green, blue below a top byte that is not alpha, so no depth
// beyond 24).
struct PutTarget {
    Display* display = nullptr;
    Window window = 0;
    bool asked = false;             // the window was looked at: it takes puts when gc was made
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
};
PutTarget target;

// The window's display and window on X; false elsewhere.
bool XWindowOf(Display** display, Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdlwindow || !SDL_GetWindowWMInfo(sdlwindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *window = info.info.x11.window;
    return true;
}

// Makes what the puts to the window need, once a window; false when it cannot take them.
bool AimAt(Display* const display, const Window window)
{
    if (target.asked && target.display == display && target.window == window)
        return target.gc != nullptr;
    ForgetWindowPut();
    target.display = display;
    target.window = window;
    target.asked = true;
    XWindowAttributes attributes;
    const Status got = XGetWindowAttributes(display, window, &attributes);
    NoteDisplayAnswered();
    const Visual* const v = attributes.visual;
    if (!got || !v || attributes.depth != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
        v->blue_mask != 0xFF)
        return false;
    target.gc = XCreateGC(display, window, 0, nullptr);
    target.visual = attributes.visual;
    target.depth = attributes.depth;
    return target.gc != nullptr;
}
#endif

} // namespace

bool WindowTakesPuts()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window window = 0;
    return XWindowOf(&display, &window) && AimAt(display, window);
#else
    return false;
#endif
}

bool PutWindowRows(const uint32_t* const pixels, const SDL_Rect& rect)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window window = 0;
    if (rect.w <= 0 || rect.h <= 0 || !XWindowOf(&display, &window) || !AimAt(display, window))
        return true;
    XImage* const image = XCreateImage(display, target.visual, (unsigned)target.depth, ZPixmap, 0,
                                       reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)), (unsigned)rect.w,
                                       (unsigned)rect.h, 32, rect.w * 4);
    if (!image)
        return true;
    const bool fits = image->bits_per_pixel == 32;
    // Rows laid out as the request carries them go out from where they lie, uncopied.
    if (fits)
        XPutImage(display, window, target.gc, image, 0, 0, rect.x, rect.y, (unsigned)rect.w, (unsigned)rect.h);
    image->data = nullptr;              // the caller's
    XDestroyImage(image);
    if (!fits)
        return true;
    // Sends what is still buffered; Xlib's flush also reads what the server sent meanwhile into its
    // queue, where the pump's look at the connection sees it.
    XFlush(display);
    return false;
#else
    (void)pixels;
    (void)rect;
    return true;
#endif
}

void ForgetWindowPut()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (target.gc)
        XFreeGC(target.display, target.gc);
    target = PutTarget{};
#endif
}
