// The hot keys of the acting unit on a client, whose choice of the unit goes to the host and comes back:
// a press is read once wherever it falls against that round trip, an empty slot's and a stored one's.
#include <gtest/gtest.h>

#include <string>

#include "game/model/state.h"
#include "game/model/turns.h"
#include "game/screens/states.h"
#include "game/shell/debuglog.h"
#include "platform/input.h"
#include "platform/inputscript.h"
#include "tests/game/screens/playscreen.h"

namespace {

const char* const EMPTYSLOT = "Couldn't find the unit called";

class HotKeys : public PlayScreenTest {
protected:
    void SetUp() override
    {
        PlayScreenTest::SetUp();
        CaptureDebugLog(&log);
    }
    void TearDown() override
    {
        CaptureDebugLog(nullptr);
        PlayScreenTest::TearDown();
    }

    // Player 1's turn with two units; player 0 hosts.
    void MakeTurn()
    {
        MakeGame(2, 12);
        Put(1, 2, 2, Buyable(0));
        Put(1, 4, 4, Buyable(0));
        Put(0, 9, 9, Buyable(0));
        currplayer = turnholder = 1;
    }

    // On player 1's own machine his first unit acts, and "W" has just taken the second, whose choice
    // is on its way to the host.
    void ChooseTheSecondUnit(HostAndClient& machines)
    {
        machines.UseClient();
        currunit = 0;
        gs = GAME_UNITTURN;
        Tap(KEY_W);
        Frames(2);
        ASSERT_EQ(gs, GAME_UNITTURN);
        ASSERT_EQ(currunit, 1);
        log.clear();
    }

    size_t Count(const std::string& text) const
    {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            n++;
        return n;
    }

    std::string log;
};

// Where the press falls: after the choice came back, while it is at the host, or in the frame it
// comes back in.
enum When { AFTERECHO, ATHOST, WITHECHO };

TEST_F(HotKeys, AnEmptySlotsKeyPressedAroundAClientsUnitChoiceIsReadOnce)
{
    const struct {
        const char* name;
        When when;
    } cases[] = {
        {"after the choice came back", AFTERECHO},
        {"while the choice is at the host", ATHOST},
        {"in the frame the choice comes back in", WITHECHO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTurn();
        HostAndClient machines(1);
        ChooseTheSecondUnit(machines);
        if (c.when == ATHOST) {
            Tap(KEY_0);
            Frames(1);
        }
        machines.ClientToHost();
        if (c.when == WITHECHO)
            Tap(KEY_0);
        ASSERT_FALSE(machines.HostToClient().empty());
        if (c.when == AFTERECHO)
            Tap(KEY_0);
        Frames(3);
        EXPECT_EQ(Count(EMPTYSLOT), 1u);
        EXPECT_EQ(gs, GAME_UNITTURN);
        EXPECT_EQ(currunit, 1);
    }
}

// A hot key tapped right after the key that hands the turn to the next unit, before the frame that
// takes that unit: the frame that only looks for the unit reads no key, so the hot key waits for the
// new unit's first frame and is read there once.
TEST_F(HotKeys, AHotKeyTappedRightAfterTheNextUnitsKeyIsReadOnceByTheNextUnit)
{
    const struct {
        const char* name;
        uint8_t key;
    } cases[] = {
        {"W: on to the next unit", KEY_W},
        {"Space: this unit is done", KEY_SPACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTurn();
        HostAndClient machines(1);
        machines.UseClient();
        currunit = 0;
        gs = GAME_UNITTURN;
        log.clear();
        Tap(c.key);
        Tap(KEY_0);
        Frames(4);
        EXPECT_EQ(Count(EMPTYSLOT), 1u);
        EXPECT_EQ(gs, GAME_UNITTURN);
        EXPECT_EQ(currunit, 1);
        ClearInputScript();
    }
}

// A slot the acting unit was stored in (Ctrl) recalls it once: the recall is one choice of the unit,
// sent to the host once.
TEST_F(HotKeys, AStoredSlotsKeyRecallsItsUnitOnce)
{
    MakeTurn();
    HostAndClient machines(1);
    ChooseTheSecondUnit(machines);
    ScriptKeys({KEY_LCONTROL, KEY_0});
    Frames(1);
    machines.ClientToHost();
    machines.HostToClient();
    Tap(KEY_W);
    Frames(2);
    ASSERT_EQ(currunit, 0);
    machines.ClientToHost();
    machines.HostToClient();
    log.clear();
    Tap(KEY_0);
    Frames(3);
    EXPECT_EQ(Count("Found unit: 1"), 1u);
    EXPECT_EQ(Count(EMPTYSLOT), 0u);
    EXPECT_EQ(currunit, 1);
    const std::vector<SentFrame> sent = machines.ClientToHost();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Body()[0], '.');
}

} // namespace
