#include "services/drop_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace pool::services {
namespace {

namespace fs = std::filesystem;

std::string describe(const CallerInfo& c) {
  std::ostringstream out;
  out << "{name=\"" << c.name << "\" security=" << c.security << " graphics=" << c.graphics
      << " minutes=" << c.minutes_left << " node=" << c.node << " page=" << c.page_length
      << " comm=" << c.comm_type << "/" << c.comm_handle << "}";
  return out.str();
}

std::string join(const std::vector<std::string>& lines, const std::string& eol) {
  std::string out;
  for (const std::string& line : lines) out += line + eol;
  return out;
}

// Lines joined alternately with CR LF and LF.
std::string join_mixed(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i % 2 ? "\n" : "\r\n");
  return out;
}

// The invariants every parsed caller keeps, whatever the bytes were.
void expect_sane(const files::Result<CallerInfo>& info) {
  if (!info.ok()) return;
  EXPECT_FALSE(info->name.empty()) << describe(*info);
  EXPECT_LE(info->name.size(), 30u) << describe(*info);
  EXPECT_NE(info->name.back(), ' ') << describe(*info);
  EXPECT_GE(info->security, 0) << describe(*info);
  EXPECT_LE(info->security, 255) << describe(*info);
  EXPECT_GE(info->minutes_left, 0) << describe(*info);
  EXPECT_LE(info->minutes_left, 1440) << describe(*info);
}

// ---------------------------------------------------------------- DOOR32.SYS

const std::vector<std::string> kDoor32 = {
    "2", "7", "115200", "Mystic BBS 1.12", "1", "Jane Doe", "JDOE", "50", "45", "1", "3"};

std::vector<std::string> with(std::vector<std::string> lines, std::size_t line, std::string text) {
  if (lines.size() < line) lines.resize(line);
  lines[line - 1] = std::move(text);
  return lines;
}

struct Door32Case {
  const char* what;
  std::string bytes;
  NamePreference pref;
  std::string name;
  int security, minutes, node, comm_type, comm_handle;
  bool graphics;
};

