// The handler of each message kind, called by ProcessMessage once the kind, the source and the length
// have been checked. Each handler checks its fields' values before anything changes.
#pragma once
#include "game/net/kinds.h"
#include "platform/socket.h"

// The requests a player acts by, as the host checks and runs them: the handlers of their kinds call
// these, and so does the host's door (door.h) for its own player and the neutral side. False when the
// request was refused, or its rule refused it (a step that could not be taken is sent all the same).
bool ObeyMoveRequest(const Incoming& in);
bool ObeyAttackRequest(const Incoming& in);
bool ObeySpellRequest(const Incoming& in);
bool ObeyBeginNextTurn(const Incoming& in);
bool ObeyWarlordSelected(const Incoming& in);
bool ObeyDeployUnit(const Incoming& in);
bool ObeyDoneShopping(const Incoming& in);
bool ObeyWinner(const Incoming& in);
bool ObeyNextUnit(const Incoming& in);
// A request the host's door ran for its own player or the neutral side: it came on no connection. Where
// the host's own action differs from a client's (its units were paid for in its shop, it counts itself
// done by waiting, its claim to the win needs no army), the handler takes the host's own rule for it.
inline bool FromDoor(const Incoming& in)
{
    return in.socket == NO_SOCKET;
}

// Joining.
void HandleConnect(const Incoming& in);
void HandleVersion(const Incoming& in);
void HandleCreatePlayer(const Incoming& in);
// Lobby and set-up.
void HandleDropPlayer(const Incoming& in);
void HandleChat(const Incoming& in);
void HandleSetGs(const Incoming& in);
void HandleStop(const Incoming& in);
void HandleMapData(const Incoming& in);
void HandleWorldType(const Incoming& in);
void HandleWarlordSelected(const Incoming& in);
void HandleGameSetting(const Incoming& in);
void HandleDoneShopping(const Incoming& in);
void HandleWinner(const Incoming& in);
void HandleSetMoney(const Incoming& in);
void HandleForceSetMoney(const Incoming& in);
// Play.
void HandleCreateUnit(const Incoming& in);
void HandleDeployUnit(const Incoming& in);
void HandleBeginNextTurn(const Incoming& in);
void HandleNextTurn(const Incoming& in);
void HandleAdvanceDay(const Incoming& in);
void HandleMoveRequest(const Incoming& in);
void HandleMove(const Incoming& in);
void HandleNextUnit(const Incoming& in);
void HandleUpgradeUnit(const Incoming& in);
void HandleAttackRequest(const Incoming& in);
void HandleAttack(const Incoming& in);
void HandleSpellRequest(const Incoming& in);
void HandleCastSpell(const Incoming& in);
void HandleResist(const Incoming& in);
void HandleKillUnit(const Incoming& in);
void HandleAddExperience(const Incoming& in);
