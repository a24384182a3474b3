#!/usr/bin/python3
"""The board's web page as a visitor's browser shows it.

A season of four weeks is played through the built door in a fresh
directory: four players pick in line mode on pipes (the sysop at the console,
the others through a DOOR32.SYS drop file each), the sysop locks picking,
enters the results and runs the week, three times over; then everyone picks
week 4. poolbull writes the page and the JSON while week 4 is open and again
once the sysop has locked it. Each time the page must pass tidy, and
headless Chromium's DOM of it (--dump-dom) must hold every row and figure of
the plain-text bulletins in their order; the chart must draw a line per
leader with a point per week, as the ledger sums them; the grid of picks must
be absent before the lock and match every player's picks after it. The JSON
must hold to docs/standings.schema.json. Last, scripts/page-screenshots.sh
makes the wide and the narrow screenshot.

Usage: standings_page_browser_test.py SOURCE_DIR POOLSETUP POOLDOOR POOLBULL
Fails (never skips) when chromium, tidy or python3-jsonschema is missing:
scripts/install-deps.sh installs them.
"""

import csv
import html.parser
import io
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SOURCE, POOLSETUP, POOLDOOR, POOLBULL = sys.argv[1:5]
ENV = dict(os.environ, POOLDOOR_DELAYS="off", RETRY_COUNT="1")

# (name in the drop file, code page 437) and a pattern of picks per player:
# 1 visitor, 2 home, 3 tie. The names hold what HTML and JSON escape, a
# spreadsheet's formula mark and a letter beyond ASCII (0x9A, U with two
# dots).
SYSOP = b"SAM SYSOP"
CALLERS = [b'Al <&> "Ace"', b"=Zed \x9aber", b"Bea O'Neil"]
PICKS = {SYSOP: "12", CALLERS[0]: "1", CALLERS[1]: "21", CALLERS[2]: "2213"}
GUESSES = {SYSOP: (41, 21), CALLERS[0]: (30, 10), CALLERS[1]: (55, 30), CALLERS[2]: (41, 20)}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)
    return condition


def need(program):
    path = shutil.which(program)
    if path is None:
        sys.exit(f"{program} is not installed (scripts/install-deps.sh installs it)")
    return path


def door(args, keys):
    run = subprocess.run([POOLDOOR] + args, input=keys, capture_output=True, env=ENV, timeout=60)
    if run.returncode != 0:
        sys.exit(f"pooldoor {args} ended with {run.returncode}:\n"
                 + run.stdout.decode("latin-1")[-2000:])
    return run.stdout.decode("latin-1")


def line_of(name, number):
    with open(name, "rb") as f:
        return f.read().split(b"\r\n")[number - 1].decode("latin-1")


def pick(player, games):
    """The player's picks in line mode (T): a pick a game, both guesses."""
    pattern = PICKS[player]
    keys = b"".join(pattern[k % len(pattern)].encode() + b"\r" for k in range(games))
    total, home = GUESSES[player]
    keys = b"T\r" + keys + b"%d\r%d\r\r" % (total, home) + b"Q\r"
    if player == SYSOP:
        out = door(["pool.cnf", ".", "LOCAL"], b"\r" * 4 + keys)
    else:
        os.makedirs("node", exist_ok=True)
        with open("node/door32.sys", "wb") as f:
            f.write(b"\r\n".join([b"0", b"-1", b"38400", b"Test BBS 1.0", b"1", player, player,
                                  b"20", b"60", b"1", b"1"]) + b"\r\n")
        # A new player first sees the new-player screens.
        out = door(["pool.cnf", "node"], b"\r" * 6 + keys)
    check("Here are your picks" in out, f"{player!r} picked week {line_of('pool.cnf', 17)}")


def lock():
    door(["pool.cnf", ".", "LOCAL"], b"\r" * 4 + b"D\rL\r\rQ\rQ\r")
    check(line_of("pool.cnf", 12) == "LOCKED", "the sysop locked picking")


def run_week(games):
    """Results alternate H and V; the last game is won at home, 21 of 41."""
    results = b"".join((b"H" if k % 2 == 0 else b"V") + b"\r" for k in range(games - 1)) + b"H\r"
    week = line_of("pool.cnf", 17)
    out = door(["pool.cnf", ".", "LOCAL"],
               b"\r" * 4 + b"D\rR\r" + results + b"41\r21\rY\r\r\rQ\rQ\r")
    check("Maintenance Complete" in out, f"week {week} was run")


