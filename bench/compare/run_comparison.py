#!/usr/bin/env python3
"""The browser beside the floor (the least a Qt WebEngine program can be: floor_window) and, where
Debian's `falkon` package is installed, Falkon, on one machine in one run:

- start-up: from launch to the load event of a local page, 1 tab;
- memory: total PSS of the process tree, 1 tab and 10 tabs opened one after another at one pace
  (Ctrl+T, each when the previous page has loaded), and the first process's own PSS;
- tab switching, 10 tabs: from the click on the next tab to the new page's colour at a screen
  point, light and heavy pages, to tabs hidden a moment ago and to tabs hidden 30 s or more; and
  the memory a run of switches leaves behind.

Rounds alternate the order of the programs, and ratios are medians of the per-round ratios, so
programs are compared side by side whatever the machine's load. Everything runs in a private
network namespace (loopback only) under an X server and window manager of its own. As root:

    python3 bench/compare/run_comparison.py BUILD_DIR [--rounds N] [--quick]
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_site import PALETTE, TestSite  # noqa: E402
from xscreen import Screen  # noqa: E402

WINDOW_SIZE = (1440, 810)
TABS = 10
# From a page's load event to the next Ctrl+T, for every program alike.
PACE_S = 0.35
SETTLE_S = 3.0
HIDDEN_LONG_S = 31.0
WHITE = (255, 255, 255)
# Inside the page area of every program, and inside the heavy page's coloured block.
PROBE = (300, 250)


class Program:
    """One program under comparison: how it is started on a session's page, how it opens a tab, and
    where its tabs are at the window size above (None: it is not switched)."""
    name = ''
    tab_row = None

    def __init__(self, build_dir, scratch):
        self.build_dir = build_dir
        self.scratch = scratch

    def command(self, home, url):
        raise NotImplementedError

    def new_tab(self, screen, origin):
        screen.key('Control_L', 't')

    def tab_point(self, index, count):
        first, width, y = self.tab_row(count)
        return int(first + width * index + width * 0.3), y


class Floor(Program):
    name = 'floor'

    def command(self, home, url):
        return [os.path.join(self.build_dir, 'bench', 'bin', 'floor_window'), url]


class Browser(Program):
    name = 'browser'

    def __init__(self, build_dir, scratch):
        super().__init__(build_dir, scratch)
        # A copy, since the start and home addresses live in deployment.ini beside the program.
        self.program_dir = os.path.join(scratch, 'client')
        shutil.copytree(os.path.join(build_dir, 'out'), self.program_dir)

    def command(self, home, url):
        ini = os.path.join(self.program_dir, 'deployment.ini')
        with open(ini) as f:
            lines = f.read().splitlines()
        with open(ini, 'w') as f:
            for line in lines:
                if line.startswith(('portal_start_url=', 'portal_home_url=')):
                    line = line.split('=', 1)[0] + '=' + url
                f.write(line + '\n')
        config = os.path.join(home, '.config', 'client')
        os.makedirs(config)
        with open(os.path.join(config, 'config.ini'), 'w', newline='') as f:
            f.write(f'[default]\r\ntheme=light\r\nlanguage=en-US\r\nhome_page={url}\r\nzoom_level=0.0\r\n')
        return [os.path.join(self.program_dir, 'client')]

    def new_tab(self, screen, origin):
        # A click on the address field takes the keyboard back from the page.
        screen.click(origin[0] + 700, origin[1] + 57)
        time.sleep(0.1)
        super().new_tab(screen, origin)

    @staticmethod
    def tab_row(count):
        return 4, min(200, (WINDOW_SIZE[0] - 160) // count), 21


class Falkon(Program):
    name = 'falkon'

    def __init__(self, build_dir, scratch):
        super().__init__(build_dir, scratch)
        self.profile = None

    def command(self, home, url):
        if self.profile:
            shutil.copytree(self.profile, os.path.join(home, '.config', 'falkon'))
            settings = os.path.join(home, '.config', 'falkon', 'profiles', 'default', 'settings.ini')
            kept = ''
            if os.path.exists(settings):
                with open(settings) as f:
                    kept = f.read().split('[Web-URL-Settings]')[0]
            with open(settings, 'w') as f:
                f.write(kept + f'\n[Web-URL-Settings]\nhomepage={url}\nnewTabUrl={url}\n')
        return ['falkon', '--no-remote', '--private-browsing', '--no-extensions', url]

    def keep_profile(self, home):
        """The profile Falkon made on its first start, for the later starts."""
        self.profile = os.path.join(self.scratch, 'falkon-profile')
        shutil.copytree(os.path.join(home, '.config', 'falkon'), self.profile)

    @staticmethod
    def tab_row(count):
        return 31, (WINDOW_SIZE[0] - 56) / count, 19


class Run:
    """One start of one program, until stop()."""

    def __init__(self, program, site, display, scratch, kind, session):
        self.program, self.site, self.session = program, site, session
        self.url = site.url(kind, session)
        self.home = tempfile.mkdtemp(prefix='home-', dir=scratch)
        os.makedirs(os.path.join(self.home, 'run'), mode=0o700)
        env = {k: v for k, v in os.environ.items() if not k.startswith(('DBUS_', 'XDG_'))}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=os.path.join(self.home, 'run'), DISPLAY=display,
                   QTWEBENGINE_DISABLE_SANDBOX='1')
        command = program.command(self.home, self.url)
        self.log = open(os.path.join(scratch, f'{session}.log'), 'w')
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                        cwd=self.home, start_new_session=True)
        self.window = None

    def wait_loaded(self, count, timeout=60):
        loaded = self.site.wait_loads(self.session, count, timeout)
        if loaded is None:
            raise RuntimeError(f'{self.session}: page {count} did not load')
        return loaded

    def find_window(self, display):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(self.process.pid)],
                                   env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
            for window in found.stdout.split():
                size = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', window],
                                      env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
                fields = dict(line.split('=', 1) for line in size.stdout.split())
                if int(fields.get('WIDTH', 0)) > 400:
                    self.window = int(window)
                    return self.window
            time.sleep(0.05)
        raise RuntimeError(f'{self.session}: no window')

    def resize(self, display, screen):
        subprocess.run(['xdotool', 'windowsize', '--sync', str(self.window), *map(str, WINDOW_SIZE)],
                       env=dict(os.environ, DISPLAY=display), timeout=10)
        time.sleep(0.5)
        return screen.origin(self.window)

    def open_tabs(self, screen, origin, count):
        for k in range(2, count + 1):
            time.sleep(PACE_S)
            self.program.new_tab(screen, origin)
            self.wait_loaded(k, 30)

    def memory(self):
        return tree_memory(self.process.pid)

    def stop(self, remove_home=True):
        for sig, wait in ((signal.SIGTERM, 10), (signal.SIGKILL, 5)):
            try:
                os.killpg(self.process.pid, sig)
            except ProcessLookupError:
                break
            deadline = time.monotonic() + wait
            while time.monotonic() < deadline and group_alive(self.process.pid):
                self.process.poll()
                time.sleep(0.05)
            if not group_alive(self.process.pid):
                break
        self.process.wait()
        self.log.close()
        if remove_home:
            shutil.rmtree(self.home, ignore_errors=True)


def group_alive(group):
    try:
        os.killpg(group, 0)
        return True
    except ProcessLookupError:
        return False


def tree_memory(root):
    """Total PSS of the process and its descendants, and the process's own PSS, in KiB."""
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat') as f:
                    stat = f.read()
                children.setdefault(int(stat[stat.rfind(')') + 2:].split()[1]), []).append(int(entry))
            except OSError:
                pass
    pids, pending = [], [root]
    while pending:
        pid = pending.pop()
        pids.append(pid)
        pending.extend(children.get(pid, []))
    pss = {}
    for pid in pids:
        try:
            with open(f'/proc/{pid}/smaps_rollup') as f:
                pss[pid] = next(int(line.split()[1]) for line in f if line.startswith('Pss:'))
        except (OSError, StopIteration):
            pass
    return {'total_pss_kib': sum(pss.values()), 'first_pss_kib': pss.get(root, 0), 'processes': len(pss)}


