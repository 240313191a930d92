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

The stages, in the order run, each in a module of its own that says what it measures and how:
- startups (player_firstframe.py): FirstFrame, SplashLogo and CloseDuringSplash, beside baresdl's
  BareSdlSoftwareFirstFrame and BareSdlFirstFrame.
- play (player_memory.py): PeakMemoryToUnitTurn.
- days (player_days.py): PeakMemoryOverDays, MemoryGrowthPerDay and EffectsHeardMemory, hearing every
  effect of the sound module.
- idle and nomusic (player_idle.py): IdleCpu<screen> and IdleCpu<screen>MusicOff, on each screen where
  the game waits for its player or for the others.
- scaled (player_idle.py): IdleCpuNameScaled.
Their desks, the game's control folder and the figures of a process are player_desk.py's; the way a
player goes from the start through the set-up is player_walk.py's.

Each figure is appended to the results file of `make bench` (bench/results.h) as program "player",
with its value in its goal's unit (seconds, MB or per cent); a stage that fails writes an error for
the figures it did not reach. The pictures of the stages land in <pictures>. Exit code 0 when every
figure was measured.

--once runs every stage once through, briefly (one timed start-up, a few days, short idle spans), for
the test suite: that every stage is reached, not how fast; its results file is written anew. It also
reads the windowed game's own meter over each waiting screen's span (player_meter.py: passes, presents
and their rows), counts that hold however loaded the machine is.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

# Set before the bench's own modules are imported: none leaves compiled files in the tree.
sys.dont_write_bytecode = True
from player_desk import Desk, Failure, Pace, desktop  # noqa: E402
from player_days import days  # noqa: E402
from player_firstframe import startups  # noqa: E402
from player_idle import IDLESCREENS, SCALEDSCREEN, idle, scaled  # noqa: E402
from player_memory import play  # noqa: E402

# Ended by the test runner, the run would name no wait: it ends well before (tests/desktop: 720 s).
ONCE = dict(runs=1, idleseconds=2, spans=1, settle=0.2, days=3, stageseconds=240, overall=600, meter=True)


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