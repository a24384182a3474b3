#!/bin/sh
# Checks that the sources and the libraries run down the layers of
# scripts/layers.txt: to the file's own folder or to a layer below its own,
# never up nor sideways.
#
# Includes: every #include "folder/..." and every #include <folder/...> that
# names a project folder (the same dependency either way; <vector>,
# <gtest/gtest.h> and the other headers of the system are left alone). Tests
# may also include the harness in testing/, and only tests include test
# fixtures (a folder's testing/ subfolder, or the harness). An include path
# with a .. in it, in either form, climbs out of the folders and is a fault.
#
# Links: every library a folder's CMakeLists.txt links (the DEPS and
# TEST_DEPS of pool_library, target_link_libraries, pool_fuzzer) that is a
# library of the project (one named by add_library or pool_library in a
# folder's CMakeLists.txt; PkgConfig::..., GTest::... and system libraries
# are left alone) follows the same rule: a test program (a target named
# *_test, or a pool_library's TEST_DEPS) may also link the harness, code that
# is not a test never does. Links through a variable or a generator
# expression (${...}, $<...>) are not followed.
#
# Namespaces: the code of each folder lives in pool::FOLDER (its tests and
# fixtures may use pool::FOLDER::testing); every named namespace a source
# opens is one of the two. Anonymous namespaces and aliases
# (namespace x = ...;) are left alone.
#
# Every folder with a CMakeLists.txt must have a layer, and every folder
# named there must exist.
#
#   sh scripts/check-layers.sh [SOURCE_DIR]
#
# Prints one line per fault, naming the file and line, and exits 1 when there
# was any.
set -u
export LC_ALL=C

top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
layers=$top/scripts/layers.txt
[ -f "$layers" ] || { echo "check-layers: no $layers" >&2; exit 1; }
cd "$top" || exit 1

folders=$(for f in */CMakeLists.txt; do [ -f "$f" ] && dirname "$f"; done)
sources=$(for d in $folders; do find "$d" \( -name '*.cc' -o -name '*.h' \) -type f; done | sort)
cmakes=$(for d in $folders; do echo "$d/CMakeLists.txt"; done)

