#!/usr/bin/env python3
"""Every test of the build has a time limit of its own, and none reaches past half of a CI job's hour
and a half: a test that waits in vain must fail with time to spare, naming itself.

    limits.py <ctest> check <build folder>    names each test without a limit, or with one too long
    limits.py <ctest> selftest <scratch>      the check, on a folder of tests made for it, names each
                                              wrong test and only those

The tests are read as ctest reads them (ctest --show-only=json-v1), the cases GoogleTest's discovery
found among them.
"""
import json
import os
import subprocess
import sys
import tempfile

LONGEST = 45 * 60       # seconds; a CI job is stopped at 90 minutes


def wrong_limits(ctest, build):
    """The tests of the build without a fitting limit, each with why."""
    shown = subprocess.run([ctest, '--show-only=json-v1', '--test-dir', build], check=True,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    wrong = []
    for test in json.loads(shown.stdout)['tests']:
        limits = [p['value'] for p in test.get('properties', []) if p['name'] == 'TIMEOUT']
        if not limits:
            wrong.append('%s: no time limit' % test['name'])
        elif not 0 < float(limits[0]) <= LONGEST:
            wrong.append('%s: a time limit of %g s (at most %d)' % (test['name'], float(limits[0]), LONGEST))
    return wrong


def check(ctest, build):
    wrong = wrong_limits(ctest, build)
    for line in wrong:
        print(line)
    if wrong:
        print('%d tests without a fitting time limit' % len(wrong))
        return 1
    print('every test has a time limit of at most %d s' % LONGEST)
    return 0


def selftest(ctest, scratch):
    os.makedirs(scratch, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=scratch) as build:
        with open(os.path.join(build, 'CTestTestfile.cmake'), 'w') as f:
            f.write('add_test(Limited true)\n'
                    'set_tests_properties(Limited PROPERTIES TIMEOUT 60)\n'
                    'add_test(Unlimited true)\n'
                    'add_test(TooLong true)\n'
                    'set_tests_properties(TooLong PROPERTIES TIMEOUT %d)\n' % (LONGEST + 1))
        wrong = wrong_limits(ctest, build)
    expected = ['Unlimited: no time limit',
                'TooLong: a time limit of %d s (at most %d)' % (LONGEST + 1, LONGEST)]
    if wrong != expected:
        print('the check named %s; it must name %s' % (wrong, expected))
        return 1
    print('the check names the test without a limit and the one with too long a limit, and no other')
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 4 or sys.argv[2] not in ('check', 'selftest'):
        print(__doc__)
        sys.exit(2)
    sys.exit((check if sys.argv[2] == 'check' else selftest)(sys.argv[1], sys.argv[3]))
