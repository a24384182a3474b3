#!/bin/sh
# Checks that every #include "folder/..." of the sources runs down the
# layers of scripts/layers.txt: to the file's own folder or to a layer below
# its own, never up nor sideways; tests may also include the harness in
# testing/, and only tests include test fixtures (a folder's testing/
# subfolder, or the harness). Every folder with a CMakeLists.txt must have a
# layer, and every folder named there must exist.
#
#   sh scripts/check-layers.sh [SOURCE_DIR]
#
# Prints one line per fault and exits 1 when there was any.
set -u
export LC_ALL=C

top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
layers=$top/scripts/layers.txt
[ -f "$layers" ] || { echo "check-layers: no $layers" >&2; exit 1; }
cd "$top" || exit 1

folders=$(for f in */CMakeLists.txt; do [ -f "$f" ] && dirname "$f"; done)
sources=$(for d in $folders; do find "$d" \( -name '*.cc' -o -name '*.h' \) -type f; done | sort)

{
  for d in $folders; do echo "FOLDER $d"; done
  # Every quoted include, as "path:line:text"; a file without any gives nothing.
  [ -n "$sources" ] && grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $sources
} | awk -v layers="$layers" '
  function fault(text) { print text; faults++ }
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
  {
    # path:line:#include "target"
    colon = index($0, ":"); path = substr($0, 1, colon - 1); rest = substr($0, colon + 1)
    colon = index(rest, ":"); at = substr(rest, 1, colon - 1); text = substr(rest, colon + 1)
    target = text; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    split(path, own_parts, "/"); own = own_parts[1]
    if (!(own in layer)) next  # its folder is reported already
    own_test = path ~ /_test\.cc$/ || own == "testing" || own_parts[2] == "testing"
    if (index(target, "/") == 0) {
      fault(path ":" at ": includes \"" target "\" without its folder"); next
    }
    split(target, parts, "/"); lib = parts[1]
    if (!(lib in layer)) {
      fault(path ":" at ": includes " target ": " lib "/ has no layer in scripts/layers.txt"); next
    }
    fixture = lib == "testing" || parts[2] == "testing"
    if (fixture && !own_test) {
      fault(path ":" at ": includes " target ": a test fixture, in code that is not a test"); next
    }
    if (lib == own) next
    if (lib == "testing" && own_test) next
    if (layer[lib] < layer[own]) next
    how = layer[lib] == layer[own] ? "on the same layer as" : "above"
    fault(path ":" at ": includes " target ": " lib "/ is " how " " own "/ (scripts/layers.txt)")
  }
  END {
    for (name in layer) if (!(name in present)) fault("scripts/layers.txt: " name "/ is not a folder with a CMakeLists.txt")
    if (faults) { print faults " include fault(s)"; exit 1 }
  }
'