def poolbull():
    run = subprocess.run([POOLBULL, "--page", "web/index.html", "--json", "web/standings.json"],
                         capture_output=True, env=ENV, timeout=60, stdin=subprocess.DEVNULL)
    check(run.returncode == 0, "poolbull wrote the page: " + run.stdout.decode("latin-1"))


class Dom(html.parser.HTMLParser):
    """The tables of the page's sections, cell texts by row, and the chart."""

    def __init__(self):
        super().__init__()
        self.sections = {}
        self.section = None
        self.rows = None
        self.cell = None
        self.polylines = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "section":
            self.section = attrs.get("id")
            self.sections[self.section] = []
        elif tag == "tbody" and self.section:
            self.rows = self.sections[self.section]
        elif tag == "tr" and self.rows is not None:
            self.rows.append([])
        elif tag == "td" and self.rows is not None:
            self.cell = []
        elif tag == "polyline":
            self.polylines.append(attrs)

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            self.rows[-1].append("".join(self.cell))
            self.cell = None
        elif tag == "tbody":
            self.rows = None
        elif tag == "section":
            self.section = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)


def chromium_args(profile):
    args = [need("chromium"), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        args.append("--no-sandbox")
    return args


def dom_of(page):
    with tempfile.TemporaryDirectory() as profile:
        run = subprocess.run(chromium_args(profile) + ["--dump-dom", "file://" + page],
                             capture_output=True, timeout=120)
    if not check(run.returncode == 0 and b"</html>" in run.stdout, "chromium read the page"):
        print(run.stderr.decode(errors="replace")[-2000:])
    dom = Dom()
    dom.feed(run.stdout.decode("utf-8"))
    return dom


def bulletin_rows(name, widths):
    """The player lines of a plain-text bulletin cut into its columns."""
    with open(name, "rb") as f:
        lines = f.read().decode("cp437").split("\r\n")[6:]
    rows = []
    for line in lines:
        if not line:
            continue
        cells, at = [], 0
        for width in widths:
            cells.append(line[at:at + width].strip())
            at += width
        rows.append(cells)
    return rows


def tidy(page):
    run = subprocess.run([need("tidy"), "-q", "-e", "--doctype", "html5", page],
                         capture_output=True, text=True)
    check(run.returncode == 0, "tidy passes the page: " + run.stderr)


def ledger_season_points():
    """Each player's season points week by week, as the ledger sums them."""
    with open("ledger.csv", "rb") as f:
        rows = list(csv.DictReader(io.StringIO(f.read().decode("cp437"), newline="")))
    weeks = sorted({int(r["week"]) for r in rows})
    sums = {}
    for row in rows:
        name = row["name"][1:] if row["name"][:1] == "'" else row["name"]
        sums.setdefault(name, [0] * len(weeks))[weeks.index(int(row["week"]))] += int(row["points"])
    for points in sums.values():
        for w in range(1, len(points)):
            points[w] += points[w - 1]
    last = [r for r in rows if int(r["week"]) == weeks[-1]]
    leaders = [r["name"][1:] if r["name"][:1] == "'" else r["name"]
               for r in sorted(last, key=lambda r: int(r["rank"])) if int(r["rank"]) <= 10]
    return weeks, [(name, sums[name]) for name in leaders]


def check_page(locked, schema):
    page = os.path.abspath("web/index.html")
    tidy(page)
    dom = dom_of(page)
    points = bulletin_rows("scores.asc", [21, 8, 16, 7, 10])
    cash = bulletin_rows("cash.asc", [21, 6, 12, 7, 7, 10])
    check(len(points) == 4 and len(cash) == 4, "the bulletins have a line per player")
    check(dom.sections.get("points") == points,
          f"the points table is the bulletin's: {dom.sections.get('points')} != {points}")
    # The page writes the money without the bulletin's blanks: $1190.
    for row in cash:
        row[-1] = row[-1].replace(" ", "")
    check(dom.sections.get("cash") == cash,
          f"the money table is the bulletin's: {dom.sections.get('cash')} != {cash}")

    with open("web/standings.json", encoding="utf-8") as f:
        data = json.load(f)
    import jsonschema
    try:
        jsonschema.validate(data, schema)
    except jsonschema.ValidationError as error:
        check(False, f"the JSON holds to its schema: {error.message} at {list(error.path)}")
    check([r["name"] for r in data["points"]] == [r[0] for r in points],
          "the JSON's points names are the bulletin's")

    weeks, leaders = ledger_season_points()
    check(data["chart"]["weeks"] == weeks, f"the chart's weeks are the ledger's: {weeks}")
    check([(l["name"], l["season_points"]) for l in data["chart"]["leaders"]] == leaders,
          f"the chart's leaders are the ledger's: {leaders}")
    check(len(dom.polylines) == len(leaders) == 4, "the chart has a line per leader")
    for line, (name, season) in zip(dom.polylines, leaders):
        check(line.get("data-name") == name, f"the chart's line of {name}")
        check(len(line.get("points", "").split()) == len(weeks), f"{name}'s line has a point a week")
    check('AL <&> "ACE"' in [r[0] for r in points],
          "a name holding < & \" shows as itself")
    check("=ZED \u00dcBER" in [r[0] for r in points], "a code page 437 name shows in UTF-8")

    games = int(line_of("pool.cnf", 18))
    check(len(dom.sections.get("games", [])) == games, "this week's games are listed")
    if not locked:
        check("picks" not in dom.sections, "no grid of picks before the lock")
        check(all(len(row) == 3 for row in dom.sections.get("games", [])),
              "no shares before the lock")
        check(data["picks"] is None and all(g["picked"] is None for g in data["games"]),
              "the JSON holds no picks before the lock")
        return
    grid = dom.sections.get("picks")
    check(grid is not None and len(grid) == 4, "the grid has a row per player after the lock")
    roster = [n.decode("cp437") for n in open("users.vpm", "rb").read().split(b"\r\n") if n]
    check([row[0] for row in grid or []] == roster, "the grid is in roster order")
    for row, player in zip(grid or [], data["picks"]["players"]):
        check("".join(row[1:1 + games]) == player["picks"], f"{row[0]}'s picks")
        check(row[1 + games:] == [str(player["total_guess"]), str(player["home_guess"])],
              f"{row[0]}'s guesses")
    # The shares as the grid's own letters count them.
    for k, game in enumerate(data["games"]):
        letters = [row[1 + k] for row in grid or []]
        check(game["picked"] == {"visitor": letters.count("V"), "home": letters.count("H"),
                                 "tie": letters.count("T")}, f"game {game['letter']}'s shares")


def png_width(name):
    with open(name, "rb") as f:
        head = f.read(24)
    return struct.unpack(">I", head[16:20])[0] if head[:8] == b"\x89PNG\r\n\x1a\n" else 0


def main():
    need("chromium")
    need("tidy")
    with open(os.path.join(SOURCE, "docs", "standings.schema.json"), encoding="utf-8") as f:
        schema = json.load(f)
    work = tempfile.mkdtemp(prefix="pool-page-")
    try:
        subprocess.run([POOLSETUP, "new", "--bbs", 'Harbor <&"> BBS', "--sysop", "SAM SYSOP",
                        "--cycle", "0", "--sample-season", os.path.join(work, "door")],
                       check=True, capture_output=True, env=ENV)
        os.chdir(os.path.join(work, "door"))
        os.makedirs("web")
        with open("NOPCB.CNF", "wb") as f:
            f.write(b"scores.asc\r\nscores.ans\r\ncash.asc\r\ncash.ans\r\n")
        # The sysop's first visit starts the season.
        door(["pool.cnf", ".", "LOCAL"], b"\r" * 4 + b"Q\r")
        for week in range(1, 5):
            games = int(line_of("pool.cnf", 18))
            for player in [SYSOP] + CALLERS:
                pick(player, games)
            if week < 4:
                lock()
                run_week(games)
        poolbull()
        check_page(False, schema)
        lock()
        poolbull()
        check_page(True, schema)
        shots = os.path.join(work, "shots")
        run = subprocess.run(["sh", os.path.join(SOURCE, "scripts", "page-screenshots.sh"),
                              "web/index.html", shots], capture_output=True, text=True)
        check(run.returncode == 0, "the screenshots were made: " + run.stderr)
        for width in (1280, 375):
            check(png_width(os.path.join(shots, f"standings-{width}.png")) == width,
                  f"the screenshot {width} pixels wide")
        if os.environ.get("POOL_PAGE_KEEP"):
            shutil.copytree(work, os.environ["POOL_PAGE_KEEP"], dirs_exist_ok=True)
    finally:
        os.chdir("/")
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print("the page, the JSON and the screenshots are as the bulletins and the ledger say")
    return 0


if __name__ == "__main__":
    sys.exit(main())
