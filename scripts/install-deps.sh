#!/bin/sh
# Installs the Debian packages the build, the tests and the fuzz harnesses
# need, where missing.
set -e
packages="cmake g++ make pkg-config libgtest-dev libgmock-dev libtelnet-dev libvterm-dev faketime clang libclang-rt-14-dev telnet tmux luit clang-tidy clang-format"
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
