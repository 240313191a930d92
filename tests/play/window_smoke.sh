#!/bin/sh
# Starts the game under Xvfb, waits for its window, asks it to close (the window manager's close
# request arrives as a quit event, as SIGTERM does), and expects exit code 0.
set -u
game=$1
dir=$(dirname "$game")
exec "$(dirname "$0")/withx.sh" 1280x1024x24 sh -c '
    cd "$1" || exit 2
    . "$2/waits.sh"
    ./Gorvanel &
    pid=$!
    up() { xwininfo -name Gorvanel >/dev/null 2>&1 || ended $pid; }
    await 30 "the window of the game" up && xwininfo -name Gorvanel >/dev/null 2>&1 ||
        { kill $pid 2>/dev/null; exit 1; }
    xwininfo -name Gorvanel | grep -E "Width|Height"
    kill -TERM $pid
    await_end 60 $pid "the game to end on SIGTERM"
    rc=$?
    echo "exit code $rc"
    exit $rc
' sh "$dir" "$(cd "$(dirname "$0")" && pwd)"
