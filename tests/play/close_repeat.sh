#!/bin/sh
# The updater and the installer closed right after their error box, many times in a row, while busy
# loops keep every processor of the machine at work: each run must end by itself with exit code 0 and
# no X error. The updater refuses an update that would write through a link (the game's Music folder
# leads outside it), the installer a default directory in the system's tree; each box is answered with
# Return, and the window is closed at once as a window manager closes it, while the updater's worker
# may still be reporting back to it.
#
#   close_repeat.sh <game directory built> <gorvpack> <installer's head manifest> <updater runs> <installer runs>
set -u
here=$(cd "$(dirname "$0")" && pwd)
dist=$1
gorvpack=$2
head=$3
updates=$4
installs=$5
work=$(mktemp -d)
server=
busy=
trap 'kill $server $busy 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/config"
. "$here/boxsetup.sh"
refusing_updater "$dist" "$gorvpack"
# The installer with a package whose default directory is a folder of the system: Install, then
# Install on the directory screen, is refused before anything is written.
installer_folder "$dist" "$gorvpack" "$head" /usr/games/Gorvanel/ "$work/setup"
export XDG_CONFIG_HOME="$work/config"

for i in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    busy="$busy $!"
done

"$here/withx.sh" 800x600x24 sh -c '
    updates=$1; installs=$2; work=$3; here=$4
    pid=
    . "$here/waits.sh"
    # One helper answers every question to the X server and sends the closes (tests/play/wmclose.py):
    # on a busy machine each start of a program costs a good part of a second, and a run looks many
    # times. ask <request> sets said to its answer.
    mkfifo "$work/x.in" "$work/x.out"
    python3 "$here/wmclose.py" --serve < "$work/x.in" > "$work/x.out" &
    exec 3> "$work/x.in" 4< "$work/x.out"
    ask() { echo "$*" >&3 && read -r said <&4; }
    # first <name>: found is the first viewable top-level window of that name, or empty.
    first() { ask find "$1"; found=${said%% *}; [ "$found" != none ] || found=; }
    # step <seconds> <what> <command> [<argument>...]: a wait of the run, which ends the test when in vain
    # and names the windows still standing.
    step() {
        local seconds what
        seconds=$1; what=$2; shift 2
        await "$seconds" "$what" "$@" 2>/dev/null && return 0
        echo "$program, run $round: waited $seconds s in vain for $what; the windows standing:"
        xwininfo -root -children | sed -n "s/^ *0x[0-9a-f]* \"\([^\"]*\)\".*/  \1/p"
        kill $pid 2>/dev/null; exit 1
    }
    shown() { first "$1"; win=$found; [ -n "$win" ]; }
    # The buttons are clicked again by the clock until the box comes: a click before the window reads
    # the mouse does nothing, and one while the box is on its way would bring a second box after it. An
    # update taken begins its log, so the updater is clicked again each second until it has one; the
    # installer shows nothing of a click taken before its box, and is clicked again each four seconds.
    # (Counted in looks, four seconds grew to sixteen on a busy machine.)
    boxed() {
        first Error
        box=$found
        [ -n "$box" ] && return 0
        if [ "$(hundredths)" -ge "$nextclick" ] && [ ! -e "$taken" ]; then
            for at in $buttons; do xdotool mousemove --window "$win" ${at%,*} ${at#*,} click 1; done
            nextclick=$(( $(hundredths) + again ))
        fi
        return 1
    }
    gone() { ask gone "$1"; [ "$said" = yes ]; }
    holds_keyboard() { ask focus; [ $((said)) -eq $(($1)) ]; }
    # The box takes the keyboard as it opens (nobody else gives it without a window manager); Return
    # then closes it. A Return that did nothing in 10 s is pressed again, three in all.
    answer() {
        local n
        n=0
        while [ $n -lt 3 ]; do
            n=$((n + 1))
            gone "$1" && return 0
            await 10 "the box to hold the keyboard" holds_keyboard "$1" 2>/dev/null || continue
            xdotool key Return
            await 10 "the box to close" gone "$1" 2>/dev/null && return 0
        done
        gone "$1"
    }
    # The server may list the windows of the run before a while after its program ended: a close sent to
    # one of them would reach nobody.
    cleared() { first "$1" && [ -z "$found" ] && first Error && [ -z "$found" ]; }
    # run <program> <its folder> <window name> <buttons to the box, x,y each> <hundredths between clicks>
    #     [<the file a click taken makes>]: one run, closed after its box.
    run() {
        program=$1; buttons=$4; again=$5; taken=${6:-/nonexistent}
        began=$(hundredths)
        cd "$2" || exit 2
        step 60 "the windows of the run before to go" cleared "$3"
        ./$program > "$work/out.txt" 2>&1 &
        pid=$!
        step 60 "the window \"$3\"" shown "$3"
        nextclick=0
        step 60 "the error box" boxed
        answer "$box" || { echo "$program, run $round: the error box stayed"; kill $pid; exit 1; }
        ask close "$win"; [ "$said" = sent ] || { echo "$program, run $round: the close was not sent"; kill $pid; exit 1; }
        if ! await 60 "the $program to end after its window was closed" ended $pid; then
            # What it was doing instead, for whoever mends it.
            echo "$program, run $round: waited a minute in vain for the program to end; it said:"
            cat "$work/out.txt"
            command -v gdb >/dev/null && gdb -batch -p $pid -ex "thread apply all bt" 2>&1 | grep -E "^(#|Thread)"
            kill -9 $pid 2>/dev/null
            exit 1
        fi
        wait $pid
        rc=$?
        if [ $rc -ne 0 ] || grep -q "X Error" "$work/out.txt"; then
            echo "$program, run $round: closed after its error box, it ended with exit code $rc:"
            cat "$work/out.txt"
            exit 1
        fi
        echo "$program, run $round: $(( $(hundredths) - began ))0 ms"
    }
    for round in $(seq "$updates"); do
        rm -f "$work/game/update.log"
        run update "$work/game" "Gorvanel Update" "200,167" 100 "$work/game/update.log"
        grep -q "Music" "$work/game/update.log" || { echo "run $round: the updater did not refuse the link"; cat "$work/game/update.log"; exit 1; }
        [ -z "$(ls -A "$work/outside")" ] || { echo "run $round: the updater wrote through the link"; exit 1; }
    done
    for round in $(seq "$installs"); do
        run installer "$work/setup" "Gorvanel Setup" "200,220 300,295" 400
    done
    echo "the updater ($updates runs) and the installer ($installs runs) each ended cleanly after their error box"
' sh "$updates" "$installs" "$work" "$here"
