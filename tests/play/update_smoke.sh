#!/bin/sh
# The real updater under Xvfb against a local web server: a game directory at version 1.0.0.0, a click
# on Update, the "Update complete!" box answered, and the directory at version 1.0.1.0 with nothing of
# the updater's own left in it. Screenshots of the window before and after, and of the box, go to <out>.
#
#   update_smoke.sh <game directory built> <gorvpack> <out folder>
set -u
. "$(dirname "$0")/webserver.sh"
dist=$1
gorvpack=$2
out=$3
work=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out" "$work/game" "$work/site/download/files/gorvanel" "$work/b"
site=$work/site/download/files/gorvanel

# A string module carrying a version, packed by our packer.
version_module() {
    printf '63210\t%s\n63211\t%s\n63212\t%s\n63213\t%s\n' "$2" "$3" "$4" "$5" > "$work/v.txt"
    echo "strings v.txt" > "$work/v.manifest"
    "$gorvpack" "$work/v.manifest" "$1" || exit 2
}

# Version A: the updater, its font, the string module and a stand-in for the game.
cp "$dist/update" "$dist/Font.ttf" "$work/game/"
version_module "$work/game/Tessarine.dll" 1 0 0 0
printf '#!/bin/sh\necho "game A"\n' > "$work/game/Gorvanel"
chmod 755 "$work/game/Gorvanel"

# Version B on the server: the manifest and the two files.
version_module "$work/b/Tessarine.dll" 1 0 1 0
printf '#!/bin/sh\necho "game B"\n' > "$work/b/Gorvanel"
cp "$work/b/Gorvanel" "$site/PKG.000"
cp "$work/b/Tessarine.dll" "$site/PKG.001"
printf 'GORV_MRV_DATA\nGorvanel\nVersion B\n1\n0\n1\n0\n2\nGorvanel\n%s\ntessarine.dll\n%s\n' \
    "$(wc -c < "$site/PKG.000")" "$(wc -c < "$site/PKG.001")" > "$site/__download.txt"

python3 -u -m http.server --bind 127.0.0.1 --directory "$work/site" 0 > "$work/server.log" 2>&1 &
server=$!
use_server "$work/server.log"
"$(dirname "$0")/withx.sh" 800x600x24 sh -c '
    out=$1
    cd "$2" || exit 2
    ./update > ../update.log 2>&1 &
    pid=$!
    # The ids of the top-level windows named "Gorvanel Update" (the window and the box), one a line.
    windows() { xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"Gorvanel Update\".*/\1/p"; }
    . "$3/boxplace.sh"
    . "$3/waits.sh"
    count() { [ "$(windows | wc -l)" -eq "$1" ] || ended $pid; }
    wait_for() {   # wait_for <count>: until that many windows are up, each of them showing
        await 30 "$1 window(s) of the updater" count "$1" && [ "$(windows | wc -l)" -eq "$1" ] ||
            { kill $pid 2>/dev/null; exit 1; }
        for w in $(windows); do
            await 30 "the window $w to show" viewable "$w" || { kill $pid; exit 1; }
        done
        sleep 0.5
    }
    wait_for 1
    win=$(windows)
    xwininfo -id "$win" | grep -E "Absolute|Width|Height"
    import -window "$win" "$out/update_before.png"
    xdotool mousemove --window "$win" 200 167 click 1
    wait_for 2
    box=$(windows | grep -v "^$win\$")
    echo "the box: $box"
    import -window root "$out/update_box.png"
    whole_and_centred "$box" "of the update" || { kill $pid; exit 1; }
    press "$box" Return "the box of the update to close" count 1 || { kill $pid; exit 1; }
    wait_for 1
    import -window "$win" "$out/update_after.png"
    xdotool mousemove --window "$win" 200 267 click 1
    await_end 60 $pid "the updater to end on Quit"
    rc=$?
    echo "update ended with $rc"
    exit $rc
' sh "$out" "$work/game" "$(cd "$(dirname "$0")" && pwd)"
rc=$?
cat "$work/update.log"
[ $rc -eq 0 ] || exit $rc

cmp "$work/game/Gorvanel" "$work/b/Gorvanel" || { echo "the game was not updated"; exit 1; }
cmp "$work/game/Tessarine.dll" "$work/b/Tessarine.dll" || { echo "the string module was not updated"; exit 1; }
[ -x "$work/game/Gorvanel" ] || { echo "the game lost its run bit"; exit 1; }
left=$(ls "$work/game" | grep -E "^(ftplist\.txt|PKG\.)")
[ -z "$left" ] || { echo "work files left: $left"; exit 1; }
grep -q "GET /download/files/gorvanel/PKG.001" "$work/server.log" || { cat "$work/server.log"; exit 1; }
echo "updated from 1.0.0.0 to 1.0.1.0"
