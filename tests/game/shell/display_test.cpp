// Display: the buffers, the mode and its refusals, the back buffer's operations and the flip.
#include "game/shell/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/shell/surface.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/window.h"

namespace {

// Tests the game's display against the headless platform backend. `CreateDirectDraw` opens the
// display, `CreatePrimarySurface` then makes the back buffer that `backbuffer` and
// `display.backbuffer` both point at, and `FlipScreen` presents it as a frame. Throughout, a true
// return from these calls means failure and false means success. `RefuseDisplayOpen` and
// `RefuseDisplayDepth` force refusals from the platform. Each test starts a fresh platform and
// ends by releasing the display and resetting those hooks.
class DisplayTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(StartPlatform(BACKEND_HEADLESS)); }
    // The display is released before the hooks are reset and the platform stops, so no refusal or
    // open display from one test carries into the next.
    void TearDown() override
    {
        ReleaseDirectDraw();
        ResetDisplayHooks();
        StopPlatform();
    }
};

TEST_F(DisplayTest, BuffersExistOnlyAfterTheDisplayOpens)
{
    // With no display open, making the buffers and clearing both fail, and a flip presents
    // nothing, so the frame count stays 0.
    EXPECT_TRUE(CreatePrimarySurface());
    EXPECT_TRUE(ClearBackBuffer());
    FlipScreen();
    EXPECT_EQ(PresentedFrameCount(), 0);
    ASSERT_FALSE(CreateDirectDraw());
    ASSERT_FALSE(CreatePrimarySurface());
    ASSERT_NE(backbuffer, nullptr);
    EXPECT_EQ(backbuffer, display.backbuffer);
    EXPECT_EQ(backbuffer->width, SCREENWIDTH);
    EXPECT_EQ(backbuffer->height, SCREENHEIGHT);
    ReleaseDirectDraw();
    // Release clears the back buffer pointer; the second release below checks that releasing an
    // already closed display is allowed.
    EXPECT_EQ(backbuffer, nullptr);
    EXPECT_FALSE(DisplayIsOpen());
    ReleaseDirectDraw();
}

TEST_F(DisplayTest, OpenFailureAndDepthFallback)
{
    RefuseDisplayOpen(true);
    EXPECT_TRUE(CreateDirectDraw());
    RefuseDisplayOpen(false);
    ASSERT_FALSE(CreateDirectDraw());
    // With 32 and 24 refused, the loop fails at 32 and 24, succeeds at 16 and stops, so chosen is
    // 16.
    RefuseDisplayDepth(32, true);
    RefuseDisplayDepth(24, true);
    int chosen = 0;
    for (const int bpp : {32, 24, 16, 8})
        if (!SetScreenMode(800, 600, bpp)) {
            chosen = bpp;
            break;
        }
    EXPECT_EQ(chosen, 16);
    EXPECT_EQ(DisplayDepth(), 16);
    // A depth of 12 is refused, yet the surfaces still restore under the mode that was set before
    // it.
    EXPECT_TRUE(SetScreenMode(800, 600, 12));
    EXPECT_FALSE(RestoreSurfaces());
}

TEST_F(DisplayTest, FlipShowsTheBackBufferAndKeepsIt)
{
    ASSERT_FALSE(CreateDirectDraw());
    ASSERT_FALSE(CreatePrimarySurface());
    // The first and last pixels mark both ends of the frame, so a short or shifted copy would
    // show.
    backbuffer->pixels[0] = 0x123456;
    backbuffer->pixels[SCREENWIDTH * SCREENHEIGHT - 1] = 0x654321;
    FlipScreen();
    int width = 0;
    int height = 0;
    const uint32_t* const shown = LastPresentedFrame(&width, &height);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(width, SCREENWIDTH);
    EXPECT_EQ(height, SCREENHEIGHT);
    EXPECT_EQ(shown[0], 0x123456u);
    SysSurface* const front = CreateSysSurface(SCREENWIDTH, SCREENHEIGHT, 0);
    ASSERT_FALSE(CopyShownFrame(front));
    EXPECT_EQ(front->pixels[SCREENWIDTH * SCREENHEIGHT - 1], 0x654321u) << "the front buffer holds the frame";
    EXPECT_EQ(backbuffer->pixels[0], 0x123456u) << "the back buffer keeps its contents";
    // Clearing zeroes only the back buffer: the front still shows the flipped frame, as the next
    // copy checks.
    EXPECT_FALSE(ClearBackBuffer());
    EXPECT_EQ(backbuffer->pixels[0], 0u);
    ASSERT_FALSE(CopyShownFrame(front));
    EXPECT_EQ(front->pixels[0], 0x123456u);

    // Flips that change some rows, and one that changes nothing: the front buffer is the frame each time.
    for (const int changed : {0, 100, 400, -1}) {
        // The -1 pass flips with nothing changed. The other passes touch rows `changed` and
        // `changed`+150, and comparing the whole front buffer catches a flip that copied only some
        // rows or skipped a frame.
        if (changed >= 0) {
            backbuffer->pixels[changed * SCREENWIDTH + 7] = 0xABCDEF;
            backbuffer->pixels[(changed + 150) * SCREENWIDTH + 9] = 0x13579B;
        }
        FlipScreen();
        const size_t count = (size_t)SCREENWIDTH * SCREENHEIGHT;
        ASSERT_FALSE(CopyShownFrame(front));
        EXPECT_TRUE(std::equal(front->pixels, front->pixels + count, backbuffer->pixels)) << "after a change at row " << changed;
    }
    DestroySysSurface(front);
}

