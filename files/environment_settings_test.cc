#include "files/environment_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace pool::files {
namespace {

// Sets a variable for one case and puts the old value back after it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The door's other number settings (POOLDOOR_IDLE_MINUTES) read the same
// way: digits only, kept within low and high.
TEST(EnvironmentSettings, ANumberSettingIsDigitsWithinItsRange) {
  const struct {
    std::optional<std::string> value;
    int expected;
  } rows[] = {
      {std::nullopt, 5},
      {"", 5},
      {"abc", 5},
      {"+7", 5},
      {"7 ", 5},
      {"0", 1},
      {"7", 7},
      {"1440", 1440},
      {"1441", 1440},
      {"0009", 9},
      {"99999999999999", 1440},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value.value_or("(unset)"));
    const ScopedVariable set("POOL_TEST_NUMBER", row.value);
    EXPECT_EQ(number_setting("POOL_TEST_NUMBER", 5, 1, 1440), row.expected);
  }
}

}  // namespace
}  // namespace pool::files
