#!/bin/sh
# The host's game goes on behind its notice: a real host with its window under a virtual X server,
# played by X input to its lobby, and two players without a window who join it over loopback; with the
# host's box up (the control folder's "box", as his "It's your turn." comes while he is away) each
# player's chat line reaches the other through the host. The host then answers his box with Return,
# and everybody ends cleanly (the host on SIGTERM).
#
#   box_chat.sh <game directory built> <folder for the pictures>
set -u
dist=$(cd "$1" && pwd)
mkdir -p "$2"; out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/players.sh"
scratch
setup host
setup ann
setup bob
# The host's intro ends at a real key, not a scripted one.
: > "$work/host/ctl/commands"
port=$(free_port)
export work dist pids port out here

"$here/withx.sh" 800x600x24 sh -c '
    . "$here/players.sh"
    . "$here/waits.sh"
    send() { who=$1; shift; echo "$*" >> "$work/$who/ctl/commands"; }
    replied() { grep -qxF "$2" "$work/$1/ctl/replies" 2>/dev/null; }
    fail() {
        echo "FAILED: $*"
        xwininfo -root -children | grep "\""
        for who in host ann bob; do
            echo "=== $who: replies"; cat "$work/$who/ctl/replies" 2>/dev/null
            echo "=== $who: stderr"; cat "$work/$who/stderr.txt" 2>/dev/null
            echo "=== $who: debug log (last lines)"; tail -n 30 "$work/$who/debug.txt" 2>/dev/null
        done
        for pid in $pids; do kill -9 "$pid" 2>/dev/null; done
        exit 1
    }
    # expect <who> <line> [<seconds>]: until the player answers the line.
    expect() { await "${3:-120}" "$1 to answer \"$2\"" replied "$1" "$2" || fail "no \"$2\" from $1"; }
    # until_state <who> <state> <command...>: the X input is given again every two seconds until the
    # host reaches the state (an input before the screen reads it does nothing).
    tries=0
    reached() {
        replied host "gs $state" && return 0
        [ $((tries % 20)) -eq 0 ] && xdotool "$@"
        tries=$((tries + 1))
        return 1
    }
    until_state() {
        state=$1; shift
        send host wait gs $state
        tries=0
        await 120 "the host to reach state $state" reached "$@" || fail "the host never reached state $state"
    }
    # The box: a window of the host named as the game that does not cover the screen.
    box() { xwininfo -root -children | grep -v " 800x600+0+0 " | sed -n "s/^ *\(0x[0-9a-f]*\) \"Gorvanel\".*/\1/p" | head -n 1; }
    boxed() { b=$(box); [ -n "$b" ] && viewable "$b"; }

    (cd "$work/host" && GORVANEL_CONTROL="$work/host/ctl" SDL_AUDIODRIVER=dummy exec ./Gorvanel >stdout.txt 2>stderr.txt) &
    host=$!
    pids="$pids $host"
    send host port $port
    until_state 7 key space
    xdotool type --delay 80 Hal
    until_state 3 mousemove 695 570 click 1
    until_state 1 mousemove 400 100 click 1
    for who in ann bob; do
        start $who
        send $who port $port
        expect $who "gs 60"
        send $who wait gs 7; expect $who "gs 7"
    done
    send ann type Ann
    send bob type Bob
    for who in ann bob; do
        send $who say typed; expect $who typed
        send $who click 695 570; send $who wait gs 3; expect $who "gs 3"
        send $who click 256 156; send $who wait gs 8; expect $who "gs 8"
        send $who type 127.0.0.1
        send $who say address; expect $who address
        send $who keys 28; send $who wait gs 1; expect $who "gs 1"
    done
    send host wait players 3; expect host "players 3"

    # The host is away: his box comes up, and stays up while the players chat through his game.
    send host box Away from the game.
    await 60 "the host'\''s box" boxed || fail "the host showed no box"
    import -window root "$out/box-chat-host.png"
    chat() {
        send $1 type "$2"
        send $1 say "typed: $2"; expect $1 "typed: $2"
        send $1 keys 28
    }
    chat ann "Hello from Ann"
    send bob wait feed "Ann: Hello from Ann"; expect bob "feed Ann: Hello from Ann"
    chat bob "Hello from Bob"
    send ann wait feed "Bob: Hello from Bob"; expect ann "feed Bob: Hello from Bob"
    boxed || fail "the host'\''s box closed before he answered it"
    ! replied host "box Away from the game." || fail "the host says his box closed, though it is up"

    # He answers it with Return: the box has the keyboard without a window manager to give it.
    xdotool key Return
    expect host "box Away from the game." 60
    await 30 "the box to go" test -z "$(box)" || fail "the box stayed after its answer"

    # The players quit; the host, whose window takes no scripted close, is asked to end as a desktop
    # that logs out asks it.
    status=0
    for who in ann bob; do send $who quit; done
    kill -TERM $host
    for pid in $pids; do
        await_end 60 $pid "a player to end on quit" || { echo "a player ended with $?"; status=1; }
    done
    [ $status -eq 0 ] && echo "the chat went through the host while his box was up"
    exit $status
'
