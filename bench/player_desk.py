"""What every stage of the bench (bench/player.py) stands on: the desktop test's desk with the
preferences a fresh install makes, the game's control folder through which a desk's game is driven and
read, the figures of a process (its memory and processor time), and how long each stage measures
(Pace). Imported first, it puts the desktop test's modules (desktop, pictures, fullscreen) within reach
of the bench's others.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'desktop'))
import desktop  # noqa: E402  (the desktop test's desks, waits and screens)


class Pace:
    """How long and how often each stage measures: the bench's, or --once's."""
    runs = 5                # timed start-ups of each program
    idleseconds = 5         # a span over which idle processor time is taken
    spans = 3               # spans taken on each screen, the least kept
    settle = 1.5            # seconds a screen is left to settle before its idle time is taken
    days = 20               # days a lone host plays for his memory
    stageseconds = 900      # the most one stage may take
    overall = 3000          # the most all of them may take
    meter = False           # whether the waiting screens' window meter is judged (player_meter.py)


ANSWER = 60             # seconds a game driven through its control folder may take to answer a look
TICK = os.sysconf('SC_CLK_TCK')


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

