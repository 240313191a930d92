// The widgets: text boxes, information boxes, the shop's and the deployment's rows of icons, the
// cursors, each with its states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/catalogue.h"
#include "game/model/setup.h"
#include "game/model/state.h"
#include "game/model/strids.h"
#include "game/shell/display.h"
#include "game/shell/input.h"
#include "game/shell/shell.h"
#include "game/view/cursor.h"
#include "game/view/drawing.h"
#include "game/view/infobox.h"
#include "game/view/pointer.h"
#include "game/view/strips.h"
#include "game/view/text.h"
#include "platform/inputscript.h"
#include "tests/game/support/world.h"
#include "tests/game/view/viewtest.h"

namespace {

// Spells 1..5 and the unit types 11..16 whose power lists hold 0..5 spells; type 17 has two abilities.
TestStrings WidgetStrings()
{
    // Each spell's figures row holds mana, range and key, in that order. So spell 1 costs 3 mana
    // with range 4 and key Z, and spell 2 has neither mana nor range. The picture of spell n is 20
    // + n, which makes 21..25.
    TestStrings s = StandardTestStrings();
    const char* const names[5] = { "Zap", "Mend", "Blink", "Ward", "Storm" };
    const char* const figures[5][3] = { { "3", "4", "Z" }, { "0", "0", "M" }, { "0", "5", "B" },
                                        { "2", "0", "W" }, { "1", "1", "S" } };
    s[STR_SPELLCOUNT] = "5";
    for (int n = 1; n <= 5; n++) {
        s[STR_SPELLTITLE + n] = names[n - 1];
        s[STR_SPELLNAME + n] = names[n - 1];
        s[STR_SPELLPICTURE + n] = std::to_string(20 + n);
        s[STR_SPELLMANA + n] = figures[n - 1][0];
        s[STR_SPELLRANGE + n] = figures[n - 1][1];
        s[STR_SPELLKEY + n] = figures[n - 1][2];
        s[STR_SPELLHELP + n] = "What the spell does, told at some length so that it wraps onto more lines.";
    }
    std::string list;
    for (int t = 11; t <= 16; t++) {
        // The list is stored before the next name is added, so type t carries t − 11 spells. Type
        // 11 gets ";", type 12 gets "Zap;", and type 16 gets all five. At t = 16 the guard stops
        // any read past names[4].
        s[STR_UNITPOWERS + t] = list + ";";
        if (t - 11 < 5)
            list += (list.empty() ? "" : ",") + std::string(names[t - 11]);
    }
    s[STR_UNITPOWERS + 17] = "Flying,Tough;";
    s[STR_ABILITYHELP + 1] = "Flies over everything.";
    // These costs drive the shop tests. With 80 gold, types 1 and 2 are affordable and type 3 is
    // not. Refunds add 500 for type 3 and 50 for type 1.
    s[STR_UNITCOST + 1] = "50";
    s[STR_UNITCOST + 2] = "80";
    s[STR_UNITCOST + 3] = "500";
    return s;
}

class WidgetTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // LoadTestStrings reports failure with true, so false here means the strings loaded.
        ASSERT_FALSE(LoadTestStrings(WidgetStrings()));
        MakeBoard(2, 10);
        ClearBackBuffer();
        mousex = 0;
        mousey = 0;
        // The widgets read the pointer globals while drawing, so every test starts with the mouse
        // at the origin and no button down.
        mousestate = {};
    }
    void TearDown() override
    {
        mousestate = {};
        ViewTest::TearDown();
    }
    static void PointAt(int32_t x, int32_t y, bool pressed = false)
    {
        mousex = x;
        mousey = y;
        // Bit 0x80 in the first button byte is what marks the left button as pressed.
        mousestate.buttons[0] = pressed ? 0x80 : 0;
    }
    static bool Inked(const PixelRect& r)
    {
        const PixelRect ink = Ink(backbuffer, r);
        // Ink returns the bounding box of the drawn pixels. Nothing drawn gives an empty box with
        // left not below right.
        return ink.left < ink.right;
    }
};

