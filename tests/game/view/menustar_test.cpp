// The main menu's star: the outline, the lit arrow and the eight icon buttons.
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/display.h"
#include "game/shell/input.h"
#include "game/shell/sound.h"
#include "game/view/drawing.h"
#include "game/view/menustar.h"
#include "platform/inputscript.h"
#include "tests/game/view/viewtest.h"

namespace {

// The fill colour of the lit arrow and the outline colour of the star, as PixelAt reports them in
// 0xRRGGBB.
const uint32_t NAVY = 0x000080, YELLOW = 0xFFFF00;

// Each click callback appends its two arguments here, so a test can see how often a click fired
// and with what.
std::vector<std::pair<int32_t, int32_t>> clicks;

// The callback returns false, yet DoSoundButton still returns true on a click. The button's result
// therefore does not come from the callback.
bool Clicked(int32_t a, int32_t b)
{
    clicks.emplace_back(a, b);
    return false;
}

class MenuStarTest : public ViewTest {
protected:
    // The back buffer, hover flags, remembered presses and mouse are reset, so each test's first
    // frame is unlit and unpressed. Sound is on so that played sounds are recorded.
    void SetUp() override
    {
        ViewTest::SetUp();
        ClearBackBuffer();
        clicks.clear();
        soundsplayed.clear();
        soundon = 1;
        for (uint8_t& h : menuhover)
            h = 0;
        ForgetMenuPresses();
        mousestate = {};
    }
    void TearDown() override
    {
        mousestate = {};
        soundon = 0;
        ViewTest::TearDown();
    }
    static void PointAt(int32_t x, int32_t y, bool pressed = false)
    {
        mousex = x;
        mousey = y;
        // 0x80 is the pressed bit of the left button; 0 leaves it up.
        mousestate.buttons[0] = pressed ? 0x80 : 0;
    }
};

// DrawArrowPolygon(n) fills the centre octagon and icon n's triangle. Indexes 8 and -1 draw
// nothing, and 8 is logged as an error.
TEST_F(MenuStarTest, TheArrowFillsTheCentreAndOneTriangleInNavy)
{
    DrawArrowPolygon(0);
    EXPECT_EQ(PixelAt(backbuffer, 400, 325), NAVY) << "the octagon";
    EXPECT_EQ(PixelAt(backbuffer, 400, 220), NAVY) << "icon 0's triangle";
    EXPECT_EQ(PixelAt(backbuffer, 520, 250), 0u) << "icon 2's triangle stays dark";
    EXPECT_EQ(PixelAt(backbuffer, 100, 100), 0u);
    ClearBackBuffer();
    DrawArrowPolygon(2);
    EXPECT_EQ(PixelAt(backbuffer, 480, 260), NAVY);
    EXPECT_EQ(PixelAt(backbuffer, 400, 220), 0u);
    ClearBackBuffer();
    DrawArrowPolygon(8);
    DrawArrowPolygon(-1);
    EXPECT_EQ(PixelAt(backbuffer, 400, 325), 0u);
    EXPECT_NE(log.find("ERROR: There is no menu icon 8."), std::string::npos);
}

TEST_F(MenuStarTest, TheFrameOutlinesTheStarInYellow)
{
    DrawPolygonFrame();
    // Each of the star's corners is on its outline; its middle stays empty (no brush).
    for (const GdiPoint& corner : menustar)
        EXPECT_TRUE(HasColour(backbuffer, { corner.x - 1, corner.y - 1, corner.x + 2, corner.y + 2 }, YELLOW))
            << corner.x << ", " << corner.y;
    EXPECT_EQ(PixelAt(backbuffer, 400, 325), 0u);
    // Halfway along the first edge, from (400, 127) to (541, 464).
    EXPECT_TRUE(HasColour(backbuffer, { 468, 293, 473, 298 }, YELLOW));
}

// Icon 3's top left is (206, 469), and its sheet cell is 7 when unlit and 6 when lit. Hovering for
// three frames plays the button sound once. Leaving and coming back, even to the very corner
// pixel, plays it again.
TEST_F(MenuStarTest, AnIconLightsUnderTheMouseAndSoundsOnceOnEntry)
{
    PointAt(10, 10);
    EXPECT_FALSE(DoSoundButton(3, Clicked, 1, 2));
    EXPECT_EQ(CellAt(backbuffer, 206 + 50, 469 + 25), (Probe{ SHEET_MENUICONS, 7 })) << "unlit";
    EXPECT_TRUE(soundsplayed.empty());

    PointAt(206 + 50, 469 + 25);
    for (int frame = 0; frame < 3; frame++)
        EXPECT_FALSE(DoSoundButton(3, Clicked, 1, 2));
    EXPECT_EQ(CellAt(backbuffer, 206 + 50, 469 + 25), (Probe{ SHEET_MENUICONS, 6 })) << "lit";
    EXPECT_EQ(PixelAt(backbuffer, 400, 325), NAVY) << "its arrow";
    EXPECT_EQ(soundsplayed, (std::vector<std::string>{ ".\\Sound\\GSButton.wav" }));

    PointAt(10, 10);
    DoSoundButton(3, Clicked, 1, 2);
    PointAt(206, 469);
    DoSoundButton(3, Clicked, 1, 2);
    EXPECT_EQ(soundsplayed.size(), 2u) << "again after leaving and coming back";
    EXPECT_TRUE(clicks.empty());
}

// As every menu button: the click is the release over the icon, and nothing waits for it.
TEST_F(MenuStarTest, APressActsOnceLetGoOverTheIcon)
{
    // Holding the button for three frames plays the entry sound and the press sound but fires no
    // click.
    for (int frame = 0; frame < 3; frame++) {
        PointAt(350 + 10, 75 + 10, true);
        EXPECT_FALSE(DoSoundButton(0, Clicked, 7, -3)) << "held, frame " << frame;
    }
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(soundsplayed, (std::vector<std::string>{ ".\\Sound\\GSButton.wav", ".\\Sound\\GSOK.wav" }));
    EXPECT_EQ(CellAt(backbuffer, 350 + 50, 75 + 25), (Probe{ SHEET_MENUICONS, 0 })) << "lit while held";
    // The button is released at another point that is still over the icon. This is the click,
    // passing (7, -3) through once.
    PointAt(350 + 20, 75 + 20);
    EXPECT_TRUE(DoSoundButton(0, Clicked, 7, -3));
    EXPECT_EQ(clicks, (std::vector<std::pair<int32_t, int32_t>>{ { 7, -3 } }));
    // The release was used, so the next frame's up button is not another click.
    EXPECT_FALSE(DoSoundButton(0, Clicked, 7, -3)) << "the button is up again";
    EXPECT_EQ(clicks.size(), 1u);

    // Let go elsewhere, nothing happens; nor does a press from before the menu was shown anew.
    clicks.clear();
    PointAt(350 + 10, 75 + 10, true);
    DoSoundButton(0, Clicked, 1, 1);
    PointAt(10, 10);
    EXPECT_FALSE(DoSoundButton(0, Clicked, 1, 1));
    PointAt(350 + 10, 75 + 10);
    EXPECT_FALSE(DoSoundButton(0, Clicked, 1, 1));
    PointAt(350 + 10, 75 + 10, true);
    DoSoundButton(0, Clicked, 1, 1);
    // A press made before ForgetMenuPresses is dropped, so the later release over the icon fires
    // nothing.
    ForgetMenuPresses();
    PointAt(350 + 10, 75 + 10);
    EXPECT_FALSE(DoSoundButton(0, Clicked, 1, 1));
    EXPECT_TRUE(clicks.empty());

    // With the sound option off the button is silent.
    soundon = 0;
    soundsplayed.clear();
    PointAt(98 + 10, 299 + 10, true);
    // A null callback is allowed. The release still returns true.
    DoSoundButton(7, nullptr, 0, 0);
    PointAt(98 + 10, 299 + 10);
    EXPECT_TRUE(DoSoundButton(7, nullptr, 0, 0));
    EXPECT_TRUE(soundsplayed.empty());
}

} // namespace
