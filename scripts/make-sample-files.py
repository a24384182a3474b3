#!/usr/bin/env python3
"""Writes the files of the sample installation in sample/.

    python3 scripts/make-sample-files.py [SAMPLE_DIR]

Deterministic: the same bytes on every run. Text files are code page 437
with CR LF line ends. The screens use the door's "@X" colour codes (background
digit, then foreground digit). Edit the tables below and run it again; the
committed files in sample/ are what the door and scripts/lay-out-play.sh use.
"""

import datetime
import os
import sys

WIDTH = 79  # visible columns a line may use

# --------------------------------------------------------------------------
# Screen cells and their encoding

BLANK = (" ", 7, 0)


class Screen:
    """A grid of (character, foreground, background) cells."""

    def __init__(self, rows, fill=BLANK):
        self.rows = [[fill] * WIDTH for _ in range(rows)]

    def put(self, row, col, text, fg, bg=0):
        """Writes text from (row, col), both counted from 1."""
        for i, ch in enumerate(text):
            c = col - 1 + i
            if 0 <= c < WIDTH:
                self.rows[row - 1][c] = (ch, fg, bg)

    def fill(self, row, col, length, bg, ch=" ", fg=7):
        self.put(row, col, ch * length, fg, bg)

    def center(self, row, text, fg, bg=0, left=1, right=WIDTH):
        col = left + (right - left + 1 - len(text)) // 2
        self.put(row, col, text, fg, bg)

    def lines(self):
        return [encode_row(r) for r in self.rows]


def code(fg, bg):
    return "@X%X%X" % (bg, fg)


FULL, UPPER, LOWER = "\u2588", "\u2580", "\u2584"


def looks(cell):
    """The ways of sending a cell that show the same thing: a blank is a full
    block in its background colour, and a half block is the other half block
    with the colours swapped (only a dark colour can be a background)."""
    ch, fg, bg = cell
    if ch == " ":
        out = [(" ", None, bg)]  # any foreground
        if bg < 8:
            out.append((FULL, bg, None))
        return out
    if ch == FULL:
        out = [(FULL, fg, None)]  # any background
        if fg < 8:
            out.append((" ", None, fg))
        return out
    if ch in (UPPER, LOWER):
        other = LOWER if ch == UPPER else UPPER
        out = [(ch, fg, bg)]
        if fg < 8:
            out.append((other, bg, fg))
        return out
    return [(ch, fg, bg)]


def encode_row(cells):
    """Display-string text for a row: a colour code only where the look
    changes, trailing black blanks dropped, a reset to grey on black at the
    end. Keeps the line short: a display string is cut at 240 characters."""
    while cells and cells[-1][0] == " " and cells[-1][2] == 0:
        cells = cells[:-1]
    out = []
    fg_now, bg_now = 7, 0
    started = False
    for cell in cells:
        options = looks(cell)
        chosen = None
        if started:
            for ch, fg, bg in options:
                if (fg is None or fg == fg_now) and (bg is None or bg == bg_now):
                    chosen = (ch, fg_now, bg_now)
                    break
        if chosen is None:
            ch, fg, bg = options[0]
            fg = fg_now if fg is None else fg
            bg = bg_now if bg is None else bg
            out.append(code(fg, bg))
            fg_now, bg_now, started = fg, bg, True
            chosen = (ch, fg, bg)
        out.append(chosen[0])
    if out and (fg_now, bg_now) != (7, 0):
        out.append("@X07")
    return "".join(out)


# --------------------------------------------------------------------------
# Block letters, 5 x 7 pixels, drawn two columns per pixel with half blocks

FONT = {
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
}


def title_pixels(word):
    """Pixel grid (8 rows) of the word, two columns per pixel, letters two
    columns apart; 1 marks a letter pixel."""
    cols = len(word) * 10 + (len(word) - 1) * 2
    grid = [[0] * cols for _ in range(8)]
    for n, letter in enumerate(word):
        x0 = n * 12
        for y, bits in enumerate(FONT[letter]):
            for x, bit in enumerate(bits):
                if bit == "#":
                    grid[y][x0 + 2 * x] = 1
                    grid[y][x0 + 2 * x + 1] = 1
    return grid


