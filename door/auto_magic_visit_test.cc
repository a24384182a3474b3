// The Auto-Magic day counter as visits move it: only a returning caller
// counts the day.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "door/testing/visit_directory_fixture.h"

namespace pool::door::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The fake clock's day is 22 December 2026; the counter was last moved the
// day before.
TEST_F(VisitTest, NewCallerNeverMovesTheCounterTheNextReturningCallerDoes) {
  config.cycle_days = 3;
  install();
  pool::testing::write_file("maint.vpm", pool::testing::crlf_lines({"261221", "3"}));
  // A new caller: Enter after the banner and the letter's two pauses.
  caller.line("").line("").line("").line("Q");
  EXPECT_EQ(run_visit(pool::testing::test_settings("NEW CALLER")), 0);
  EXPECT_THAT(caller.output(), HasSubstr("Dear NEW CALLER"));
  EXPECT_EQ(pool::testing::read_file("maint.vpm"), pool::testing::crlf_lines({"261221", "3"}));

  caller.line("").line("Q");
  EXPECT_EQ(run_visit(pool::testing::test_settings("NEW CALLER")), 0);
  EXPECT_EQ(pool::testing::read_file("maint.vpm"), pool::testing::crlf_lines({"261222", "2"}));
  EXPECT_THAT(caller.output(), Not(HasSubstr("maintenance in progress")));
}

}  // namespace
}  // namespace pool::door::testing
