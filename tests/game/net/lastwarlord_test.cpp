// No game outlives its last warlord: once no human player's warlord stands, the host ends the game at
// once and tells every machine, and the last one standing wins as his rival's turn passes. Nothing of
// the game runs after the end: no turn, no day, no turn of the guards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/model/death.h"
#include "game/model/state.h"
#include "game/model/states.h"
#include "game/model/turns.h"
#include "game/model/winner.h"
#include "game/net/builders.h"
#include "game/net/kinds.h"
#include "game/net/socketevents.h"
#include "tests/game/model/rules_fixture.h"
#include "tests/game/support/heard.h"

namespace {

enum : int32_t { HAL = 0, ANN = 1, BO = 2, WARLORD = 2 };
// A descriptor number no test opens: closing it does nothing.
enum : int32_t { ANNSLINK = 9061 };

const char* const OVER = "over";    // the game ended with nobody's victory

class LastWarlord : public RulesTest {
protected:
    // humans players, each with his warlord, the neutral side with a guard; this machine the host.
    void Begin(int32_t humans)
    {
        MakeWorld(humans, 20);
        for (int32_t player = 0; player < humans; player++) {
            p[player].warlordtype = WARLORD;
            AddTestUnit(player, 2 + 5 * player, 2);
        }
        AddTestUnit(Neutral(), 15, 15);
        playersleft = humans;
        daycount = 2;
        turncount = 1;
        wincheck = humans > 1 ? 1 : 0;
    }

    static int32_t Neutral() { return (int32_t)p.size() - 1; }

    static void Fall(int32_t player)
    {
        p[player].units.clear();
        playersleft--;
    }

