#!/usr/bin/env bash
# The app at rest: for each scene, opened in a window on a virtual X display
# (Xvfb) of its own and left alone, the wake-ups a second (voluntary context
# switches of all its threads, each a return from a sleep) and the CPU it used,
# over SECONDS after it has settled. No input arrives, so a scene without a
# text field should wake up never and use nothing.
#
#   bench/idle.sh [BUILD_DIR] [SECONDS] [SCENE ...]
#
# Scenes run side by side; without names, every scene of the app. The count
# starts SETTLE seconds (2 unless set) after the start: a field's caret blinks
# for the first ten seconds without a key (SETTLE=12 leaves that out).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
shift $(( $# > 2 ? 2 : $# ))
app=$build/frontend/sdl/quince
[ -x "$app" ] || { echo "idle.sh: no app at $app; build it first" >&2; exit 2; }
scenes=("$@")
if [ ${#scenes[@]} -eq 0 ]; then
    scenes=(Intro Tateti Tateti5 CuLinea MolinoOri Molino Reversi Papa Veintiuno Solito UnoSolo
            Luces Numero4 MayorMenor MasMenos Preso)
fi
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Voluntary context switches of every thread, and user plus system ticks.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }

declare -A app_of
for scene in "${scenes[@]}"; do
    mkdir -p "$work/$scene/data"
    exec 3>"$work/$scene/display"
    Xvfb -displayfd 3 -screen 0 600x900x24 -nolisten tcp >"$work/$scene/xvfb.log" 2>&1 &
    pids+=($!)
    exec 3>&-
done
for scene in "${scenes[@]}"; do
    for _ in $(seq 100); do [ -s "$work/$scene/display" ] && break; sleep 0.05; done
    DISPLAY=:$(head -n1 "$work/$scene/display") "$app" --renderer software \
        --data "$work/$scene/data" --scene "$scene" >"$work/$scene/app.log" 2>&1 &
    app_of[$scene]=$!
    pids+=($!)
done
sleep "${SETTLE:-2}" # the first frame, and the frames after it that settle
declare -A s0 t0
for scene in "${scenes[@]}"; do
    s0[$scene]=$(switches "${app_of[$scene]}")
    t0[$scene]=$(ticks "${app_of[$scene]}")
done
sleep "$seconds"
hz=$(getconf CLK_TCK)
printf '%-12s %14s %8s\n' scene "wake-ups / s" "CPU %"
for scene in "${scenes[@]}"; do
    s=$(switches "${app_of[$scene]}")
    t=$(ticks "${app_of[$scene]}")
    awk -v s=$((s - s0[$scene])) -v t=$((t - t0[$scene])) -v d="$seconds" -v hz="$hz" -v n="$scene" \
        'BEGIN { printf "%-12s %14.2f %8.1f\n", n, s / d, 100 * t / hz / d }'
done
