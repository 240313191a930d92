"""The way a player goes in the bench's stages (bench/player.py), by X input alone: from the start to the
main menu, hosting, and through the set-up of a game."""
from player_desk import desktop
from pictures import LOBBY, MENU, MONEY, NAME, NAMETYPED, SHOP, WARLORDS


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

