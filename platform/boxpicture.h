// A message box's picture, apart from any window: its size, where its text and buttons lie, which
// button Return and Esc stand for, and how it is drawn with the mini-GDI (internal to platform/).
#pragma once
#include <string>

#include "platform/dialog.h"
#include "platform/gdi.h"

struct BoxButton {
    BoxAnswer answer;
    const char* label;
    PixelRect rect;
};

struct BoxPicture {
    std::string text;           // CP1252, as the box shows it (WrapBoxText)
    BoxIcon icon = BOXICON_ERROR;
    int width = 0;
    int height = 0;
    PixelRect iconrect = {};
    PixelRect textrect = {};
    BoxButton buttons[2] = {};
    int count = 0;              // buttons
    int chosen = 0;             // the button Return presses (it has the keyboard)
    BoxAnswer escape = BOXANSWER_OK; // what Esc and the close box answer
    GdiFont* font = nullptr;
    SysSurface* surface = nullptr;
    GdiDC* dc = nullptr;
};

// Lays the box out for the text (CP1252) in the game directory's font ("Font.ttf"), else the system's;
// true when no font can be had at all.
bool LayOutBox(BoxPicture* box, const char* text, BoxIcon icon, BoxButtons buttons);
void FreeBox(BoxPicture* box);                          // frees its font and surface
int BoxButtonAt(const BoxPicture& box, int x, int y);   // the button at that point, -1 for none
// Draws the box on its surface: hot is the button under the mouse, pressed the one held down (-1: none).
void DrawBox(BoxPicture* box, int hot, int pressed);
