#!/usr/bin/env python3
"""report_check.py PROGRAM SCRATCH [--browser] [--tune FIXTURES]: the designers' report page.

Of a small seeded simulate run, or with --tune of two small tune runs (a --check of the shipped
levels against a curve of FIXTURES, and a search on one level for a target it cannot reach).
Without --browser: the page is well-formed (an XML reader parses it, every chart's SVG with it),
self-contained (no script, no link, nothing fetched from elsewhere), every chart has one point per
level and series, and the numbers in the points are the run's own (simulate --json, or the table
tune prints). With --browser: a real browser (Debian's headless Chromium) renders it to a PNG,
which is not blank and shows the win-rate line's colour; exit 77 (skip) where no Chromium is
installed."""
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
tune = sys.argv[sys.argv.index("--tune") + 1] if "--tune" in sys.argv else None
os.makedirs(scratch, exist_ok=True)
page = os.path.join(scratch, "report.html")
SVG = "{http://www.w3.org/2000/svg}"


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def parse(path):
    """The page's XML root, after checking that it is self-contained."""
    text = open(path, encoding="utf-8").read()
    for banned in ("<script", "<link", "src=", "url(", "@import", "https://"):
        if banned in text:
            fail("the page is not self-contained: it has %r" % banned)
    try:
        return text, ET.fromstring(text.split("\n", 1)[1])  # after <!DOCTYPE html>
    except ET.ParseError as e:
        fail("the page does not parse: %s" % e)


def points_of(root, chart, series=None):
    """{level: point} of one chart (and series, matched by its name's end); one point per level."""
    out = {}
    for p in root.iter():
        if p.get("class") == "point" and p.get("data-chart") == chart and (
                series is None or p.get("data-series").endswith(series)):
            level = int(p.get("data-level"))
            if level in out:
                fail("%s%s has two points for level %d" % (chart, series or "", level))
            if not p.find(SVG + "title").text:
                fail("a %s point has no title to show on hover" % chart)
            out[level] = p
    return out


def place_counts(root, series=None):
    """{level: matches counted by its place histogram}."""
    counts = {}
    for e in root.iter(SVG + "rect"):
        if e.get("data-chart") == "place" and (series is None or e.get("data-series").endswith(series)):
            level = int(e.get("data-level"))
            counts[level] = counts.get(level, 0) + int(e.get("data-value"))
    return counts


if tune is None:
    run = [program, "--offline", "simulate", "--matches", "3", "--seed", "5", "--dt", "0.1", "--jobs", "2"]
    done = subprocess.run(run + ["--json", "--report", page], capture_output=True, text=True)
    if done.returncode != 0:
        fail("simulate --report exited %d: %s" % (done.returncode, done.stderr))
    summary = json.loads(done.stdout.strip().splitlines()[-1])["summary"]
    levels = [s["level"] for s in summary]


def check_page():
    text, root = parse(page)
    svg = SVG
    charts = {c.get("data-chart") for c in root.iter(svg + "svg")}
    for want in ("win-rate", "scores", "knock-outs", "first-score", "place"):
        if want not in charts:
            fail("no %s chart (charts: %s)" % (want, sorted(c for c in charts if c)))
    def values(chart, series=None):
        return {level: float(p.get("data-value")) for level, p in points_of(root, chart, series).items()}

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
    counts = place_counts(root)
    for level in levels:
        played = next(s["matches"] - s["failed"] for s in summary if s["level"] == level)
        if counts.get(level) != played:
            fail("the place histogram of level %d counts %s matches, expected %d" % (level, counts.get(level), played))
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


def tune_run(args, path, exits):
    """Runs tune with --report PATH; returns {level: (difficulty, win rate %, matches, outcome)} of its table."""
    done = subprocess.run([program, "--offline", "tune", "--jobs", "2", "--report", path] + args,
                          capture_output=True, text=True)
    if done.returncode not in exits:
        fail("tune %s exited %d: %s" % (" ".join(args), done.returncode, done.stderr))
    rows = {}
    for line in done.stdout.splitlines():
        f = line.split()
        if len(f) >= 10 and f[0].isdigit():
            rows[int(f[0])] = (float(f[3]), float(f[4].rstrip("%")), int(f[6]), " ".join(f[9:]))
    if not rows:
        fail("tune printed no table:\n" + done.stdout)
    return rows


