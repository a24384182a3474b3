#pragma once
// Checks of what the caller saw, shared by the screens' tests (main menu,
// pick sheet, new-player letter): text and colours at a place of the
// screen model, and the screen as it stood at a prompt.

#include <memory>
#include <string>
#include <string_view>

#include "testing/screen_model.h"

namespace pool::testing {

// Characters of a UTF-8 text (one screen cell each).
int cells(std::string_view utf8);

// The text stands at (row, column), each non-blank character in these
// colours (background 1 is the menu's blue).
void expect_span(const ScreenModel& model, int row, int column, std::string_view text,
                 int foreground, int background = 1);

// The screen fed with everything sent up to the end of the n-th (from 1)
// occurrence of prompt, as the caller saw it then; a failure is added when
// there is no n-th prompt (the whole output is fed).
std::unique_ptr<ScreenModel> screen_at_prompt(const std::string& sent, std::string_view prompt,
                                              int n);
// Feeds model what was sent up to the end of the last prompt.
void feed_to_last_prompt(ScreenModel& model, const std::string& sent, std::string_view prompt);

// What the caller saw as plain text: escape sequences and bells removed.
std::string plain_text(std::string_view sent);

}  // namespace pool::testing