TEST(Door32Sys, ReadsFields) {
  const Door32Case cases[] = {
      {"CR LF", join(kDoor32, "\r\n"), NamePreference::real, "Jane Doe", 50, 45, 3, 2, 7, true},
      {"LF", join(kDoor32, "\n"), NamePreference::real, "Jane Doe", 50, 45, 3, 2, 7, true},
      {"mixed endings", join_mixed(kDoor32), NamePreference::real, "Jane Doe", 50, 45, 3, 2, 7,
       true},
      {"no final newline", join(kDoor32, "\r\n").substr(0, join(kDoor32, "\r\n").size() - 2),
       NamePreference::real, "Jane Doe", 50, 45, 3, 2, 7, true},
      {"alias", join(kDoor32, "\r\n"), NamePreference::alias, "JDOE", 50, 45, 3, 2, 7, true},
      {"empty alias falls back to real name", join(with(kDoor32, 7, "  "), "\r\n"),
       NamePreference::alias, "Jane Doe", 50, 45, 3, 2, 7, true},
      {"WWIV writes seconds",
       join({"0", "4", "38400", "WWIV 5.9.0development", "8", "PICKER7", "PICKER7", "10", "540",
             "1", "1"},
            "\n"),
       NamePreference::real, "PICKER7", 10, 9, 1, 0, 4, true},
      {"WWIV minutes not a multiple of 60",
       join(with(with(kDoor32, 4, "WWIV 5.9"), 9, "53"), "\r\n"), NamePreference::real, "Jane Doe",
       50, 53, 3, 2, 7, true},
      {"over a day is seconds", join(with(kDoor32, 9, "7200"), "\r\n"), NamePreference::real,
       "Jane Doe", 50, 120, 3, 2, 7, true},
      {"huge seconds clamp to a day", join(with(kDoor32, 9, "99999999999999999999"), "\r\n"),
       NamePreference::real, "Jane Doe", 50, 1440, 3, 2, 7, true},
      {"fixed 546 minutes kept", join(with(kDoor32, 9, "546"), "\r\n"), NamePreference::real,
       "Jane Doe", 50, 546, 3, 2, 7, true},
      {"negative minutes", join(with(kDoor32, 9, "-3"), "\r\n"), NamePreference::real, "Jane Doe",
       50, 0, 3, 2, 7, true},
      {"security above 255", join(with(kDoor32, 8, "300"), "\r\n"), NamePreference::real,
       "Jane Doe", 255, 45, 3, 2, 7, true},
      {"negative security", join(with(kDoor32, 8, "-5"), "\r\n"), NamePreference::real, "Jane Doe",
       0, 45, 3, 2, 7, true},
      {"emulation 0 is no graphics", join(with(kDoor32, 10, "0"), "\r\n"), NamePreference::real,
       "Jane Doe", 50, 45, 3, 2, 7, false},
      {"emulation 4 is graphics", join(with(kDoor32, 10, "4"), "\r\n"), NamePreference::real,
       "Jane Doe", 50, 45, 3, 2, 7, true},
      {"emulation 5 is unknown", join(with(kDoor32, 10, "5"), "\r\n"), NamePreference::real,
       "Jane Doe", 50, 45, 3, 2, 7, false},
      {"no handle", join(with(with(kDoor32, 1, "0"), 2, "-1"), "\r\n"), NamePreference::real,
       "Jane Doe", 50, 45, 3, 0, -1, true},
      {"lines 10 and 11 missing",
       join(std::vector<std::string>(kDoor32.begin(), kDoor32.begin() + 9), "\r\n"),
       NamePreference::real, "Jane Doe", 50, 45, 1, 2, 7, false},
      {"node not a number", join(with(kDoor32, 11, "x"), "\r\n"), NamePreference::real, "Jane Doe",
       50, 45, 1, 2, 7, true},
      {"trailing blanks and 30 characters",
       join(with(kDoor32, 6, "Bartholomew Maximilian Featherstonehaugh   "), "\r\n"),
       NamePreference::real, "Bartholomew Maximilian Feather", 50, 45, 3, 2, 7, true},
      {"cut at 30 leaves no trailing blank",
       join(with(kDoor32, 6, "Abcdefghijklmnopqrstuvwxyz123 4567"), "\r\n"), NamePreference::real,
       "Abcdefghijklmnopqrstuvwxyz123", 50, 45, 3, 2, 7, true},
      {"blanks around numbers", join(with(kDoor32, 8, " 50 "), "\r\n"), NamePreference::real,
       "Jane Doe", 50, 45, 3, 2, 7, true},
  };
  for (const Door32Case& row : cases) {
    SCOPED_TRACE(row.what);
    const files::Result<CallerInfo> info = parse_door32_sys(row.bytes, row.pref);
    const std::string& error = info.message();
    ASSERT_TRUE(info.ok()) << error;
    EXPECT_EQ(info->name, row.name) << describe(*info);
    EXPECT_EQ(info->security, row.security) << describe(*info);
    EXPECT_EQ(info->minutes_left, row.minutes) << describe(*info);
    EXPECT_EQ(info->node, row.node) << describe(*info);
    EXPECT_EQ(info->comm_type, row.comm_type) << describe(*info);
    EXPECT_EQ(info->comm_handle, row.comm_handle) << describe(*info);
    EXPECT_EQ(info->graphics, row.graphics) << describe(*info);
    EXPECT_EQ(info->page_length, 23) << describe(*info);
  }
}

struct RejectCase {
  const char* what;
  std::string bytes;
  const char* error_part;  // the error names the place
};

