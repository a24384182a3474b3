// The page and the JSON made from a small door directory's bytes: names
// shown as themselves, nothing of the picks before the lock, the grid and
// the shares after it, a large board's tables cut on the page and whole in
// the JSON.

#include "web/standings_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testing/door_fixture.h"
#include "testing/sample_configuration.h"
#include "web/page_data.h"
#include "web/page_files.h"
#include "web/standings_json.h"
#include "web/web_text.h"

namespace pool::web {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Pads with blanks on the left, so right("28", 7) is five blanks and 28. Text already as wide as
// the column comes back whole, never cut, and pushes the rest of its row to the right.
std::string right(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string(text)
                              : std::string(width - text.size(), ' ') + std::string(text);
}

// One row for both bulletins: scores_of reads week and total, cash_of reads won, lost and cash,
// and both read name, games and percent. The tests fill it by position, so a change in the order
// of the fields must be carried into every braced list.
struct Player {
  std::string name;  // code page 437
  int games;
  // Kept as text, so the digits reach the bulletin exactly as given, "0.00" included.
  std::string percent;
  int week;
  int total;
  int won;
  int lost;
  int cash;
};

// The ranked standings files as the door writes them, players in the order
// given.
std::string scores_of(const std::vector<Player>& players) {
  std::string out = pool::testing::crlf_lines({
      "",
      "         @X0E         Current Player Standing's   Week 3",
      "",
      "         @X09               Games      Winning     Last     Total ",
      "         @X09      Name     Played    Percentage   Week     Points ",
      "@X0D       --------------------------------------------------------",
  });
  for (const Player& p : players) {
    // The widths 19, 7, 12, 5 and 8 count the cells alone; the colour codes and the % stand
    // between them.
    out += "@X0A " + right(p.name, 19) + " @X0B " + right(std::to_string(p.games), 7) + "@X0F" +
           right(p.percent, 12) + "%   @X0A" + right(std::to_string(p.week), 5) + "  @X0C" +
           right(std::to_string(p.total), 8) + "\r\n";
  }
  return out;
}

std::string cash_of(const std::vector<Player>& players) {
  std::string out = pool::testing::crlf_lines({
      "",
      "         @X0E          Top Cash Money Winner's    Week 3",
      "",
      "         @X09              Games    Winning    Last Week    Total ",
      "         @X09      Name    Played   Percent    @X0AWon  @X0CLost   @X09 Money",
      "@X0D       --------------------------------------------------------",
  });
  for (const Player& p : players) {
    // The $ comes before the padding, so 900 is written as "$  900" and 1190 as "$ 1190". The page
    // has to close that gap to show $900.
    out += "@X0A " + right(p.name, 19) + " @X0B " + right(std::to_string(p.games), 5) + "@X0F" +
           right(p.percent, 10) + "% @X0A " + right(std::to_string(p.won), 6) + "@X0C" +
           right(std::to_string(p.lost), 6) + " @X0D  $" + right(std::to_string(p.cash), 5) +
           "\r\n";
  }
  return out;
}

// Builds one player's encoded record; joined end to end, such records make up the pool bytes that
// SetUp hands to records_of_pool.
std::string record(const std::string& name, std::string_view picks, int total_guess,
                   int home_guess) {
  players::PlayerRecord r = players::blank_record();
  r.name = name;
  for (std::size_t k = 0; k < r.picks.size(); ++k) {
    // Games past the end of the given picks become H. NOPICKS NED's " " therefore blanks only his
    // first game and leaves H in the others, yet the test after the lock expects him to count as
    // not having picked at all.
    r.picks[k] = k < picks.size() ? std::string(1, picks[k]) : "H";
  }
  r.total_guess = static_cast<std::int16_t>(total_guess);
  r.home_guess = static_cast<std::int16_t>(home_guess);
  return players::encode_record(r);
}

// Week 3 of three games; a name with the characters HTML and JSON escape,
// one in code page 437 beyond ASCII (0x81 is u with two dots), a player who
// has not picked.
class StandingsPageTest : public ::testing::Test {
 protected:
  // Runs before each test on a fresh fixture, so a test may change sources freely before it calls
  // page() or json().
  void SetUp() override {
    sources.configuration = pool::testing::sample_configuration();
    sources.configuration.bbs_name = "Harbor Lights";
    sources.configuration.current_week = 3;
    sources.configuration.games_this_week = 3;
    sources.configuration.lock_text = "Sunday at 1:00 PM";
    sources.configuration.lock_time = "27011713";
    // In "J\x81RGEN" the hexadecimal escape stops at R, which is no hexadecimal digit. A letter
    // from A to F there would be taken into the escape, and the literal would have to be split.
    const std::vector<Player> ranked = {
        {"AL <&> \"ACE\"", 28, "32.14", 5, 9, 190, 0, 1190},
        {"J\x81RGEN", 28, "28.57", 3, 8, 0, 100, 900},
        {"NOPICKS NED", 28, "0.00", 0, 0, 0, 0, 1000},
    };
    sources.scores_bulletin = scores_of(ranked);
    sources.cash_bulletin = cash_of(ranked);
    // Name and record lines alternate, two teams to a game, so the three games of games_this_week
    // need these twelve lines.
    sources.teams = pool::testing::crlf_lines(
        {"Bayou Gators", "(2-0-0)", "Iron Bison", "(1-1-0)", "Border Foxes", "(0-2-0)",
         "Steel <Pilots>", "(1-0-1)", "Delta Herons", "(1-1-0)", "Orchard Bees", "(2-0-0)"});
    // TORN's record is cut short at the end of pool.vpm: no record.
    sources.roster = {"J\x81RGEN", "AL <&> \"ACE\"", "NOPICKS NED", "TORN"};
    // Picks past the week's three games are on record but never shown.
    std::string pool = record("AL <&> \"ACE\"", "VHTVVVVVVVVVVV", 44, 24) +
                       record("NOPICKS NED", " ", 0, 0) + record("J\x81RGEN", "HHV", 37, 17) +
                       record("TORN", "VVV", 1, 1).substr(0, 200);
    // The pool holds AL, NED, J\x81RGEN, while the roster starts with J\x81RGEN. Pairing records
    // with names by position would give him AL's picks, which the test after the lock would catch.
    sources.records = records_of_pool(pool);
  }

