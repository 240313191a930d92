// The drawing journal of the back buffer (platform/journal.h).
#include "platform/journal.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "platform/gdistate.h"

namespace {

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

bool SameRect(const PixelRect& x, const PixelRect& y)
{
    return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
}

bool SamePoint(const GdiPoint x, const GdiPoint y)
{
    return x.x == y.x && x.y == y.y;
}

bool Same(const Op& x, const Op& y)
{
    return x.kind == y.kind && SameRect(x.area, y.area) && SameRect(x.rect, y.rect) && SameRect(x.to, y.to) &&
           SamePoint(x.a, y.a) && SamePoint(x.b, y.b) && x.src == y.src && x.srcversion == y.srcversion &&
           x.colour == y.colour && x.keyed == y.keyed && x.haspen == y.haspen && x.hasbrush == y.hasbrush &&
           x.pen.style == y.pen.style && x.pen.width == y.pen.width && x.pen.pixel == y.pen.pixel &&
           x.brush.hollow == y.brush.hollow && x.brush.pixel == y.brush.pixel && x.font == y.font &&
           x.backcolour == y.backcolour && x.backmode == y.backmode && x.flags == y.flags && x.text == y.text &&
           x.keep == y.keep && x.points.size() == y.points.size() &&
           std::equal(x.points.begin(), x.points.end(), y.points.begin(), SamePoint);
}

std::atomic<uint64_t> versions{0};

SysSurface* journaled = nullptr;
std::thread::id owner;
std::vector<Op> ops;                    // written down since the last frame was shown
std::vector<Op> lastops;                // the last frame's, when it can be compared (lastvalid)
std::vector<const SysSurface*> sources; // the surfaces ops draw from
bool lastvalid = false;
uint64_t lastversion = 0;               // the surface's version when the last frame was drawn
bool settled = false;                   // this frame is being drawn as it comes
bool replaying = false;
int32_t cliptop = 0, clipbottom = 0;    // the rows a replay draws

// Each keyed picture's answer to "has it no key colour", for the version last asked about: a frame
// asks it of several pictures, each far too large to look through every frame.
struct KeylessAnswer {
    const SysSurface* surface;
    uint64_t version;
    bool keyless;
};
std::vector<KeylessAnswer> keylessanswers;

bool Records(const SysSurface* dst)
{
    return dst && dst == journaled && !settled && !replaying && std::this_thread::get_id() == owner;
}

PixelRect Clipped(const PixelRect& r, const SysSurface* s)
{
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, s->width), std::min(r.bottom, s->height)};
}

bool Keyless(const SysSurface* s)
{
    auto known = std::find_if(keylessanswers.begin(), keylessanswers.end(),
                              [s](const KeylessAnswer& a) { return a.surface == s; });
    if (known == keylessanswers.end())
        known = keylessanswers.insert(keylessanswers.end(), {s, s->version - 1, false});
    if (known->version != s->version) {
        const uint32_t* const end = s->pixels + (size_t)s->width * s->height;
        known->keyless = std::find(static_cast<const uint32_t*>(s->pixels), end, s->colourkey) == end;
        known->version = s->version;
    }
    return known->keyless;
}

// Whether the op sets every pixel of its area, whatever lay there.
bool Opaque(const Op& op)
{
    switch (op.kind) {
    case OP_FILL:
        return true;
    case OP_COPY:
        return !op.keyed || Keyless(op.src);
    default:
        return false;
    }
}

// Whether the frame's first drawings set every pixel of the surface, whatever lay there: the opaque
// ops it begins with cover it, row band by row band.
bool Resets(const std::vector<Op>& list)
{
    enum { MOSTLEADING = 8 };
    std::vector<PixelRect> leading;
    for (const Op& op : list) {
        if (leading.size() == MOSTLEADING || !Opaque(op))
            break;
        leading.push_back(op.area);
    }
    std::vector<int32_t> edges = {0, journaled->height};
    for (const PixelRect& r : leading)
        edges.insert(edges.end(), {r.top, r.bottom});
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i + 1 < edges.size(); i++) {
        const int32_t top = edges[i];
        if (top >= edges[i + 1] || top < 0 || top >= journaled->height)
            continue;
        // The spans of the rectangles across this band, in order: they must leave no gap.
        std::vector<std::pair<int32_t, int32_t>> spans;
        for (const PixelRect& r : leading)
            if (r.top <= top && r.bottom >= edges[i + 1] && r.left < r.right)
                spans.push_back({r.left, r.right});
        std::sort(spans.begin(), spans.end());
        int32_t reached = 0;
        for (const auto& [left, right] : spans)
            if (left <= reached)
                reached = std::max(reached, right);
        if (reached < journaled->width)
            return false;
    }
    return true;
}

