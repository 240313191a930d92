#!/bin/sh
# A host and two clients of the private-line test (privateline.cpp), each its own process: Ann joins
# first, then Bo, so that the players are Hal, Ann and Bo in that order. Each process checks what it
# received and logged; every one must end with success.
#
#   run_private.sh <gorvanel_private> <game dir>
set -u
bin=$1
dist=$2
. "$(dirname "$0")/runs.sh"
limit=40

timeout "$limit" "$bin" host "$dist" "$work/port" "$work/host.log" 2>"$work/host.err" &
hostpid=$!
pids="$hostpid"
await_port
port=$(cat "$work/port")
timeout "$limit" "$bin" ann "$dist" "$port" "$work/ann.log" 2>"$work/ann.err" &
annpid=$!
pids="$hostpid $annpid"
tries=0
until [ -e "$work/ann.log.joined" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 400 ] || ! kill -0 "$annpid" 2>/dev/null; then
        echo "ann did not join"; cat "$work/ann.err"; exit 1
    fi
    sleep 0.05
done
timeout "$limit" "$bin" bo "$dist" "$port" "$work/bo.log" 2>"$work/bo.err" &
bopid=$!
pids="$hostpid $annpid $bopid"

status=0
wait "$hostpid" || status=1
wait "$annpid" || status=1
wait "$bopid" || status=1
pids=""
for who in host ann bo; do
    if [ -s "$work/$who.err" ]; then
        echo "=== $who"; cat "$work/$who.err"
    fi
done
exit $status
