#include "game/screens/setupsteps.h"

#include "game/model/camps.h"
#include "game/model/catalogue.h"
#include "game/model/ids.h"
#include "game/model/localplayer.h"
#include "game/model/mapgen.h"
#include "game/model/outbox.h"
#include "game/model/players.h"
#include "game/model/queries.h"
#include "game/model/rangemarks.h"
#include "game/model/setup.h"
#include "game/model/sight.h"
#include "game/model/state.h"
#include "game/model/strids.h"
#include "game/model/strings.h"
#include "game/model/turns.h"
#include "game/net/builders.h"
#include "game/net/door.h"
#include "game/net/lobby.h"
#include "game/screens/states.h"
#include "game/shell/debuglog.h"
#include "game/shell/music.h"
#include "game/view/board.h"
#include "game/view/unitpicture.h"
#include "game/view/geometry.h"
#include "game/view/minimap.h"
#include "platform/clock.h"

namespace {

enum { WARLORDSIGHT = 70 };
enum { DEPLOYBUDGET = 50, FIRSTUNITBUDGET = 20 };     // the range marks' budgets of the legal area

int32_t LocalPlayer()
{
    return YouToInt();
}

} // namespace

void CreateMapStep()
{
    if (ishost)
        GenerateMap();
}

void SendMapStep()
{
    if (ishost)
        SendNextMapRow();
}

void CreateNeutralsStep()
{
    if (!ishost)
        return;
    ResetReadyFlags();
    AddComputerPlayer();
    minelist.clear();
    for (int32_t x = 0; x < mapsize; x++)
        for (int32_t y = 0; y < mapsize; y++)
            if (map[x][y].terrain == TERRAIN_MINE)
                minelist.push_back(MineSquare{x, y});
    mapattempts = 0;
    gs = GAME_PLACENEUTRALS;
}

void PlaceNeutralsStep()
{
    if (!ishost)
        return;
    shoppers = 0;
    for (Player& player : p)
        player.shopped = 0;
    if (GuardNextMine())
        return;
    gs = GAME_PREWARLORD;
    PostSetGs(GAME_PREWARLORD);
    ResetReadyFlags();
}

void PreWarlordStep()
{
    hoveritem = 0;
    currplayer = 0;
    gs = GAME_SELECTWARLORD;
}

bool ChooseWarlord(int32_t warlord, int32_t player)
{
    const int32_t local = LocalPlayer();
    debuglog << "ChooseWarlord: YouToInt()=" << local << '\n';
    if (!IsValidPlayer(local))
        return false;
    // The host places it at once (and tells every client); a client's comes with the host's answer.
    if (ActRefused(Act(BuildWarlordSelected(player, warlord, unitidhigh * 256 + unitidlow), player)))
        return false;
    const int32_t x = p[local].startx, y = p[local].starty;
    RevealSight(local, x, y, WARLORDSIGHT);
    // The usual 20 x 13 squares round the camp: a taller view would run under the panels.
    CenterView(x, y);
    gs = GAME_WAITSERVER;
    return false;
}

void WaitServerStep()
{
    const int32_t local = YouToInt(true, true);
    if (IsValidPlayer(local) && !p[local].units.empty())
        gs = GAME_PRESHOP;
}

void PreShopStep()
{
    // The day count and the turn holder are shared: they change on the messages every machine gets,
    // not on this screen, which only some machines reach and each at its own time.
    const int32_t local = LocalPlayer();
    hoveritem = -1;
    gs = GAME_SHOP;
    if (!IsValidPlayer(local) || p[local].units.empty()) {
        gs = GAME_WAITPLAYERS;
        Act(BuildDoneShopping(), local);
    }
    StopAllSongs();
}

bool BuyUnit(int32_t entry)
{
    const int32_t local = LocalPlayer();
    if (entry < 0 || (size_t)entry >= buyable.size() || !IsValidPlayer(local))
        return true;
    const int32_t price = GetResNumber((uint32_t)(buyable[entry].type % TYPESPERLEVEL + STR_UNITCOST));
    if (price > p[local].gold)
        return true;
    p[local].gold -= price;
    p[local].bought.push_back(buyable[entry]);
    return false;
}

bool DoneShopping()
{
    const int32_t local = LocalPlayer();
    RebuildMinimap(local, 1);
    RedrawUnitPictures();
    RebuildBoardImage();
    int32_t first = -1;
    for (size_t i = 0; i < p.size() && first < 0; i++)
        if (!p[i].units.empty() || p[i].firstshop)
            first = (int32_t)i;
    if (first >= 0)
        p[first].firstshop = 0;
    // Only the host deploys at once. A client first in the table (the host's army is gone) deploys when
    // the day's first turn names him, as every other client does: deploying now, he would play a turn
    // the host never gave him.
    if (first >= 0 && first == local && ishost) {
        gs = GAME_BEGINDEPLOY;
        return false;
    }
    Act(BuildDoneShopping(), local);
    gs = GAME_WAITPLAYERS;
    return false;
}

void BeginDeployStep()
{
    gs = GAME_SHADEMAP;
}

void ShadeMapStep()
{
    const int32_t local = LocalPlayer();
    gs = GAME_PREPAREDEPLOY;
    if (!IsValidPlayer(local) || map.empty())
        return;
    const Player& player = p[local];
    FollowSquare(player.startx, player.starty);
    debuglog << "p[YouToInt()].pt.x=" << player.startx << "\np[YouToInt()].pt.y=" << player.starty
             << "\nShading map for player " << local << '\n';
    ClearRange();
    MarkRange(player.startx, player.starty, DEPLOYBUDGET);
    if (!player.units.empty())
        MarkRange(player.units[0].x, player.units[0].y, FIRSTUNITBUDGET);
}

void PrepareDeployStep()
{
    const int32_t local = LocalPlayer();
    debuglog << "Calling PrepareDeploy(" << local << ");\n";
    if (!PrepareDeploy(local)) {
        gs = GAME_DEPLOY;
        return;
    }
    // The deployment is over: the host waits for the others to be done, a client goes to his turn.
    gs = Act(BuildDoneShopping(), local) == ACT_SENT ? GAME_STARTTURN : GAME_WAITPLAYERS;
}

bool DeployAt(int32_t x, int32_t y)
{
    const int32_t player = LocalPlayer();
    if (!IsValidPlayer(player) || hoveritem < 0 || (size_t)hoveritem >= p[player].bought.size() || !InBounds(x, y)
        || !map[x][y].mark || !IsSquareFree(0, 0, x, y, 0))
        return true;
    // On the host the unit stands there now, brought up to date in its owner's turn as every client
    // does with it; a client's comes with the host's answer.
    const int32_t acted = Deploy(player, p[player].bought[hoveritem].type, x, y);
    if (ActRefused(acted))
        return true;
    debuglog << "Just put player " << player << "'s unit #" << hoveritem << " at point " << x << ", " << y
             << " at time " << GetTicks() << '\n';
    // A client's unit is spent when the host's copy comes back: a refused one stays to be placed again.
    if (acted == ACT_DONE)
        p[player].bought.erase(p[player].bought.begin() + hoveritem);
    RebuildMinimap(player, 0);
    gs = acted == ACT_DONE ? GAME_PREPAREDEPLOY : GAME_DEPLOYWAIT;
    return false;
}
