#!/bin/sh
# The updater's window thread sleeps between its wakes, and only it talks to the X server; told from a
# trace of the real updater's system calls (strace) while it downloads a file that trickles in a byte a
# second, is woken by its worker's reports and is then closed by its close box. From the trace:
#   - the window thread's polls number no more than its sleeps' 500 ms time limits over the run, the
#     worker's wakes (writes to the wake's eventfd), its own transfers on the X connections (each
#     sleep that an X event ends, and each of Xlib's waits to send or for a reply, is one) and a slack:
#     a wake left unread makes every later poll return at once, thousands of them;
#   - every write to an X connection comes from the window thread: a worker that wakes it through
#     the X server (SDL's own wait and wake) writes to one;
#   - the process connects to the X server no more than twice (SDL's connection and its second one).
# Counts, not times: strace slows the updater and a busy machine slows it more, but neither cuts a
# sleep short. Each step waits for what it needs (the window, the bytes, the end).
#
#   update_sleeps.sh <game directory built> <gorvpack>
set -u
command -v strace > /dev/null || { echo "strace is not installed: the updater's system calls cannot be traced"; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/webserver.sh"
. "$here/trickle.sh"
trickle_setup "$1" "$2"

# The main thread is the window thread: its id is the process's, which the traced shell leaves in
# main.pid before it becomes the updater (exec keeps the id). Not strace's child read from /proc: strace
# first forks a child of its own to try ptrace on, and kills it; taken then, the id is of a process
# that made no call in the trace.
"$here/withx.sh" 1024x768x24 sh -c '
    cd "$2" || exit 2
    strace -f -qq -ttt -yy -o ../trace.log \
        -e trace=connect,eventfd2,poll,ppoll,write,writev,sendmsg,sendto,read,readv,recvmsg,recvfrom \
        sh -c "echo \$\$ > ../main.pid; exec ./update" > ../update.out 2>&1 &
    tracer=$!
    . "$4/waits.sh"
    . "$4/trickle.sh"
    pid=
    # The id once its whole line is written (read fails on a line not yet ended).
    traced() { read -r pid 2>/dev/null < ../main.pid || { pid=; ended $tracer; }; }
    await 60 "strace to start the updater" traced || { kill $tracer; exit 1; }
    [ -n "$pid" ] || { wait $tracer; echo "strace ended ($?) before it started the updater"; exit 1; }
    # The worker wakes the window thread with its reports as the download begins; the bytes that follow
    # change nothing it shows (the file stays at 0 %), so for their seconds only the time limits and X
    # events end a sleep, and a wake left unread would spin all that while.
    trickle_begin "$1" 6 || { kill $pid; exit 1; }
    python3 "$3" "$win" || { kill $pid; exit 1; }
    await 120 "the updater to end after its window was closed" ended $tracer || { kill $pid; exit 1; }
    wait $tracer
    rc=$?
    echo "the updater ended with $rc"
    exit $rc
' sh "$work/server.log" "$work/game" "$here/wmclose.py" "$here" || { cat "$work/update.out"; exit 1; }

# The trace: "<thread> <seconds> <call>(<arguments>) = <result>", a call another thread interrupted
# cut in two ("<unfinished ...>", then "<... call resumed>"), which is put together first. With -yy a
# socket shows as <fd><UNIX-STREAM:[<inode>]> (later [<inode>-><peer>]), the eventfd as
# <fd><anon_inode:[eventfd]>.
awk -v main="$(cat "$work/main.pid")" '
    function Inode(call,    socket) {
        if (!match(call, /^[a-z0-9]+\([0-9]+<[A-Z-]+:\[[0-9]+/))
            return ""
        socket = substr(call, RSTART, RLENGTH)
        sub(/^.*\[/, "", socket)
        return socket
    }
    function Result(call,    at, rest) {
        rest = call
        while ((at = index(rest, ") = ")) > 0)
            rest = substr(rest, at + 4)
        return rest + 0
    }
    {
        if (first == "")
            first = $2
        last = $2
        call = substr($0, index($0, $3))
        if (call ~ /^<\.\.\. [a-z0-9]+ resumed>/) {
            if (!($1 in pending))
                next
            sub(/^<\.\.\. [a-z0-9]+ resumed>/, "", call)
            call = pending[$1] call
            delete pending[$1]
        } else if (call ~ / <unfinished \.\.\.>$/) {
            sub(/ <unfinished \.\.\.>$/, "", call)
            pending[$1] = call
            next
        }
        name = substr(call, 1, index(call, "(") - 1)
        inode = Inode(call)
        if (name == "connect" && call ~ /"\/tmp\/\.X11-unix\/X[0-9]+"/ && Result(call) == 0) {
            x[inode] = 1
            connects++
        } else if (name == "eventfd2" && $1 == main && wake == "") {
            wake = Result(call)
        } else if (name ~ /^(write|writev|sendmsg|sendto)$/) {
            if (inode != "" && inode in x) {
                if ($1 == main)
                    xout++
                else if (foreign++ == 0)
                    sample = substr($0, 1, 100)
            }
            if (wake != "" && call ~ ("^write\\(" wake "<anon_inode:\\[eventfd\\]>"))
                wakes++
        } else if (name ~ /^(read|readv|recvmsg|recvfrom)$/) {
            if ($1 == main && inode != "" && inode in x && Result(call) > 0)
                xin++
        } else if (name ~ /^p?poll$/ && $1 == main) {
            polls++
            if (wake != "" && index(call, "{fd=" wake "<anon_inode:[eventfd]>"))
                sleeps++
        }
    }
    END {
        seconds = int(last - first) + 1
        # Each sleep ends by its time limit (twice a second at most), a wake or an X event; Xlib waits
        # in poll() before it sends or reads a reply. The slack is for what no count here covers.
        slack = 100
        bound = 2 * seconds + wakes + xin + xout + slack
        printf "window thread %s: %d polls (%d of them sleeps) in %d s; the worker woke it %d times; " \
               "it read from the X server %d times and wrote %d times; other threads wrote to it %d times; " \
               "%d connections to the X server\n",
               main, polls, sleeps, seconds, wakes + 0, xin + 0, xout + 0, foreign + 0, connects + 0
        failed = 0
        if (connects == 0 || wake == "" || polls == 0) {
            printf "the trace shows no X connection, no wake eventfd or no poll of the window thread: " \
                   "the waits of the window thread cannot be told (%d connections, eventfd %s, %d polls)\n",
                   connects, wake == "" ? "none" : wake, polls
            exit 1
        }
        if (wakes == 0) {
            print "the worker never wrote to the wake eventfd: it woke the window thread some other way, or not at all"
            failed = 1
        }
        if (polls > bound) {
            printf "the window thread polled %d times in %d s, more than the %d its time limits (2 a second), " \
                   "the %d wakes of the worker, its %d X transfers and a slack of %d allow: it spins " \
                   "instead of sleeping\n", polls, seconds, bound, wakes, xin + xout, slack
            failed = 1
        }
        if (foreign > 0) {
            printf "other threads than the window thread wrote to an X connection %d times (the first: %s...): " \
                   "the worker woke the window thread through the X server\n", foreign, sample
            failed = 1
        }
        if (connects > 2) {
            printf "the updater connected to the X server %d times, more than the two SDL makes\n", connects
            failed = 1
        }
        exit failed
    }
' "$work/trace.log" || exit 1
grep -q "PKG.000.*(cancelled)" "$work/game/update.log" ||
    { echo "the download was not cancelled by the close"; cat "$work/game/update.log"; exit 1; }
echo "the window thread slept between its wakes, and only it wrote to the X server"
