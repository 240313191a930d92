// The handler of each message kind, called once the kind, the source and the length have been checked
// (dispatch.cpp's table names them). Each checks its fields' values before anything changes, and answers
// why it refused the message, REFUSED_NONE when it took it.
#pragma once
#include "game/net/kinds.h"

// The requests a player acts by, as the host checks and runs them: a joined player's over the network,
// and the host's own player's and the neutral side's through the door (door.h, source FROM_SELF).
// Where the host's own action differs from a client's (its units were paid for in its shop, it counts
// itself done by waiting, its claim to the win needs no army), the handler takes the host's own rule.
Refusal ObeyMoveRequest(const Incoming& in);
Refusal ObeyAttackRequest(const Incoming& in);
Refusal ObeySpellRequest(const Incoming& in);
Refusal ObeyBeginNextTurn(const Incoming& in);
Refusal ObeyWarlordSelected(const Incoming& in);
Refusal ObeyDoneShopping(const Incoming& in);
Refusal ObeyNextUnit(const Incoming& in);

// Joining.
Refusal HandleConnect(const Incoming& in);
Refusal HandleVersion(const Incoming& in);
Refusal HandleCreatePlayer(const Incoming& in);
// Lobby and set-up.
Refusal HandleDropPlayer(const Incoming& in);
Refusal HandleChat(const Incoming& in);
Refusal HandleSetGs(const Incoming& in);
Refusal HandleStop(const Incoming& in);
Refusal HandleMapData(const Incoming& in);
Refusal HandleWorldType(const Incoming& in);
Refusal HandleGameSetting(const Incoming& in);
Refusal HandleWinner(const Incoming& in);           // the host: a player's claim; a client: the host's word
Refusal HandleSetMoney(const Incoming& in);
Refusal HandleForceSetMoney(const Incoming& in);
// Play.
Refusal HandleCreateUnit(const Incoming& in);
Refusal HandleDeployUnit(const Incoming& in);       // the host: a player's placement; a client: the host's copy
Refusal HandleNextTurn(const Incoming& in);
Refusal HandleAdvanceDay(const Incoming& in);
Refusal HandleMove(const Incoming& in);
Refusal HandleUpgradeUnit(const Incoming& in);      // the host: its own player's upgrade; a client: the host's
Refusal HandleAttack(const Incoming& in);
Refusal HandleCastSpell(const Incoming& in);
Refusal HandleResist(const Incoming& in);
Refusal HandleKillUnit(const Incoming& in);
Refusal HandleAddExperience(const Incoming& in);
