#!/bin/sh
# Every message box opens whole and centred on an 800 x 600 screen: the updater's and the installer's
# longest texts with long paths (boxfit shows them through the programs' own code), and the game's
# start-up failure, met by starting it in a folder without its files. Pictures go to <out>.
#
#   box_fit.sh <boxfit> <Gorvanel> <out>
set -u
boxfit=$1
game=$2
out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

"$(dirname "$0")/withx.sh" 800x600x24 sh -c '
    boxfit=$1; game=$2; out=$3; work=$4
    cd "$work" || exit 2
    # The named windows that may be a box: "id name" a line, none that covers the whole screen (the
    # game window itself, which may be listed more than once while it opens).
    boxes() { xwininfo -root -children | grep -v " 800x600+0+0 " | sed -n "s/^ *\(0x[0-9a-f]*\) \"\(.*\)\": .*/\1 \2/p"; }
    . "$5/boxplace.sh"
    . "$5/waits.sh"
    # A box of the program is up, or the program has ended.
    opened() { [ -n "$(boxes)" ] || ended $pid; }
    # closed <box> <boxes opened before>: the box is gone, or its program ended or opened the next box
    # (whose window may have the same id: a new connection to the server may take the ids of an ended one).
    closed() { ! xwininfo -id "$1" >/dev/null 2>&1 || ended $pid || [ "$(wc -l < "$work/shown.txt")" -gt "$2" ]; }
    # Ends the test, with the windows on the screen and what the program said. The program goes at
    # once, and so does the process that shows its box (a program waiting for its box takes no SIGTERM).
    fail() {
        echo "the windows on the screen:" >&2
        xwininfo -root -children | grep "\"" >&2
        kill -9 $pid $(pgrep -P $pid) 2>/dev/null
        [ ! -s "$work/game.log" ] || { echo "the game said:" >&2; cat "$work/game.log" >&2; }
        exit 1
    }
    # check <n> <boxes opened before the next>: the next box of the program is whole and centred;
    # answered. False when the program ended instead.
    check() {
        await 60 "box $1 to open" opened || fail
        box=$(boxes | head -n 1)
        [ -n "$box" ] || return 1
        id=${box%% *}
        # Named before it is moved to its place and mapped: measured once it shows.
        await 30 "box $1 to show" viewable "$id" || fail
        sleep 0.3
        import -window root "$out/box-$1.png"
        whole_and_centred "$id" "$1 \"${box#* }\"" || fail
        echo "box $1 \"${box#* }\": $x,$y, $w x $h"
        press "$id" Return "box $1 to close" closed "$id" "$2" || fail
    }

    "$boxfit" > shown.txt &
    pid=$!
    n=0
    while :; do
        n=$((n + 1))
        check "$n" "$n" || break
    done
    await_end 30 $pid "boxfit to end" || { echo "boxfit failed" >&2; exit 1; }
    shown=$(wc -l < shown.txt)
    [ $((n - 1)) -eq "$shown" ] || { echo "$shown boxes shown, $((n - 1)) measured" >&2; exit 1; }

    # The game in a folder without its files: its window, then the box that says so.
    mkdir empty && cd empty
    "$game" > ../game.log 2>&1 &
    pid=$!
    # Its window covers the screen, and so is no box; it is told by that alone, as its id may change
    # while it opens, and the box has the same name.
    shows() { xwininfo -root -children | grep -q "\"Gorvanel\": .* 800x600+0+0 "; }
    await 60 "the window of the game" shows || fail
    check game "$shown" || { echo "the game ended and showed no box" >&2; fail; }
    await 30 "the game to end after its box" ended $pid || fail
    echo "every box whole on the screen"
' sh "$boxfit" "$game" "$out" "$work" "$(cd "$(dirname "$0")" && pwd)"
