#!/usr/bin/python3
# `tremora-cli dump --format json` of each sample datafile validates against the published schema
# (docs/dump-format.schema.json, with python3-jsonschema), gives the same bytes twice and from a copy of the file
# under another name, and carries the dates, times and units the legacy dump's raw fields work out to by hand.
# Debian's python3 is named, since its jsonschema module is the one the package list installs.
# Usage: dump_format_test.py TREMORA_CLI SOURCE_DIR
import copy
import json
import os
import shutil
import subprocess
import sys
import tempfile

import jsonschema

cli, source = sys.argv[1], sys.argv[2]
samples = ["hand-arm-day.cd5", "whole-body-logs.cd8", "location-survey.cd3"]
schema = json.load(open(os.path.join(source, "docs", "dump-format.schema.json"), encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def dump(path, form="json"):
    run = subprocess.run([cli, "dump", "--format", form, path], capture_output=True, timeout=120)
    if run.returncode != 0:
        fail(f"dump --format {form} {path} exited {run.returncode}: {run.stderr.decode(errors='replace')}")
    return run.stdout


def errors(document):
    return [e.message for e in validator.iter_errors(document)]


# A two-digit year of the meters: 0-29 are 2000-2029, 30-99 are 1930-1999 (the datafiles' own rule).
def iso(day, time):
    if day["Day"] < 1 or day["Month"] < 1:
        return None
    year = day["Year"] + (2000 if day["Year"] < 30 else 1900) if day["Year"] < 100 else day["Year"]
    text = "%04d-%02d-%02dT%02d:%02d:%02d" % (year, day["Month"], day["Day"], time["Hour"], time["Minute"],
                                               time["Second"])
    return text + (".%02d" % time["Hundredths"] if time["Hundredths"] else "")


with tempfile.TemporaryDirectory() as work:
    for name in samples:
        path = os.path.join(source, "resources", "samples", name)
        first = dump(path)
        # The same bytes again, and from a copy of the file under another name and folder: nothing in the output
        # depends on when or from where the file was opened.
        copied = os.path.join(work, "elsewhere", name.upper())
        os.makedirs(os.path.dirname(copied), exist_ok=True)
        shutil.copyfile(path, copied)
        if dump(path) != first:
            fail(f"two dumps of {name} differ")
        if dump(copied) != first:
            fail(f"the dump of a copy of {name} under another name differs")
        document = json.loads(first.decode("utf-8"))
        found = errors(document)
        if found:
            fail(f"{name} does not validate: {found[:3]}")
        if document.get("format") != "tremora-folder" or document.get("version") != 1:
            fail(f"{name}: no format tremora-folder, version 1")
        if b"clsMeasurementData" in first or b"iSelectedMainTab" in first or b"FileId" in first:
            fail(f"{name}: internal names in the dump")

        # Dates, times and units against the legacy dump's raw fields, measurement by measurement.
        legacy = json.loads(dump(path, "legacy").decode("utf-8"))
        checked = 0
        for folder, old_folder in zip(document["folders"], legacy):
            for group, old_group in zip(folder["groups"], old_folder["Groups"]):
                for m, old in zip(group["measurements"], old_group["Measurements"]):
                    if m["start"] != iso(old["StartDate"], old["StartTime"]):
                        fail(f"{name}: start {m['start']} for {old['StartDate']} {old['StartTime']}")
                    if m["employee"] != old["Employee"] or m["number"] != old["Number"]:
                        fail(f"{name}: measurement {old['Number']} named otherwise")
                    if m["meter_family"] == "A":
                        # Values are held in SI units: metres, metres per second or m/s² by the integration.
                        unit = {0: "m", 1: "m/s"}.get(old["Metric"], "m/s²")
                        if m["rms_unit"] != unit or m["rms"] != [old["ValueX"], old["ValueY"], old["ValueZ"]]:
                            fail(f"{name}: rms {m['rms']} {m['rms_unit']} for metric {old['Metric']}")
                        records = m["time_history"]["records"]
                        if len(records) != len(old["TimeHistory"]):
                            fail(f"{name}: {len(records)} interval records, not {len(old['TimeHistory'])}")
                    else:
                        if m["aeq_unit"] != "m/s²" or m["vdv_unit"] != "m/s^1.75" or m["aeq"] != old["AEq"]:
                            fail(f"{name}: log figures {m['aeq']} {m['aeq_unit']}, vdv in {m['vdv_unit']}")
                        # The exposure time is held in seconds: 21600 s is six hours.
                        if m["exposure_time"] != old["ExposureTime"] or m["exposure_time_unit"] != "s":
                            fail(f"{name}: exposure time {m['exposure_time']} {m['exposure_time_unit']}")
                    checked += 1
            for snapshot in folder["snapshots"]:
                if [b["frequency"] for b in snapshot["bands"]] != [16, 31.5, 63, 125, 250, 500, 1000, 2000, 4000,
                                                                   8000]:
                    fail(f"{name}: octave bands {[b['frequency'] for b in snapshot['bands']]}")
        if checked == 0 and name != "location-survey.cd3":
            fail(f"{name}: no measurement compared")

    # The schema refuses what the interface leaves out: window state, a figure without its unit, a date as
    # dd/mm/yy, another version.
    base = json.loads(dump(os.path.join(source, "resources", "samples", "hand-arm-day.cd5")).decode("utf-8"))
    measurement = lambda d: d["folders"][0]["groups"][0]["measurements"][0]
    changes = {
        "window state": lambda d: measurement(d).__setitem__("iSelectedMainTab", 2),
        "a figure without its unit": lambda d: measurement(d).pop("rms_unit"),
        "a unit of another quantity": lambda d: measurement(d).__setitem__("exposure_time_unit", "h"),
        "a two-digit year": lambda d: measurement(d).__setitem__("start", "14/03/24 07:49"),
        "version 2": lambda d: d.__setitem__("version", 2),
    }
    for what, change in changes.items():
        changed = copy.deepcopy(base)
        change(changed)
        if not errors(changed):
            fail(f"the schema accepts {what}")

# An unknown format is refused with a message and no output.
run = subprocess.run([cli, "dump", "--format", "yaml", os.path.join(source, "resources", "samples", samples[0])],
                     capture_output=True)
if run.returncode != 2 or b"--format takes legacy or json" not in run.stderr or run.stdout:
    fail(f"--format yaml: exit {run.returncode}, {run.stderr!r}")

sys.exit(1 if failures else 0)
