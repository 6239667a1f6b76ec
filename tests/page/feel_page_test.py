#!/usr/bin/env python3
"""feel's review page in a real browser, through page_test.py's browser and page checks.

usage: feel_page_test.py INSPECTOR LIBRARY [unittest arguments, e.g. FeelPage]

Each page is made by the inspector on the built library, opened from disk, and read back: its
tables must hold the figures of the inspector's JSON report of the same run's arguments, and
its drawings what those rows say is played."""

import json
import os
import shutil
import sys
import tempfile
import unittest

import page_test as base
from page_test import PageChecks, READ_CARDS, inspector, write_page

SETTINGS = ["OFF", "LOW", "MEDIUM", "HIGH"]

# Per section of the page, its tables: caption, heads and each row's cells, as text.
READ_TABLES = """
return Array.from(document.querySelectorAll('section.set')).map(section => ({
  id: section.id,
  tables: Array.from(section.querySelectorAll('table')).map(t => {
    // A heading stands above the table's box, its notes under it.
    const box = t.parentElement, before = box.previousElementSibling, notes = [];
    for (let p = box.nextElementSibling; p && p.matches('p.note'); p = p.nextElementSibling)
      notes.push(p.textContent);
    return {
    heading: before && before.matches('h3.table') ? before.textContent : '',
    notes: notes,
    caption: t.caption ? t.caption.textContent : '',
    head: Array.from(t.tHead.rows[0].cells).map(c => c.textContent),
    rows: Array.from(t.tBodies[0].rows).map(r => Array.from(r.cells).map(c => c.textContent)),
  };}),
}));
"""


# The figures as the page writes them, from the JSON report: a second statement of the format,
# an oracle independent of the renderer's.
def scale_text(value):
    text = f"{value:.4f}".rstrip("0")
    return text.rstrip(".")


def optional(value, digits):
    return "-" if value is None else f"{value:.{digits}f}"


def setting_cells(setting):
    """The page's row for one setting of the JSON report."""
    if not setting["plays"]:
        return [setting["setting"], "muted", "", "", "", "", "", ""]
    if "strength" in setting:
        sent = setting["strength"]
    elif len(setting["scales"]) <= 4:
        sent = ", ".join(scale_text(s) for s in setting["scales"])
    else:
        sent = "each primitive's, below"
    if setting["hal_status"] != "ok":
        return [setting["setting"], sent, "", "", "", "", "", "the HAL refuses it"]
    return [setting["setting"], sent, str(setting["peak_samples"]), f"{setting['peak_g']:.3f}",
            optional(setting["change_db"], 1), optional(setting["sensation_level_db"], 1),
            optional(setting["at_hz"], 0), "; ".join(setting["notes"])]


def grid_cell(setting):
    if not setting["plays"]:
        return "muted"
    return f"{setting['peak_g']:.3f} g, {optional(setting['sensation_level_db'], 1)} dB SL"


def mismatches(tables, record):
    """What the page's table of the record's settings says otherwise than the report."""
    found = [t for t in tables if t["heading"] == record["vibration"]]
    if len(found) != 1:
        return [f"{len(found)} tables headed {record['vibration']!r}"]
    table = found[0]
    want = [setting_cells(s) for s in record["settings"]]
    out = []
    if table["notes"] != ["note: " + n for n in record["notes"]]:
        out.append(f"notes {table['notes']}")
    if table["head"] != ["setting", "sent", "peak", "accel g", "change dB", "SL dB", "Hz",
                         "notes"]:
        out.append(f"head {table['head']}")
    if len(table["rows"]) != len(want):
        return out + [f"{len(table['rows'])} rows"]
    for got, row in zip(table["rows"], want):
        if got != row and not (row[-1] == "the HAL refuses it" and got[:-1] == row[:-1]):
            out.append(f"{record['vibration']} {row[0]}: page {got}, report {row}")
    return out