def near(colour, wanted, tolerance=10):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def settled_colour(screen, point, other_than=None, timeout=10):
    """The palette colour other than `other_than` the point shows once it has stayed for 200 ms."""
    deadline = time.monotonic() + timeout
    last, since = None, time.monotonic()
    while time.monotonic() < deadline:
        colour = screen.pixel(*point)
        match = next((p for p in PALETTE if near(colour, p) and p != other_than), None)
        if match != last:
            last, since = match, time.monotonic()
        elif match is not None and time.monotonic() - since >= 0.2:
            return match
        time.sleep(0.005)
    return None


def timed_switch(screen, tab, probe, old, new, timeout=10):
    """Clicks `tab` and polls `probe` every millisecond until it shows `new`. Returns the time to
    the new colour, the time the old colour stayed, and how long white showed in between (ms)."""
    start = time.monotonic()
    screen.click(*tab)
    old_gone = white_from = None
    while True:
        colour = screen.pixel(*probe)
        now = time.monotonic()
        if old_gone is None and not near(colour, old):
            old_gone = now
        if near(colour, new):
            white = (now - white_from) * 1000 if white_from is not None else 0.0
            return {'switch_ms': (now - start) * 1000, 'old_ms': (old_gone - start) * 1000, 'white_ms': white}
        if white_from is None and near(colour, WHITE):
            white_from = now
        if now - start > timeout:
            return None
        time.sleep(0.001)


