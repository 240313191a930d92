/*
 * Supplies the outbox that sends nothing: each slot of unsentoutbox is an empty function of
 * matching shape, and outbox starts there until PostRulesTo installs another.
 */
#include "game/model/outbox.h"

namespace {

void NoOne(int32_t) {}
void NoPair(int32_t, int32_t) {}
void NoTriple(int32_t, int32_t, int32_t) {}
void NoFour(int32_t, int32_t, int32_t, int32_t) {}
void NoFive(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void NoMasks(int32_t, int32_t, const int32_t[4]) {}
void Nothing() {}

} // namespace

const Outbox unsentoutbox = {
    .setgs = NoOne,
    .createcomputerplayer = NoPair,
    .createunit = NoFive,
    .nextturn = NoOne,
    .advanceday = Nothing,
    .move = NoTriple,
    .movewithexperience = NoFour,
    .upgradeunit = NoOne,
    .attack = NoMasks,
    .castatunit = NoFour,
    .castatsquare = NoFive,
    .resist = NoTriple,
    .killunit = NoPair,
    .addexperience = NoPair,
    .forcesetmoney = NoPair,
    .winner = NoOne,
};

const Outbox* outbox = &unsentoutbox;

void PostRulesTo(const Outbox* const box)
{
    // Null falls back to it, so the inline Post wrappers can call through outbox unchecked.
    outbox = box ? box : &unsentoutbox;
}
