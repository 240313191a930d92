#!/usr/bin/env python3
"""What a player waits for, measured on the real program: Gorvanel with its SDL window on a virtual X
server (Xvfb), beside a bare SDL program (baresdl) on the same server in the same run.

    player.py [--once] <game directory> <baresdl> <gorvpack> <manifest of the string module> <manifest of
              the sound module> <results> <pictures>

Every program runs as a player meets it: sound on, through SDL's dummy audio driver (a virtual X server
has no sound card; the dummy driver takes the mixed output in real time, so the mixer and the
synthesiser do all their work), and music on unless a figure says otherwise. The desks, the waits and
the screens are the desktop test's (tests/desktop): so is the holding of the moments that pass by
themselves (the loading bar, the logo), which the game lets go once the driver has seen them.

- FirstFrame: from exec to the loading bar's first frame (the log line the game writes right after
  presenting it; the game's log is a pipe read here, so each line is timed as it is written). The
  moments the game holds are let go before it starts: the game looks once and goes on, as it does
  unheld. BareSdlSoftwareFirstFrame: from exec to baresdl's one present (its line on standard output)
  on the software renderer and the window system's framebuffer, the game's own way: the like-for-like
  yardstick. The X server does not reset when a program leaves, as a desktop's does not, so no
  program waits for the end of the one before it. BareSdlFirstFrame: the same with what SDL picks by
  default (GL under Xvfb), for comparison. Run in turn with the game, Pace.runs times each after one
  untimed run of all three; the medians are kept.
- SplashLogo: from exec to the splash logo's frame, the same way.
- CloseDuringSplash: SIGTERM while the splash waits for its mark, to the program's end; the end must
  come through the shutdown (exit code 0, the log deleted, the preferences written).
- PeakMemoryToUnitTurn: the game's peak resident set (VmHWM) from its start to its unit's turn, played
  by X input alone (xdotool) as a lone host.
- PeakMemoryOverDays: the peak resident set of a lone host who plays Pace.days days, ending each turn at
  once, and hears every effect of the sound module: all of them at the main menu, and again a share of
  them in each of his turns (played through the game's control folder, game/screens/control.h, as the
  game plays a sound). MemoryGrowthPerDay: how fast his resident set grows after day GROWTHFROM, in
  megabytes a day (the slope of a straight line fitted to the resident set at each day's summary).
  EffectsHeardMemory: what hearing every effect at the main menu, EFFECTGAP seconds apart, adds to
  his resident set, taken once the last has ended.
- IdleCpu<screen>: the game's processor time on each screen where it waits for its player or for the
  others (the scheduler's count of its threads' time, CpuClock), as a share of one core: the least of
  Pace.spans spans of Pace.idleseconds each, as a benchmark keeps its fastest run (whatever else the
  machine does, the X server's work included, only adds to a span). In a game of two: the windowed
  host, and a second game program without a window, driven through its control folder. The screens, in
  the order met:
  Name (nothing typed yet), Menu, Lobby (no one joined yet), Money (the host's choice, the other in the
  lobby), Warlord (neither has chosen), Waiting (the host done with his shop, the other not yet with
  his warlord), Watch (the other's unit turn, in which he does nothing), Summary (the first day's).
  IdleCpu<screen>MusicOff: the same with the music switched off in the preferences.
  IdleCpuNameScaled: the name screen's, alone, on a desktop of SCALEDSCREEN, where the frame is shown
  scaled: what each changed row costs to show grows with the window's size, not the frame's. The
  game's control folder tells its screen state, and the window must cover the desktop and show the
  whole frame (tests/desktop/fullscreen.py).

Each figure is appended to the results file of `make bench` (bench/results.h) as program "player",
with its value in its goal's unit (seconds, MB or per cent); a stage that fails writes an error for
the figures it did not reach. The pictures of the stages land in <pictures>. Exit code 0 when every
figure was measured.

--once runs every stage once through, briefly (one timed start-up, a few days, short idle spans), for
the test suite: that every stage is reached, not how fast; its results file is written anew. It also
reads the windowed game's own meter over each waiting screen's span (Meter: passes, presents and their
rows, wakes, and its connections to the X server), counts that hold however loaded the machine is.
"""
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import traceback

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'desktop'))
import desktop  # noqa: E402  (the desktop test's desks, waits and screens)
import fullscreen  # noqa: E402  (the full-screen window's picture on a desktop of another size)
from pictures import (BOARD, LOBBY, MENU, MONEY, NAME, NAMETYPED, SHOP, SUMMARY, WARLORDS, WATCHING,  # noqa: E402
                      holds, lobby_rows)  # noqa: E402


