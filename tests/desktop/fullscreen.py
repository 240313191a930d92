#!/usr/bin/env python3
"""The game full screen on a desktop of another size and shape than its 800 x 600 frame, under a window
manager or none, as players run it: a real Gorvanel program with its SDL window on a virtual X server,
sound on through SDL's dummy driver, played by X input (xdotool) and looked at from the X server.

    fullscreen.py <game directory> <output folder> <width>x<height> <openbox|none> [seed]

The pointer's places are drawn from the seed, or from a new one each run (printed, to run it again).

What it holds to:
- the window covers the whole desktop with or without a window manager, and shows the whole frame,
  scaled to the largest size that keeps its shape, centred, its borders black;
- the game's cursor is under the pointer from the start, wherever the pointer stood before it, at every
  place the pointer is moved to (the frame's edges and corners, buttons, inside, and the black borders,
  where the cursor keeps to the frame's edge): the game's control folder tells where its cursor points
  (game/screens/probe.h), and it must be the frame pixel that the window shows under the pointer;
- a click acts on the button under the pointer (the name's Accept, the menu's Join, the address's
  Cancel);
- through a message box (seen over the full-screen window, taking the keyboard), a focus change, the
  pointer leaving the window and entering it elsewhere, the window minimised and brought back (or
  unmapped and mapped again), and (without a window manager) another window closing over it in the
  background: the window then shows its picture at once, though the game in the background draws
  nothing;
- without a window manager the game takes the focus itself, as a manager would give it: when its window
  is mapped again after it was unmapped (the cursor follows, a click lands, keys reach it), and when it
  is clicked while another window has the focus; a click made while the game could not take it (on
  the desktop while the window was away, or the click that gave it the focus) is never acted on later.
  There no step of this test gives the game the focus: it moves the pointer, clicks, types, and unmaps
  and maps the window as a task bar does.
The pictures of every stage stay in the output folder (fullscreen-<size>-<wm>-<stage>.png); exit code 0
when everything held, else what was waited for and what was seen.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
import desktop  # noqa: E402  (the X servers, the tools and the waits of the desktop test)
from desktop import Failure, run_tool, wait_until  # noqa: E402

FRAMEW, FRAMEH = 800, 600
OVERALL = 600           # seconds for the whole run
GS_NAME, GS_MENU, GS_ADDRESS, GS_QUIT = 7, 3, 8, 67
SIMILAR = 0.9           # the share of the frame's pixels the window must show as the game's own shot has them


def source_of(i, count, size):
    """The source index under the centre of shown pixel i of count, for a source of size (the game's
    mapping, platform/fit.h)."""
    return ((2 * i + 1) * size) // (2 * count)


class Fit:
    """Where the frame lies on a desktop of width x height."""

    def __init__(self, width, height):
        self.outw, self.outh = width, height
        if width * FRAMEH <= height * FRAMEW:
            self.w, self.h = width, max(1, FRAMEH * width // FRAMEW)
        else:
            self.w, self.h = max(1, FRAMEW * height // FRAMEH), height
        self.x, self.y = (width - self.w) // 2, (height - self.h) // 2

    def to_window(self, fx, fy):
        return self.x + source_of(fx, FRAMEW, self.w), self.y + source_of(fy, FRAMEH, self.h)

    def to_frame(self, wx, wy):
        """The frame pixel the game's cursor must point at with the pointer at (wx, wy): the one the
        window shows there, held to the frame's edges in the borders."""
        fx = source_of(wx - self.x, self.w, FRAMEW)
        fy = source_of(wy - self.y, self.h, FRAMEH)
        return min(max(fx, 0), FRAMEW - 1), min(max(fy, 0), FRAMEH - 1)

    def in_frame(self, wx, wy):
        return self.x <= wx < self.x + self.w and self.y <= wy < self.y + self.h


class Screen:
    """A picture of the whole desktop: rows of RGB triples."""

    def __init__(self, raw, width, height):
        if len(raw) != width * height * 3:
            raise Failure('a picture of %d bytes is not %dx%d' % (len(raw), width, height))
        self.raw, self.w, self.h = raw, width, height

    def at(self, x, y):
        i = (y * self.w + x) * 3
        return self.raw[i], self.raw[i + 1], self.raw[i + 2]