{
  for d in $folders; do echo "FOLDER $d"; done
  # Every line of the folders' CMakeLists.txt, as "CMAKE path:line:text".
  [ -n "$cmakes" ] && grep -Hn '' $cmakes | sed 's/^/CMAKE /'
  # Every include of either form, as "path:line:text"; a file without any
  # gives nothing.
  [ -n "$sources" ] && grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' $sources
  # Every named namespace opened, as "NAMESPACE path:line:text".
  [ -n "$sources" ] && grep -HnE '^[[:space:]]*(inline[[:space:]]+)?namespace[[:space:]]+[A-Za-z_][A-Za-z_0-9:]*[[:space:]]*([{]|$)' $sources |
    sed 's/^/NAMESPACE /'
} | awk -v layers="$layers" '
  function fault(text) { print text; faults++ }
  # Splits "path:line:text" into path, at and text.
  function split_grep(record,    colon, rest) {
    colon = index(record, ":"); path = substr(record, 1, colon - 1); rest = substr(record, colon + 1)
    colon = index(rest, ":"); at = substr(rest, 1, colon - 1); text = substr(rest, colon + 1)
  }
  function own_folder(p,    parts) { split(p, parts, "/"); return parts[1] }
  function is_test_target(name) { return name ~ /_test$/ }
  # Records that a target of the CMakeLists.txt at path links lib on line
  # line_at; as_test: the target is a test program.
  function add_link(lib, as_test, line_at) {
    if (lib ~ /[$]/ || lib ~ /^-/ || lib ~ /::/) return
    links++
    link_path[links] = path; link_at[links] = line_at; link_lib[links] = lib
    link_test[links] = as_test || own_folder(path) == "testing"
  }
  # One whole command of a CMakeLists.txt: cmd, its arguments args[1..nargs]
  # and the line of each, args_at[].
  function command_done(    i, kind) {
    if ((cmd == "add_library" || cmd == "pool_library") && nargs >= 1 && args[1] !~ /[$]/)
      library[args[1]] = own_folder(path)
    if (cmd == "pool_library") {
      kind = ""
      for (i = 2; i <= nargs; i++) {
        if (args[i] == "DEPS" || args[i] == "TEST_DEPS") kind = args[i]
        else if (kind != "") add_link(args[i], kind == "TEST_DEPS", args_at[i])
      }
    } else if (cmd == "target_link_libraries" || cmd == "pool_fuzzer") {
      for (i = 2; i <= nargs; i++)
        if (args[i] !~ /^(PUBLIC|PRIVATE|INTERFACE|LINK_PUBLIC|LINK_PRIVATE|LINK_INTERFACE_LIBRARIES|debug|optimized|general)$/)
          add_link(args[i], is_test_target(args[1]), args_at[i])
    }
  }
  # Feeds one line of a CMakeLists.txt to the command reader: a command is a
  # name, "(", its arguments (over as many lines as it takes) and the ")"
  # that closes it.
  function read_cmake(line,    out, q, n, words, i, w) {
    # Quoted arguments become one word: no blank, parenthesis or # of theirs
    # counts.
    out = ""
    while (match(line, /"[^"]*"/)) {
      q = substr(line, RSTART + 1, RLENGTH - 2)
      gsub(/[() \t#]/, "_", q)
      out = out substr(line, 1, RSTART - 1) " " q " "
      line = substr(line, RSTART + RLENGTH)
    }
    line = out line
    sub(/#.*/, "", line)
    gsub(/\(/, " ( ", line); gsub(/\)/, " ) ", line)
    n = split(line, words, /[ \t]+/)
    for (i = 1; i <= n; i++) {
      w = words[i]
      if (w == "") continue
      if (depth == 0) {
        if (w == "(" && pending != "") { cmd = tolower(pending); nargs = 0; depth = 1; pending = ""; continue }
        pending = w == "(" || w == ")" ? "" : w
        continue
      }
      if (w == "(") { depth++; continue }
      if (w == ")") {
        if (--depth == 0) command_done()
        continue
      }
      nargs++; args[nargs] = w; args_at[nargs] = at
    }
  }
  BEGIN {
    level = 0
    while ((getline line < layers) > 0) {
      sub(/#.*/, "", line)
      n = split(line, names, /[ \t]+/)
      if (line ~ /^[ \t]*$/) continue
      level++
      for (i = 1; i <= n; i++) {
        if (names[i] == "") continue
        if (names[i] in layer) fault("scripts/layers.txt: " names[i] " is named twice")
        layer[names[i]] = level
      }
    }
  }
  $1 == "FOLDER" {
    present[$2] = 1
    if (!($2 in layer)) fault($2 "/: folder has no layer in scripts/layers.txt")
    next
  }
  $1 == "NAMESPACE" {
    split_grep(substr($0, 11))
    name = text
    sub(/^[ \t]*(inline[ \t]+)?namespace[ \t]+/, "", name); sub(/[ \t{].*$/, "", name)
    own = own_folder(path)
    if (name != "pool::" own && name != "pool::" own "::testing")
      fault(path ":" at ": namespace " name ": the code of " own "/ lives in pool::" own " (or pool::" own "::testing)")
    next
  }
  $1 == "CMAKE" {
    split_grep(substr($0, 7))
    if (path != cmake_path) { cmake_path = path; depth = 0; pending = "" }
    read_cmake(text)
    next
  }
  {
    # path:line:#include "target" or path:line:#include <target>
    split_grep($0)
    target = text; sub(/^[^"<]*["<]/, "", target)
    angle = text ~ /^[^"<]*</
    if (angle) sub(/>.*$/, "", target)
    else sub(/".*$/, "", target)
    shown = angle ? "<" target ">" : target
    if (("/" target "/") ~ /\/\.\.\//) {
      fault(path ":" at ": includes " shown ": a path with .. climbs out of the folders"); next
    }
    split(path, own_parts, "/"); own = own_parts[1]
    if (!(own in layer)) next  # its folder is reported already
    own_test = path ~ /_test\.cc$/ || own == "testing" || own_parts[2] == "testing"
    split(target, parts, "/"); lib = parts[1]
    # An angle include is one of the project only when it names a folder.
    if (angle && (index(target, "/") == 0 || !(lib in layer || lib in present))) next
    if (index(target, "/") == 0) {
      fault(path ":" at ": includes \"" target "\" without its folder"); next
    }
    if (!(lib in layer)) {
      fault(path ":" at ": includes " shown ": " lib "/ has no layer in scripts/layers.txt"); next
    }
    fixture = lib == "testing" || parts[2] == "testing"
    if (fixture && !own_test) {
      fault(path ":" at ": includes " shown ": a test fixture, in code that is not a test"); next
    }
    if (lib == own) next
    if (lib == "testing" && own_test) next
    if (layer[lib] < layer[own]) next
    how = layer[lib] == layer[own] ? "on the same layer as" : "above"
    fault(path ":" at ": includes " shown ": " lib "/ is " how " " own "/ (scripts/layers.txt)")
  }
  END {
    for (i = 1; i <= links; i++) {
      lib = link_lib[i]
      if (!(lib in library)) continue  # not a library of the project
      from = link_path[i] ":" link_at[i] ": links " lib
      own = own_folder(link_path[i]); folder = library[lib]
      if (!(own in layer) || !(folder in layer)) continue  # reported already
      if (folder == "testing" && !link_test[i]) {
        fault(from ": the test harness, in a target that is not a test"); continue
      }
      if (folder == own) continue
      if (folder == "testing") continue
      if (layer[folder] < layer[own]) continue
      how = layer[folder] == layer[own] ? "on the same layer as" : "above"
      fault(from ": " folder "/ is " how " " own "/ (scripts/layers.txt)")
    }
    for (name in layer) if (!(name in present)) fault("scripts/layers.txt: " name "/ is not a folder with a CMakeLists.txt")
    if (faults) { print faults " layer fault(s)"; exit 1 }
  }
'