  // Both helpers build the page data anew on each call, so a change to sources between two calls
  // shows in the second.
  std::string page() { return format_standings_page(make_page_data(sources), "standings.json"); }
  std::string json() { return format_standings_json(make_page_data(sources)); }

  PageSources sources;
};

TEST_F(StandingsPageTest, NamesShowAsThemselvesInUtf8) {
  sources.configuration.lock_state = "LOCKED";
  const std::string html = page();
  EXPECT_THAT(html, HasSubstr("<td class=\"name\">AL &lt;&amp;&gt; &quot;ACE&quot;</td>"));
  EXPECT_THAT(html, HasSubstr("<td class=\"name\">J\xC3\xBCRGEN</td>"));
  EXPECT_THAT(html, HasSubstr("Steel &lt;Pilots&gt; <span"));
  EXPECT_THAT(html, Not(HasSubstr("<&>")));
  // The letter is C3 BC in UTF-8, so a byte 0x81 here would mean the name went out unconverted.
  EXPECT_THAT(html, Not(HasSubstr("\x81")));
  const std::string text = json();
  // JSON needs only the quotes escaped; < & > stay as they are, unlike on the page.
  EXPECT_THAT(text, HasSubstr(R"("name":"AL <&> \"ACE\"")"));
  EXPECT_THAT(text, HasSubstr("\"name\":\"J\xC3\xBCRGEN\""));
}

TEST_F(StandingsPageTest, RankingsKeepTheBulletinsOrderAndFigures) {
  const std::string html = page();
  const std::size_t al = html.find("AL &lt;");
  const std::size_t jurgen = html.find("J\xC3\xBCRGEN");
  const std::size_t ned = html.find("NOPICKS NED");
  // Only ned needs this check. npos is the largest size_t, so if either other name were missing,
  // one of the two comparisons below would fail.
  ASSERT_NE(ned, std::string::npos);
  EXPECT_LT(al, jurgen);
  EXPECT_LT(jurgen, ned);
  EXPECT_THAT(html, HasSubstr("<td class=\"games\">28</td><td class=\"percent\">32.14%</td>"
                              "<td class=\"week\">5</td><td class=\"total\">9</td>"));
  EXPECT_THAT(html, HasSubstr("<td class=\"won\">0</td><td class=\"lost\">100</td>"
                              "<td class=\"money\">$900</td>"));
  const std::string text = json();
  // The bulletins have no place column: the 2 comes from the row's position. The match stops at J,
  // before the converted letter.
  EXPECT_THAT(text, HasSubstr(R"("place":2,"name":"J)"));
  // The percent stays a string with the bulletin's own digits, while the money becomes a plain
  // number without its $.
  EXPECT_THAT(text, HasSubstr(R"("percent":"28.57","won":0,"lost":100,"money":900})"));
}

TEST_F(StandingsPageTest, NothingOfThePicksShowsBeforeTheLock) {
  sources.configuration.lock_state = "UNLOCKED";
  const std::string html = page();
  EXPECT_THAT(html, HasSubstr("Picking locks Sunday at 1:00 PM."));
  EXPECT_THAT(html, HasSubstr("Bayou Gators <span class=\"record\">(2-0-0)</span>"));
  // The games and their teams stay on the page before the lock; what must be missing is the picks
  // section, its column headings, its cells and the filled shares.
  EXPECT_THAT(html, Not(HasSubstr("id=\"picks\"")));
  EXPECT_THAT(html, Not(HasSubstr("Picked V<")));
  EXPECT_THAT(html, Not(HasSubstr("class=\"pick\"")));
  EXPECT_THAT(html, Not(HasSubstr("%</td><td class=\"share\">")));
  const std::string text = json();
  // The JSON keeps both keys with null, so a reader can tell picks held back from an empty list.
  EXPECT_THAT(text, HasSubstr("\"picks\":null"));
  EXPECT_THAT(text, HasSubstr("\"picked\":null"));
  EXPECT_THAT(text, Not(HasSubstr("\"total_guess\"")));
  // HHV is J\x81RGEN's pick string for the week, which would give him away under whatever key it
  // stood.
  EXPECT_THAT(text, Not(HasSubstr("HHV")));
}

TEST_F(StandingsPageTest, AfterTheLockTheGridAndTheShares) {
  sources.configuration.lock_state = "LOCKED";
  const PageData data = make_page_data(sources);
  // Three, not four: TORN is on the roster but has no whole record. ASSERT stops the test here,
  // since the lines below index the vector.
  ASSERT_EQ(data.picks.size(), 3u);
  // Roster order; the games of the week only; no picks shown as dots.
  EXPECT_EQ(data.picks[0].name, "J\xC3\xBCRGEN");
  EXPECT_EQ(data.picks[0].picks, "HHV");
  EXPECT_EQ(data.picks[1].picks, "VHT");
  EXPECT_EQ(data.picks[2].picks, "...");
  EXPECT_EQ(data.players_with_picks, 2);
  ASSERT_EQ(data.games.size(), 3u);
  // Visitor, home, tie for each game, from HHV and VHT. Game one has one H and one V, game two H
  // twice, game three one V and one T. NED's filled-in H picks are not counted; with them game two
  // would show three.
  const std::vector<std::array<int, 3>> shares = {{1, 1, 0}, {0, 2, 0}, {1, 0, 1}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(data.games[k].visitor_picks, shares[k][0]) << k;
    EXPECT_EQ(data.games[k].home_picks, shares[k][1]) << k;
    EXPECT_EQ(data.games[k].tie_picks, shares[k][2]) << k;
  }
  const std::string html = format_standings_page(data, "");
  EXPECT_THAT(html, HasSubstr("<td class=\"name\">AL &lt;&amp;&gt; &quot;ACE&quot;</td>"
                              "<td class=\"pick\">V</td><td class=\"pick\">H</td>"
                              "<td class=\"pick\">T</td><td class=\"guess\">44</td>"
                              "<td class=\"guess\">24</td>"));
  // Game B: both players who picked took the home team.
  EXPECT_THAT(html, HasSubstr("<td class=\"share\">0% 100% 0%</td>"));
  EXPECT_THAT(format_standings_json(data), HasSubstr(R"("picked":{"visitor":1,"home":0,"tie":1})"));
}

TEST_F(StandingsPageTest, ALargeBoardsPageShowsTheTopAndTheJsonEveryone) {
  std::vector<Player> ranked;
  for (int i = 0; i < 250; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "PLAYER %03d", i);
    // Totals fall from 250 to 1 and money from 1250 to 1001, so the order given is a true ranking
    // in both bulletins.
    ranked.push_back({name, 28, "10.00", 1, 250 - i, 0, 0, 1000 + 250 - i});
  }
  sources.scores_bulletin = scores_of(ranked);
  sources.cash_bulletin = cash_of(ranked);
  const std::string html = page();
  // Names count from 000, so the hundredth row is PLAYER 099. The < after the number ties the
  // match to the end of the cell. A change to kPageRows has to be followed here and in the
  // sentence below.
  EXPECT_THAT(html, HasSubstr("PLAYER 099<"));
  EXPECT_THAT(html, Not(HasSubstr("PLAYER 100<")));
  EXPECT_THAT(html, HasSubstr("The first 100 of 250 players are shown; <a "
                              "href=\"standings.json\">standings.json</a> holds them all."));
  const std::string text = json();
  EXPECT_THAT(text, HasSubstr(R"("place":250,"name":"PLAYER 249")"));
}

TEST_F(StandingsPageTest, LastWeekAndTheHallOfFame) {
  // This flag, not the presence of the texts below, decides whether last week is shown; the end of
  // the test clears it alone.
  sources.last_week_known = true;
  sources.last_winner = pool::testing::crlf_lines({"AL <&> \"ACE\"", "5"});
  sources.last_sentences = pool::testing::crlf_lines(
      {"@X0AIRON BISON @X0E defeated @X0C BAYOU GATORS @X0E at home...................", ""});
  sources.last_points =
      pool::testing::crlf_lines({"@X0ETotal score in the last game was@X0C 45 @X0EPoints."});
  sources.hall_points = pool::testing::crlf_lines({"OLD CHAMP", "120", "NO ONE", "0"});
  sources.hall_cash = pool::testing::crlf_lines({"RICH <RAY>", "4200"});
  const std::string html = page();
  EXPECT_THAT(html, HasSubstr("<h2>Last Week: Week 2</h2>"));
  EXPECT_THAT(html, HasSubstr("Winner: <strong>AL &lt;&amp;&gt; &quot;ACE&quot;</strong> with 5"));
  // Two blanks stand around "defeated" because only the colour code goes; the blank on each side
  // of it stays.
  EXPECT_THAT(html, HasSubstr("<li>IRON BISON  defeated  BAYOU GATORS  at home"));
  EXPECT_THAT(html, HasSubstr("<p>Total score in the last game was 45 Points.</p>"));
  EXPECT_THAT(html, HasSubstr("<td class=\"name\">OLD CHAMP</td><td class=\"figure\">120</td>"));
  EXPECT_THAT(html,
              HasSubstr("<td class=\"name\">RICH &lt;RAY&gt;</td><td class=\"figure\">$4200"));
  EXPECT_THAT(json(), HasSubstr(R"("cash":[{"name":"RICH <RAY>","money":4200}])"));

  // The winner and result texts are still filled and the current week is still 3, yet the page
  // must fall back to the first-week sentence and the JSON to null.
  sources.last_week_known = false;
  EXPECT_THAT(page(), HasSubstr("No results the 1st week."));
  EXPECT_THAT(json(), HasSubstr("\"last_week\":null"));
}

TEST(WebText, ColourCodesFiguresAndEscapes) {
  // @X0E and @X1f go, in either letter case. @Xc@ stays because its second digit is no hexadecimal
  // one, and the last @X because nothing follows it.
  EXPECT_EQ(without_colour_codes("@X0Ea@X1fb@Xc@X"), "ab@Xc@X");
  // Blanks and a $ may come before the number, and a minus after the $. A cell without digits, or
  // with letters after them, gives no number rather than 0 or 12.
  const std::vector<std::pair<std::string_view, std::optional<std::int64_t>>> figures = {
      {"      14", 14},   {"  $ 1190", 1190},      {"  $-50", -50},
      {"", std::nullopt}, {"  12a", std::nullopt}, {"$", std::nullopt}};
  for (const auto& [cell, number] : figures) EXPECT_EQ(figure_of(cell).number, number) << cell;
  std::string json_text;
  append_json_string(json_text, "a\"b\\c\x01\x1f");
  EXPECT_EQ(json_text, R"("a\"b\\c\u0001\u001f")");
  EXPECT_EQ(html("<a href='x'>&\x02"), "&lt;a href=&#39;x&#39;&gt;&amp;\xEF\xBF\xBD");
}

TEST(JsonLink, ThePageLinksTheJsonOnlyBesideIt) {
  // The link is the bare file name, so it works only when both files share a directory. Otherwise,
  // or with no JSON path, it is "", which format_standings_page takes as no file to name.
  EXPECT_EQ(json_link({"/srv/www/pool/index.html", "/srv/www/pool/pool.json"}), "pool.json");
  EXPECT_EQ(json_link({"index.html", "pool.json"}), "pool.json");
  EXPECT_EQ(json_link({"/srv/www/index.html", "/srv/data/pool.json"}), "");
  EXPECT_EQ(json_link({"/srv/www/index.html", ""}), "");
}

}  // namespace
}  // namespace pool::web
