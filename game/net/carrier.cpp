/*
 * Sends the rules' outgoing messages over the network. Each handler builds a message body with its
 * matching builder and passes it to Everyone. AdvanceDay instead sends only its kind code.
 * networkoutbox binds these handlers to the Outbox fields by name. CarryRulesPosts hands that
 * table to PostRulesTo, so from then on the rules' posts travel as network messages.
 */
#include "game/net/carrier.h"

#include <cstdint>
#include <string>

#include "game/model/outbox.h"
#include "game/net/builders.h"
#include "game/net/kinds.h"
#include "game/net/routing.h"

namespace {

// Every message of the rules goes as SendToPlayer's player -1 routes it: the host's to every joined
// human, a client's to the host.
void Everyone(const std::string& body)
{
    SendToPlayer(body, -1);
}

void SetGs(int32_t state) { Everyone(BuildSetGs(state)); }
void CreateComputerPlayer(int32_t newest, int32_t created) { Everyone(BuildCreateComputerPlayer(newest, created)); }
void CreateUnit(int32_t player, int32_t type, int32_t id, int32_t x, int32_t y)
{
    Everyone(BuildCreateUnit(player, type, id, x, y));
}
void NextTurn(int32_t player) { Everyone(BuildNextTurn(player)); }
// This message has no body beyond its kind, so it goes out through SendCode.
void AdvanceDay() { SendCode(MSG_ADVANCEDAY, -1); }
void Move(int32_t id, int32_t x, int32_t y) { Everyone(BuildMove(id, x, y)); }
void MoveWithExperience(int32_t id, int32_t x, int32_t y, int32_t experience)
{
    Everyone(BuildMoveWithExperience(id, x, y, experience));
}
void UpgradeUnit(int32_t id) { Everyone(BuildUpgradeUnit(id)); }
void Attack(int32_t attacker, int32_t target, const int32_t masks[4]) { Everyone(BuildAttack(attacker, target, masks)); }
void CastAtUnit(int32_t caster, int32_t target, int32_t spell, int32_t kind)
{
    Everyone(BuildCastSpellAtUnit(caster, target, spell, kind));
}
void CastAtSquare(int32_t caster, int32_t x, int32_t y, int32_t spell, int32_t kind)
{
    Everyone(BuildCastSpellAtSquare(caster, x, y, spell, kind));
}
void Resist(int32_t target, int32_t caster, int32_t spell) { Everyone(BuildResist(target, caster, spell)); }
void KillUnit(int32_t id, int32_t killer) { Everyone(BuildKillUnit(id, killer)); }
void AddExperience(int32_t id, int32_t amount) { Everyone(BuildAddExperience(id, amount)); }
void ForceSetMoney(int32_t player, int32_t gold) { Everyone(BuildForceSetMoney(player, gold)); }
void Winner(int32_t player) { Everyone(BuildWinner(player)); }

// The table has static storage, so the pointer CarryRulesPosts hands out stays valid for the
// program's whole run.
const Outbox networkoutbox = {
    .setgs = SetGs,
    .createcomputerplayer = CreateComputerPlayer,
    .createunit = CreateUnit,
    .nextturn = NextTurn,
    .advanceday = AdvanceDay,
    .move = Move,
    .movewithexperience = MoveWithExperience,
    .upgradeunit = UpgradeUnit,
    .attack = Attack,
    .castatunit = CastAtUnit,
    .castatsquare = CastAtSquare,
    .resist = Resist,
    .killunit = KillUnit,
    .addexperience = AddExperience,
    .forcesetmoney = ForceSetMoney,
    .winner = Winner,
};

} // namespace

// Installs the network handlers as the rules' outbox. Posts made before this call do not go
// through this table.
void CarryRulesPosts()
{
    PostRulesTo(&networkoutbox);
}
