// The camps a placement wakes, over real loopback TCP: the host, which alone knows the camps and plays
// their guards, wakes the camp beside a placed unit whoever placed it, a client over his connection
// or the host itself through its door.
#include <gtest/gtest.h>

#include <string>

#include "game/model/queries.h"
#include "game/model/state.h"
#include "game/model/turns.h"
#include "game/net/builders.h"
#include "game/net/door.h"
#include "loopback.h"

namespace {

enum : int32_t { CLIENT = 1, NEUTRAL = 2, SOLDIER = 2 };

bool Awake(int32_t id)
{
    const UnitRef guard = FindUnit(id);
    return guard.player >= 0 && p[guard.player].units[guard.unit].alerted != 0;
}

TEST_F(LoopbackTest, APlacementWakesTheCampBesideItOnTheHostWhoeverPlacedIt)
{
    MakeTestCatalogue();
    const int port = Host();
    Peer peer;
    Join(peer, port);
    MakeTestMap(20);
    AddNeutralRecord();
    ASSERT_TRUE(p[NEUTRAL].neutral);
    // A camp of two guards beside the client's deployment area, another beside the host's.
    const struct {
        int32_t id, x, y;
        uint8_t camp;
    } guards[] = {{901, 5, 7, 1}, {902, 6, 8, 1}, {903, 14, 11, 2}};
    for (const auto& g : guards) {
        AddUnitWithId(NEUTRAL, g.id, g.x, g.y);
        p[NEUTRAL].units.back().group = g.camp;
    }
    p[0].startx = p[0].starty = 14;
    p[CLIENT].startx = p[CLIENT].starty = 4;
    p[CLIENT].gold = 1000;
    turncount = 0;

    // The client's morning turn: his placement next to the first camp comes over his connection.
    turnholder = currplayer = CLIENT;
    const std::string request = BuildDeployUnit(CLIENT, SOLDIER, 0x0101, 5, 6);
    peer.Send(Frame(request.substr(0, request.size() - 1)));
    // The host's copy of it, sent to everybody once it placed it.
    const std::string copy = peer.WaitFrame();
    ASSERT_GT(copy.size(), 1u) << "the host sent nothing for the client's placement";
    ASSERT_EQ(copy[1], request[0]) << "the host's answer to the placement is no copy of it";
    EXPECT_TRUE(Awake(901));
    EXPECT_TRUE(Awake(902)) << "the whole camp wakes";
    EXPECT_FALSE(Awake(903));

    // The host's own placement, next to the other camp.
    turnholder = currplayer = 0;
    p[0].bought.push_back({SOLDIER, 0, 0, SOLDIER});
    ASSERT_EQ(Deploy(0, SOLDIER, 14, 12), ACT_DONE);
    EXPECT_TRUE(Awake(903));
}

} // namespace
