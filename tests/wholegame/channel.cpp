/*
 * The driver's side of the file channel. Send appends command lines to ctl/commands. ReadReplies
 * picks up ctl/replies from the offset it last reached and queues whole lines on the Peer. Expect
 * drains that queue until a line with the wanted prefix comes, and fails the run on an "error"
 * line or after REPLYSECONDS; Await, Look and Shot are built on it. Fail reports every peer's last
 * probe before the driver exits.
 */
#include "channel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

enum { REPLYSECONDS = 240 };

void ReadReplies(Peer& p)
{
    std::ifstream in(p.dir + "/ctl/replies", std::ios::binary);
    if (!in)
        return;
    // Reading starts where the last call stopped, and text after the last newline waits in partial
    // until the line is whole, so a line still being written is never queued in halves.
    in.seekg(p.read);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    p.read += (std::streamoff)text.size();
    p.partial += text;
    for (size_t end = p.partial.find('\n'); end != std::string::npos; end = p.partial.find('\n')) {
        p.replies.push_back(p.partial.substr(0, end));
        p.partial.erase(0, end + 1);
    }
}

} // namespace

std::vector<Peer> peers;
std::string shots;

int Probe::Num(const std::string& key, int fallback) const
{
    const auto it = fields.find(key);
    // A missing or empty field gives fallback, while text that is not a number gives atoi's 0.
    return it == fields.end() || it->second.empty() ? fallback : std::atoi(it->second.c_str());
}

std::string Probe::Text(const std::string& key) const
{
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

bool Probe::Point(const std::string& key, int* x, int* y) const
{
    const std::string t = Text(key);
    return !t.empty() && std::sscanf(t.c_str(), "%d,%d", x, y) == 2;
}

[[noreturn]] void Fail(const std::string& why)
{
    std::cout << "FAILED: " << why << std::endl;
    for (const Peer& p : peers)
        std::cout << "  " << p.name << ": last probe gs=" << p.last.Text("gs") << " day=" << p.last.Text("day")
                  << " phase=" << p.last.Text("phase") << std::endl;
    std::exit(1);
}

void Send(Peer& p, const std::string& line)
{
    std::ofstream out(p.dir + "/ctl/commands", std::ios::app);
    out << line << '\n';
}

std::string Expect(Peer& p, const std::string& prefix)
{
    const Clock::time_point end = Clock::now() + std::chrono::seconds(REPLYSECONDS);
    for (;;) {
        ReadReplies(p);
        while (!p.replies.empty()) {
            std::string line = p.replies.front();
            p.replies.pop_front();
            // Lines that match neither test are dropped, so a reply arriving ahead of its own
            // Expect is lost.
            if (line.rfind("error", 0) == 0)
                Fail(p.name + " did not understand: " + line);
            if (line.rfind(prefix, 0) == 0)
                return line;
        }
        if (Clock::now() > end)
            Fail(p.name + " never answered \"" + prefix + "\"");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Await(Peer& p, const std::string& condition)
{
    Send(p, "wait " + condition);
    Expect(p, condition);
}

const Probe& Look(Peer& p)
{
    // With seq 3 the reply is expected as "probe 3 gs=24 day=2 ..."; the trailing space keeps
    // "probe 3" from matching "probe 31", and the rising number keeps an older probe's answer from
    // being taken.
    const std::string tag = "probe " + std::to_string(++p.seq);
    Send(p, "wait frames 2");
    Send(p, tag);
    std::istringstream words(Expect(p, tag + " ").substr(tag.size() + 1));
    p.last.fields.clear();
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos)
            p.last.fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return p.last;
}

void Click(Peer& p, int x, int y)
{
    Send(p, "click " + std::to_string(x) + " " + std::to_string(y));
}

void Keys(Peer& p, const std::string& keys)
{
    Send(p, "keys " + keys);
}

void Shot(Peer& p, const std::string& name)
{
    static std::set<std::string> taken;
    // The key is peer name and shot name joined, shared by all peers, so a repeated shot sends
    // nothing.
    if (!taken.insert(p.name + name).second)
        return;
    const std::string path = shots + p.name + "-" + name + ".png";
    Send(p, "shot " + path);
    Expect(p, "shot " + path);
}

Peer& Host()
{
    return peers[0];
}

Peer& Named(const std::string& name)
{
    for (Peer& p : peers)
        if (p.name == name)
            return p;
    Fail("no player " + name);
}