TEST_F(WidgetTest, ShadowTextIsBlackOnePixelDownRightUnderTheColour)
{
    FillSurface(backbuffer, nullptr, 0x808080);
    BeginText(FONT_MEDIUM);
    DrawShadowText(100, 100, 200, 30, "Shadow", 0xFFFFFF, FORMAT_CENTREDLINE);
    EndText();
    EXPECT_EQ(hotrect.left, 100);
    EXPECT_EQ(hotrect.bottom, 130);
    // Passing the grey background colour makes Ink bound every pixel that differs from the fill,
    // which covers both text and shadow.
    const PixelRect white = Ink(backbuffer, { 0, 0, 800, 600 }, 0x808080);
    ASSERT_LT(white.left, white.right);
    EXPECT_TRUE(HasColour(backbuffer, white, 0xFFFFFF));
    EXPECT_TRUE(HasColour(backbuffer, white, 0x000000));
    // The shadow's lowest row lies a pixel below the text's: it holds black and no white.
    EXPECT_TRUE(HasColour(backbuffer, { white.left, white.bottom - 1, white.right, white.bottom }, 0));
    EXPECT_FALSE(HasColour(backbuffer, { white.left, white.bottom - 1, white.right, white.bottom }, 0xFFFFFF));

    ClearBackBuffer();
    BeginText(FONT_MEDIUM);
    DrawTextBox(100, 200, 200, 30, "Box", 0x0000FF, FORMAT_CENTREDLINE);
    EndText();
    // The hot rectangle keeps the 200 by 30 size and shifts by one pixel on each axis.
    EXPECT_EQ(hotrect.left, 101) << "the box is moved a pixel right and down";
    EXPECT_EQ(hotrect.top, 201);
    EXPECT_EQ(hotrect.right, 301);
    EXPECT_EQ(hotrect.bottom, 231);
    // The checked area runs from the unshifted corner to one pixel past the shifted box.
    EXPECT_TRUE(HasColour(backbuffer, { 100, 200, 302, 232 }, 0xFF0000));
}

