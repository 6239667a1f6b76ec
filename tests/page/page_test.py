#!/usr/bin/env python3
"""The inspector's review pages in a real browser: Debian's headless Chromium, driven by Debian's
python3-selenium through Debian's chromedriver (nothing downloads a browser).

usage: page_test.py INSPECTOR LIBRARY [unittest arguments, e.g. LibraryPage]

check's page of a faulty library is made on the fault fixtures that FAULT_MINUS_128 and
FAULT_NULL_CLICK_SAMPLES name (tests/inspector/fixtures/faulty_library.cpp).

Each page is made by the inspector on the built library (or on a copy of it with one sample
changed), opened from disk, and checked against what the library serves in this very process
(through ctypes) and against the inspector's JSON report."""

import base64
import ctypes
import hashlib
import io
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import wave

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select

INSPECTOR = LIBRARY = None
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
RATE = 24000
PRIMITIVES = [0x8000 + i for i in range(9)]
NUMBERS = PRIMITIVES + list(range(6))


class EffectStream(ctypes.Structure):
    _fields_ = [("id", ctypes.c_uint32), ("sample_count", ctypes.c_uint32),
                ("rate_hz", ctypes.c_uint32), ("padding", ctypes.c_uint32),
                ("samples", ctypes.POINTER(ctypes.c_int8))]


def served(library):
    """number -> (samples, address of the array) as get_effect_stream returns them here, with
    the profile property unset."""
    lib = ctypes.CDLL(library)
    get = lib.get_effect_stream
    get.restype = ctypes.POINTER(EffectStream)
    get.argtypes = [ctypes.c_uint32]
    out = {}
    for number in NUMBERS:
        record = get(number)
        if record:
            r = record.contents
            address = ctypes.cast(r.samples, ctypes.c_void_p).value
            out[number] = (list(r.samples[:r.sample_count]), address)
    return out


def number_text(number):
    return f"{number:#x}" if number & 0x8000 else str(number)


def inspector(*args, statuses=(0,)):
    run = subprocess.run([INSPECTOR, *args], capture_output=True, text=True, timeout=120)
    if run.returncode not in statuses:
        raise AssertionError(f"{args}: status {run.returncode}: {run.stderr}")
    return run.stdout


def write_page(folder, name, *args, statuses=(0,)):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(inspector(*args, "--format", "html", statuses=statuses))
    return path


class Browser:
    def __init__(self):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # The browser's own background traffic (updates, safe browsing, sync) is off: the
        # machine reaches no network, and the tests must not try.
        for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--disable-dev-shm-usage", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--no-first-run",
                    "--autoplay-policy=no-user-gesture-required", "--window-size=1280,1000"):
            options.add_argument(arg)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        # Every sound the page schedules, with when and how long, for the repeat test.
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.__started = [];
            const start = AudioBufferSourceNode.prototype.start;
            const stop = AudioBufferSourceNode.prototype.stop;
            AudioBufferSourceNode.prototype.start = function (when) {
              this.__entry = [when, this.buffer.duration, null];
              window.__started.push(this.__entry);
              return start.apply(this, arguments);
            };
            AudioBufferSourceNode.prototype.stop = function (when) {
              if (this.__entry) this.__entry[2] = when || 0;
              return stop.apply(this, arguments);
            };"""})

    def open(self, path, width=1280, height=1000):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 500})
        self.driver.get_log("browser")
        self.driver.get_log("performance")
        self.driver.get("file://" + path)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def console(self):
        return [entry["message"] for entry in self.driver.get_log("browser")]

    def requests(self):
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def quit(self):
        self.driver.quit()


browser = None


def setUpModule():
    global browser
    browser = Browser()


def tearDownModule():
    browser.quit()


# Reads every card of the page: its anchor, figures by their JSON key, the samples its
# polylines decode to by the amplitude axis (the top edge is the axis's top label, the bottom
# its bottom label), and its audio elements.
READ_CARDS = """
return Array.from(document.querySelectorAll('article.card')).map(card => {
  const traces = {}, shaded = [], axes = [], marks = [];
  card.querySelectorAll('svg.trace').forEach(svg => {
    const labels = svg.parentElement.querySelectorAll('.yaxis span');
    const top = parseFloat(labels[0].textContent.replace('\\u2212', '-'));
    const bottom = parseFloat(labels[2].textContent.replace('\\u2212', '-'));
    // x as samples from the box's left edge: the box's width is the card's span.
    const box = svg.viewBox.baseVal, span = +card.querySelector('.plot').dataset.span;
    const at = x => (x - box.x) / box.width * span;
    axes.push(labels[0].textContent);
    marks.push(Array.from(svg.querySelectorAll('line.mark')).map(l => at(l.x1.baseVal.value)));
    svg.querySelectorAll('polyline').forEach(line => {
      traces[line.dataset.label] = line.getAttribute('points').trim().split(' ').map(p => {
        const [x, y] = p.split(',').map(Number);
        return [at(x), top + (bottom - top) * y / box.height];
      });
    });
    svg.querySelectorAll('rect.shade').forEach(r => shaded.push(
        [at(r.x.baseVal.value), r.width.baseVal.value / box.width * span]));
  });
  const figures = {};
  card.querySelectorAll('dd[data-key]').forEach(dd => figures[dd.dataset.key] = dd.textContent);
  const rows = {};
  card.querySelectorAll('tbody tr').forEach(tr =>
      rows[tr.cells[0].textContent] = Array.from(tr.cells).slice(1).map(c => c.textContent));
  return {id: card.id, heading: card.querySelector('h3').textContent,
          folded: card.closest('details') !== null, traces: traces, shaded: shaded,
          axes: axes, marks: marks,
          figures: figures, rows: rows, span: card.querySelector('.plot') ?
              +card.querySelector('.plot').dataset.span : 0,
          audio: Array.from(card.querySelectorAll('audio')).map(a => a.id)};
});
"""

# The durations of the page's audio elements once the browser has decoded them.
AUDIO_DURATIONS = """
const done = arguments[arguments.length - 1];
const audios = Array.from(document.querySelectorAll('audio'));
Promise.all(audios.map(a => new Promise(resolve => {
  if (a.readyState >= 1) return resolve([a.id, a.duration]);
  a.addEventListener('loadedmetadata', () => resolve([a.id, a.duration]));
  a.addEventListener('error', () => resolve([a.id, null]));
  a.load();
}))).then(done);
"""

# Each acceleration sound with its card, its button's label and title, and the acceleration
# trace that button names as the card draws it: its values in the panel's units (y = full - v).
ACCELERATION_SOUNDS = """
return Array.from(document.querySelectorAll('button.play.accel')).map(b => {
  const card = b.closest('article.card'), label = b.textContent.replace(/^Play /, '');
  const line = Array.from(card.querySelectorAll('polyline'))
      .find(p => p.dataset.label === label);
  const full = line ? +line.closest('svg').dataset.full : 0;
  return {card: card.id, label: label, title: b.title, stride: line && line.dataset.stride,
          src: document.getElementById(b.dataset.audio).getAttribute('src'),
          drawn: line ? line.getAttribute('points').trim().split(' ')
              .map(p => full - +p.split(',')[1]) : null};
});
"""

# The ids of the page's audio elements that play.
PLAYING = "return Array.from(document.querySelectorAll('audio')).filter(a => !a.paused)" \
          ".map(a => a.id)"


def wav_of_data_uri(uri):
    """A data URI's WAV read as another program reads it: (rate, signed 8-bit samples)."""
    head, _, data = uri.partition(",")
    assert head == "data:audio/wav;base64", head
    with wave.open(io.BytesIO(base64.b64decode(data))) as wav:
        assert (wav.getnchannels(), wav.getsampwidth()) == (1, 1)
        return wav.getframerate(), [b - 128 for b in wav.readframes(wav.getnframes())]


# Text whose contrast with what is behind it is under WCAG AA's 4.5:1 (3:1 for large text).
LOW_CONTRAST = """
function rgb(c) { return c.match(/[\\d.]+/g).map(Number); }
function luminance(c) {
  const [r, g, b] = rgb(c).slice(0, 3).map(v => {
    v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function background(el) {
  for (; el; el = el.parentElement) {
    const c = getComputedStyle(el).backgroundColor, v = rgb(c);
    if (v.length < 4 || v[3] > 0) return c;
  }
  return 'rgb(255, 255, 255)';
}
const low = [];
const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node = walk.nextNode(); node; node = walk.nextNode()) {
  const el = node.parentElement;
  if (!node.textContent.trim() || el.closest('script,style,svg')) continue;
  if (!el.getClientRects().length || getComputedStyle(el).visibility === 'hidden') continue;
  const style = getComputedStyle(el);
  const a = luminance(style.color), b = luminance(background(el));
  const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  const size = parseFloat(style.fontSize), bold = +style.fontWeight >= 700;
  const need = size >= 24 || (bold && size >= 18.66) ? 3 : 4.5;
  if (ratio < need) low.push(el.tagName + ' "' + node.textContent.trim().slice(0, 30) + '" ' +
                             ratio.toFixed(2));
}
return low;
"""

# The controls a keyboard user must reach: marked in document order.
CONTROLS = """
const all = Array.from(document.querySelectorAll('a[href], button, input, select, textarea, ' +
    'summary, svg.trace, [tabindex]:not([tabindex="-1"])'));
// What a closed details holds is out of reach until it is opened.
const shown = all.filter(e => !e.disabled && e.getClientRects().length &&
    !(e.closest('details:not([open])') && e.tagName !== 'SUMMARY'));
shown.forEach((e, i) => e.dataset.control = i);
return shown.length;
"""


