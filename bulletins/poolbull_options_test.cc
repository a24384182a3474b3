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
  const pool::testing::ProgramOptions program{
      "poolbull", {poolbull_usages().begin(), poolbull_usages().end()}, {poolbull_options()}};
  EXPECT_THAT(pool::testing::man_page_disagreements(POOL_SOURCE_DIR, program), IsEmpty());
}

}  // namespace
}  // namespace pool::bulletins
