# Shared by the tests that play real Gorvanel programs without a window, each driven through its
# screens by its control folder (game/screens/control.h). Sourced; the caller sets $dist (the game
# directory, absolute), $work (a scratch folder) and $pids, and gets, for a player named WHO:
#   setup WHO      his own game folder in $work/WHO: links to the shipped files, his own preferences
#                  (music off) and log, and in ctl/ a commands file that ends the intro with a key
#                  (answered "gs 60")
#   start WHO      starts his program in the background there (its output in stdout.txt and
#                  stderr.txt); its process id is in $pid_WHO
#   free_port      prints a TCP port for the game, free when drawn
#   scratch        a new scratch folder in $work and an empty $pids: when the test ends, every process
#                  in $pids is killed and the folder removed
setup() {
    mkdir -p "$work/$1/ctl"
    for f in "$dist"/*; do
        case $(basename "$f") in debug.txt|gorvanel.ini) ;; *) ln -s "$f" "$work/$1/" ;; esac
    done
    printf '[Gorvanel Preferences]\n\nmusic=0\nsound=1\ngrid=0\nminimap=1\n' > "$work/$1/gorvanel.ini"
    # The intro shows from the first frame and ends by itself on a clock that runs flat out: the key
    # that ends it is asked for before the program starts, so the program reads the request in that
    # frame, and a driver that waits for the intro cannot come too late.
    printf 'wait gs 60\nkeys 57 x5\n' > "$work/$1/ctl/commands"
}

start() {
    (cd "$work/$1" && GORVANEL_HEADLESS=1 GORVANEL_CONTROL="$work/$1/ctl" exec ./Gorvanel >stdout.txt 2>stderr.txt) &
    eval "pid_$1=$!"
    pids="$pids $!"
}

# Drawn at random below the ports the system hands out to connections (32768 up), and drawn again while
# something listens there: two runs side by side, or a game on this machine, rarely draw the same.
free_port() {
    python3 -c '
import random, socket
for _ in range(100):
    port = random.randrange(20000, 32768)
    with socket.socket() as s:
        try:
            s.bind(("", port))
        except OSError:
            continue
    print(port)
    break
'
}

scratch() {
    work=$(mktemp -d)
    pids=""
    trap 'for pid in $pids; do kill -9 "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
}
