/*
 * Reads the left button, tests the cursor against a rectangle, and uses up a left press.
 */
#include "game/view/pointer.h"

#include "game/shell/input.h"
#include "game/view/drawing.h"

bool LeftButtonDown()
{
    return (mousestate.buttons[0] & KEY_DOWNBIT) != 0;
}

bool MouseOn(const PixelRect& r)
{
    return InRect(r, mousex, mousey);
}

void UseLeftPress()
{
    UseButtonPress(MOUSE_LEFT);
}
