#!/bin/sh
# The local try-out of `make demo`: lays out PLAY_DIR from the sample
# installation, says what was laid out and how the door is driven, waits for
# Enter (the door's first screen clears the terminal) and starts the door
# there as a LOCAL session.
#
#   sh scripts/start-demo.sh DOOR_PROGRAM PLAY_DIR
set -eu

[ $# -eq 2 ] || { echo "usage: start-demo.sh DOOR_PROGRAM PLAY_DIR" >&2; exit 1; }
door=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
play=$2
top=$(cd "$(dirname "$0")/.." && pwd)

sh "$top/scripts/lay-out-play.sh" "$top/sample" "$play"
cat <<'TEXT'

In the door a command is a letter and Enter: P picks this week's games,
R shows the rankings, H the help, Q leaves. N picks next week's games
early, L shows last week's results; D is the sysop's maintenance menu
(R there enters the results and runs the week). After a run,
`make bulletins` turns the standings into bulletins in the play directory.
TEXT
printf 'Press Enter to start the door: '
read -r _ || true
cd "$play"
exec "$door" pool.cnf . LOCAL
