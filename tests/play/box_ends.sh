#!/bin/sh
# A box never keeps a program from ending. With each kind of box up (the game's start-up failure, the
# game's notice, the updater's error box, the installer's licence question) the program is sent
# SIGTERM and must end by itself, soon; and killed hard (SIGKILL) it must leave no process behind: none
# in its process group, none of the children it had, none of its name on this display.
#
#   box_ends.sh <game directory built> <gorvpack> <installer's head manifest>
set -u
here=$(cd "$(dirname "$0")" && pwd)
dist=$1
gorvpack=$2
head=$3
work=$(mktemp -d)
server=
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/empty" "$work/player/ctl" "$work/target"
. "$here/boxsetup.sh"
refusing_updater "$dist" "$gorvpack"
installer_folder "$dist" "$gorvpack" "$head" "$work/target/Gorvanel/" "$work/setup"
export XDG_CONFIG_HOME="$work/config"
# The game's own folder for its notice: the shipped files, sound and music off.
for f in "$dist"/*; do
    case $(basename "$f") in debug.txt|gorvanel.ini) ;; *) ln -s "$f" "$work/player/" ;; esac
done
printf '[Gorvanel Preferences]\n\nmusic=0\nsound=0\ngrid=0\nminimap=1\n' > "$work/player/gorvanel.ini"

"$here/withx.sh" 800x600x24 sh -c '
    work=$1; here=$2; dist=$3
    . "$here/waits.sh"
    pid=
    # The viewable top-level windows of that name that do not cover the screen (the game window does).
    boxes() {
        for w in $(xwininfo -root -children | grep -v " 800x600+0+0 " |
                   sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\".*/\1/p"); do
            viewable "$w" && echo "$w"
        done
    }
    fail() {
        echo "$kind, $how: $*"
        echo "the windows on the screen:"; xwininfo -root -children | grep "\""
        echo "what it said:"; cat "$work/out.txt"
        kill -9 $pid 2>/dev/null
        exit 1
    }
    # The buttons that lead to the box are clicked again every two seconds until it comes: a click
    # before the window reads the mouse does nothing.
    clicks=0
    boxed() {
        [ -n "$(boxes "$box")" ] && return 0
        if [ -n "$buttons" ] && [ $((clicks % 20)) -eq 0 ]; then
            win=$(xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"$window\".*/\1/p" | head -n 1)
            [ -z "$win" ] || for at in $buttons; do xdotool mousemove --window "$win" ${at%,*} ${at#*,} click 1; done
        fi
        clicks=$((clicks + 1))
        ended $pid && fail "the program ended before its box came"
        return 1
    }
    # The processes of the program that still run: of its process group (it leads its own), the
    # children it had when its box was up, and any of its name on this display.
    left() {
        for p in $(pgrep -g $pid) $children; do
            [ -d /proc/$p ] && ! ended $p && echo "$p"
        done
        for p in $(pgrep -x "$name"); do
            tr "\0" "\n" < /proc/$p/environ 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && ! ended $p && echo "$p"
        done
    }
    # run <kind> <folder> <program> <its window> <buttons to the box, x,y each> <box name> [<env>...]
    run() {
        kind=$1; folder=$2; program=$3; name=$(basename "$3"); window=$4; buttons=$5; box=$6
        shift 6
        for how in TERM KILL; do
            cd "$folder" || exit 2
            rm -f ctl/replies
            [ ! -d ctl ] || echo "box Checking that a box ends." > ctl/commands
            env "$@" setsid "$program" > "$work/out.txt" 2>&1 &
            pid=$!
            clicks=0
            await 180 "the box \"$box\"" boxed || fail "no box"
            children=$(pgrep -P $pid)
            start=$(hundredths)
            kill -$how $pid
            if [ $how = TERM ]; then
                await 10 "the program to end on SIGTERM" ended $pid || fail "it did not end on SIGTERM"
                echo "$kind: ended $(( $(hundredths) - start ))0 ms after SIGTERM"
            else
                await 10 "the program to end on SIGKILL" ended $pid || fail "it did not end on SIGKILL"
                # What a killed program left would still be there a second later.
                sleep 1
                rest=$(left)
                [ -z "$rest" ] || fail "left behind: $(ps -o pid=,ppid=,comm= -p $(echo $rest | tr " " ",") 2>&1)"
                echo "$kind: nothing left a second after SIGKILL"
            fi
            wait $pid 2>/dev/null
            await 30 "the box to go with its program" test -z "$(boxes "$box")" || fail "its box stayed"
        done
    }
    run "the start-up failure" "$work/empty" "$dist/Gorvanel" Gorvanel "" Gorvanel
    run "the notice" "$work/player" ./Gorvanel Gorvanel "" Gorvanel GORVANEL_CONTROL="$work/player/ctl"
    run "the updater'\''s error box" "$work/game" ./update "Gorvanel Update" "200,167" Error
    run "the installer'\''s question" "$work/setup" ./installer "Gorvanel Setup" "200,220 300,295" "License Agreement"
    echo "every box ended with its program, and a program killed hard left nothing behind"
' sh "$work" "$here" "$dist"