TEST(Door32Sys, RejectsWhatIsNotOne) {
  const RejectCase cases[] = {
      {"empty", "", "line 1"},
      {"binary garbage", std::string("\x01\xff\x00\x7f\x80garbage\x1b[2J", 15), "line 1"},
      {"a DOOR.SYS", "COM1:\r\n38400\r\n8\r\n1\r\n", "line 1"},
      {"comm handle not a number", join(with(kDoor32, 2, "sock"), "\r\n"), "line 2"},
      {"security not a number", join(with(kDoor32, 8, "high"), "\r\n"), "line 8"},
      {"time left not a number", join(with(kDoor32, 9, "9 min"), "\r\n"), "line 9"},
      {"stops after line 8",
       join(std::vector<std::string>(kDoor32.begin(), kDoor32.begin() + 8), "\r\n"), "line 9"},
      {"no names", join(with(with(kDoor32, 6, ""), 7, " "), "\r\n"), "no caller name"},
      {"escape in the name", join(with(with(kDoor32, 6, "Jane\x1b[2J"), 7, ""), "\r\n"), "control"},
  };
  for (const RejectCase& row : cases) {
    SCOPED_TRACE(row.what);
    const files::Result<CallerInfo> info = parse_door32_sys(row.bytes, NamePreference::real);
    const std::string& error = info.message();
    EXPECT_FALSE(info.ok()) << describe(*info);
    EXPECT_NE(error.find(row.error_part), std::string::npos) << error;
  }
}

// ------------------------------------------------------------------ DOOR.SYS

// A 52-line DOOR.SYS; line 14 holds a password that must never come out.
std::vector<std::string> door_sys_lines() {
  std::vector<std::string> lines(52, "");
  std::map<int, std::string> set = {
      {1, "COM1:"},
      {2, "38400"},
      {3, "8"},
      {4, "2"},
      {5, "38400"},
      {6, "Y"},
      {7, "N"},
      {8, "Y"},
      {9, "Y"},
      {10, "John Smith"},
      {11, "Springfield"},
      {12, "555-1234"},
      {13, "555-9876"},
      {14, "SECRETPW"},
      {15, "110"},
      {16, "42"},
      {17, "01/02/95"},
      {18, "3600"},
      {19, "60"},
      {20, "GR"},
      {21, "24"},
      {22, "N"},
      {23, "1,2,3"},
      {24, "1"},
      {25, "12/31/99"},
      {26, "7"},
      {27, "Z"},
      {28, "0"},
      {29, "0"},
      {30, "0"},
      {31, "9999"},
      {32, "01/01/70"},
      {33, "C:\\PCB"},
      {34, "C:\\PCB"},
      {35, "Sysop"},
      {36, "Smithy"},
      {37, "00:00"},
      {38, "Y"},
      {39, "N"},
      {40, "Y"},
  };
  for (auto& [n, text] : set) lines[n - 1] = text;
  return lines;
}

std::vector<std::string> first_lines(std::vector<std::string> lines, std::size_t n) {
  lines.resize(n);
  return lines;
}

struct DoorSysCase {
  const char* what;
  std::string bytes;
  NamePreference pref;
  std::string name;
  int security, minutes, node, page_length;
  bool graphics;
};

