#include "bulletins/poolbull_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/man_page.h"

namespace pool::bulletins {
namespace {

using ::testing::IsEmpty;

// poolbull(8) shows the usage lines poolbull --help prints, word for word,
// and names its options and no other.
TEST(PoolbullOptions, TheManPageAgreesWithTheTable) {
  const pool::testing::ManPage page =
      pool::testing::read_man_page(pool::testing::man_page_text(POOL_SOURCE_DIR, "poolbull.8"));
  ASSERT_FALSE(page.synopsis.empty()) << "no docs/man/poolbull.8";
  const pool::testing::ProgramOptions program{
      "poolbull", {poolbull_usages().begin(), poolbull_usages().end()}, {poolbull_options()}};
  EXPECT_THAT(pool::testing::man_page_disagreements(page, program), IsEmpty());
}

}  // namespace
}  // namespace pool::bulletins
