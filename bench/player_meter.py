"""The windowed game's own meter over a waiting screen's span (bench/player.py, --once)."""
import os
import subprocess
import time

from player_desk import Failure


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

