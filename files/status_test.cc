#include "files/status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace pool::files {
namespace {

// A call that gives 0 or the errno is wrapped as it stands: 0 must read as
// ok, or every conversion of such a call would turn success into failure.
TEST(StatusTest, CarriesTheErrnoAndTheMessageOfAFailureOnly) {
  EXPECT_TRUE(Status().ok());
  EXPECT_TRUE(Status::from_errno(0, "pool.vpm").ok());
  EXPECT_EQ(Status::from_errno(0, "pool.vpm").message(), "");

  const Status full = Status::from_errno(ENOSPC, "pool.vpm");
  EXPECT_FALSE(full.ok());
  EXPECT_EQ(full.error_number(), ENOSPC);
  EXPECT_EQ(full.message(), "pool.vpm");

  const Status damaged = Status::error("line 3 is no number");
  EXPECT_FALSE(damaged.ok());
  EXPECT_EQ(damaged.error_number(), 0);
  EXPECT_EQ(damaged.message(), "line 3 is no number");
}

TEST(StatusTest, AResultHoldsItsValueOrWhyThereIsNone) {
  Result<std::string> value(std::string("bytes"));
  ASSERT_TRUE(value.ok());
  EXPECT_TRUE(value.status().ok());
  EXPECT_EQ(*value, "bytes");
  EXPECT_EQ(std::move(value).value(), "bytes");

  const Result<std::string> failed(Status::from_errno(EISDIR, "view.vpm"));
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.error_number(), EISDIR);
  EXPECT_EQ(failed.message(), "view.vpm");

  // An ok status given where a value belongs is no value.
  const Result<std::string> empty{Status()};
  EXPECT_FALSE(empty.ok());
  EXPECT_FALSE(empty.status().ok());
}

}  // namespace
}  // namespace pool::files
