// Every text of the playing screens reads clearly where it is drawn (readabilitytest.h): the warlords
// and the shop, a unit's turn with its panels, tips and boxes, the board's texts on every kind of land
// and over units, the deployment, the day's summary and the victory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/model/catalogue.h"
#include "game/model/mapgen.h"
#include "game/model/names.h"
#include "game/model/state.h"
#include "game/model/winner.h"
#include "game/net/lobby.h"
#include "game/screens/states.h"
#include "game/view/board.h"
#include "game/view/feed.h"
#include "game/view/text.h"
#include "platform/clock.h"
#include "tests/game/screens/readabilitytest.h"

namespace {

TEST_F(Readability, TheWarlordsAndTheShop)
{
    MakeRealGame(2, 30, 7);
    p[0].startx = 8;
    p[0].starty = 8;
    gs = GAME_PREWARLORD;
    Frames(1);
    const int32_t row = 490 / std::max(warlordtypecount, 1);
    // Every warlord's description ends above the place where a power's information box opens.
    for (int32_t w = 0; w < warlordtypecount; w++) {
        Click(100, 50 + w * row + row / 2);
        Park();
        Frames(1);
        int32_t bottom = 0;
        for (const DrawnText& t : Record())
            if (t.rect.top == 296)
                bottom = std::max(bottom, t.ink.bottom);
        EXPECT_GT(bottom, 296) << "warlord " << w;
        EXPECT_LE(bottom, 400) << "warlord " << w << "'s description runs under the power's box";
    }
    Click(100, 50 + row + row / 2);
    Frames(1);
    MoveTo(560, 180);       // over its first spell: the info box
    Frames(2);
    Check("warlords");

    Put(0, 8, 8, Warlord(0));
    p[0].gold = 600;
    gs = GAME_PRESHOP;
    Frames(1);
    Click(buyable[3].iconx + 20, buyable[3].icony + 20);
    Frames(1);
    Click(690, 425);        // bought once
    Frames(2);
    Park();
    Frames(1);
    Check("shop");
    // The power rows: the information box of the first power in each row, beside them.
    int32_t boxes = 0;
    for (const int32_t y : { 282, 358 })
        for (const int32_t x : { 95, 160, 229 }) {
            MoveTo(x, y);
            Frames(1);
            const std::vector<DrawnText> drawn = Record();
            if (std::none_of(drawn.begin(), drawn.end(), [](const DrawnText& t) { return t.rect.left >= 555; }))
                continue;
            Judge("shop power box at " + std::to_string(x) + "," + std::to_string(y), drawn);
            boxes++;
            break;
        }
    EXPECT_GT(boxes, 0);
}

TEST_F(Readability, ThePlayingScreens)
{
    MakeRealGame(2, 30, 7);
    const int32_t archer = Put(0, 15, 15, Buyable(4));
    const int32_t warlord = Put(0, 14, 14, Warlord(0));
    Put(0, 16, 16, Buyable(2));
    Put(1, 17, 14, Buyable(0));
    Put(1, 19, 15, Warlord(1));
    ASSERT_FALSE(spells.empty());
    p[0].units[warlord].spells[0] = 0;      // any spell: its tool tip is what is read
    p[0].units[warlord].mana = 10;

    ActWith(archer);
    Park();
    Frames(40);     // the meters filled under their figures
    Check("unit turn");
    MoveTo(ScreenX(17), ScreenY(14));     // the enemy's square panel
    Frames(2);
    Check("square panel");

    ActWith(warlord);
    MoveTo(675, 540);                       // the spell's icon: its tool tip
    Frames(2);
    Check("spell tip");
    MoveTo(25, 50);                         // the Attack button: its help box
    Frames(2);
    Check("command tip");

    gs = GAME_MENUOPEN;
    returngs = GAME_UNITTURN;
    Park();
    Frames(2);
    Check("in-game menu");

    gs = GAME_OPTIONSOPEN;
    returngs = GAME_UNITTURN;
    Frames(3);
    Check("options");

    gs = GAME_UNITTURN;
    Frames(1);
    gs = GAME_ENDTURNOPEN;
    Frames(2);
    Check("end turn");
}

TEST_F(Readability, BoardTextOnEveryLand)
{
    // The texts drawn over the board, on every kind of land and over units: the feed's lines in the
    // colours the game writes them in, and the health line of a unit without abilities, which lies
    // outside its information box.
    const struct {
        uint8_t terrain, extra;
        const char* name;
    } lands[] = {
        { TERRAIN_OPEN, 0, "open" }, { TERRAIN_OPEN, 3, "open 3" }, { TERRAIN_TREES, 0, "trees" },
        { TERRAIN_ROUGH, 0, "rough" }, { TERRAIN_MINE, MINENOBODY, "mine" }, { TERRAIN_DEPOSIT, 0, "deposit" },
        { TERRAIN_CROSSING, 0, "crossing" }, { TERRAIN_RIVER, RIVER_LEFT | RIVER_RIGHT, "river" },
        { TERRAIN_SITE, 0, "site" },
    };
    for (const auto& land : lands) {
        SCOPED_TRACE(land.name);
        TearDown();
        SetUp();
        MakeGame(2, 30);
        for (std::vector<MapSquare>& column : map)
            for (MapSquare& s : column) {
                s.terrain = land.terrain;
                s.extra = land.extra;
            }
        const int32_t archer = Put(0, 15, 15, Buyable(4));
        // Units wherever the feed's lines fall.
        for (int32_t x = 0; x < mapsize; x++)
            for (int32_t y = 0; y < mapsize; y++)
                if (ScreenX(x) > 300 && ScreenY(y) > 380 && ScreenY(y) < 520)
                    Put(1, x, y, Buyable(0));
        const int32_t enemy = Put(1, 17, 14, Buyable(0));
        for (int32_t& a : p[1].units[enemy].abilities)
            a = -1;
        RebuildBoardImage();
        messages.clear();
        for (const uint32_t colour : { (uint32_t)COLOUR_WHITE, playercolours[0], playercolours[1], playercolours[2],
                                       playercolours[3], playercolours[4], playercolours[5] })
            messages.push_back(FeedMessage{ "Sir Hal's Archer attacks the Goblin Raider", colour, GetTicks() });
        ActWith(archer);
        MoveTo(ScreenX(17), ScreenY(14));
        Frames(2);
        const std::vector<DrawnText> drawn = Record();
        ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const DrawnText& t) { return t.text.find("health remaining") != std::string::npos; }));
        Judge(std::string("board on ") + land.name, drawn);
        for (const std::string& onunit : TextsOnUnits(drawn))
            ADD_FAILURE() << land.name << ": " << onunit;
    }
}

