// The drawing journal: a journaled surface ends every frame with the pixels the same drawing done at
// once gives, and draws again only the rows in which a frame's drawing differs from the last's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/journal.h"

namespace {

const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
enum : int32_t { WIDTH = 200, HEIGHT = 160 };

// What one frame draws, in order: a background that covers everything (or, unreset, a picture with
// holes), a picture, a text, a line, a rectangle, a polygon, a stretched picture, a darkened band and what lies under
// a cursor kept before the cursor is drawn.
struct Scene {
    bool reset = true;
    uint32_t background = 0x203040;
    PixelRect picture = {10, 10, 50, 40};   // where the picture goes (its size is the picture's)
    std::string text = "Idle";
    uint32_t textcolour = MakeColour(255, 255, 0);
    int32_t texttop = 60;
    GdiPoint lineend = {190, 100};
    int32_t rectangleleft = 120;
    int32_t polygontop = 110;
    PixelRect stretched = {150, 10, 190, 30};
    PixelRect darkened = {60, 60, 140, 80};
    GdiPoint cursor = {80, 120};
};

class JournalTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(AddFontFile(DEJAVU), 0) << "install fonts-dejavu-core";
        font = MakeFont(-16, "DejaVu Sans");
        ASSERT_NE(font, nullptr);
        journaled = CreateSysSurface(WIDTH, HEIGHT, 0);
        plain = CreateSysSurface(WIDTH, HEIGHT, 0);
        picture = CreateSysSurface(40, 30, 0);
        // A picture with a hole of its key colour in it.
        FillSurface(picture, nullptr, 0x80C040);
        const PixelRect hole = {10, 10, 20, 20};
        FillSurface(picture, &hole, 0);
        pen = MakePen(PEN_SOLID, 2, MakeColour(200, 30, 30));
        brush = MakeBrush(MakeColour(30, 200, 30));
        JournalSurface(journaled);
    }
    void TearDown() override
    {
        JournalSurface(nullptr);
        FreePen(pen);
        FreeBrush(brush);
        DestroySysSurface(picture);
        DestroySysSurface(plain);
        DestroySysSurface(journaled);
        FreeFont(font);
        RemoveFontFile(DEJAVU);
    }

    void Draw(SysSurface* s, const Scene& scene)
    {
        if (scene.reset) {
            // Two fills that cover the surface between them, as a picture and the clear round it do.
            const PixelRect top = {0, 0, WIDTH, HEIGHT / 2};
            const PixelRect bottom = {0, HEIGHT / 2, WIDTH, HEIGHT};
            FillSurface(s, &top, scene.background);
            FillSurface(s, &bottom, scene.background);
        } else
            CopySurface(s, 0, 0, picture, {0, 0, 40, 30}, true);
        CopySurface(s, scene.picture.left, scene.picture.top, picture, {0, 0, 40, 30}, true);
        GdiDC* const dc = OpenSurfaceDC(s);
        SelectDCFont(dc, font);
        SetDCBackMode(dc, BACK_TRANSPARENT);
        SetDCTextColour(dc, scene.textcolour);
        DrawDCText(dc, scene.text, {0, scene.texttop, WIDTH, scene.texttop + 30}, TEXT_SINGLELINE | TEXT_CENTRE);
        SelectDCPen(dc, pen);
        SelectDCBrush(dc, brush);
        MoveDCTo(dc, 5, 90);
        DrawLineTo(dc, scene.lineend.x, scene.lineend.y);
        DrawRectangle(dc, scene.rectangleleft, 130, scene.rectangleleft + 20, 150);
        const GdiPoint triangle[3] = {{20, scene.polygontop}, {40, scene.polygontop + 20}, {5, scene.polygontop + 25}};
        DrawPolygon(dc, triangle, 3);
        CloseDC(dc);
        StretchSurfaceKeyed(s, scene.stretched, picture, {0, 0, 40, 30});
        DarkenSurface(s, scene.darkened);
        KeepSurfaceRect(s, {scene.cursor.x, scene.cursor.y, scene.cursor.x + 12, scene.cursor.y + 12},
                        s == journaled ? &keptjournaled : &keptplain);
        const PixelRect cursor = {scene.cursor.x, scene.cursor.y, scene.cursor.x + 12, scene.cursor.y + 12};
        FillSurface(s, &cursor, 0xFFFFFF);
    }

    // One frame drawn on both surfaces; the rows the journal drew again.
    std::pair<int32_t, int32_t> Frame(const Scene& scene)
    {
        Draw(plain, scene);
        Draw(journaled, scene);
        int32_t from = -1;
        int32_t to = -1;
        EXPECT_TRUE(EndJournalFrame(journaled, &from, &to));
        return {from, to};
    }

    bool SamePixels() const
    {
        return std::equal(plain->pixels, plain->pixels + WIDTH * HEIGHT, journaled->pixels) && keptplain == keptjournaled;
    }

    GdiFont* font = nullptr;
    SysSurface* journaled = nullptr;
    SysSurface* plain = nullptr;
    SysSurface* picture = nullptr;
    GdiPen* pen = nullptr;
    GdiBrush* brush = nullptr;
    std::vector<uint32_t> keptjournaled, keptplain;
};