class Comparison:
    def __init__(self, args, display, scratch):
        self.args, self.display, self.scratch = args, display, scratch
        self.site = TestSite()
        self.screen = Screen(display)
        self.results = []
        self.out = open(os.path.join(args.out, 'results.jsonl'), 'w')
        self.programs = [Floor(args.build, scratch), Browser(args.build, scratch)]
        if shutil.which('falkon'):
            self.programs.append(Falkon(args.build, scratch))

    def record(self, **fields):
        self.results.append(fields)
        self.out.write(json.dumps(fields) + '\n')
        self.out.flush()
        print(json.dumps(fields), file=sys.stderr, flush=True)

    def start(self, program, kind, session):
        return Run(program, self.site, self.display, self.scratch, kind, session)

    def start_up(self, program, round_):
        run = self.start(program, 'light', f'start-{program.name}-{round_}')
        try:
            loaded = run.wait_loaded(1)
            time.sleep(SETTLE_S)
            self.record(test='start', program=program.name, round=round_,
                        start_ms=(loaded - run.started) * 1000, **run.memory())
        finally:
            run.stop(remove_home=False)
        if isinstance(program, Falkon) and program.profile is None:
            program.keep_profile(run.home)
        shutil.rmtree(run.home, ignore_errors=True)

    def tabs(self, program, kind, round_):
        run = self.start(program, kind, f'{kind}-{program.name}-{round_}')
        try:
            run.wait_loaded(1)
            run.find_window(self.display)
            origin = run.resize(self.display, self.screen)
            run.open_tabs(self.screen, origin, TABS)
            time.sleep(SETTLE_S)
            before = run.memory()
            self.record(test='tabs', kind=kind, program=program.name, round=round_, **before)
            if program.tab_row is not None:
                self.switch_tabs(program, run, origin, kind, round_, before)
        finally:
            run.stop()

    def switch_tabs(self, program, run, origin, kind, round_, before):
        tabs = [tuple(map(sum, zip(origin, program.tab_point(i, TABS)))) for i in range(TABS)]
        probe = (origin[0] + PROBE[0], origin[1] + PROBE[1])
        colours = []
        shown = settled_colour(self.screen, probe)
        for tab in tabs:
            self.screen.click(*tab)
            shown = settled_colour(self.screen, probe, other_than=shown)
            colours.append(shown)
        if None in colours or len(set(colours)) != TABS:
            raise RuntimeError(f'{run.session}: the tabs do not show {TABS} different pages: {colours}')
        current = TABS - 1

        def switch(phase):
            nonlocal current
            target = (current + 1) % TABS
            timing = timed_switch(self.screen, tabs[target], probe, colours[current], colours[target])
            if timing is None:
                raise RuntimeError(f'{run.session}: tab {target + 1} never showed')
            self.record(test='switch', kind=kind, phase=phase, program=program.name, round=round_, **timing)
            current = target

        for _ in range(self.args.switches):
            began = time.monotonic()
            switch('recent')
            time.sleep(max(0.0, 0.3 - (time.monotonic() - began)))
        time.sleep(SETTLE_S)
        after = run.memory()
        self.record(test='after_switches', kind=kind, program=program.name, round=round_,
                    switches=self.args.switches,
                    total_growth_kib=after['total_pss_kib'] - before['total_pss_kib'],
                    first_growth_kib=after['first_pss_kib'] - before['first_pss_kib'])
        if self.args.hidden_switches:
            # Every tab shown next has then been hidden for HIDDEN_LONG_S or more.
            time.sleep(HIDDEN_LONG_S)
            interval = HIDDEN_LONG_S / (TABS - 1)
            for _ in range(self.args.hidden_switches):
                began = time.monotonic()
                switch('hidden')
                time.sleep(max(0.0, interval - (time.monotonic() - began)))

    def run(self):
        order = self.programs
        for program in order:
            self.start_up(program, 0)  # warm-up: disk caches, and Falkon's profile
        for round_ in range(1, self.args.rounds + 1):
            for program in order:
                self.start_up(program, round_)
            for program in order:
                for kind in ('light', 'heavy'):
                    if kind == 'light' or program.tab_row is not None:
                        self.tabs(program, kind, round_)
            order = list(reversed(order))

    def close(self):
        self.out.close()
        self.screen.close()
        self.site.close()


