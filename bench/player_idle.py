"""The idle stages of the bench (bench/player.py), the game's processor time where it waits:
- IdleCpu<screen>: the game's processor time on each screen where it waits for its player or for the
  others (the scheduler's count of its threads' time, CpuClock), as a share of one core: the least of
  Pace.spans spans of Pace.idleseconds each, as a benchmark keeps its fastest run (whatever else the
  machine does, the X server's work included, only adds to a span). In a game of two: the windowed
  host, and a second game program without a window, driven through its control folder. The screens, in
  the order met:
  Name (nothing typed yet), Menu, Lobby (no one joined yet), Money (the host's choice, the other in the
  lobby), Warlord (neither has chosen), Waiting (the host done with his shop, the other not yet with
  his warlord), Watch (the other's unit turn, in which he does nothing), Summary (the first day's).
  With --once the windowed game's meter is judged over each of those spans too (player_meter.py).
  IdleCpu<screen>MusicOff: the same with the music switched off in the preferences.
- IdleCpuNameScaled: the name screen's, alone, on a desktop of SCALEDSCREEN, where the frame is shown
  scaled: what each changed row costs to show grows with the window's size, not the frame's. The
  game's control folder tells its screen state, and the window must cover the desktop and show the
  whole frame (tests/desktop/fullscreen.py).
"""
import os
import subprocess
import time

from player_desk import Controlled, CpuClock, Failure, Pace, desktop
from player_meter import Meter
from player_walk import arrive_at_menu, choose_warlord, host, money
import fullscreen  # the desktop test's: the full-screen window's picture on a desktop of another size
from pictures import BOARD, LOBBY, MONEY, SUMMARY, WARLORDS, WATCHING, holds, lobby_rows

# The second player's screen states (game/model/states.h) and keys (the control folder's key codes).
GS_LOBBY, GS_NAME, GS_WARLORD, GS_SHOP, GS_UNITTURN, GS_INTRO, GS_ENDTURNCONFIRM = 1, 7, 15, 17, 24, 60, 57
KEY_RETURN, KEY_LCONTROL, KEY_SPACE = 28, 29, 57
IDLESCREENS = ('Name', 'Menu', 'Lobby', 'Money', 'Warlord', 'Waiting', 'Watch', 'Summary')
SCALEDSCREEN = (1920, 1080)     # the most common desktop: the frame shown 1.8 times its size


def cpu_share(desk, meter=None, screen=None):
    """The game's processor time, once its screen has settled, as per cent of one core: the least of
    Pace.spans spans of Pace.idleseconds; a meter given judges the window over the same time."""
    time.sleep(Pace.settle)
    desk.running()
    if meter:
        meter.start()
    shares = []
    for _ in range(Pace.spans):
        clock, t0 = CpuClock(desk.game.pid), time.monotonic()
        time.sleep(Pace.idleseconds)
        spent, t1 = clock.since(), time.monotonic()
        shares.append(100 * spent / (t1 - t0))
    if meter:
        meter.judge(screen)
    desk.running()
    if len(shares) > 1:
        print('%s: spans of %g s: %s%% of one core' % (screen or 'idle', Pace.idleseconds,
                                                       ', '.join('%.2f' % s for s in shares)), flush=True)
    return min(shares)


def idle_share(desk, screen, check, meter=None):
    """The game's processor time on a screen (one of IDLESCREENS), as per cent of one core (cpu_share);
    the screen is photographed after, and must still show."""
    share = cpu_share(desk, meter, screen)
    pic = desk.snap()
    stage = screen.lower()
    if not holds(pic, check):
        desk.keep(pic, stage + '-left')
        raise Failure('%s: the %s screen did not stay while its idle time was taken' % (desk.name, stage))
    print('%s: idle on the %s screen: %.1f%% of one core' % (desk.name, stage, share), flush=True)
    return share



class Client(Controlled, desktop.Desk):
    """A second player: the game program without a window (GORVANEL_HEADLESS), played through its control
    folder (game/screens/control.h), in a folder of its own as the desktop test makes one."""
    who = 'the second player'

    def __init__(self, dist, work, module):
        super().__init__('Ann', dist, work, module)
        folder = self.open_control()
        # The intro ends by a key asked for before the program starts: it reads the request in the
        # intro's first frame, on a clock that runs flat out.
        self.send('wait gs %d' % GS_INTRO, 'keys %d x5' % KEY_SPACE)
        env = dict(os.environ, GORVANEL_HEADLESS='1', GORVANEL_CONTROL=folder, ASAN_OPTIONS='detect_leaks=0')
        self.game = subprocess.Popen(['./Gorvanel'], cwd=self.dir, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)