TEST_F(JournalTest, EachFrameEndsAsDrawnAtOnceAndOnlyTheRowsThatDifferAreDrawnAgain)
{
    struct Case {
        const char* what;
        void (*change)(Scene&, SysSurface* picture);
        int32_t top, bottom;            // the rows that must be drawn again (top == bottom: none)
    } cases[] = {
        {"nothing", [](Scene&, SysSurface*) {}, 0, 0},
        {"the text's colour", [](Scene& s, SysSurface*) { s.textcolour = MakeColour(0, 255, 255); }, 60, 90},
        {"the text", [](Scene& s, SysSurface*) { s.text = "Busy"; }, 60, 90},
        {"the text moved", [](Scene& s, SysSurface*) { s.texttop = 20; }, 20, 90},
        {"the picture moved", [](Scene& s, SysSurface*) { s.picture = {10, 12, 50, 42}; }, 10, 42},
        {"the picture's pixels", [](Scene&, SysSurface* p) { const PixelRect r = {0, 0, 5, 5}; FillSurface(p, &r, 0x102030); },
         0, 160},
        {"the line", [](Scene& s, SysSurface*) { s.lineend = {190, 96}; }, 86, 103},
        {"the rectangle", [](Scene& s, SysSurface*) { s.rectangleleft = 100; }, 126, 154},
        {"the polygon", [](Scene& s, SysSurface*) { s.polygontop = 108; }, 104, 139},
        {"the stretch", [](Scene& s, SysSurface*) { s.stretched = {150, 12, 190, 32}; }, 10, 32},
        {"the darkened band", [](Scene& s, SysSurface*) { s.darkened = {60, 64, 140, 84}; }, 60, 84},
        {"the cursor", [](Scene& s, SysSurface*) { s.cursor = {84, 118}; }, 118, 132},
        {"the background", [](Scene& s, SysSurface*) { s.background = 0x405060; }, 0, 160},
    };
    for (const Case& c : cases) {
        Scene scene;
        Frame(scene);
        Frame(scene);
        c.change(scene, picture);
        const auto [from, to] = Frame(scene);
        EXPECT_TRUE(SamePixels()) << c.what;
        if (c.top == c.bottom) {
            EXPECT_EQ(from, to) << c.what;
        } else {
            EXPECT_LT(from, to) << c.what;
            EXPECT_GE(from, c.top) << c.what;
            EXPECT_LE(to, c.bottom) << c.what;
        }
        // And back: the frame before it again.
        c.change(scene, picture);
        Frame(Scene());
        EXPECT_TRUE(SamePixels()) << "back from " << c.what;
    }
}

TEST_F(JournalTest, AFrameThatDoesNotCoverTheSurfaceFirstIsDrawnWholeEveryTime)
{
    Scene scene;
    scene.reset = false;
    for (int n = 0; n < 3; n++) {
        const auto [from, to] = Frame(scene);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, HEIGHT);
        EXPECT_TRUE(SamePixels()) << n;
    }
}

// A copy sets only what its picture holds of the rectangle asked: a frame that begins with a copy of a
// picture half the surface's height, asked for the whole surface, has not set the lower half, and the
// darkening over all of it darkens that half again each frame.
TEST_F(JournalTest, ACopyFromAPictureSmallerThanItsRectangleDoesNotCoverTheSurface)
{
    SysSurface* const half = CreateSysSurface(WIDTH, HEIGHT / 2, 0);
    FillSurface(half, nullptr, 0x80C040);
    for (SysSurface* const s : {plain, journaled})
        FillSurface(s, nullptr, 0xF0F0F0);
    for (int n = 0; n < 3; n++) {
        for (SysSurface* const s : {plain, journaled}) {
            CopySurface(s, 0, 0, half, {0, 0, WIDTH, HEIGHT}, false);
            DarkenSurface(s, {0, 0, WIDTH, HEIGHT});
        }
        int32_t from = -1;
        int32_t to = -1;
        EXPECT_TRUE(EndJournalFrame(journaled, &from, &to));
        EXPECT_TRUE(SamePixels()) << "frame " << n;
    }
    DestroySysSurface(half);
}

TEST_F(JournalTest, ReadingTheSurfaceOrWritingAPictureItDrawsFromDrawsWhatIsPendingFirst)
{
    const Scene scene;
    Frame(scene);
    Draw(plain, scene);
    Draw(journaled, scene);
    // The picture changes after the frame drew it, before the frame is shown: the frame keeps the old.
    const PixelRect r = {0, 0, 40, 30};
    FillSurface(picture, &r, 0x0000FF);
    GdiDC* const dc = OpenSurfaceDC(journaled);
    EXPECT_EQ(ReadDCPixel(dc, 12, 12), PixelToColour(plain->pixels[12 * WIDTH + 12]));
    CloseDC(dc);
    int32_t from = -1;
    int32_t to = -1;
    EXPECT_TRUE(EndJournalFrame(journaled, &from, &to));
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, HEIGHT);
    EXPECT_TRUE(SamePixels());
    // A surface not journaled leaves the band to its caller.
    EXPECT_FALSE(EndJournalFrame(plain, &from, &to));
}

} // namespace