class Pace:
    """How long and how often each stage measures: the bench's, or --once's."""
    runs = 5                # timed start-ups of each program
    idleseconds = 5         # a span over which idle processor time is taken
    spans = 3               # spans taken on each screen, the least kept
    settle = 1.5            # seconds a screen is left to settle before its idle time is taken
    days = 20               # days a lone host plays for his memory
    stageseconds = 900      # the most one stage may take
    overall = 3000          # the most all of them may take
    meter = False           # whether the waiting screens' window meter is judged (Meter)


# Ended by the test runner, the run would name no wait: it ends well before (tests/desktop: 720 s).
ONCE = dict(runs=1, idleseconds=2, spans=1, settle=0.2, days=3, stageseconds=240, overall=600, meter=True)
GROWTHFROM = 2          # the day from which the resident set should stay flat
EFFECTGAP = 0.1         # seconds between two effects asked for: a busy turn's pace, several sounding at once
EFFECTSEND = 3.5        # seconds after the last effect asked for until every one has ended (the longest lasts 2.6)
FIRSTLINE = 'Loading bar shown.'
LOGOLINE = 'Splash shown.'
STARTLIMIT = 30         # seconds a program may take to show its first frame, its logo or to end
ANSWER = 60             # seconds the second player may take to answer a look at its screen
TICK = os.sysconf('SC_CLK_TCK')
# The second player's screen states (game/model/states.h) and keys (the control folder's key codes).
GS_LOBBY, GS_NAME, GS_WARLORD, GS_SHOP, GS_UNITTURN, GS_INTRO, GS_ENDTURNCONFIRM = 1, 7, 15, 17, 24, 60, 57
KEY_RETURN, KEY_LCONTROL, KEY_SPACE = 28, 29, 57
IDLESCREENS = ('Name', 'Menu', 'Lobby', 'Money', 'Warlord', 'Waiting', 'Watch', 'Summary')
SCALEDSCREEN = (1920, 1080)     # the most common desktop: the frame shown 1.8 times its size


class Failure(Exception):
    pass


class Controlled:
    """A desk whose game is driven through its control folder (game/screens/control.h): commands written
    to one file, its answers read from another. The desk's running() tells a game that ended."""
    who = 'the game'

    def open_control(self):
        """The control folder, empty, for the game to be started with; its path."""
        folder = os.path.join(self.dir, 'ctl')
        os.makedirs(folder)
        self.commands = os.path.join(folder, 'commands')
        self.replies = os.path.join(folder, 'replies')
        self.probes = 0
        open(self.commands, 'w').close()
        return folder

    def send(self, *lines):
        with open(self.commands, 'a') as f:
            f.write(''.join(line + '\n' for line in lines))

    def answers(self):
        """Its replies so far; one saying it did not understand a command fails."""
        try:
            with open(self.replies) as f:
                lines = f.read().splitlines()
        except OSError:
            return []
        for line in lines:
            if line.startswith('error'):
                raise Failure('%s did not understand: %s' % (self.who, line))
        return lines

    def expect(self, reply):
        def look():
            self.running()
            return None if reply in self.answers() else 'no "%s" from it yet' % reply
        desktop.wait_until('%s: %s' % (self.who, reply), look)

    def screen(self):
        """Its screen state, once the frames asked for so far have run."""
        return int(self.probe().get('gs', -1))

    def probe(self):
        """What it shows (game/screens/probe.h), once the frames asked for so far have run: its words."""
        self.probes += 1
        tag = 'probe %d ' % self.probes
        self.send('wait frames 2', tag.strip())
        found = []
        end = time.time() + ANSWER

        def look():
            self.running()
            found[:] = [line for line in self.answers() if line.startswith(tag)][:1] or [None]
            if not found[0] and time.time() > end:
                raise Failure('%s did not answer "%s" within %d s' % (self.who, tag.strip(), ANSWER))
            return None if found[0] else 'no answer to "%s" yet' % tag.strip()
        desktop.wait_until('%s: its screen state' % self.who, look)
        return dict(word.split('=', 1) for word in found[0][len(tag):].split() if '=' in word)


