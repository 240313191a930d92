/*
 * Records every announcement the rules make as one line "kind arguments" in the global heard, by
 * installing an Announcer whose handlers only format their arguments. HearRules clears the log and
 * installs the recorder. The queries then filter by kind and strip prefixes, so tests compare
 * plain strings instead of hooking each callback. The vector is global so that machines.cpp can
 * save and restore it with each machine.
 */
#include "tests/game/support/heard.h"

#include "game/model/announce.h"

// Not static: machines.cpp saves and restores it per machine, and tests read it through the
// queries below.
std::vector<std::string> heard;

namespace {

std::string Num(int32_t n)
{
    return std::to_string(n);
}

void Hear(const std::string& kind, const std::string& what)
{
    // An announcement with no arguments, or an empty one, is stored as the bare kind; HeardOf
    // turns that back into an empty string.
    heard.push_back(what.empty() ? kind : kind + " " + what);
}

const Announcer recorder = {
    .feed = [](int32_t player, const std::string& text, uint32_t, int32_t) {
        Hear("feed", Num(player) + " " + text);
    },
    .sound = [](const std::string& name) { Hear("sound", name); },
    .effect = [](int32_t a, int32_t b, int32_t kind, int32_t first, uint8_t reverse, uint8_t clipped) {
        Hear("effect", Num(a) + " " + Num(b) + " " + Num(kind) + " " + Num(first) + " " + Num(reverse) + " "
                           + Num(clipped));
    },
    .damage = [](int32_t player, int32_t unit, int32_t number) {
        Hear("damage", Num(player) + " " + Num(unit) + " " + Num(number));
    },
    .pause = [](uint32_t ms) { Hear("pause", std::to_string(ms)); },
    .picture = [](int32_t player, int32_t unit) { Hear("picture", Num(player) + " " + Num(unit)); },
    .pictures = [] { Hear("pictures", ""); },
    .unitgone = [](int32_t id) { Hear("unitgone", Num(id)); },
    .minimap = [](int32_t viewer) { Hear("minimap", Num(viewer)); },
    .board = [] { Hear("board", ""); },
    .centre = [](int32_t x, int32_t y) { Hear("centre", Num(x) + " " + Num(y)); },
    .follow = [](int32_t x, int32_t y) { Hear("follow", Num(x) + " " + Num(y)); },
    .commanddone = [] { Hear("commanddone", ""); },
    .yourturn = [] { Hear("yourturn", ""); },
    .error = [](const std::string& title, const std::string& text, int32_t next) {
        Hear("error", title + " | " + text + " | " + Num(next));
    },
    .gameleft = [] { Hear("gameleft", ""); },
};

} // namespace

void HearRules()
{
    heard.clear();
    // The log is cleared before the recorder is installed, so lines from an earlier test never
    // show up.
    ListenToRules(&recorder);
}

void ClearHeard()
{
    heard.clear();
}

std::vector<std::string> HeardOf(const std::string& kind)
{
    std::vector<std::string> lines;
    const std::string prefix = kind + " ";
    for (const std::string& line : heard)
        if (line == kind)
            lines.push_back("");
        else if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

std::vector<std::string> HeardSounds()
{
    return HeardOf("sound");
}

std::vector<std::string> HeardFeed(int32_t player)
{
    std::vector<std::string> lines;
    // The trailing space keeps player 1 from matching lines of player 10: HeardOf("feed") gives
    // "10 hi", which does not start with "1 ".
    const std::string prefix = Num(player) + " ";
    for (const std::string& line : HeardOf("feed"))
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

HeardError LastHeardError()
{
    const std::vector<std::string> errors = HeardOf("error");
    // A next of -1 marks that no error was heard.
    if (errors.empty())
        return { "", "", -1 };
    const std::string& line = errors.back();
    // The title ends at the first separator and next begins after the last one, so a text that
    // contains " | " stays whole: "T | a | b | 3" gives T, "a | b" and 3.
    const size_t first = line.find(" | "), last = line.rfind(" | ");
    return { line.substr(0, first), line.substr(first + 3, last - first - 3), std::stoi(line.substr(last + 3)) };
}
