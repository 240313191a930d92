// The SDL back end's events, made the window's messages: the window's own (focus, close, shown, a
// new size), the keys typed, and a small window's mouse.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/cp1252.h"
#include "platform/sdlwindow.h"
#include "platform/window.h"

namespace {

uint64_t lastpump = 0;          // SDL_GetTicks64 of the last look at what the display sent
uint64_t lastfullpump = 0;      // and of SDL's last pump

void TranslateWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        PostFocusChange(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The window may have moved or taken another size under a still pointer meanwhile (a window
        // manager makes it full screen after its start): the game's cursor goes where it stands.
        FindPointer();
        PostFocusChange(true);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostSysMessage(SYS_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A new size is a new buffer, showing nothing until a frame is presented whole; the exposure
        // that follows shows the last one at once.
        PostSysMessage(SYS_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:      // a window shown again before it is restored presents nothing
    case SDL_WINDOWEVENT_MAXIMIZED:
        // The game in the background draws nothing: uncovered, the window would keep what covered it.
        ShowLastFrame();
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
        WindowToFrame(framefit, e->motion.x, e->motion.y, &e->motion.x, &e->motion.y);
    else if ((e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) && e->button.windowID == window)
        WindowToFrame(framefit, e->button.x, e->button.y, &e->button.x, &e->button.y);
}

} // namespace

Uint32 EventWindow(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
    }
}

void SdlPump()
{
    // The display is asked for what it sent at most once a millisecond: a pass reads the keyboard and
    // the mouse right after it pumped. SDL's pump reads the display's connection several times over
    // even when nothing came, a good part of an idle pass; so it runs when the display sent something,
    // and at least every FULLPUMPMS for what SDL keeps by time (a focus change it holds back, the quit
    // a signal asked for). What is in SDL's queue is taken every time.
    constexpr uint64_t FULLPUMPMS = 100;
    const uint64_t now = SDL_GetTicks64();
    if (now != lastpump) {
        lastpump = now;
        if (now - lastfullpump >= FULLPUMPMS || DisplaySentEvents()) {
            SDL_PumpEvents();
            CountDisplayRead();
            lastfullpump = now;
        }
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        // Another window's events are a message box's: its keys and clicks never reach the game.
        if (const Uint32 window = EventWindow(e); window && window != (sdlwindow ? SDL_GetWindowID(sdlwindow) : 0)) {
            RouteBoxEvent(e);
            continue;
        }
        if (HoldFocus(e))
            continue;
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
            NoteQuitForBox();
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

