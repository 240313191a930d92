// What the drawing journal's files share (internal to platform/journal*.cpp): a drawing as it is
// written down, the journal's state, and the calls by which its recording, comparing and replaying
// (each in a file of its own) meet.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/gdistate.h"
#include "platform/surface.h"

enum OpKind { OP_FILL, OP_DARKEN, OP_COPY, OP_STRETCH, OP_TEXT, OP_LINE, OP_RECTANGLE, OP_POLYGON, OP_KEEP };

// One drawing as it was asked for, with whatever of its device context it draws with. Two drawings
// that compare equal draw the same pixels over the same picture.
struct Op {
    OpKind kind = OP_FILL;
    PixelRect area = {0, 0, 0, 0};      // where on the surface it may draw (or read, for a keep)
    PixelRect rect = {0, 0, 0, 0};      // fill, source, text, rectangle or kept rectangle
    PixelRect to = {0, 0, 0, 0};        // a stretch's destination
    GdiPoint a = {0, 0}, b = {0, 0};    // a copy's place; a line's ends
    const SysSurface* src = nullptr;
    uint64_t srcversion = 0;
    uint32_t colour = 0;                // fill colour; text colour
    bool keyed = false;
    bool haspen = false, hasbrush = false;
    GdiPen pen = {PEN_NULL, 0, 0, false};
    GdiBrush brush = {true, 0, false};
    GdiFont* font = nullptr;
    uint32_t backcolour = 0;
    BackMode backmode = BACK_TRANSPARENT;
    uint32_t flags = 0;
    std::string text;
    std::vector<GdiPoint> points;
    std::vector<uint32_t>* keep = nullptr;
};

struct Journal {
    SysSurface* surface = nullptr;          // the surface journaled (null: none)
    std::thread::id owner;                  // the thread whose drawing on it is written down
    std::vector<Op> ops;                    // written down since the last frame was shown
    std::vector<Op> lastops;                // the last frame's, when it can be compared (lastvalid)
    std::vector<const SysSurface*> sources; // the surfaces ops draw from
    bool lastvalid = false;
    uint64_t lastversion = 0;               // the surface's version when the last frame was drawn
    bool settled = false;                   // this frame is being drawn as it comes
};
extern Journal journal;

// Recording (journal_record.cpp): the watcher's drawings, each written down when the surface is
// journaled and the frame not settled (true), else left to be drawn now (false).
bool RecordFill(SysSurface* dst, const PixelRect& rect, uint32_t colour);
bool RecordDarken(SysSurface* dst, const PixelRect& rect);
bool RecordCopy(SysSurface* dst, int32_t x, int32_t y, const SysSurface* src, const PixelRect& srcrect, bool keyed);
bool RecordStretch(SysSurface* dst, const PixelRect& dstrect, const SysSurface* src, const PixelRect& srcrect);
bool RecordText(const GdiDC* dc, std::string_view text, const PixelRect& rect, uint32_t flags, const PixelRect& rows);
bool RecordLine(const GdiDC* dc, GdiPoint a, GdiPoint b);
bool RecordRectangle(const GdiDC* dc, const PixelRect& rect);
bool RecordPolygon(const GdiDC* dc, const GdiPoint* points, int32_t count);
bool RecordKeep(const SysSurface* surface, const PixelRect& rect, std::vector<uint32_t>* keep);

// Comparing (journal_compare.cpp).
// Whether the frame's first drawings set every pixel of the journaled surface, whatever lay there.
bool FrameResets(const std::vector<Op>& ops);
// The rows top..bottom - 1 of the drawings that differ between ops and lastops (top >= bottom: none).
void ChangedRows(const std::vector<Op>& ops, const std::vector<Op>& lastops, int32_t* top, int32_t* bottom);
// Forgets what is known of a surface about to be freed.
void ForgetSurface(const SysSurface* surface);

// Replaying (journal_replay.cpp).
// Draws the ops on the journaled surface's rows top..bottom - 1 only.
void Replay(std::vector<Op>& ops, int32_t top, int32_t bottom);
bool Replaying();
// Inside a replay: copies into keep the rows of rect that the replay draws, keep holding the others
// from when they were kept whole (true); outside one, or when keep is not of rect's size, false.
bool KeepReplayedRows(const SysSurface* surface, const PixelRect& rect, std::vector<uint32_t>* keep);
