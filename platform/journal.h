// The drawing journal of one surface (the game's back buffer): what is drawn on it is written down,
// not done, until the frame is shown. The frame then draws only the rows in which its drawing differs
// from the last frame's, and an idle screen that draws the same picture again draws nothing at all.
//
// A frame is compared only when its first drawing sets every pixel whatever lay there (a fill or a
// plain copy of the whole surface, or a keyed one of a picture without the key colour): its picture is
// then a function of what it draws alone, so rows drawn the same way hold the same pixels. Any other
// frame is drawn whole, as it comes. Reading the surface's pixels, or drawing from it, first draws
// what was written down (SettleSurface): the frame is then drawn whole.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gdi.h"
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

// Inside platform/: the drawing operations write themselves down through these. Each answers true
// when the operation was written down (the caller does nothing more), false when it is to be done now.
struct GdiDC;
bool JournalFill(SysSurface* dst, const PixelRect& rect, uint32_t colour);
bool JournalDarken(SysSurface* dst, const PixelRect& rect);
bool JournalCopy(SysSurface* dst, int32_t x, int32_t y, const SysSurface* src, const PixelRect& srcrect, bool keyed);
bool JournalStretch(SysSurface* dst, const PixelRect& dstrect, const SysSurface* src, const PixelRect& srcrect);
bool JournalText(const GdiDC* dc, std::string_view text, const PixelRect& rect, uint32_t flags, const PixelRect& rows);
bool JournalLine(const GdiDC* dc, GdiPoint a, GdiPoint b);
bool JournalRectangle(const GdiDC* dc, const PixelRect& rect);
bool JournalPolygon(const GdiDC* dc, const GdiPoint* points, int32_t count);
// Copies rect of surface into keep (row after row) when it is drawn: what lay under a picture drawn next.
void KeepSurfaceRect(const SysSurface* surface, const PixelRect& rect, std::vector<uint32_t>* keep);
// Before a surface is written outside the journal: a pending drawing that reads it is drawn first, and
// the surface is marked changed.
void TouchSurface(SysSurface* surface);
// A surface or a font is about to be freed: what is written down with it is drawn first.
void SurfaceGone(const SysSurface* surface);
void FontGone(const GdiFont* font);
// The rows a replay draws on the journaled surface (the whole surface otherwise): each operation keeps
// to them.
PixelRect DrawableRect(const SysSurface* surface);
