// The player at three keyboards: drives a host and two clients, each a real game program on the
// headless back end, through their screens with scripted keys and clicks (channel.h), from the intro to
// the victory screen and into a second game's lobby. The game ends one of the ways of endings.h, named
// on the command line; the players' moves are in moves.h, the game's course to its end in play.h.
//
//   wholegame_driver <ending> <shots folder> <host folder> <client folder> <client folder>
//
// Each folder holds the program's control files in ctl/. Exit code 0 when the game ran to its victory
// screen with every digest equal and the second game gathered, 1 otherwise.
#include <iostream>
#include <string>

#include "channel.h"
#include "endings.h"
#include "moves.h"
#include "play.h"

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: wholegame_driver <ending> <shots> <host dir> <client dir> <client dir>\n";
        return 2;
    }
    ending = FindEnding(argv[1]);
    if (!ending) {
        std::cerr << "no such ending: " << argv[1] << "\n";
        return 2;
    }
    shots = std::string(argv[2]) + "/wholegame-" + ending->name + "-";
    const char* names[3] = {"Hal", "Ann", "Bo"};
    for (int i = 0; i < 3; i++) {
        Peer p;
        p.name = names[i];
        p.dir = argv[3 + i];
        peers.push_back(p);
    }
    Arrive();
    SetUp();
    Play();
    Finish();
    return 0;
}