TEST_F(DisplayTest, DrawSurfaceIsKeyedAndClipped)
{
    ASSERT_FALSE(CreateDirectDraw());
    ASSERT_FALSE(CreatePrimarySurface());
    FillSurface(backbuffer, nullptr, 0x777777);
    Surface picture;
    ASSERT_TRUE(picture.CreateBlank(2, 2, 0));
    picture.GetSurface()->pixels[0] = 0xAA0000;
    picture.GetSurface()->pixels[3] = 0x00BB00;
    // Drawn at the last column, the 2x2 picture is clipped to its left column: pixel 0 lands on
    // row 10, and pixel 2, still black, is the key and leaves the grey.
    EXPECT_FALSE(DrawSurface(SCREENWIDTH - 1, 10, picture));
    EXPECT_EQ(backbuffer->pixels[10 * SCREENWIDTH + SCREENWIDTH - 1], 0xAA0000u);
    EXPECT_EQ(backbuffer->pixels[11 * SCREENWIDTH + SCREENWIDTH - 1], 0x777777u) << "black is the key";
    // The rect {1,1,2,2} takes only pixel 3 of the picture, drawn at the origin.
    EXPECT_FALSE(BltFastKeyed(0, 0, picture.GetSurface(), {1, 1, 2, 2}));
    EXPECT_EQ(backbuffer->pixels[0], 0x00BB00u);
    Surface never;
    EXPECT_TRUE(DrawSurface(0, 0, never)) << "a surface that was never created draws nothing";
}

// The backdrop of a screen draws exactly what the clear and the keyed picture over it would, whether the
// picture covers the screen or not and whatever its key, over whatever the buffer held.
TEST_F(DisplayTest, ABackdropDrawsWhatTheClearAndTheKeyedPictureWould)
{
    ASSERT_FALSE(CreateDirectDraw());
    ASSERT_FALSE(CreatePrimarySurface());
    const struct {
        int32_t width, height;
        uint32_t key;
    } cases[] = {{SCREENWIDTH, SCREENHEIGHT, 0}, {SCREENWIDTH, SCREENHEIGHT, 0x010101},
                 {SCREENWIDTH / 2, SCREENHEIGHT, 0}, {SCREENWIDTH, SCREENHEIGHT - 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", key " << c.key);
        Surface picture;
        ASSERT_TRUE(picture.CreateBlank(c.width, c.height, c.key));
        uint32_t* const pixels = picture.GetSurface()->pixels;
        // Each third of the pixels is the key, black, or a colour. With key 0x010101, black is not
        // the key and must be drawn.
        for (int32_t i = 0; i < c.width * c.height; i++)
            pixels[i] = i % 3 == 0 ? c.key : i % 3 == 1 ? 0 : 0x400000 + (uint32_t)i;
        FillSurface(backbuffer, nullptr, 0x777777);
        ASSERT_FALSE(ClearBackBuffer());
        ASSERT_FALSE(DrawSurface(0, 0, picture));
        const std::vector<uint32_t> expected(backbuffer->pixels, backbuffer->pixels + SCREENWIDTH * SCREENHEIGHT);
        // The buffer is filled grey again, so the backdrop must cover every pixel itself to match.
        FillSurface(backbuffer, nullptr, 0x777777);
        EXPECT_FALSE(ClearAndDrawBackdrop(picture));
        const std::vector<uint32_t> drawn(backbuffer->pixels, backbuffer->pixels + SCREENWIDTH * SCREENHEIGHT);
        EXPECT_EQ(drawn, expected);
    }
}

} // namespace
