// The drawing journal against the same drawing done at once, over seeded random scenes: frame after
// frame, drawings are put in, taken out, moved, recoloured, retexted and reordered, the pictures they
// copy are written between and within frames, some frames do not cover the surface first (a seam of
// one pixel between their grounds, a picture smaller than the rectangle copied from it), some draw
// nothing, some read pixels while the frame is still being drawn, and the surface itself is written
// outside the journal between and within frames. Every frame must end with the pixels, the kept cursor
// rows and the pixel reads of the plain drawing, and a screen given only the band the journal answers
// must show the plain drawing's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/journal.h"

namespace {

const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
enum : int32_t { WIDTH = 200, HEIGHT = 160, POINTER = 12 };
enum : int32_t { SEEDS = 6, FRAMES = 300 };

// A small generator of its own, so that a seed draws the same scenes everywhere.
struct Dice {
    uint64_t state;
    int32_t Roll(int32_t n)
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return (int32_t)((state >> 33) % (uint64_t)n);
    }
    bool OneIn(int32_t n) { return Roll(n) == 0; }
};

const uint32_t palette[] = {0x203040, 0x80C040, 0xC02020, 0x2040E0, 0xF0F0F0, 0x101010, 0x806000, 0x00A0A0};
// "10" and "12" are of one extent: a text changed from one to the other draws on the same pixels.
const char* const texts[] = {"Idle", "Busy", "Waiting for Bo", "A somewhat longer line that breaks", "10", "Wq", "12"};
enum { TEN = 4, TWELVE = 6 };
const uint32_t textflags[] = {TEXT_SINGLELINE | TEXT_CENTRE | TEXT_VCENTRE, TEXT_WORDBREAK, TEXT_LEFT,
                              TEXT_RIGHT | TEXT_NOCLIP, TEXT_SINGLELINE | TEXT_BOTTOM | TEXT_CENTRE};

enum Picture { BACKDROP, HOLEDBACKDROP, SPRITE, CURSORPICTURE, PICTURES };

enum Kind {
    FILL, COPY, STRETCH, TEXT, LINE, RECTANGLE, POLYGON, DARKEN, CURSOR, READ, WRITE, SELFCOPY, OUTSIDE, KINDS
};

// One drawing of a frame, or one thing a frame does between its drawings (a pixel read, a picture write).
struct Item {
    Kind kind = FILL;
    PixelRect rect = {0, 0, 0, 0};      // filled, darkened, outlined, written, text's or stretch's place
    PixelRect source = {0, 0, 0, 0};    // a copy's or a stretch's source
    int32_t picture = SPRITE;           // copied, stretched or written
    bool keyed = false;
    uint32_t colour = 0;
    int32_t text = 0, flags = 0, font = 0;
    int32_t pen = 0, brush = 0;
    bool opaque = false;                // the background mode
    std::vector<GdiPoint> points;       // a line's two ends, a polygon's corners
};

// What a frame draws first: covering the surface (in one to three opaque drawings) or not. A picture's
// bands copy the backdrop from a rectangle that starts above it, so that only its part below the fill
// is drawn; the seams leave one row or column between the two.
enum Ground {
    NOGROUND, ONEFILL, BANDFILLS, HALFFILLS, PLAINBACKDROP, KEYEDBACKDROP, KEYEDHOLES, PARTFILL, SEAMBANDS,
    SEAMHALVES, PICTUREBANDS, PICTURESEAM, SMALLPICTURE, GROUNDS
};

struct Scene {
    Ground ground = ONEFILL;
    uint32_t groundcolour = palette[0];
    int32_t split = HEIGHT / 2;
    std::vector<Item> items;
};

PixelRect RandomRect(Dice& d, int32_t most)
{
    const int32_t left = d.Roll(WIDTH + 40) - 20;
    const int32_t top = d.Roll(HEIGHT + 40) - 20;
    return {left, top, left + 1 + d.Roll(most), top + 1 + d.Roll(most)};
}

GdiPoint RandomPoint(Dice& d)
{
    return {d.Roll(WIDTH + 40) - 20, d.Roll(HEIGHT + 40) - 20};
}

