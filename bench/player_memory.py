"""The memory stage of the bench (bench/player.py):
- PeakMemoryToUnitTurn: the game's peak resident set (VmHWM) from its start to its unit's turn, played
  by X input alone (xdotool) as a lone host.
"""
from player_desk import desktop, peak_megabytes
from player_walk import arrive_at_menu, choose_warlord, host, money, start_alone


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

