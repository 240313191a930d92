// Private chat lines between three game processes over loopback TCP: a host and two clients, each its
// own process with the game's network, dispatcher and debug log, in the host's lobby. Each sends one
// private line: the host to Ann, Ann to the host, Bo to Ann (the host only relays it); then the host
// says "#end" to everybody. Each machine then checks what it received, byte for byte, and its own log:
// a private line reaches its sender (back from the host) and its addressee, and no other machine
// receives or logs its text.
//
//   gorvanel_private host <game dir> <port file> <log file>
//   gorvanel_private ann|bo <game dir> <port> <log file>
//
// A client writes "<log file>.joined" once it joined. Exit code 0 when everything this machine received and logged is as it must be, 1 otherwise (with
// the reasons on stderr).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/main/winmain.h"
#include "game/model/localplayer.h"
#include "game/model/state.h"
#include "game/model/states.h"
#include "game/net/builders.h"
#include "game/net/carrier.h"
#include "game/net/dispatch.h"
#include "game/net/frame.h"
#include "game/net/kinds.h"
#include "game/net/link.h"
#include "game/net/lobby.h"
#include "game/net/sendqueue.h"
#include "game/net/socketevents.h"
#include "game/screens/listener.h"
#include "game/screens/states.h"
#include "game/shell/debuglog.h"
#include "platform/socket.h"
#include "platform/window.h"
#include "process.h"

namespace {

enum { MAXPASSES = 20000 };     // 1 ms of waiting for the network a pass: 20 s at most
enum : int32_t { HAL = 0, ANN = 1, BO = 2 };

const char* const names[3] = {"Hal", "Ann", "Bo"};
// Each machine's private line: its words and its addressee.
const struct Line {
    const char* words;
    int32_t to;
} lines[3] = {
    {"secret to two", ANN},
    {"ann to hal only", HAL},
    {"bo to ann only", ANN},
};

int32_t role = HAL;
std::map<int, std::string> received;    // every byte received, by socket
std::set<int32_t> heardfrom;            // host: the players whose private line arrived
bool ended = false;                     // the host's "#end" arrived

int CapturedReceive(int socket, void* buffer, int size, int* error)
{
    const int n = SocketReceive(socket, buffer, size, error);
    if (n > 0)
        received[socket].append((const char*)buffer, (size_t)n);
    return n;
}

void Observe(const std::string& text, int32_t sender)
{
    if (text.empty() || text[0] != MSG_CHAT)
        return;
    if (text.find("#end") != std::string::npos)
        ended = true;
    else if (ishost)
        heardfrom.insert(sender);
}

// The frame of player from's private line, as its sender builds it.
std::string PrivateFrame(int32_t from)
{
    return BuildFrame(BuildChat(from, lines[from].to, std::string(names[from]) + " (private): " + lines[from].words));
}

std::string EndFrame()
{
    return BuildFrame(BuildChat(HAL, PUBLICCHAT, "Hal: #end"));
}

// The chat frames of a stream of frames (each led by its length byte).
std::vector<std::string> ChatFrames(const std::string& bytes)
{
    std::vector<std::string> frames;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = (uint8_t)bytes[at];
        if (length < 2 || at + length > bytes.size())
            break;
        if (bytes[at + 1] == MSG_CHAT)
            frames.push_back(bytes.substr(at, length));
        at += length;
    }
    return frames;
}

std::string joinedmark;                 // a client writes this file once it joined

// In place of the screens' frame: a client that joined enters the lobby, and says so.
void Frame()
{
    if (!ishost && you != NOSTAMP && gs == GAME_CONNECTING) {
        gs = GAME_LOBBY;
        std::ofstream(joinedmark) << "joined\n";
    }
}

bool Pass()
{
    PumpSockets(SendQueueEmpty() ? 1 : 0);
    int code = 0;
    return MainLoopPass(Frame, &code);
}

// Runs passes until done() holds; false when it never did.
template <class Done>
bool RunUntil(Done done)
{
    for (int pass = 0; pass < MAXPASSES; pass++) {
        if (done())
            return true;
        if (Pass())
            return false;
    }
    return done();
}

int32_t IndexOf(const char* name)
{
    for (size_t i = 0; i < p.size(); i++)
        if (std::string(p[i].name) == name)
            return (int32_t)i;
    return -1;
}

