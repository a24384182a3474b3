// The journal of a commit is obeyed only when it is one the door wrote: its
// version, its CRC-32 and every name it gives.

#include "files/commit_journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pool::files {
namespace {

using ::testing::HasSubstr;

// Each path holds a '/', so none passes as a file of the door's directory; they are accepted only
// by matching this list. One is absolute, one lies in a subdirectory and one above the directory.
const std::vector<std::string> kBulletins{"/bbs/gen/scores.txt", "bull/cash.txt",
                                          "../board/winners.txt"};

// A journal text with its CRC-32 made right for body (every line after
// the version line).
std::string checked(const std::string& body) {
  // The checksum is tested before the steps, so a body with a wrong one would be refused before
  // the rule a row is about. The layout is spelled out by hand, which lets it check
  // format_journal's output too.
  const std::string text = "POOLDOOR COMMIT\nVERSION 2\n" + body;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", crc32_of(text));
  return text + "CRC-32 " + digits + "\n";
}

TEST(CommitJournalTest, AJournalTheDoorWroteReadsBackAsItWas) {
  const Journal journal{{"pool.vpm", "pool.cnf", "/bbs/gen/scores.txt", "bull/cash.txt"},
                        {"view.vpm", "../board/winners.txt"}};
  // Comparing the text as well as the parsed result catches a layout change made alike in writer
  // and reader, which the round trip alone would pass.
  const std::string text = format_journal(journal);
  EXPECT_EQ(text, checked("P pool.vpm\nP pool.cnf\nP /bbs/gen/scores.txt\nP bull/cash.txt\n"
                          "R view.vpm\nR ../board/winners.txt\n"));
  const Result<Journal> read = parse_journal(text, kBulletins);
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(*read, journal);
  // With no steps the text is heading, version and CRC line, and the step loop has nothing to
  // visit.
  const Result<Journal> empty = parse_journal(format_journal({}), {});
  ASSERT_TRUE(empty.ok()) << empty.message();
  EXPECT_EQ(*empty, Journal{});
  // An append's undo: each file with the size it is cut back to.
  const Journal appends{{}, {}, {{"pool.vpm", 3080}, {"users.vpm", 0}}};
  EXPECT_EQ(format_journal(appends), checked("T 3080 pool.vpm\nT 0 users.vpm\n"));
  // The allowed list is empty, so these names pass purely as files of the door's directory.
  const Result<Journal> cut = parse_journal(format_journal(appends), {});
  ASSERT_TRUE(cut.ok()) << cut.message();
  EXPECT_EQ(*cut, appends);
}

TEST(CommitJournalTest, TheCheckIsTheCrc32OfZipAndPng) {
  EXPECT_EQ(crc32_of(""), 0u);
  // The customary check input for CRC-32 with its well-known result.
  EXPECT_EQ(crc32_of("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32_of("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// Each journal is refused, and the fault names the journal and says why.
TEST(CommitJournalTest, AJournalThatDoesNotHoldIsRefusedSayingWhy) {
  // The "cut short" row takes five characters off this text, the line end and four digits. The
  // last line still starts with "CRC-32 ", so the missing line end is what gets it refused there.
  const std::string genuine = format_journal({{"pool.vpm"}, {"view.vpm"}});
  std::string one_letter = genuine;
  // P to R is still a well-formed step on an acceptable name, so only the checksum can notice.
  one_letter[one_letter.find("P pool.vpm")] = 'R';
  std::string other_version = genuine;
  // The CRC-32 is now wrong as well, but the version is judged first and must be the fault named.
  other_version.replace(other_version.find("VERSION 2"), 9, "VERSION 3");
  const struct {
    const char* what;
    // A std::string, since one row holds a NUL byte, at which a C string would end.
    std::string text;
    const char* fault;
  } rows[] = {
      {"empty", "", "is no journal of this door"},
      {"another file", "P pool.vpm\n", "is no journal of this door"},
      {"the older door's", "POOLDOOR COMMIT\nP pool.vpm\nR view.vpm\nEND\n", "has no version line"},
      {"an unknown version", other_version, "is of version \"3\""},
      {"one letter changed", one_letter, "does not match its CRC-32"},
      {"cut short", genuine.substr(0, genuine.size() - 5), "is cut short"},
      {"no check line", "POOLDOOR COMMIT\nVERSION 2\nP pool.vpm\n", "is cut short"},
      {"a line after the check", genuine + "R users.vpm\n", "is cut short"},
      {"a step that is none", checked("X pool.vpm\n"), "line 3 is no step of a commit"},
      {"a step without a name", checked("P \n"), "line 3 names \"\""},
      {"a name above the directory", checked("P pool.vpm\nR ../victim2.txt\n"),
       "line 4 names \"../victim2.txt\", which no commit of this door writes"},
      {"an absolute name", checked("R /some/absolute/file\n"),
       "line 3 names \"/some/absolute/file\""},
      {"a file in a subdirectory", checked("R sub/file\n"), "line 3 names \"sub/file\""},
      {"the directory itself", checked("R .\n"), "line 3 names \".\""},
      {"the parent", checked("R ..\n"), "line 3 names \"..\""},
      {"a bulletin's directory", checked("R /bbs/gen\n"), "line 3 names \"/bbs/gen\""},
      {"the lock file", checked("R pool.lck\n"), "line 3 names \"pool.lck\""},
      {"the error log", checked("R $door.err\n"), "line 3 names \"$door.err\""},
      {"the journal", checked("R pool.jnl\n"), "line 3 names \"pool.jnl\""},
      {"a commit's copy", checked("P pool.vpm.cmt\n"), "line 3 names \"pool.vpm.cmt\""},
      {"a cut without a size", checked("T pool.vpm\n"), "line 3 is no step of a commit"},
      {"a cut of no number", checked("T 30x8 pool.vpm\n"), "line 3 is no step of a commit"},
      {"a cut of a negative size", checked("T -1 pool.vpm\n"), "line 3 is no step of a commit"},
      {"a cut of a name above the directory", checked("T 308 ../pool.vpm\n"),
       "line 3 names \"../pool.vpm\""},
      {"a NUL in a name", checked(std::string("R pool.vpm\0x", 12) + "\n"),
       "line 3 names \"pool.vpm?x\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Result<Journal> journal = parse_journal(row.text, kBulletins);
    EXPECT_FALSE(journal.ok());
    // The fault lies in the text, not in a failed system call, so no error number is expected.
    EXPECT_EQ(journal.error_number(), 0);
    EXPECT_THAT(journal.message(), HasSubstr(std::string("pool.jnl ") + row.fault));
  }
}

TEST(CommitJournalTest, OnlyTheDoorsOwnFilesAndTheNamedBulletinsMayBeNamed) {
  for (const char* name :
       {"pool.vpm", "users.vpm", "WEEK12", "pool.cnf", "users.bak", "view.tmp1234",
        "/bbs/gen/scores.txt", "bull/cash.txt", "../board/winners.txt"}) {
    EXPECT_TRUE(journal_may_name(name, kBulletins)) << name;
  }
  // Near misses of the names above, and reserved or malformed ones. The match compares spelling
  // and resolves no paths, so "./bull/cash.txt" fails although it leads to a listed file.
  for (const char* name : {"", "/bbs/gen/scores.txt2", "/bbs/gen/", "bull/../pool.vpm",
                           "./bull/cash.txt", "pool.jnl.tmp", "a\rb", "$console.log"}) {
    EXPECT_FALSE(journal_may_name(name, kBulletins)) << name;
  }
}

}  // namespace
}  // namespace pool::files
