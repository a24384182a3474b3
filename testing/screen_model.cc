#include "testing/screen_model.h"

#include <vterm.h>

#include <array>
#include <climits>
#include <sstream>

#include "services/charset.h"

namespace pool::testing {

namespace {

// ANSI colour numbers (SGR 30..37: black, red, green, yellow, blue, magenta,
// cyan, white) as PC colour numbers, which put blue at 1 and red at 4.
constexpr std::array<int, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

struct ScreenModel::Impl {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermState* state = nullptr;
  int rows = 0;
  int columns = 0;
  TerminalColours defaults;
  // Where feed() stands in an escape sequence, kept across calls because a
  // sequence may arrive in two writes: 0 text, 1 after ESC, 2 inside ESC[.
  int escape_state = 0;
  std::string parameters;

  // The PC colour (0..15) of a vterm colour; fallback for the default one.
  int pc_colour(VTermColor colour, int fallback) const {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
      return fallback;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
      const int index = colour.indexed.idx;
      return index < 8 ? kAnsiToPc[index] : 8 + kAnsiToPc[index - 8];
    }
    // An RGB colour, or one of the 256-colour palette beyond the first 16:
    // the nearest of the 16 palette colours.
    vterm_state_convert_color_to_rgb(state, &colour);
    int best = fallback;
    long best_distance = LONG_MAX;
    for (int index = 0; index < 16; ++index) {
      VTermColor entry;
      vterm_state_get_palette_color(state, index, &entry);
      vterm_state_convert_color_to_rgb(state, &entry);
      const long dr = long{colour.rgb.red} - entry.rgb.red;
      const long dg = long{colour.rgb.green} - entry.rgb.green;
      const long db = long{colour.rgb.blue} - entry.rgb.blue;
      const long distance = dr * dr + dg * dg + db * db;
      if (distance < best_distance) {
        best_distance = distance;
        best = index < 8 ? kAnsiToPc[index] : 8 + kAnsiToPc[index - 8];
      }
    }
    return best;
  }

  bool inside(int row, int column) const {
    return row >= 1 && row <= rows && column >= 1 && column <= columns;
  }
};

ScreenModel::ScreenModel(int rows, int columns, TerminalColours defaults)
    : impl_(std::make_unique<Impl>()) {
  impl_->rows = rows;
  impl_->columns = columns;
  impl_->defaults = defaults;
  impl_->vt = vterm_new(rows, columns);
  vterm_set_utf8(impl_->vt, 1);
  impl_->state = vterm_obtain_state(impl_->vt);
  impl_->screen = vterm_obtain_screen(impl_->vt);
  // Bold stays an attribute; cell() turns it into the bright colour itself.
  vterm_state_set_bold_highbright(impl_->state, 0);
  vterm_screen_reset(impl_->screen, 1);
}

ScreenModel::~ScreenModel() { vterm_free(impl_->vt); }

// Callers' terminals (ANSI.SYS and the BBS terminals after it) put the
// cursor home when ESC[2J clears the screen; libvterm, like a VT100, leaves
// it where it was. So a cursor-home is added after every ESC[2J. Lines wrap
// as libvterm does: a character in the last column leaves the cursor there
// until the next character.
void ScreenModel::feed(std::string_view cp437_bytes) {
  auto write = [this](std::string_view bytes) {
    const std::string utf8 = services::cp437_to_utf8(bytes);
    vterm_input_write(impl_->vt, utf8.data(), utf8.size());
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < cp437_bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(cp437_bytes[i]);
    switch (impl_->escape_state) {
      case 0:
        if (byte == 0x1B) impl_->escape_state = 1;
        break;
      case 1:
        impl_->escape_state = byte == '[' ? 2 : (byte == 0x1B ? 1 : 0);
        impl_->parameters.clear();
        break;
      default:
        if (byte >= 0x40 && byte <= 0x7E) {
          impl_->escape_state = 0;
          if (byte == 'J' && impl_->parameters == "2") {
            write(cp437_bytes.substr(start, i + 1 - start));
            write("\x1b[H");
            start = i + 1;
          }
        } else if (byte == 0x1B) {
          impl_->escape_state = 1;
        } else if (impl_->parameters.size() < 32) {
          impl_->parameters.push_back(static_cast<char>(byte));
        }
        break;
    }
  }
  write(cp437_bytes.substr(start));
}

Cell ScreenModel::cell(int row, int column) const {
  Cell result;
  if (!impl_->inside(row, column)) return result;
  VTermScreenCell vcell{};
  VTermPos pos{row - 1, column - 1};
  if (!vterm_screen_get_cell(impl_->screen, pos, &vcell)) return result;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && vcell.chars[i] != 0; ++i) {
    // The right half of a wide character is marked with (uint32_t)-1.
    if (vcell.chars[i] == static_cast<std::uint32_t>(-1)) break;
    services::append_utf8(result.text, vcell.chars[i]);
  }
  int foreground = impl_->pc_colour(vcell.fg, impl_->defaults.foreground);
  int background = impl_->pc_colour(vcell.bg, impl_->defaults.background);
  // As on a PC screen: bold lights up one of the eight dark colours.
  if (vcell.attrs.bold && foreground < 8) foreground += 8;
  if (vcell.attrs.reverse) std::swap(foreground, background);
  result.foreground = foreground;
  result.background = background;
  result.blink = vcell.attrs.blink != 0;
  return result;
}

std::string ScreenModel::text_at(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    const std::string t = cell(row, c).text;
    text += t.empty() ? " " : t;
  }
  return text;
}

std::string ScreenModel::row_text(int row) const {
  std::string text = text_at(row, 1, impl_->columns);
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

std::string ScreenModel::dump() const {
  std::ostringstream out;
  for (int row = 1; row <= impl_->rows; ++row) {
    out << (row < 10 ? " " : "") << row << "|" << row_text(row) << "\n";
  }
  out << "cursor at row " << cursor_row() << ", column " << cursor_column() << "\n";
  return out.str();
}

int ScreenModel::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(impl_->state, &pos);
  return pos.row + 1;
}

int ScreenModel::cursor_column() const {
  VTermPos pos;
  vterm_state_get_cursorpos(impl_->state, &pos);
  return pos.col + 1;
}

}  // namespace pool::testing
