/*
 * Connects the rules' announcements to the screen, so that what the game model reports is heard
 * and shown. A single constant Announcer table binds each kind of announcement to a small function
 * that hands it to the feed, sound, animation, picture, minimap, board or view code, and some
 * entries are bound to those functions directly. ShowRulesOnScreen passes the table's address to
 * ListenToRules; the table has static storage, so the address stays valid for as long as the
 * program runs.
 */
#include "game/screens/listener.h"

#include "game/model/announce.h"
#include "game/screens/errorscreen.h"
#include "game/shell/music.h"
#include "game/shell/shell.h"
#include "game/shell/sound.h"
#include "game/view/animate.h"
#include "game/view/board.h"
#include "game/view/commandmode.h"
#include "game/view/damagefigure.h"
#include "game/view/feed.h"
#include "game/view/geometry.h"
#include "game/view/minimap.h"
#include "game/view/unitpicture.h"
#include "platform/clock.h"
#include "platform/dialog.h"

namespace {

void Feed(const int32_t player, const std::string& text, const uint32_t colour, const int32_t delay)
{
    AddMessage(player, text, colour, delay);
}

void Sound(const std::string& name)
{
    PlaySfx(name.c_str());
}

void Effect(const int32_t a, const int32_t b, const int32_t kind, const int32_t first, const uint8_t reverse,
            const uint8_t clipped)
{
    // Clipped or unclipped, both calls receive the same arguments; the clipped flag only chooses
    // between them.
    if (clipped)
        AnimateOnUnitClipped(a, b, kind, first, reverse);
    else
        AnimateOnUnit(a, b, kind, first, reverse);
}

// The pauses only hold what is drawn.
void Pause(const uint32_t ms)
{
    if (candraw)
        SleepMs(ms);
}

void Picture(const int32_t player, const int32_t unit)
{
    RenderUnitPicture(player, unit);
}

void Pictures()
{
    RedrawUnitPictures();
}

void Minimap(const int32_t viewer)
{
    RebuildMinimap(viewer, 0);
}

void Board()
{
    RebuildBoardImage();
}

void CommandDone()
{
    // After a command ends, the command mode returns to moving and its flag is cleared.
    commandmode = COMMAND_MOVE;
    commandflag = 0;
}

// A player away from the window is told by a box of its own; the game goes on behind it (a host
// away from his game still passes everyone's messages on).
void YourTurn()
{
    if (!appactive)
        ShowNoticeBox("Gorvanel", "\n     It's your turn.     \n");
}

void Error(const std::string& title, const std::string& text, const int32_t next)
{
    ShowErrorScreen(title, text, next);
}

void GameLeft()
{
    // Leaving a game stops the music, frees the unit pictures and empties the message feed.
    StopAllSongs();
    FreeUnitPictures();
    messages.clear();
}

const Announcer screenlistener = {
    .feed = Feed,
    .sound = Sound,
    .effect = Effect,
    .damage = ShowDamage,
    .pause = Pause,
    .picture = Picture,
    .pictures = Pictures,
    .unitgone = FreeUnitPicture,
    .minimap = Minimap,
    .board = Board,
    .centre = CenterView,
    .follow = FollowSquare,
    .commanddone = CommandDone,
    .yourturn = YourTurn,
    .error = Error,
    .gameleft = GameLeft,
};

} // namespace

void ShowRulesOnScreen()
{
    ListenToRules(&screenlistener);
}
