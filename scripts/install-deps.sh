#!/bin/sh
# Installs the Debian packages the build, the tests and the fuzz harnesses
# need, where missing. chromium, tidy and python3-jsonschema check the
# board's web page (web/standings_page_browser_test.py). The try-out test
# runs telnet under luit 2 for code page 437; on Debian 12 the package luit
# (luit 2) breaks x11-utils, which chromium needs, and x11-utils' own older
# luit knows no CP437: so luit 2's program alone is taken from its Debian
# package to /usr/local/bin/luit, and the package is not installed.
set -e
luit2=/usr/local/bin/luit
luit2_ok() { "$luit2" -list 2>/dev/null | grep -q '^ *CP437:'; }
packages="cmake g++ make pkg-config libgtest-dev libgmock-dev libtelnet-dev libvterm-dev faketime clang libclang-rt-14-dev telnet tmux x11-utils clang-tidy clang-format chromium tidy python3-jsonschema"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && luit2_ok && exit 0
if [ "$(id -u)" -ne 0 ]; then
  [ -n "$missing" ] && echo "Missing Debian packages:$missing" >&2 &&
    echo "Install them with: sudo apt-get install$missing" >&2
  luit2_ok || echo "Missing $luit2 (luit 2): run this script as root" >&2
  exit 1
fi
apt-get update -qq
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing > /dev/null
fi
if ! luit2_ok; then
  echo "Installing: $luit2 from Debian's luit package"
  work=$(mktemp -d)
  chmod 755 "$work"  # apt downloads as its own user
  (cd "$work" && apt-get download -qq luit > /dev/null)
  dpkg-deb -x "$work"/luit_*.deb "$work/files"
  install -m 755 "$work/files/usr/bin/luit" "$luit2"
  rm -rf "$work"
fi
