/*
 * Keeps a date and a day count as two lines of text. Formatting and parsing work on strings alone,
 * while the writer adds the door's clock and files. The reader creates a missing file first, then
 * parses it into the session, or ends in a fatal error naming the line.
 */
#include "maintenance/maint_file.h"

#include <optional>

#include "files/clock_text.h"
#include "files/text_file.h"
#include "files/text_reader.h"
#include "services/number_text.h"

namespace pool::maintenance {

std::string format_maint_file(std::string_view date_yymmdd, std::int16_t days) {
  std::string out;
  files::append_line(out, date_yymmdd);
  files::append_line(out, services::int_text(days));
  return out;
}

bool parse_maint_file(std::string_view bytes, MaintCounter* counter, std::string* error) {
  files::TextReader reader(bytes);
  const std::optional<std::int32_t> date = reader.read_number();
  // The days are read only after a good date, so the reader still stands on the date's line when
  // that one fails.
  const std::optional<std::int32_t> days = date ? reader.read_number() : std::nullopt;
  // Covers both failures, and *counter stays untouched in either.
  if (!days) {
    // The reader stays at the word that is not a number.
    *error = "line " + std::to_string(reader.line_number());
    return false;
  }
  *counter = {*date, static_cast<std::int16_t>(*days)};
  return true;
}

void write_maint_file(files::DoorFiles& files, std::int16_t days) {
  files::write_whole_text_file(
      files, kMaintFile, format_maint_file(files::date_yymmdd(files.clock().wall_now()), days));
}

void read_maint_file(visit_state::Visit& visit) {
  services::DoorServices& door = visit.door;
  session::Session& session = visit.session;
  if (!door.files().exists(kMaintFile)) write_maint_file(door.files(), session.config.cycle_days);
  MaintCounter counter;
  std::string error;
  if (!parse_maint_file(files::read_whole_file(door.files(), kMaintFile), &counter, &error)) {
    door.files().fatal("Invalid number in " + error + " of file " + kMaintFile);
  }
  session.maint_date = counter.date;
  session.days_to_new_games = counter.days;
}

}  // namespace pool::maintenance
