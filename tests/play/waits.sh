# Sourced by the tests: waits that end, each failing with a sentence that names what it waited for, and
# keys pressed into a window only while it holds the input focus, each checked by what it did. A busy
# machine (or a second run beside this one) makes a step slower, never lost: a key pressed while the
# focus was elsewhere went nowhere, so a key is pressed again while what it does has not happened.

# Hundredths of a second since the machine started: a clock, where counting rounds of a loop would
# stretch with the load.
hundredths() {
    read -r up _ < /proc/uptime
    echo $((${up%.*} * 100 + 1${up#*.} - 100))
}

# await <seconds> <what> <command> [<argument>...]: runs the command every tenth of a second until it
# succeeds; after that many seconds it says on stderr what it waited for, and fails.
await() {
    local end what
    end=$(($(hundredths) + $1 * 100))
    what=$2
    shift 2
    until "$@"; do
        if [ "$(hundredths)" -gt "$end" ]; then
            echo "waited in vain for $what" >&2
            return 1
        fi
        sleep 0.1
    done
}

# ended <pid>: true once the process has ended (a child not yet waited for stays a zombie till then).
ended() {
    local state
    state=$(sed -n 's/^.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null)
    [ -z "$state" ] || [ "$state" = Z ]
}

# await_end <seconds> <pid> <what>: waits for a child to end, then takes its exit code as its own; a
# child that runs on is killed and the sentence names what its end meant.
await_end() {
    if ! await "$1" "$3" ended "$2"; then
        kill -9 "$2" 2>/dev/null
        wait "$2" 2>/dev/null
        return 124
    fi
    wait "$2"
}

# The window's state on the screen.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
focused() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$(($1))" ]; }

# focus_on <window>: the window, once it is viewable, holds the input focus, which it takes itself where
# no window manager gives it (a test never gives it: the keys would then reach a window no player's do).
focus_on() {
    await 30 "the window $1 to show" viewable "$1" &&
        await 10 "the window $1 to hold the input focus" focused "$1"
}

# press <window> <key> <what the key does> <check> [<argument>...]: presses the key into the window
# while it holds the focus, then waits for the check to hold. A press that did nothing in 10 s is made
# again, three in all. The check is asked again just before each press: a press made again never goes
# to what a late first one brought (a box that closed can take no focus, and its check holds).
press() {
    local window key does n
    window=$1
    key=$2
    does=$3
    shift 3
    n=0
    while [ $n -lt 3 ]; do
        n=$((n + 1))
        if focus_on "$window" && ! "$@"; then
            xdotool key "$key"
            await 10 "$does" "$@" 2>/dev/null && return 0
        fi
        "$@" && return 0
    done
    echo "pressed $key $n times into the window $window, and waited in vain for $does" >&2
    return 1
}
