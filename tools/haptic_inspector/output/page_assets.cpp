#include "output/page_assets.h"

namespace inspector {

// Colours are chosen for WCAG AA: every text colour has a contrast of at least 4.5:1 on the
// backgrounds it is drawn on (the darkest pair is #595959 on #f4f5f7, 6.4:1), and the traces'
// colours at least 3:1 against white, as graphics need. A and B keep their colours everywhere.
// Widths are in shares and minima, so that 390 px and 1280 px both fit without sideways
// scrolling.
const char page_style[] = R"(
*{box-sizing:border-box}
:root{--axis:3.6rem}
html{font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;color:#1b1b1b;background:#fff}
body{margin:0 auto;max-width:1240px;padding:0 16px 24px;overflow-wrap:break-word}
dd{overflow-wrap:anywhere}
h1{font-size:1.5rem;margin:16px 0 8px}
h2{font-size:1.25rem;margin:24px 0 8px}
h3{font-size:1.05rem;margin:0 0 6px}
a{color:#0a4fb4}
code{font:0.9em/1.3 "DejaVu Sans Mono",monospace}
:focus-visible{outline:3px solid #0a4fb4;outline-offset:2px}
.skip{position:absolute;left:-999px;top:0;background:#fff;padding:8px}
.skip:focus{left:8px}
header{border-bottom:1px solid #c8ccd2;padding-bottom:12px}
header .library h2{font-size:1.05rem;margin:12px 0 4px}
@media (min-width:900px){header{display:grid;grid-template-columns:minmax(0,1fr) auto;column-gap:32px}
header>*{grid-column:1}header>h1,header>.made{grid-column:1/-1}
header>.table{grid-column:2;grid-row:2/span 4;align-self:start}}
dl{margin:6px 0;display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,11em),1fr));gap:2px 12px}
dl.identity,dl.facts,dl.notes{grid-template-columns:minmax(0,1fr)}
dl div{display:flex;gap:6px;min-width:0}
dt{color:#595959;flex:none}
dt::after{content:":"}
dd{margin:0;font-variant-numeric:tabular-nums;min-width:0}
dl.identity dd,dl.facts dd{font-family:"DejaVu Sans Mono",monospace;font-size:.9em}
.made{color:#595959;font-size:.9em}
nav ul{list-style:none;padding:0;margin:12px 0;display:flex;flex-wrap:wrap;gap:4px 16px}
.controls{display:flex;flex-wrap:wrap;gap:8px 24px;align-items:center;margin:12px 0;padding:8px 12px;background:#f4f5f7;border-radius:6px}
input[type=number]{width:6em;font:inherit}
button{font:inherit;padding:4px 12px;border:1px solid #0a4fb4;border-radius:4px;background:#fff;color:#0a4fb4;cursor:pointer}
button[aria-pressed=true]{background:#0a4fb4;color:#fff}
.legend{list-style:none;padding:0;display:flex;flex-wrap:wrap;gap:4px 20px;font-size:.9em}
.swatch{display:inline-block;width:1.6em;height:.8em;margin-right:6px;vertical-align:middle;border-radius:2px}
.swatch.samples,.swatch.a{background:#1f5fbf}.swatch.b{background:#c04a00}.swatch.accel{background:#6a3fa0}
.swatch.accel.a,.swatch.accel.b{background:none;height:0;border-top:2px dashed #1f5fbf;border-radius:0}
.swatch.accel.b{border-top-color:#c04a00}
.swatch.shade{background:#ffd54a}.swatch.mark{background:none;border-left:2px dashed #6b6b6b;border-radius:0}
.swatch.mark.a{border-left-color:#1f5fbf}.swatch.mark.b{border-left-color:#c04a00}
.cards{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,360px),1fr));gap:16px}
.cards>.card:only-child{grid-column:1/-1}
.cards>.card:only-child svg.trace{height:220px}
.card{border:1px solid #c8ccd2;border-radius:8px;padding:12px;min-width:0}
.kicker{margin:0;color:#595959;font-size:.85em;text-transform:uppercase;letter-spacing:.04em}
.plot{padding-right:1.2em}
.panel{display:grid;grid-template-columns:var(--axis) minmax(0,1fr);margin-bottom:4px}
.yaxis{display:flex;flex-direction:column;justify-content:space-between;font-size:.75em;color:#595959;text-align:right;padding-right:6px;font-variant-numeric:tabular-nums}
svg.trace{display:block;width:100%;height:110px;background:#fbfbfc;border:1px solid #d5d8dd;overflow:hidden}
svg.trace:focus-visible{outline-offset:0}
.common svg.trace{width:var(--common)}
svg.trace polyline{fill:none;stroke-width:1.5;stroke-linejoin:round;vector-effect:non-scaling-stroke}
polyline.samples,polyline.a{stroke:#1f5fbf}
polyline.b{stroke:#c04a00}
polyline.accel{stroke:#6a3fa0}
polyline.accel.a{stroke:#1f5fbf;stroke-dasharray:5 2}
polyline.accel.b{stroke:#c04a00;stroke-dasharray:5 2}
.zero{stroke:#9aa0a8;stroke-width:1;vector-effect:non-scaling-stroke}
.mark{stroke:#6b6b6b;stroke-width:1;stroke-dasharray:4 3;vector-effect:non-scaling-stroke}
.mark.ring.a{stroke:#1f5fbf}.mark.ring.b{stroke:#c04a00}
.shade{fill:#ffd54a;stroke:#ffd54a;stroke-width:2px;vector-effect:non-scaling-stroke;opacity:.55}
.lobe-span{fill:#6a3fa0;opacity:.2}
.lobes li[tabindex]{cursor:default}
.lobes li[tabindex]:hover,.lobes li.on{background:#efe9f6}
.changes{margin:4px 0;padding-left:1.2em;font-size:.9em}
a.id,span.id{white-space:nowrap}
.cursor{stroke:#1b1b1b;stroke-width:1;vector-effect:non-scaling-stroke;display:none}
.ticks{position:relative;height:1.4em;margin:0 1px 0 calc(var(--axis) + 1px);font-size:.75em;color:#595959}
.ticks i{position:absolute;font-style:normal;transform:translateX(-50%);white-space:nowrap}
.ticks .unit{position:absolute;right:100%;margin-right:1.6em}
.ticks.common,.common .ticks.own{display:none}
.common .ticks.common{display:block}
.segments{position:relative;list-style:none;margin:0 1px 2px calc(var(--axis) + 1px);padding:0;height:2.8em;font-size:.75em}
.common .segments{width:calc((100% - var(--axis) - 2px) * var(--share))}
.segments li{position:absolute;top:0;bottom:0;border-left:2px solid #6b6b6b;margin-left:-1px}
.segments span{position:absolute;left:0;top:0;padding:0 3px;white-space:nowrap;overflow-wrap:normal;line-height:1.25}
.segments li.flip span{left:auto;right:calc(100% + 1px)}
.segments li.low span{top:1.3em}
.segments li.hide span{visibility:hidden}
.readout{min-height:1.5em;margin:4px 0;font:0.85em/1.4 "DejaVu Sans Mono",monospace;color:#1b1b1b}
.sound{display:flex;flex-wrap:wrap;gap:6px;margin:6px 0}
.table{max-width:100%;overflow-x:auto}
table{border-collapse:collapse;margin:8px 0;font-size:.9em}
caption{text-align:left;font-weight:600;margin-bottom:4px}
th,td{border-bottom:1px solid #d5d8dd;padding:3px 8px;text-align:left;vertical-align:top}
.n{text-align:right;font-variant-numeric:tabular-nums}
tr.fault th,tr.fault td{background:#fdecea}
tr.pass th,tr.pass td{background:#eaf5ec}
details summary{cursor:pointer;color:#0a4fb4;margin:6px 0}
details.folded{margin-top:16px}
footer{margin-top:24px;border-top:1px solid #c8ccd2;color:#595959;font-size:.9em}
)";

// Hover or focus on a trace reads the sample under it, and on a lobe shows its span; the
// time-scale switch moves every card between its own axis and one common to the page. Sound
// plays as a vibrator plays: one thing at a time, each start stopping what played before, so
// Repeat restarts the record every N ms (N taken when the field is left or Enter pressed),
// scheduled on the audio clock so the interval holds. Nothing here fetches: the sound comes
// from the page's own data URIs.
const char page_script[] = R"(
(function () {
  "use strict";
  var main = document.getElementById("main");
  var scale = document.getElementById("scale");
  if (scale) scale.addEventListener("click", function () {
    var common = scale.getAttribute("aria-pressed") !== "true";
    scale.setAttribute("aria-pressed", String(common));
    main.classList.toggle("common", common);
  });

  // Each segment's label starts at its line, right of it, or left of it where it would pass
  // the plot's end, on the first of two rows where it overlaps no label; one that fits nowhere
  // is hidden (the segments' table and its title still name it).
  function placeSegments() {
    document.querySelectorAll("ol.segments").forEach(function (ol) {
      var end = ol.getBoundingClientRect().right, rows = [[], []];
      ol.querySelectorAll("li").forEach(function (li) {
        li.className = "";
        if (li.style.display === "none") return;  // out of a zoomed view
        var span = li.firstChild, width = span.getBoundingClientRect().width;
        var at = li.getBoundingClientRect().left + 1;
        var from = at + width > end ? at - width : at, to = from + width;
        if (from !== at) li.classList.add("flip");
        for (var r = 0; r < 2; r++) {
          var clear = rows[r].every(function (p) { return to <= p[0] || from >= p[1]; });
          if (clear) { rows[r].push([from, to]); if (r === 1) li.classList.add("low"); return; }
        }
        li.classList.add("hide");
      });
    });
  }
  placeSegments();
  window.addEventListener("resize", placeSegments);
  document.addEventListener("zoomed", placeSegments);
  if (scale) scale.addEventListener("click", placeSegments);

  var SVG = "http://www.w3.org/2000/svg";
  document.querySelectorAll(".lobes li[data-first]").forEach(function (li) {
    var svg = li.closest(".card").querySelector("svg.trace");
    var on = function () {
      var box = svg.viewBox.baseVal, rect = document.createElementNS(SVG, "rect");
      rect.setAttribute("class", "lobe-span");
      rect.setAttribute("x", +li.dataset.first - 0.5);
      rect.setAttribute("width", +li.dataset.last - +li.dataset.first + 1);
      rect.setAttribute("y", box.y);
      rect.setAttribute("height", box.height);
      svg.insertBefore(rect, svg.firstChild);
      li.classList.add("on");
      li._rect = rect;
    };
    var off = function () {
      if (li._rect) li._rect.remove();
      li._rect = null;
      li.classList.remove("on");
    };
    li.addEventListener("mouseenter", on);
    li.addEventListener("focus", on);
    li.addEventListener("mouseleave", off);
    li.addEventListener("blur", off);
  });

  function valuesOf(poly) {
    if (!poly._values) {
      var full = parseFloat(poly.ownerSVGElement.dataset.full);
      poly._values = poly.getAttribute("points").trim().split(" ").map(function (p) {
        return full - parseFloat(p.split(",")[1]);
      });
    }
    return poly._values;
  }
  function show(card, i) {
    var plot = card.querySelector(".plot");
    var span = +plot.dataset.span, rate = +plot.dataset.rate;
    i = Math.max(0, Math.min(span - 1, i));
    card._at = i;
    var parts = ["sample " + i, (1000 * i / rate).toFixed(3) + " ms"];
    card.querySelectorAll("polyline[data-label]").forEach(function (poly) {
      // A trace drawn in columns reads its own sample where the page holds it.
      if (poly._exact) {
        if (i < poly._exact.length) parts.push(poly.dataset.label + " " + poly._exact[i]);
        return;
      }
      var v = valuesOf(poly), stride = +(poly.dataset.stride || 1);
      var unit = +(poly.dataset.unit || 1);
      var at = stride > 1 ? 2 * Math.floor(i / stride) : i;
      if (at >= v.length) return;
      var text = function (x) {
        return poly.classList.contains("accel") ? (x * unit).toFixed(3) : String(Math.round(x));
      };
      // An envelope gives the stride's range.
      parts.push(poly.dataset.label + " " +
                 (stride > 1 ? text(v[at]) + ".." + text(v[at + 1]) : text(v[at])));
    });
    card.querySelector(".readout").textContent = parts.join(" \u00b7 ");
    card.querySelectorAll(".cursor").forEach(function (c) {
      c.setAttribute("x1", i);
      c.setAttribute("x2", i);
      c.style.display = "inline";
    });
  }
  document.querySelectorAll("svg.trace").forEach(function (svg) {
    var card = svg.closest(".card");
    var span = function () { return +card.querySelector(".plot").dataset.span; };
    svg.addEventListener("pointermove", function (e) {
      // The drawing fills the box inside its border; the box shows what the zoom shows, and
      // sample i's period is x = i - 0.5 to i + 0.5.
      var r = svg.getBoundingClientRect(), box = svg.viewBox.baseVal;
      var share = (e.clientX - r.left - svg.clientLeft) / svg.clientWidth;
      show(card, Math.floor(box.x + 0.5 + share * box.width));
    });
    svg.addEventListener("focus", function () { show(card, card._at || 0); });
    svg.addEventListener("keydown", function (e) {
      var at = card._at || 0;
      var page = Math.max(1, Math.floor(svg.viewBox.baseVal.width / 10));
      var to = {ArrowRight: at + 1, ArrowLeft: at - 1, PageDown: at + page, PageUp: at - page,
                Home: 0, End: span() - 1}[e.key];
      if (to === undefined) return;
      e.preventDefault();
      show(card, to);
    });
  });

  var context = null, loops = new Map();
  function audioContext() {
    if (context === null) context = new AudioContext();
    return context;
  }
  function bufferOf(audio) {
    if (!audio._buffer) {
      var text = atob(audio.getAttribute("src").split(",")[1]);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      audio._buffer = audioContext().decodeAudioData(bytes.buffer);
    }
    return audio._buffer;
  }
  function stop(id) {
    var loop = loops.get(id);
    if (!loop) return;
    clearInterval(loop.timer);
    if (loop.source) loop.source.stop();
    loop.button.setAttribute("aria-pressed", "false");
    loops.delete(id);
  }
  // Whatever plays is stopped before anything starts: an actuator plays one drive at a time.
  function stopAll() {
    Array.from(loops.keys()).forEach(stop);
    document.querySelectorAll("audio").forEach(function (a) { a.pause(); });
  }
  var interval = 0.5, input = document.getElementById("repeat-ms");
  function takeInterval() {
    var ms = parseFloat(input.value);
    interval = Math.min(10000, Math.max(20, isFinite(ms) ? ms : 500)) / 1000;
  }
  if (input) {
    input.addEventListener("change", takeInterval);
    input.addEventListener("keydown", function (e) { if (e.key === "Enter") takeInterval(); });
  }
  document.querySelectorAll("button.play").forEach(function (button) {
    button.addEventListener("click", function () {
      stopAll();
      var audio = document.getElementById(button.dataset.audio);
      audio.currentTime = 0;
      var played = audio.play();
      if (played) played.catch(function () {});
    });
  });
  document.querySelectorAll("button.repeat").forEach(function (button) {
    button.addEventListener("click", function () {
      var id = button.dataset.audio;
      if (loops.has(id)) { stop(id); return; }
      stopAll();
      button.setAttribute("aria-pressed", "true");
      var loop = {button: button, timer: 0, source: null};
      loops.set(id, loop);
      bufferOf(document.getElementById(id)).then(function (buffer) {
        if (loops.get(id) !== loop) return;
        var ctx = audioContext();
        ctx.resume();
        var next = ctx.currentTime + 0.05;
        var schedule = function () {
          while (next < ctx.currentTime + 0.25) {
            var source = ctx.createBufferSource();
            source.buffer = buffer;
            source.connect(ctx.destination);
            source.start(next);
            // A restart, not a second copy over the first.
            if (loop.source) loop.source.stop(next);
            loop.source = source;
            next += interval;
          }
        };
        schedule();
        loop.timer = setInterval(schedule, 50);
      }, function () { stop(id); });
    });
  });
  document.addEventListener("keydown", function (e) {
    if (e.key === "Escape") stopAll();
  });
})();
)";

}  // namespace inspector
