#include "output/page_zoom_script.h"

namespace inspector {

// A zoomed card leaves the common time scale: its box takes the card's width and its own ruler
// shows the span it zooms to. Shades are sized by the script (at least 2 px), with edges on
// pixels so that their width reads true.
const char page_zoom_style[] = R"(
.zoom{display:flex;flex-wrap:wrap;gap:4px 8px;align-items:center;margin:4px 0;font-size:.85em}
.zoom button{padding:2px 8px}
.zoom label{display:flex;gap:4px;align-items:center}
.zoom select{font:inherit}
.zoom .view{color:#595959;font-variant-numeric:tabular-nums}
.common .plot.zoomed svg.trace{width:100%}
.common .plot.zoomed .segments{width:auto}
.common .plot.zoomed .ticks.own{display:block}
.common .plot.zoomed .ticks.common{display:none}
svg.trace .shade{stroke-width:0;shape-rendering:crispEdges}
svg.trace .select{fill:#0a4fb4;opacity:.15}
svg.trace{touch-action:pan-y}
polyline.delta{stroke:#2e6b30}
.card .panel:has(polyline.delta) svg.trace{height:64px}
.swatch.delta{background:#2e6b30}
.changes button{border:0;padding:0;background:none;color:#0a4fb4;text-decoration:underline;font:inherit;text-align:left}
)";

// Each card zooms in time (a drag over a trace, the wheel with Ctrl or while the trace has
// focus, + and - and 0 on a focused trace, or the card's buttons) to as little as two samples,
// and its samples' amplitude axis takes the record's peak, its set's or the full scale. Every
// panel of a card shares the zoom, since they share the time axis. A trace drawn in columns of
// samples is drawn sample by sample from the card's own WAV once the view is narrow enough,
// and reads its exact sample. Controls are made with text only, never markup from the page.
const char page_zoom_script[] = R"js(
(function () {
  "use strict";
  var SVG = "http://www.w3.org/2000/svg";
  var FEWEST = 2;      // the narrowest view, in samples
  var DETAIL = 8192;   // at most this many samples drawn one by one
  var MINUS = "\u2212";

  function el(tag, css, text) {
    var e = document.createElement(tag);
    if (css) e.className = css;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // The samples of an 8-bit PCM WAV data URI (byte b is sample b - 128), or null.
  function wavSamples(uri) {
    var comma = uri.indexOf(",");
    if (comma < 0) return null;
    var text;
    try { text = atob(uri.slice(comma + 1)); } catch (e) { return null; }
    var at = function (i) { return text.charCodeAt(i); };
    var word = function (i) { return at(i) | at(i + 1) << 8 | at(i + 2) << 16 | at(i + 3) << 24; };
    if (text.slice(0, 4) !== "RIFF" || text.slice(8, 12) !== "WAVE") return null;
    var pcm8 = false;
    for (var p = 12; p + 8 <= text.length;) {
      var id = text.slice(p, p + 4), size = word(p + 4) >>> 0, body = p + 8;
      if (id === "fmt ") pcm8 = at(body) === 1 && at(body + 2) === 1 && at(body + 14) === 8;
      if (id === "data") {
        if (!pcm8) return null;
        var n = Math.min(size, text.length - body), out = new Int8Array(n);
        for (var i = 0; i < n; i++) out[i] = at(body + i) - 128;
        return out;
      }
      p = body + size + (size & 1);
    }
    return null;
  }

  function pointsOf(poly) {
    var full = parseFloat(poly.ownerSVGElement.dataset.full);
    return poly.getAttribute("points").trim().split(" ").map(function (p) {
      return full - parseFloat(p.split(",")[1]);
    });
  }
  function isSamples(poly) {
    return !poly.classList.contains("accel") && !poly.classList.contains("delta");
  }

  var cards = [];
  document.querySelectorAll("article.card").forEach(function (card) {
    var plot = card.querySelector(".plot");
    if (!plot) return;
    var z = {card: card, plot: plot, span: Math.max(1, +plot.dataset.span),
             rate: +plot.dataset.rate, svgs: Array.from(plot.querySelectorAll("svg.trace"))};
    z.from = 0;
    z.to = z.span;
    z.ticks = plot.querySelector(".ticks.own");
    z.ownTicks = z.ticks ? Array.from(z.ticks.querySelectorAll("i")) : [];
    z.segments = Array.from(plot.querySelectorAll(".segments li"));
    // The amplitude panel is the one that draws the samples.
    z.amplitude = z.svgs.filter(function (svg) {
      return Array.from(svg.querySelectorAll("polyline")).some(isSamples);
    })[0];
    z.peak = 0;
    z.traces = [];
    if (z.amplitude) {
      // Each sound by what its Play button names: "A", "B", or "" for a record's one sound
      // (a sound too long for the page is not there, so order would not tell).
      var sounds = {};
      card.querySelectorAll("button.play:not(.accel)").forEach(function (button) {
        sounds[button.textContent.replace(/^Play ?/, "")] =
            document.getElementById(button.dataset.audio);
      });
      Array.from(z.amplitude.querySelectorAll("polyline")).filter(isSamples)
          .forEach(function (poly) {
            pointsOf(poly).forEach(function (v) { z.peak = Math.max(z.peak, Math.abs(v)); });
            var t = {poly: poly, detail: null, exact: null};
            var label = poly.dataset.label;
            var audio = sounds[label === "A" || label === "B" ? label : ""];
            // A trace in columns reads its samples from its own WAV.
            if (poly.dataset.stride && audio) {
              Object.defineProperty(poly, "_exact", {configurable: true, get: function () {
                if (t.exact === null) t.exact = wavSamples(audio.getAttribute("src")) || false;
                return t.exact || undefined;
              }});
            }
            z.traces.push(t);
          });
    }
    z.shades = Array.from(plot.querySelectorAll("rect.shade")).map(function (r) {
      return {rect: r, first: r.x.baseVal.value + 0.5, count: r.width.baseVal.value};
    });
    cards.push(z);
  });

  // The set's peak: over the page's cards of that set (their kicker), A and B alike.
  var setPeak = {};
  cards.forEach(function (z) {
    var k = card_set(z.card);
    setPeak[k] = Math.max(setPeak[k] || 0, z.peak);
  });
  function card_set(card) {
    var kicker = card.querySelector(".kicker");
    return kicker ? kicker.textContent : "";
  }

  function ms(samples, z) { return 1000 * samples / z.rate; }
  function digitsOf(step) { return step >= 1 ? 0 : Math.ceil(-Math.log10(step) - 1e-9); }

  // Round steps (1, 2 or 5 times a power of ten) that put at most n ticks over span_ms.
  function tickStep(spanMs, n) {
    var rough = Math.max(spanMs, 1e-9) / n, power = Math.pow(10, Math.floor(Math.log10(rough)));
    var m = [1, 2, 5, 10].filter(function (m) { return m * power >= rough * (1 - 1e-9); })[0];
    return m * power;
  }

  function drawTicks(z) {
    if (!z.ticks) return;
    Array.from(z.ticks.querySelectorAll("i")).forEach(function (i) { i.remove(); });
    if (z.from === 0 && z.to === z.span) {
      z.ownTicks.forEach(function (i) { z.ticks.appendChild(i); });
      return;
    }
    var width = z.svgs[0] ? z.svgs[0].clientWidth : 300;
    var t0 = ms(z.from, z), t1 = ms(z.to, z);
    // As many as fit (a label is some 3em wide), and never fewer than two in view.
    var n = Math.max(3, Math.min(8, Math.floor(width / 48)));
    var step = tickStep(t1 - t0, n);
    while (Math.floor(t1 / step + 1e-9) - Math.ceil(t0 / step - 1e-9) < 1) {
      step = tickStep(t1 - t0, ++n);
    }
    var digits = digitsOf(step);
    for (var k = Math.ceil(t0 / step - 1e-9); k * step <= t1 * (1 + 1e-12); k++) {
      var i = el("i", "", (k * step).toFixed(digits));
      i.style.left = (100 * (k * step - t0) / (t1 - t0)).toFixed(4) + "%";
      z.ticks.appendChild(i);
    }
  }

  // A shade is its samples' width, and at least 2 px about their middle: an outline makes up
  // what they lack, so the rectangle itself stays the samples' span.
  function drawShades(z) {
    var svg = z.amplitude;
    if (!svg || !z.shades.length || !svg.clientWidth) return;
    var px = svg.clientWidth / (z.to - z.from);
    z.shades.forEach(function (s) {
      s.rect.style.strokeWidth = Math.max(0, 2 - s.count * px) + "px";
    });
  }

  function drawSegments(z) {
    if (!z.segments.length) return;
    var w = z.to - z.from;
    z.segments.forEach(function (li) {
      var first = +li.dataset.first, count = +li.dataset.count;
      li.style.display = first < z.from || first >= z.to ? "none" : "";
      li.style.left = (100 * (first - z.from) / w).toFixed(4) + "%";
      li.style.width = (100 * Math.min(count, z.to - first) / w).toFixed(4) + "%";
    });
    document.dispatchEvent(new CustomEvent("zoomed"));
  }

  // Samples one by one from the WAV where the view is narrow enough; the columns elsewhere.
  function drawDetail(z) {
    z.traces.forEach(function (t) {
      if (!t.poly.dataset.stride) return;
      var exact = z.to - z.from <= DETAIL ? t.poly._exact : undefined;
      if (!exact) {
        if (t.detail) t.detail.remove();
        t.detail = null;
        t.poly.style.display = "";
        return;
      }
      if (!t.detail) {
        t.detail = document.createElementNS(SVG, "polyline");
        t.detail.setAttribute("class", t.poly.getAttribute("class") + " detail");
        t.poly.parentNode.insertBefore(t.detail, t.poly.nextSibling);
      }
      var full = parseFloat(z.amplitude.dataset.full), points = [];
      var first = Math.max(0, Math.floor(z.from) - 1);
      var last = Math.min(exact.length - 1, Math.ceil(z.to));
      for (var i = first; i <= last; i++) points.push(i + "," + (full - exact[i]));
      t.detail.setAttribute("points", points.join(" "));
      t.poly.style.display = "none";
    });
  }

  // Sample i is shown when any of its period is.
  function inView(z, i) { return i + 1 > z.from && i < z.to; }

  function showView(z) {
    var whole = z.from === 0 && z.to === z.span;
    var a = Math.floor(z.from), b = Math.ceil(z.to) - 1;
    z.view.textContent = whole ? "whole record, " + z.span + " samples" :
        "samples " + a + "\u2013" + b + " of " + z.span + " (" + ms(z.from, z).toFixed(3) +
        "\u2013" + ms(z.to, z).toFixed(3) + " ms)";
  }

  function draw(z) {
    var whole = z.from === 0 && z.to === z.span;
    z.svgs.forEach(function (svg) {
      var box = svg.viewBox.baseVal;
      box.x = z.from - 0.5;
      box.width = z.to - z.from;
    });
    z.plot.classList.toggle("zoomed", !whole);
    drawTicks(z);
    drawShades(z);
    drawSegments(z);
    drawDetail(z);
    showView(z);
    // The readout stays in view: Tab onto the trace reads from there.
    if (z.card._at !== undefined && !inView(z, z.card._at)) {
      z.card._at = Math.floor((z.from + z.to) / 2);
    }
  }

  function zoomTo(z, from, to) {
    var w = Math.min(z.span, Math.max(FEWEST, to - from));
    if (w >= z.span) { from = 0; to = z.span; }
    else {
      from = Math.max(0, Math.min(z.span - w, from));
      to = from + w;
    }
    z.from = from;
    z.to = to;
    draw(z);
  }
  function zoomBy(z, factor, centre) {
    if (centre === undefined) {
      var at = z.card._at;
      centre = at !== undefined && inView(z, at) ? at + 0.5 : (z.from + z.to) / 2;
    }
    zoomTo(z, centre - (centre - z.from) * factor, centre + (z.to - centre) * factor);
  }
  // A range of samples (ends included) in the middle third of the view.
  function zoomToRange(z, first, last) {
    var pad = Math.max(last - first + 1, FEWEST);
    zoomTo(z, first - pad, last + 1 + pad);
  }

  // The sample edge under clientX.
  function edgeAt(z, svg, clientX) {
    var r = svg.getBoundingClientRect();
    var share = (clientX - r.left - svg.clientLeft) / svg.clientWidth;
    return z.from + Math.max(0, Math.min(1, share)) * (z.to - z.from);
  }

  function setAmplitude(z, which) {
    var svg = z.amplitude, full = parseFloat(svg.dataset.full);
    var peak = which === "own" ? z.peak : which === "set" ? setPeak[card_set(z.card)] : full;
    peak = Math.max(1, Math.min(full, peak));
    var box = svg.viewBox.baseVal;
    box.y = full - peak;
    box.height = 2 * peak;
    var labels = svg.parentElement.querySelectorAll(".yaxis span");
    labels[0].textContent = String(peak);
    labels[2].textContent = MINUS + peak;
  }

  function controls(z) {
    var heading = z.card.querySelector("h3").textContent;
    var group = el("div", "zoom");
    group.setAttribute("role", "group");
    group.setAttribute("aria-label", "Zoom " + heading);
    var button = function (text, act) {
      var b = el("button", "", text);
      b.type = "button";
      b.addEventListener("click", act);
      group.appendChild(b);
    };
    button("Zoom in", function () { zoomBy(z, 0.5); });
    button("Zoom out", function () { zoomBy(z, 2); });
    button("Whole", function () { zoomTo(z, 0, z.span); });
    if (z.amplitude) {
      var label = el("label", "", "Amplitude ");
      var select = el("select");
      var set = setPeak[card_set(z.card)];
      [["full", "\u00b1127"], ["set", "set's peak (" + set + ")"],
       ["own", "its peak (" + z.peak + ")"]].forEach(function (o) {
        var option = el("option", "", o[1]);
        option.value = o[0];
        select.appendChild(option);
      });
      select.addEventListener("change", function () { setAmplitude(z, select.value); });
      label.appendChild(select);
      group.appendChild(label);
    }
    z.view = el("span", "view");
    group.appendChild(z.view);
    z.plot.parentNode.insertBefore(group, z.plot.nextSibling);
  }

  cards.forEach(function (z) {
    controls(z);
    var card = z.card;
    z.svgs.forEach(function (svg) {
      var drag = null;
      svg.addEventListener("pointerdown", function (e) {
        if (e.button !== 0) return;
        drag = {x: e.clientX, at: edgeAt(z, svg, e.clientX), rect: null};
        svg.setPointerCapture(e.pointerId);
      });
      svg.addEventListener("pointermove", function (e) {
        if (!drag || Math.abs(e.clientX - drag.x) < 4) return;
        if (!drag.rect) {
          drag.rect = document.createElementNS(SVG, "rect");
          drag.rect.setAttribute("class", "select");
          svg.appendChild(drag.rect);
        }
        var box = svg.viewBox.baseVal, b = edgeAt(z, svg, e.clientX);
        drag.rect.setAttribute("x", Math.min(drag.at, b) - 0.5);
        drag.rect.setAttribute("width", Math.abs(b - drag.at));
        drag.rect.setAttribute("y", box.y);
        drag.rect.setAttribute("height", box.height);
      });
      var end = function (e) {
        if (!drag) return;
        var d = drag;
        drag = null;
        if (d.rect) d.rect.remove();
        if (e.type === "pointercancel") return;
        if (Math.abs(e.clientX - d.x) >= 4) {
          var b = edgeAt(z, svg, e.clientX);
          zoomTo(z, Math.floor(Math.min(d.at, b)), Math.ceil(Math.max(d.at, b)));
          return;
        }
        // A click on a changed range zooms to it.
        var r = svg.getBoundingClientRect();
        z.shades.forEach(function (s) {
          var q = s.rect.getBoundingClientRect();
          if (z.amplitude === svg && e.clientX >= q.left && e.clientX <= q.right &&
              q.right > r.left) {
            zoomToRange(z, s.first, s.first + s.count - 1);
          }
        });
      };
      svg.addEventListener("pointerup", end);
      svg.addEventListener("pointercancel", end);
      svg.addEventListener("wheel", function (e) {
        if (!e.ctrlKey && document.activeElement !== svg) return;
        e.preventDefault();
        zoomBy(z, e.deltaY > 0 ? 1.25 : 0.8, edgeAt(z, svg, e.clientX));
      }, {passive: false});
      svg.addEventListener("keydown", function (e) {
        if (e.ctrlKey || e.metaKey || e.altKey) return;
        var act = {"+": 0.5, "=": 0.5, "-": 2, "_": 2, "\u2212": 2}[e.key];
        if (e.key === "0") { zoomTo(z, 0, z.span); e.preventDefault(); }
        else if (act) { zoomBy(z, act); e.preventDefault(); }
        // The keys move the readout (the page's handler, before this one); the view pans to
        // keep its sample whole in view. The pointer reads what is in view and moves nothing.
        var i = card._at, w = z.to - z.from;
        if (e.defaultPrevented && !act && i !== undefined) {
          if (i < z.from) zoomTo(z, i, i + w);
          else if (i + 1 > z.to) zoomTo(z, i + 1 - w, i + 1);
        }
      });
    });
    // Each changed range in the card's list is a button that zooms to it.
    card.querySelectorAll(".changes li").forEach(function (li, k) {
      var s = z.shades[k];
      if (!s) return;
      var b = el("button", "", li.textContent);
      b.type = "button";
      b.setAttribute("aria-label", "Zoom to " + li.textContent);
      b.addEventListener("click", function () { zoomToRange(z, s.first, s.first + s.count - 1); });
      li.textContent = "";
      li.appendChild(b);
    });
    showView(z);
  });
  // Widths change with the window and the time-scale switch: shades and rulers follow.
  if (window.ResizeObserver) {
    var observer = new ResizeObserver(function (entries) {
      entries.forEach(function (entry) {
        var z = entry.target._zoom;
        if (z) { drawShades(z); if (z.from !== 0 || z.to !== z.span) drawTicks(z); }
      });
    });
    cards.forEach(function (z) {
      if (z.amplitude) { z.amplitude._zoom = z; observer.observe(z.amplitude); }
    });
  }
})();
)js";

}  // namespace inspector
