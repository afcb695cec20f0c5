#!/usr/bin/env python3
"""The browser beside the floor (the least a Qt WebEngine program can be: floor_window) and, where
Debian's `falkon` package is installed, Falkon, on one machine in one run, on both drawing paths:

- software: GL is Mesa's llvmpipe, so the browser draws its pages in software, and the floor is
  made to draw the same way (QT_QUICK_BACKEND=software);
- gpu: Mesa reports a renderer name that is no software rasteriser (llvmpipe still draws), so
  the browser draws with GL, as the floor does by default.

Falkon draws as it always does. Measured on each path:

- start-up: from launch to the load event of a local page, 1 tab;
- memory: total PSS of the process tree, 1 tab and 10 tabs opened one after another at one pace
  (Ctrl+T, each when the previous page has loaded), and the first process's own PSS; and again
  once the tabs have stayed hidden longer than the browser keeps a hidden tab's window;
- tab switching, 10 tabs: from the click on the next tab to the new page's colour at a screen
  point, light and heavy pages, to tabs hidden a moment ago and to tabs hidden for each of the
  waits given (by default 31 s, within the browser's keep time, and 65 s, past it); and the memory
  a run of switches leaves behind.

Rounds alternate the order of the paths and of the programs; every record carries the load
average when it was taken, and the report gives each round's ratios beside their median, so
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
# How long the browser keeps a hidden tab's window; the last wait lies past it.
KEEP_S = 60.0
HIDDEN_WAITS_S = (31.0, 65.0)
WHITE = (255, 255, 255)
# Inside the page area of every program, and inside the heavy page's coloured block.
PROBE = (300, 250)
# What each drawing path adds to every program's environment, and to the floor's, which is to
# draw as the browser does on that path.
PATHS = {
    'software': {'all': {}, 'floor': {'QT_QUICK_BACKEND': 'software'}},
    'gpu': {'all': {'force_gl_renderer': 'Some GPU'}, 'floor': {}},
}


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

    def __init__(self, program, site, display, scratch, kind, session, path):
        self.program, self.site, self.session = program, site, session
        self.url = site.url(kind, session)
        self.home = tempfile.mkdtemp(prefix='home-', dir=scratch)
        os.makedirs(os.path.join(self.home, 'run'), mode=0o700)
        env = {k: v for k, v in os.environ.items() if not k.startswith(('DBUS_', 'XDG_'))}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=os.path.join(self.home, 'run'), DISPLAY=display,
                   QTWEBENGINE_DISABLE_SANDBOX='1')
        env.pop('QT_QUICK_BACKEND', None)
        env.update(PATHS[path]['all'])
        if program.name == 'floor':
            env.update(PATHS[path]['floor'])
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
        known = [Floor(args.build, scratch), Browser(args.build, scratch)]
        if shutil.which('falkon'):
            known.append(Falkon(args.build, scratch))
        self.programs = [p for p in known if p.name in args.programs]

    def record(self, **fields):
        fields['load'] = round(os.getloadavg()[0], 1)
        self.results.append(fields)
        self.out.write(json.dumps(fields) + '\n')
        self.out.flush()
        print(json.dumps(fields), file=sys.stderr, flush=True)

    def start(self, program, kind, session, path):
        return Run(program, self.site, self.display, self.scratch, kind, session, path)

    def start_up(self, program, path, round_):
        run = self.start(program, 'light', f'start-{path}-{program.name}-{round_}', path)
        try:
            loaded = run.wait_loaded(1)
            time.sleep(SETTLE_S)
            self.record(test='start', path=path, program=program.name, round=round_,
                        start_ms=(loaded - run.started) * 1000, **run.memory())
        finally:
            run.stop(remove_home=False)
        if isinstance(program, Falkon) and program.profile is None:
            program.keep_profile(run.home)
        shutil.rmtree(run.home, ignore_errors=True)

    def tabs(self, program, kind, path, round_):
        run = self.start(program, kind, f'{kind}-{path}-{program.name}-{round_}', path)
        try:
            run.wait_loaded(1)
            run.find_window(self.display)
            origin = run.resize(self.display, self.screen)
            run.open_tabs(self.screen, origin, TABS)
            time.sleep(SETTLE_S)
            before = run.memory()
            self.record(test='tabs', kind=kind, path=path, program=program.name, round=round_, **before)
            if program.tab_row is not None:
                self.switch_tabs(program, run, origin, kind, path, round_, before)
        finally:
            run.stop()

    def switch_tabs(self, program, run, origin, kind, path, round_, before):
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
        fields = dict(kind=kind, path=path, program=program.name, round=round_)

        def switch(phase):
            nonlocal current
            target = (current + 1) % TABS
            timing = timed_switch(self.screen, tabs[target], probe, colours[current], colours[target])
            if timing is None:
                raise RuntimeError(f'{run.session}: tab {target + 1} never showed')
            self.record(test='switch', phase=phase, **fields, **timing)
            current = target

        for _ in range(self.args.switches):
            began = time.monotonic()
            switch('recent')
            time.sleep(max(0.0, 0.3 - (time.monotonic() - began)))
        time.sleep(SETTLE_S)
        after = run.memory()
        self.record(test='after_switches', **fields, switches=self.args.switches,
                    total_growth_kib=after['total_pss_kib'] - before['total_pss_kib'],
                    first_growth_kib=after['first_pss_kib'] - before['first_pss_kib'])
        for wait in self.args.hidden_waits:
            # The tab shown at the start of the wait stays; the other nine, each shown for a
            # moment in turn, have all been hidden for the whole wait when they come forward.
            time.sleep(wait)
            self.record(test='idle', wait_s=wait, **fields, **run.memory())
            for _ in range(TABS - 1):
                began = time.monotonic()
                switch(f'hidden {wait:.0f} s')
                time.sleep(max(0.0, 0.3 - (time.monotonic() - began)))

    def run(self):
        order, paths = self.programs, list(self.args.paths)
        for path in paths:
            for program in order:
                if self.args.start_up or isinstance(program, Falkon):
                    self.start_up(program, path, 0)  # warm-up: disk caches, and Falkon's profile
        for round_ in range(1, self.args.rounds + 1):
            for path in paths:
                for program in order if self.args.start_up else []:
                    self.start_up(program, path, round_)
                for program in order:
                    for kind in self.args.kinds:
                        if kind == 'light' or program.tab_row is not None:
                            self.tabs(program, kind, path, round_)
                order = list(reversed(order))
            paths.reverse()

    def close(self):
        self.out.close()
        self.screen.close()
        self.site.close()


def round_ratios(records, key, name, base='floor'):
    """The ratio of `name` to `base` in each round both ran, by round."""
    by = {}
    for r in records:
        by.setdefault(r['program'], {})[r['round']] = r[key]
    return {k: v / by[base][k] for k, v in sorted(by.get(name, {}).items()) if by.get(base, {}).get(k)}


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def load_range(records):
    loads = [r['load'] for r in records if 'load' in r]
    return f'{min(loads):.1f}-{max(loads):.1f}' if loads else '?'


def report(results, names, args):
    def pick(**want):
        return [r for r in results if r.get('round', 0) > 0 and all(r.get(k) == v for k, v in want.items())]

    for path in args.paths:
        if not pick(path=path):
            continue
        drawing = 'the browser draws in software, the floor too' if path == 'software' else \
            'the renderer named "Some GPU": the browser draws with GL, the floor too'
        print(f'\n=== {path} path ({drawing}; Falkon as always) ===')
        print('Load average (1 min) during each round: ' + ', '.join(
            f'round {k} {load_range(pick(path=path, round=k))}' for k in range(1, args.rounds + 1)))
        print('\nStart-up and memory: median over rounds; in brackets each round\'s ratio to the floor drawn'
              ' the same way, then their median')
        print(f'{"":44}' + ''.join(f'{n:>26}' for n in names))
        rows = [('start-up to the page loaded, 1 tab (ms)', dict(test='start'), 'start_ms', 1),
                ('total PSS, 1 tab (MiB)', dict(test='start'), 'total_pss_kib', 1 / 1024),
                ('total PSS, 10 tabs (MiB)', dict(test='tabs', kind='light'), 'total_pss_kib', 1 / 1024),
                ('first-process PSS, 10 tabs (MiB)', dict(test='tabs', kind='light'), 'first_pss_kib', 1 / 1024)]
        for wait in args.hidden_waits:
            rows.append((f'total PSS, 10 tabs, idle {wait:.0f} s more (MiB)',
                         dict(test='idle', kind='light', wait_s=wait), 'total_pss_kib', 1 / 1024))
        for title, want, key, scale in rows:
            cells = []
            for name in names:
                records = pick(path=path, program=name, **want)
                if not records:
                    cells.append('')
                    continue
                median = statistics.median(r[key] for r in records) * scale
                ratios = round_ratios(pick(path=path, **want), key, name) if name != 'floor' else {}
                rounds = ' '.join(f'{v:.2f}' for v in ratios.values())
                median_ratio = f' = {statistics.median(ratios.values()):.2f}' if len(ratios) > 1 else ''
                cells.append(f'{median:.0f}' + (f' ({rounds}{median_ratio})' if ratios else ''))
            print(f'{title:44}' + ''.join(f'{c:>26}' for c in cells))

        switched = [n for n in names if pick(test='switch', path=path, program=n)]
        if not switched:
            continue
        print('\nTab switch, 10 tabs, click to the new page on screen (ms): median / p90 (switches);'
              ' white: share of switches with a white frame, its median length; then each round\'s median')
        print(f'{"":26}' + ''.join(f'{n:>56}' for n in switched))
        phases = [('recent', 'every 0.3 s')] + [(f'hidden {w:.0f} s', f'hidden {w:.0f} s') for w in args.hidden_waits]
        for kind in args.kinds:
            for phase, title in phases:
                cells = []
                for name in switched:
                    records = pick(test='switch', path=path, kind=kind, phase=phase, program=name)
                    if not records:
                        cells.append('')
                        continue
                    times = [r['switch_ms'] for r in records]
                    whites = [r['white_ms'] for r in records if r['white_ms'] > 0]
                    white = f'{len(whites) / len(records):.0%} {statistics.median(whites):.0f}' if whites else '0%'
                    by_round = {}
                    for r in records:
                        by_round.setdefault(r['round'], []).append(r['switch_ms'])
                    rounds = ' '.join(f'{statistics.median(v):.0f}' for _, v in sorted(by_round.items()))
                    cells.append(f'{statistics.median(times):.0f} / {percentile(times, 0.9):.0f} ({len(times)})'
                                 f', white {white} [{rounds}]')
                print(f'{kind + ", " + title:26}' + ''.join(f'{c:>56}' for c in cells))
        print('\nMemory left by the run of switches (MiB, median over rounds): total PSS / first process')
        for kind in args.kinds:
            cells = []
            for name in switched:
                records = pick(test='after_switches', path=path, kind=kind, program=name)
                if records:
                    cells.append(f'{statistics.median(r["total_growth_kib"] for r in records) / 1024:+.1f} / '
                                 f'{statistics.median(r["first_growth_kib"] for r in records) / 1024:+.1f}')
                else:
                    cells.append('')
            print(f'{kind:26}' + ''.join(f'{c:>56}' for c in cells))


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
    print(f'\n{time.strftime("%Y-%m-%d %H:%M")}, {os.cpu_count()} cores; rounds {args.rounds}, switches'
          f' {args.switches} every 0.3 s, then {TABS - 1} after each wait of {args.hidden_waits} s;'
          f' the browser keeps a hidden tab\'s window {KEEP_S:.0f} s')
    report(comparison.results, [p.name for p in comparison.programs], args)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('build', help='the build directory (holds out/client and bench/bin/floor_window)')
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--switches', type=int, default=60, help='switches every 0.3 s per run')
    parser.add_argument('--hidden-waits', default=','.join(f'{w:.0f}' for w in HIDDEN_WAITS_S),
                        help='seconds the tabs stay hidden before the next switches, comma-separated (empty: none)')
    parser.add_argument('--paths', default=','.join(PATHS), help='drawing paths, comma-separated')
    parser.add_argument('--programs', default='floor,browser,falkon', help='programs, comma-separated')
    parser.add_argument('--kinds', default='light,heavy', help='pages, comma-separated')
    parser.add_argument('--no-start-up', dest='start_up', action='store_false', help='no start-up runs')
    parser.add_argument('--quick', action='store_true',
                        help=f'1 round, 20 switches, and only the wait past the keep time ({HIDDEN_WAITS_S[-1]:.0f} s)')
    parser.add_argument('--out', default=None, help='where results.jsonl goes (default: the build directory)')
    parser.add_argument('--report', metavar='RESULTS', help='only report the results.jsonl of an earlier run')
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.out = os.path.abspath(args.out or args.build)
    args.hidden_waits = [float(w) for w in args.hidden_waits.split(',') if w]
    args.paths = [p for p in args.paths.split(',') if p]
    args.programs = [p for p in args.programs.split(',') if p]
    args.kinds = [k for k in args.kinds.split(',') if k]
    if args.quick:
        args.rounds, args.switches, args.hidden_waits = 1, 20, [HIDDEN_WAITS_S[-1]]
    if not set(args.paths) <= set(PATHS):
        sys.exit(f'paths are {", ".join(PATHS)}')
    if args.report:
        with open(args.report) as f:
            results = [json.loads(line) for line in f if line.strip()]
        names = [n for n in ('floor', 'browser', 'falkon') if any(r['program'] == n for r in results)]
        args.rounds = max(r['round'] for r in results)
        report(results, names, args)
        return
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
