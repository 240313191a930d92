#!/bin/sh
# The real updater under Xvfb, stopped part-way: a server that trickles the game's new program a byte
# a second, a click on Update, then SIGTERM (as a logout or `kill` sends it) once bytes of it came. The
# updater must end by its own stop, not by the stalled transfer's time limit (30 s), so its log must
# name the transfer cancelled; it must leave the game directory as it was with no work file, and say
# in update.log that the update was cancelled. Then the same with the window's close box (the window
# manager's message). Each step waits for what it needs, not for a time, so a loaded machine only
# makes it slower.
#
#   update_cancel_smoke.sh <game directory built> <gorvpack>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/webserver.sh"
. "$here/trickle.sh"
trickle_setup "$1" "$2"
(cd "$work/game" && ls -la --time-style=+ | sort) > "$work/before.txt"

for how in SIGTERM close; do
    "$(dirname "$0")/withx.sh" 1024x768x24 sh -c '
        how=$1; serverlog=$2; closer=$4
        cd "$3" || exit 2
        ./update > ../update.out 2>&1 &
        pid=$!
        . "$5/waits.sh"
        . "$5/trickle.sh"
        trickle_begin "$serverlog" 2 || { kill $pid; exit 1; }
        if [ "$how" = SIGTERM ]; then kill -TERM $pid; else python3 "$closer" "$win" || { kill $pid; exit 1; }; fi
        # Without the stop the transfer would go on for 1000 s or until its stall limit: a minute is
        # only a guard against a hang, and the log below tells how it ended.
        await 60 "the updater to stop" ended $pid || { kill $pid; exit 1; }
        wait $pid
        rc=$?
        echo "$how: the updater ended with $rc"
        exit $rc
    ' sh "$how" "$work/server.log" "$work/game" "$here/wmclose.py" "$here" || { cat "$work/update.out"; exit 1; }
    grep -q "PKG.000.*(cancelled)" "$work/game/update.log" || { echo "$how: the download was not cancelled"; cat "$work/game/update.log"; exit 1; }
    grep -q "The update was cancelled" "$work/game/update.log" || { cat "$work/game/update.log"; exit 1; }
    rm "$work/game/update.log"
    (cd "$work/game" && ls -la --time-style=+ | sort) > "$work/after.txt"
    diff "$work/before.txt" "$work/after.txt" || { echo "$how: the game directory changed"; exit 1; }
    grep -q '"game A"' "$work/game/Gorvanel" || { echo "$how: the game was changed"; exit 1; }
done
echo "stopped part-way twice, nothing changed"