def draw_half_blocks(screen, row, col, colours):
    """Draws a grid of pixel colours (None = leave the background) two pixel
    rows per text row. A bright colour (8 to F) can only be a foreground."""
    for r in range(0, len(colours), 2):
        top_row, bottom_row = colours[r], colours[r + 1]
        for c in range(len(top_row)):
            base = screen.rows[row - 1 + r // 2][col - 1 + c][2]
            t = top_row[c] if top_row[c] is not None else base
            b = bottom_row[c] if bottom_row[c] is not None else base
            if t >= 8 and b >= 8 and t != b:
                raise ValueError("two bright colours in one cell")
            if t == b:
                cell = (" ", 7, t) if t < 8 else (FULL, t, base)
            elif t >= 8:
                cell = (UPPER, t, b)  # upper half in t over b
            else:
                cell = (LOWER, b, t)  # lower half in b under t
            screen.rows[row - 1 + r // 2][col - 1 + c] = cell


def title_colours(word, shadow, palette, blank=None):
    """Pixel colours of the title: palette[y] for letter row y, shadow colour
    one column right and one pixel down where no letter is."""
    grid = title_pixels(word)
    rows, cols = len(grid), len(grid[0]) + 1
    out = [[blank] * cols for _ in range(rows)]
    if shadow is not None:
        for y in range(rows - 1):
            for x in range(cols - 1):
                if grid[y][x]:
                    out[y + 1][x + 1] = shadow
    for y in range(rows):
        for x in range(cols - 1):
            if grid[y][x]:
                out[y][x] = palette[y]
    return out


# --------------------------------------------------------------------------
# Screens

BOX_DOUBLE = "\u2554\u2550\u2557\u2551\u255a\u255d"  # corners, edges
BOX_SINGLE = "\u250c\u2500\u2510\u2502\u2514\u2518"


def frame(screen, top, left, bottom, right, box, fg, bg):
    tl, h, tr, v, bl, br = box
    screen.put(top, left, tl + h * (right - left - 1) + tr, fg, bg)
    for r in range(top + 1, bottom):
        screen.put(r, left, v, fg, bg)
        screen.put(r, right, v, fg, bg)
    screen.put(bottom, left, bl + h * (right - left - 1) + br, fg, bg)


# The door writes its banner over the welcome screen: row 17 from column 14
# and row 20 from column 32 (the sysop's name after it). The panel around
# them keeps columns 12 to 65 of both rows blank.
PANEL_LEFT, PANEL_RIGHT, PANEL_TOP, PANEL_BOTTOM = 11, 66, 16, 21
WELCOME_ROWS = 22
FEATURES = "Pick winners  \u25a0  Wager play money  \u25a0  Win the pool"
TAGLINE = "~ The Weekly Sports Pick Pool ~"
FIELD_LEFT = 5  # end zones of 5 columns, 61 columns of field between
YARDS = ["10", "20", "30", "40", "50", "40", "30", "20", "10"]


def draw_field(screen, top, graphics):
    zone_l, zone_r = FIELD_LEFT, FIELD_LEFT + 66
    field = FIELD_LEFT + 5
    lines = [field + 6 * k for k in range(11)]  # goal lines and yard lines
    if graphics:
        for r in range(top, top + 3):
            screen.fill(r, zone_l, 5, 4)
            screen.fill(r, field, 61, 2)
            screen.fill(r, zone_r, 5, 4)
            for k, c in enumerate(lines):
                if r != top + 1 or k in (0, 10):
                    screen.put(r, c, "\u2502", 15, 2)
        screen.put(top + 1, zone_l, "VISIT", 15, 4)
        screen.put(top + 1, zone_r, "HOME ", 15, 4)
        for k, yard in enumerate(YARDS):
            screen.put(top + 1, lines[k + 1] - 1, yard, 15, 2)
        ball = lines[4] + 2  # between the 40 and the 50 yard lines
        screen.put(top + 2, ball, "\u2590", 6, 2)
        screen.put(top + 2, ball + 1, "\u2261", 15, 6)
        screen.put(top + 2, ball + 2, "\u258c", 6, 2)
    else:
        edge_top = "\u2500" * 71
        screen.put(top, zone_l, edge_top, 2)
        screen.put(top + 2, zone_l, edge_top, 2)
        for c in lines:
            screen.put(top, c, "\u252c", 2)
            screen.put(top + 2, c, "\u2534", 2)
        screen.put(top + 1, zone_l, "VISIT", 15)
        screen.put(top + 1, zone_r, " HOME", 15)
        screen.put(top + 1, lines[0], "\u2502", 2)
        screen.put(top + 1, lines[10], "\u2502", 2)
        for k, yard in enumerate(YARDS):
            screen.put(top + 1, lines[k + 1] - 1, yard, 10)


def welcome(graphics):
    s = Screen(WELCOME_ROWS)
    if graphics:
        for r in range(2, WELCOME_ROWS):
            s.fill(r, 2, WIDTH - 2, 1)
        frame(s, 1, 1, WELCOME_ROWS, WIDTH, BOX_DOUBLE, 11, 1)
        # Title: white letters fading to yellow, every pixel bright and
        # nothing drawn beside them, so the letters read on any terminal.
        palette = [15, 15, 15, 15, 14, 14, 14, 14]
        draw_half_blocks(s, 3, 5, title_colours("VEXLOW", None, palette))
        s.center(8, "\u2591\u2591\u2592\u2592\u2593\u2593\u2588  P I C K M A S T E R  "
                 "\u2588\u2593\u2593\u2592\u2592\u2591\u2591", 11, 1)
        s.center(8, "P I C K M A S T E R", 15, 1)
        s.center(10, TAGLINE, 14, 1)
        draw_field(s, 12, True)
        for r in range(PANEL_TOP, PANEL_BOTTOM + 1):
            s.fill(r, PANEL_LEFT, PANEL_RIGHT - PANEL_LEFT + 1, 0)
        frame(s, PANEL_TOP, PANEL_LEFT, PANEL_BOTTOM, PANEL_RIGHT, BOX_SINGLE, 14, 0)
        s.put(18, 14, FEATURES, 10, 0)
        for ch_col in (14 + FEATURES.index("\u25a0"), 14 + FEATURES.rindex("\u25a0")):
            s.put(18, ch_col, "\u25a0", 12, 0)
    else:
        frame(s, 1, 1, WELCOME_ROWS, WIDTH, BOX_SINGLE, 11, 0)
        palette = [14] * 8
        draw_half_blocks(s, 3, 5, title_colours("VEXLOW", None, palette, blank=0))
        s.center(8, "P I C K M A S T E R", 15)
        s.center(10, TAGLINE, 14)
        draw_field(s, 12, False)
        frame(s, PANEL_TOP, PANEL_LEFT, PANEL_BOTTOM, PANEL_RIGHT, BOX_SINGLE, 14, 0)
        s.put(18, 14, FEATURES, 10, 0)
    return s.lines()


CLOSING_TEXT = [
    ("Thanks for playing Vexlowpickmaster!", 15),
    ("", 7),
    ("Your picks and wagers are saved.", 11),
    ("Check the standings once this week's games are in,", 11),
    ("and get next week's picks in before the deadline.", 11),
    ("", 7),
    ("See you at kick-off!", 14),
]


def closing(graphics):
    rows = len(CLOSING_TEXT) + 4
    s = Screen(rows + 1)
    left, right = 10, 70
    if graphics:
        for r in range(2, rows):
            s.fill(r, left + 1, right - left - 1, 1)
        frame(s, 1, left, rows, right, BOX_DOUBLE, 11, 1)
        for r in range(2, rows + 1):  # drop shadow
            s.put(r, right + 1, "\u2588", 8, 0)
        s.put(rows + 1, left + 1, "\u2580" * (right - left + 1), 8, 0)
        for n, (text, fg) in enumerate(CLOSING_TEXT):
            s.center(3 + n, text, fg, 1, left, right)
        ball = right - 8
        s.put(3, ball, "\u2590", 6, 1)
        s.put(3, ball + 1, "\u2261", 15, 6)
        s.put(3, ball + 2, "\u258c", 6, 1)
        s.put(3, left + 6, "\u2590", 6, 1)
        s.put(3, left + 7, "\u2261", 15, 6)
        s.put(3, left + 8, "\u258c", 6, 1)
    else:
        frame(s, 1, left, rows, right, BOX_SINGLE, 11, 0)
        for n, (text, fg) in enumerate(CLOSING_TEXT):
            s.center(3 + n, text, fg, 0, left, right)
    return s.lines()


# --------------------------------------------------------------------------
# Plain display files (system news, help). "@X" codes written inline.

RULE = "@X08  " + "\u2500" * 73

NEWS = [
    "",
    "@X0E  " + "\u2550" * 24 + "@X0F  S Y S T E M   N E W S  @X0E" + "\u2550" * 24,
    "",
    "@X0A  \u25a0 @X0FA new season of the United Gridiron League is under way!",
    "@X07    Twenty-eight teams, seventeen weeks, up to fourteen games a week.",
    "",
    "@X0A  \u25a0 @X0FEveryone starts with $1000 of play money.",
    "@X07    The house takes bets from $10 to $500 a game.  Spend it wisely.",
    "",
    "@X0A  \u25a0 @X0FMind the deadline.",
    "@X07    Picking locks at kick-off; the deadline is on the main menu.  Once the",
    "@X07    games are locked, (V) shows what everybody picked.",
    "",
    "@X0A  \u25a0 @X0FEarly birds welcome.",
    "@X07    When next week's games are posted, (N) lets you pick them now.",
    "",
    "@X0A  \u25a0 @X0FStandings and cash leaders are updated after every week's results.",
    "@X07    Read the rules with (H) before your first pick.",
    "",
    "@X0B    Good luck, and may your underdogs bite!       @X0E- The Sysop",
]

PICKING_RULES = [
    "@X0B  PICKING",
    "@X07  (P)  The full-screen pick sheet (ANSI terminals).  Type a game's letter to",
    "@X07       switch its pick: home team, visitor, tie, then home team again.",
    "@X07       (T) enters the tie-breakers, (W) places wagers, (Q) or Enter leaves.",
    "@X07  (T)  Line mode for any terminal: answer 1 for the visitor, 2 for the home",
    "@X07       team or 3 for a tie, game by game.  Q stops and keeps your old picks.",
    "@X07       Line mode sets all your picks at once; wagers go on the pick sheet.",
    "@X07  (N)  Next week's games, once they are posted: picks and bets of $0 to",
    "@X07       $500 a game, ready for when that week begins.",
    "",
    "@X0B  TIE-BREAKERS",
    "@X07  Guess the total points scored in the last game listed, and the home",
    "@X07  team's score in that game (0 to 99 each).",
    "",
    "@X0B  WAGERS",
    "@X07  Everybody starts with $1000 of play money.  On the pick sheet press (W),",
    "@X07  the game's letter and the amount; Enter alone ends the betting.  Bets run",
    "@X07  from $10 to $500 a game (the house limit), up to the money you have left.",
    "@X07  A bet leaves your cash when you place it; changing it gives the old bet",
    "@X07  back first.  A winning bet pays back twice the stake, less a $10 charge",
    "@X07  on bets over $10: bet $100, win, and $190 comes back.  A losing bet is",
    "@X07  gone.  Down to less than $250 in cash and bets together?  The house",
    "@X07  stakes you back to $500 the next time you open the pick sheet.",
    "",
    "@X0B  SCORING",
    "@X07  One point for every correct pick; a tie counts only if you picked the",
    "@X07  tie.  Guess the last game's total points exactly for 3 bonus points.",
    "@X07  Points add up over the season: see the (R)ankings.",
    "",
    "@X0B  THE WEEKLY WINNER",
    "@X07  Most points wins the week.  A tie goes to the total-points guess closest",
    "@X07  to the real total without going over (when everybody went over, the",
    "@X07  smallest miss), then the same rule on the home team's score, and last to",
    "@X07  whoever joined the pool first.",
]

HELP_MANUAL = [
    "",
    "@X0E                     How to play the Weekly Pick Pool",
    RULE,
    "@X0F  Each week the sysop posts up to 14 games, lettered A to N.  Pick the",
    "@X0F  winner of every game - the visitor, the home team or a tie - before the",
    "@X0F  deadline shown on the main menu.  Change your picks as often as you like",
    "@X0F  until picking locks at kick-off.",
    "",
] + PICKING_RULES + [
    "",
    "@X0B  AFTER THE GAMES",
    "@X07  Once picking is locked, (V) shows everybody's picks.  When the sysop has",
    "@X07  entered the results: (R) standings and weekly winners, (C) cash leaders,",
    "@X07  (L) your own results for last week.  Next week's picks start out on",
    "@X07  the home teams.  The sysop decides when the season ends.",
    "",
]

HELP_AUTO = [
    "",
    "@X0E                 How to play the Auto-Magic Weekly Pick Pool",
    RULE,
    "@X0F  This pool runs by itself.  Every few days (the main menu says when) the",
    "@X0F  computer plays the week: the first caller after the cycle runs out",
    "@X0F  starts the weekly run, the results are drawn at random and new games go",
    "@X0F  up.  The draw follows the teams' won-lost records: the team with more",
    "@X0F  wins usually wins, between equal teams the home side has the edge, and",
    "@X0F  ties are very rare.  Change your picks any time until the run.",
    "",
] + PICKING_RULES + [
    "",
    "@X0B  THE SEASON",
    "@X07  A season has 17 weeks.  (R) shows the standings and weekly winners, (C)",
    "@X07  the cash leaders, (L) your own results for last week, and (V) last",
    "@X07  week's picks of every player with the results.  After week 17 the",
    "@X07  champion and the biggest money winner enter the all-time Hall of Fame,",
    "@X07  which you may view when you leave the door; then a new season begins",
    "@X07  and everybody starts again with $1000.",
    "",
]

# --------------------------------------------------------------------------
# The league and its season

TEAMS = [
    "Harbor Gulls", "Mesa Coyotes", "Iron Bison", "Delta Herons",
    "Summit Yaks", "Bayou Gators", "Prairie Owls", "Granite Moose",
    "Lakeside Pike", "Canyon Hawks", "Tundra Wolves", "Cedar Elks",
    "Ridge Bobcats", "Reef Sharks", "Orchard Bees", "Forge Hammers",
    "Pine Badgers", "River Otters", "Dune Vipers", "Glacier Lynx",
    "Marsh Cranes", "Valley Mules", "Steel Pilots", "Storm Petrels",
    "Plains Stags", "Bay Pelicans", "Quarry Goats", "Border Foxes",
]

GAMES_PER_WEEK = [14, 13, 14, 12, 14, 13, 14, 14, 12, 13, 14, 13, 14, 12, 14, 13, 14]

# The sample season's calendar: week 1 locks on Sunday, Sep 13 2026 at 1 PM,
# each later week seven days after. scripts/lay-out-play.sh re-dates them.
FIRST_LOCK = datetime.date(2026, 9, 13)


def lock_lines(week):
    day = FIRST_LOCK + datetime.timedelta(days=7 * (week - 1))
    stamp = day.strftime("%y%m%d") + "13"
    text = "%s, %s %d at 1:00 PM" % (day.strftime("%A"), day.strftime("%b"), day.day)
    return stamp, text


def shuffled_teams():
    """The team order for the round robin, mixed by a fixed linear
    congruential generator so every run gives the same schedule."""
    order = list(range(len(TEAMS)))
    state = 20260913
    for i in range(len(order) - 1, 0, -1):
        state = (state * 1103515245 + 12345) % (1 << 31)
        j = state % (i + 1)
        order[i], order[j] = order[j], order[i]
    return [TEAMS[k] for k in order]


def season():
    """Games of each week as (visitor, home) pairs: one round of a circle
    round robin per week, a few pairs left out (byes) in shorter weeks."""
    teams = shuffled_teams()
    n = len(teams)
    weeks = []
    for w, games in enumerate(GAMES_PER_WEEK):
        ring = [teams[0]] + [teams[1 + (k + w) % (n - 1)] for k in range(n - 1)]
        pairs = []
        for i in range(n // 2):
            a, b = ring[i], ring[n - 1 - i]
            pairs.append((a, b) if (w + i) % 2 == 0 else (b, a))
        start = (3 * w) % len(pairs)
        pairs = pairs[start:] + pairs[:start]
        weeks.append(pairs[:games])
    return weeks


# --------------------------------------------------------------------------


def write(directory, name, lines):
    data = "".join(line + "\r\n" for line in lines).encode("cp437")
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "sample")
    os.makedirs(directory, exist_ok=True)
    write(directory, "options.def", ["100", "Y"])
    write(directory, "welcome.ans", welcome(False))
    write(directory, "welcome.ansG", welcome(True))
    write(directory, "closing.ans", closing(False))
    write(directory, "closing.ansG", closing(True))
    write(directory, "news.txt", NEWS)
    write(directory, "help", HELP_MANUAL)
    write(directory, "help2", HELP_AUTO)
    write(directory, "teams.all", TEAMS)
    schedule = ["week,visitor,home,lock_date,lock_time"]
    for week, games in enumerate(season(), start=1):
        stamp, text = lock_lines(week)
        lines = [str(len(games)), stamp, text]
        for visitor, home in games:
            lines += [visitor, home]
        write(directory, "WEEK%d" % week, lines)
        day = FIRST_LOCK + datetime.timedelta(days=7 * (week - 1))
        for visitor, home in games:
            schedule.append("%d,%s,%s,%s,13:00" % (week, visitor, home, day.isoformat()))
    # The same season as a CSV schedule, for poolsetup schedule.
    write(directory, "schedule.csv", schedule)


if __name__ == "__main__":
    main()