TEST(DoorSys, ReadsFields) {
  const auto base = door_sys_lines();
  const auto real = NamePreference::real;
  const auto alias = NamePreference::alias;
  const DoorSysCase cases[] = {
      {"CR LF", join(base, "\r\n"), real, "John Smith", 110, 60, 2, 24, true},
      {"LF", join(base, "\n"), real, "John Smith", 110, 60, 2, 24, true},
      {"mixed", join_mixed(base), real, "John Smith", 110, 60, 2, 24, true},
      {"alias", join(base, "\r\n"), alias, "Smithy", 110, 60, 2, 24, true},
      {"31 lines, alias wanted", join(first_lines(base, 31), "\r\n"), alias, "John Smith", 110, 60,
       2, 24, true},
      {"31 lines then blanks", join(first_lines(base, 31), "\r\n") + "\r\n\r\n\r\n\r\n\r\n", alias,
       "John Smith", 110, 60, 2, 24, true},
      {"WWIV sysop", join(with(with(with(base, 15, "255"), 18, "15180"), 19, "253"), "\n"), real,
       "John Smith", 255, 253, 2, 24, true},
      {"local COM0:", join(with(base, 1, "COM0:"), "\r\n"), real, "John Smith", 110, 60, 2, 24,
       true},
      {"no line 19: seconds of line 18", join(with(base, 19, ""), "\r\n"), real, "John Smith", 110,
       60, 2, 24, true},
      {"line 19 beyond a day: line 18", join(with(with(base, 18, "600"), 19, "5000"), "\r\n"), real,
       "John Smith", 110, 10, 2, 24, true},
      {"line 19 negative: line 18", join(with(with(base, 18, "600"), 19, "-1"), "\r\n"), real,
       "John Smith", 110, 10, 2, 24, true},
      {"line 19 beyond a day, no line 18", join(with(with(base, 18, "x"), 19, "5000"), "\r\n"),
       real, "John Smith", 110, 1440, 2, 24, true},
      {"security clamped", join(with(base, 15, "1000"), "\r\n"), real, "John Smith", 255, 60, 2, 24,
       true},
      {"graphics G", join(with(base, 20, "G"), "\r\n"), real, "John Smith", 110, 60, 2, 24, true},
      {"graphics RIP", join(with(base, 20, "RIP"), "\r\n"), real, "John Smith", 110, 60, 2, 24,
       true},
      {"graphics NG", join(with(base, 20, "NG"), "\r\n"), real, "John Smith", 110, 60, 2, 24,
       false},
      {"graphics 7E", join(with(base, 20, "7E"), "\r\n"), real, "John Smith", 110, 60, 2, 24,
       false},
      {"page length missing", join(with(base, 21, ""), "\r\n"), real, "John Smith", 110, 60, 2, 23,
       true},
      {"page length absurd", join(with(base, 21, "9999"), "\r\n"), real, "John Smith", 110, 60, 2,
       23, true},
      {"page length not a number", join(with(base, 21, "long"), "\r\n"), real, "John Smith", 110,
       60, 2, 23, true},
      {"page length 0 (never page) kept", join(with(base, 21, "0"), "\r\n"), real, "John Smith",
       110, 60, 2, 0, true},
      {"node not a number", join(with(base, 4, "two"), "\r\n"), real, "John Smith", 110, 60, 1, 24,
       true},
      {"name blanks", join(with(base, 10, "John Smith      "), "\r\n"), real, "John Smith", 110, 60,
       2, 24, true},
  };
  for (const DoorSysCase& row : cases) {
    SCOPED_TRACE(row.what);
    const files::Result<CallerInfo> info = parse_door_sys(row.bytes, row.pref);
    const std::string& error = info.message();
    ASSERT_TRUE(info.ok()) << error;
    EXPECT_EQ(info->name, row.name) << describe(*info);
    EXPECT_EQ(info->security, row.security) << describe(*info);
    EXPECT_EQ(info->minutes_left, row.minutes) << describe(*info);
    EXPECT_EQ(info->node, row.node) << describe(*info);
    EXPECT_EQ(info->page_length, row.page_length) << describe(*info);
    EXPECT_EQ(info->graphics, row.graphics) << describe(*info);
    EXPECT_EQ(info->comm_type, 0) << describe(*info);
    EXPECT_EQ(info->comm_handle, -1) << describe(*info);
  }
}

TEST(DoorSys, RejectsWhatIsNotOne) {
  const auto base = door_sys_lines();
  const RejectCase cases[] = {
      {"empty", "", "line 1"},
      {"another program's DOOR.SYS", join(with(base, 1, "John Smith"), "\r\n"), "line 1"},
      {"COM without a colon", join(with(base, 1, "COM1"), "\r\n"), "line 1"},
      {"COM without a number", join(with(base, 1, "COM:"), "\r\n"), "line 1"},
      {"security not a number", join(with(base, 15, "elite"), "\r\n"), "line 15"},
      {"no time left", join(with(with(base, 18, ""), 19, ""), "\r\n"), "lines 18 and 19"},
      {"stops after line 10", join(first_lines(base, 10), "\r\n"), "line 15"},
      {"no name", join(with(with(base, 10, "   "), 36, ""), "\r\n"), "no caller name"},
  };
  for (const RejectCase& row : cases) {
    SCOPED_TRACE(row.what);
    const files::Result<CallerInfo> info = parse_door_sys(row.bytes, NamePreference::real);
    const std::string& error = info.message();
    EXPECT_FALSE(info.ok()) << describe(*info);
    EXPECT_NE(error.find(row.error_part), std::string::npos) << error;
    EXPECT_EQ(error.find("SECRETPW"), std::string::npos) << error;
  }
}

// --------------------------------------------------------------- PCBOARD.SYS

