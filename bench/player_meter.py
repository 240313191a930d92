"""The windowed game's own meter over a waiting screen's span (bench/player.py, --once)."""
import time

from player_desk import Failure


class Meter:
    """The windowed game's own meter (game/screens/probe.h) over a waiting screen's span: counts, not
    times, so a loaded machine passes as a quiet one does. Its loop keeps its pace; a screen where
    nothing changes presents nothing, one whose title pulses only the title's rows, the board only its
    one square that moves.

    SDL's full reads of the display's connection (reads) come only where the display may have sent
    something: every 100 ms for what SDL keeps by time, and after a request that waited for the server's
    answer. A band of changed rows waits for nothing (platform/put_sdl.cpp), and a waiting screen
    presents nothing else, so the reads there are the clock's alone, however many bands it presents.

    Its wakes and its connections to the X server are not judged here: on a waiting screen no thread
    but the window thread posts a message (the sockets are pumped on it), so nothing wakes the window
    thread there. The game reads no wakes and SDL's two connections whether a wake is left unread or
    SDL's own wait and wake are put back, so a check of those could not fail. The updater's window
    thread, woken by its worker, shares that wait; its strace test (tests/play/update_sleeps.sh)
    guards those slips."""
    PACE = 70               # passes a second at most: each waits out a frame's slot, about 60 a second
    PULSES = {'Name': (100, 324), 'Menu': (0, 64)}      # the rows of the titles that pulse
    BOARDS = ('Waiting', 'Watch')                       # the board: a rival's beacon or his unit blinks
    BOARDROWS = 40          # rows a present may pass on there: the one square that moves
    READS = 10              # full reads of the display a second, by SDL's clock

    def __init__(self, desk):
        self.desk = desk

    def start(self):
        self.t0 = time.monotonic()      # before the game answers: the span is never taken short
        self.first = self.desk.probe()

    def judge(self, screen):
        last = self.desk.probe()
        seconds = time.monotonic() - self.t0
        count = {k: int(last[k]) - int(self.first[k]) for k in ('frames', 'presents', 'rows', 'reads')}
        band = tuple(int(v) for v in last['band'].split(','))
        said = '%s: over %.1f s, %d passes, %d presents of %d rows (the last rows %d-%d), %d full reads of the ' \
               'display' % (screen, seconds, count['frames'], count['presents'], count['rows'], band[0], band[1],
                            count['reads'])
        print('meter: ' + said, flush=True)
        if count['frames'] > self.PACE * seconds:
            raise Failure('%s: more than %d passes a second' % (said, self.PACE))
        if count['reads'] > self.READS * seconds + 2:
            raise Failure('%s: more than %d a second' % (said, self.READS))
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