def trials_of(root):
    """{level: [(try, difficulty, win rate %, chosen)]} of the tries' charts, in try order."""
    out = {}
    for p in root.iter():
        if p.get("class") == "point" and p.get("data-chart") == "trials":
            out.setdefault(int(p.get("data-level")), []).append(
                (int(p.get("data-try")), float(p.get("data-difficulty")), float(p.get("data-value")),
                 p.get("data-chosen") == "1"))
    return {level: sorted(tries) for level, tries in out.items()}


def near(a, b, what):
    if abs(a - b) > 0.051:  # the table prints one decimal of a percentage
        fail("%s: the page says %g, the table %g" % (what, a, b))


def check_tune_pages():
    fixtures = tune
    # The shipped levels as they are: one series and one try per level, each the table's.
    check_page_file = os.path.join(scratch, "check.html")
    rows = tune_run(["--check", "--target", os.path.join(fixtures, "twenty-levels.json"), "--matches", "1",
                     "--round", "1"], check_page_file, (0, 1))
    text, root = parse(check_page_file)
    win = points_of(root, "win-rate", "as they are")
    if sorted(win) != sorted(rows):
        fail("the win-rate chart has points for levels %s, the table %s" % (sorted(win), sorted(rows)))
    trials = trials_of(root)
    counts = place_counts(root)
    for level, (difficulty, rate, matches, _) in rows.items():
        near(float(win[level].get("data-value")), rate, "level %d's win rate" % level)
        if len(trials.get(level, [])) != 1 or not trials[level][0][3]:
            fail("level %d: a check should show its one measurement, got %s" % (level, trials.get(level)))
        near(trials[level][0][1], difficulty, "level %d's difficulty" % level)
        near(trials[level][0][2], rate, "level %d's measured rate" % level)
        if counts.get(level) != matches:
            fail("the place histogram of level %d counts %s matches, the table %d" % (level, counts.get(level), matches))
    if "level  target   tol  difficulty" not in text:
        fail("the check's page has no tune table")

    # A search: before and after, and every try the search made.
    search_page = os.path.join(scratch, "search.html")
    rows = tune_run(["--target", os.path.join(fixtures, "unreachable.json"), "--level", "0", "--matches", "4",
                     "--round", "4", "--out", os.path.join(scratch, "proposal")], search_page, (1,))
    difficulty, rate, matches, outcome = rows[0]
    text, root = parse(search_page)
    tries = trials_of(root).get(0, [])
    if [t[0] for t in tries] != list(range(1, len(tries) + 1)) or len(tries) < 2:
        fail("the search's tries are not numbered 1.. in order: %s" % tries)
    chosen = [t for t in tries if t[3]]
    if len(chosen) != 1:
        fail("the search should mark one try as proposed, got %s" % tries)
    near(chosen[0][1], difficulty, "the proposed difficulty")
    near(chosen[0][2], rate, "the proposed try's rate")
    before, after = points_of(root, "win-rate", "before: casual"), points_of(root, "win-rate", "after: casual")
    if sorted(before) != [0] or sorted(after) != [0]:
        fail("the search's page should have a before and an after point for level 0: %s %s" % (before, after))
    near(float(before[0].get("data-value")), tries[0][2], "before (the level file's own value, tried first)")
    near(float(after[0].get("data-value")), rate, "after")
    cells = [[td.text for td in tr] for tr in root.iter("{http://www.w3.org/1999/xhtml}tr")]
    played = sum(int(row[3]) for row in cells if row and row[0] == "0" and row[3].isdigit())
    if played != matches:
        fail("the tries' table counts %d matches, the run played %d" % (played, matches))
    if outcome not in text:
        fail("the search's page has no tune table")
    print("tune pages parse; every point and try equals tune's table")
    return check_page_file


if tune is None:
    check_page()
else:
    page = check_tune_pages()
if browser:
    check_browser()
print("PASS")