// Everybody in the lobby as Hal, Ann and Bo (in that order); each machine sends its private line; the
// host, once both clients' lines arrived, says "#end"; the clients wait for it and leave, the host for
// their leaving.
std::string Play()
{
    if (!RunUntil([] { return p.size() == 3 && you != NOSTAMP; }))
        return "the three players never met";
    if (IndexOf("Hal") != HAL || IndexOf("Ann") != ANN || IndexOf("Bo") != BO)
        return "the players are not in the order Hal, Ann, Bo";
    std::string words = lines[role].words;
    SendChat(words, lines[role].to);
    if (ishost) {
        if (!RunUntil([] { return heardfrom.size() == 2; }))
            return "the clients' private lines never arrived";
        std::string end = "#end";
        SendChat(end, PUBLICCHAT);
        if (!RunUntil([] { return p.size() == 1; }))
            return "the clients never left";
        return "";
    }
    if (!RunUntil([] { return ended; }))
        return "the host's #end never arrived";
    // Leaving: the host sees the connection close.
    NetCleanup();
    return "";
}

// What this machine must have received and logged.
std::vector<std::string> Check(const std::string& logtext)
{
    std::vector<std::string> faults;
    std::string all;
    for (const auto& [socket, bytes] : received)
        all += bytes;
    // The chat frames received, in any order: the host's come from two connections.
    std::multiset<std::string> got;
    for (const auto& [socket, bytes] : received)
        for (const std::string& frame : ChatFrames(bytes))
            got.insert(frame);
    std::multiset<std::string> expected;
    if (role == HAL) {
        expected = {PrivateFrame(ANN), PrivateFrame(BO)};
    } else if (role == ANN) {
        expected = {PrivateFrame(HAL), PrivateFrame(ANN), PrivateFrame(BO), EndFrame()};
    } else {
        expected = {PrivateFrame(BO), EndFrame()};
    }
    if (got != expected) {
        std::ostringstream why;
        why << "received chat frames:";
        for (const std::string& frame : got)
            why << " [" << LogText(frame) << "]";
        why << "; expected:";
        for (const std::string& frame : expected)
            why << " [" << LogText(frame) << "]";
        faults.push_back(why.str());
    }
    for (int32_t from = HAL; from <= BO; from++) {
        const bool reader = role == from || role == lines[from].to;
        const std::string words = lines[from].words;
        // The host relays Bo's line to Ann: its bytes pass through it, its text is not logged there.
        if (!reader && role != HAL && all.find(words) != std::string::npos)
            faults.push_back("received \"" + words + "\", a private line of " + names[from]);
        if (reader != (logtext.find(words) != std::string::npos))
            faults.push_back(std::string(reader ? "did not log " : "logged ") + "\"" + words + "\", a private line of "
                             + names[from] + " to " + names[lines[from].to]);
    }
    return faults;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string who = argc == 5 ? argv[1] : "";
    if (who != "host" && who != "ann" && who != "bo") {
        std::cerr << "usage: gorvanel_private host <game dir> <port file> <log file>\n"
                     "       gorvanel_private ann|bo <game dir> <port> <log file>\n";
        return 2;
    }
    role = who == "host" ? HAL : who == "ann" ? ANN : BO;
    const std::string where = argv[3];
    const std::filesystem::path portpath = std::filesystem::absolute(where);
    const std::filesystem::path logpath = std::filesystem::absolute(argv[4]);
    joinedmark = logpath.string() + ".joined";
    std::filesystem::current_path(argv[2]);
    ShowRulesOnScreen();
    CarryRulesPosts();
    OpenDebugLog(logpath.c_str());
    if (StartHeadlessGame(who))
        return 1;
    playername = names[role];
    SetMessageObserver(Observe);
    SetReceiveFunction(CapturedReceive);
    if (role == HAL ? HostOnFreePort(portpath.string()) : JoinOnPort(who, std::atoi(where.c_str())))
        return 1;
    const std::string failed = Play();
    NetCleanup();
    CloseDebugLog();
    StopPlatform();
    if (!failed.empty()) {
        std::cerr << who << ": " << failed << '\n';
        return 1;
    }
    std::ifstream log(logpath);
    const std::string logtext((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    const std::vector<std::string> faults = Check(logtext);
    for (const std::string& fault : faults)
        std::cerr << who << ": " << fault << '\n';
    return faults.empty() ? 0 : 1;
}
