// The drawing journal's replaying: the ops written down drawn by the drawing calls themselves, kept to
// the rows the frame draws again (platform/journal.h).
#include <algorithm>

#include "platform/drawwatch.h"
#include "platform/journal_ops.h"

namespace {

bool replaying = false;
int32_t replaytop = 0, replaybottom = 0;    // the rows the replay draws

GdiDC OpDC(Op& op)
{
    return GdiDC{journal.surface, false, op.haspen ? &op.pen : nullptr, op.hasbrush ? &op.brush : nullptr, op.font,
                 op.colour, op.backcolour, op.backmode, op.a};
}

void Draw(Op& op)
{
    SysSurface* const s = journal.surface;
    GdiDC dc = OpDC(op);
    switch (op.kind) {
    case OP_FILL:
        FillSurface(s, &op.rect, op.colour);
        break;
    case OP_DARKEN:
        DarkenSurface(s, op.rect);
        break;
    case OP_COPY:
        CopySurface(s, op.a.x, op.a.y, op.src, op.rect, op.keyed);
        break;
    case OP_STRETCH:
        StretchSurfaceKeyed(s, op.to, op.src, op.rect);
        break;
    case OP_TEXT:
        DrawDCText(&dc, op.text, op.rect, op.flags);
        break;
    case OP_LINE:
        DrawLineTo(&dc, op.b.x, op.b.y);
        break;
    case OP_RECTANGLE:
        DrawRectangle(&dc, op.rect.left, op.rect.top, op.rect.right, op.rect.bottom);
        break;
    case OP_POLYGON:
        DrawPolygon(&dc, op.points.data(), (int32_t)op.points.size());
        break;
    case OP_KEEP:
        KeepSurfaceRect(s, op.rect, op.keep);
        break;
    }
}

} // namespace

// Sets the band and limits drawing to it before any op draws, and lifts both only after the last
// op, so ops drawn during the replay see Replaying() true and the band in place. An op is drawn
// only when its area overlaps rows top..bottom (bottom excluded): with top 20, an op whose area
// ends at row 20 is skipped.
void Replay(std::vector<Op>& ops, const int32_t top, const int32_t bottom)
{
    replaying = true;
    replaytop = top;
    replaybottom = bottom;
    LimitDrawing(journal.surface, top, bottom);
    for (Op& op : ops)
        if (op.area.top < bottom && op.area.bottom > top)
            Draw(op);
    LimitDrawing(nullptr, 0, 0);
    replaying = false;
}

bool Replaying()
{
    return replaying;
}

// Copies the surface's pixels, for the rows inside both rect and the replayed band, into keep at
// row y - rect.top. With rect rows 5..15 and a band of 10..30, rows 10..14 land in keep's rows
// 5..9.
bool KeepReplayedRows(const SysSurface* const surface, const PixelRect& rect, std::vector<uint32_t>* const keep)
{
    const size_t width = (size_t)(rect.right - rect.left);
    // keep must hold exactly one pixel per point of rect; otherwise nothing is copied.
    if (!replaying || keep->size() != width * (rect.bottom - rect.top))
        return false;
    for (int32_t y = std::max(rect.top, replaytop); y < std::min(rect.bottom, replaybottom); y++)
        std::copy_n(surface->pixels + (size_t)y * surface->width + rect.left, width,
                    keep->data() + (y - rect.top) * width);
    return true;
}