// A drawing; or (event) what a frame does now and then between its drawings: a pixel read, a picture
// write, a copy from the surface itself, a write of the surface outside the journal.
Item RandomItem(Dice& d, const bool event = false)
{
    Item it;
    static const Kind drawings[] = {FILL, FILL, COPY, COPY, COPY, STRETCH, TEXT, TEXT, LINE, LINE, RECTANGLE,
                                    POLYGON, DARKEN, DARKEN, CURSOR};
    static const Kind events[] = {READ, READ, WRITE, SELFCOPY, OUTSIDE};
    it.kind = event ? events[d.Roll((int32_t)std::size(events))]
                    : drawings[d.Roll((int32_t)std::size(drawings))];
    it.rect = RandomRect(d, 90);
    it.colour = palette[d.Roll((int32_t)std::size(palette))];
    it.picture = d.Roll(PICTURES);
    it.keyed = !d.OneIn(3);
    it.text = d.Roll((int32_t)std::size(texts));
    it.flags = d.Roll((int32_t)std::size(textflags));
    it.font = d.Roll(2);
    it.pen = d.Roll(4);
    it.brush = d.Roll(3);
    it.opaque = d.OneIn(3);
    it.source = {d.Roll(30) - 5, d.Roll(30) - 5, 0, 0};
    it.source.right = it.source.left + 1 + d.Roll(60);
    it.source.bottom = it.source.top + 1 + d.Roll(50);
    if (d.OneIn(4))
        it.source = {0, 0, WIDTH, HEIGHT};
    if (it.kind == CURSOR)
        it.rect = {d.Roll(WIDTH), d.Roll(HEIGHT), 0, 0};
    const int32_t corners = it.kind == LINE ? 2 : 3 + d.Roll(4);
    for (int32_t i = 0; i < corners; i++)
        it.points.push_back(RandomPoint(d));
    return it;
}

// A drawing to put in among items: the game draws one pointer a frame, so a second becomes a fill.
Item NewItem(Dice& d, const std::vector<Item>& items)
{
    Item it = RandomItem(d);
    if (it.kind == CURSOR && std::any_of(items.begin(), items.end(), [](const Item& i) { return i.kind == CURSOR; }))
        it.kind = FILL;
    return it;
}

void Move(Item& it, int32_t dx, int32_t dy)
{
    it.rect = {it.rect.left + dx, it.rect.top + dy, it.rect.right + dx, it.rect.bottom + dy};
    if (it.kind == CURSOR)
        it.rect = {std::clamp(it.rect.left, 0, WIDTH - 1), std::clamp(it.rect.top, 0, HEIGHT - 1), 0, 0};
    for (GdiPoint& p : it.points)
        p = {p.x + dx, p.y + dy};
}

// One change from a frame to the next.
void Change(Dice& d, Scene& scene)
{
    std::vector<Item>& items = scene.items;
    const int32_t n = (int32_t)items.size();
    switch (d.Roll(13)) {
    case 0:
        if (n < 24)
            items.insert(items.begin() + d.Roll(n + 1), NewItem(d, items));
        break;
    case 1:
        if (n > 0)
            items.erase(items.begin() + d.Roll(n));
        break;
    case 2:
    case 3:
    case 4:
        if (n > 0)
            Move(items[d.Roll(n)], d.Roll(9) - 4, d.Roll(9) - 4);
        break;
    case 5:
    case 6:
        if (n > 0)
            items[d.Roll(n)].colour = palette[d.Roll((int32_t)std::size(palette))];
        break;
    case 7:
        if (n > 0) {
            Item& it = items[d.Roll(n)];
            it.text = d.Roll((int32_t)std::size(texts));
            it.pen = d.Roll(4);
            it.brush = d.Roll(3);
            it.opaque = !it.opaque;
        }
        break;
    case 8:
        if (n > 1)
            std::swap(items[d.Roll(n)], items[d.Roll(n)]);
        break;
    case 9: {
        // Mostly grounds that cover the surface, so that most frames are compared.
        static const Ground grounds[] = {ONEFILL,  BANDFILLS,  HALFFILLS,    PLAINBACKDROP, KEYEDBACKDROP,
                                         ONEFILL,  BANDFILLS,  HALFFILLS,    PLAINBACKDROP, KEYEDBACKDROP,
                                         PICTUREBANDS, PICTUREBANDS, NOGROUND, KEYEDHOLES, PARTFILL,
                                         SEAMBANDS, SEAMHALVES, PICTURESEAM, SMALLPICTURE};
        scene.ground = grounds[d.Roll((int32_t)std::size(grounds))];
        break;
    }
    case 10:
        scene.split = 1 + d.Roll(HEIGHT - 1);
        break;
    case 11:
        scene.groundcolour = palette[d.Roll((int32_t)std::size(palette))];
        break;
    case 12:
        // A text that changes to another of the same extent, and nothing else with it.
        if (n > 0) {
            Item& it = items[d.Roll(n)];
            it.text = it.text == TEN ? TWELVE : TEN;
        }
        break;
    }
}

class JournalRandomTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(AddFontFile(DEJAVU), 0) << "install fonts-dejavu-core";
        fonts[0] = MakeFont(-16, "DejaVu Sans");
        fonts[1] = MakeFont(-11, "DejaVu Sans");
        ASSERT_NE(fonts[0], nullptr);
        ASSERT_NE(fonts[1], nullptr);
        journaled = CreateSysSurface(WIDTH, HEIGHT, 0);
        plain = CreateSysSurface(WIDTH, HEIGHT, 0);
        pictures[BACKDROP] = CreateSysSurface(WIDTH, HEIGHT, 0);
        pictures[HOLEDBACKDROP] = CreateSysSurface(WIDTH, HEIGHT, 0);
        pictures[SPRITE] = CreateSysSurface(40, 30, 0);
        pictures[CURSORPICTURE] = CreateSysSurface(POINTER, POINTER, 0);
        // Every picture's pixels differ from their neighbours'; the holed ones have holes of the key
        // colour in them, the others none until a write puts one there.
        for (int32_t i = 0; i < PICTURES; i++) {
            SysSurface* const s = pictures[i];
            for (int32_t y = 0; y < s->height; y++)
                for (int32_t x = 0; x < s->width; x++) {
                    const bool hole = (i == HOLEDBACKDROP || i == SPRITE || i == CURSORPICTURE) && (x / 7 + y / 5) % 3 == 0;
                    s->pixels[y * s->width + x] = hole ? 0 : 0x010101 + (uint32_t)(x * 0x0B0300 + y * 0x00050D + i * 0x300000);
                }
            TouchSurface(s);
        }
        pens[0] = MakePen(PEN_SOLID, 1, MakeColour(200, 30, 30));
        pens[1] = MakePen(PEN_SOLID, 3, MakeColour(30, 30, 200));
        pens[2] = MakePen(PEN_DOT, 1, MakeColour(30, 200, 30));
        pens[3] = StockPen(STOCK_NULLPEN);
        brushes[0] = MakeBrush(MakeColour(30, 200, 30));
        brushes[1] = MakeBrush(MakeColour(90, 60, 20));
        brushes[2] = StockBrush(STOCK_NULLBRUSH);
        journaleddc = OpenSurfaceDC(journaled);
        plaindc = OpenSurfaceDC(plain);
        JournalSurface(journaled);
    }
    void TearDown() override
    {
        JournalSurface(nullptr);
        CloseDC(journaleddc);
        CloseDC(plaindc);
        for (GdiPen* pen : pens)
            FreePen(pen);
        for (GdiBrush* brush : brushes)
            FreeBrush(brush);
        for (SysSurface* s : pictures)
            DestroySysSurface(s);
        DestroySysSurface(plain);
        DestroySysSurface(journaled);
        FreeFont(fonts[0]);
        FreeFont(fonts[1]);
        RemoveFontFile(DEJAVU);
    }

    void Ground(SysSurface* s, const Scene& scene)
    {
        const uint32_t c = scene.groundcolour;
        const PixelRect all = {0, 0, WIDTH, HEIGHT};
        switch (scene.ground) {
        case NOGROUND:
            break;
        case ONEFILL:
            FillSurface(s, nullptr, c);
            break;
        case BANDFILLS: {
            const PixelRect top = {0, 0, WIDTH, scene.split};
            const PixelRect middle = {0, scene.split, WIDTH, (scene.split + HEIGHT) / 2};
            const PixelRect bottom = {0, (scene.split + HEIGHT) / 2, WIDTH, HEIGHT};
            FillSurface(s, &top, c);
            FillSurface(s, &middle, c ^ 0x102030);
            FillSurface(s, &bottom, c);
            break;
        }
        case HALFFILLS: {
            const PixelRect left = {0, 0, WIDTH / 2, HEIGHT};
            const PixelRect right = {WIDTH / 2, 0, WIDTH, HEIGHT};
            FillSurface(s, &left, c);
            FillSurface(s, &right, c ^ 0x302010);
            break;
        }
        case PLAINBACKDROP:
            CopySurface(s, 0, 0, pictures[BACKDROP], all, false);
            break;
        case KEYEDBACKDROP:
            CopySurface(s, 0, 0, pictures[BACKDROP], all, true);
            break;
        case KEYEDHOLES:
            CopySurface(s, 0, 0, pictures[HOLEDBACKDROP], all, true);
            break;
        case PARTFILL: {
            const PixelRect part = {0, 0, WIDTH, scene.split};
            FillSurface(s, &part, c);
            break;
        }
        case SEAMBANDS: {
            const PixelRect top = {0, 0, WIDTH, scene.split - 1};
            const PixelRect bottom = {0, scene.split, WIDTH, HEIGHT};
            FillSurface(s, &top, c);
            FillSurface(s, &bottom, c ^ 0x102030);
            break;
        }
        case SEAMHALVES: {
            const PixelRect left = {0, 0, WIDTH / 2, HEIGHT};
            const PixelRect right = {WIDTH / 2 + 1, 0, WIDTH, HEIGHT};
            FillSurface(s, &left, c);
            FillSurface(s, &right, c ^ 0x302010);
            break;
        }
        case PICTUREBANDS:
        case PICTURESEAM: {
            const PixelRect top = {0, 0, WIDTH, scene.split - (scene.ground == PICTURESEAM)};
            FillSurface(s, &top, c);
            CopySurface(s, 0, 0, pictures[BACKDROP], {0, -scene.split, WIDTH, HEIGHT - scene.split}, false);
            break;
        }
        case SMALLPICTURE:
            CopySurface(s, 0, 0, pictures[SPRITE], all, false);
            break;
        case GROUNDS:
            break;
        }
    }

    // Draws one item on s with dc; a read's pixel goes to reads.
    void DrawItem(SysSurface* s, GdiDC* dc, const Item& it, const Item* before, std::vector<uint32_t>* kept,
                  std::vector<uint32_t>* reads)
    {
        SelectDCPen(dc, pens[it.pen]);
        SelectDCBrush(dc, brushes[it.brush]);
        SelectDCFont(dc, fonts[it.font]);
        SetDCBackMode(dc, it.opaque ? BACK_OPAQUE : BACK_TRANSPARENT);
        SetDCBackColour(dc, PixelToColour(it.colour ^ 0x404040));
        switch (it.kind) {
        case FILL:
            FillSurface(s, &it.rect, it.colour);
            break;
        case COPY:
            CopySurface(s, it.rect.left, it.rect.top, pictures[it.picture], it.source, it.keyed);
            break;
        case STRETCH:
            StretchSurfaceKeyed(s, it.rect, pictures[it.picture], it.source);
            break;
        case TEXT:
            SetDCTextColour(dc, PixelToColour(it.colour));
            DrawDCText(dc, texts[it.text], it.rect, textflags[it.flags]);
            break;
        case LINE:
            MoveDCTo(dc, it.points[0].x, it.points[0].y);
            DrawLineTo(dc, it.points[1].x, it.points[1].y);
            break;
        case RECTANGLE:
            DrawRectangle(dc, it.rect.left, it.rect.top, it.rect.right, it.rect.bottom);
            break;
        case POLYGON:
            DrawPolygon(dc, it.points.data(), (int32_t)it.points.size());
            break;
        case DARKEN:
            DarkenSurface(s, it.rect);
            break;
        case CURSOR: {
            // As the game draws its pointer: what lies under it kept, then the pointer, cut at the edges.
            const int32_t x = it.rect.left, y = it.rect.top;
            const int32_t w = std::min<int32_t>(POINTER, WIDTH - x), h = std::min<int32_t>(POINTER, HEIGHT - y);
            KeepSurfaceRect(s, {x, y, x + w, y + h}, kept);
            CopySurface(s, x, y, pictures[CURSORPICTURE], {0, 0, w, h}, true);
            break;
        }
        case READ: {
            // Where the drawing before it drew, which is where a read finds this frame's own pixels.
            const PixelRect r = before ? before->rect : it.rect;
            const int32_t x = std::clamp((r.left + r.right) / 2, 0, WIDTH - 1);
            const int32_t y = std::clamp((r.top + r.bottom) / 2, 0, HEIGHT - 1);
            reads->push_back(ReadDCPixel(dc, x, y));
            break;
        }
        case SELFCOPY:
            CopySurface(s, it.rect.left, it.rect.top, s, it.source, it.keyed);
            break;
        case WRITE:
        case OUTSIDE:
        case KINDS:
            break;
        }
    }

    // Writes rect of both surfaces through their pixels, as a caller that draws by itself does: the
    // journaled surface's pending drawing (within a frame) drawn first.
    void WriteOutside(const PixelRect& rect, const uint32_t colour, const bool withinframe)
    {
        if (withinframe)
            SettleSurface(journaled);
        for (SysSurface* const s : {plain, journaled}) {
            TouchSurface(s);
            for (int32_t y = std::max(rect.top, 0); y < std::min<int32_t>(rect.bottom, HEIGHT); y++)
                for (int32_t x = std::max(rect.left, 0); x < std::min<int32_t>(rect.right, WIDTH); x++)
                    s->pixels[y * WIDTH + x] = colour ^ (uint32_t)(x * 0x030507);
        }
    }

    // A write of a picture, done once between the two surfaces' drawings: it may take the key colour
    // into a picture that had none, or cover its holes.
    void Write(const Item& it)
    {
        SysSurface* const s = pictures[it.picture];
        const uint32_t colour = it.text == 0 ? 0 : it.colour;
        const PixelRect r = it.opaque ? SurfaceRect(s) : it.rect;
        FillSurface(s, &r, colour);
    }

    // Draws one frame of scene on both surfaces, drawing by drawing; fails on the first frame that
    // does not match.
    void Frame(const Scene& scene, const int32_t seed, const int32_t frame)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", frame " << frame);
        Ground(plain, scene);
        Ground(journaled, scene);
        std::vector<uint32_t> plainreads, journaledreads;
        for (size_t i = 0; i < scene.items.size(); i++) {
            const Item& it = scene.items[i];
            const Item* const before = i > 0 ? &scene.items[i - 1] : nullptr;
            if (it.kind == WRITE) {
                Write(it);
                continue;
            }
            if (it.kind == OUTSIDE) {
                WriteOutside(it.rect, it.colour, true);
                continue;
            }
            DrawItem(plain, plaindc, it, before, &keptplain, &plainreads);
            DrawItem(journaled, journaleddc, it, before, &keptjournaled, &journaledreads);
        }
        int32_t from = -1;
        int32_t to = -1;
        ASSERT_TRUE(EndJournalFrame(journaled, &from, &to));
        ASSERT_EQ(journaledreads, plainreads) << "what a read found";
        ASSERT_TRUE(std::equal(plain->pixels, plain->pixels + WIDTH * HEIGHT, journaled->pixels)) << "the frame's pixels";
        ASSERT_EQ(keptjournaled, keptplain) << "what lay under the cursor";
        ASSERT_LE(0, from);
        ASSERT_LE(from, to);
        ASSERT_LE(to, HEIGHT);
        // The screen is given the band alone, as the window is.
        std::copy(journaled->pixels + from * WIDTH, journaled->pixels + to * WIDTH, screen.begin() + from * WIDTH);
        for (int32_t y = 0; y < HEIGHT; y++)
            ASSERT_TRUE(std::equal(screen.begin() + y * WIDTH, screen.begin() + (y + 1) * WIDTH, plain->pixels + y * WIDTH))
                << "row " << y << " of the screen is not the frame's; the band was " << from << ".." << to;
    }

    GdiFont* fonts[2] = {};
    SysSurface* journaled = nullptr;
    SysSurface* plain = nullptr;
    SysSurface* pictures[PICTURES] = {};
    GdiPen* pens[4] = {};
    GdiBrush* brushes[3] = {};
    GdiDC* journaleddc = nullptr;
    GdiDC* plaindc = nullptr;
    std::vector<uint32_t> keptjournaled, keptplain;
    std::vector<uint32_t> screen = std::vector<uint32_t>(WIDTH * HEIGHT);
};

