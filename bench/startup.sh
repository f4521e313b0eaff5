#!/usr/bin/env bash
# The app's start-up against the floor: exec to a mapped window and to the first
# finished frame, and peak memory, as medians of runs taken in turn on one
# virtual X display (Xvfb), with SDL's software renderer as on a machine
# without a GPU.
#
#   bench/startup.sh [BUILD_DIR] [RUNS] [SCENE]
#
# BUILD_DIR holds a built app (default: build); the floor program and the
# probe are compiled into BUILD_DIR/bench-startup. Needs Xvfb, and the X11 and
# SDL2 development files.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-21}
scene=${3:-Intro}
app=$build/frontend/sdl/quince
[ -x "$app" ] || { echo "startup.sh: no app at $app; build it first" >&2; exit 2; }
out=$build/bench-startup
mkdir -p "$out"
# The floor is built as the app is: optimised, linked to SDL alone.
c++ -O2 -std=c++20 "$here/floor.cpp" -o "$out/floor" $(pkg-config --cflags --libs sdl2)
c++ -O2 -std=c++20 "$here/first_frame.cpp" -o "$out/first_frame" $(pkg-config --cflags --libs x11)

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 600x900x24 -fbdir "$work" -nocursor -nolisten tcp \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
mkdir -p "$work/data"
"$out/first_frame" "$work/Xvfb_screen0" "$runs" \
    floor "$out/floor" \
    quince "$app --renderer software --data $work/data --scene $scene"
