// The drawing journal's recording: each drawing on the journaled surface written down as an op, with
// the rows it may draw on (platform/journal.h).
#include <algorithm>

#include "platform/journal.h"
#include "platform/journal_ops.h"

namespace {

// Whether a drawing on dst is written down now (else it is drawn at once).
bool Records(const SysSurface* dst)
{
    return dst && dst == journal.surface && !journal.settled && !Replaying() &&
           std::this_thread::get_id() == journal.owner;
}

PixelRect Clipped(const PixelRect& r, const SysSurface* s)
{
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, s->width), std::min(r.bottom, s->height)};
}

void Add(Op&& op)
{
    if (op.src)
        journal.sources.push_back(op.src);
    journal.ops.push_back(std::move(op));
}

// What of the DC the op draws with: a text its font and colour, a shape its pen and brush; both the
// background (a dotted pen's gaps, an opaque text's lines).
Op DCOp(const OpKind kind, const GdiDC* dc)
{
    Op op;
    op.kind = kind;
    if (kind == OP_TEXT) {
        op.font = dc->font;
        op.colour = dc->textcolour;
    } else {
        if ((op.haspen = dc->pen != nullptr))
            op.pen = *dc->pen;
        if ((op.hasbrush = dc->brush != nullptr))
            op.brush = *dc->brush;
    }
    op.backcolour = dc->backcolour;
    op.backmode = dc->backmode;
    return op;
}

// A drawing of one rectangle of the surface in one colour (a fill; a darkening, colourless).
Op RectOp(const OpKind kind, const SysSurface* const dst, const PixelRect& rect, const uint32_t colour)
{
    Op op;
    op.kind = kind;
    op.rect = rect;
    op.area = Clipped(rect, dst);
    op.colour = colour;
    return op;
}

// A drawing of src's rectangle srcrect, as src is now (its version).
Op SourceOp(const OpKind kind, const SysSurface* const src, const PixelRect& srcrect)
{
    Op op;
    op.kind = kind;
    op.rect = srcrect;
    op.src = src;
    op.srcversion = src->version;
    return op;
}

// Where a copy of src's srcrect to (x, y) of dst writes: the rectangle clipped to src, with (x, y)
// moved by what its left and top lose, then to dst. A copy from a picture smaller than its rectangle
// writes the picture's part alone, and a frame that begins with it must not count the rest as set.
PixelRect CopyArea(const SysSurface* dst, int32_t x, int32_t y, const SysSurface* src, const PixelRect& srcrect)
{
    const int32_t left = std::max(srcrect.left, 0);
    const int32_t top = std::max(srcrect.top, 0);
    x += left - srcrect.left;
    y += top - srcrect.top;
    const int32_t width = std::min(srcrect.right, src->width) - left;
    const int32_t height = std::min(srcrect.bottom, src->height) - top;
    return Clipped({x, y, x + std::max(width, 0), y + std::max(height, 0)}, dst);
}

// The box of points, widened by the pen on every side.
PixelRect PointsArea(const GdiPoint* points, const int32_t count, const int32_t pen)
{
    PixelRect r = {points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (int32_t i = 1; i < count; i++)
        r = {std::min(r.left, points[i].x), std::min(r.top, points[i].y), std::max(r.right, points[i].x + 1),
             std::max(r.bottom, points[i].y + 1)};
    return {r.left - pen, r.top - pen, r.right + pen, r.bottom + pen};
}

} // namespace

bool RecordFill(SysSurface* const dst, const PixelRect& rect, const uint32_t colour)
{
    if (!Records(dst))
        return false;
    Add(RectOp(OP_FILL, dst, rect, colour));
    return true;
}

bool RecordDarken(SysSurface* const dst, const PixelRect& rect)
{
    if (!Records(dst))
        return false;
    Add(RectOp(OP_DARKEN, dst, rect, 0));
    return true;
}

bool RecordCopy(SysSurface* const dst, const int32_t x, const int32_t y, const SysSurface* const src,
                const PixelRect& srcrect, const bool keyed)
{
    SettleSurface(src);
    if (!Records(dst))
        return false;
    Op op = SourceOp(OP_COPY, src, srcrect);
    op.a = {x, y};
    op.area = CopyArea(dst, x, y, src, srcrect);
    op.keyed = keyed;
    Add(std::move(op));
    return true;
}

bool RecordStretch(SysSurface* const dst, const PixelRect& dstrect, const SysSurface* const src,
                   const PixelRect& srcrect)
{
    SettleSurface(src);
    if (!Records(dst))
        return false;
    Op op = SourceOp(OP_STRETCH, src, srcrect);
    op.to = dstrect;
    op.area = Clipped(dstrect, dst);
    Add(std::move(op));
    return true;
}

bool RecordText(const GdiDC* const dc, const std::string_view text, const PixelRect& rect, const uint32_t flags,
                const PixelRect& rows)
{
    if (!Records(dc->surface))
        return false;
    Op op = DCOp(OP_TEXT, dc);
    op.text = text;
    op.rect = rect;
    op.flags = flags;
    op.area = Clipped(rows, dc->surface);
    Add(std::move(op));
    return true;
}

bool RecordLine(const GdiDC* const dc, const GdiPoint a, const GdiPoint b)
{
    if (!Records(dc->surface))
        return false;
    Op op = DCOp(OP_LINE, dc);
    op.a = a;
    op.b = b;
    const GdiPoint ends[2] = {a, b};
    op.area = Clipped(PointsArea(ends, 2, dc->pen ? dc->pen->width : 0), dc->surface);
    Add(std::move(op));
    return true;
}

bool RecordRectangle(const GdiDC* const dc, const PixelRect& rect)
{
    if (!Records(dc->surface))
        return false;
    Op op = DCOp(OP_RECTANGLE, dc);
    op.rect = rect;
    const int32_t pen = dc->pen ? dc->pen->width : 0;
    op.area = Clipped({rect.left - pen, rect.top - pen, rect.right + pen, rect.bottom + pen}, dc->surface);
    Add(std::move(op));
    return true;
}

bool RecordPolygon(const GdiDC* const dc, const GdiPoint* const points, const int32_t count)
{
    if (!Records(dc->surface))
        return false;
    Op op = DCOp(OP_POLYGON, dc);
    op.points.assign(points, points + count);
    op.area = Clipped(PointsArea(points, count, dc->pen ? dc->pen->width : 0), dc->surface);
    Add(std::move(op));
    return true;
}

bool RecordKeep(const SysSurface* const surface, const PixelRect& rect, std::vector<uint32_t>* const keep)
{
    if (!Records(surface))
        return false;
    Op op;
    op.kind = OP_KEEP;
    op.rect = rect;
    op.area = rect;
    op.keep = keep;
    Add(std::move(op));
    return true;
}
