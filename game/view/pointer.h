// The mouse as the widgets read it: the button, the hit test against what was just drawn, and the
// use of a press.
#pragma once
#include <cstdint>

#include "platform/surface.h"

bool LeftButtonDown();                  // bit 7 of button 0 of the last mouse read
bool MouseOn(const PixelRect& r);       // the cursor lies in r (left and top inclusive)
// This press of the left button has done its work: the button reads up, for the rest of the frame
// and in every read, until it is let go. Nothing waits: the frame and the passes after it go on.
void UseLeftPress();
