// The drawing journal of one surface (the game's back buffer): what is drawn on it is written down,
// not done, until the frame is shown. The frame then draws only the rows in which its drawing differs
// from the last frame's, and an idle screen that draws the same picture again draws nothing at all.
//
// A frame is compared only when its first drawings (up to eight fills, plain copies, or keyed copies of
// pictures without the key colour; a copy sets only what its picture holds of the rectangle asked) set
// every pixel of the surface between them, whatever lay there: its picture is then a function of what
// it draws alone, so rows drawn the same way hold the same pixels.
// Any other frame is drawn whole, as it comes. Reading the surface's pixels, or drawing from it, first
// draws what was written down (SettleSurface): the frame is then drawn whole.
//
// A rectangle kept (KeepSurfaceRect: what lies under the pointer) is kept into its vector once a frame:
// a frame drawn again in some rows keeps those rows alone, and the vector holds the others from the
// last frame.
//
// The journal watches the drawing calls (platform/drawwatch.h) and draws by calling them back.
#pragma once
#include <cstdint>

#include "platform/surface.h"

// From now on drawing on surface is written down (null: nothing is); what was pending is drawn first.
void JournalSurface(SysSurface* surface);
// Draws what is written down for surface, at once: before its pixels are read or drawn outside the
// journal. Does nothing for a surface not journaled.
void SettleSurface(const SysSurface* surface);
// The frame is shown: draws the rows that differ from the last frame's, and answers them as rows
// *from..*to - 1 (from == to: none; the whole surface when the frame was not compared). False when
// the surface is not journaled (the caller's own band stands).
bool EndJournalFrame(const SysSurface* surface, int32_t* from, int32_t* to);
