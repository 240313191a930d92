// The game's course from the first day to its end, round by round: each round the driver looks at every
// program still in the game, and one player acts. Whenever those programs are all quiet (each watching,
// waiting or in a unit turn the driver has not acted in yet, nothing left to send), their state digests
// must be equal.
//
// Every machine still in the game sees the victory screen (or, when nobody is to win, the notice that
// the game is over), and after each "OK" (the winner's first when a client wins, else in table order)
// the others still see it; each then reaches the main menu and stays there. A host left alone in the
// game is told at once, without a move of his: the victory, or, his warlord fallen, that the game is
// over. From the end on no turn passes and no day begins on any machine (whose turn it is and the day
// stay as the end left them).
#pragma once

// Plays the game to its end and each machine's "OK" there; fails the run when it goes apart, goes on
// past its last day or never ends.
void Play();
// Checks what the whole game did (its checkpoints, attacks and spells, the warlords' falls in the
// ending's order); then a second game gathers: the host hosts again and both clients join it (those who
// sat out the first game in the main menu too); then every program is told to quit.
void Finish();
