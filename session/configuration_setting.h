#pragma once
// A configuration line that the door reads as one of a few words: the
// value is read once, when the line is, and the line's text is kept as the
// sysop wrote it, so a rewrite of the file gives back the same bytes (a
// lower-case "locked" stays "locked", and reads as neither LOCKED nor
// UNLOCKED, as the door has always compared these lines exactly). Code
// asks for the value; the text is compared nowhere else.

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

namespace pool::session {

// What a setting's words read as: Words<Value>::spellings pairs each value
// with its word, and Words<Value>::other is the value of any other text.
template <typename Value>
struct Words;

template <typename Value>
class Setting {
 public:
  Setting() : Setting(std::string()) {}
  // The line as read (or as a test writes it).
  Setting(std::string text) : text_(std::move(text)), value_(read(text_)) {}  // NOLINT
  Setting(const char* text) : Setting(std::string(text)) {}                   // NOLINT
  // The value's own word, as the door writes it.
  Setting(Value value) : text_(spelling(value)), value_(value) {}  // NOLINT

  Value value() const { return value_; }
  bool is(Value value) const { return value_ == value; }
  // The line's text, for the rewrite and for messages that quote it.
  const std::string& text() const { return text_; }

  bool operator==(const Setting& other) const { return text_ == other.text_; }
  // A setting is asked for its value, never compared with a text.
  template <typename Text>
  requires std::convertible_to<const Text&, std::string_view>
  bool operator==(const Text&) const = delete;

  // The value a text reads as: the word exactly, else Words<Value>::other
  // (or as Words<Value>::read reads it, where the words have their own).
  static Value read(std::string_view text) {
    if constexpr (requires { Words<Value>::read(text); }) {
      return Words<Value>::read(text);
    } else {
      for (const auto& [value, word] : Words<Value>::spellings) {
        if (text == word) return value;
      }
      return Words<Value>::other;
    }
  }
  static std::string spelling(Value value) {
    for (const auto& [known, word] : Words<Value>::spellings) {
      if (known == value) return std::string(word);
    }
    return {};
  }

 private:
  std::string text_;
  Value value_;
};

}  // namespace pool::session
