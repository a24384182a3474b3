#!/bin/sh
# Installs the Debian packages the build, the tests and the fuzz harnesses
# need, where missing. luit comes with x11-utils on Debian 12: the package
# named luit there breaks x11-utils, which chromium needs, so installing it
# would remove chromium. chromium, tidy and python3-jsonschema check the
# board's web page (web/standings_page_browser_test.py).
set -e
packages="cmake g++ make pkg-config libgtest-dev libgmock-dev libtelnet-dev libvterm-dev faketime clang libclang-rt-14-dev telnet tmux x11-utils clang-tidy clang-format chromium tidy python3-jsonschema"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages:$missing" >&2
  echo "Install them with: sudo apt-get install$missing" >&2
  exit 1
fi
echo "Installing:$missing"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing > /dev/null
