"""The start-up stage of the bench (bench/player.py), its figures in seconds:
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
"""
import os
import select
import signal
import statistics
import subprocess
import threading
import time

from player_desk import Failure, Pace

FIRSTLINE = 'Loading bar shown.'
LOGOLINE = 'Splash shown.'
STARTLIMIT = 30         # seconds a program may take to show its first frame, its logo or to end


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
