#include "output/page_scale.h"

namespace inspector {

// The spectrum's bars and the actuator's marks keep the traces' colours; a sorted column
// says which way with an arrow as well as aria-sort. A table too wide for the page (on a phone)
// is stacked: a block per row, each cell after its column's name, so that nothing is cut and
// nothing scrolls sideways.
const char page_scale_style[] = R"(
.axisname{margin:2px 0 2px var(--axis);font-size:.75em;color:#595959}
.chart{display:grid;grid-template-columns:var(--axis) minmax(0,1fr);margin:4px 1.2em 0 0}
.chart .yaxis{grid-row:1}
svg.spectrum{display:block;width:100%;height:120px;background:#fbfbfc;border:1px solid #d5d8dd}
.cards>.card:only-child svg.spectrum{height:200px}
svg.spectrum .bar{fill:#1f5fbf;fill-opacity:.45}
svg.spectrum .bar.top{fill-opacity:.85}
svg.spectrum .fband{fill:#ffd54a;opacity:.6}
svg.spectrum .f0{stroke:#c04a00;stroke-width:1.5;stroke-dasharray:4 3;vector-effect:non-scaling-stroke}
svg.spectrum .response{fill:none;stroke:#6a3fa0;stroke-width:2;vector-effect:non-scaling-stroke}
.chart .hz{grid-column:2;display:flex;justify-content:space-between;font-size:.75em;color:#595959}
.spectrum-words{font-size:.9em;margin:4px 0}
th button.sort{border:0;padding:0;background:none;color:inherit;font:inherit;font-weight:600;text-align:inherit}
th[aria-sort=ascending] button.sort::after{content:" \25b2"}
th[aria-sort=descending] button.sort::after{content:" \25bc"}
table.stacked,table.stacked tbody,table.stacked tr,table.stacked caption{display:block}
table.stacked thead tr{display:flex;flex-wrap:wrap;gap:0 4px}
table.stacked:not(.sortable) thead{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%)}
table.stacked tr{border-bottom:1px solid #d5d8dd;padding:4px 0}
table.stacked th,table.stacked td{display:flex;gap:6px;border:0;padding:1px 8px;text-align:left}
table.stacked td::before{content:attr(data-label) ":";color:#595959;flex:none}
)";

// One scale for strength: every acceleration panel drawn on the page's largest peak, its axis
// reading that peak, so that a weak record looks weak beside a strong one; pressed again, each
// panel is back on its own. The readout reads the values themselves, so either way it gives
// the same figures. A sortable table's header button orders the rows by its column, numbers
// as numbers, the rows without a figure ("-") last either way.
const char page_scale_script[] = R"js(
(function () {
  "use strict";
  var strength = document.getElementById("strength");
  if (strength) {
    var largest = +strength.dataset.peak;
    var panels = Array.from(document.querySelectorAll("svg.trace[data-peak]")).map(function (svg) {
      var labels = svg.parentElement.querySelectorAll(".yaxis span");
      var scaled = svg.parentElement.previousElementSibling.querySelector(".scaled");
      return {svg: svg, labels: labels, scaled: scaled,
              own: [labels[0].textContent, labels[2].textContent, scaled.textContent]};
    });
    strength.addEventListener("click", function () {
      var one = strength.getAttribute("aria-pressed") !== "true";
      strength.setAttribute("aria-pressed", String(one));
      panels.forEach(function (p) {
        var full = +p.svg.dataset.full, k = +p.svg.dataset.scale / largest;
        p.svg.querySelectorAll("polyline").forEach(function (line) {
          if (one) line.setAttribute("transform", "matrix(1 0 0 " + k + " 0 " + full * (1 - k) + ")");
          else line.removeAttribute("transform");
        });
        p.labels[0].textContent = one ? largest.toFixed(3) : p.own[0];
        p.labels[2].textContent = one ? "\u2212" + largest.toFixed(3) : p.own[1];
        p.scaled.textContent = one ? "on the page's largest peak" : p.own[2];
      });
    });
  }

  // Each cell carries its column's name for the stacked layout; a table is stacked only
  // while it does not fit.
  var tables = Array.from(document.querySelectorAll(".table table"));
  tables.forEach(function (table) {
    if (!table.tHead) return;
    var names = Array.from(table.tHead.rows[0].cells).map(function (th) { return th.textContent; });
    Array.from(table.tBodies[0].rows).forEach(function (row) {
      Array.from(row.cells).forEach(function (cell, i) { cell.dataset.label = names[i] || ""; });
    });
  });
  function stack(within) {
    tables.forEach(function (table) {
      if (within && !within.contains(table)) return;
      table.classList.remove("stacked");
      if (table.offsetWidth > table.parentElement.clientWidth) table.classList.add("stacked");
    });
  }
  stack();
  window.addEventListener("resize", function () { stack(); });
  // A browser that lays out nothing in a closed details measures its tables when it opens.
  document.querySelectorAll("details").forEach(function (d) {
    d.addEventListener("toggle", function () { if (d.open) stack(d); });
  });

  function sortKey(cell) {
    var text = cell.textContent.trim().replace(/^\u2212/, "-").replace(/%$/, "");
    if (text === "" || text === "-") return null;
    var n = Number(text);
    return isFinite(n) ? n : text;
  }
  document.querySelectorAll("table.sortable").forEach(function (table) {
    var heads = Array.from(table.tHead.rows[0].cells);
    heads.forEach(function (th, column) {
      th.querySelector("button.sort").addEventListener("click", function () {
        var up = th.getAttribute("aria-sort") !== "ascending";
        heads.forEach(function (h) { h.removeAttribute("aria-sort"); });
        th.setAttribute("aria-sort", up ? "ascending" : "descending");
        var body = table.tBodies[0];
        var rows = Array.from(body.rows).map(function (row, i) {
          return {row: row, key: sortKey(row.cells[column]), i: i};
        });
        rows.sort(function (p, q) {
          if (p.key === null || q.key === null) {
            return p.key === q.key ? p.i - q.i : p.key === null ? 1 : -1;
          }
          var order = typeof p.key === "number" && typeof q.key === "number"
              ? p.key - q.key : String(p.key).localeCompare(String(q.key));
          return (up ? order : -order) || p.i - q.i;
        });
        rows.forEach(function (p) { body.appendChild(p.row); });
      });
    });
  });
})();
)js";

}  // namespace inspector
