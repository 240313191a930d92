#!/usr/bin/env python3
"""The suite's first and last steps: nothing a test started may run on after the suite.

  leftovers.py start <state file>
      notes when the suite starts (the first test of the fixture gorv_suite).
  leftovers.py check <state file> <build tree> <marker> [<grace seconds>]
      the last test: fails, naming each, while processes started since the suite began remain that are
      the suite's: their program or working directory lies in the build tree, a word of their command
      line names it, or their environment holds the marker every test carries (GORV_SUITE=<build tree>),
      which reaches processes that run elsewhere (a temporary folder, a system program such as Xvfb).
      The check's own process, its forebears (ctest) and its children are not looked at; processes
      that started before the suite are not ours (another tree's builds and tests share the machine).
      A process that is ending is given the grace (10 s) before it counts.
  leftovers.py selftest <build tree>
      the check finds what a test left (a child of this test, by each of the ways above), and passes
      over a process of the build tree that started before the suite and one that is none of ours.
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time



def stat_fields(pid):
    """The fields of /proc/<pid>/stat after the program's name, or None when it is gone."""
    try:
        with open('/proc/%s/stat' % pid) as f:
            text = f.read()
    except OSError:
        return None
    return text[text.rindex(')') + 2:].split()


def started(pid):
    """When the process started, in clock ticks since boot."""
    fields = stat_fields(pid)
    return int(fields[19]) if fields else None


def boot():
    with open('/proc/sys/kernel/random/boot_id') as f:
        return f.read().strip()


def inside(path, tree):
    return path == tree or path.startswith(tree + '/')


def names(word, tree):
    """The word names the tree or a path in it, not a tree beside it whose name begins alike (a second
    build tree, build/test2 beside build/test, whose suite may run at the same time)."""
    return re.search(re.escape(tree) + '(?![^/])', word) is not None


def read(pid, what):
    try:
        if what in ('exe', 'cwd'):
            return os.readlink('/proc/%s/%s' % (pid, what))
        with open('/proc/%s/%s' % (pid, what), 'rb') as f:
            return [w.decode(errors='replace') for w in f.read().split(b'\0') if w]
    except OSError:
        return None


def why_ours(pid, tree, marker):
    """Why the process is the suite's, or None."""
    exe = read(pid, 'exe')
    if exe and inside(exe, tree):
        return 'its program is in the build tree'
    cwd = read(pid, 'cwd')
    if cwd and inside(cwd, tree):
        return 'it runs in ' + cwd
    if any(names(word, tree) for word in read(pid, 'cmdline') or []):
        return 'its command line names the build tree'
    if marker in (read(pid, 'environ') or []):
        return 'its environment holds ' + marker
    return None


def leftovers(since, tree, marker):
    """{pid: (why, command line)} of the suite's processes started since the tick `since`."""
    table = {}                              # pid: (state, parent, start)
    for name in os.listdir('/proc'):
        fields = stat_fields(name) if name.isdigit() else None
        if fields:
            table[int(name)] = (fields[0], int(fields[1]), int(fields[19]))
    me = os.getpid()
    mine = set()                            # this check and its forebears
    p = me
    while p in table and p not in mine:
        mine.add(p)
        p = table[p][1]
    found = {}
    for pid, (state, up, begun) in table.items():
        if pid in mine or state == 'Z' or begun < since:
            continue                        # ended (its parent is what counts), or older
        while up in table and up != me and up > 1:
            up = table[up][1]
        if up == me:
            continue                        # the check's own
        why = why_ours(pid, tree, marker)
        if why:
            found[pid] = (why, ' '.join(read(pid, 'cmdline') or ['?']))
    return found


def start(state):
    with open(state, 'w') as f:
        f.write('%s %d\n' % (boot(), started(os.getpid())))
    return 0


def check(state, tree, marker, grace):
    try:
        with open(state) as f:
            booted, since = f.read().split()
    except (OSError, ValueError):
        print('no start of the suite noted in %s: run the whole fixture gorv_suite' % state)
        return 1
    if booted != boot():
        print('the suite started before the machine did: run it again')
        return 1
    tree = os.path.realpath(tree)
    end = time.monotonic() + grace
    found = leftovers(int(since), tree, marker)
    while found and time.monotonic() < end:
        time.sleep(0.2)
        found = leftovers(int(since), tree, marker)
    if not found:
        print('Nothing the suite started runs on.')
        return 0
    print('Processes started by the suite still run %g s after its last test:' % grace)
    for pid, (why, command) in sorted(found.items()):
        print('  pid %d (%s): %s' % (pid, why, command))
    return 1


def selftest(tree):
    """Leaves processes behind in each way the check knows, and some it must pass over."""
    here = os.path.realpath(tree)
    marker = 'GORV_SUITE=' + here + '/selftest-%d' % os.getpid()
    me = os.path.abspath(__file__)
    elsewhere = tempfile.mkdtemp()
    children = []

    def leave(cwd, env=None, argv=None):
        child = subprocess.Popen(argv or ['sleep', '60'], cwd=cwd, env=env)
        children.append(child)
        return child.pid

    try:
        with tempfile.TemporaryDirectory(dir=here) as scratch:
            state = os.path.join(scratch, 'start')
            older = leave(here)
            time.sleep(0.05)                # a tick (1/100 s) or more, so the start is later
            subprocess.run([sys.executable, me, 'start', state], check=True)
            time.sleep(0.05)
            expected = {
                leave(here): 'runs in the build tree',
                leave(elsewhere, argv=[sys.executable, '-c', 'import time; time.sleep(60)', here]):
                    'names the build tree',
                leave(elsewhere, env=dict(os.environ, GORV_SUITE=marker[len('GORV_SUITE='):])):
                    'carries the marker',
            }
            strange = leave(elsewhere)
            beside = leave(elsewhere, argv=[sys.executable, '-c', 'import time; time.sleep(60)', here + '2/tests'])
            run = subprocess.run([sys.executable, me, 'check', state, here, marker, '0'],
                                 stdout=subprocess.PIPE, text=True)
            print(run.stdout, end='')
            named = {int(line.split()[1]) for line in run.stdout.splitlines() if line.startswith('  pid ')}
            failed = 0
            if run.returncode != 1:
                print('the check passed with processes left behind')
                failed = 1
            for pid, what in expected.items():
                if pid not in named:
                    print('the check missed pid %d, which %s' % (pid, what))
                    failed = 1
            for pid, what in ((older, 'started before the suite'), (strange, 'is none of the suite\'s'),
                              (beside, 'names a build tree beside this one')):
                if pid in named:
                    print('the check named pid %d, which %s' % (pid, what))
                    failed = 1
            return failed
    finally:
        for child in children:
            child.send_signal(signal.SIGTERM)
            child.wait()
        os.rmdir(elsewhere)


def main(argv):
    if len(argv) == 3 and argv[1] == 'start':
        return start(argv[2])
    if len(argv) in (5, 6) and argv[1] == 'check':
        return check(argv[2], argv[3], argv[4], float(argv[5]) if len(argv) == 6 else 10)
    if len(argv) == 3 and argv[1] == 'selftest':
        return selftest(argv[2])
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