struct PcboardFields {
  char graphics = 'Y';
  std::string first_name = "MARY";
  std::string full_name = "MARY JONES";
  std::int16_t minutes = 37;
  unsigned char node = 4;
  std::size_t size = 128;
};

void put(std::string& bytes, std::size_t offset, std::size_t width, std::string_view text) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  bytes.replace(offset, width, field);
}

// The record as PCBoard lays it out, with a password at offset 40.
std::string pcboard_sys(const PcboardFields& f) {
  std::string bytes(std::max<std::size_t>(f.size, 117), ' ');
  put(bytes, 0, 8, "-1 0-1 0");
  bytes[8] = '\0';
  put(bytes, 9, 2, "-1");
  bytes[11] = f.graphics;
  bytes[12] = 'U';
  put(bytes, 13, 5, "38400");
  put(bytes, 18, 5, "Local");
  put(bytes, 23, 2, std::string("\x07\x00", 2));
  put(bytes, 25, 15, f.first_name);
  put(bytes, 40, 12, "SECRETPW");
  put(bytes, 84, 25, f.full_name);
  bytes[109] = static_cast<char>(static_cast<std::uint16_t>(f.minutes) & 0xff);
  bytes[110] = static_cast<char>(static_cast<std::uint16_t>(f.minutes) >> 8);
  bytes[111] = static_cast<char>(f.node);
  put(bytes, 112, 5, "02:00");
  bytes.resize(f.size);
  return bytes;
}

struct PcboardCase {
  const char* what;
  PcboardFields fields;
  std::string name;
  bool graphics;
  int minutes, node;
};

PcboardFields pcb(void (*change)(PcboardFields&)) {
  PcboardFields f;
  change(f);
  return f;
}

TEST(PcboardSys, ReadsFields) {
  const PcboardCase cases[] = {
      {"plain", {}, "MARY JONES", true, 37, 4},
      {"graphics N", pcb([](PcboardFields& f) { f.graphics = 'N'; }), "MARY JONES", false, 37, 4},
      {"7E1 is no graphics", pcb([](PcboardFields& f) { f.graphics = '7'; }), "MARY JONES", false,
       37, 4},
      {"no full name: first name", pcb([](PcboardFields& f) { f.full_name = ""; }), "MARY", true,
       37, 4},
      {"full name of 25", pcb([](PcboardFields& f) { f.full_name = "ABCDEFGHIJKLMNOPQRSTUVWXY"; }),
       "ABCDEFGHIJKLMNOPQRSTUVWXY", true, 37, 4},
      {"NUL padding", pcb([](PcboardFields& f) { f.full_name = std::string("MARY J\0\0\0", 9); }),
       "MARY J", true, 37, 4},
      {"negative minutes", pcb([](PcboardFields& f) { f.minutes = -20; }), "MARY JONES", true, 0,
       4},
      {"minutes over a day", pcb([](PcboardFields& f) { f.minutes = 30000; }), "MARY JONES", true,
       1440, 4},
      {"two-byte minutes", pcb([](PcboardFields& f) { f.minutes = 300; }), "MARY JONES", true, 300,
       4},
      {"node as ASCII digit", pcb([](PcboardFields& f) { f.node = '7'; }), "MARY JONES", true, 37,
       7},
      {"node binary 12", pcb([](PcboardFields& f) { f.node = 12; }), "MARY JONES", true, 37, 12},
      {"node blank", pcb([](PcboardFields& f) { f.node = ' '; }), "MARY JONES", true, 37, 1},
      {"exactly 112 bytes", pcb([](PcboardFields& f) { f.size = 112; }), "MARY JONES", true, 37, 4},
      {"WWIV's 144 bytes", pcb([](PcboardFields& f) { f.size = 144; }), "MARY JONES", true, 37, 4},
  };
  for (const PcboardCase& row : cases) {
    SCOPED_TRACE(row.what);
    const files::Result<CallerInfo> info = parse_pcboard_sys(pcboard_sys(row.fields));
    const std::string& error = info.message();
    ASSERT_TRUE(info.ok()) << error;
    EXPECT_EQ(info->name, row.name) << describe(*info);
    EXPECT_EQ(info->graphics, row.graphics) << describe(*info);
    EXPECT_EQ(info->minutes_left, row.minutes) << describe(*info);
    EXPECT_EQ(info->node, row.node) << describe(*info);
    EXPECT_EQ(info->security, 0) << describe(*info);
    EXPECT_EQ(info->page_length, 23) << describe(*info);
  }
}

