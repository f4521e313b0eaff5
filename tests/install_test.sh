#!/usr/bin/env bash
# Installs the app into a temporary prefix, moves that prefix elsewhere, and
# runs the installed app's screenshot from another working folder: the picture
# must be the build tree's, byte for byte, and must change without the app's
# pictures (so they really were found where the app was installed). Then the
# desktop entry and the AppStream file are validated as the desktop reads them.
#   install_test.sh BUILD_DIR APP
set -euo pipefail
build=$1 app=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved
mkdir "$work/elsewhere"
cd "$work/elsewhere"

"$app" --screenshot "$work/built.png" --scene Veintiuno
# In bin/, or in games/ where the build is made for Debian.
installed=
for candidate in "$prefix"/bin/quince "$prefix"/games/quince; do
  [ -x "$candidate" ] && installed=$candidate
done
[ -n "$installed" ] || { echo "no quince in $prefix/bin or $prefix/games"; exit 1; }
"$installed" --screenshot "$work/installed.png" --scene Veintiuno
cmp "$work/built.png" "$work/installed.png" || {
  echo "the installed app draws another picture than the one in the build tree"; exit 1; }
rm "$prefix/share/quince/ficha.png"
"$installed" --screenshot "$work/without.png" --scene Veintiuno 2>/dev/null
if cmp -s "$work/installed.png" "$work/without.png"; then
  echo "the picture does not change without the installed pictures: they were found elsewhere"
  exit 1
fi
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh --test installs it)"; exit 1; }
done
desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml >/dev/null || \
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
echo "installed, moved and started from elsewhere: the same picture; desktop entry and AppStream valid"
