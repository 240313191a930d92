// Every drawing call given a rectangle wholly outside the surface, inverted or empty draws nothing and
// touches no memory outside the surface (the test build runs under AddressSanitizer), drawn at once and
// through the drawing journal alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/journal.h"

namespace {

// LoadFont needs a real TrueType file; the test asks for the DejaVu package when it is missing.
const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
enum : int32_t { WIDTH = 160, HEIGHT = 120 };
// The canvas colour differs from white and from the picture's 0xC0FFEE, so any pixel a drawing
// touches shows as changed.
constexpr uint32_t CANVAS = 0x5A6B7C;

struct Case {
    const char* what;
    PixelRect rect;
    bool outside;       // wholly outside the surface (else inverted or empty, and possibly over it)
};

// Right and bottom are exclusive edges. So a rectangle starting at WIDTH, HEIGHT lies wholly
// outside, while one of no width at WIDTH still reaches from row 0 to HEIGHT. The far-off case
// takes the clipping arithmetic a million pixels out.
const Case cases[] = {
    {"wholly left", {-30, 10, -10, 20}, true},
    {"wholly right", {170, 10, 190, 20}, true},
    {"wholly above", {10, -30, 20, -10}, true},
    {"wholly below", {10, 130, 20, 150}, true},
    {"far off every edge", {-1000000, 1000000, -999980, 1000020}, true},
    {"just past the right and bottom edges", {WIDTH, HEIGHT, WIDTH + 5, HEIGHT + 5}, true},
    {"inverted across", {100, 10, 50, 20}, false},
    {"inverted upwards", {10, 100, 20, 50}, false},
    {"inverted from right of it to left of it", {170, 10, -10, 20}, false},
    {"inverted from below it to above it", {10, 130, 20, -10}, false},
    {"of no width", {50, 10, 50, 20}, false},
    {"of no height", {50, 10, 60, 10}, false},
    {"of no width at the right edge", {WIDTH, 0, WIDTH, HEIGHT}, false},
};

struct Tools {
    SysSurface* picture;    // 20 x 10, no key colour in it
    GdiFont* font;
    GdiPen* pen;
    GdiBrush* brush;
    // Holds what KeepSurfaceRect saves. Each run presets it to three entries, so an empty vector
    // afterwards shows the call cleared it.
    std::vector<uint32_t> kept;
};

struct Drawing {
    const char* what;
    bool rectangles;        // takes a rectangle (else only points: judged on rectangles wholly outside)
    void (*draw)(SysSurface* s, GdiDC* dc, const PixelRect& r, Tools& t);
};

int32_t Width(const PixelRect& r)
{
    return r.right - r.left;
}

int32_t Height(const PixelRect& r)
{
    return r.bottom - r.top;
}

// A named function rather than a lambda, so the test can tell this drawing apart by comparing its
// pointer.
void KeepDrawing(SysSurface* s, GdiDC*, const PixelRect& r, Tools& t)
{
    KeepSurfaceRect(s, r, &t.kept);
}

const Drawing drawings[] = {
    {"a fill", true, [](SysSurface* s, GdiDC*, const PixelRect& r, Tools&) { FillSurface(s, &r, 0xFFFFFF); }},
    {"a brush fill", true, [](SysSurface*, GdiDC* dc, const PixelRect& r, Tools& t) { FillDCRect(dc, r, t.brush); }},
    {"a darkening", true, [](SysSurface* s, GdiDC*, const PixelRect& r, Tools&) { DarkenSurface(s, r); }},
    {"a plain copy to it", true,
     [](SysSurface* s, GdiDC*, const PixelRect& r, Tools& t) {
         // The source size follows r, so an inverted r asks for a negative width or height from
         // the picture.
         CopySurface(s, r.left, r.top, t.picture, {0, 0, Width(r), Height(r)}, false);
     }},
    {"a keyed copy to it", true,
     [](SysSurface* s, GdiDC*, const PixelRect& r, Tools& t) {
         CopySurface(s, r.left, r.top, t.picture, {0, 0, Width(r), Height(r)}, true);
     }},
    {"a copy of it from a picture", true,
     [](SysSurface* s, GdiDC*, const PixelRect& r, Tools& t) {
         // The picture's own rectangle: wholly outside the picture, inverted or empty.
         const PixelRect from = {r.left / 8, r.top / 12, r.right / 8, r.bottom / 12};
         // Dividing by 8 and 12 maps the 160 x 120 cases onto the 20 x 10 picture. For example,
         // wholly right {170, 10, 190, 20} becomes {21, 0, 23, 1}, which is wholly right of the
         // picture. Both plain and keyed copies are tried.
         CopySurface(s, 5, 5, t.picture, from, false);
         CopySurface(s, 5, 5, t.picture, from, true);
     }},
    {"a DC copy to it", true,
     [](SysSurface*, GdiDC* dc, const PixelRect& r, Tools& t) {
         GdiDC* const from = OpenSurfaceDC(t.picture);
         // Width and height come from r, so inverted and empty rectangles reach CopyDCBits as
         // negative or zero sizes.
         CopyDCBits(dc, r.left, r.top, Width(r), Height(r), from, 0, 0);
         CloseDC(from);
     }},
    {"a stretch to it", true,
     [](SysSurface* s, GdiDC*, const PixelRect& r, Tools& t) { StretchSurfaceKeyed(s, r, t.picture, {0, 0, 20, 10}); }},
    {"a stretch of it from a picture", true,
     [](SysSurface* s, GdiDC*, const PixelRect& r, Tools& t) {
         const PixelRect from = {r.left / 8, r.top / 12, r.right / 8, r.bottom / 12};
         // The destination is the whole surface, so only the empty or outside source rectangle can
         // keep it from being drawn on.
         StretchSurfaceKeyed(s, {0, 0, WIDTH, HEIGHT}, t.picture, from);
     }},
    {"a kept rectangle", true, KeepDrawing},
    {"a text", true,
     [](SysSurface*, GdiDC* dc, const PixelRect& r, Tools&) {
         // An opaque background makes even the text's background cells count as drawing.
         SetDCBackMode(dc, BACK_OPAQUE);
         DrawDCText(dc, "Wide text", r, TEXT_LEFT);
         // The three calls cover left, centred single-line and right-aligned word-broken layouts
         // in the same rectangle.
         DrawDCText(dc, "Wide text", r, TEXT_SINGLELINE | TEXT_CENTRE | TEXT_VCENTRE);
         DrawDCText(dc, "Wide text that breaks", r, TEXT_WORDBREAK | TEXT_RIGHT);
     }},
    {"an unclipped text", false,
     [](SysSurface*, GdiDC* dc, const PixelRect& r, Tools&) {
         SetDCBackMode(dc, BACK_OPAQUE);
         // Without clipping the text is drawn from r's corner whatever r's size. So it is only
         // judged on rectangles wholly outside.
         DrawDCText(dc, "W", r, TEXT_NOCLIP);
     }},
    {"a rectangle", true,
     [](SysSurface*, GdiDC* dc, const PixelRect& r, Tools&) { DrawRectangle(dc, r.left, r.top, r.right, r.bottom); }},
    {"a line along it", false,
     [](SysSurface*, GdiDC* dc, const PixelRect& r, Tools&) {
         MoveDCTo(dc, r.left, r.top);
         DrawLineTo(dc, r.right, r.bottom);
         // Two segments: the rectangle's diagonal and then its bottom edge.
         DrawLineTo(dc, r.left, r.bottom);
     }},
    {"a polygon on it", false,
     [](SysSurface*, GdiDC* dc, const PixelRect& r, Tools&) {
         const GdiPoint corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
         DrawPolygon(dc, corners, 4);
     }},
    {"a pixel at its corner", false,
     [](SysSurface*, GdiDC* dc, const PixelRect& r, Tools&) { WriteDCPixel(dc, r.left, r.top, 0xFFFFFF); }},
};

class DrawingOutsideTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(AddFontFile(DEJAVU), 0) << "install fonts-dejavu-core";
        tools.font = MakeFont(-16, "DejaVu Sans");
        ASSERT_NE(tools.font, nullptr);
        // The picture is filled with 0xC0FFEE, which is not its key colour 0, so a keyed copy
        // would draw every pixel of it.
        tools.picture = CreateSysSurface(20, 10, 0);
        FillSurface(tools.picture, nullptr, 0xC0FFEE);
        tools.pen = MakePen(PEN_SOLID, 1, MakeColour(255, 255, 255));
        tools.brush = MakeBrush(MakeColour(255, 255, 255));
    }
    void TearDown() override
    {
        // Clears any journaled surface a failed run may have left behind before the tools are
        // freed.
        JournalSurface(nullptr);
        FreePen(tools.pen);
        FreeBrush(tools.brush);
        DestroySysSurface(tools.picture);
        FreeFont(tools.font);
        RemoveFontFile(DEJAVU);
    }

    // Draws on a fresh surface, journaled or not; whether every pixel is as it was.
    bool DrawsNothing(const Drawing& d, const Case& c, const bool journaled)
    {
        SysSurface* const s = CreateSysSurface(WIDTH, HEIGHT, 0);
        if (journaled)
            JournalSurface(s);
        GdiDC* const dc = OpenSurfaceDC(s);
        SelectDCPen(dc, tools.pen);
        SelectDCBrush(dc, tools.brush);
        SelectDCFont(dc, tools.font);
        // Twice: the second frame is compared with the first, and drawn in its changed rows alone.
        bool same = true;
        // The first frame is drawn whole. The second is drawn only in the rows the journal finds
        // changed, so both paths are checked.
        for (int frame = 0; frame < 2; frame++) {
            FillSurface(s, nullptr, CANVAS);
            d.draw(s, dc, c.rect, tools);
            int32_t from = 0;
            int32_t to = 0;
            // EndJournalFrame closes the frame and reports its row range in from and to; with no
            // journal set it still has to be harmless.
            EndJournalFrame(s, &from, &to);
            // The flag accumulates over both frames, so a pixel changed in either one fails the
            // case.
            same = same && std::all_of(s->pixels, s->pixels + WIDTH * HEIGHT, [](uint32_t p) { return p == CANVAS; });
        }
        CloseDC(dc);
        JournalSurface(nullptr);
        DestroySysSurface(s);
        return same;
    }

    Tools tools = {};
};

TEST_F(DrawingOutsideTest, ARectangleWhollyOutsideInvertedOrEmptyDrawsNothing)
{
    for (const Drawing& d : drawings)
        for (const Case& c : cases) {
            // Point-only drawings take only the wholly-outside cases, since an inverted or empty
            // rectangle's corners may lie on the surface.
            if (!c.outside && !d.rectangles)
                continue;
            for (const bool journaled : {false, true}) {
                tools.kept.assign(3, 1);
                EXPECT_TRUE(DrawsNothing(d, c, journaled))
                    << d.what << ", " << c.what << (journaled ? ", journaled" : "");
                // Only KeepDrawing must leave the kept vector empty; the other drawings never
                // touch it.
                EXPECT_TRUE(tools.kept.empty() || d.draw != KeepDrawing) << c.what << ": nothing is kept";
            }
        }
}

} // namespace
