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
. "$(dirname "$0")/webserver.sh"
dist=$1
gorvpack=$2
work=$(mktemp -d)
server=
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/game"

printf '63210\t1\n63211\t0\n63212\t0\n63213\t0\n' > "$work/v.txt"
echo "strings v.txt" > "$work/v.manifest"
"$gorvpack" "$work/v.manifest" "$work/game/Tessarine.dll" || exit 2
cp "$dist/update" "$dist/Font.ttf" "$work/game/"
printf '#!/bin/sh\necho "game A"\n' > "$work/game/Gorvanel"
chmod 755 "$work/game/Gorvanel"
(cd "$work/game" && ls -la --time-style=+ | sort) > "$work/before.txt"

# The list offers a new game program of 1000 bytes, which then comes a byte a second.
cat > "$work/server.py" <<'PY'
import http.server, sys, time
import itertools
requests = itertools.count(1)
class Trickle(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        request = next(requests)
        sys.stdout.write("GET %d %s\n" % (request, self.path)); sys.stdout.flush()
        if self.path.endswith("__download.txt"):
            body = b"GORV_MRV_DATA\nGorvanel\nB\n1\n0\n0\n1\n1\nGorvanel\n1000\n"
            self.send_response(200); self.send_header("Content-Length", str(len(body))); self.end_headers()
            self.wfile.write(body)
            return
        self.send_response(200); self.send_header("Content-Length", "1000"); self.end_headers()
        try:
            for i in range(1000):
                self.wfile.write(b"x"); self.wfile.flush()
                sys.stdout.write("SENT %d %d\n" % (request, i + 1)); sys.stdout.flush()
                time.sleep(1)
        except OSError:
            pass
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Trickle)
print("port", server.server_address[1], flush=True)
server.serve_forever()
PY
python3 -u "$work/server.py" > "$work/server.log" 2>&1 &
server=$!
use_server "$work/server.log"

for how in SIGTERM close; do
    "$(dirname "$0")/withx.sh" 1024x768x24 sh -c '
        how=$1; serverlog=$2; closer=$4
        cd "$3" || exit 2
        ./update > ../update.out 2>&1 &
        pid=$!
        . "$5/waits.sh"
        window() { xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"Gorvanel Update\".*/\1/p" | head -n 1; }
        # Each step waits up to a minute for what it needs.
        step() { await 60 "$@" || { kill $pid; exit 1; }; }
        win=
        shown() { win=$(window); [ -n "$win" ] && xwininfo -id "$win" | grep -q IsViewable; }
        step "the window of the updater" shown
        requests() { grep -c "^GET .*PKG.000" "$serverlog"; }
        before=$(requests)
        # Update is clicked again every two seconds until the download begins: a click that came before
        # the window read the mouse does nothing, and so does one after, once the buttons are gone.
        clicks=0
        began() {
            [ "$(requests)" -gt "$before" ] && return 0
            [ $((clicks % 20)) -eq 0 ] && xdotool mousemove --window "$win" 200 167 click 1
            clicks=$((clicks + 1))
            return 1
        }
        step "the download to begin" began
        request=$(sed -n "s/^GET \([0-9]*\) .*PKG.000.*/\1/p" "$serverlog" | tail -n 1)
        trickled() { grep -q "^SENT $request 2\$" "$serverlog"; }
        step "a byte of the file" trickled
        if [ "$how" = SIGTERM ]; then kill -TERM $pid; else python3 "$closer" "$win" || { kill $pid; exit 1; }; fi
        # Without the stop the transfer would go on for 1000 s or until its stall limit: a minute is
        # only a guard against a hang, and the log below tells how it ended.
        step "the updater to stop" ended $pid
        wait $pid
        rc=$?
        echo "$how: the updater ended with $rc"
        exit $rc
    ' sh "$how" "$work/server.log" "$work/game" "$(cd "$(dirname "$0")" && pwd)/wmclose.py" "$(cd "$(dirname "$0")" && pwd)" || { cat "$work/update.out"; exit 1; }
    grep -q "PKG.000.*(cancelled)" "$work/game/update.log" || { echo "$how: the download was not cancelled"; cat "$work/game/update.log"; exit 1; }
    grep -q "The update was cancelled" "$work/game/update.log" || { cat "$work/game/update.log"; exit 1; }
    rm "$work/game/update.log"
    (cd "$work/game" && ls -la --time-style=+ | sort) > "$work/after.txt"
    diff "$work/before.txt" "$work/after.txt" || { echo "$how: the game directory changed"; exit 1; }
    grep -q '"game A"' "$work/game/Gorvanel" || { echo "$how: the game was changed"; exit 1; }
done
echo "stopped part-way twice, nothing changed"