TEST_F(JournalRandomTest, EveryFrameEndsAsDrawnAtOnceAndChangesOnlyInItsBand)
{
    for (int32_t seed = 1; seed <= SEEDS; seed++) {
        Dice d{(uint64_t)seed * 0x9E3779B97F4A7C15u};
        Scene scene;
        for (int32_t i = 0; i < 10; i++)
            scene.items.push_back(NewItem(d, scene.items));
        for (int32_t frame = 0; frame < FRAMES; frame++) {
            // One frame in eight reads, writes or copies from the surface somewhere among its drawings;
            // now and then one draws nothing at all.
            Scene drawn = scene;
            if (d.OneIn(8))
                drawn.items.insert(drawn.items.begin() + d.Roll((int32_t)drawn.items.size() + 1), RandomItem(d, true));
            if (d.OneIn(10)) {
                drawn.ground = NOGROUND;
                drawn.items.clear();
            }
            Frame(drawn, seed, frame);
            if (HasFatalFailure())
                return;
            // Now and then the surface is written outside the journal between two frames.
            if (d.OneIn(6))
                WriteOutside(RandomRect(d, 60), palette[d.Roll((int32_t)std::size(palette))], false);
            // Some frames are drawn again as they were; the others change in a few ways, and now and
            // then a picture is written between two frames.
            if (d.OneIn(4))
                continue;
            for (int32_t k = 1 + d.Roll(3); k > 0; k--)
                Change(d, scene);
            if (d.OneIn(5)) {
                Item write = RandomItem(d);
                write.opaque = d.OneIn(4);
                Write(write);
            }
        }
    }
}

} // namespace
