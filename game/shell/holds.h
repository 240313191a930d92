// Moments that pass too quickly to be photographed on a busy machine (the loading bar, the logo), held
// for a test of the real program until the test lets them go. GORVANEL_HOLD=<folder> turns it on: at
// each such moment the program logs "Held: <moment>." and waits until a file named <moment> is in the
// folder; a close request (a closed window, SIGTERM) ends the wait too. Without it nothing is held.
#pragma once
#include <string>

void HoldMomentsIn(const std::string& folder);  // from now on the moments are held for that folder ("" holds none)
void HoldMoment(const char* moment);            // waits here while the moment is held