# Per card, how far each time label's middle is from the x of its time on the trace's box (the
# drawing fills the box inside its border), whether labels overlap each other or the unit, and
# whether one passes the plot's right end.
TICK_ERRORS = """
const out = [];
document.querySelectorAll('.plot').forEach(plot => {
  const svg = plot.querySelector('svg.trace'), r = svg.getBoundingClientRect();
  const left = r.left + svg.clientLeft;
  const axis = plot.closest('main').classList.contains('common') ? 'common' : 'own';
  const ticks = plot.querySelector('.ticks.' + axis);
  const ms = axis === 'common' ? +arguments[0] :
      1000 * +plot.dataset.span / +plot.dataset.rate;
  // The panel's column is the whole axis; on the common one the box covers a share of it.
  const full = svg.parentElement.getBoundingClientRect().right - r.left - 2 * svg.clientLeft;
  const boxes = [ticks.querySelector('.unit').getBoundingClientRect()];
  ticks.querySelectorAll('i').forEach(i => {
    const b = i.getBoundingClientRect(), x = left + +i.textContent / ms * full;
    const off = Math.abs((b.left + b.right) / 2 - x);
    if (off > 1) out.push(plot.closest('.card').id + ' ' + i.textContent + ' ms off ' + off.toFixed(1));
    if (boxes.some(o => b.left < o.right && o.left < b.right))
      out.push(plot.closest('.card').id + ' ' + i.textContent + ' overlaps');
    if (b.right > plot.closest('.card').getBoundingClientRect().right)
      out.push(plot.closest('.card').id + ' ' + i.textContent + ' past the card');
    boxes.push(b);
  });
  if (ticks.querySelectorAll('i').length < 2) out.push(plot.closest('.card').id + ' no ruler');
});
return out;
"""


# Per card, as TICK_ERRORS on the own axis, with the time of a label placed through the box's
# present view (x = i - 0.5 is sample i's left edge), so that it holds zoomed as well.
ZOOMED_TICK_ERRORS = """
const out = [];
document.querySelectorAll('.plot').forEach(plot => {
  const svg = plot.querySelector('svg.trace'), r = svg.getBoundingClientRect();
  const left = r.left + svg.clientLeft, box = svg.viewBox.baseVal, rate = +plot.dataset.rate;
  const id = plot.closest('.card').id, ticks = plot.querySelector('.ticks.own');
  if (!ticks.getClientRects().length) return out.push(id + ' its ruler is hidden');
  const boxes = [ticks.querySelector('.unit').getBoundingClientRect()];
  const labels = Array.from(ticks.querySelectorAll('i'));
  labels.forEach(i => {
    const b = i.getBoundingClientRect(), t = parseFloat(i.textContent);
    const x = left + (t * rate / 1000 - 0.5 - box.x) / box.width * svg.clientWidth;
    const off = Math.abs((b.left + b.right) / 2 - x);
    if (off > 1) out.push(id + ' ' + i.textContent + ' ms off ' + off.toFixed(1));
    if (boxes.some(o => b.left < o.right && o.left < b.right))
      out.push(id + ' ' + i.textContent + ' overlaps');
    if (b.right > plot.closest('.card').getBoundingClientRect().right)
      out.push(id + ' ' + i.textContent + ' past the card');
    boxes.push(b);
  });
  if (labels.length < 2) out.push(id + ' no ruler');
});
return out;
"""

# Per card, each trace box's view: [first sample edge shown, samples shown].
VIEWS = """
return Array.from(arguments[0].querySelectorAll('svg.trace')).map(svg =>
    [svg.viewBox.baseVal.x + 0.5, svg.viewBox.baseVal.width]);
"""

# A trace's box on screen: the drawing's left, width, top and height inside its border.
BOX = """const s = arguments[0], r = s.getBoundingClientRect();
return [r.left + s.clientLeft, s.clientWidth, r.top + s.clientTop, s.clientHeight];"""


def drag(x1, x2, y):
    actions = ActionBuilder(browser.driver)
    actions.pointer_action.move_to_location(round(x1), round(y)).pointer_down()
    actions.pointer_action.move_to_location(round((x1 + x2) / 2), round(y))
    actions.pointer_action.move_to_location(round(x2), round(y)).pointer_up()
    actions.perform()


def point_at(x, y):
    actions = ActionBuilder(browser.driver)
    actions.pointer_action.move_to_location(round(x), round(y))
    actions.perform()


def shaded_columns(element):
    """The pixel columns of an element's screenshot that the changed-sample shade colours: its
    yellow over the box's background, and not a trace's edge smoothed into it."""
    shot = Image.open(io.BytesIO(element.screenshot_as_png)).convert("RGB")
    return [x for x in range(shot.width) if any(
            abs(r - 253) < 6 and abs(g - 230) < 8 and abs(b - 154) < 16
            for r, g, b in (shot.getpixel((x, y)) for y in range(shot.height)))]


# Per acceleration panel: the labels of its axis, the peak its trace reaches as the browser
# draws it on that axis (its transform and all), and the words that name the axis.
ACCELERATION_AXES = """
return Array.from(document.querySelectorAll('svg.trace[data-peak]')).map(svg => {
  const labels = svg.parentElement.querySelectorAll('.yaxis span');
  const top = parseFloat(labels[0].textContent.replace('\\u2212', '-'));
  const full = svg.viewBox.baseVal.height / 2;
  let drawn = 0;
  svg.querySelectorAll('polyline').forEach(line => {
    const m = line.transform.baseVal.consolidate();
    const d = m ? m.matrix.d : 1, f = m ? m.matrix.f : 0;
    for (const p of Array.from(line.points))
      drawn = Math.max(drawn, Math.abs((full - (d * p.y + f)) / full * top));
  });
  return {id: svg.closest('.card').id, top: labels[0].textContent,
          bottom: labels[2].textContent, drawn: drawn,
          name: svg.parentElement.previousElementSibling.textContent};
});
"""

# Every link within the page, what it says, where it points and whether that is a card.
PAGE_LINKS = """
return Array.from(document.querySelectorAll('main a[href^="#"]')).map(a => {
  const to = document.getElementById(a.getAttribute('href').slice(1));
  return [a.textContent, a.getAttribute('href'), !!to && to.matches('article.card'),
          to && to.querySelector('h3') ? to.querySelector('h3').textContent : null,
          a.closest('table') ? a.closest('section').id : null];
});
"""

# Per row of check's faults, each record it names: its id and where it links (null for text).
FAULT_RECORDS = """
return Array.from(document.querySelectorAll('#faults tbody tr')).map(tr =>
  Array.from(tr.cells[2].querySelectorAll('.id')).map(id =>
    [id.textContent, id.matches('a') ? id.getAttribute('href') : null]));
"""

# Per table, the width it takes past its box, and any caption or cell cut by its box.
CUT_TABLES = """
return Array.from(document.querySelectorAll('.table')).flatMap(box => {
  const r = box.getBoundingClientRect(), out = [];
  if (box.scrollWidth > box.clientWidth + 0.5)
    out.push((box.querySelector('caption') || box).textContent.slice(0, 40) + ' scrolls');
  box.querySelectorAll('caption, th, td').forEach(c => {
    const b = c.getBoundingClientRect();
    if (c.getClientRects().length && (b.right > r.right + 0.5 || b.left < r.left - 0.5))
      out.push(c.textContent.slice(0, 40) + ' cut');
  });
  return out;
});
"""


