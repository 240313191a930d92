// What a test driving the headless program through its control channel may read of it, as a person
// reads the screen: one line of "key=value" words. Only reads; nothing here changes the game.
//
//   gs, you, cp, cu, holder, phase, day     the screen state, the local player's index, the current
//                                           player and unit, the turn holder, the day phase and count
//   players, units, gold, warlords          records in p, the local player's units and gold, warlord types
//   digest, queue                           the game state's digest (hex), frames waiting to be sent
//   mouse, active                           where the game's cursor points ("x,y", frame pixels); 1 while
//                                           the game has the foreground, 0 in the background
//   winner                                  the winner's name (victory screen)
//   ended                                   1 once the game has ended here, won or over (0 or 1)
//   frames                                  the passes of the game's loop so far
//   presents, rows, band, waits, wakes      the window's meter (platform/window.h, WindowCounts): frames
//                                           presented, rows passed on, the last one's band ("top,bottom"),
//                                           waits for a message and those a post from another thread ended
// and where a player would click or which key he would press (screen pixels, "x,y"):
//   cheapest, caster                        the shop: the cheapest unit type he can pay for, and the
//                                           cheapest of those that cast at enemy units
//   legal                                   deployment: a square the selected unit may be placed on
//   target                                  unit turn: an enemy the acting unit may attack
//   spell, spelltarget                      unit turn: a usable spell's icon, and an enemy it may take
//   step                                    unit turn: L, R, U or D towards the nearest unit of another side
//   guardstep                               unit turn: the same towards the nearest of the neutral guards
//   warlord                                 unit turn: 1 when the acting unit is the warlord
#pragma once
#include <string>

std::string ProbeLine();
