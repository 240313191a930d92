#!/bin/sh
# `make golden`: every test of the given programs whose suite's name starts with "Golden", each in a
# process of its own as ctest runs it (a frame holds every cache of the view) and from the program's
# folder, with --store-golden: each stores the golden frame it draws as its fixture.
#
#   store_golden.sh <test program>...
set -u
failed=0
for program; do
    tests=$("$program" --gtest_list_tests --gtest_filter='Golden*' | awk '
        /^[^ ]/ { suite = $1; next }
        /^  [^ ]/ { print suite $1 }')
    [ -n "$tests" ] || { echo "$program has no golden frames"; failed=1; }
    for test in $tests; do
        (cd "$(dirname "$program")" && "$program" --gtest_filter="$test" --store-golden) || failed=1
    done
done
exit $failed