def per_round_ratio(records, key, name, base='floor'):
    by = {}
    for r in records:
        by.setdefault(r['program'], {})[r['round']] = r[key]
    ratios = [v / by[base][k] for k, v in by.get(name, {}).items() if by.get(base, {}).get(k)]
    return statistics.median(ratios) if ratios else None


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def report(results, names):
    def pick(**want):
        return [r for r in results if r.get('round', 0) > 0 and all(r.get(k) == v for k, v in want.items())]

    print('\nStart-up and memory: median over rounds; in brackets the median of the per-round ratios to the floor')
    print(f'{"":38}' + ''.join(f'{n:>22}' for n in names))
    rows = [('start-up to the page loaded, 1 tab (ms)', dict(test='start'), 'start_ms', 1),
            ('total PSS, 1 tab (MiB)', dict(test='start'), 'total_pss_kib', 1 / 1024),
            ('total PSS, 10 tabs (MiB)', dict(test='tabs', kind='light'), 'total_pss_kib', 1 / 1024),
            ('first-process PSS, 10 tabs (MiB)', dict(test='tabs', kind='light'), 'first_pss_kib', 1 / 1024)]
    for title, want, key, scale in rows:
        cells = []
        for name in names:
            records = pick(program=name, **want)
            if not records:
                cells.append('')
                continue
            median = statistics.median(r[key] for r in records) * scale
            ratio = per_round_ratio(pick(**want), key, name) if name != 'floor' else None
            cells.append(f'{median:.0f}' + (f' ({ratio:.2f})' if ratio else ''))
        print(f'{title:38}' + ''.join(f'{c:>22}' for c in cells))

    switched = [n for n in names if pick(test='switch', program=n)]
    if not switched:
        return
    print('\nTab switch, 10 tabs, click to the new page on screen (ms): median / p90 (switches);'
          ' white: share of switches with a white frame, its median length')
    print(f'{"":30}' + ''.join(f'{n:>40}' for n in switched))
    for kind in ('light', 'heavy'):
        for phase, title in (('recent', 'every 0.3 s'), ('hidden', f'hidden >= {HIDDEN_LONG_S:.0f} s')):
            cells = []
            for name in switched:
                records = pick(test='switch', kind=kind, phase=phase, program=name)
                if not records:
                    cells.append('')
                    continue
                times = [r['switch_ms'] for r in records]
                whites = [r['white_ms'] for r in records if r['white_ms'] > 0]
                white = f'{len(whites) / len(records):.0%} {statistics.median(whites):.0f}' if whites else '0%'
                cells.append(f'{statistics.median(times):.0f} / {percentile(times, 0.9):.0f} ({len(times)})'
                             f', white {white}')
            print(f'{kind + ", " + title:30}' + ''.join(f'{c:>40}' for c in cells))
    print('\nMemory left by the run of switches (MiB, median over rounds): total PSS / first process')
    for kind in ('light', 'heavy'):
        cells = []
        for name in switched:
            records = pick(test='after_switches', kind=kind, program=name)
            if records:
                cells.append(f'{statistics.median(r["total_growth_kib"] for r in records) / 1024:+.1f} / '
                             f'{statistics.median(r["first_growth_kib"] for r in records) / 1024:+.1f}')
            else:
                cells.append('')
        print(f'{kind:30}' + ''.join(f'{c:>40}' for c in cells))


