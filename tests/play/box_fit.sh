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
    # The top-level windows with a name but the ones given: "id name" a line.
    named() { xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"\(.*\)\": .*/\1 \2/p" | grep -v -e "^${1:-none} "; }
    # The named windows that may be a box: not the one left out, and none that covers the whole screen
    # (the game window itself, which may be listed more than once while it opens).
    boxes() { xwininfo -root -children | grep -v " 800x600+0+0 " | sed -n "s/^ *\(0x[0-9a-f]*\) \"\(.*\)\": .*/\1 \2/p" | grep -v -e "^${1:-none} "; }
    . "$5/boxplace.sh"
    . "$5/waits.sh"
    # A box of the program is up, or the program has ended.
    opened() { [ -n "$(boxes "$1")" ] || ended $pid; }
    # closed <box> <boxes opened before>: the box is gone, or its program ended or opened the next box
    # (whose window may have the same id: a new connection to the server may take the ids of an ended one).
    closed() { ! xwininfo -id "$1" >/dev/null 2>&1 || ended $pid || [ "$(wc -l < "$work/shown.txt")" -gt "$2" ]; }
    # check <n> <window to leave out> <boxes opened before the next>: the next box of the program is
    # whole and centred; answered. False when the program ended instead.
    check() {
        await 30 "box $1 to open" opened "$2" || { kill $pid; exit 1; }
        box=$(boxes "$2" | head -n 1)
        [ -n "$box" ] || return 1
        id=${box%% *}
        # Named before it is moved to its place and mapped: measured once it shows.
        await 30 "box $1 to show" viewable "$id" || { kill $pid; exit 1; }
        sleep 0.3
        import -window root "$out/box-$1.png"
        whole_and_centred "$id" "$1 \"${box#* }\"" || { kill $pid; exit 1; }
        echo "box $1 \"${box#* }\": $x,$y, $w x $h"
        press "$id" Return "box $1 to close" closed "$id" "$3" || { kill $pid; exit 1; }
    }

    "$boxfit" > shown.txt &
    pid=$!
    n=0
    while :; do
        n=$((n + 1))
        check "$n" "" "$n" || break
    done
    await_end 30 $pid "boxfit to end" || { echo "boxfit failed" >&2; exit 1; }
    shown=$(wc -l < shown.txt)
    [ $((n - 1)) -eq "$shown" ] || { echo "$shown boxes shown, $((n - 1)) measured" >&2; exit 1; }

    # The game in a folder without its files: its window, then the box that says so.
    mkdir empty && cd empty
    "$game" > ../game.log 2>&1 &
    pid=$!
    shows() { [ -n "$(named)" ]; }
    await 30 "the window of the game" shows || { kill $pid; exit 1; }
    main=$(named | head -n 1); main=${main%% *}
    check game "$main" "$shown" || { echo "the game showed no box" >&2; cat ../game.log >&2; exit 1; }
    await 30 "the game to end after its box" ended $pid || { kill $pid; exit 1; }
    echo "every box whole on the screen"
' sh "$boxfit" "$game" "$out" "$work" "$(cd "$(dirname "$0")" && pwd)"
