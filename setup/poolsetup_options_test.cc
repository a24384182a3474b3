#include "setup/poolsetup_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/man_page.h"

namespace pool::setup {
namespace {

using ::testing::IsEmpty;

// poolsetup(8) shows every usage line poolsetup --help prints, word for
// word, and names every option of every subcommand and no other.
TEST(PoolsetupOptions, TheManPageAgreesWithTheTables) {
  const pool::testing::ProgramOptions program{
      "poolsetup",
      {poolsetup_usages().begin(), poolsetup_usages().end()},
      {poolsetup_tables().begin(), poolsetup_tables().end()}};
  EXPECT_THAT(pool::testing::man_page_disagreements(POOL_SOURCE_DIR, program), IsEmpty());
}

}  // namespace
}  // namespace pool::setup
