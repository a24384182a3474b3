#!/bin/sh
# Screenshots of the board's web page as a wide screen and a phone show it:
#   sh scripts/page-screenshots.sh PAGE.html OUTDIR
# writes OUTDIR/standings-1280.png (1280 pixels wide) and
# OUTDIR/standings-375.png (375 wide), each tall enough for a season's page,
# with Debian's chromium, headless, in a fresh profile that is removed after.
set -e
[ $# -eq 2 ] || { echo "usage: sh scripts/page-screenshots.sh PAGE.html OUTDIR" >&2; exit 2; }
page=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -f "$page" ] || { echo "page-screenshots: no page $1" >&2; exit 1; }
mkdir -p "$2"
out=$(cd "$2" && pwd)
browser=$(command -v chromium || true)
[ -n "$browser" ] || { echo "page-screenshots: chromium is not installed" >&2; exit 1; }
sandbox=""
[ "$(id -u)" -eq 0 ] && sandbox="--no-sandbox"
for size in 1280,1800 375,3400; do
  width=${size%,*}
  profile=$(mktemp -d)
  "$browser" --headless --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" $sandbox --hide-scrollbars --window-size="$size" \
    --screenshot="$out/standings-$width.png" "file://$page" > /dev/null 2>&1 || {
    rm -rf "$profile"
    echo "page-screenshots: chromium failed at $width pixels" >&2
    exit 1
  }
  rm -rf "$profile"
done
echo "$out/standings-1280.png $out/standings-375.png"