class Desk(Controlled, desktop.Desk):
    """The desktop test's desk (sound through SDL's dummy audio driver), with the preferences a fresh
    install makes: sound and music on; or, with music off, the same but for the music."""

    def __init__(self, name, dist, work, module, music=True):
        super().__init__(name, dist, work, module)
        ini = os.path.join(self.dir, 'gorvanel.ini')
        os.remove(ini)
        if not music:
            with open(ini, 'w') as f:
                f.write('[Gorvanel Preferences]\n\nmusic=0\nsound=1\ngrid=0\nminimap=1\n')
        self.control = None             # the game's control folder, when it has one

    def env(self):
        e = super().env()
        e['ASAN_OPTIONS'] = 'detect_leaks=0'
        if self.control:
            e['GORVANEL_CONTROL'] = self.control
        return e


class TimedLog:
    """The game's debug log as a pipe: a thread reads it, noting when each line arrived."""

    def __init__(self, folder):
        self.path = os.path.join(folder, 'debug.txt')
        if os.path.lexists(self.path):
            os.remove(self.path)
        os.mkfifo(self.path)
        self.lines = []                 # (seconds since the epoch of time.monotonic, line)
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        with open(self.path, errors='replace') as f:
            for line in f:
                self.lines.append((time.monotonic(), line.rstrip('\n')))

    def when(self, text, limit):
        """When the first line starting with text arrived; None if it did not within limit seconds."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            for at, line in list(self.lines):
                if line.startswith(text):
                    return at
            time.sleep(0.002)
        return None

    def close(self):
        # A program that never opened its log leaves the reader waiting for a writer.
        if self.thread.is_alive():
            try:
                fd = os.open(self.path, os.O_WRONLY | os.O_NONBLOCK)
                os.close(fd)
            except OSError:
                pass
        self.thread.join(2)
        if os.path.lexists(self.path):
            os.remove(self.path)


def bare_run(baresdl, env, *args):
    """Seconds from exec to baresdl's present."""
    start = time.monotonic()
    proc = subprocess.Popen([baresdl] + list(args), env=env, stdout=subprocess.PIPE, text=True)
    try:
        ready, _, _ = select.select([proc.stdout], [], [], STARTLIMIT)
        line = proc.stdout.readline() if ready else ''
        at = time.monotonic()
        proc.wait(STARTLIMIT)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        raise Failure('baresdl %s did not end within %d s of its present' % (' '.join(args), STARTLIMIT))
    if line.strip() != 'presented':
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        raise Failure('baresdl %s presented nothing within %d s (exit code %s)'
                      % (' '.join(args), STARTLIMIT, proc.returncode))
    return at - start


def game_run(desk):
    """Seconds from exec to the loading bar's first frame, to the splash logo, and from SIGTERM during
    the splash to the program's end."""
    log = TimedLog(desk.dir)
    try:
        start = time.monotonic()
        desk.start_game()
        first = log.when(FIRSTLINE, STARTLIMIT)
        logo = log.when(LOGOLINE, STARTLIMIT)
        if first is None or logo is None:
            desk.game.kill()
            raise Failure('the game logged no "%s" or no "%s" within %d s; its log ends: %s'
                          % (FIRSTLINE, LOGOLINE, STARTLIMIT, [l for _, l in log.lines][-5:]))
        # The splash waits for its mark, seconds away: the end must not wait for it.
        time.sleep(0.2)
        asked = time.monotonic()
        desk.game.send_signal(signal.SIGTERM)
        try:
            code = desk.game.wait(STARTLIMIT)
        except subprocess.TimeoutExpired:
            desk.game.kill()
            raise Failure('SIGTERM during the splash did not end the game within %d s' % STARTLIMIT)
        ended = time.monotonic()
        if code != 0:
            raise Failure('SIGTERM during the splash ended the game with exit code %d' % code)
        if os.path.lexists(log.path):
            raise Failure('SIGTERM during the splash left the debug log: no shutdown ran')
        # A fresh install's preferences say "sound=1"; the game saves them as "sound = 1".
        with open(os.path.join(desk.dir, 'gorvanel.ini')) as f:
            if 'sound = ' not in f.read():
                raise Failure('SIGTERM during the splash saved no preferences')
        os.remove(os.path.join(desk.dir, 'gorvanel.ini'))
        return first - start, logo - start, ended - asked
    finally:
        log.close()