def idle(desk, results, port, work, module, dist, music, **_):
    """The idle time of every screen where the host of a game of two waits for himself or for the other
    (IDLESCREENS), with music on or off."""
    suffix = '' if music else 'MusicOff'
    meter = None
    if Pace.meter:
        desk.control = desk.open_control()
        meter = Meter(desk)

    def measure(screen, check):
        results['IdleCpu' + screen + suffix] = idle_share(desk, screen, check, meter)

    desk.start_game()
    arrive_at_menu(desk, measure)
    host(desk, port)
    measure('Lobby', LOBBY)
    client = Client(dist, work, module)
    desktop.games.append(client)
    try:
        client.send('wait gs %d' % GS_NAME, 'type Ann', 'say typed')
        client.expect('typed')
        client.send('click 695 570', 'wait gs 3', 'click 256 156', 'wait gs 8', 'type 127.0.0.1', 'say address')
        client.expect('address')
        client.send('keys %d' % KEY_RETURN, 'wait gs %d' % GS_LOBBY)
        client.expect('gs %d' % GS_LOBBY)
        desktop.await_screen(desk, 'lobby-two', lobby_rows(2))
        desk.click(695, 570)                        # "Start Game"
        desktop.await_screen(desk, 'money', MONEY)
        measure('Money', MONEY)
        money(desk)
        desktop.await_screen(desk, 'warlords', WARLORDS)
        client.send('wait gs %d' % GS_WARLORD)
        client.expect('gs %d' % GS_WARLORD)
        measure('Warlord', WARLORDS)
        choose_warlord(desk)
        # The host deploys first, with nothing bought at once done, and waits for the other's warlord.
        desktop.await_log(desk, 'Calling PrepareDeploy(', what='the host\'s deployment done')
        desktop.await_screen(desk, 'waiting', BOARD)
        if client.screen() != GS_WARLORD:
            raise Failure('the second player left the warlords before the host\'s wait for him was taken')
        measure('Waiting', BOARD)
        client.send('click 100 196', 'wait frames 2', 'click 625 500', 'wait gs %d' % GS_SHOP)
        client.expect('gs %d' % GS_SHOP)
        client.send('click 690 490')                # "Done", buying nothing
        player = desktop.Player(desk, client, True)
        watched = []

        def progress():
            """The day's turns, the host's ended at once; the other's first one watched, each ended."""
            if desktop.in_unit_turn(player, desk):
                desktop.end_turn(player, desk)
                return 'a turn of the host ended'
            gs = client.screen()
            if gs == GS_UNITTURN:
                if not watched:
                    desktop.await_screen(desk, 'watching', WATCHING)
                    measure('Watch', WATCHING)
                    watched.append(True)
                client.send('keys %d %d' % (KEY_LCONTROL, KEY_SPACE))   # his whole turn ends
            elif gs == GS_ENDTURNCONFIRM:
                client.send('click 400 225')        # "End Turn"
            pic = desk.snap()
            if holds(pic, SUMMARY):
                desk.keep(pic, 'summary')
                measure('Summary', SUMMARY)
                return None
            return 'the first day under way (the other\'s screen state %d)' % gs
        desktop.wait_until('the first day\'s summary at the host', progress)
    finally:
        client.stop()


def scaled(desk, results, **_):
    """IdleCpuNameScaled: the name screen's idle time on a desktop of SCALEDSCREEN. The held moments are
    let go before the game starts, as for the first frame; the game's control folder says when it shows
    the name screen, and that it still did when the time was taken."""
    desk.control = desk.open_control()
    for moment in ('loadbar', 'logo'):
        desk.let_go(moment)
    desk.start_game()
    desk.send('wait gs %d' % GS_NAME)
    desk.expect('gs %d' % GS_NAME)
    share = cpu_share(desk, screen='NameScaled')
    if desk.screen() != GS_NAME:
        raise Failure('%s: the name screen did not stay while its idle time was taken' % desk.name)
    # What was measured is the real full-screen window, showing the whole frame.
    shot = os.path.join(desk.dir, 'frame.png')
    desk.send('shot ' + shot)
    desk.expect('shot ' + shot)
    why = fullscreen.shown_whole(desk.env(), desk.display, SCALEDSCREEN, fullscreen.rgb(shot, 800, 600),
                                 os.path.join(desktop.out, 'desktop-%s-name.png' % desk.name))
    if why:
        raise Failure('%s: the full-screen window does not show the whole frame: %s' % (desk.name, why))
    print('%s: idle on the name screen at %dx%d: %.1f%% of one core' % ((desk.name,) + SCALEDSCREEN + (share,)),
          flush=True)
    results['IdleCpuNameScaled'] = share

