"""The pages the comparison loads, served on 127.0.0.1. Each session (one run of one program) has
its own addresses; the n-th page a session loads takes the n-th colour, so every tab is told apart
by the colour at one screen point, and the page's load event calls back, which is when the program
counts the page as loaded."""
import http.server
import threading
import time

# Saturated colours far from white, grey and each other.
PALETTE = [(0xd6, 0x27, 0x28), (0x1f, 0x77, 0xb4), (0x2c, 0xa0, 0x2c), (0x94, 0x67, 0xbd),
           (0xff, 0x7f, 0x0e), (0x17, 0xbe, 0xcf), (0x8c, 0x56, 0x4b), (0xe3, 0x77, 0xc2),
           (0xbc, 0xbd, 0x22), (0x39, 0x3b, 0x79), (0x84, 0x3c, 0x39), (0x63, 0x79, 0x39)]

_LOADED_SCRIPT = """<script>
addEventListener('load', () => fetch('/loaded/%s/%d', {cache: 'no-store'}));
</script>"""


def _hex(colour):
    return '#%02x%02x%02x' % colour


def light_page(session, n):
    colour = _hex(PALETTE[n % len(PALETTE)])
    return (f'<!DOCTYPE html><html><head><meta charset="utf-8"><title>Light {n + 1}</title></head>'
            f'<body style="margin:0;height:100vh;background:{colour};font:20px sans-serif">'
            f'<p style="margin:0;padding:1em;color:#fff">Tab {n + 1}</p>'
            + _LOADED_SCRIPT % (session, n) + '</body></html>')


def heavy_page(session, n):
    """A page that is costly to paint over the whole view: thousands of boxes with text, rounded
    corners, gradients and shadows, an image drawn by script, and the tab's colour in a block at
    the top left, where it is read."""
    colour = _hex(PALETTE[n % len(PALETTE)])
    cells = ''.join(
        f'<div class="c" style="background:linear-gradient({(i * 37) % 360}deg,#fff,'
        f'hsl({(i * 53) % 360},70%,75%))"><b>{i}</b> cell <i>{(i * 7919) % 10007}</i></div>'
        for i in range(4000))
    return ('<!DOCTYPE html><html><head><meta charset="utf-8">'
            f'<title>Heavy {n + 1}</title><style>'
            'body{margin:0;font:12px serif}'
            f'#mark{{position:absolute;left:0;top:0;width:480px;height:480px;background:{colour};z-index:1}}'
            '.c{display:inline-block;width:90px;height:40px;margin:3px;border-radius:8px;'
            'box-shadow:2px 2px 6px rgba(0,0,0,.4);overflow:hidden;text-align:center}'
            '#art{position:absolute;left:520px;top:20px}'
            '</style></head><body><div id="mark"></div><canvas id="art" width="640" height="480"></canvas>'
            + cells +
            '<script>const g=document.getElementById("art").getContext("2d");'
            'for(let i=0;i<3000;i++){g.fillStyle=`hsla(${i%360},80%,50%,.3)`;'
            'g.beginPath();g.arc((i*97)%640,(i*61)%480,8+i%30,0,7);g.fill();}</script>'
            + _LOADED_SCRIPT % (session, n) + '</body></html>')


class TestSite:
    def __init__(self):
        self._lock = threading.Condition()
        self._served = {}   # session -> pages served
        self._loaded = {}   # session -> [time of each load event, in the order they came]
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                parts = self.path.strip('/').split('/')
                if len(parts) == 3 and parts[0] == 'loaded':
                    site._record_load(parts[1])
                    self._send(b'', 'text/plain')
                elif len(parts) == 2 and parts[0] in ('light', 'heavy'):
                    n = site._next_page(parts[1])
                    make = light_page if parts[0] == 'light' else heavy_page
                    self._send(make(parts[1], n).encode(), 'text/html; charset=utf-8')
                else:
                    self.send_error(404)

            def _send(self, body, kind):
                self.send_response(200)
                self.send_header('Content-Type', kind)
                self.send_header('Content-Length', str(len(body)))
                self.send_header('Cache-Control', 'no-store')
                self.end_headers()
                self.wfile.write(body)

        self._server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def url(self, kind, session):
        return f'http://127.0.0.1:{self._server.server_address[1]}/{kind}/{session}'

    def _next_page(self, session):
        with self._lock:
            n = self._served.get(session, 0)
            self._served[session] = n + 1
            return n

    def _record_load(self, session):
        now = time.monotonic()
        with self._lock:
            self._loaded.setdefault(session, []).append(now)
            self._lock.notify_all()

    def wait_loads(self, session, count, timeout):
        """Time of the session's count-th load event, or None when it did not come in time."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while len(self._loaded.get(session, [])) < count:
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._lock.wait(left)
            return self._loaded[session][count - 1]

    def close(self):
        self._server.shutdown()
        self._server.server_close()
