#!/usr/bin/env bash
# Installs the build into a fresh prefix: exactly the program's files land there, the icons have the sizes
# their folders name, and the desktop entry and the AppStream description pass their validators.
# Usage: installed_files_test.sh BUILD_DIR APP_ID COMMAND (the desktop entry's name and the installed command)
set -euo pipefail
build=$1
id=$2
command=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
sizes=(16 22 24 32 48 64 128 256)
expected=$(
    {
        echo bin/$command
        echo share/applications/$id.desktop
        for size in "${sizes[@]}"; do echo share/icons/hicolor/${size}x${size}/apps/$id.png; done
        echo share/icons/hicolor/scalable/apps/$id.svg
        echo share/man/man1/$command.1
        echo share/metainfo/$id.metainfo.xml
    } | LC_ALL=C sort
)
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
passed=0
failed=0
check() { # NAME COMMAND...: one check, counted
    if "${@:2}"; then passed=$((passed + 1)); else echo "FAIL: $1"; failed=$((failed + 1)); fi
}

same_files() {
    [ "$installed" = "$expected" ] && return 0
    echo "The installed files differ from those expected (< expected, > installed):"
    diff <(echo "$expected") <(echo "$installed") || true
    return 1
}
check "exactly the expected files are installed" same_files
check "the program is executable" test -x "$prefix/bin/$command"

icon_size() { # SIZE: the installed icon is a PNG of SIZE x SIZE pixels
    [ "$(identify -format '%m %wx%h' "$prefix/share/icons/hicolor/$1x$1/apps/$id.png")" = "PNG $1x$1" ]
}
for size in "${sizes[@]}"; do check "the ${size} pixel icon is ${size} x ${size}" icon_size "$size"; done

check "the scalable icon is an SVG document" grep -q '^<svg ' "$prefix/share/icons/hicolor/scalable/apps/$id.svg"
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/$id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