class PageChecks(unittest.TestCase):
    """What every page must do, whatever it shows."""

    def assert_ticks_on_their_times(self, path, common=True):
        for width in (1280, 390):
            browser.open(path, width)
            self.assertEqual(browser.js(TICK_ERRORS, 0), [], f"own time axis at {width} px")
            if common:
                button = browser.driver.find_element(By.ID, "scale")
                longest_ms = float(button.text.split("(")[1].split()[0])
                button.click()
                self.assertEqual(browser.js(TICK_ERRORS, longest_ms), [],
                                 f"common time axis at {width} px")

    def assert_clean_numbers(self):
        # Rounding noise written out (x=-5.55112e-17) or a negative zero.
        bad = browser.js("""return Array.from(document.querySelectorAll('svg.trace *'))
            .flatMap(e => Array.from(e.attributes).map(a => a.value))
            .filter(v => /\\de[-+]|(^|[ ,])-0(?![.\\d])/.test(v)).slice(0, 3)""")
        self.assertEqual(bad, [], "numbers written with noise")

    def assert_acceleration_sounds_play_the_drawn_acceleration(self, path, cards):
        """Each acceleration sound is its trace as drawn, to the end drawn, on its own peak
        (+-127 at it) within one 8-bit step; cards, the cards that must have one, with the
        labels of their sounds."""
        browser.open(path)
        sounds = browser.js(ACCELERATION_SOUNDS)
        self.assertEqual(sorted((s["card"], s["label"]) for s in sounds), sorted(cards))
        for s in sounds:
            what = f"{s['card']} {s['label']}"
            self.assertIn("normalised to its own peak", s["title"], what)
            rate, sound = wav_of_data_uri(s["src"])
            self.assertEqual(rate, RATE, what)
            self.assertEqual(max(abs(v) for v in sound), 127, f"{what}: not on its own peak")
            if s["stride"]:
                continue  # drawn in columns: the values above hold for the sound
            drawn = s["drawn"]
            self.assertEqual(len(sound), len(drawn), f"{what}: not as far as it is drawn")
            # Drawn in thousandths of the panel's scale: on its own peak, the largest drawn.
            peak = max(abs(v) for v in drawn)
            worst = max(abs(v - d / peak * 127) for v, d in zip(sound, drawn))
            self.assertLessEqual(worst, 1, f"{what}: {worst:.2f} steps from the drawn trace")

    def assert_offline_and_quiet(self):
        self.assertEqual(browser.console(), [], "console messages")
        # A data: URI never reaches the network; the page itself is the one file: request.
        leaving = [url for url in browser.requests()
                   if not url.startswith(("file://", "data:"))]
        self.assertEqual(leaving, [], "requests that leave the file")

    def assert_fits(self, path):
        for width in (1280, 390):
            browser.open(path, width)
            # A phone widens its layout to fit what overflows, so the width to hold is the
            # screen's, not the window's.
            scroll, inner = browser.js(
                    "return [document.documentElement.scrollWidth, window.innerWidth]")
            self.assertEqual(inner, width, f"the layout widened at {width} px")
            self.assertLessEqual(scroll, width, f"sideways scroll at {width} px")
            wide = browser.js("""return Array.from(document.querySelectorAll('body *'))
                .filter(e => e.getClientRects().length && !e.closest('.table')
                    && e.getBoundingClientRect().right > arguments[0] + 0.5)
                .map(e => e.tagName + '.' + e.className).slice(0, 5)""", width)
            self.assertEqual(wide, [], f"elements past the right edge at {width} px")
            shot = Image.open(io.BytesIO(browser.driver.get_screenshot_as_png())).convert("RGB")
            colours = shot.getcolors(1 << 20)
            self.assertGreater(len(colours), 8, f"a blank screenshot at {width} px")
            white = max(count for count, _ in colours)
            self.assertLess(white, 0.97 * shot.width * shot.height,
                            f"a screenshot all one colour at {width} px")

    def assert_contrast(self):
        self.assertEqual(browser.js(LOW_CONTRAST), [], "text below WCAG AA contrast")

    def assert_nothing_cut(self, path):
        for width in (1280, 390):
            browser.open(path, width)
            # Folded tables too, as a reader opens them (their toggle lays them out).
            browser.js("document.querySelectorAll('details').forEach(d => d.open = true)")
            time.sleep(0.2)
            self.assertLessEqual(browser.js("return document.documentElement.scrollWidth"), width,
                                 f"sideways scroll at {width} px")
            self.assertEqual(browser.js(CUT_TABLES), [], f"tables at {width} px")

    def assert_links_reach_cards(self):
        for text, href, card, _, _ in browser.js(PAGE_LINKS):
            self.assertTrue(card, f"{text} links to {href}, which is no card")

    def assert_tab_reaches_every_control(self):
        count = browser.js(CONTROLS)
        self.assertGreater(count, 0)
        browser.js("document.activeElement && document.activeElement.blur()")
        reached = set()
        actions = ActionChains(browser.driver)
        for _ in range(count + 3):
            actions.send_keys(Keys.TAB).perform()
            mark = browser.js("return document.activeElement.dataset.control")
            if mark is None:
                continue  # past the last control, focus leaves the page
            reached.add(int(mark))
            # A visible focus: an outline drawn around what has focus.
            outline = browser.js("""const s = getComputedStyle(document.activeElement);
                return s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2""")
            self.assertTrue(outline, f"control {mark} has focus without a visible outline")
        missing = browser.js("""return Array.from(document.querySelectorAll('[data-control]'))
            .filter(e => !arguments[0].includes(+e.dataset.control))
            .map(e => e.tagName + ' ' + (e.textContent || e.id).slice(0, 30))""",
                             sorted(reached))
        self.assertEqual(missing, [], "controls that Tab never reaches")