def startups(desk, results, baresdl, **_):
    # Held, the first frame would be timed alike, but the logo after the driver's answer: both moments
    # are let go before the game starts, so it never waits for the driver.
    for moment in ('loadbar', 'logo'):
        desk.let_go(moment)
    env = desk.env()
    bare, software, first, logo, close = [], [], [], [], []
    for n in range(Pace.runs + 1):
        b = bare_run(baresdl, env)
        sw = bare_run(baresdl, env, 'software')
        f, lg, c = game_run(desk)
        print('run %d: baresdl %.3f s, with the software renderer %.3f s; game first frame %.3f s, logo %.3f s, '
              'SIGTERM to end %.3f s' % (n, b, sw, f, lg, c), flush=True)
        if n == 0:
            continue            # every program's files come from the disk cache from now on
        bare.append(b)
        software.append(sw)
        first.append(f)
        logo.append(lg)
        close.append(c)
    results['BareSdlFirstFrame'] = statistics.median(bare)
    results['BareSdlSoftwareFirstFrame'] = statistics.median(software)
    results['FirstFrame'] = statistics.median(first)
    results['SplashLogo'] = statistics.median(logo)
    results['CloseDuringSplash'] = max(close)


def tick_seconds(pid):
    """The process's processor time as the kernel samples it: a whole tick to whichever task is running
    when the tick comes. Coarse for a program that runs in short bursts: a 10 s span of a waiting screen
    holds only a few ticks."""
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK     # utime and stime


def task_run_seconds(pid):
    """Each live thread's time on a processor as the scheduler counts it, to the nanosecond
    (/proc/<pid>/task/<tid>/schedstat); None where the kernel keeps no such count."""
    runs = {}
    try:
        for tid in os.listdir('/proc/%d/task' % pid):
            with open('/proc/%d/task/%s/schedstat' % (pid, tid)) as f:
                runs[tid] = int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        return None
    return runs


class CpuClock:
    """A process's processor time from one reading to the next: the scheduler's exact count over its
    threads when the same threads live at both readings, else the kernel's sampled ticks (a thread that
    ended took its exact count with it)."""

    def __init__(self, pid):
        self.pid = pid
        self.runs = task_run_seconds(pid)
        self.ticks = tick_seconds(pid)

    def since(self):
        runs = task_run_seconds(self.pid)
        if runs is not None and self.runs is not None and runs.keys() == self.runs.keys():
            return sum(runs.values()) - sum(self.runs.values())
        return tick_seconds(self.pid) - self.ticks


def status_megabytes(pid, field):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith(field + ':'):
                return int(line.split()[1]) / 1024
    raise Failure('no %s for process %d' % (field, pid))


def peak_megabytes(pid):
    return status_megabytes(pid, 'VmHWM')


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


def x_connections(pid, display):
    """How many connections the process holds to the X server of the display: its Unix sockets whose
    peer is a socket of the server's (ss names those by the server's path, /tmp/.X11-unix/X<n>)."""
    mine = set()
    for fd in os.listdir('/proc/%d/fd' % pid):
        try:
            target = os.readlink('/proc/%d/fd/%s' % (pid, fd))
        except OSError:
            continue
        if target.startswith('socket:['):
            mine.add(target[len('socket:['):-1])
    rows = subprocess.run(['ss', '-xaH'], stdout=subprocess.PIPE, text=True, check=True).stdout.splitlines()
    local, peer = {}, {}
    for row in rows:
        words = row.split()
        if len(words) >= 8:
            local[words[5]] = words[4]
            peer[words[5]] = words[7]
    server = '.X11-unix/X%s' % display.lstrip(':')
    return sum(1 for inode in mine if local.get(peer.get(inode, ''), '').endswith(server))


