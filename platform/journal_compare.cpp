// The drawing journal's comparing: whether a frame can be compared with the last, and where the two
// differ (platform/journal.h).
#include <algorithm>
#include <utility>

#include "platform/journal_ops.h"

namespace {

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

// Each keyed picture's answer to "has it no key colour", for the version last asked about: a frame
// asks it of several pictures, each far too large to look through every frame.
struct KeylessAnswer {
    const SysSurface* surface;
    uint64_t version;
    bool keyless;
};
std::vector<KeylessAnswer> keylessanswers;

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

} // namespace

bool FrameResets(const std::vector<Op>& ops)
{
    // The opaque drawings the frame begins with, up to eight, must cover the surface between them,
    // band of rows by band of rows.
    enum { MOSTLEADING = 8 };
    const SysSurface* const s = journal.surface;
    std::vector<PixelRect> leading;
    for (const Op& op : ops) {
        if (leading.size() == MOSTLEADING || !Opaque(op))
            break;
        leading.push_back(op.area);
    }
    std::vector<int32_t> edges = {0, s->height};
    for (const PixelRect& r : leading)
        edges.insert(edges.end(), {r.top, r.bottom});
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i + 1 < edges.size(); i++) {
        const int32_t top = edges[i];
        if (top >= edges[i + 1] || top < 0 || top >= s->height)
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
        if (reached < s->width)
            return false;
    }
    return true;
}

void ChangedRows(const std::vector<Op>& ops, const std::vector<Op>& lastops, int32_t* const top,
                 int32_t* const bottom)
{
    // The rows of the drawings between the first and the last that differ, in either frame.
    size_t head = 0;
    while (head < ops.size() && head < lastops.size() && Same(ops[head], lastops[head]))
        head++;
    size_t tail = 0;
    while (tail < ops.size() - head && tail < lastops.size() - head &&
           Same(ops[ops.size() - 1 - tail], lastops[lastops.size() - 1 - tail]))
        tail++;
    const int32_t height = journal.surface->height;
    *top = height;
    *bottom = 0;
    for (const std::vector<Op>* list : {&ops, &lastops})
        for (size_t i = head; i + tail < list->size(); i++) {
            const PixelRect& area = (*list)[i].area;
            if (area.top >= area.bottom || area.left >= area.right)
                continue;
            *top = std::min(*top, std::max(area.top, 0));
            *bottom = std::max(*bottom, std::min(area.bottom, height));
        }
}

void ForgetSurface(const SysSurface* const surface)
{
    std::erase_if(keylessanswers, [surface](const KeylessAnswer& a) { return a.surface == surface; });
}
