/*
 * Prepares and clears the shared state of the network tests, and gives them small builders for
 * bytes, frames, players, units, maps and a catalogue. SetUp captures the debug log, points rules
 * at the test, seeds random with 1, resets game state, catalogue, send queue and receive buffers,
 * and loads a string module built in memory. TearDown undoes each of these and stops the log
 * capture last.
 */
#include "nettest.h"

#include <map>

#include "common/module.h"
#include "game/model/announce.h"
#include "tests/game/support/heard.h"
#include "game/model/catalogue.h"
#include "game/model/localplayer.h"
#include "game/model/state.h"
#include "game/model/strings.h"
#include "game/net/link.h"
#include "game/net/receive.h"
#include "game/net/sendqueue.h"
#include "game/model/states.h"
#include "game/shell/debuglog.h"
#include "game/model/names.h"
#include "game/model/outbox.h"
#include "game/net/carrier.h"
#include "platform/random.h"

namespace {

// Writes the low byte first: 0x01020304 goes in as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((uint8_t)(v >> (8 * i)));
}

// Lays out a header of magic, version, count and a zero word, then one entry of id, offset and
// length per string, then the texts back to back.
Module* MakeStringModule(const std::map<uint32_t, std::string>& strings)
{
    std::vector<uint8_t> bytes;
    PutU32(bytes, MODULE_MAGIC);
    PutU32(bytes, MODULE_VERSION);
    PutU32(bytes, (uint32_t)strings.size());
    PutU32(bytes, 0);
    // Text starts after the header and the whole entry table: with the five strings SetUp passes,
    // that is MODULE_HEADERSIZE plus five MODULE_STRINGENTRY.
    uint32_t offset = MODULE_HEADERSIZE + MODULE_STRINGENTRY * (uint32_t)strings.size();
    for (const auto& [id, text] : strings) {
        PutU32(bytes, id);
        PutU32(bytes, offset);
        PutU32(bytes, (uint32_t)text.size());
        offset += (uint32_t)text.size();
    }
    // std::map walks the ids in ascending order both times, so each text lands at the offset its
    // entry gave it.
    for (const auto& entry : strings)
        bytes.insert(bytes.end(), entry.second.begin(), entry.second.end());
    return OpenModuleFromBytes(bytes);
}

} // namespace

void NetTest::SetUp()
{
    CaptureDebugLog(&log);
    HearRules();
    CarryRulesPosts();
    SeedRandom(1);
    ResetGameState();
    ResetCatalogue();
    ClearSendQueue();
    ClearReceiveBuffers();
    SetSendFunction(nullptr);
    stringmodule = MakeStringModule({{50003, "4417"}, {63210, "1"}, {63211, "2"}, {63212, "3"}, {63213, "4"}});
    ASSERT_NE(stringmodule, nullptr);
    gs = GAME_LOBBY;
    shownames = 1;
    playername = "Tester";
    netport = 0;
}

void NetTest::TearDown()
{
    NetCleanup();
    ClearSendQueue();
    ClearReceiveBuffers();
    SetSendFunction(nullptr);
    UnloadStringModule();
    ResetGameState();
    ResetCatalogue();
    CaptureDebugLog(nullptr);
    ListenToRules(nullptr);
    PostRulesTo(nullptr);
}

std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    // Each value keeps only its low byte, so 0 goes in as a real zero byte.
    for (const int b : bytes)
        s.push_back((char)(uint8_t)b);
    return s;
}

std::string Frame(const std::string& body)
{
    // The length byte counts itself, the body and the closing ';': a body of 8 bytes gets 10.
    std::string frame(1, (char)(uint8_t)(body.size() + 2));
    return frame + body + ';';
}

void AddTestPlayer(const char* name, int32_t socket, bool host)
{
    // AddPlayer returns the new count, so the new player is the last one.
    const int32_t count = AddPlayer();
    ASSERT_GT(count, 0);
    SetPlayerName(p[count - 1], name);
    p[count - 1].socket = socket;
    p[count - 1].hostplayer = host;
}

void AddUnitWithId(int32_t player, int32_t id, int32_t x, int32_t y)
{
    Unit unit = BlankUnit();
    unit.id = id;
    unit.x = x;
    unit.y = y;
    unit.type = 1;
    p[player].units.push_back(unit);
}

void MakeTestMap(int32_t size)
{
    map.assign(size, std::vector<MapSquare>(size, MapSquare{}));
    mapsize = size;
}

void MakeTestCatalogue()
{
    unittypecount = 3;
    SpellInfo atunit{};
    atunit.number = 1;
    atunit.target = 1;
    SpellInfo atsquare{};
    atsquare.number = 2;
    atsquare.target = 4;
    spells = {atunit, atsquare};
    spellcount = 2;
    // Type 2 can be bought and deployed; type 3 is the one warlord type.
    buyable = {{2, 0, 0, 0}};
    warlordtypes[0] = 3;
    warlordtypecount = 1;
}