    // A warlord slain, his death resolved in the main loop's pass, as the host resolves it.
    static void Slay(int32_t player, int32_t killer)
    {
        KillUnit(player, 0, killer);
        ProcessDeaths();
    }
};

// The ending the host reached: OVER, the winner's name, or "" while the game goes on.
std::string HostsEnding()
{
    if (!gamewon)
        return "";
    return gs == GAME_VICTORY ? winnername : OVER;
}

std::vector<std::string> Bodies(const std::vector<SentFrame>& sent, int32_t player)
{
    std::vector<std::string> bodies;
    for (const SentFrame& f : sent)
        if (f.socket == TESTSOCKETBASE + player)
            bodies.push_back(f.Body());
    return bodies;
}

// In a game of three the end comes as the last warlords fall, however they fall; the one machine
// still watching (Bo's, or Ann's) hears it and shows the same end.
TEST_F(LastWarlord, TheGameEndsOnEveryMachineOnceNoRivalIsLeft)
{
    const struct Case {
        const char* name;
        int32_t fallen;             // a player out of the game before (-1: none)
        int32_t turn;               // whose turn it is
        int32_t watcher;            // the client that watches to the end
        std::function<void()> run;  // on the host
        std::string ending;         // OVER, the winner's name, or "": the game goes on
    } cases[] = {
        {"the last two fall in one turn of the guards", BO, 3, BO,
         [] {
             Slay(HAL, 3);
             EXPECT_EQ(HostsEnding(), "") << "Ann still stands";
             Slay(ANN, 3);
         },
         OVER},
        {"one falls to the guards, the other wins as their turn passes", BO, 3, BO,
         [] {
             Slay(HAL, 3);
             EndTurn();
         },
         "P1"},
        {"each kills the other's warlord", BO, ANN, BO,
         [] {
             KillUnit(HAL, 0, ANN);
             KillUnit(ANN, 0, HAL);
             ProcessDeaths();
         },
         OVER},
        {"the killer of the last rival wins as his turn ends", HAL, ANN, BO,
         [] {
             Slay(BO, ANN);
             EXPECT_EQ(HostsEnding(), "") << "her turn runs on";
             EndTurn();
         },
         "P1"},
        {"the killer of the last rival leaves before his turn ends", HAL, ANN, BO,
         [] {
             Slay(BO, ANN);
             p[ANN].socket = ANNSLINK;
             ConnectionBroken(ANNSLINK, 0);
         },
         OVER},
        {"the host kills the last rival", ANN, HAL, ANN,
         [] {
             Slay(BO, HAL);
             EndTurn();
         },
         "P0"},
        {"a warlord falls while two stand: the game goes on", -1, 3, BO,
         [] {
             Slay(HAL, 3);
             EndTurn();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Begin(3);
        if (c.fallen >= 0)
            Fall(c.fallen);
        turnholder = currplayer = c.turn;
        currunit = 0;
        gs = c.turn == 3 ? GAME_COMPUNIT : c.turn == HAL ? GAME_UNITTURN : GAME_WATCH;
        HostAndClient machines(c.watcher);
        machines.UseHost();
        c.run();
        EXPECT_EQ(HostsEnding(), c.ending);
        const int32_t day = daycount, phase = turncount;
        const std::vector<SentFrame> sent = TakeSentFrames();
        const std::vector<std::string> bodies = Bodies(sent, c.watcher);
        if (c.ending.empty()) {
            for (const std::string& body : bodies)
                EXPECT_NE(body[0], MSG_WINNER);
            continue;
        }
        // The end is the last word: no turn and no day after it, here or on the wire.
        ASSERT_FALSE(bodies.empty());
        EXPECT_EQ(bodies.back()[0], MSG_WINNER);
        if (c.ending == OVER) {
            EXPECT_NE(LastHeardError().text.find("This game is over."), std::string::npos);
            EXPECT_EQ(LastHeardError().next, GAME_LEAVEGAME);
        }
        EXPECT_TRUE(ServerNextTurn(currplayer));
        EXPECT_TRUE(TakeSentFrames().empty());
        EXPECT_EQ(daycount, day);
        EXPECT_EQ(turncount, phase);
        // The watching client ends the game alike.
        machines.UseClient();
        ClearHeard();
        DeliverToClient(sent, c.watcher);
        EXPECT_EQ(gamewon, 1);
        if (c.ending == OVER) {
            EXPECT_EQ(LastHeardError().title, "Game Over");
            EXPECT_EQ(LastHeardError().next, GAME_LEAVEGAME);
        } else {
            EXPECT_EQ(gs, GAME_VICTORY);
            EXPECT_EQ(winnername, c.ending);
        }
        gamewon = 0;
    }
}

// A game alone ends when the guards slay its warlord, or when he dies in his own attack: the notice
// that it is over, then the main menu; not a day of the guards more.
TEST_F(LastWarlord, AGameAloneEndsWhenItsWarlordFalls)
{
    for (const bool ownturn : {false, true}) {
        SCOPED_TRACE(ownturn ? "in his own turn" : "in the guards' turn");
        SetUp();
        Begin(1);
        turnholder = currplayer = ownturn ? HAL : Neutral();
        currunit = 0;
        gs = ownturn ? GAME_UNITTURN : GAME_COMPUNIT;
        Slay(HAL, Neutral());
        EXPECT_EQ(HostsEnding(), OVER);
        EXPECT_EQ(LastHeardError().title, "Game Over");
        EXPECT_EQ(LastHeardError().next, GAME_LEAVEGAME);
        EXPECT_EQ(daycount, 2);
        EXPECT_EQ(turncount, 1);
        EXPECT_TRUE(ServerNextTurn(currplayer));
        EXPECT_EQ(daycount, 2);
        EXPECT_EQ(turncount, 1);
        gamewon = 0;
    }
    // Alone and standing, he plays on: nobody to beat.
    SetUp();
    Begin(1);
    turnholder = currplayer = HAL;
    EXPECT_FALSE(ServerNextTurn(HAL));
    EXPECT_EQ(HostsEnding(), "");
}

} // namespace
