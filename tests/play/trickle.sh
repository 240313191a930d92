# Shared by the tests that stop the real updater part-way through a download (sourced): a game
# directory at version 1.0.0.0, a server whose list offers a new game program of 1000 bytes that then
# comes a byte a second, and, in the updater's X session, the click on Update and the wait for bytes.
#
#   trickle_setup <game directory built> <gorvpack>: a work folder $work, removed at the end with the
#       server ended; in it the game directory, <work>/game, and the server's log, <work>/server.log;
#       the updater is pointed at the server (use_server: webserver.sh is sourced too)
#   trickle_begin <server log> <bytes>: in the X session, once the updater's window shows (its id then
#       in $win), Update is clicked and the download waited for until the server has sent that many
#       bytes of the file; each step waits up to a minute, and a failed one says what it waited for

trickle_setup() {
    work=$(mktemp -d)
    server=
    trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
    mkdir -p "$work/game"
    printf '63210\t1\n63211\t0\n63212\t0\n63213\t0\n' > "$work/v.txt"
    echo "strings v.txt" > "$work/v.manifest"
    "$2" "$work/v.manifest" "$work/game/Tessarine.dll" || exit 2
    cp "$1/update" "$1/Font.ttf" "$work/game/"
    printf '#!/bin/sh\necho "game A"\n' > "$work/game/Gorvanel"
    chmod 755 "$work/game/Gorvanel"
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
}

trickle_begin() {
    trickle_log=$1
    trickle_bytes=$2
    win=
    await 60 "the window of the updater" trickle_shown || return 1
    trickle_before=$(trickle_requests)
    # Update is clicked again every two seconds until the download begins: a click that came before
    # the window read the mouse does nothing, and so does one after, once the buttons are gone.
    trickle_clicks=0
    await 60 "the download to begin" trickle_began || return 1
    trickle_request=$(sed -n "s/^GET \([0-9]*\) .*PKG.000.*/\1/p" "$trickle_log" | tail -n 1)
    await 60 "$trickle_bytes bytes of the file" trickle_trickled
}

trickle_shown() {
    win=$(xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"Gorvanel Update\".*/\1/p" | head -n 1)
    [ -n "$win" ] && xwininfo -id "$win" | grep -q IsViewable
}
trickle_requests() { grep -c "^GET .*PKG.000" "$trickle_log"; }
trickle_began() {
    [ "$(trickle_requests)" -gt "$trickle_before" ] && return 0
    [ $((trickle_clicks % 20)) -eq 0 ] && xdotool mousemove --window "$win" 200 167 click 1
    trickle_clicks=$((trickle_clicks + 1))
    return 1
}
trickle_trickled() { grep -q "^SENT $trickle_request $trickle_bytes\$" "$trickle_log"; }
