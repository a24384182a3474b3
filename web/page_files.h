#pragma once
// Reads the door's files that the web page is made of (page_data.h), all
// under one shared hold of the lock between nodes, so that a weekly run on
// another node is seen whole or not at all, and writes the page and its
// JSON.

#include <ostream>
#include <string>

#include "bulletins/bulletin_files.h"
#include "files/door_files.h"
#include "web/page_data.h"

namespace pool::web {

// The files named by the door's configuration (POOL.CNF in the current
// directory) and the door's own files beside it. false when POOL.CNF cannot
// be read as the door's configuration (*error names the file and its
// fault) or a standings file cannot be read (reported on the console).
bool read_page_sources(files::DoorFiles& door_files, bulletins::BulletinFiles& files,
                       PageSources* sources, std::string* error);

struct WebOutputs {
  std::string page;  // the HTML page's file, "" for none
  std::string json;  // the JSON file's, "" for none
};

// Reads the sources and writes the outputs asked for, each whole (a
// temporary beside it renamed over it). rankings: the standings as this
// run's bulletins read them, under the same hold of the lock as this call
// (null: they are read here). false when nothing or not all could be
// written; what went wrong is on out.
bool write_web_outputs(files::DoorFiles& door_files, bulletins::BulletinFiles& files,
                       const WebOutputs& outputs, std::ostream& out,
                       const bulletins::Rankings* rankings = nullptr);

// The name the page links the JSON by: the JSON's file name when both lie
// in one directory, otherwise "" (no link).
std::string json_link(const WebOutputs& outputs);

}  // namespace pool::web
