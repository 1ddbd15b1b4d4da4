#!/usr/bin/env bash
# check-install.sh BUILD_DIR EDITOR...: installs the build into a scratch prefix and checks what a
# user's system gets: each program linked in bin with its data beside it in lib/wright, a desktop
# entry that validates and an icon for each editor, the MIME types, and a wright that runs there.
# Then an ordinary user, who may not write the installed tree, starts the editors: they must make the
# user's own data folders with copies of the samples, and never replace what the user changed there.
# As root (CI), that user is nobody, through setpriv; otherwise the installed tree is made read-only.
set -euo pipefail
build=$1
shift
prefix=$(mktemp -d)
home=$(mktemp -d)
trap 'chmod -R u+w "$prefix" 2>/dev/null; rm -rf "$prefix" "$home"' EXIT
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

# ---- an ordinary user of the installed suite ----
lib="$prefix/lib/wright"
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || fail "setpriv is missing (apt-get install util-linux)"
    chmod 755 "$prefix" # mktemp makes it private to root
    chown 65534:65534 "$home"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
    chmod -R a-w "$lib"
    as_user=()
fi
[ "$("${as_user[@]}" sh -c '[ -w "$1" ] && echo writable || echo locked' sh "$lib")" = locked ] ||
    fail "the user of the check can write the installed tree"
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
[ "$(id -u)" -ne 0 ] || chown 65534:65534 "$home/runtime"
installed=$(cd "$lib" && find . | sort | md5sum)
user="$home/Documents/Qurzo"

# user_run WAIT_FOR EDITOR: starts the installed editor as the user, headless, and ends it once
# WAIT_FOR exists (the editor makes the user's folders before its window shows).
user_run() {
    local wait_for=$1 editor=$2 log="$home/$2.log" pid tries=0
    env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=detect_leaks=0 "${as_user[@]}" "$prefix/bin/$editor" >"$log" 2>&1 &
    pid=$!
    until [ -e "$wait_for" ]; do
        kill -0 "$pid" 2>/dev/null || fail "$editor run by a user ended at start: $(cat "$log")"
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || { kill "$pid"; fail "$editor run by a user made no $wait_for: $(cat "$log")"; }
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

first=$1
last=${!#}
user_run "$user" "$first"
for folder in Junk Rally Gravity; do
    diff -r "$lib/$folder" "$user/$folder" >/dev/null || fail "$user/$folder does not hold the samples"
done
for mesh in "$lib"/*.2do; do
    cmp -s "$mesh" "$user/$(basename "$mesh")" || fail "the sample mesh $(basename "$mesh") was not copied"
done
[ ! -e "$user/TrackEdit.txt" ] || fail "the help text was copied: it belongs beside the program"
out=$(env -i PATH="$PATH" HOME="$home" ASAN_OPTIONS=detect_leaks=0 "${as_user[@]}" "$prefix/bin/wright" check "$user") ||
    fail "wright check on the user's copies: $out"

# The user's work stays: a changed sample is not replaced, a data folder thrown away comes back.
track=$(cd "$user/Rally" && ls | head -n 1)
"${as_user[@]}" sh -c 'printf "mine" >"$1" && rm -r "$2"' sh "$user/Rally/$track" "$user/Gravity"
user_run "$user/Gravity" "$last"
[ "$(cat "$user/Rally/$track")" = mine ] || fail "a later start replaced the user's $track"
diff -r "$lib/Gravity" "$user/Gravity" >/dev/null || fail "the Gravity folder came back without its samples"
[ "$(cd "$lib" && find . | sort | md5sum)" = "$installed" ] || fail "an editor changed the installed tree"

echo "install checked: $# editors and wright, and an ordinary user's own data folders"
