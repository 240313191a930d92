// A player's moves, screen by screen: from the intro into a lobby, the game's set-up, and once in the
// game one decision at a time on whatever screen waits for him (the shop, the deployment, his units'
// turn, the boxes and summaries), all by keys and clicks where a person would press them.
#pragma once
#include <cstddef>

#include "channel.h"

// Attacks and spells made through the screens.
extern int attacks, casts;
// Whose turn the host holds once the last player left, as it was before he went: the holder's index
// moves down when his record went before it, and none holds it when it was the leaver's own.
extern int holderafterleave;

// From the main menu into the host's lobby: the host hosts, the first clients join, each typing the
// address or taking the one the entry keeps from his last join.
void Gather(size_t joining);
// From the intro to the main menu, and into the lobby.
void Arrive();
// The host starts the game with $600; everybody chooses his warlord in table order.
void SetUp();
// One decision for a player whose screen waits for him; true when he did something. In his units'
// turn he acts only when every program is quiet.
bool Act(Peer& p, const Probe& probe, bool quiet);
// What a player does besides his game: leaving it, or, watching the others play, a look at the options.
bool ActBesides(Peer& p, const Probe& probe, bool quiet);
