/*
 * Lets one process act as both host and client by copying every game global into a MachineState
 * and back. HostAndClient keeps the inactive machine's state saved. Switching first saves the live
 * globals into their own slot and then loads the other machine. Frames queued on one machine are
 * taken from the send queue and fed to the other through DoMessage, so the real dispatcher handles
 * them.
 */
#include "tests/game/support/machines.h"

#include "game/model/ids.h"
#include "game/model/localplayer.h"
#include "game/model/state.h"
#include "game/model/turns.h"
#include "game/model/winner.h"
#include "game/net/dispatch.h"
#include "game/net/link.h"
#include "game/model/names.h"
#include "game/model/states.h"
#include "tests/game/support/heard.h"
#include "tests/game/support/world.h"

MachineState SaveMachine()
{
    // Copies each global into the struct. Every global saved here also has to be restored in
    // LoadMachine, or it would carry over from one machine to the other when switching.
    MachineState s;
    s.players = p;
    s.currplayer = currplayer;
    s.currunit = currunit;
    s.ishost = ishost;
    s.map = map;
    s.mapsize = mapsize;
    s.turncount = turncount;
    s.daycount = daycount;
    s.shoppers = shoppers;
    s.playersleft = playersleft;
    s.nextsizeattime = nextsizeattime;
    s.needredraw = needredraw;
    s.autofocus = autofocus;
    s.shownames = shownames;
    s.deathlist = deathlist;
    s.upgradequeue = upgradequeue;
    s.you = you;
    s.unitidhigh = unitidhigh;
    s.unitidlow = unitidlow;
    s.turnholder = turnholder;
    s.gs = gs;
    s.returngs = returngs;
    s.mainsocket = mainsocket;
    s.sendqueues = sendqueues;
    // The heard log travels with the machine, so each side's announcements stay apart.
    s.heard = heard;
    s.gamewon = gamewon;
    s.winnername = winnername;
    return s;
}

void LoadMachine(const MachineState& s)
{
    p = s.players;
    currplayer = s.currplayer;
    currunit = s.currunit;
    ishost = s.ishost;
    map = s.map;
    mapsize = s.mapsize;
    turncount = s.turncount;
    daycount = s.daycount;
    shoppers = s.shoppers;
    playersleft = s.playersleft;
    nextsizeattime = s.nextsizeattime;
    needredraw = s.needredraw;
    autofocus = s.autofocus;
    shownames = s.shownames;
    deathlist = s.deathlist;
    upgradequeue = s.upgradequeue;
    you = s.you;
    unitidhigh = s.unitidhigh;
    unitidlow = s.unitidlow;
    turnholder = s.turnholder;
    gs = s.gs;
    returngs = s.returngs;
    mainsocket = s.mainsocket;
    sendqueues = s.sendqueues;
    heard = s.heard;
    gamewon = s.gamewon;
    winnername = s.winnername;
    // Runs after every global has been replaced, as PlaySide does after changing you and the
    // sockets.
    DropLocalPlayerCache();
}

std::vector<SentFrame> TakeSentFrames()
{
    std::vector<SentFrame> frames;
    // Frames are copied out before ClearSendQueue, so the returned list outlives the emptied
    // queue.
    for (const OutgoingMessage& m : QueuedMessages())
        frames.push_back(SentFrame{ m.frame, m.socket });
    ClearSendQueue();
    return frames;
}

void DeliverToClient(const std::vector<SentFrame>& frames, int32_t player)
{
    for (const SentFrame& f : frames)
        if (f.socket == TESTSOCKETBASE + player)
            DoMessage(f.frame, mainsocket, 0);
}

std::vector<Refusal> DeliverToHost(const std::vector<SentFrame>& frames, int32_t player)
{
    std::vector<Refusal> answers;
    for (const SentFrame& f : frames)
        answers.push_back(DoMessage(f.frame, p[player].socket, 0));
    return answers;
}

HostAndClient::HostAndClient(int32_t player) : clientplayer(player)
{
    // The client is built and saved first. BecomeHost then leaves the live globals as the host,
    // which matches onhost starting true.
    BecomeClient(player);
    client = SaveMachine();
    BecomeHost(0);
    host = SaveMachine();
}

void HostAndClient::UseHost()
{
    if (onhost)
        return;
    // While onhost is false the live globals belong to the client, so they are saved into client
    // before host replaces them; without this, everything done on the client would be lost.
    client = SaveMachine();
    LoadMachine(host);
    onhost = true;
}

void HostAndClient::UseClient()
{
    if (!onhost)
        return;
    host = SaveMachine();
    LoadMachine(client);
    onhost = false;
}

std::vector<SentFrame> HostAndClient::HostToClient()
{
    UseHost();
    // Taken while the host is live, because the send queue is a global that switches along with
    // the machine.
    const std::vector<SentFrame> frames = TakeSentFrames();
    UseClient();
    DeliverToClient(frames, clientplayer);
    return frames;
}

std::vector<SentFrame> HostAndClient::ClientToHost()
{
    UseClient();
    const std::vector<SentFrame> frames = TakeSentFrames();
    UseHost();
    // The refusals DeliverToHost returns are not kept; only the frames are returned.
    DeliverToHost(frames, clientplayer);
    return frames;
}
