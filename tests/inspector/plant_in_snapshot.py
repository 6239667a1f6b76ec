"""Copies a snapshot folder (export --format json --all) and plants one change in the copy.

usage: plant_in_snapshot.py SNAPSHOT COPY CHANGE

CHANGE "sample" edits one sample of a record that shares its array with none and prints
"SET NUMBER_TEXT NAME|INDEX|OLD|NEW" for it ("sample_at_min" sets it to -128, which no real
record holds but a snapshot may); "copy_across" gives such a record of one set the
samples of a record of another and prints "SET NUMBER_TEXT NAME". The others spoil the file named TARGET below (or
the folder) in the one way their name says, as a hand edit or a broken copy would.
"""
import json
import os
import shutil
import sys

TARGET = "velksoft_effect_0_click.json"


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(path, document):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=2)


def edit(folder, change):
    path = os.path.join(folder, TARGET)
    doc = load(path)
    if change in ("sample", "sample_at_min", "shared_sample"):
        shared = change == "shared_sample"
        for name in sorted(os.listdir(folder)):
            record = load(os.path.join(folder, name))
            if bool(record["same_array_as"]) == shared and len(record["samples"]) >= 3:
                index = len(record["samples"]) // 2
                old = record["samples"][index]
                new = -128 if change == "sample_at_min" else old + 9 if old <= 100 else old - 9
                record["samples"][index] = new
                save(os.path.join(folder, name), record)
                print("%s %s %s|%d|%d|%d" % (name.split("_")[0], record["number_text"],
                                             record["name"], index, old, new))
                return
        sys.exit("no record to edit")
    if change == "copy_across":
        # A record of velksoft, which lists no fallback record, made equal to one of fallback.
        source = load(os.path.join(folder, "fallback_effect_0_click.json"))
        for name in sorted(os.listdir(folder)):
            record = load(os.path.join(folder, name))
            if name.startswith("velksoft_") and not record["same_array_as"]:
                record["samples"] = source["samples"]
                record["sample_count"] = len(source["samples"])
                save(os.path.join(folder, name), record)
                print("velksoft %s %s" % (record["number_text"], record["name"]))
                return
        sys.exit("no record to edit")
    if change == "truncated":
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text[: len(text) // 2])
        return
    if change == "repeated_key":
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace('"rate_hz": 24000,', '"rate_hz": 24000, "rate_hz": 8000,', 1))
        return
    if change == "stray_file":
        save(os.path.join(folder, "notes.json"), {})
        return
    if change == "no_gentle":
        for name in os.listdir(folder):
            if name.startswith("gentle_"):
                os.remove(os.path.join(folder, name))
        return
    if change == "list_not_object":
        doc = [doc]
    elif change == "count_over":
        doc["sample_count"] += 1
    elif change == "count_as_text":
        doc["sample_count"] = str(doc["sample_count"])
    elif change == "sample_over":
        doc["samples"][0] = 128
    elif change == "sample_under":
        doc["samples"][0] = -129
    elif change == "sample_fraction":
        doc["samples"][0] = 1.5
    elif change == "no_samples":
        del doc["samples"]
    elif change == "served_as_number":
        doc["served"] = 1
    elif change == "other_number":
        doc["number"] = 1
    elif change == "other_library":
        doc["library"] = "/elsewhere/lib.so"
    elif change == "zero_rate":
        doc["rate_hz"] = 0
    elif change == "bad_reference":
        doc["same_samples_as"] = [{"set": "loud", "number": 0}]
    else:
        sys.exit("unknown change " + change)
    save(path, doc)


def main():
    snapshot, copy, change = sys.argv[1:]
    shutil.copytree(snapshot, copy)
    edit(copy, change)


main()
