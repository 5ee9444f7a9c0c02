#!/usr/bin/env python3
"""report_check.py PROGRAM SCRATCH [--browser]: the designers' report page of a small seeded run.

Without --browser: the page is well-formed (an XML reader parses it, every chart's SVG with it),
self-contained (no script, no link, nothing fetched from elsewhere), every chart has one point per
level and series, and the numbers in the points are the summary's (simulate --json of the same
run). With --browser: a real browser (Debian's headless Chromium) renders it to a PNG, which is not
blank and shows the win-rate line's colour; exit 77 (skip) where no Chromium is installed."""
import json
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

program, scratch = sys.argv[1], sys.argv[2]
browser = "--browser" in sys.argv[3:]
os.makedirs(scratch, exist_ok=True)
page = os.path.join(scratch, "report.html")


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


run = [program, "--offline", "simulate", "--matches", "3", "--seed", "5", "--dt", "0.1", "--jobs", "2"]
done = subprocess.run(run + ["--json", "--report", page], capture_output=True, text=True)
if done.returncode != 0:
    fail("simulate --report exited %d: %s" % (done.returncode, done.stderr))
summary = json.loads(done.stdout.strip().splitlines()[-1])["summary"]
levels = [s["level"] for s in summary]


def check_page():
    text = open(page, encoding="utf-8").read()
    for banned in ("<script", "<link", "src=", "url(", "@import", "https://"):
        if banned in text:
            fail("the page is not self-contained: it has %r" % banned)
    try:
        root = ET.fromstring(text.split("\n", 1)[1])  # after <!DOCTYPE html>
    except ET.ParseError as e:
        fail("the page does not parse: %s" % e)
    svg = "{http://www.w3.org/2000/svg}"
    charts = {c.get("data-chart") for c in root.iter(svg + "svg")}
    for want in ("win-rate", "scores", "knock-outs", "first-score", "place"):
        if want not in charts:
            fail("no %s chart (charts: %s)" % (want, sorted(c for c in charts if c)))
    points = [e for e in root.iter() if e.get("class") == "point"]

    def values(chart, series=None):
        out = {}
        for p in points:
            if p.get("data-chart") == chart and (series is None or p.get("data-series").endswith(series)):
                level = int(p.get("data-level"))
                if level in out:
                    fail("%s has two points for level %d" % (chart, level))
                out[level] = float(p.get("data-value"))
                if not p.find(svg + "title").text:
                    fail("a %s point has no title to show on hover" % chart)
        return out

    expect = {
        ("win-rate", None): {s["level"]: 100 * s["win_rate"] for s in summary},
        ("scores", "player's side"): {s["level"]: s["mean_score"]["player_side"] for s in summary},
        ("scores", "enemies"): {s["level"]: s["mean_score"]["enemies"] for s in summary},
        ("knock-outs", None): {s["level"]: s["knock_outs_per_minute"] for s in summary},
        ("first-score", None): {s["level"]: s["mean_first_score_seconds"] for s in summary
                                if "mean_first_score_seconds" in s},
    }
    for (chart, series), want in expect.items():
        got = values(chart, series)
        if sorted(got) != sorted(want):
            fail("%s%s: points for levels %s, expected %s" % (chart, series or "", sorted(got), sorted(want)))
        for level, value in want.items():
            # The summary rounds to two decimals (of a fraction, for the win rate).
            if abs(got[level] - value) > (0.5 if chart == "win-rate" else 0.006):
                fail("%s%s level %d: the point says %g, the summary %g" % (chart, series or "", level, got[level], value))
    for level in levels:
        bars = [int(e.get("data-value")) for e in root.iter(svg + "rect")
                if e.get("data-chart") == "place" and int(e.get("data-level")) == level]
        played = next(s["matches"] - s["failed"] for s in summary if s["level"] == level)
        if sum(bars) != played:
            fail("the place histogram of level %d counts %d matches, expected %d" % (level, sum(bars), played))
    if "level  matches  failed" not in text:
        fail("the page has no summary table")
    print("the page parses; %d charts; every point equals the summary" % len(charts))


def png_pixels(path):
    """Decodes an 8-bit RGB or RGBA PNG (what Chromium writes) into rows of (r, g, b)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("the screenshot is not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                fail("unexpected PNG kind (depth %d, colour type %d)" % (depth, colour))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return rows


def check_browser():
    chromium = next((shutil.which(n) for n in ("chromium-headless-shell", "chromium", "chromium-browser")
                     if shutil.which(n)), None)
    if not chromium:
        print("SKIP: no Chromium to render the page with (Debian: chromium-headless-shell)")
        sys.exit(77)
    shot = os.path.join(scratch, "report.png")
    args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + os.path.join(scratch, "browser-profile"), "--window-size=1300,1500",
            "--screenshot=" + shot, "file://" + os.path.abspath(page)]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # Chromium refuses to start as root with its sandbox
    if os.path.exists(shot):
        os.remove(shot)
    subprocess.run(args, capture_output=True, timeout=600)
    if not os.path.exists(shot):
        fail("the browser wrote no screenshot")
    rows = png_pixels(shot)
    colours = {p for row in rows[::4] for p in row[::4]}
    line = sum(1 for row in rows for (r, g, b) in row if abs(r - 0x00) < 40 and abs(g - 0x72) < 40 and abs(b - 0xb2) < 40)
    print("screenshot %dx%d: %d colours, %d pixels of the first series' blue" % (len(rows[0]), len(rows), len(colours), line))
    if len(colours) < 20:
        fail("the rendered page is blank")
    if line < 200:
        fail("the rendered charts do not show the win-rate line's colour")


check_page()
if browser:
    check_browser()
print("PASS")