TEST_F(WidgetTest, TheSpellFiguresLine)
{
    struct Case {
        int32_t spell;
        bool fixedbox;
        const char* line;
    };
    // With the fixed box, "CTRL+key" is added and the parts are joined by three spaces. Without it
    // there is no key and a wider gap is used. A zero mana or range drops that part, so spell 2
    // gives an empty line without the box.
    const Case cases[] = {
        { 1, true, "Mana: 3   Range: 4   CTRL+Z" },
        { 1, false, "Mana: 3        Range: 4" },
        { 2, true, "   CTRL+M" },
        { 2, false, "" },
        { 3, true, "   Range: 5   CTRL+B" },      // a range without a mana cost starts with the separator
        { 3, false, "        Range: 5" },
        { 4, true, "Mana: 2   CTRL+W" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpellFiguresLine(c.spell, c.fixedbox), c.line) << c.spell << " " << c.fixedbox;
}

TEST_F(WidgetTest, InformationBoxesLieOnSixByThreeShadingTiles)
{
    DrawSpellInfo(1);
    // The tiles are 40 pixels apart from (5, 400), so the box covers x 5..244 and y 400..519. The
    // probe at x 245 shows the box ends there.
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(LayerAt(backbuffer, 5 + 40 * i, 400 + 40 * j, PATCH_RANGE), (Probe{ SHEET_TERRAIN, 195 }));
    EXPECT_EQ(LayerAt(backbuffer, 245, 400, PATCH_RANGE), (Probe{ SHEET_NONE, -1 }));
    EXPECT_TRUE(Inked({ 5, 400, 245, 430 })) << "the title";
    // Bands from the top: a 30-pixel title, a 20-pixel figures line, and then the wrapped
    // description.
    EXPECT_TRUE(HasColour(backbuffer, { 5, 430, 245, 450 }, 0x7FFFFF)) << "the figures in pale cyan";
    EXPECT_TRUE(HasColour(backbuffer, { 5, 450, 245, 520 }, 0xFFFF7F)) << "the description in pale yellow";

    ClearBackBuffer();
    DrawAbilityInfoAt(1, 300, 100);
    EXPECT_EQ(LayerAt(backbuffer, 300, 100, PATCH_RANGE), (Probe{ SHEET_TERRAIN, 195 }));
    EXPECT_TRUE(HasColour(backbuffer, { 300, 130, 540, 220 }, 0xFFFF7F));

    // A number outside the catalogue's range describes nothing.
    ClearBackBuffer();
    // Spell 120 and ability 0 both fall outside the strings loaded above. Only the spell's miss is
    // checked in the log.
    DrawSpellInfo(120);
    DrawAbilityInfo(0);
    EXPECT_FALSE(Inked({ 0, 0, 800, 600 }));
    EXPECT_NE(log.find("ERROR: There is no spell number 120 to describe."), std::string::npos);
    // With candraw cleared, even a valid spell draws nothing.
    candraw = 0;
    DrawSpellInfo(1);
    EXPECT_FALSE(Inked({ 0, 0, 800, 600 }));
}

TEST_F(WidgetTest, PowerRowsPlaceTheirIconsByCount)
{
    // These are the expected left edges of the icons for 0..5 spells. They stay within 75..377:
    // one icon sits near the middle, and five are spaced 65 pixels apart.
    const std::vector<int32_t> xs[6] = { {}, { 209 }, { 140, 273 }, { 75, 208, 341 }, { 75, 163, 251, 339 },
                                         { 75, 140, 205, 270, 335 } };
    for (int32_t count = 0; count <= 5; count++) {
        FillSurface(backbuffer, nullptr, 0x808080);     // the title is black
        DrawTypeSpellRow(100, 11 + count, " \xB7 SPELLS \xB7 ");
        std::vector<int32_t> found;
        // The scan runs along y 164 and records each x where a spell-icon cell begins, meaning its
        // left neighbour is not one.
        for (int32_t x = 0; x < 800; x++) {
            const Probe probe = CellAt(backbuffer, x, 125 + 39);
            if (probe.sheet == SHEET_SPELLICON && CellAt(backbuffer, x - 1, 125 + 39).sheet != SHEET_SPELLICON)
                found.push_back(x);
        }
        EXPECT_EQ(found, xs[count]) << count << " spells";
        const PixelRect title = Ink(backbuffer, { 0, 90, 800, 125 }, 0x808080);
        EXPECT_LT(title.left, title.right) << "the title, even with no spells";
        EXPECT_GE(title.left, 75);
        EXPECT_LE(title.right, 377);
        // Pixel (139, 132) falls between icons. A shading tile shows there only when the row has
        // any icon.
        EXPECT_EQ(CellAt(backbuffer, 139, 132).sheet == SHEET_TERRAIN, count > 0) << "the shading tiles, between icons";
    }
    // The icons are the spells' pictures, in slot order.
    EXPECT_EQ(CellAt(backbuffer, 75 + 39, 125 + 39), (Probe{ SHEET_SPELLICON, 21 }));
    EXPECT_EQ(CellAt(backbuffer, 335 + 39, 125 + 39), (Probe{ SHEET_SPELLICON, 25 }));
}

TEST_F(WidgetTest, AnIconUnderTheMouseShowsItsBox)
{
    // Type 15 holds four spells, Zap to Ward, with icons at 75, 163, 251 and 339. The point (168,
    // 130) therefore lands on Mend, and its box opens at (555, 210).
    PointAt(163 + 5, 125 + 5);      // on the second of four
    DrawTypeSpellRow(100, 15, "SPELLS");
    EXPECT_EQ(LayerAt(backbuffer, 555, 210, PATCH_RANGE), (Probe{ SHEET_TERRAIN, 195 }));
    EXPECT_TRUE(Inked({ 555, 210, 795, 240 }));
    ClearBackBuffer();
    PointAt(500, 500);
    // With the pointer away from every icon, no box is drawn, but type 17's two abilities still
    // take the two-icon places 140 and 273.
    DrawTypeAbilityRow(100, 17, "ABILITIES");
    EXPECT_EQ(LayerAt(backbuffer, 555, 210, PATCH_RANGE), (Probe{ SHEET_NONE, -1 }));
    EXPECT_EQ(CellAt(backbuffer, 140 + 39, 125 + 39), (Probe{ SHEET_SPELLICON, 1 })) << "Flying's picture";
    EXPECT_EQ(CellAt(backbuffer, 273 + 39, 125 + 39), (Probe{ SHEET_SPELLICON, 3 })) << "Tough's";
}

TEST_F(WidgetTest, UnitsForSaleAreDimmedWhenTheyCostTooMuch)
{
    // Each entry is type, x, y, and a last field set to 0 here. Type 10002 has no strings, so its
    // slot stays blank and an error is logged.
    buyable = { { 1, 100, 100, 0 }, { 3, 200, 100, 0 }, { 2, 300, 100, 0 }, { 10002, 400, 100, 0 } };
    // Type 1 (50) and type 2 (80) are drawn plainly, and type 3 (500) is drawn tinted. A unit is
    // dimmed only when its cost exceeds the gold.
    p[0].gold = 80;
    DrawBuyableIcons();
    EXPECT_EQ(LayerAt(backbuffer, 400, 100, PATCH_ICON), (Probe{ SHEET_NONE, -1 }));
    EXPECT_NE(log.find("ERROR: There is no unit type 10002 to show."), std::string::npos);
    EXPECT_EQ(LayerAt(backbuffer, 100, 100, PATCH_ICON), (Probe{ SHEET_UNITS, 1 }));
    EXPECT_EQ(LayerAt(backbuffer, 200, 100, PATCH_ICON), (Probe{ SHEET_UNITSTINT, 3 }));
    EXPECT_EQ(LayerAt(backbuffer, 300, 100, PATCH_ICON), (Probe{ SHEET_UNITS, 2 })) << "exactly affordable";
}

TEST_F(WidgetTest, AClickInTheShopsStripRefundsAndTheNextTakesItsPlace)
{
    currplayer = 0;
    p[0].gold = 10;
    // The strip's slots start at x 20, 60 and 100, each 40 wide. The fourth field of an entry is
    // the cell drawn. The press at (70, 550) hits slot 1, type 3, refunding 500 gold: 10 becomes
    // 510.
    p[0].bought = { { 1, 0, 0, 1 }, { 3, 0, 0, 3 }, { 2, 0, 0, 2 } };
    PointAt(60 + 10, 540 + 10, true);
    // The result is false while players exist. Once p is empty it returns true, as the end of this
    // test shows.
    EXPECT_FALSE(DrawShopBoughtUnits());
    EXPECT_EQ(p[0].gold, 510);
    ASSERT_EQ(p[0].bought.size(), 2u);
    EXPECT_EQ(p[0].bought[1].type, 2);
    EXPECT_EQ(LayerAt(backbuffer, 60, 540, PATCH_ICON), (Probe{ SHEET_UNITS, 2 })) << "drawn in the same frame";
    EXPECT_EQ(LayerAt(backbuffer, 100, 540, PATCH_ICON), (Probe{ SHEET_NONE, -1 }));
    EXPECT_FALSE(LeftButtonDown()) << "the press is used";

    // Held over three reads it refunds one unit all the same.
    PointAt(20 + 10, 540 + 10);
    // The scripted press stays down for three polls. Since the first pass uses up the press, only
    // one unit (type 1, 50 gold) is refunded.
    ScriptMouse(0, 0, 1, 3);
    for (int read = 0; read < 3; read++) {
        PollMouse(&mousex, &mousey);
        DrawShopBoughtUnits();
    }
    EXPECT_EQ(p[0].bought.size(), 1u);
    EXPECT_EQ(p[0].gold, 560);
    EXPECT_EQ(ScriptedMouseReads(), 3);

    // Without a press nothing changes.
    PointAt(20 + 10, 540 + 10);
    DrawShopBoughtUnits();
    EXPECT_EQ(p[0].bought.size(), 1u);
    EXPECT_EQ(p[0].gold, 560);
    p.clear();
    EXPECT_TRUE(DrawShopBoughtUnits());
}

TEST_F(WidgetTest, APressInTheDeploymentStripPicksAUnit)
{
    // Here no gold changes hands; a press only sets hoveritem to the slot's index. Slot 2 spans x
    // 100..139, so 139 picks it and 140 leaves the earlier choice.
    currplayer = 1;
    p[1].bought = { { 1, 0, 0, 7 }, { 3, 0, 0, 8 }, { 2, 0, 0, 9 } };
    hoveritem = 0;
    PointAt(100 + 39, 540 + 39);
    DrawBoughtUnits();
    EXPECT_EQ(hoveritem, 0);
    EXPECT_EQ(LayerAt(backbuffer, 100, 540, PATCH_ICON), (Probe{ SHEET_UNITS, 9 }));
    mousestate.buttons[0] = 0x80;
    DrawBoughtUnits();
    EXPECT_EQ(hoveritem, 2);
    EXPECT_EQ(p[1].bought.size(), 3u);
    PointAt(140, 540, true);
    DrawBoughtUnits();
    EXPECT_EQ(hoveritem, 2) << "past the last unit";
}

TEST_F(WidgetTest, CursorsAreCutAtTheScreensEdges)
{
    // A 40-pixel-tall cursor at x 790 keeps only 10 columns, 790..799, and rows 300..339.
    PointAt(790, 300);
    DrawCursor(1);
    EXPECT_EQ(CellAt(backbuffer, 790, 300), (Probe{ SHEET_ICONS, 1 }));
    EXPECT_EQ(CellAt(backbuffer, 799, 339), (Probe{ SHEET_ICONS, 1 }));
    EXPECT_EQ(Ink(backbuffer, { 0, 0, 800, 600 }).left, 790) << "10 pixels wide";
    ClearBackBuffer();
    PointAt(100, 580);
    // The unit cell is drawn in its icon patch, whose ink starts at row 596. Everything below row
    // 599 is cut.
    DrawCursorCell(17);
    EXPECT_EQ(CellAt(backbuffer, 107, 599), (Probe{ SHEET_UNITS, 17 }));
    EXPECT_EQ(Ink(backbuffer, { 0, 0, 800, 600 }).top, 596) << "its icon patch, cut at the bottom";
    ClearBackBuffer();
    // Cursor 40 lies past its sheet and is logged. Cell −3 draws nothing.
    DrawCursor(40);
    DrawCursorCell(-3);
    EXPECT_FALSE(Inked({ 0, 0, 800, 600 }));
    EXPECT_NE(log.find("ERROR: Cursor 40 lies outside its sheet."), std::string::npos);
}

} // namespace