TEST(PcboardSys, RejectsWhatIsNotOne) {
  const RejectCase cases[] = {
      {"empty", "", "112"},
      {"111 bytes", pcboard_sys(pcb([](PcboardFields& f) { f.size = 111; })), "111 bytes"},
      {"a text file", join(kDoor32, "\r\n") + std::string(100, 'x'), "offset 11"},
      {"no names", pcboard_sys(pcb([](PcboardFields& f) {
         f.first_name = "";
         f.full_name = "";
       })),
       "no usable caller name"},
      {"control bytes in the names", pcboard_sys(pcb([](PcboardFields& f) {
         f.first_name = "\x01\x02";
         f.full_name = "\x1b[2J";
       })),
       "no usable caller name"},
  };
  for (const RejectCase& row : cases) {
    SCOPED_TRACE(row.what);
    const files::Result<CallerInfo> info = parse_pcboard_sys(row.bytes);
    const std::string& error = info.message();
    EXPECT_FALSE(info.ok()) << describe(*info);
    EXPECT_NE(error.find(row.error_part), std::string::npos) << error;
    EXPECT_EQ(error.find("SECRETPW"), std::string::npos) << error;
  }
}

// -------------------------------------------------------------- DORINFO1.DEF

const std::vector<std::string> kDorinfo = {"Pool Hall BBS",
                                           "JOE",
                                           "SYSOP",
                                           "COM1",
                                           "19200 BAUD,N,8,1",
                                           " 0",
                                           "ALICE",
                                           "WALKER",
                                           "Boston, MA",
                                           "1",
                                           "75",
                                           "33",
                                           "-1"};

struct DorinfoCase {
  const char* what;
  std::string bytes;
  int node;
  std::string name;
  bool graphics;
  int security, minutes, node_out;
};

TEST(DorinfoDef, ReadsFields) {
  const DorinfoCase cases[] = {
      {"CR LF", join(kDorinfo, "\r\n"), 1, "ALICE WALKER", true, 75, 33, 1},
      {"LF, node 3", join(kDorinfo, "\n"), 3, "ALICE WALKER", true, 75, 33, 3},
      {"mixed", join_mixed(kDorinfo), 1, "ALICE WALKER", true, 75, 33, 1},
      {"no line 13", join(first_lines(kDorinfo, 12), "\r\n"), 1, "ALICE WALKER", true, 75, 33, 1},
      {"no last name", join(with(kDorinfo, 8, ""), "\r\n"), 1, "ALICE", true, 75, 33, 1},
      {"blank-padded names", join(with(with(kDorinfo, 7, "ALICE   "), 8, "WALKER  "), "\r\n"), 1,
       "ALICE WALKER", true, 75, 33, 1},
      {"graphics 0", join(with(kDorinfo, 10, "0"), "\r\n"), 1, "ALICE WALKER", false, 75, 33, 1},
      {"graphics 2", join(with(kDorinfo, 10, "2"), "\r\n"), 1, "ALICE WALKER", true, 75, 33, 1},
      {"graphics missing", join(with(kDorinfo, 10, ""), "\r\n"), 1, "ALICE WALKER", false, 75, 33,
       1},
      {"security and minutes clamped", join(with(with(kDorinfo, 11, "999"), 12, "5000"), "\r\n"), 1,
       "ALICE WALKER", true, 255, 1440, 1},
      {"long name cut to 30",
       join(with(with(kDorinfo, 7, "MARGARETHE-ALEXANDRA"), 8, "VON-HOHENZOLLERN"), "\r\n"), 1,
       "MARGARETHE-ALEXANDRA VON-HOHEN", true, 75, 33, 1},
  };
  for (const DorinfoCase& row : cases) {
    SCOPED_TRACE(row.what);
    const files::Result<CallerInfo> info = parse_dorinfo_def(row.bytes, row.node);
    const std::string& error = info.message();
    ASSERT_TRUE(info.ok()) << error;
    EXPECT_EQ(info->name, row.name) << describe(*info);
    EXPECT_EQ(info->graphics, row.graphics) << describe(*info);
    EXPECT_EQ(info->security, row.security) << describe(*info);
    EXPECT_EQ(info->minutes_left, row.minutes) << describe(*info);
    EXPECT_EQ(info->node, row.node_out) << describe(*info);
  }
}

