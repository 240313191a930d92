// The system's message box, over the game's window.
#include <SDL.h>

#include "platform/dialog.h"
#include "platform/sdlwindow.h"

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