class LibraryPage(PageChecks):
    """list --all --format html --actuator: every set of the real library on one page."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.path = write_page(cls.folder, "library.html", "list", "--all", "--actuator",
                              "default")
        cls.json = {}
        for name in ("fallback", "velkdef", "velksoft", "crisp", "gentle"):
            cls.json[name] = json.loads(inspector("list", "--profile", name, "--format", "json",
                                                  "--actuator", "default"))
        browser.open(cls.path)
        cls.cards = browser.js(READ_CARDS)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_loads_offline_without_a_console_message(self):
        browser.open(self.path)
        self.assert_offline_and_quiet()

    def test_one_card_per_record_served_with_the_json_reports_figures(self):
        expected = {f"{name}-{r['number_text']}": r for name, doc in self.json.items()
                    for r in doc["records"] if r["served"]}
        cards = {c["id"]: c for c in self.cards if c["figures"]}
        self.assertEqual(sorted(cards), sorted(expected))
        for anchor, record in expected.items():
            for key, text in cards[anchor]["figures"].items():
                value = record
                for part in key.split("."):
                    value = value[part]
                if value is None:
                    self.assertEqual(text, "-", f"{anchor} {key}")
                    continue
                if text.endswith("%"):
                    shown, value = float(text[:-1]), 100 * value
                else:
                    shown = float(text)
                decimals = len(text.rstrip("%").partition(".")[2])
                self.assertLessEqual(abs(shown - value), 0.5 * 10 ** -decimals + 1e-9,
                                     f"{anchor} {key}: page {text}, JSON {value}")

    def test_plotted_points_decode_to_the_served_samples(self):
        here = served(LIBRARY)
        cards = {c["id"]: c for c in self.cards}
        for number in (0x8001, 0x8002, 0x8007, 1, 5):
            points = cards[f"velkdef-{number_text(number)}"]["traces"]["samples"]
            self.assertEqual([round(x, 6) for x, _ in points],
                             [i + 0.5 for i in range(len(points))], f"{number:#x}: x")
            self.assertEqual([round(v, 6) for _, v in points], here[number][0],
                             f"{number_text(number)}: samples")

    def test_every_audio_element_decodes_to_its_records_duration(self):
        counts = {f"{name}-{r['number_text']}-audio-0": r["sample_count"]
                  for name, doc in self.json.items() for r in doc["records"] if r["served"]}
        browser.open(self.path)
        durations = {audio: duration for audio, duration in
                     browser.driver.execute_async_script(AUDIO_DURATIONS) if "-audio-" in audio}
        self.assertEqual(sorted(durations), sorted(counts))
        for audio, count in counts.items():
            self.assertIsNotNone(durations[audio], f"{audio} did not decode")
            self.assertAlmostEqual(durations[audio], count / RATE, delta=0.5 / RATE, msg=audio)

    def test_every_record_that_moves_plays_its_acceleration(self):
        # A no-op moves nothing: no sound, no button.
        moving = [(f"{name}-{r['number_text']}", "acceleration") for name, doc in
                  self.json.items() for r in doc["records"] if r["served"] and
                  r["actuator"]["peak"]]
        self.assertEqual(len(moving), 70)
        self.assert_acceleration_sounds_play_the_drawn_acceleration(self.path, moving)

    def test_a_sound_started_stops_the_one_that_plays(self):
        browser.open(self.path)
        card = "#velkdef-1"
        accel = browser.driver.find_element(By.CSS_SELECTOR, f"{card} button.play.accel")
        self.assertEqual(browser.js(f"""
            document.querySelector('{card} button.play:not(.accel)').click();
            arguments[0].click();
            return {PLAYING[len('return '):]}""", accel), ["velkdef-1-accel-0"])
        self.assertEqual(browser.js(f"""
            arguments[0].click();
            document.querySelector('{card} button.play:not(.accel)').click();
            return {PLAYING[len('return '):]}""", accel), ["velkdef-1-audio-0"])
        # From the keyboard, and over a repeat, which stops.
        repeat = browser.driver.find_element(By.CSS_SELECTOR, f"{card} button.repeat")
        repeat.click()
        time.sleep(0.3)
        accel.send_keys(Keys.ENTER)
        self.assertEqual(browser.js(PLAYING), ["velkdef-1-accel-0"])
        self.assertEqual(repeat.get_attribute("aria-pressed"), "false")
        started = browser.js("return window.__started")
        self.assertTrue(started and all(stopped is not None for _, _, stopped in started),
                        "a repeat left playing under the acceleration")
        self.assert_offline_and_quiet()

    def test_reads_at_1280_and_390_px_with_aa_contrast(self):
        self.assert_fits(self.path)
        browser.open(self.path, 390)
        self.assert_contrast()

    def test_time_labels_sit_on_their_times_on_either_scale(self):
        self.assert_ticks_on_their_times(self.path)

    def test_acceleration_on_its_peaks_scale_with_the_ring_down_where_its_figure_ends(self):
        cards = {c["id"]: c for c in self.cards}
        here = served(LIBRARY)
        for name, doc in self.json.items():
            for r in doc["records"]:
                if not r["served"] or not r["actuator"]["peak"]:
                    continue
                anchor, a = f"{name}-{r['number_text']}", r["actuator"]
                card = cards[anchor]
                decoded = max(abs(v) for _, v in card["traces"]["acceleration"])
                self.assertAlmostEqual(decoded, a["peak"], delta=5e-4 + a["peak"] * 1e-3, msg=anchor)
                self.assertEqual(card["axes"][1], f"{a['peak']:.3f}", anchor)
                if a["ring_down_ms"] is None or name != "velkdef":
                    continue
                samples = here[r["number"]][0]
                last = max(i for i, v in enumerate(samples) if v)
                self.assertAlmostEqual(card["marks"][1][0] - last, a["ring_down_ms"] * RATE / 1000,
                                       delta=1e-6, msg=f"{anchor} ring-down mark")
        self.assertEqual(browser.js("""return Array.from(document.querySelectorAll('svg.trace'))
            .map(s => s.getAttribute('aria-label')).filter(l => /(\\w+) of \\1/.test(l)
                || / of (\\w+ )*acceleration/.test(l)).length"""), 0, "aria-labels")
        self.assert_clean_numbers()

    def test_amplitude_axis_takes_the_records_peak_its_sets_or_full_scale(self):
        browser.open(self.path)
        for anchor, want_own in (("gentle-0x8003", 40), ("velkdef-0x8006", 27),
                                 ("velkdef-0x8000", 1)):
            name = anchor.split("-")[0]
            record = next(r for r in self.json[name]["records"]
                          if f"{name}-{r['number_text']}" == anchor)
            peak = record["peak"]
            set_peak = max(r["peak"] for r in self.json[name]["records"] if r["served"])
            card = browser.driver.find_element(By.ID, anchor)
            svg = card.find_element(By.CSS_SELECTOR, "svg.trace")
            browser.js("arguments[0].scrollIntoView({block: 'center'})", svg)
            select = Select(card.find_element(By.CSS_SELECTOR, ".zoom select"))
            # A silent record's own scale is the smallest, 1.
            for choice, want in (("own", want_own), ("set", set_peak), ("full", 127)):
                select.select_by_value(choice)
                labels = browser.js("""return Array.from(arguments[0].parentElement
                    .querySelectorAll('.yaxis span')).map(s => s.textContent)""", svg)
                self.assertEqual(labels, [str(want), "0", f"\u2212{want}"], f"{anchor} {choice}")
                # The drawing agrees: the record's peak lies (want - peak) / (2 want) of the
                # box's height from its nearest edge.
                left, w, top, h = browser.js(BOX, svg)
                gap = browser.js("""const p = arguments[0].querySelector('polyline')
                    .getBoundingClientRect(), top = arguments[1], bottom = top + arguments[2];
                    return Math.min(p.top - top, bottom - p.bottom)""", svg, top, h)
                self.assertAlmostEqual(gap, (want - peak) / (2 * want) * h, delta=1,
                                       msg=f"{anchor} {choice}")
        self.assert_offline_and_quiet()

    def test_a_card_zoomed_on_the_common_scale_takes_its_own_ruler_and_width(self):
        for width in (1280, 390):
            browser.open(self.path, width)
            browser.driver.find_element(By.ID, "scale").click()
            card = browser.driver.find_element(By.ID, "velkdef-0x8001")
            svg = card.find_element(By.CSS_SELECTOR, "svg.trace")
            browser.js("arguments[0].scrollIntoView({block: 'center'})", svg)
            svg.send_keys("++")
            errors = browser.js(ZOOMED_TICK_ERRORS)
            self.assertEqual([e for e in errors if e.startswith(card.get_attribute("id") + " ")],
                             [], f"at {width} px")
            column = browser.js("return arguments[0].parentElement.getBoundingClientRect().width"
                                " - arguments[0].getBoundingClientRect().left + arguments[0]"
                                ".parentElement.getBoundingClientRect().left", svg)
            self.assertAlmostEqual(svg.rect["width"], column, delta=1, msg=f"at {width} px")
            self.assertLessEqual(browser.js("return document.documentElement.scrollWidth"), width)
            self.assert_offline_and_quiet()

    def test_every_record_named_on_a_card_links_to_its_card(self):
        refs = browser.js("""return Array.from(document.querySelectorAll('article.card .id'))
            .map(e => [e.tagName, e.textContent, e.getAttribute('href'),
                       e.getClientRects().length])""")
        named = sum(len(r[k]) for doc in self.json.values() for r in doc["records"]
                    if r["served"] for k in ("same_array_as", "same_samples_as"))
        self.assertEqual(len(refs), named)
        self.assertGreater(named, 0)
        ids = {c["id"] for c in self.cards}
        for tag, text, href, lines in refs:
            self.assertEqual(tag, "A", f"{text} is not a link")
            self.assertIn(href[1:], ids, f"{text} links to no card")
            self.assertTrue(href.endswith(text.replace(":", "-")) or ":" not in text, text)
            self.assertEqual(lines, 1, f"{text} broken over lines")


    def test_one_scale_for_strength_puts_every_acceleration_axis_on_the_largest_peak(self):
        peaks = {f"{name}-{r['number_text']}": r["actuator"]["peak"]
                 for name, doc in self.json.items() for r in doc["records"] if r["served"]}
        largest = max(peaks.values())
        unit = "(1 = a full-scale sine at f0, settled)"
        browser.open(self.path)
        button = browser.driver.find_element(By.ID, "strength")
        for one in (False, True, False):
            axes = browser.js(ACCELERATION_AXES)
            self.assertEqual(sorted(a["id"] for a in axes), sorted(peaks))
            for a in axes:
                peak, what = peaks[a["id"]], f"{a['id']} on one scale: {one}"
                # A no-op's axis reads its peak, 0, not a made-up 1.000.
                shown = largest if one else peak
                self.assertEqual(a["top"], f"{shown:.3f}", what)
                self.assertIn(a["bottom"], (f"\u2212{shown:.3f}", "0.000"), what)
                self.assertIn(unit, a["name"], what)
                self.assertIn("the page's largest peak" if one else "its own peak", a["name"])
                self.assertAlmostEqual(a["drawn"], peak, delta=5e-4 + peak * 1e-3, msg=what)
            self.assertEqual(button.get_attribute("aria-pressed"), str(one).lower())
            button.click()
        self.assertIn(0, peaks.values(), "a no-op to read the axis of")
        self.assert_offline_and_quiet()

    def test_acceleration_readout_reads_its_value_on_either_scale(self):
        card = next(c for c in self.cards if c["id"] == "velkdef-0x8002")
        trace = card["traces"]["acceleration"]
        at = max(range(len(trace)), key=lambda i: abs(trace[i][1]))
        want = next(r for r in self.json["velkdef"]["records"]
                    if r["number_text"] == "0x8002")["actuator"]["peak"]
        browser.open(self.path)
        svg = browser.driver.find_elements(By.CSS_SELECTOR, "#velkdef-0x8002 svg.trace")[1]
        readout = browser.driver.find_element(By.CSS_SELECTOR, "#velkdef-0x8002 .readout")
        for press in (False, True):
            if press:
                browser.driver.find_element(By.ID, "strength").click()
            svg.send_keys(Keys.HOME)
            ActionChains(browser.driver).send_keys(Keys.ARROW_RIGHT * at).perform()
            value = float(readout.text.split("acceleration ")[1].split()[0])
            self.assertAlmostEqual(abs(value), want, delta=1e-3, msg=readout.text)
            self.assertAlmostEqual(value, trace[at][1], delta=1e-3)

    def test_set_tables_link_to_their_cards_and_sort_by_a_column(self):
        browser.open(self.path)
        self.assert_links_reach_cards()
        links = browser.js(PAGE_LINKS)
        for name, doc in self.json.items():
            served = [r["number_text"] for r in doc["records"] if r["served"]]
            # The set's own table, and a row in each record's table across the sets.
            rows = [l for l in links if l[4] == name]
            self.assertEqual([l[1] for l in rows], [f"#{name}-{l[0]}" for l in rows])
            self.assertEqual(sorted(l[0] for l in rows), sorted(served), name)
            across = [l for l in links if l[4] == "across" and l[0] == name]
            self.assertEqual(sorted(l[1] for l in across), sorted(f"#{name}-{n}" for n in served))
        browser.js("document.querySelector('#velkdef details.table-fold').open = true")
        table = browser.driver.find_element(By.CSS_SELECTOR, "#velkdef table.sortable")
        column = lambda head: browser.js("""const t = arguments[0];
            const i = Array.from(t.tHead.rows[0].cells).findIndex(c => c.textContent
                .startsWith(arguments[1]));
            return Array.from(t.tBodies[0].rows).map(r => r.cells[i].textContent)""", table, head)
        state = lambda head: browser.js("""return Array.from(arguments[0].tHead.rows[0].cells)
            .filter(c => c.hasAttribute('aria-sort')).map(c => [c.textContent,
            c.getAttribute('aria-sort')])""", table)
        number = lambda t: float(t.rstrip("%"))
        for head in ("peak", "ring ms", "record"):
            button = table.find_element(By.XPATH, f".//th/button[starts-with(., '{head}')]")
            button.click()
            ascending = column(head)
            self.assertEqual(state(head), [[head, "ascending"]])
            # By the keyboard: focused, Enter sorts it the other way.
            button.send_keys(Keys.ENTER)
            descending = column(head)
            self.assertEqual(state(head), [[head, "descending"]])
            for order, rows in ((False, ascending), (True, descending)):
                figures = [r for r in rows if r != "-"]
                # A record without the figure comes last either way.
                self.assertEqual(rows, figures + ["-"] * (len(rows) - len(figures)), head)
                key = (lambda t: int(t, 0)) if head == "record" else number
                self.assertEqual(figures, sorted(figures, key=key, reverse=order), head)
        self.assert_offline_and_quiet()

    def test_every_cards_spectrum_has_its_dominant_in_its_strongest_band(self):
        browser.open(self.path)
        cards = browser.js("""return Array.from(document.querySelectorAll('article.card'))
            .filter(c => c.querySelector('svg.spectrum')).map(c => {
              const top = c.querySelectorAll('svg.spectrum rect.bar.top');
              return [c.id, c.querySelector('dd[data-key=dominant_hz]').textContent,
                      Array.from(top).map(r => [r.x.baseVal.value,
                          r.x.baseVal.value + r.width.baseVal.value]),
                      c.querySelector('details.spectrum').open,
                      c.querySelector('svg.spectrum line.f0').x1.baseVal.value]; })""")
        self.assertEqual(len(cards), sum(1 for c in self.cards if c["figures"].get("dominant_hz",
                                                                                   "-") != "-"))
        for anchor, dominant, top, shown, f0 in cards:
            self.assertEqual(len(top), 1, anchor)
            self.assertLessEqual(top[0][0] - 0.5, float(dominant), anchor)
            self.assertLessEqual(float(dominant), top[0][1] + 0.5, anchor)
            self.assertFalse(shown, f"{anchor}: a list's spectrum opens on demand")
            self.assertEqual(f0, 150)

    def test_nothing_cut_and_nothing_scrolls_sideways(self):
        self.assert_nothing_cut(self.path)

class OneSetPage(PageChecks):
    """list --format html: the set the unset profile selects; keyboard and pointer use."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.path = write_page(cls.folder, "velkdef.html", "list")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_header_names_the_library_and_the_profiles_sets(self):
        browser.open(self.path)
        facts = browser.js("""const f = {};
            document.querySelectorAll('header dl div').forEach(d =>
                f[d.querySelector('dt').textContent] = d.querySelector('dd').textContent);
            return f;""")
        with open(LIBRARY, "rb") as f:
            data = f.read()
        self.assertEqual(facts["path"], LIBRARY)
        self.assertEqual(facts["size"], f"{len(data)} bytes")
        self.assertEqual(facts["SHA-256"], hashlib.sha256(data).hexdigest())
        notes = subprocess.run(["readelf", "-n", LIBRARY], capture_output=True, text=True).stdout
        self.assertIn(f"Build ID: {facts['build-id']}", notes)
        rows = browser.js("""return Array.from(document.querySelectorAll('header tbody tr'))
            .map(tr => [tr.cells[0].textContent, tr.cells[1].textContent])""")
        self.assertEqual(rows, [["profile unset", "velkdef"], ['profile "velkdef"', "velkdef"],
                                ['profile "velkcrisp"', "velkdef"],
                                ['profile "velksoft"', "velksoft"],
                                ['profile "velkgentle"', "velksoft"],
                                ['profile "crisp"', "crisp"], ['profile "gentle"', "gentle"],
                                ['profile "other" (no profile\'s name)', "fallback"]])
        self.assertRegex(browser.js("return document.querySelector('.made').textContent"),
                         r"^Made \d{4}-\d\d-\d\d \d\d:\d\d UTC by haptic_inspector \(.*, "
                         r"build-id [0-9a-f]+\)\.$")
        self.assertEqual(browser.js("return document.querySelectorAll('main, header, nav, footer,"
                                    " h1, section h2').length >= 6"), True)

    def test_every_control_is_reached_by_tab_with_a_visible_focus(self):
        browser.open(self.path)
        self.assert_tab_reaches_every_control()
        self.assert_offline_and_quiet()

    def test_without_an_actuator_no_acceleration_plays(self):
        browser.open(self.path)
        self.assertEqual(browser.js(ACCELERATION_SOUNDS), [])
        self.assertEqual(browser.js("return document.querySelectorAll('audio').length"), 15)

    def test_focus_and_hover_read_index_time_and_value(self):
        here = served(LIBRARY)[0x8001][0]
        browser.open(self.path)
        svg = browser.driver.find_element(By.CSS_SELECTOR, "#velkdef-0x8001 svg.trace")
        readout = browser.driver.find_element(By.CSS_SELECTOR, "#velkdef-0x8001 .readout")
        svg.send_keys(Keys.END)
        last = len(here) - 1
        self.assertEqual(readout.text,
                         f"sample {last} · {1000 * last / RATE:.3f} ms · samples {here[last]}")
        for _ in range(3):
            svg.send_keys(Keys.ARROW_LEFT)
        self.assertEqual(readout.text, f"sample {last - 3} · {1000 * (last - 3) / RATE:.3f} ms"
                                       f" · samples {here[last - 3]}")
        # The pointer at a whole pixel near the middle of sample 100; the drawing fills the box
        # inside its border.
        left, width, top = browser.js("const r = arguments[0].getBoundingClientRect(); return "
                                      "[r.left + arguments[0].clientLeft, "
                                      "arguments[0].clientWidth, r.top + 10]", svg)
        x = round(left + 100.5 / len(here) * width)
        index = int((x - left) / width * len(here))
        self.assertLessEqual(abs(index - 100), 1)
        actions = ActionBuilder(browser.driver)
        actions.pointer_action.move_to_location(x, round(top))
        actions.perform()
        self.assertEqual(readout.text, f"sample {index} · {1000 * index / RATE:.3f} ms · "
                                       f"samples {here[index]}")

    def test_time_scale_switch_sets_one_axis_for_every_card(self):
        browser.open(self.path)
        width = "return Array.from(document.querySelectorAll('svg.trace')).map(s => " \
                "s.getBoundingClientRect().width)"
        own = browser.js(width)
        self.assertEqual(len(set(round(w) for w in own)), 1, "own scale: one width")
        browser.driver.find_element(By.ID, "scale").click()
        common = browser.js(width)
        spans = browser.js("return Array.from(document.querySelectorAll('.plot')).map(p => "
                           "+p.dataset.span)")
        longest = max(spans)
        for w, span in zip(common, spans):
            self.assertAlmostEqual(w / max(common), span / longest, delta=0.01)

    def test_repeat_restarts_the_record_and_takes_the_interval_when_it_is_entered(self):
        browser.open(self.path)
        every = browser.driver.find_element(By.ID, "repeat-ms")
        every.clear()
        every.send_keys("20", Keys.ENTER)
        button = browser.driver.find_element(By.CSS_SELECTOR, "#velkdef-1 button.repeat")
        button.click()
        time.sleep(0.5)
        started = browser.js("return window.__started")
        button.click()
        self.assertGreaterEqual(len(started), 10)
        for (when, _, _), (later, _, _) in zip(started, started[1:]):
            self.assertAlmostEqual(later - when, 0.020, places=6)
        # A 105 ms record every 20 ms: each start stops the one before, so one plays at a time.
        for (when, duration, stopped), (later, _, _) in zip(started, started[1:]):
            self.assertIsNotNone(stopped, "a copy left playing under the next")
            self.assertLessEqual(min(when + duration, stopped), later + 1e-9)
        # At 300 ms, then "30" typed and not yet entered: still 300 ms.
        every.clear()
        every.send_keys("300", Keys.ENTER)
        browser.js("window.__started = []")
        button.click()
        every.send_keys(Keys.BACKSPACE, Keys.BACKSPACE)
        time.sleep(0.8)
        button.click()
        started = browser.js("return window.__started")
        self.assertGreaterEqual(len(started), 3)
        for (when, _, _), (later, _, _) in zip(started, started[1:]):
            self.assertAlmostEqual(later - when, 0.300, places=6)
        self.assert_offline_and_quiet()

    def test_show_page_uses_the_width_and_gives_text_shows_spectrum(self):
        shown = json.loads(inspector("show", "1", "--format", "json"))
        for args, spectrum in ((), True), (("--no-spectrum",), False):
            path = write_page(self.folder, "show.html", "show", "1", *args)
            browser.open(path)
            widths = browser.js("return [document.querySelector('article').offsetWidth, "
                                "document.querySelector('main').clientWidth]")
            self.assertGreater(widths[0], 0.9 * widths[1], "the one card is cramped")
            rows = browser.js("""return Array.from(document.querySelectorAll(
                'article .table tbody tr')).map(tr => Array.from(tr.cells).map(c => +c.textContent))""")
            if not spectrum:
                self.assertEqual(rows, [])
                continue
            self.assertEqual([[round(b["from_hz"]), round(b["to_hz"]), round(b["level_db"], 1)]
                              for b in shown["spectrum"]], rows)
            strongest = max(rows, key=lambda r: r[2])
            self.assertLessEqual(strongest[0], shown["dominant_hz"])
            self.assertLessEqual(shown["dominant_hz"], strongest[1])

    def test_show_spectrum_against_the_actuator_gives_text_shows_figures(self):
        text = inspector("show", "0x8001", "--actuator", "default")
        dominant = float(re.search(r"^dominant: +(\d+) Hz$", text, re.M).group(1))
        bands = [tuple(map(int, b)) for b in
                 re.findall(r"^ +(\d+)- *(\d+) Hz +#* +(-?\d+) dB$", text, re.M)]
        low, high = map(int, re.search(r"within (\d+)-(\d+) Hz", text).groups())
        path = write_page(self.folder, "show-actuator.html", "show", "0x8001", "--actuator",
                          "default")
        browser.open(path)
        chart = browser.js("""const svg = document.querySelector('svg.spectrum');
            const box = r => [r.x.baseVal.value, r.x.baseVal.value + r.width.baseVal.value];
            return {open: svg.closest('details').open,
                    bars: Array.from(svg.querySelectorAll('rect.bar')).map(r =>
                        box(r).concat([+r.dataset.db, r.classList.contains('top')])),
                    f0: svg.querySelector('line.f0').x1.baseVal.value,
                    band: box(svg.querySelector('rect.fband')),
                    response: Array.from(svg.querySelector('polyline.response').points)
                        .map(p => [p.x, p.y]),
                    words: svg.closest('details').querySelector('.spectrum-words').textContent}""")
        self.assertTrue(chart["open"], "show's page shows its spectrum")
        # Text show rounds the level to whole dB, the page to a tenth.
        self.assertEqual([(round(a), round(b)) for a, b, _, _ in chart["bars"]],
                         [(a, b) for a, b, _ in bands])
        for (_, _, db, _), (_, _, text_db) in zip(chart["bars"], bands):
            self.assertLessEqual(abs(db - text_db), 0.55)
        top = [b for b in chart["bars"] if b[3]]
        self.assertEqual(len(top), 1)
        self.assertLessEqual(top[0][0], dominant)
        self.assertLessEqual(dominant, top[0][1])
        self.assertIn(f"dominant {dominant:.0f} Hz", chart["words"])
        self.assertEqual(chart["f0"], 150)
        self.assertEqual([round(v) for v in chart["band"]], [low, high])
        # The response is strongest at f0, and falls off on either side of it.
        strongest = min(chart["response"], key=lambda p: p[1])
        self.assertEqual(strongest, [150, 0])
        xs = [x for x, _ in chart["response"]]
        self.assertEqual(xs, sorted(xs))
        self.assertLessEqual(max(xs), bands[-1][1] + 0.5)
        self.assert_offline_and_quiet()

    def test_records_of_other_sets_link_to_no_card_the_page_has_not(self):
        # One set's page names records of other sets (crisp:2), whose cards are not on it.
        browser.open(self.path)
        self.assertTrue(browser.js("return document.querySelectorAll('span.id').length"))
        self.assert_links_reach_cards()

    def test_show_without_the_plot_or_the_spectrum_leaves_that_out(self):
        for args, plot, spectrum in ((("--no-plot",), False, True),
                                     (("--no-spectrum",), True, False)):
            path = write_page(self.folder, "show-less.html", "show", "0x8001", "--actuator",
                              "default", *args)
            browser.open(path)
            shown = browser.js("""return [document.querySelectorAll('svg.trace, .plot').length,
                document.querySelectorAll('svg.spectrum, article .table').length,
                document.querySelectorAll('#scale').length]""")
            # One card is on its one time scale already: no button to put it there.
            self.assertEqual([shown[0] > 0, shown[1] > 0, shown[2] > 0], [plot, spectrum, False],
                             args)
            self.assert_offline_and_quiet()

    def test_focus_ring_and_lobes_point_at_the_plot(self):
        browser.open(self.path)
        svg = browser.driver.find_element(By.CSS_SELECTOR, "#velkdef-0x8001 svg.trace")
        svg.send_keys(Keys.HOME)
        covered = browser.js("""const svg = arguments[0], s = getComputedStyle(svg);
            const grow = parseFloat(s.outlineOffset) + parseFloat(s.outlineWidth);
            const r = svg.getBoundingClientRect();
            return Array.from(svg.parentElement.querySelectorAll('.yaxis span')).filter(l => {
              const b = l.getBoundingClientRect();
              return b.right > r.left - grow && b.left < r.right + grow; }).length""", svg)
        self.assertEqual(covered, 0, "the focus ring covers the amplitude labels")
        lobes = json.loads(inspector("show", "0x8001", "--format", "json"))["lobes"]
        browser.js("document.querySelector('#velkdef-0x8001 details.lobes').open = true")
        items = browser.driver.find_elements(By.CSS_SELECTOR, "#velkdef-0x8001 .lobes li")
        self.assertEqual(len(items), len(lobes))
        for item, lobe in list(zip(items, lobes))[:4]:
            browser.js("arguments[0].focus()", item)
            span = browser.js("""const r = document.querySelector(
                '#velkdef-0x8001 svg.trace rect.lobe-span');
                return r && [r.x.baseVal.value, r.width.baseVal.value]""")
            self.assertEqual(span, [lobe["first"] - 0.5, lobe["last"] - lobe["first"] + 1])
        browser.js("document.activeElement.blur()")
        self.assertEqual(browser.js("return document.querySelectorAll('rect.lobe-span').length"), 0)

    def test_repeat_plays_the_records_wav_every_n_ms(self):
        browser.open(self.path)
        counts = {n: len(s) for n, (s, _) in served(LIBRARY).items()}
        every = browser.driver.find_element(By.ID, "repeat-ms")
        every.clear()
        every.send_keys("120")
        button = browser.driver.find_element(By.CSS_SELECTOR, "#velkdef-0x8002 button.repeat")
        button.click()
        time.sleep(0.6)
        self.assertEqual(button.get_attribute("aria-pressed"), "true")
        button.click()
        started = browser.js("return window.__started")
        self.assertGreaterEqual(len(started), 3)
        for (when, _, _), (later, _, _) in zip(started, started[1:]):
            self.assertAlmostEqual(later - when, 0.120, places=6)
        for _, duration, _ in started:
            self.assertAlmostEqual(duration, counts[0x8002] / RATE, delta=1e-3)
        self.assert_offline_and_quiet()


