/*
 * Gathers the door's files into PageSources and writes the page and the JSON from them.
 * write_web_outputs drives the run: it has read_page_sources collect the bytes, turns them into
 * one PageData and formats both outputs from that, so the two agree. The configuration is read
 * first because it names the standings files and tells whether picks may be read.
 */
#include "web/page_files.h"

#include <filesystem>

#include "players/player_store.h"
#include "players/roster.h"
#include "session/configuration.h"
#include "web/standings_json.h"
#include "web/standings_page.h"

namespace pool::web {
namespace {

constexpr std::string_view kDoorConfiguration = "POOL.CNF";

// An optional file of the door: "" when it is missing. false when it is
// there and cannot be read (reported).
bool read_if_there(bulletins::BulletinFiles& files, std::string_view name, std::string* bytes,
                   bool* there = nullptr) {
  bytes->clear();
  const bool exists = files.exists(name);
  if (there != nullptr) *there = exists;
  // A missing file counts as success with empty bytes; only a file that exists and fails to read
  // gives false.
  return !exists || files.read(name, bytes);
}

}  // namespace

bool read_page_sources(files::DoorFiles& door_files, bulletins::BulletinFiles& files,
                       PageSources* sources, std::string* error) {
  // Held until the function returns, so that all the reads below see one state of the files; the
  // pages are formatted and written after this hold has ended.
  const files::FileLock hold = door_files.lock(files::LockKind::shared);
  std::string configuration;
  if (!files.read(kDoorConfiguration, &configuration)) {
    *error = "POOL.CNF could not be read";
    return false;
  }
  std::string why;
  if (!session::parse_configuration(configuration, &sources->configuration, &why)) {
    *error = "POOL.CNF: " + why;
    return false;
  }
  const session::Configuration& config = sources->configuration;
  // Rankings handed in by the caller make the bulletins' bytes unnecessary, and those two strings
  // then stay empty. Unlike the files below, the bulletins are required when they are read.
  if (sources->rankings == nullptr &&
      (!files.read(config.scores_bulletin, &sources->scores_bulletin) ||
       !files.read(config.cash_bulletin, &sources->cash_bulletin))) {
    *error = "the standings files (POOL.CNF lines 7 and 8) could not be read";
    return false;
  }
  bool ok =
      read_if_there(files, "teams.vpm", &sources->teams) &&
      read_if_there(files, "lastweek.vpm", &sources->last_winner, &sources->last_week_known) &&
      read_if_there(files, "last.vpm", &sources->last_sentences) &&
      read_if_there(files, "points.vpm", &sources->last_points) &&
      read_if_there(files, sources->ledger_name, &sources->ledger) &&
      read_if_there(files, "hofpts.vpm", &sources->hall_points) &&
      read_if_there(files, "hofcash.vpm", &sources->hall_cash);
  if (!ok) {
    *error = "a file of the door's directory could not be read";
    return false;
  }
  // The players' picks are read only once they may be shown.
  if (config.lock_state.is(session::LockState::locked)) {
    // Before the lock the roster and records stay empty, and make_page_data tests the same lock
    // state before it uses them.
    sources->roster = players::read_roster(door_files);
    std::string pool;
    if (!read_if_there(files, players::kPlayerFile, &pool)) {
      *error = "pool.vpm could not be read";
      return false;
    }
    sources->records = records_of_pool(pool);
  }
  return true;
}

// "out/index.html" and "out/pool.json" give "pool.json". The directories are compared as written,
// not resolved, so "out" and "./out" count as different and give no link.
std::string json_link(const WebOutputs& outputs) {
  if (outputs.page.empty() || outputs.json.empty()) return "";
  const std::filesystem::path page(outputs.page);
  const std::filesystem::path json(outputs.json);
  if (page.parent_path() != json.parent_path()) return "";
  return json.filename().string();
}

bool write_web_outputs(files::DoorFiles& door_files, bulletins::BulletinFiles& files,
                       const WebOutputs& outputs, std::ostream& out,
                       const bulletins::Rankings* rankings) {
  PageSources sources;
  // Has to be set before the sources are read, since read_page_sources looks at it to decide
  // whether to read the bulletins.
  sources.rankings = rankings;
  std::string error;
  if (!read_page_sources(door_files, files, &sources, &error)) {
    out << "No web page written: " << error << ".\n" << std::flush;
    return false;
  }
  const PageData data = make_page_data(sources);
  // A damaged ledger costs only the chart; the outputs are still written.
  if (!data.chart.error.empty()) {
    out << "The chart is left out: " << data.chart.error << "\n" << std::flush;
  }
  bool written = true;
  if (!outputs.page.empty()) {
    out << "Writing the web page " << outputs.page << ".\n" << std::flush;
    written = files.write(outputs.page, format_standings_page(data, json_link(outputs)));
  }
  // The JSON is tried only if the page, when asked for, was written. A page already written stays
  // in place when the JSON then fails.
  if (written && !outputs.json.empty()) {
    out << "Writing the standings as JSON to " << outputs.json << ".\n" << std::flush;
    written = files.write(outputs.json, format_standings_json(data));
  }
  return written;
}

}  // namespace pool::web