TEST(DorinfoDef, RejectsWhatIsNotOne) {
  const RejectCase cases[] = {
      {"empty", "", "no caller name"},
      {"security not a number", join(with(kDorinfo, 11, "seventy"), "\r\n"), "line 11"},
      {"stops after line 11", join(first_lines(kDorinfo, 11), "\r\n"), "line 12"},
      {"no names", join(with(with(kDorinfo, 7, " "), 8, ""), "\r\n"), "no caller name"},
  };
  for (const RejectCase& row : cases) {
    SCOPED_TRACE(row.what);
    const files::Result<CallerInfo> info = parse_dorinfo_def(row.bytes, 1);
    const std::string& error = info.message();
    EXPECT_FALSE(info.ok()) << describe(*info);
    EXPECT_NE(error.find(row.error_part), std::string::npos) << error;
  }
}

// -------------------------------------------------------------- any bytes

// Every prefix of each good file, and random bytes behind a plausible start,
// either parses to a sane caller or is refused; nothing crashes.
TEST(DropFileParsers, TruncatedAndGarbageBytesStaySane) {
  std::vector<std::string> samples = {join(kDoor32, "\r\n"), join(door_sys_lines(), "\r\n"),
                                      pcboard_sys({}), join(kDorinfo, "\r\n")};
  std::mt19937 random(12345);
  for (int i = 0; i < 200; ++i) {
    std::string bytes = i % 2 ? "COM1:\r\n" : "2\r\n7\r\n";
    std::size_t n = random() % 300;
    for (std::size_t k = 0; k < n; ++k) {
      // Mostly digits, blanks and line ends, so the readers get deep.
      const char pick[] = "0123456789 -\r\n\r\nABC\x00\xff\x1a";
      bytes += random() % 4 ? pick[random() % (sizeof pick - 1)] : static_cast<char>(random());
    }
    samples.push_back(bytes);
  }
  for (const std::string& sample : samples) {
    for (std::size_t len = 0; len <= sample.size(); ++len) {
      std::string_view bytes(sample.data(), len);
      const files::Result<CallerInfo> parsed[] = {
          parse_door32_sys(bytes, NamePreference::alias),
          parse_door_sys(bytes, NamePreference::alias),
          parse_pcboard_sys(bytes),
          parse_dorinfo_def(bytes, 1),
      };
      for (const auto& info : parsed) expect_sane(info);
      if (HasFailure()) {
        ADD_FAILURE() << "bytes: " << testing::PrintToString(std::string(bytes));
        return;
      }
    }
  }
}

// ------------------------------------------------------------ read_drop_file

class ReadDropFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("pool_drop_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  files::Result<CallerInfo> read(NamePreference pref = NamePreference::real) {
    return read_drop_file(dir_.string(), pref);
  }

  fs::path dir_;
};

TEST_F(ReadDropFile, LowerCaseNamesAsWWIVWritesThem) {
  write("door32.sys", join({"0", "4", "38400", "WWIV 5.9.0development", "8", "PICKER7", "PICKER7",
                            "10", "540", "1", "1"},
                           "\n"));
  write("door.sys", join(door_sys_lines(), "\r\n"));
  const files::Result<CallerInfo> info = read();
  const std::string& error = info.message();
  ASSERT_TRUE(info.ok()) << error;
  EXPECT_EQ(info->name, "PICKER7");
  EXPECT_EQ(info->minutes_left, 9);
  EXPECT_EQ(info->comm_handle, 4);
  EXPECT_EQ(info->board, "WWIV 5.9.0development");
}

