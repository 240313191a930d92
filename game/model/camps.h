// The neutral camps: the guards the host places round each gold mine before the warlords are chosen
// (one camp a mine, numbered in turn), and the camps a deployed unit alerts.
#pragma once
#include <cstdint>

extern int32_t campcounter;                 // the camp number of the guards placed last

// Host: one guard of the neutral side (index neutral) for the mine at (mx, my), out of budget points:
// a type drawn from the neutral point list worth 2 to min(budget, cap) + 1 points, on a free square
// next to the mine, in camp campcounter and not alerted; now and then queued for an upgrade. The
// points it cost (twice its value when upgraded), or 0 when no type or no square was found.
int32_t PlaceGuard(int32_t neutral, int32_t mx, int32_t my, int32_t budget, int32_t cap);
// Host: the next camp number, then the guards of the first mine of minelist (a budget drawn from the
// tuning numbers, spent guard by guard) and that mine off the list. False, with only the camp number
// changed, when no mine is left or the last record is not the neutral side.
bool GuardNextMine();
// A unit just deployed on (x, y): its own camp wakes, and every camp that a short flood from each of
// the eight squares round it reaches. Every machine runs it as it makes the unit (the host as it takes
// the placement, whoever placed it, each client with the host's copy). Only the host knows which guard
// belongs to which camp (the guards come to the clients without it), so the guards wake there, where
// they are played.
void AlertCampsRoundDeployment(int32_t x, int32_t y);