class Meter:
    """The windowed game's own meter (game/screens/probe.h) over a waiting screen's span: counts, not
    times, so a loaded machine passes as a quiet one does. Its loop keeps its pace; a screen where
    nothing changes presents nothing, one whose title pulses only the title's rows, the board only its
    one square that moves; no wait of the window thread is ended more than once a pass; and the game
    holds no connection to the X server beyond SDL's own two."""
    PACE = 70               # passes a second at most: each waits out a frame's slot, about 60 a second
    PULSES = {'Name': (100, 324), 'Menu': (0, 64)}      # the rows of the titles that pulse
    BOARDS = ('Waiting', 'Watch')                       # the board: a rival's beacon or his unit blinks
    BOARDROWS = 40          # rows a present may pass on there: the one square that moves
    CONNECTIONS = 2         # SDL's: its display and a second one it asks the window manager over

    def __init__(self, desk):
        self.desk = desk

    def start(self):
        self.t0 = time.monotonic()      # before the game answers: the span is never taken short
        self.first = self.desk.probe()

    def judge(self, screen):
        last = self.desk.probe()
        seconds = time.monotonic() - self.t0
        count = {k: int(last[k]) - int(self.first[k]) for k in ('frames', 'presents', 'rows', 'wakes')}
        band = tuple(int(v) for v in last['band'].split(','))
        held = x_connections(self.desk.game.pid, self.desk.display)
        said = '%s: over %.1f s, %d passes, %d presents of %d rows (the last rows %d-%d), %d wakes, %d ' \
               'connections to the X server' % (screen, seconds, count['frames'], count['presents'], count['rows'],
                                                band[0], band[1], count['wakes'], held)
        print('meter: ' + said, flush=True)
        if count['frames'] > self.PACE * seconds:
            raise Failure('%s: more than %d passes a second' % (said, self.PACE))
        if count['wakes'] > count['frames'] + 1:
            raise Failure('%s: more wakes than passes' % said)
        if screen in self.PULSES:
            top, bottom = self.PULSES[screen]
            height = bottom - top + 1
            if count['rows'] > height * count['presents'] or count['presents'] and not top <= band[0] <= band[1] <= bottom:
                raise Failure('%s: more than the pulsing title\'s rows %d-%d' % (said, top, bottom))
        elif screen in self.BOARDS:
            if count['rows'] > self.BOARDROWS * count['presents']:
                raise Failure('%s: more than %d rows a present' % (said, self.BOARDROWS))
        elif count['presents']:
            raise Failure('%s: a screen where nothing changes presented' % said)
        if held > self.CONNECTIONS:
            raise Failure('%s: more than SDL\'s %d' % (said, self.CONNECTIONS))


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


class Effects:
    """The sound module's effects, played in a desk's game through its control folder."""

    def __init__(self, desk, manifest):
        with open(manifest) as f:
            self.names = [line.split()[2] for line in f if line.startswith('resource WAVE ')]
        if not self.names:
            raise Failure('no effects in %s' % manifest)
        self.dir = os.path.join(desk.dir, 'ctl')
        os.makedirs(self.dir)
        open(os.path.join(self.dir, 'commands'), 'w').close()
        desk.control = self.dir
        self.desk = desk
        self.said = 0

    def play(self, names):
        """Asks for each effect in turn, EFFECTGAP seconds apart, and waits until the game has played the last."""
        commands = os.path.join(self.dir, 'commands')
        for name in names:
            with open(commands, 'a') as f:
                f.write('sound %s\n' % name)
            time.sleep(EFFECTGAP)
        self.said += 1
        mark = 'heard %d' % self.said
        with open(commands, 'a') as f:
            f.write('say %s\n' % mark)

        def look():
            self.desk.running()
            try:
                with open(os.path.join(self.dir, 'replies')) as f:
                    return None if mark in f.read().splitlines() else 'no "%s" from it yet' % mark
            except OSError:
                return 'no replies from it yet'
        desktop.wait_until('%s: every effect asked for played' % self.desk.name, look)


