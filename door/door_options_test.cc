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
  const pool::testing::ProgramOptions program{"pooldoor",
                                              {door_usages().begin(), door_usages().end()},
                                              {door_options(), listener_options()}};
  EXPECT_THAT(pool::testing::man_page_disagreements(POOL_SOURCE_DIR, program), IsEmpty());
}

}  // namespace
}  // namespace pool::door
