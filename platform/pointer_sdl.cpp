// Where the pointer stands in the frame, asked of the window system.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/backend.h"
#include "platform/sdlwindow.h"

namespace {

// Where the pointer is now in the frame, asked of the window system: the window's events say where
// the pointer moved, but not where it stands when the window moves or takes another size under it.
// False when it cannot be told (no window, the pointer on another screen).
bool PointerInFrame(int* fx, int* fy)
{
    if (!sdlwindow)
        return false;
    NoteDisplayAnswered();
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
        WindowToFrame(framefit, wx, wy, fx, fy);
        return true;
    }
#endif
    int gx = 0;
    int gy = 0;
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(sdlwindow, &x, &y);
    WindowToFrame(framefit, gx - x, gy - y, fx, fy);
    return true;
}

} // namespace

void FindPointer()
{
    int fx = 0;
    int fy = 0;
    if (!smallwindow && PointerInFrame(&fx, &fy))
        NotePointerInFrame(fx, fy);
}

bool SdlPointerInFrame(int* fx, int* fy)
{
    return PointerInFrame(fx, fy);
}
