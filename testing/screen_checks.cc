#include "testing/screen_checks.h"

#include <gtest/gtest.h>

namespace pool::testing {

int cells(std::string_view utf8) {
  int count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

void expect_span(const ScreenModel& model, int row, int column, std::string_view text,
                 int foreground, int background) {
  const int length = cells(text);
  ASSERT_EQ(model.text_at(row, column, length), text)
      << "row " << row << " column " << column << "\n"
      << model.dump();
  for (int i = 0; i < length; ++i) {
    const Cell cell = model.cell(row, column + i);
    if (cell.text.empty() || cell.text == " ") continue;
    EXPECT_EQ(cell.foreground, foreground)
        << "'" << cell.text << "' at row " << row << " column " << column + i;
    EXPECT_EQ(cell.background, background)
        << "'" << cell.text << "' at row " << row << " column " << column + i;
  }
}

std::unique_ptr<ScreenModel> screen_at_prompt(const std::string& sent, std::string_view prompt,
                                              int n) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    at = sent.find(prompt, i == 0 ? 0 : at + 1);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no prompt " << n;
      break;
    }
  }
  auto model = std::make_unique<ScreenModel>();
  model->feed(sent.substr(0, at == std::string::npos ? sent.size() : at + prompt.size()));
  return model;
}

void feed_to_last_prompt(ScreenModel& model, const std::string& sent, std::string_view prompt) {
  const std::size_t at = sent.rfind(prompt);
  model.feed(sent.substr(0, at == std::string::npos ? sent.size() : at + prompt.size()));
}

std::string plain_text(std::string_view sent) {
  std::string text;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const char c = sent[i];
    if (c == '\x1b' && i + 1 < sent.size() && sent[i + 1] == '[') {
      i += 2;
      while (i < sent.size() && !(sent[i] >= '@' && sent[i] <= '~')) ++i;
      continue;
    }
    if (c == '\x07') continue;
    text += c;
  }
  return text;
}

}  // namespace pool::testing
