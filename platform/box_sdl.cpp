// The SDL back end's message box: a small window of the program's own, in the program itself, drawn
// with the mini-GDI. A question is waited for on the window's thread, which goes on taking the
// display's events (a SIGTERM among them) while it waits; a notice stays up beside the running program,
// whose loop serves its events as it serves the game window's.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/boxpicture.h"
#include "platform/cp1252.h"
#include "platform/sdlwindow.h"

namespace {

// How long the question's wait sleeps at most before it looks again: a signal that comes between the
// look and the sleep is seen at the next look.
constexpr int QUESTIONWAITMS = 200;

struct Box {
    SDL_Window* window = nullptr;
    Uint32 id = 0;
    BoxPicture picture;
    bool question = false;      // waited for; else a notice
    int hot = -1;               // the button under the mouse
    int pressed = -1;           // the button the left button went down on
    int answer = -1;            // a BoxAnswer once answered
    bool pointerroot = false;   // the keyboard followed the pointer before the box took it
};

Box box;

#if defined(SDL_VIDEO_DRIVER_X11)
// The box's X connection and window; false on another video driver.
bool BoxX11(Display** display, Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!box.window || !SDL_GetWindowWMInfo(box.window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *window = info.info.x11.window;
    return true;
}
#endif

void Show()
{
    DrawBox(&box.picture, box.hot, box.pressed);
    SDL_Surface* const shown = SDL_GetWindowSurface(box.window);
    const SysSurface* const picture = box.picture.surface;
    if (!shown || !picture || shown->w < picture->width || shown->h < picture->height)
        return;
    SDL_ConvertPixels(picture->width, picture->height, SDL_PIXELFORMAT_RGB888, picture->pixels, picture->width * 4,
                      shown->format->format, shown->pixels, shown->pitch);
    SDL_UpdateWindowSurface(box.window);
    NoteDisplayAnswered();
}

// Takes the box away; the keyboard goes back to the program's window if the box held it, unless that
// window is going too.
void CloseBox(bool windowgoes)
{
    if (!box.window)
        return;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window own = 0;
    Window focus = 0;
    int revert = 0;
    if (BoxX11(&display, &own)) {
        XGetInputFocus(display, &focus, &revert);
        NoteDisplayAnswered();
        // The box took the keyboard when it was mapped (without a window manager nobody else gives it),
        // and nobody gives it back when it goes: the keyboard would go nowhere.
        if (focus == own) {
            if (sdlwindow && !windowgoes)
                SDL_SetWindowInputFocus(sdlwindow);
            else if (box.pointerroot)
                XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        }
    }
#endif
    SDL_DestroyWindow(box.window);
    FreeBox(&box.picture);
    box = Box{};
}

// Opens a box, in place of any other; true when none can be shown.
bool OpenBox(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons, bool question)
{
    CloseBox(false);
    if (LayOutBox(&box.picture, text, icon, buttons))
        return true;
    // Centred on the desktop; hidden until it is placed and told whose box it is.
    SDL_Rect desktop = {0, 0, box.picture.width, box.picture.height};
    SDL_GetDisplayBounds(0, &desktop);
    const std::string title = Cp1252ToUtf8(caption);
    box.window = SDL_CreateWindow(title.c_str(), desktop.x + (desktop.w - box.picture.width) / 2,
                                  desktop.y + (desktop.h - box.picture.height) / 2, box.picture.width,
                                  box.picture.height, SDL_WINDOW_HIDDEN);
    if (!box.window) {
        SDL_Log("SDL box: %s", SDL_GetError());
        FreeBox(&box.picture);
        return true;
    }
    box.id = SDL_GetWindowID(box.window);
    box.question = question;
    // The program's window's own box: a window manager keeps it above that window, a full-screen one too.
    if (sdlwindow)
        SDL_SetWindowModalFor(box.window, sdlwindow);
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window own = 0;
    if (BoxX11(&display, &own)) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        NoteDisplayAnswered();
        box.pointerroot = focus == PointerRoot;
    }
#endif
    // Mapped on top; without a window manager SDL gives it the keyboard as it maps it, with one the
    // manager is asked to.
    SDL_ShowWindow(box.window);
    SDL_RaiseWindow(box.window);
    Show();
    return false;
}

void Answer(int answer)
{
    box.answer = answer;
    if (!box.question)
        CloseBox(false);
}

void HandleWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Show();
        break;
    case SDL_WINDOWEVENT_LEAVE:
        if (box.hot >= 0) {
            box.hot = -1;
            Show();
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Answer(box.picture.escape);
        break;
    default:
        break;
    }
}

} // namespace

SDL_Window* BoxWindow()
{
    return box.window;
}

void RouteBoxEvent(const SDL_Event& e)
{
    // Events of a box already closed go nowhere.
    if (!box.window || EventWindow(e) != box.id)
        return;
    switch (e.type) {
    case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat)
            break;
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            Answer(box.picture.buttons[box.picture.chosen].answer);
        else if (e.key.keysym.sym == SDLK_ESCAPE)
            Answer(box.picture.escape);
        break;
    case SDL_MOUSEMOTION:
        if (const int hot = BoxButtonAt(box.picture, e.motion.x, e.motion.y); hot != box.hot) {
            box.hot = hot;
            Show();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            box.hot = BoxButtonAt(box.picture, e.button.x, e.button.y);
            box.pressed = box.hot;
            Show();
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
            // A click is a press and a release on the same button; sliding off it cancels.
            const int at = BoxButtonAt(box.picture, e.button.x, e.button.y);
            const int pressed = box.pressed;
            box.pressed = -1;
            if (pressed >= 0 && at == pressed)
                Answer(box.picture.buttons[pressed].answer);
            else
                Show();
        }
        break;
    default:
        break;
    }
}

void NoteQuitForBox()
{
    // The question ends with the escape answer; the quit stays queued for the program.
    if (box.window && box.question && box.answer < 0)
        box.answer = box.picture.escape;
}

void CloseBoxes()
{
    CloseBox(true);
}

int SdlMessageBox(const char* caption, const char* text, int icon, int buttons)
{
    if (OpenBox(caption, text, (BoxIcon)icon, (BoxButtons)buttons, true))
        return -1;
    const int escape = box.picture.escape;
    while (box.window && box.question && box.answer < 0) {
        SdlWait(QUESTIONWAITMS);
        SdlPump();
    }
    const int answer = box.window && box.answer >= 0 ? box.answer : escape;
    CloseBox(false);
    return answer;
}

bool SdlShowNotice(const char* caption, const char* text)
{
    return OpenBox(caption, text, BOXICON_INFORMATION, BOXBUTTONS_OK, false);
}

bool SdlNoticeOpen()
{
    return box.window && !box.question;
}
