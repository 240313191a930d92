// The door of the player actions the screens and the computer player take: the choice of the acting
// unit, a move, an attack, a cast, the end of a turn, the warlord choice, a deployed unit, the end of
// shopping, the claim to the win and the keyboard's upgrade. The action is the request a client sends
// for it (builders.h). On a client the request goes to the host, whose answer decides; on the host it
// meets the checks of a received message (dispatch.h: its kind must be one the host's own player may
// send, at its length) and runs at once by the handler that obeys a client's request, as sent by the
// acting player. So an action and its request cannot drift apart, and the host trusts its own screens
// and its computer player no more than a client, save where its own action differs by rule
// (handlers.h). What the host decides by itself (the neutral camps, the days, the deaths) is no
// player's action and does not pass here.
#pragma once
#include <cstdint>
#include <string>

#include "game/model/refusals.h"

// What became of an action: any other value is the host's refusal (Refusal), a step refused by its
// rule included (that step is still sent: every machine refuses it alike).
enum : int32_t {
    ACT_SENT = -1,              // a client sent it to the host
    ACT_DONE = REFUSED_NONE,    // the host ran it
};

int32_t Act(const std::string& request, int32_t player);    // player: who acts (ActingPlayer())
inline bool ActRefused(int32_t acted) { return acted > ACT_DONE; }
// Who this machine acts for: on the host the player whose turn it plays (its own or the neutral side's),
// on a client its own player.
int32_t ActingPlayer();
// The placement of a bought unit of type at (x, y) by player: on the host the unit stands there when
// it answers ACT_DONE; a client's comes with the host's copy. A type no client hears of is refused on one.
// The camps round the square wake where the unit is made (AlertCampsRoundDeployment).
int32_t Deploy(int32_t player, int32_t type, int32_t x, int32_t y);
// The request of a cast of spell by unit (cp, cu) at (a, b): a unit (player, index) or a square, by the
// spell's target kind.
std::string SpellRequest(int32_t cp, int32_t cu, int32_t a, int32_t b, int32_t spell);
