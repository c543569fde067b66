#!/bin/sh
# Runs a command under a virtual X display of its own: starts Xvfb on a free
# display number (the server picks it and reports it, so parallel runs never
# collide), runs the command with DISPLAY set, and stops the server again.
# The screen is large enough for the window fitting cases.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/bdsdisplay.XXXXXX") || exit 1
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$dir/display" 2>"$dir/log" &
pid=$!
tries=0
while [ ! -s "$dir/display" ]; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -ge 300 ]; then
        echo "the virtual display did not start:" >&2
        cat "$dir/log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY
"$@"
