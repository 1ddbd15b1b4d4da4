#!/usr/bin/env bash
# check-install.sh BUILD_DIR EDITOR...: installs the build into a scratch prefix and checks what a
# user's system gets: each program linked in bin with its data beside it in lib/wright, a desktop
# entry that validates and an icon for each editor, the MIME types, and a wright that runs there.
set -euo pipefail
build=$1
shift
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v desktop-file-validate >/dev/null ||
    fail "desktop-file-validate is missing (apt-get install desktop-file-utils)"

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in wright "$@"; do
    [ -L "$prefix/bin/$program" ] || fail "bin/$program is not a link"
    [ "$(readlink -f "$prefix/bin/$program")" = "$(readlink -f "$prefix/lib/wright/$program")" ] ||
        fail "bin/$program does not lead to lib/wright/$program"
    [ -x "$prefix/lib/wright/$program" ] || fail "lib/wright/$program is not a program"
done
for folder in Junk Rally Gravity; do
    [ -d "$prefix/lib/wright/$folder" ] || fail "the data folder $folder is not beside the programs"
done

entries=0
for editor in "$@"; do
    entry="$prefix/share/applications/$editor.desktop"
    [ -f "$entry" ] || fail "no desktop entry for $editor"
    desktop-file-validate "$entry" || fail "$editor.desktop does not validate"
    grep -qx "Exec=$editor\( %f\)\?" "$entry" || fail "$editor.desktop does not start $editor"
    grep -qx "Icon=$editor" "$entry" || fail "$editor.desktop names another icon"
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$editor.svg" ] || fail "no icon for $editor"
    entries=$((entries + 1))
done
[ "$(ls "$prefix/share/applications" | wc -l)" -eq "$entries" ] || fail "a desktop entry for no editor"

mime="$prefix/share/mime/packages/wright-mime.xml"
[ -f "$mime" ] || fail "no MIME types"
if command -v update-mime-database >/dev/null; then
    # Builds the lookup tables a desktop uses; a malformed file fails here.
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "the MIME types do not build"
    for glob in junk track 2do grav; do
        grep -q "application/x-qurzo-$glob:\*\.$glob" "$prefix/share/mime/globs" ||
            fail "no MIME type for *.$glob"
    done
fi

# The installed checker works from the installed tree, on the installed samples.
out=$("$prefix/bin/wright" check "$prefix/lib/wright") || fail "wright check on the samples: $out"
case "$out" in
*"no faults."*) ;;
*) fail "wright check on the samples said: $out" ;;
esac
echo "install checked: $# editors and wright"
