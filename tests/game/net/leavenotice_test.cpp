// The notice of a player who left a game that goes on. The host's leaving ends the game with a screen
// of its own, and a client takes no drop of the host's record: on every machine the one who left was
// not the host, and the notice says only that the game goes on, leaving open nothing that is known.
#include <gtest/gtest.h>

#include <string>

#include "game/model/state.h"
#include "game/model/states.h"
#include "game/model/turns.h"
#include "game/net/builders.h"
#include "game/net/frame.h"
#include "game/net/link.h"
#include "game/net/receive.h"
#include "game/net/socketevents.h"
#include "tests/game/model/rules_fixture.h"
#include "tests/game/support/heard.h"

namespace {

enum : int32_t { ANN = 9051, BO = 9052 };
enum : int32_t { HOST = 0, LEAVER = 1, OTHER = 2, NEUTRAL = 3 };

class LeaveNotice : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        MakeWorld(3, 20);
        for (int32_t player = HOST; player <= OTHER; player++)
            AddTestUnit(player, 2 + 5 * player, 2);
        AddTestUnit(NEUTRAL, 15, 15);
        playersleft = 3;
        turncount = 1;
    }
};

TEST_F(LeaveNotice, EveryMachineIsToldOnlyThatTheGameGoesOn)
{
    const struct Case {
        const char* machine;
        bool host;
        const char* text;
    } cases[] = {
        {"the host", true, "A player has left the game.  Gameplay may continue normally."},
        {"a client", false, "A player has left the game.  Gameplay may continue normally."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        SetUp();
        gs = GAME_WATCH;
        turnholder = currplayer = OTHER;
        if (c.host) {
            BecomeHost(HOST);
            p[LEAVER].socket = ANN;
            p[OTHER].socket = BO;
            TakeSentFrames();
            ClearHeard();
            ConnectionBroken(ANN, 0);
        } else {
            BecomeClient(OTHER);
            ClearHeard();
            const std::string frame = BuildFrame(BuildDropPlayer(LEAVER));
            ReceiveBytes(mainsocket, (const uint8_t*)frame.data(), frame.size());
        }
        ASSERT_EQ(p.size(), 3u);
        const HeardError notice = LastHeardError();
        EXPECT_EQ(notice.title, "P1 has left the game.");
        EXPECT_EQ(notice.text, c.text);
        EXPECT_EQ(notice.next, GAME_WATCH);
    }
}

} // namespace
