// The host's last rival leaves the game: it ends on the host at once, whoever's turn it is, won while
// the host's warlord stands and over when it fell; no turn passes and no day begins after that. A
// player still standing, or still choosing his warlord, keeps the game going.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/state.h"
#include "game/model/states.h"
#include "game/model/turns.h"
#include "game/model/winner.h"
#include "game/net/builders.h"
#include "game/net/socketevents.h"
#include "tests/game/model/rules_fixture.h"
#include "tests/game/support/heard.h"

namespace {

// Descriptor numbers no test opens: closing them does nothing.
enum : int32_t { ANN = 9041, BO = 9042 };
enum : int32_t { HOST = 0, LEAVER = 1, OTHER = 2, NEUTRAL = 3, WARLORD = 2 };
enum Other { FALLEN, STANDS, CHOOSING };

class LastRival : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        MakeWorld(3, 20);
        BecomeHost(HOST);
        p[LEAVER].socket = ANN;
        p[OTHER].socket = BO;
        for (int32_t player = HOST; player <= OTHER; player++) {
            p[player].warlordtype = WARLORD;
            AddTestUnit(player, 2 + 5 * player, 2);
        }
        AddTestUnit(NEUTRAL, 15, 15);
        playersleft = 3;
        daycount = 2;
        turncount = 1;
        TakeSentFrames();
        ClearHeard();
    }

    static void Fall(int32_t player)
    {
        p[player].units.clear();
        playersleft--;
    }
};

TEST_F(LastRival, TheGameEndsOnTheHostAtOnceWhoeverTurnItIs)
{
    const struct Case {
        const char* name;
        bool hostfell;      // the host's warlord fell before
        Other other;        // the third player: not the last rival unless fallen
        int32_t turn;       // whose turn it is (-1: the players shop)
        int32_t screen;     // the host's screen then
    } cases[] = {
        {"in the leaver's turn", false, FALLEN, LEAVER, GAME_WATCH},
        {"in the host's own turn", false, FALLEN, HOST, GAME_UNITTURN},
        {"in the guards' turn", false, FALLEN, NEUTRAL, GAME_COMPUNIT},
        {"while the players shop", false, FALLEN, -1, GAME_SHOP},
        {"a fallen host, in the leaver's turn", true, FALLEN, LEAVER, GAME_WATCH},
        {"a fallen host, in the guards' turn", true, FALLEN, NEUTRAL, GAME_COMPUNIT},
        {"another still stands", false, STANDS, LEAVER, GAME_WATCH},
        {"a fallen host, another still stands", true, STANDS, NEUTRAL, GAME_COMPUNIT},
        {"another still chooses his warlord", false, CHOOSING, -1, GAME_SELECTWARLORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.hostfell)
            Fall(HOST);
        if (c.other == FALLEN)
            Fall(OTHER);
        if (c.other == CHOOSING) {
            // No warlord yet, so no units: he is still to come, not gone.
            p[OTHER].warlordtype = 0;
            p[OTHER].units.clear();
        }
        turnholder = currplayer = c.turn;
        gs = c.screen;
        ConnectionBroken(ANN, 0);
        const std::vector<SentFrame> sent = TakeSentFrames();
        std::vector<std::string> bodies;
        for (const SentFrame& f : sent)
            bodies.push_back(f.Body());
        if (c.other != FALLEN) {
            EXPECT_EQ(gamewon, 0);
            EXPECT_EQ(LastHeardError().next, c.screen);
            continue;
        }
        // The one left who is not the host, his warlord fallen, hears the leave and the win, or that
        // nobody won: the neutral side named, last of the records left.
        const std::vector<std::string> expected = {BuildDropPlayer(LEAVER), BuildWinner(c.hostfell ? NEUTRAL - 1 : HOST)};
        EXPECT_EQ(bodies, expected);
        EXPECT_EQ(gamewon, 1);
        const HeardError notice = LastHeardError();
        EXPECT_EQ(notice.title, "P1 has left the game.");
        EXPECT_EQ(notice.next, c.hostfell ? GAME_LEAVEGAME : GAME_VICTORY);
        if (!c.hostfell)
            EXPECT_EQ(winnername, "P0");
        else
            EXPECT_NE(notice.text.find("This game is over."), std::string::npos);
        // Nothing of the game runs on: no turn passes, no day begins.
        EXPECT_EQ(daycount, 2);
        EXPECT_EQ(turncount, 1);
        EXPECT_TRUE(ServerNextTurn(currplayer));
        EXPECT_TRUE(TakeSentFrames().empty());
        EXPECT_EQ(daycount, 2);
        gamewon = 0;
    }
}

} // namespace