GdiDC OpDC(Op& op)
{
    return GdiDC{journaled, false, op.haspen ? &op.pen : nullptr, op.hasbrush ? &op.brush : nullptr, op.font,
                 op.colour, op.backcolour, op.backmode, op.a};
}

void Draw(Op& op)
{
    GdiDC dc = OpDC(op);
    switch (op.kind) {
    case OP_FILL:
        FillSurface(journaled, &op.rect, op.colour);
        break;
    case OP_DARKEN:
        DarkenSurface(journaled, op.rect);
        break;
    case OP_COPY:
        CopySurface(journaled, op.a.x, op.a.y, op.src, op.rect, op.keyed);
        break;
    case OP_STRETCH:
        StretchSurfaceKeyed(journaled, op.to, op.src, op.rect);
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
        KeepSurfaceRect(journaled, op.rect, op.keep);
        break;
    }
}

// Draws the ops on rows top..bottom - 1 only.
void Replay(std::vector<Op>& list, const int32_t top, const int32_t bottom)
{
    replaying = true;
    cliptop = top;
    clipbottom = bottom;
    for (Op& op : list)
        if (op.area.top < bottom && op.area.bottom > top)
            Draw(op);
    replaying = false;
}

void Forget()
{
    ops.clear();
    sources.clear();
    lastops.clear();
    lastvalid = false;
    settled = false;
}

