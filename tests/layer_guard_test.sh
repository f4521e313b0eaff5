#!/bin/bash
# The guard over what each layer includes: the real tree passes, and each
# fault planted in a small tree of its own is refused, by name.
#   layer_guard_test.sh CMAKE SOURCE_DIR
set -u
cmake=$1
source_dir=$2
guard=$source_dir/cmake/layer_guard.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

run() { "$cmake" -DQUINCE_GUARD_ROOT="$1" -P "$guard" 2>&1; }

if ! out=$(run "$source_dir"); then
    echo "the project's own tree is refused:"
    echo "$out"
    failures=$((failures + 1))
fi

# Each case: a file, its one line, and whether the guard must refuse it.
cases=(
    "shell/a.hpp|#include \"script/json.hpp\"|refused"
    "shell/a.cpp|#include <zlib.h>|refused"
    "shell/a.hpp|#include \"games/registry.hpp\"|refused"
    "shell/a.hpp|#  include <SDL.h>|refused"
    "games/x/a.cpp|#include \"play/session.hpp\"|refused"
    "games/x/a.cpp|#include <fontconfig/fontconfig.h>|refused"
    "games/x/a.cpp|#include <sys/file.h>|refused"
    "games/x/a.cpp|#include LATER|refused"
    "play/a.cpp|#include <SDL.h>|refused"
    "play/a.cpp|#include \"games/lines/tateti.hpp\"|refused"
    "play/a.cpp|#include \"script/json.hpp\"|refused"
    "play/a.cpp|#include \"games/registry.hpp\"|kept"
    "shell/a.hpp|#include <string_view>|kept"
    "games/x/a.cpp|#include \"shell/scene.hpp\"|kept"
    "games/x/a.cpp|#include \"games/x/a.hpp\"|kept"
    "play/a.cpp|#include <sys/file.h>|kept"
)
for case in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$case"
    tree=$work/tree
    rm -rf "$tree"
    mkdir -p "$tree/shell" "$tree/games" "$tree/play" "$(dirname "$tree/$file")"
    printf '#pragma once\n#include <vector>\n%s\n' "$line" >"$tree/$file"
    if out=$(run "$tree"); then got=kept; else got=refused; fi
    if [ "$got" != "$expected" ]; then
        echo "$file with '$line': $got, not $expected"
        echo "$out"
        failures=$((failures + 1))
    elif [ "$got" = refused ] && { ! grep -qF "$file" <<<"$out" ||
        { header=$(grep -o '[<"][^<">]*[>"]' <<<"$line"); [ -n "$header" ] && ! grep -qF "$header" <<<"$out"; }; }; then
        echo "$file with '$line' is refused without naming the file and what it includes:"
        echo "$out"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "the guard holds: ${#cases[@]} planted includes judged"
exit "$failures"
