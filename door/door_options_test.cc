#include "door/door_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/man_page.h"

namespace pool::door {
namespace {

using ::testing::IsEmpty;

// pooldoor(8) shows the usage lines pooldoor --help prints, word for word,
// and names every option of the door and of the try-out listener and no
// other.
TEST(DoorOptions, TheManPageAgreesWithTheTables) {
  const pool::testing::ManPage page =
      pool::testing::read_man_page(pool::testing::man_page_text(POOL_SOURCE_DIR, "pooldoor.8"));
  ASSERT_FALSE(page.synopsis.empty()) << "no docs/man/pooldoor.8";
  const pool::testing::ProgramOptions program{"pooldoor",
                                              {door_usages().begin(), door_usages().end()},
                                              {door_options(), listener_options()}};
  EXPECT_THAT(pool::testing::man_page_disagreements(page, program), IsEmpty());
}

}  // namespace
}  // namespace pool::door
