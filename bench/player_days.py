"""The days stage of the bench (bench/player.py), sound and memory over a lone host's days:
- PeakMemoryOverDays: the peak resident set of a lone host who plays Pace.days days, ending each turn at
  once, and hears every effect of the sound module: all of them at the main menu, and again a share of
  them in each of his turns (played through the game's control folder, game/screens/control.h, as the
  game plays a sound). MemoryGrowthPerDay: how fast his resident set grows after day GROWTHFROM, in
  megabytes a day (the slope of a straight line fitted to the resident set at each day's summary).
  EffectsHeardMemory: what hearing every effect at the main menu, EFFECTGAP seconds apart, adds to
  his resident set, taken once the last has ended.
"""
import os
import statistics
import time

from player_desk import Failure, Pace, desktop, peak_megabytes, status_megabytes
from player_walk import arrive_at_menu, choose_warlord, host, money, start_alone
from pictures import SHOP, SUMMARY, holds

GROWTHFROM = 2          # the day from which the resident set should stay flat
EFFECTGAP = 0.1         # seconds between two effects asked for: a busy turn's pace, several sounding at once
EFFECTSEND = 3.5        # seconds after the last effect asked for until every one has ended (the longest lasts 2.6)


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