class FeelPage(PageChecks):
    """feel --format html: every set's grid, and one composition with its timing and traces."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        every = ["feel", "--all", "--actuator", "g=1.5"]
        cls.every = write_page(cls.folder, "every.html", *every)
        cls.every_json = json.loads(inspector(*every, "--format", "json"))
        # Both delay types, a primitive dropped, OFF played as it bypasses the setting, and a
        # profile value with markup in it.
        cls.sequence = ["click:0.6", "@10ms", "light_tick", "50ms", "thud:0.5", "@80ms", "spin"]
        one = ["feel", *cls.sequence, "--bypass", "--profile", "<i>velkdef</i>"]
        cls.one = write_page(cls.folder, "one.html", *one)
        cls.one_json = json.loads(inspector(*one, "--format", "json"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_every_row_and_grid_cell_holds_the_json_reports_figures(self):
        base.browser.open(self.every)
        sections = base.browser.js(READ_TABLES)
        self.assertEqual(len(sections), 5)
        for section, want in zip(sections, self.every_json["sets"]):
            self.assertEqual(section["id"], "set-" + want["set"]["name"])
            grid = section["tables"][0]
            self.assertEqual(grid["head"], ["record"] + SETTINGS)
            self.assertEqual(grid["rows"],
                             [[r["vibration"]] + [grid_cell(s) for s in r["settings"]]
                              for r in want["records"]])
            self.assertEqual(len(grid["rows"]), 15)
            for record in want["records"]:
                self.assertEqual(mismatches(section["tables"], record), [])
        self.assert_offline_and_quiet()
        self.assert_contrast()
        self.assert_fits(self.every)

    def test_the_check_rejects_a_row_with_another_settings_figures(self):
        base.browser.open(self.every)
        tables = base.browser.js(READ_TABLES)[1]["tables"]
        record = self.every_json["sets"][1]["records"][1]  # velkdef's click
        table = next(t for t in tables if t["heading"] == record["vibration"])
        # HIGH showing MEDIUM's figures would pass unseen here: they are the same samples.
        table["rows"][1][2:] = table["rows"][2][2:]  # LOW showing MEDIUM's
        self.assertNotEqual(mismatches(tables, record), [])
        table["rows"] = table["rows"][1:]  # a setting left out
        self.assertNotEqual(mismatches(tables, record), [])

    def test_a_composition_timed_as_the_hal_sees_it_and_drawn_per_setting(self):
        base.browser.open(self.one)
        [section] = base.browser.js(READ_TABLES)
        [record] = self.one_json["sets"][0]["records"]
        self.assertEqual(mismatches(section["tables"], record), [])
        by_caption = {t["caption"]: t for t in section["tables"][1:]}
        timing = record["timing"]
        sent = by_caption["Each primitive as sent"]
        self.assertEqual(sent["head"], ["primitive", "delay as written", "pause the HAL gets",
                                        "LOW", "MEDIUM", "HIGH"])
        written = {"click:0.6": "-", "thud:0.5": "50 ms", "spin": "@80 ms from the start before"}
        self.assertEqual(sent["rows"], [
            [e["primitive"], written[e["primitive"]], f"{e['pause_ms']} ms"] +
            [scale_text(s["scales"][k]) for s in record["settings"][1:]]
            for k, e in enumerate(timing["entries"])])
        self.assertEqual([r[0] for r in by_caption[
            "Dropped: each would start before the one kept before it ends"]["rows"]],
                         [d["primitive"] for d in timing["dropped"]])
        self.assertEqual([r[0] for r in by_caption[
            "Dropped: each would start before the one kept before it ends"]["rows"]],
                         ["light_tick"])
        calls = next(t for c, t in by_caption.items() if c.startswith("Compose calls"))
        self.assertEqual(calls["rows"], [
            [str(i + 1), f"{c['first_entry'] + 1}-{c['first_entry'] + c['entries']}",
             str(c["starts_ms"]), str(c["complete_after_ms"])]
            for i, c in enumerate(timing["calls"])])
        # One card per setting that plays, OFF among them: its samples peak where its row says.
        cards = base.browser.js(READ_CARDS)
        playing = [s for s in record["settings"] if s["plays"]]
        self.assertEqual([c["heading"] for c in cards],
                         [f"{s['setting']}: what the HAL plays" for s in playing])
        for card, setting in zip(cards, playing):
            peak = max(abs(round(v)) for _, v in card["traces"]["samples"])
            self.assertEqual(peak, setting["peak_samples"], card["heading"])
            self.assertIn("acceleration", card["traces"])
        self.assertIn("bypasses the setting: plays unscaled", record["settings"][0]["notes"])
        # The profile value is text, not markup.
        header = base.browser.js("return [document.querySelector('header').textContent, "
                                 "document.querySelectorAll('header i').length]")
        self.assertIn('"<i>velkdef</i>"', header[0])
        self.assertEqual(header[1], 0)
        self.assert_offline_and_quiet()
        self.assert_tab_reaches_every_control()
        self.assert_ticks_on_their_times(self.one)
        self.assert_fits(self.one)


def setUpModule():
    base.setUpModule()


def tearDownModule():
    base.tearDownModule()


if __name__ == "__main__":
    base.INSPECTOR, base.LIBRARY = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
