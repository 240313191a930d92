/*
 * Holds the listener the rules speak to. The silent Announcer's entries ignore their arguments.
 * The pointer starts at the silent listener, and ListenToRules replaces it, going back to the
 * silent one when given null, so the inline Announce helpers call through it without a check.
 */
#include "game/model/announce.h"

namespace {

void NoFeed(int32_t, const std::string&, uint32_t, int32_t) {}
void NoName(const std::string&) {}
void NoEffect(int32_t, int32_t, int32_t, int32_t, uint8_t, uint8_t) {}
void NoUnitNumber(int32_t, int32_t, int32_t) {}
void NoMs(uint32_t) {}
void NoPair(int32_t, int32_t) {}
void NoOne(int32_t) {}
void Nothing() {}
void NoError(const std::string&, const std::string&, int32_t) {}

} // namespace

const Announcer silentannouncer = {
    .feed = NoFeed,
    .sound = NoName,
    .effect = NoEffect,
    .damage = NoUnitNumber,
    .pause = NoMs,
    .picture = NoPair,
    .pictures = Nothing,
    .unitgone = NoOne,
    .minimap = NoOne,
    .board = Nothing,
    .centre = NoPair,
    .follow = NoPair,
    .commanddone = Nothing,
    .yourturn = Nothing,
    .error = NoError,
    .gameleft = Nothing,
};

const Announcer* announcer = &silentannouncer;

void ListenToRules(const Announcer* const listener)
{
    announcer = listener ? listener : &silentannouncer;
}
