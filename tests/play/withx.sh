#!/bin/sh
# Runs a command under a virtual X server of its own. The display number is drawn at random from a
# range no one else uses (servers choosing the lowest free number, as xvfb-run -a and -displayfd do,
# can take one that a server still ending holds: the ending one then removes the new one's way in).
# A number that is taken makes the server end at once, and another is drawn; the display must answer,
# from the server whose pid its lock file holds, before the command starts. The server never resets
# between clients: one that resets when the probe leaves could turn the command's first connection away.
#
#   withx.sh <width>x<height>x<depth> <command> [<argument>...]
set -u
screen=$1
shift
xlog=$(mktemp)
trap 'rm -f "$xlog"' EXIT

# Starts a server on a random display; true once it answers there.
start_server() {
    number=$((200 + $(od -An -N2 -tu2 /dev/urandom) % 800))
    DISPLAY=:$number
    export DISPLAY
    Xvfb "$DISPLAY" -screen 0 "$screen" -nolisten tcp -noreset 2>"$xlog" &
    server=$!
    i=0
    until xwininfo -root >/dev/null 2>&1; do
        i=$((i + 1))
        if [ $i -gt 300 ] || ! kill -0 $server 2>/dev/null; then
            return 1
        fi
        sleep 0.1
    done
    # The one that answered is ours, not one that held the number.
    kill -0 $server 2>/dev/null && [ "$(tr -d ' \n' < /tmp/.X$number-lock 2>/dev/null)" = "$server" ]
}

tries=0
until start_server; do
    kill $server 2>/dev/null
    wait $server 2>/dev/null
    tries=$((tries + 1))
    if [ $tries -ge 5 ]; then
        echo "Xvfb gave no display that answers:"; cat "$xlog"; exit 2
    fi
done
"$@"
rc=$?
kill $server
wait $server 2>/dev/null
# What the server said tells why a program could not reach it.
[ $rc -eq 0 ] || { echo "Xvfb on $DISPLAY:"; cat "$xlog"; }
exit $rc