def start_display(scratch):
    """A private X server (its number chosen by the server) with a window manager."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-nolisten', 'tcp',
                               '-screen', '0', '1920x1080x24'], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        display = ':' + f.readline().strip()
    manager = subprocess.Popen(['openbox'], env=dict(os.environ, DISPLAY=display, HOME=scratch),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return display, [manager, server]


def inside(args):
    subprocess.run(['ip', 'link', 'set', 'lo', 'up'], check=True)
    scratch = tempfile.mkdtemp(prefix='comparison-')
    display, helpers = start_display(scratch)
    comparison = Comparison(args, display, scratch)
    try:
        comparison.run()
    finally:
        comparison.close()
        for helper in helpers:
            helper.terminate()
            helper.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    print(f'\n{time.strftime("%Y-%m-%d %H:%M")}, {os.cpu_count()} cores, load {os.getloadavg()[0]:.1f};'
          f' rounds {args.rounds}, switches {args.switches} + {args.hidden_switches} to long-hidden tabs')
    report(comparison.results, [p.name for p in comparison.programs])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('build', help='the build directory (holds out/client and bench/bin/floor_window)')
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--switches', type=int, default=60, help='switches every 0.3 s per run')
    parser.add_argument('--hidden-switches', type=int, default=10,
                        help=f'switches to tabs hidden >= {HIDDEN_LONG_S:.0f} s per run (0: none)')
    parser.add_argument('--quick', action='store_true', help='1 round, 20 + 0 switches')
    parser.add_argument('--out', default=None, help='where results.jsonl goes (default: the build directory)')
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.out = os.path.abspath(args.out or args.build)
    if args.quick:
        args.rounds, args.switches, args.hidden_switches = 1, 20, 0
    if os.environ.get('COMPARISON_NAMESPACE') == '1':
        inside(args)
        return
    if os.geteuid() != 0:
        sys.exit('run as root: the comparison runs in a private network namespace')
    for needed in (os.path.join(args.build, 'out', 'client'), os.path.join(args.build, 'bench', 'bin', 'floor_window')):
        if not os.access(needed, os.X_OK):
            sys.exit(f'{needed} is missing: build first')
    os.execvpe('unshare', ['unshare', '-n', sys.executable, os.path.abspath(__file__), *sys.argv[1:]],
               dict(os.environ, COMPARISON_NAMESPACE='1'))


if __name__ == '__main__':
    main()
