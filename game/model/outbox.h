// What the rules decide that the other machines must hear: the host's outcomes for every client, a
// client's own news for the host. The rules post each message here in the order they decide it and go
// on; how it travels is the network's, which installs its outbox at start (as the screens install the
// rules' listener). Until then, and in the rules' own tests, an outbox that sends nothing (or one that
// records) takes them. Ids are unit ids, x and y squares on the map, players indexes in p.
#pragma once
#include <cstdint>

struct Outbox {
    void (*setgs)(int32_t state);                               // every machine goes to a screen state
    void (*createcomputerplayer)(int32_t newest, int32_t created);  // the neutral side joined
    void (*createunit)(int32_t player, int32_t type, int32_t id, int32_t x, int32_t y);
    void (*nextturn)(int32_t player);                           // the turn passes to player
    void (*advanceday)();                                       // the day phase moves on
    void (*move)(int32_t id, int32_t x, int32_t y);
    void (*movewithexperience)(int32_t id, int32_t x, int32_t y, int32_t experience);
    void (*upgradeunit)(int32_t id);                            // tried on every machine alike
    void (*attack)(int32_t attacker, int32_t target, const int32_t masks[4]);   // the combat's trigger masks
    void (*castatunit)(int32_t caster, int32_t target, int32_t spell, int32_t kind);
    void (*castatsquare)(int32_t caster, int32_t x, int32_t y, int32_t spell, int32_t kind);
    void (*resist)(int32_t target, int32_t caster, int32_t spell);
    void (*killunit)(int32_t id, int32_t killer);
    void (*addexperience)(int32_t id, int32_t amount);          // a look's gain, earned on its owner's machine
    void (*forcesetmoney)(int32_t player, int32_t gold);
    void (*winner)(int32_t player);                             // the game ends: his win (the neutral's: nobody's)
};

extern const Outbox* outbox;        // never null
extern const Outbox unsentoutbox;   // takes everything and sends nothing

void PostRulesTo(const Outbox* box);    // null: the one that sends nothing

inline void PostSetGs(int32_t state) { outbox->setgs(state); }
inline void PostCreateComputerPlayer(int32_t newest, int32_t created) { outbox->createcomputerplayer(newest, created); }
inline void PostCreateUnit(int32_t player, int32_t type, int32_t id, int32_t x, int32_t y)
{
    outbox->createunit(player, type, id, x, y);
}
inline void PostNextTurn(int32_t player) { outbox->nextturn(player); }
inline void PostAdvanceDay() { outbox->advanceday(); }
inline void PostMove(int32_t id, int32_t x, int32_t y) { outbox->move(id, x, y); }
inline void PostMoveWithExperience(int32_t id, int32_t x, int32_t y, int32_t experience)
{
    outbox->movewithexperience(id, x, y, experience);
}
inline void PostUpgradeUnit(int32_t id) { outbox->upgradeunit(id); }
inline void PostAttack(int32_t attacker, int32_t target, const int32_t masks[4]) { outbox->attack(attacker, target, masks); }
inline void PostCastAtUnit(int32_t caster, int32_t target, int32_t spell, int32_t kind)
{
    outbox->castatunit(caster, target, spell, kind);
}
inline void PostCastAtSquare(int32_t caster, int32_t x, int32_t y, int32_t spell, int32_t kind)
{
    outbox->castatsquare(caster, x, y, spell, kind);
}
inline void PostResist(int32_t target, int32_t caster, int32_t spell) { outbox->resist(target, caster, spell); }
inline void PostKillUnit(int32_t id, int32_t killer) { outbox->killunit(id, killer); }
inline void PostAddExperience(int32_t id, int32_t amount) { outbox->addexperience(id, amount); }
inline void PostForceSetMoney(int32_t player, int32_t gold) { outbox->forcesetmoney(player, gold); }
inline void PostWinner(int32_t player) { outbox->winner(player); }