def file_offset(path, address):
    """The file offset of a virtual address of a 64-bit little-endian ELF file."""
    with open(path, "rb") as f:
        data = f.read()
    phoff, = struct.unpack_from("<Q", data, 0x20)
    phentsize, phnum = struct.unpack_from("<HH", data, 0x36)
    for i in range(phnum):
        p_type, _, p_offset, p_vaddr, _, p_filesz = struct.unpack_from(
                "<IIQQQQ", data, phoff + i * phentsize)
        if p_type == 1 and p_vaddr <= address < p_vaddr + p_filesz:
            return address - p_vaddr + p_offset
    raise ValueError(f"{path}: address {address:#x} is in no loaded segment")


def load_base(path):
    """Where this process mapped the file's start."""
    real = os.path.realpath(path)
    with open("/proc/self/maps") as maps:
        for line in maps:
            fields = line.split()
            if len(fields) >= 6 and os.path.realpath(fields[5]) == real and fields[2] == "0" * 8:
                return int(fields[0].split("-")[0], 16)
    raise ValueError(f"{path} is not mapped")


class DiffPage(PageChecks):
    """diff --format html of the built library and a copy with one sample changed."""

    NUMBER, SAMPLE = 0x8002, 40

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        changed = os.path.join(cls.folder, "changed.so")
        shutil.copy(LIBRARY, changed)
        records = served(changed)
        samples, array = records[cls.NUMBER]
        offset = file_offset(changed, array - load_base(changed)) + cls.SAMPLE
        with open(changed, "r+b") as f:
            f.seek(offset)
            cls.planted = samples[cls.SAMPLE] + (5 if samples[cls.SAMPLE] < 100 else -5)
            f.write(struct.pack("b", cls.planted))
        # Every record of the unset profile's set that returns that array changes with it.
        cls.touched = sorted(number_text(n) for n, (_, a) in records.items() if a == array)
        cls.samples = samples
        cls.path = write_page(cls.folder, "diff.html", "diff", LIBRARY, changed, "--label-b",
                              "one sample planted", "--actuator", "default", statuses=(1,))
        browser.open(cls.path)
        cls.cards = browser.js(READ_CARDS)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_marks_that_record_and_that_sample_and_nothing_else(self):
        changed = [c for c in self.cards if not c["folded"]]
        self.assertEqual(sorted(c["heading"].split()[0] for c in changed), self.touched)
        self.assertEqual(len(self.cards), 15)
        verb = "differs" if len(self.touched) == 1 else "differ"
        self.assertEqual(browser.js("return document.querySelector('#changed p').textContent"),
                         f"{len(self.touched)} of 15 records {verb}.")
        for card in changed:
            self.assertEqual(card["shaded"], [[self.SAMPLE, 1]], card["id"])
            a, b = card["traces"]["A"], card["traces"]["B"]
            differ = [i for i, (p, q) in enumerate(zip(a, b)) if p != q]
            self.assertEqual(differ, [self.SAMPLE], card["id"])
            self.assertEqual([round(v) for _, v in a], self.samples)
            self.assertEqual(card["rows"]["samples"], ["144", "144", "0%"])
        for card in self.cards:
            if card["folded"]:
                self.assertEqual(card["shaded"], [], card["id"])

    def test_one_changed_sample_shows_at_least_2_px_and_is_listed_in_ms(self):
        browser.open(self.path)
        for card in [c for c in self.cards if not c["folded"]]:
            svg = browser.driver.find_element(By.CSS_SELECTOR, f"#{card['id']} svg.trace")
            # Drawn 60 px wide, a sample is well under a pixel.
            browser.js("arguments[0].style.width = '60px'; arguments[0].scrollIntoView()", svg)
            shot = Image.open(io.BytesIO(svg.screenshot_as_png)).convert("RGB")
            shaded = [x for x in range(shot.width) if any(
                    r > 200 and g > 190 and b < 200 and r - b > 40
                    for r, g, b in (shot.getpixel((x, y)) for y in range(shot.height)))]
            self.assertGreaterEqual(len(shaded), 2, card["id"])
            self.assertLessEqual(len(shaded), 4, card["id"])
            ms = 1000 * self.SAMPLE / RATE
            self.assertEqual(browser.js("return Array.from(arguments[0].querySelectorAll("
                                        "'.changes li')).map(l => l.textContent)",
                                        browser.driver.find_element(By.ID, card["id"])),
                             [f"sample {self.SAMPLE} ({ms:.3f}\u2013{ms + 1000 / RATE:.3f} ms)"])

    def test_a_changed_range_zooms_where_it_is_clicked_and_reads_a_and_b(self):
        planted = list(self.samples)
        planted[self.SAMPLE] = self.planted
        for width in (1280, 390):
            browser.open(self.path, width)
            for card in [c for c in self.cards if not c["folded"]]:
                # B - A under the overlay, sample by sample.
                self.assertEqual([round(v) for _, v in card["traces"]["B \u2212 A"]],
                                 [b - a for a, b in zip(self.samples, planted)], card["id"])
                element = browser.driver.find_element(By.ID, card["id"])
                svg = element.find_element(By.CSS_SELECTOR, "svg.trace")
                readout = element.find_element(By.CSS_SELECTOR, ".readout")
                for how in ("its entry in the list", "its shade"):
                    svg.send_keys("0")
                    browser.js("arguments[0].scrollIntoView({block: 'center'})", svg)
                    if how == "its shade":
                        x = browser.js("""const r = arguments[0].querySelector('rect.shade')
                            .getBoundingClientRect(); return (r.left + r.right) / 2""", svg)
                        left, w, top, h = browser.js(BOX, svg)
                        point_at(x, top + h / 2)
                        ActionChains(browser.driver).click().perform()
                    else:
                        element.find_element(By.CSS_SELECTOR, ".changes button").click()
                    at = f"{card['id']} by {how} at {width} px"
                    first, count = browser.js(VIEWS, element)[0]
                    self.assertLessEqual(first, self.SAMPLE, at)
                    self.assertGreaterEqual(first + count, self.SAMPLE + 1, at)
                    self.assertLessEqual(count, 8, at)
                    errors = browser.js(ZOOMED_TICK_ERRORS)
                    self.assertEqual([e for e in errors if e.startswith(card["id"] + " ")], [], at)
                    left, w, top, h = browser.js(BOX, svg)
                    # From its first shaded column to its last (the cursor may cross it).
                    columns = shaded_columns(svg)
                    self.assertAlmostEqual(columns[-1] - columns[0] + 1, w / count, delta=1, msg=at)
                    self.assertAlmostEqual(columns[0], (self.SAMPLE - first) / count * w + 1,
                                           delta=1, msg=at)
                    point_at(left + (self.SAMPLE + 0.5 - first) / count * w, top + h / 2)
                    parts = readout.text.split(" \u00b7 ")
                    a, b = self.samples[self.SAMPLE], planted[self.SAMPLE]
                    self.assertEqual(parts[:5], [f"sample {self.SAMPLE}",
                                                 f"{1000 * self.SAMPLE / RATE:.3f} ms", f"A {a}",
                                                 f"B {b}", f"B \u2212 A {b - a}"], at)
        self.assert_offline_and_quiet()

    def test_acceleration_panel_on_the_larger_peak_explained_by_its_legend(self):
        for card in [c for c in self.cards if not c["folded"]]:
            a, b = card["traces"]["A acceleration"], card["traces"]["B acceleration"]
            top = float(card["axes"][-1])
            peaks = [max(abs(v) for _, v in t) for t in (a, b)]
            # Neither leaves the box, and the stronger reaches its edge.
            self.assertLessEqual(max(peaks), top * 1.0006, card["id"])
            self.assertAlmostEqual(max(peaks), top, delta=top * 1e-3, msg=card["id"])
            for label, (_, av, bv, change) in [(k, [k] + v) for k, v in card["rows"].items()]:
                if av.endswith("%") and bv.endswith("%"):
                    points = float(bv[:-1]) - float(av[:-1])
                    self.assertRegex(change, r"^([+-]\d+\.\d pts|0 pts)$", label)
                    self.assertAlmostEqual(float(change.split()[0]), points, delta=0.11, msg=label)
        style = browser.js("""const s = sel => getComputedStyle(document.querySelector(sel));
            return [s('.legend .swatch.accel.a').borderTopStyle, s('.legend .swatch.accel.a')
                    .borderTopColor, s('polyline.accel.a').stroke, s('polyline.accel.a')
                    .strokeDasharray, s('line.mark.ring.a').stroke, s('line.mark.ring.b').stroke]""")
        self.assertEqual(style[0], "dashed")
        self.assertEqual(style[1], style[2], "the swatch is not the trace's colour")
        self.assertNotEqual(style[3], "none")
        self.assertNotEqual(style[4], style[5], "A's and B's ring-down marks look alike")

    def test_acceleration_on_the_larger_peak_whichever_side_is_stronger(self):
        # The sample flipped in sign, so that one side's acceleration is clearly the stronger;
        # the diff both ways round puts each side in turn on the stronger side.
        flipped = os.path.join(self.folder, "flipped.so")
        shutil.copy(LIBRARY, flipped)
        samples, array = served(flipped)[self.NUMBER]
        with open(flipped, "r+b") as f:
            f.seek(file_offset(flipped, array - load_base(flipped)) + self.SAMPLE)
            f.write(struct.pack("b", max(-127, -samples[self.SAMPLE])))
        tops = []
        self.addCleanup(browser.open, self.path)  # where the class's other tests find it
        for a, b in ((LIBRARY, flipped), (flipped, LIBRARY)):
            path = write_page(self.folder, "both-ways.html", "diff", a, b, "--actuator",
                              "default", statuses=(1,))
            browser.open(path)
            for card in [c for c in browser.js(READ_CARDS) if not c["folded"]]:
                top = float(card["axes"][-1])
                peaks = [max(abs(v) for _, v in card["traces"][f"{side} acceleration"])
                         for side in "AB"]
                self.assertLessEqual(max(peaks), top * 1.0006, card["id"])
                self.assertAlmostEqual(max(peaks), top, delta=top * 1e-3, msg=card["id"])
                tops.append(peaks)
            self.assert_links_reach_cards()
            self.assert_offline_and_quiet()
        self.assertTrue(any(abs(a - b) > 0.01 * max(a, b) for a, b in tops),
                        "no side clearly the stronger")

    def test_each_side_plays_its_own_acceleration(self):
        sides = [(c["id"], label) for c in self.cards for label in
                 ("A acceleration", "B acceleration") if label in c["traces"]]
        self.assertEqual(len(sides), 2 * len(self.touched))
        self.assert_acceleration_sounds_play_the_drawn_acceleration(self.path, sides)

    def test_unchanged_records_play(self):
        for card in self.cards:
            self.assertTrue(card["audio"], card["id"])

    def test_changed_first_unchanged_folded_sides_named(self):
        order = browser.js("""return Array.from(document.querySelectorAll('article.card'))
            .map(c => c.closest('details') ? 'folded' : 'open')""")
        self.assertEqual(order, sorted(order, key=lambda o: o != "open"))
        headings = browser.js("return Array.from(document.querySelectorAll('.library h2'))"
                              ".map(h => h.textContent)")
        self.assertEqual(headings, ["A", "B: one sample planted"])
        self.assertEqual(browser.js("return document.querySelector('details.folded').open"),
                         False)
        self.assert_offline_and_quiet()

    def test_keyboard_layout_and_contrast(self):
        browser.open(self.path)
        browser.js("document.querySelector('details.folded').open = true")
        self.assert_tab_reaches_every_control()
        self.assert_contrast()
        self.assert_fits(self.path)


