// A won game is over on every machine: nothing of it runs any more until it is left. On the host a
// player who leaves after the win passes no turn, and no word of the others moves a client's victory
// screen on, nor does the host's leaving; once left, the next game hears messages again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/states.h"
#include "game/model/turns.h"
#include "game/model/winner.h"
#include "game/net/builders.h"
#include "game/net/dispatch.h"
#include "game/net/link.h"
#include "game/net/lobby.h"
#include "game/net/socketevents.h"
#include "platform/socket.h"
#include "tests/game/model/rules_fixture.h"
#include "tests/game/support/heard.h"

namespace {

// Descriptor numbers no test opens: closing them does nothing.
enum : int32_t { ANN = 9031, HOSTLINK = 9032 };

class AfterTheWin : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        AddTestUnit(0, 5, 5);
        AddTestUnit(1, 9, 9);
    }

    // The game as the win left it: player 1 won at the start of his turn, the others' armies gone.
    static void Won()
    {
        p[0].units.clear();
        turnholder = currplayer = 1;
        DeclareWinner(1);
        TakeSentFrames();
        ClearHeard();
    }

    static void Receive(const std::string& request, int32_t socket)
    {
        ProcessMessage(request.substr(0, request.size() - 1), socket, 0);
    }
};

// The winner acknowledges the victory and leaves while his turn runs: the host stays on its victory
// screen, passes no turn, begins no day and tells nobody of it.
TEST_F(AfterTheWin, TheHostPassesNoTurnWhenTheWinnerLeaves)
{
    BecomeHost(0);
    p[1].socket = ANN;
    Won();
    ASSERT_EQ(gs, GAME_VICTORY);
    ConnectionBroken(ANN, 0);
    EXPECT_EQ(gs, GAME_VICTORY);
    EXPECT_EQ(turnholder, 1);
    EXPECT_TRUE(TakeSentFrames().empty());
    EXPECT_EQ(LastHeardError().next, -1);
    EXPECT_TRUE(ServerNextTurn(1));
    EXPECT_TRUE(TakeSentFrames().empty());
}

// A client's victory screen stays until its own "OK": no message of the host moves it on, and the
// host's leaving first is no lost connection.
TEST_F(AfterTheWin, AClientsVictoryScreenStaysUntilItsOwnOk)
{
    const struct {
        const char* name;
        std::string message;
    } words[] = {
        {"a new turn", BuildNextTurn(0)},
        {"the day's summary", BuildSetGs(GAME_DAYSUMMARYOPEN)},
        {"the day's next phase", BuildAdvanceDay()},
        {"a player dropped", BuildDropPlayer(1)},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(w.name);
        SetUp();
        BecomeClient(0);
        mainsocket = HOSTLINK;
        Won();
        gs = GAME_VICTORYSCREEN;
        const int32_t phase = turncount, holder = turnholder;
        const size_t players = p.size();
        Receive(w.message, HOSTLINK);
        EXPECT_EQ(gs, GAME_VICTORYSCREEN);
        EXPECT_EQ(turncount, phase);
        EXPECT_EQ(turnholder, holder);
        EXPECT_EQ(p.size(), players);
        EXPECT_EQ(LastHeardError().next, -1);
    }
    ConnectionBroken(HOSTLINK, 0);
    EXPECT_EQ(gs, GAME_VICTORYSCREEN);
    EXPECT_EQ(LastHeardError().next, -1);
    EXPECT_EQ(mainsocket, NO_SOCKET);
}

// Leaving the won game ends it here: the next game's messages are taken again.
TEST_F(AfterTheWin, TheNextGameIsHeardAgain)
{
    BecomeClient(0);
    mainsocket = HOSTLINK;
    Won();
    LeaveGame();
    EXPECT_EQ(gamewon, 0);
    // Joined to the next host.
    mainsocket = HOSTLINK;
    joinanswered = 1;
    Receive(BuildSetGs(GAME_WATCH), HOSTLINK);
    EXPECT_EQ(gs, GAME_WATCH);
}

} // namespace
