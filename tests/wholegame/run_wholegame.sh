#!/bin/sh
# A host and two clients, each a real Gorvanel program without a window in its own copy of the game
# directory, played through their screens by the driver (wholegame_driver): from the intro, hosting and
# joining, the set-up, warlords, shopping and deployment through the days' turns, to the victory screen
# by the ending given (players leaving, or warlords falling), every machine back in the main menu, and a
# second game gathered there. Every program then ends cleanly.
#
#   run_wholegame.sh <Gorvanel> <driver> <folder for the screenshots> <ending>
set -u
game=$1
driver=$2
mkdir -p "$3"; shots=$(cd "$3" && pwd)
ending=$4
dist=$(cd "$(dirname "$game")" && pwd)
work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do kill -9 "$pid" 2>/dev/null; done
    # GORV_WHOLEGAME_KEEP=dir keeps the three folders (logs, commands, replies) for a look.
    if [ -n "${GORV_WHOLEGAME_KEEP:-}" ]; then rm -rf "$GORV_WHOLEGAME_KEEP"; cp -r "$work" "$GORV_WHOLEGAME_KEEP"; fi
    rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/../play/players.sh"
. "$(dirname "$0")/../play/waits.sh"

port=$(free_port)
for who in host ann bo; do
    setup $who
    printf 'port %s\n' "$port" >> "$work/$who/ctl/commands"
    start $who
done

"$driver" "$ending" "$shots" "$work/host" "$work/ann" "$work/bo"
status=$?

for who in host ann bo; do
    eval "pid=\$pid_$who"
    if [ $status -ne 0 ]; then
        kill -9 "$pid" 2>/dev/null
        echo "=== $who: stderr"; cat "$work/$who/stderr.txt" 2>/dev/null
        echo "=== $who: debug log (last lines)"; tail -n 60 "$work/$who/debug.txt" 2>/dev/null
        continue
    fi
    await_end 60 "$pid" "$who to end on quit"
    rc=$?
    [ "$rc" -eq 0 ] || { echo "$who ended with $rc"; status=1; }
    [ ! -e "$work/$who/debug.txt" ] || { echo "$who left its debug log"; tail -n 20 "$work/$who/debug.txt"; status=1; }
    [ ! -s "$work/$who/stderr.txt" ] || { echo "$who wrote to stderr:"; cat "$work/$who/stderr.txt"; status=1; }
done
pids=""
exit $status