def arrive_at_menu(desk, idle=None):
    """From the splash through the intro (each held moment seen and let go, as the desktop test does)
    and the name (the desk's, typed) to the main menu. idle(screen, check) takes the idle time of the
    name screen before the name is typed, and of the menu."""
    failures = []
    desktop.watch_start(desk, failures)
    if failures:
        raise failures[0]
    desktop.await_screen(desk, 'name', NAME)
    if idle:
        idle('Name', NAME)
    desk.type(desk.name)
    desktop.await_screen(desk, 'name-typed', NAMETYPED)
    desk.click(695, 570)                            # "Accept"
    desktop.await_screen(desk, 'menu', MENU)
    if idle:
        idle('Menu', MENU)


def host(desk, port):
    desk.click(400, 100)                            # the host icon
    desktop.await_hosting(desk, port)
    desktop.await_screen(desk, 'lobby', LOBBY)


def start_alone(desk):
    """The lone host begins without others: F9 held over "Start Game"."""
    desk.xdo('keydown', 'F9', 'mousemove', 695, 570, 'sleep', 0.15, 'click', 1, 'sleep', 0.15, 'keyup', 'F9')


def choose_warlord(desk):
    """The host, once the game begins: his warlord (the first), then out of the shop buying nothing."""
    desktop.await_screen(desk, 'warlords', WARLORDS)
    desk.click(100, 100)                            # the first warlord
    desk.click(625, 500)                            # "Select Warlord"
    desktop.await_screen(desk, 'shop', SHOP)
    desk.click(690, 490)                            # "Done"


def money(desk):
    desktop.await_screen(desk, 'money', MONEY)
    desk.click(400, 125)                            # "$600"


def play(desk, results, port, **_):
    """From the start to the main menu, hosting, and alone through the set-up to a unit's turn."""
    desk.start_game()
    arrive_at_menu(desk)
    host(desk, port)
    start_alone(desk)
    money(desk)
    choose_warlord(desk)
    desktop.await_log(desk, 'Found unit:', what='a unit\'s turn')
    desk.keep(desk.snap(), 'turn')
    results['PeakMemoryToUnitTurn'] = peak_megabytes(desk.game.pid)
    print('peak resident set to a unit\'s turn: %.1f MB' % results['PeakMemoryToUnitTurn'], flush=True)


def days(desk, results, port, sounds, **_):
    """A lone host who hears every effect at the main menu, then through the set-up and Pace.days days:
    each of his turns ended at once, after a share of the effects, each day's summary and shop passed;
    his resident set taken before and after the effects at the menu, and at each summary."""
    effects = Effects(desk, sounds)
    desk.start_game()
    arrive_at_menu(desk)
    time.sleep(Pace.settle)
    none = status_megabytes(desk.game.pid, 'VmRSS')
    effects.play(effects.names)
    time.sleep(EFFECTSEND)
    results['EffectsHeardMemory'] = status_megabytes(desk.game.pid, 'VmRSS') - none
    print('every effect heard at the menu: %.1f MB resident, %.1f MB before' % (none + results['EffectsHeardMemory'], none),
          flush=True)
    host(desk, port)
    start_alone(desk)
    money(desk)
    choose_warlord(desk)
    player = desktop.Player(desk, desk, True)
    resident = []                                   # megabytes at each day's summary, day 1 first

    def progress():
        if desktop.in_unit_turn(player, desk):
            effects.play(effects.names[len(resident)::Pace.days])
            desktop.end_turn(player, desk)
            return 'day %d: a turn ended' % (len(resident) + 1)
        pic = desk.snap()
        if holds(pic, SUMMARY):
            resident.append(status_megabytes(desk.game.pid, 'VmRSS'))
            print('day %d: %.1f MB resident' % (len(resident), resident[-1]), flush=True)
            if len(resident) == Pace.days:
                desk.keep(pic, 'summary-%d' % Pace.days)
                return None
            desktop.click_away(desk, 105, 570, 'summary', SUMMARY)     # "Done"
        elif holds(pic, SHOP):
            desktop.click_away(desk, 690, 490, 'shop', SHOP)           # "Done"
        return 'day %d under way' % (len(resident) + 1)
    desktop.wait_until('%d days played' % Pace.days, progress)
    results['PeakMemoryOverDays'] = peak_megabytes(desk.game.pid)
    later = resident[GROWTHFROM - 1:]
    results['MemoryGrowthPerDay'] = statistics.linear_regression(range(len(later)), later).slope
    print('peak resident set over %d days: %.1f MB; growth after day %d: %.2f MB a day'
          % (Pace.days, results['PeakMemoryOverDays'], GROWTHFROM, results['MemoryGrowthPerDay']), flush=True)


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