class CompositionAndCheckPages(PageChecks):
    """compose --format html and check --format html."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.sequence = ["click:0.6", "50ms", "thud:1.0", "light_tick:0.3"]
        cls.compose = write_page(cls.folder, "compose.html", "compose", *cls.sequence,
                                 "--actuator", "default")
        cls.compose_json = json.loads(inspector("compose", *cls.sequence, "--format", "json"))
        # Long enough that its traces are drawn as columns of samples.
        cls.long = write_page(cls.folder, "long.html", "compose", "click:1", "1000ms", "thud:1",
                              "--actuator", "default")
        cls.long_samples = json.loads(inspector("compose", "click:1", "1000ms", "thud:1",
                                                "--format", "json"))["samples"]
        cls.long_count = len(cls.long_samples)
        cls.check = write_page(cls.folder, "check.html", "check", LIBRARY)
        cls.check_json = json.loads(inspector("check", LIBRARY, "--format", "json"))
        # Faults of records it can draw (three samples at -128 in spin, one in double click),
        # and of one it cannot (a null samples pointer).
        cls.faulty = os.environ["FAULT_MINUS_128"]
        cls.faulty_check = write_page(cls.folder, "faulty_check.html", "check", cls.faulty,
                                      statuses=(1,))
        cls.null_check = write_page(cls.folder, "null_check.html", "check",
                                    os.environ["FAULT_NULL_CLICK_SAMPLES"], statuses=(1,))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_composition_on_one_time_line_with_its_sound(self):
        browser.open(self.compose)
        cards = browser.js(READ_CARDS)
        self.assertEqual(len(cards), 1)
        samples = self.compose_json["samples"]
        self.assertEqual([round(v) for _, v in cards[0]["traces"]["samples"]], samples)
        self.assertIn("acceleration", cards[0]["traces"])
        segments = browser.js("return Array.from(document.querySelectorAll('.segments li'))"
                              ".map(li => li.textContent)")
        self.assertEqual(segments, ["click \u00d70.6", "delay 50 ms", "thud \u00d71",
                                    "light tick \u00d70.3"])
        durations = dict(browser.driver.execute_async_script(AUDIO_DURATIONS))
        self.assertEqual(sorted(durations), ["composition-accel-0", "composition-audio-0"])
        self.assertAlmostEqual(durations["composition-audio-0"], len(samples) / RATE,
                               delta=0.5 / RATE)
        self.assert_offline_and_quiet()
        self.assert_tab_reaches_every_control()
        self.assert_fits(self.compose)
        self.assert_acceleration_sounds_play_the_drawn_acceleration(
                self.compose, [("composition", "acceleration")])
        # Drawn in columns, it still plays whole.
        self.assert_acceleration_sounds_play_the_drawn_acceleration(
                self.long, [("composition", "acceleration")])

    def test_segment_labels_on_their_lines_and_time_labels_on_their_times(self):
        self.assert_ticks_on_their_times(self.compose, common=False)
        firsts = [s["first_sample"] for s in self.compose_json["segments"]]
        for width in (1280, 390):
            browser.open(self.compose, width)
            cards = browser.js(READ_CARDS)
            # A segment starts at the edge of its first sample, not its middle.
            self.assertEqual([round(x, 6) for x in cards[0]["marks"][0]], firsts[1:])
            labels = browser.js("""const svg = document.querySelector('svg.trace');
                const r = svg.getBoundingClientRect(), w = svg.clientWidth;
                const span = +document.querySelector('.plot').dataset.span;
                return Array.from(document.querySelectorAll('.segments li')).map(li => {
                  const b = li.firstChild.getBoundingClientRect();
                  const line = r.left + svg.clientLeft + arguments[0][li.dataset.i] / span * w;
                  return [li.className, b.left, b.right, b.top, line,
                          li.getBoundingClientRect().left + 1, r.right];
                });""", firsts)
            shown = [l for l in labels if "hide" not in l[0]]
            self.assertGreaterEqual(len(shown), 3, f"labels at {width} px")
            for name, left, right, top, line, drawn, end in labels:
                self.assertAlmostEqual(drawn, line, delta=1, msg=f"a segment's line at {width} px")
            for name, left, right, top, line, _, end in shown:
                # The label touches its line, which is 2 px wide.
                self.assertAlmostEqual(right if "flip" in name else left, line, delta=1.5)
                self.assertLessEqual(right, end + 0.5, f"a label past the plot at {width} px")
            for i, p in enumerate(shown):
                for q in shown[i + 1:]:
                    self.assertFalse(p[3] == q[3] and p[1] < q[2] and q[1] < p[2],
                                     f"labels overlap at {width} px")

    def test_zoom_moves_the_ruler_segments_and_marks_with_the_trace(self):
        firsts = [s["first_sample"] for s in self.compose_json["segments"]]
        for width in (1280, 390):
            browser.open(self.compose, width)
            card = browser.driver.find_element(By.CSS_SELECTOR, "article.card")
            svg = card.find_element(By.CSS_SELECTOR, "svg.trace")
            span = int(browser.js("return arguments[0].dataset.span",
                                  card.find_element(By.CSS_SELECTOR, ".plot")))
            browser.js("arguments[0].scrollIntoView({block: 'center'})", svg)
            left, w, top, h = browser.js(BOX, svg)
            views = [[0, span]]
            for how in ("a drag", "+ + +", "a wheel"):
                if how == "a drag":
                    drag(left + 0.15 * w, left + 0.55 * w, top + h / 2)
                elif how == "+ + +":
                    svg.send_keys("+++")
                else:
                    ActionChains(browser.driver).scroll_from_origin(
                            ScrollOrigin.from_element(svg), 0, -300).perform()
                before, views = views, browser.js(VIEWS, card)
                at = f"after {how} at {width} px"
                self.assertLess(views[0][1], before[0][1], at)
                self.assertEqual(len(set(map(tuple, views))), 1, f"panels apart {at}")
                self.assertEqual(browser.js(ZOOMED_TICK_ERRORS), [], at)
                first, count = views[0]
                lines = browser.js("""const s = arguments[0];
                    return Array.from(s.querySelectorAll('line.mark')).map(
                        l => l.getBoundingClientRect().left)""", svg)
                shown = browser.js("""return Array.from(arguments[0].querySelectorAll(
                    '.segments li')).filter(li => li.style.display !== 'none').map(
                    li => [+li.dataset.i, li.getBoundingClientRect().left + 1])""", card)
                self.assertEqual([i for i, _ in shown],
                                 [i for i, f in enumerate(firsts) if first <= f < first + count],
                                 at)
                for i, x in shown:
                    edge = left + (firsts[i] - first) / count * w
                    self.assertAlmostEqual(x, edge, delta=1, msg=f"segment {i} {at}")
                    if i:
                        self.assertAlmostEqual(lines[i - 1], edge, delta=1, msg=f"mark {i} {at}")
            self.assertLessEqual(browser.js("return document.documentElement.scrollWidth"), width)
            svg.send_keys("0")
            self.assertEqual(browser.js(VIEWS, card)[0], [0, span])
            self.assert_ticks_on_their_times(self.compose, common=False)
            self.assert_offline_and_quiet()

    def test_zoomed_to_single_samples_the_readout_reads_each_sample(self):
        browser.open(self.long)
        card = browser.driver.find_element(By.CSS_SELECTOR, "article.card")
        svg = card.find_element(By.CSS_SELECTOR, "svg.trace")
        readout = card.find_element(By.CSS_SELECTOR, ".readout")
        # The pointer off the trace, so that only the keys move the readout.
        point_at(1, 1)
        svg.send_keys(Keys.HOME + "+" * 11)
        point_at(1, 1)
        (first, count), _ = browser.js(VIEWS, card)
        self.assertLessEqual(count, 32)
        left, w, top, h = browser.js(BOX, svg)
        # Drawn sample by sample now, from the card's WAV.
        points = browser.js("""return arguments[0].querySelector('polyline.detail')
            .getAttribute('points').trim().split(' ').map(p => p.split(',').map(Number))""", svg)
        full = 127
        for x, y in points:
            self.assertEqual(full - y, self.long_samples[int(x)], f"drawn sample {x}")
        # Each sample whose middle is in view, the pointer on its middle.
        for i in range(int(first + 0.5), int(first + count - 0.5)):
            point_at(left + (i + 0.5 - first) / count * w, top + h / 2)
            self.assertEqual(readout.text.split(" · ")[:3],
                             [f"sample {i}", f"{1000 * i / RATE:.3f} ms",
                              f"samples {self.long_samples[i]}"], "by the pointer")
        # The arrow keys read on past the view's end, and the view follows.
        point_at(1, 1)
        svg.send_keys(Keys.HOME + Keys.ARROW_RIGHT * 40)
        self.assertEqual(readout.text.split(" · ")[:3],
                         ["sample 40", "1.667 ms", f"samples {self.long_samples[40]}"])
        (first, count), _ = browser.js(VIEWS, card)
        self.assertLess(first, 41)
        self.assertGreaterEqual(first + count, 41)
        self.assert_offline_and_quiet()

    def test_a_label_that_would_pass_the_plots_end_stands_left_of_its_line(self):
        # A short segment last: its label cannot fit right of its line.
        path = write_page(self.folder, "flip.html", "compose", "click:1", "300ms", "light_tick:1")
        for width in (1280, 390):
            browser.open(path, width)
            last = browser.js("""const li = Array.from(document.querySelectorAll('.segments li'))
                .pop(), b = li.firstChild.getBoundingClientRect();
                const end = document.querySelector('svg.trace').getBoundingClientRect().right;
                return [li.className, b.right, li.getBoundingClientRect().left + 1, end]""")
            name, right, line, end = last
            self.assertIn("flip", name, f"at {width} px")
            self.assertNotIn("hide", name, f"at {width} px")
            self.assertAlmostEqual(right, line, delta=1.5)
            self.assertLessEqual(right, end + 0.5)

    def test_check_and_compose_tables_cut_nothing_and_links_reach_cards(self):
        for path in (self.check, self.compose):
            self.assert_nothing_cut(path)
            self.assert_links_reach_cards()
            self.assert_offline_and_quiet()

    def test_a_long_trace_drawn_in_columns_stays_in_its_box(self):
        browser.open(self.long)
        cards = browser.js(READ_CARDS)
        span = cards[0]["span"]
        for label, points in cards[0]["traces"].items():
            xs = [x for x, _ in points]
            self.assertGreaterEqual(min(xs), 0, label)
            self.assertLessEqual(max(xs), span, label)
            if label == "samples":
                stride = int(browser.js("return document.querySelector("
                                        "'polyline.samples').dataset.stride"))
                self.assertGreaterEqual(max(xs), self.long_count - stride, label)
        self.assertEqual(browser.js("return document.querySelectorAll('polyline[data-stride]')"
                                    ".length"), 2)

    def test_check_faults_link_their_records_to_cards_of_their_samples(self):
        browser.open(self.faulty_check)
        named = browser.js(FAULT_RECORDS)
        cards = {card["id"]: card for card in browser.js(READ_CARDS)}
        ids = [text for row in named for text, _ in row]
        self.assertEqual(ids, ["0x8003", "0x18003", "1"])
        for row in named:
            for text, href in row:
                self.assertIsNotNone(href, f"{text} is not a link")
                card = cards.get(href[1:])
                self.assertIsNotNone(card, f"{text} links to {href}, which is no card")
                shown = json.loads(inspector("show", text, "--library", self.faulty,
                                             "--format", "json"))["samples"]
                self.assertEqual([round(v) for _, v in card["traces"]["samples"]], shown, text)
        self.assertEqual(len(cards), 3, "a card for each record named, and no other")
        self.assert_links_reach_cards()
        self.assert_nothing_cut(self.faulty_check)
        self.assert_fits(self.faulty_check)
        self.assert_offline_and_quiet()
        # A record with nothing to draw: its id is text, and the fault's own words say why.
        browser.open(self.null_check)
        self.assertEqual(browser.js(FAULT_RECORDS), [[["0", None]]])
        self.assertIn("null samples pointer",
                      browser.js("return document.querySelector('#faults td:nth-child(2)')"
                                 ".textContent"))
        self.assertEqual(browser.js("return document.querySelectorAll('article').length"), 0)

    def test_check_page_has_the_rules_faults_and_durations(self):
        browser.open(self.check)
        rules = browser.js("""return Array.from(document.querySelectorAll('#rules tbody tr'))
            .map(tr => [tr.cells[0].textContent, tr.cells[2].textContent])""")
        self.assertEqual(rules, [[r["id"], "ok" if r["passed"] else f"FAIL"]
                                 for r in self.check_json["rules"]])
        table = browser.js("""return Array.from(document.querySelectorAll(
            '#durations table')[0].querySelectorAll('tbody tr'))
            .map(tr => Array.from(tr.cells).map(c => c.textContent))""")
        names = ["fallback", "velkdef", "velksoft", "crisp", "gentle"]
        want = [[d["number_text"], d["name"]] +
                ["-" if d["duration_ms"][n] is None else f"{d['duration_ms'][n]:.2f}"
                 for n in names] +
                [f"{d['longest_ms']:.2f}"] for d in self.check_json["notes"]["durations"]]
        self.assertEqual(table, want)
        self.assertEqual(browser.js("return document.querySelectorAll('#scale, article').length"),
                         0, "check's page has nothing to put on one time scale")
        self.assertNotRegex(browser.js("return document.querySelector('#rules p').textContent"),
                            r"\b1 runs\b")
        self.assert_offline_and_quiet()
        self.assert_contrast()
        self.assert_fits(self.check)


if __name__ == "__main__":
    INSPECTOR, LIBRARY = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