class Desk(desktop.Desk):
    """The player's machine: an X server of the desktop's size, perhaps a window manager, the game."""

    def __init__(self, dist, work, size, wm):
        super().__init__('player', dist, work, os.path.join(dist, 'Tessarine.dll'))
        # Sound and music on, as the game comes.
        with open(os.path.join(self.dir, 'gorvanel.ini'), 'w') as ini:
            ini.write('[Gorvanel Preferences]\n\nmusic=1\nsound=1\ngrid=0\nminimap=1\n')
        self.size, self.wm = size, wm
        self.fit = Fit(*size)
        self.manager = None
        self.other = None
        self.ctl = os.path.join(self.dir, 'ctl')
        os.makedirs(self.ctl)
        open(os.path.join(self.ctl, 'commands'), 'w').close()
        self.asked = 0
        self.tag = '%dx%d-%s' % (size[0], size[1], wm)

    def env(self):
        e = super().env()
        e['GORVANEL_CONTROL'] = self.ctl
        e.pop('GORVANEL_HOLD', None)
        return e

    def start_manager(self):
        """openbox, once it has said on the root window that it manages the screen."""
        if self.wm == 'none':
            return
        self.manager = subprocess.Popen(['openbox', '--sm-disable'], env=self.env(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

        def look():
            if self.manager.poll() is not None:
                raise Failure('openbox ended (exit code %d)' % self.manager.returncode)
            said = run_tool(['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'], env=self.env(),
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
            return None if 'window id' in said else 'no window manager on the root window yet'
        wait_until('the window manager', look)

    # The control folder (game/screens/control.h).
    def send(self, *lines):
        with open(os.path.join(self.ctl, 'commands'), 'a') as f:
            f.write(''.join(line + '\n' for line in lines))

    def replies(self):
        """The game's answers so far, each whole: a line still being written is not one yet."""
        try:
            with open(os.path.join(self.ctl, 'replies')) as f:
                lines = f.read().split('\n')[:-1]
        except OSError:
            return []
        for line in lines:
            if line.startswith('error'):
                raise Failure('the game did not understand: %s' % line)
        return lines

    def expect(self, reply):
        wait_until('the game to answer "%s"' % reply,
                   lambda: None if reply in self.replies() else 'no such answer yet')

    def probe(self, frames=2):
        """What the game shows once more frames have run: its screen state and where its cursor
        points."""
        self.asked += 1
        tag = 'probe %d ' % self.asked
        self.send('wait frames %d' % frames, tag.strip())
        found = []

        def look():
            found[:] = [line for line in self.replies() if line.startswith(tag)]
            return None if found else 'no answer to "%s" yet' % tag.strip()
        wait_until('the game to answer "%s"' % tag.strip(), look)
        fields = dict(word.split('=', 1) for word in found[0][len(tag):].split() if '=' in word)
        mx, my = fields['mouse'].split(',')
        self.active = fields['active'] == '1'
        return int(fields['gs']), (int(mx), int(my))

    def await_gs(self, gs):
        self.asked += 1
        self.send('wait gs %d' % gs)
        self.expect('gs %d' % gs)

    # The X server.
    def xdo_x(self, *args):
        """xdotool on the desk's server, the game running or not."""
        run_tool(['xdotool'] + [str(a) for a in args], env=self.env(), check=True)

    def screen(self, stage=None):
        path = os.path.join(desktop.out, 'fullscreen-%s-%s.png' % (self.tag, stage or 'now'))
        run_tool(['import', '-display', self.display, '-window', 'root', path], check=True, env=self.env(),
                 stderr=subprocess.DEVNULL)
        pic = rgb(path, *self.size)
        if not stage:
            os.remove(path)
        return pic

    def pointer(self):
        """Where the pointer is on the desktop, as the X server has it."""
        said = run_tool(['xdotool', 'getmouselocation', '--shell'], env=self.env(), stdout=subprocess.PIPE,
                        stderr=subprocess.DEVNULL, text=True, check=True).stdout
        fields = dict(line.split('=', 1) for line in said.split() if '=' in line)
        return int(fields['X']), int(fields['Y'])

    def main_window(self):
        windows = [w for w in game_windows(self.env()) if w[3] >= FRAMEW and w[4] >= FRAMEH]
        if not windows:
            raise Failure('no game window of the frame\'s size at least on the desktop')
        return windows[0]

    def shot(self):
        """The game's last frame, as the game itself has it."""
        self.asked += 1
        path = os.path.join(self.dir, 'shot-%d.png' % self.asked)
        self.send('shot ' + path)
        self.expect('shot ' + path)
        return rgb(path, FRAMEW, FRAMEH)

    def stop(self):
        for p in (self.other, self.manager):
            if p and p.poll() is None:
                p.kill()
                p.wait()
        super().stop()


def game_windows(env):
    """The game's windows (its own and a message box's) as the X server has them, each as (id, x, y,
    width, height). The box's name is in UTF-8 only, which xdotool's search does not read."""
    tree = run_tool(['xwininfo', '-root', '-tree'], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                    text=True).stdout
    windows = []
    for line in tree.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "Gorvanel": .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$',
                     line)
        if m:
            windows.append((m.group(1), int(m.group(4)), int(m.group(5)), int(m.group(2)), int(m.group(3))))
    return windows


def rgb(path, width, height):
    """A picture file's pixels."""
    raw = run_tool(['convert', path, '-depth', '8', 'rgb:-'], check=True, stdout=subprocess.PIPE).stdout
    return Screen(raw, width, height)


def shown_whole(env, display, size, frame, path):
    """Whether the game's window covers the desktop of size and shows the whole frame (the game's own
    picture of it) centred, every border pixel black, but for the cursor and what moves between the
    frame and the picture taken after it (into path); None when it does, else what it shows."""
    windows = [w for w in game_windows(env) if w[3] >= FRAMEW and w[4] >= FRAMEH]
    if not windows:
        return 'no game window of the frame\'s size at least'
    _, x, y, w, h = windows[0]
    if (x, y, w, h) != (0, 0) + tuple(size):
        return 'the game window at %d,%d, %dx%d' % (x, y, w, h)
    run_tool(['import', '-display', display, '-window', 'root', path], check=True, env=env,
             stderr=subprocess.DEVNULL)
    pic = rgb(path, *size)
    fit = Fit(*size)
    lit = [(wx, wy) for wy in range(0, size[1], 7) for wx in range(0, size[0], 7)
           if not fit.in_frame(wx, wy) and pic.at(wx, wy) != (0, 0, 0)]
    if lit:
        return '%d border pixels not black, the first at %s' % (len(lit), lit[0])
    same = total = 0
    for fy in range(0, FRAMEH, 5):
        for fx in range(0, FRAMEW, 5):
            total += 1
            same += frame.at(fx, fy) == pic.at(*fit.to_window(fx, fy))
    if same < SIMILAR * total:
        return 'the window shows %d of %d of the frame\'s pixels as the frame has them' % (same, total)
    return None


def whole(desk, stage):
    """The window covers the desktop and shows the whole frame, centred, its borders black."""
    path = os.path.join(desktop.out, 'fullscreen-%s-%s.png' % (desk.tag, stage))
    wait_until('the whole frame shown full screen (%s)' % stage,
               lambda: shown_whole(desk.env(), desk.display, desk.size, desk.shot(), path))


def points(desk, rnd):
    """Where the pointer goes: the frame's corners and edges, its centre, a few places inside, and the
    borders (where there are borders)."""
    fit = desk.fit
    places = [fit.to_window(fx, fy) for fx, fy in ((0, 0), (FRAMEW - 1, 0), (0, FRAMEH - 1),
                                                   (FRAMEW - 1, FRAMEH - 1), (400, 300), (1, 598), (798, 1))]
    places += [fit.to_window(rnd.randrange(FRAMEW), rnd.randrange(FRAMEH)) for _ in range(3)]
    # One pixel either side of the frame's left and right edges, and the borders' far corners.
    w, h = desk.size
    places += [(fit.x - 1, h // 2), (fit.x + fit.w, h // 3), (fit.x, h - 1), (fit.x + fit.w - 1, 0)]
    places += [(0, 0), (w - 1, h - 1), (0, h - 1), (w - 1, 0)]
    return [(min(max(x, 0), w - 1), min(max(y, 0), h - 1)) for x, y in places]


def cursor_follows(desk, places, stage):
    """The pointer moved to each place in turn: the game's cursor points at the frame pixel under it."""
    for wx, wy in places:
        desk.xdo('mousemove', wx, wy)
        want = desk.fit.to_frame(*desk.pointer())

        def look():
            _, seen = desk.probe()
            return None if seen == want else 'the cursor at %s' % (seen,)
        try:
            wait_until('the cursor on frame pixel %s under the pointer at %d,%d (%s)' % (want, wx, wy, stage),
                       look)
        except Failure:
            desk.screen('%s-cursor' % stage)
            raise


def click_at(desk, fx, fy, gs, what):
    """A click on the frame pixel's place on the screen acts on what is there: the screen becomes gs.
    The pointer is there a few frames before the press: a screen takes no press from its first frame
    (it may be the one that opened it)."""
    desk.xdo('mousemove', *desk.fit.to_window(fx, fy))
    desk.probe()
    desk.xdo('click', 1, 'sleep', 0.15)
    desk.await_gs(gs)
    print('clicked %s' % what, flush=True)


def message_box(desk):
    """The game's notice over the game, which stays full screen behind it: the box is seen on top (its
    gold rim where it stands), it takes the keyboard as it opens (nobody else gives it without a window
    manager), and Return closes it."""
    desk.send('box Checking the box.')

    def boxes():
        return [w for w in game_windows(desk.env()) if w[3] < FRAMEW or w[4] < FRAMEH]

    def look():
        return None if boxes() else 'no box yet'
    wait_until('the message box', look)
    box = boxes()[0]

    def on_top():
        pic = desk.screen()
        rim = pic.at(box[1] + 1, box[2] + 1)
        return None if rim == (0xD4, 0xA8, 0x48) else 'at the box\'s rim the colour %s' % (rim,)
    wait_until('the box seen on top', on_top)

    def holds_keyboard():
        focus = run_tool(['xdotool', 'getwindowfocus', '-f'], env=desk.env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True).stdout.strip()
        return None if focus and int(focus) == int(box[0], 16) else 'the keyboard with window %s' % focus
    wait_until('the box to hold the keyboard', holds_keyboard)
    desk.screen('box')
    desk.xdo('key', 'Return')
    desk.expect('box Checking the box.')


def away_and_back(desk, rnd):
    """Another window takes the focus, the pointer leaves the game's window for it; the game's window is
    minimised and brought back (under a window manager) or unmapped and mapped again (without one, when
    the game takes the focus itself), and the other takes the focus again. The other window then closes
    over the game in the background: the place it had shows the game's picture at once, though the game
    in the background draws nothing; the focus and the pointer come back elsewhere."""
    fit = desk.fit
    desk.other = subprocess.Popen(['xmessage', '-geometry', '+%d+%d' % (fit.x + 20, fit.y + 20), 'Another program'],
                                  env=desk.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = []

    def look():
        ids = run_tool(['xdotool', 'search', '--onlyvisible', '--class', 'Xmessage'], env=desk.env(),
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
        found[:] = ids
        return None if ids else 'no other window yet'
    wait_until('the other window', look)
    other = found[0]
    desk.xdo('windowraise', other, 'windowfocus', other, 'sleep', 0.3, 'mousemove', '--window', other, 5, 5)
    wid = desk.main_window()[0]
    if desk.wm != 'none':
        desk.xdo('windowminimize', '--sync', wid, 'windowactivate', '--sync', wid, 'sleep', 0.3)
    else:
        desk.xdo('windowunmap', '--sync', wid, 'windowmap', '--sync', wid)
        foreground(desk, 'mapped again, the other window in front')
    desk.xdo('windowraise', other, 'windowfocus', other, 'sleep', 0.3)

    def background():
        desk.probe()
        return None if not desk.active else 'the game still in the foreground'
    wait_until('the game in the background', background)

    def shown():
        pic = desk.screen()
        lit = sum(1 for fy in range(300, FRAMEH, 10) for fx in range(0, FRAMEW, 10)
                  if pic.at(*fit.to_window(fx, fy)) != (0, 0, 0))
        return None if lit > 0.5 * (30 * 80) else 'the window black (%d of %d places lit)' % (lit, 30 * 80)
    wait_until('the game window shown again', shown)
    desk.screen('mapped-background')
    said = run_tool(['xdotool', 'getwindowgeometry', '--shell', other], env=desk.env(), stdout=subprocess.PIPE,
                    stderr=subprocess.DEVNULL, text=True, check=True).stdout
    g = dict(line.split('=', 1) for line in said.split() if '=' in line)
    place = [(x, y) for y in range(int(g['Y']), int(g['Y']) + int(g['HEIGHT']), 3)
             for x in range(int(g['X']), int(g['X']) + int(g['WIDTH']), 3) if fit.in_frame(x, y)]
    desk.other.kill()
    desk.other.wait()
    desk.other = None
    if desk.wm == 'none':
        # Uncovered in the background (nothing gives the game the focus): the other window's place
        # shows the frame as the game last showed it.
        frame = desk.shot()

        def uncovered():
            pic = desk.screen()
            wrong = [(x, y) for x, y in place if pic.at(x, y) != frame.at(*fit.to_frame(x, y))]
            return None if not wrong else '%d of %d places of the closed window not the game\'s, the first at %s' % (
                len(wrong), len(place), wrong[0])
        try:
            wait_until('the closed window\'s place showing the game', uncovered)
        finally:
            desk.screen('uncovered')
        desk.probe()
        if desk.active:
            raise Failure('the game in the foreground once the other window closed: nothing gave it the focus')
        # Nobody but the player gives the game the focus back: his click on the menu's Join.
        click_for_focus(desk, 256, 156, GS_MENU, 'the click on Join that brings the game back')
    else:
        desk.xdo('windowactivate', wid, 'sleep', 0.3)
    # The pointer enters at a new place.
    wx, wy = fit.to_window(rnd.randrange(FRAMEW), rnd.randrange(FRAMEH))
    desk.xdo('mousemove', wx, wy)


def foreground(desk, what):
    """The game takes the keyboard and the mouse again."""
    def look():
        desk.probe()
        return None if desk.active else 'the game in the background'
    try:
        wait_until('the game in the foreground (%s)' % what, look)
    except Failure:
        desk.screen('background')
        raise


def click_for_focus(desk, fx, fy, gs, what):
    """A click on the frame pixel's place while the game has not the focus, on a desktop without a
    window manager: it gives the game the focus and does nothing else, however many frames pass; the
    screen stays gs."""
    desk.xdo('mousemove', *desk.fit.to_window(fx, fy), 'sleep', 0.15, 'click', 1, 'sleep', 0.15)
    foreground(desk, what)
    seen, _ = desk.probe(frames=30)
    if seen != gs:
        desk.screen('late-click')
        raise Failure('%s acted: the screen %d, not %d' % (what, seen, gs))
    print('%s gave the game the focus, nothing else' % what, flush=True)


def typed_into_address(desk, text):
    """Keys reach the game: the text typed shows in the address's field."""
    def lit():
        shot = desk.shot()
        return sum(1 for fy in range(336, 376, 2) for fx in range(190, 610, 2) if shot.at(fx, fy) != (0, 0, 0))
    before = lit()
    desk.type(text)
    wait_until('"%s" typed into the address' % text,
               lambda: None if lit() > before else 'the address field as it was (%d pixels lit)' % before)
    print('typed "%s" into the address' % text, flush=True)


def unmapped_and_mapped(desk, rnd):
    """Without a window manager the game's window is unmapped and mapped again (as a task bar hides and
    shows it), while it has the focus and nothing else is on the desktop: the game takes the focus back
    by itself, so the cursor follows the pointer, a click lands on its button and keys reach it; the
    click made on the desktop while the window was away is not acted on afterwards."""
    wid = desk.main_window()[0]
    desk.xdo('windowunmap', '--sync', wid)
    desk.xdo('mousemove', *desk.fit.to_window(256, 156), 'sleep', 0.15, 'click', 1, 'sleep', 0.15)
    desk.xdo('windowmap', '--sync', wid)
    foreground(desk, 'the window mapped again')
    seen, _ = desk.probe(frames=30)
    if seen != GS_MENU:
        raise Failure('the click made while the window was away acted: the screen %d' % seen)
    whole(desk, 'mapped-again')
    cursor_follows(desk, points(desk, rnd), 'mapped-again')
    click_at(desk, 256, 156, GS_ADDRESS, 'Join, the window mapped again')
    typed_into_address(desk, '10')
    desk.screen('mapped-again-typed')
    click_at(desk, 695, 570, GS_MENU, 'Cancel, the window mapped again')


def main():
    dist, out, size, wm = sys.argv[1:5]
    seed = int(sys.argv[5]) if len(sys.argv) > 5 else random.randrange(1 << 30)
    size = tuple(int(v) for v in size.split('x'))
    rnd = random.Random(seed)
    print('seed %d' % seed, flush=True)
    desktop.out = out
    os.makedirs(out, exist_ok=True)
    desktop.deadline = time.time() + OVERALL
    work = tempfile.mkdtemp(prefix='gorv-fullscreen-')
    desk = Desk(os.path.abspath(dist), work, size, wm)
    # An earlier run's pictures of this desktop, a failed one's too, are not this run's.
    for name in os.listdir(out):
        if name.startswith('fullscreen-%s-' % desk.tag):
            os.remove(os.path.join(out, name))
    status = 0
    try:
        desk.start_x(size=size)
        desk.start_manager()
        # The pointer somewhere before the start, as a player left it.
        start = (rnd.randrange(size[0]), rnd.randrange(size[1]))
        desk.xdo_x('mousemove', *start)
        print('%s: the pointer at %s before the start' % (desk.tag, start), flush=True)
        desk.start_game()
        desktop.games[:] = [desk]
        desk.await_gs(GS_NAME)
        gs, seen = desk.probe()
        now = desk.pointer()
        if seen != desk.fit.to_frame(*now):
            desk.screen('start')
            raise Failure('the cursor at %s at the start, the pointer at %s over frame pixel %s' %
                          (seen, now, desk.fit.to_frame(*now)))
        whole(desk, 'name')
        cursor_follows(desk, points(desk, rnd), 'name')
        desk.type('Tam')
        click_at(desk, 695, 570, GS_MENU, 'Accept')
        click_at(desk, 256, 156, GS_ADDRESS, 'Join')
        click_at(desk, 695, 570, GS_MENU, 'Cancel')
        message_box(desk)
        whole(desk, 'after-box')
        cursor_follows(desk, points(desk, rnd), 'after-box')
        if wm == 'none':
            unmapped_and_mapped(desk, rnd)
        away_and_back(desk, rnd)
        whole(desk, 'focus-back')
        cursor_follows(desk, points(desk, rnd), 'focus-back')
        click_at(desk, 256, 156, GS_ADDRESS, 'Join, after all')
        click_at(desk, 695, 570, GS_MENU, 'Cancel, after all')
        click_at(desk, 400, 549, GS_QUIT, 'the menu\'s Quit')
        # The dialog's Quit ends the program.
        desk.xdo('mousemove', *desk.fit.to_window(400, 330), 'sleep', 0.15, 'click', 1)
        end = time.time() + 60
        while desk.game.poll() is None and time.time() < end:
            time.sleep(0.1)
        if desk.game.returncode != 0:
            raise Failure('the game did not end well by its Quit (%s)' % desk.game.returncode)
        print('%s: whole and centred, the cursor under the pointer throughout' % desk.tag)
    except Failure as f:
        print('FAILED (%s): %s' % (desk.tag, f))
        status = 1
        try:
            desk.screen('failed')
        except (Failure, subprocess.CalledProcessError) as e:
            print('no picture: %s' % e)
        print('=== debug log (last lines)')
        print('\n'.join(desk.lines()[-30:]))
    finally:
        desk.stop()
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == '__main__':
    sys.exit(main())