# Each stage: its desk's name (the player's name too, so at most 9 letters), what it runs, with which
# options, and the figures it measures.
STAGES = (
    ('startups', startups, {}, ('BareSdlFirstFrame', 'BareSdlSoftwareFirstFrame', 'FirstFrame', 'SplashLogo',
                                'CloseDuringSplash')),
    ('play', play, {}, ('PeakMemoryToUnitTurn',)),
    ('days', days, {}, ('PeakMemoryOverDays', 'MemoryGrowthPerDay', 'EffectsHeardMemory')),
    ('idle', idle, {'music': True}, tuple('IdleCpu' + s for s in IDLESCREENS)),
    ('nomusic', idle, {'music': False}, tuple('IdleCpu' + s + 'MusicOff' for s in IDLESCREENS)),
    ('scaled', scaled, {'screen': SCALEDSCREEN}, ('IdleCpuNameScaled',)),
)


def write(path, mode, results, errors):
    with open(path, mode) as f:
        for _, _, _, names in STAGES:
            for name in names:
                if name in results:
                    f.write('player\t%s\t%.9g\t\n' % (name, results[name]))
                else:
                    f.write('player\t%s\t0\t%s\n' % (name, errors.get(name, 'not measured')))


def main():
    args = sys.argv[1:]
    once = args[:1] == ['--once']
    if once:
        args = args[1:]
        for k, v in ONCE.items():
            setattr(Pace, k, v)
    if len(args) != 7:
        print(__doc__)
        return 2
    dist, baresdl, gorvpack, manifest, sounds, resultpath, pictures = [os.path.abspath(a) for a in args]
    os.makedirs(pictures, exist_ok=True)
    desktop.out = pictures
    # A test runner's timeout ends this with SIGTERM: the X servers and the games still go down with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    work = tempfile.mkdtemp(prefix='gorvanel-player-')
    results, errors = {}, {}
    end = time.time() + Pace.overall
    try:
        for name, stage, options, names in STAGES:
            # Each stage in a folder of its own, hosting on a port free when it begins.
            folder = os.path.join(work, name)
            os.makedirs(folder)
            desk = None
            try:
                if time.time() > end:
                    raise Failure('no time left of the %d s for every stage' % Pace.overall)
                begun = time.time()
                desktop.deadline = min(begun + Pace.stageseconds, end)
                port = desktop.free_port()
                module = desktop.pack_module(gorvpack, manifest, port, folder)
                desk = Desk(name, dist, folder, module, options.get('music', True))
                desktop.games[:] = [desk]
                desk.start_x(size=options.get('screen', (desktop.WIDTH, desktop.HEIGHT)))
                stage(desk, results, baresdl=baresdl, port=port, sounds=sounds, work=folder, module=module,
                      dist=dist, **options)
                print('reached: %s (%.0f s)' % (name, time.time() - begun), flush=True)
            except Exception as e:   # noqa: BLE001  (each stage's failure is its figures' error; the next runs)
                if not isinstance(e, (Failure, desktop.Failure)):
                    traceback.print_exc()
                print('FAILED: %s: %s' % (name, e), flush=True)
                for figure in names:
                    errors[figure] = str(e)
                try:
                    if desk and desk.game and desk.game.poll() is None:
                        desk.keep(desk.snap(), 'failed')
                        print('the screen: %s' % os.path.join(pictures, 'desktop-%s-failed.png' % name), flush=True)
                except (desktop.Failure, subprocess.SubprocessError, ValueError):
                    pass
                if desk and desk.lines():
                    print('=== %s: debug log (last lines)\n%s' % (name, '\n'.join(desk.lines()[-20:])), flush=True)
            finally:
                for d in desktop.games:
                    d.stop()
    finally:
        write(resultpath, 'w' if once else 'a', results, errors)
        shutil.rmtree(work, ignore_errors=True)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