TEST_F(ReadDropFile, OrderOfPreference) {
  std::string door32 = join(with(kDoor32, 6, "From Door32"), "\r\n");
  std::string door = join(with(door_sys_lines(), 10, "From DoorSys"), "\r\n");
  std::string pcboard = pcboard_sys(pcb([](PcboardFields& f) { f.full_name = "FROM PCBOARD"; }));
  std::string dorinfo = join(with(with(kDorinfo, 7, "FROM"), 8, "DORINFO"), "\r\n");
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string name;
  };
  const Row rows[] = {
      {"all four",
       {{"DOOR32.SYS", door32},
        {"DOOR.SYS", door},
        {"PCBOARD.SYS", pcboard},
        {"DORINFO1.DEF", dorinfo}},
       "From Door32"},
      {"no DOOR32.SYS",
       {{"door.sys", door}, {"Pcboard.Sys", pcboard}, {"dorinfo1.def", dorinfo}},
       "From DoorSys"},
      {"PCBOARD.SYS before DORINFO1.DEF",
       {{"dorinfo1.def", dorinfo}, {"PCBOARD.SYS", pcboard}},
       "FROM PCBOARD"},
      {"DORINFO1.DEF alone", {{"DORINFO1.DEF", dorinfo}}, "FROM DORINFO"},
      {"unparsable DOOR32.SYS falls back to DOOR.SYS",
       {{"DOOR32.SYS", "garbage\r\n"}, {"DOOR.SYS", door}, {"DORINFO1.DEF", dorinfo}},
       "From DoorSys"},
      {"other program's DOOR.SYS falls back",
       {{"DOOR.SYS", "Not a COM port\r\n"}, {"DORINFO1.DEF", dorinfo}},
       "FROM DORINFO"},
      {"DORINFO1 before DORINFO2",
       {{"DORINFO2.DEF", join(with(kDorinfo, 7, "TWO"), "\r\n")}, {"DORINFO1.DEF", dorinfo}},
       "FROM DORINFO"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& [name, bytes] : row.files) write(name, bytes);
    const files::Result<CallerInfo> info = read();
    const std::string& error = info.message();
    ASSERT_TRUE(info.ok()) << error;
    EXPECT_EQ(info->name, row.name);
  }
}

TEST_F(ReadDropFile, AliasPreferenceReachesTheParser) {
  write("DOOR.SYS", join(door_sys_lines(), "\r\n"));
  const files::Result<CallerInfo> info = read(NamePreference::alias);
  const std::string& error = info.message();
  ASSERT_TRUE(info.ok()) << error;
  EXPECT_EQ(info->name, "Smithy");
}

TEST_F(ReadDropFile, NodeFromTheDorinfoName) {
  write("dorinfo3.def", join(kDorinfo, "\r\n"));
  const files::Result<CallerInfo> info = read();
  const std::string& error = info.message();
  ASSERT_TRUE(info.ok()) << error;
  EXPECT_EQ(info->node, 3);
}

TEST_F(ReadDropFile, NoneIsAnErrorNamingTheDirectory) {
  write("chain.txt", "PICKER7\r\n");
  fs::create_directory(dir_ / "door32.sys");  // a directory is not a drop file
  const files::Result<CallerInfo> info = read();
  EXPECT_FALSE(info.ok());
  const std::string& error = info.message();
  EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
  EXPECT_NE(error.find("no drop file"), std::string::npos) << error;
}

TEST_F(ReadDropFile, NoneParsesNamesDirectoryAndReasons) {
  std::string door = join(with(door_sys_lines(), 15, "elite"), "\r\n");
  write("DOOR32.SYS", "");
  write("DOOR.SYS", door);
  const files::Result<CallerInfo> info = read();
  EXPECT_FALSE(info.ok());
  const std::string& error = info.message();
  EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
  EXPECT_NE(error.find("DOOR32.SYS line 1"), std::string::npos) << error;
  EXPECT_NE(error.find("DOOR.SYS line 15"), std::string::npos) << error;
  EXPECT_EQ(error.find("SECRETPW"), std::string::npos) << error;
}

TEST_F(ReadDropFile, MissingDirectory) {
  std::string missing = (dir_ / "nowhere").string();
  const files::Result<CallerInfo> info = read_drop_file(missing, NamePreference::real);
  EXPECT_FALSE(info.ok());
  const std::string& error = info.message();
  EXPECT_NE(error.find(missing), std::string::npos) << error;
}

}  // namespace
}  // namespace pool::services