// Writes the op down, or answers false when it is to be drawn now.
bool Add(Op&& op)
{
    if (op.src)
        sources.push_back(op.src);
    ops.push_back(std::move(op));
    return true;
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

void JournalSurface(SysSurface* const surface)
{
    if (journaled)
        SettleSurface(journaled);
    journaled = surface;
    owner = std::this_thread::get_id();
    Forget();
}

void SettleSurface(const SysSurface* const surface)
{
    if (!surface || surface != journaled || replaying || settled)
        return;
    settled = true;
    lastvalid = false;
    std::vector<Op> pending;
    pending.swap(ops);
    sources.clear();
    Replay(pending, 0, journaled->height);
}

bool EndJournalFrame(const SysSurface* const surface, int32_t* const from, int32_t* const to)
{
    if (!surface || surface != journaled || std::this_thread::get_id() != owner)
        return false;
    *from = 0;
    *to = journaled->height;
    if (settled) {
        Forget();
        return true;
    }
    if (ops.empty()) {
        // Nothing drawn since the last frame: what it showed stands, unless drawn over outside the journal.
        if (journaled->version == lastversion)
            *to = 0;
        else
            lastvalid = false;
        return true;
    }
    const bool resets = Resets(ops);
    if (resets && lastvalid && journaled->version == lastversion) {
        // The rows of the drawings between the first and the last that differ, in either frame.
        size_t head = 0;
        while (head < ops.size() && head < lastops.size() && Same(ops[head], lastops[head]))
            head++;
        size_t tail = 0;
        while (tail < ops.size() - head && tail < lastops.size() - head &&
               Same(ops[ops.size() - 1 - tail], lastops[lastops.size() - 1 - tail]))
            tail++;
        int32_t top = journaled->height, bottom = 0;
        for (const std::vector<Op>* list : {&ops, &lastops})
            for (size_t i = head; i + tail < list->size(); i++) {
                if ((*list)[i].area.top >= (*list)[i].area.bottom || (*list)[i].area.left >= (*list)[i].area.right)
                    continue;
                top = std::min(top, std::max((*list)[i].area.top, 0));
                bottom = std::max(bottom, std::min((*list)[i].area.bottom, journaled->height));
            }
        if (top >= bottom) {
            *to = 0;
        } else {
            Replay(ops, top, bottom);
            *from = top;
            *to = bottom;
        }
    } else {
        Replay(ops, 0, journaled->height);
    }
    lastops.swap(ops);
    ops.clear();
    sources.clear();
    lastvalid = resets;
    lastversion = journaled->version;
    return true;
}

bool JournalFill(SysSurface* const dst, const PixelRect& rect, const uint32_t colour)
{
    return Records(dst) && Add(RectOp(OP_FILL, dst, rect, colour));
}

bool JournalDarken(SysSurface* const dst, const PixelRect& rect)
{
    return Records(dst) && Add(RectOp(OP_DARKEN, dst, rect, 0));
}

bool JournalCopy(SysSurface* const dst, const int32_t x, const int32_t y, const SysSurface* const src,
                 const PixelRect& srcrect, const bool keyed)
{
    SettleSurface(src);
    if (!Records(dst))
        return false;
    Op op;
    op.kind = OP_COPY;
    op.rect = srcrect;
    op.a = {x, y};
    op.area = Clipped({x, y, x + (srcrect.right - srcrect.left), y + (srcrect.bottom - srcrect.top)}, dst);
    op.src = src;
    op.srcversion = src->version;
    op.keyed = keyed;
    return Add(std::move(op));
}

bool JournalStretch(SysSurface* const dst, const PixelRect& dstrect, const SysSurface* const src,
                    const PixelRect& srcrect)
{
    SettleSurface(src);
    if (!Records(dst))
        return false;
    Op op;
    op.kind = OP_STRETCH;
    op.rect = srcrect;
    op.to = dstrect;
    op.area = Clipped(dstrect, dst);
    op.src = src;
    op.srcversion = src->version;
    return Add(std::move(op));
}

bool JournalText(const GdiDC* const dc, const std::string_view text, const PixelRect& rect, const uint32_t flags,
                 const PixelRect& rows)
{
    if (!Records(dc->surface))
        return false;
    Op op = DCOp(OP_TEXT, dc);
    op.text = text;
    op.rect = rect;
    op.flags = flags;
    op.area = Clipped(rows, dc->surface);
    return Add(std::move(op));
}

bool JournalLine(const GdiDC* const dc, const GdiPoint a, const GdiPoint b)
{
    if (!Records(dc->surface))
        return false;
    Op op = DCOp(OP_LINE, dc);
    op.a = a;
    op.b = b;
    const GdiPoint ends[2] = {a, b};
    op.area = Clipped(PointsArea(ends, 2, dc->pen ? dc->pen->width : 0), dc->surface);
    return Add(std::move(op));
}

bool JournalRectangle(const GdiDC* const dc, const PixelRect& rect)
{
    if (!Records(dc->surface))
        return false;
    Op op = DCOp(OP_RECTANGLE, dc);
    op.rect = rect;
    const int32_t pen = dc->pen ? dc->pen->width : 0;
    op.area = Clipped({rect.left - pen, rect.top - pen, rect.right + pen, rect.bottom + pen}, dc->surface);
    return Add(std::move(op));
}

bool JournalPolygon(const GdiDC* const dc, const GdiPoint* const points, const int32_t count)
{
    if (!Records(dc->surface))
        return false;
    Op op = DCOp(OP_POLYGON, dc);
    op.points.assign(points, points + count);
    op.area = Clipped(PointsArea(points, count, dc->pen ? dc->pen->width : 0), dc->surface);
    return Add(std::move(op));
}

void KeepSurfaceRect(const SysSurface* const surface, const PixelRect& rect, std::vector<uint32_t>* const keep)
{
    if (!surface || !keep)
        return;
    const PixelRect r = Clipped(rect, surface);
    if (r.left >= r.right || r.top >= r.bottom) {
        keep->clear();
        return;
    }
    if (Records(surface)) {
        Op op;
        op.kind = OP_KEEP;
        op.rect = r;
        op.area = r;
        op.keep = keep;
        Add(std::move(op));
        return;
    }
    // A replay keeps only the rows it draws: the others hold what they held the last time.
    const size_t width = (size_t)(r.right - r.left);
    const size_t size = width * (r.bottom - r.top);
    const bool whole = keep->size() != size || !replaying;
    keep->resize(size);
    const PixelRect rows = whole ? r : PixelRect{r.left, std::max(r.top, cliptop), r.right, std::min(r.bottom, clipbottom)};
    for (int32_t y = rows.top; y < rows.bottom; y++)
        std::copy_n(surface->pixels + (size_t)y * surface->width + r.left, width, keep->data() + (y - r.top) * width);
}

void TouchSurface(SysSurface* const surface)
{
    if (!surface)
        return;
    if (journaled && surface != journaled && std::this_thread::get_id() == owner &&
        std::find(sources.begin(), sources.end(), surface) != sources.end())
        SettleSurface(journaled);
    surface->version = ++versions;
}

void SurfaceGone(const SysSurface* const surface)
{
    if (!surface || !journaled)
        return;
    std::erase_if(keylessanswers, [surface](const KeylessAnswer& a) { return a.surface == surface; });
    if (surface == journaled) {
        SettleSurface(journaled);
        journaled = nullptr;
        Forget();
        return;
    }
    TouchSurface(const_cast<SysSurface*>(surface));
}

void FontGone(const GdiFont* const font)
{
    if (!journaled || std::this_thread::get_id() != owner)
        return;
    if (std::any_of(ops.begin(), ops.end(), [font](const Op& op) { return op.font == font; }))
        SettleSurface(journaled);
    // A font made later may be given the same address: the last frame's texts cannot be compared to it.
    if (std::any_of(lastops.begin(), lastops.end(), [font](const Op& op) { return op.font == font; }))
        lastvalid = false;
}

PixelRect DrawableRect(const SysSurface* const surface)
{
    if (replaying && surface == journaled)
        return {0, cliptop, surface->width, clipbottom};
    return SurfaceRect(surface);
}