TEST_F(Readability, TheDeployment)
{
    // The caption at the top of the board, with units under it.
    MakeRealGame(2, 30, 7);
    p[0].startx = 15;
    p[0].starty = 15;
    Put(0, 15, 15, Warlord(0));
    for (const size_t k : { 2, 5 })
        p[0].bought.push_back(buyable[k]);
    gs = GAME_BEGINDEPLOY;
    Frames(3);
    ASSERT_EQ(gs, GAME_DEPLOY);
    int32_t under = 0;
    for (int32_t x = 0; x < mapsize; x++)
        for (int32_t y = 0; y < mapsize; y++)
            if (ScreenY(y) < 40 && ScreenX(x) > 250 && ScreenX(x) < 550) {
                Put(1, x, y, Buyable(0));
                under++;
            }
    ASSERT_GT(under, 0);
    MoveTo(ScreenX(13), ScreenY(16));
    Frames(2);
    const std::vector<DrawnText> drawn = Record();
    Judge("deployment", drawn);
    for (const std::string& onunit : TextsOnUnits(drawn))
        ADD_FAILURE() << "deployment: " << onunit;
}

TEST_F(Readability, TheDaySummaryAndTheVictory)
{
    MakeRealGame(3, 30, 7);
    startgold = 600;
    for (int32_t day = 0; day < 3; day++) {
        for (int32_t i = 0; i < 3; i++) {
            if (day == 0)
                Put(i, 5 + 8 * i, 5, Warlord(i));
            p[i].gold = 600 - 90 * day + 40 * i;
            p[i].kills = day * (i + 1) / 2;
        }
        gs = GAME_DAYSUMMARYOPEN;
        Frames(1);
    }
    Park();
    Frames(2);
    Check("day summary");
    // The headings keep off the graph's frame, (395, 95) to (795, 595).
    for (const DrawnText& t : Record())
        EXPECT_TRUE(t.ink.right <= 394 || t.ink.bottom <= 94) << "'" << t.text << "' reaches the graph's frame at " << t.ink.right;

    DeclareWinner(0);
    Frames(3);
    ASSERT_EQ(gs, GAME_VICTORYSCREEN);
    Check("victory");
}

} // namespace
