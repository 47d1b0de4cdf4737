# The .deb as a player gets it: CPack makes it from a build folder, it is unpacked into a temporary
# root (dpkg -x) and the game that the desktop entry starts plays headless from another folder.
#   bash tests/package/deb_package.sh CPACK BUILD_DIR [EMULATOR...]
# A cross build passes its emulator (qemu-user): the unpacked binary runs under it.
set -euo pipefail
CPACK=${1:?usage: $0 CPACK BUILD_DIR [EMULATOR...]}
BUILD=${2:?usage: $0 CPACK BUILD_DIR [EMULATOR...]}
shift 2
EMU=("$@")
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
unset DASHLIGHT_ASSETS

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
need() { command -v "$1" >/dev/null || fail "$1 is missing: run scripts/install-deps --test"; }
need dpkg-deb
need desktop-file-validate
need appstreamcli

"$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$TMP/out" >"$TMP/cpack.log" 2>&1 ||
  { cat "$TMP/cpack.log" >&2; fail "cpack failed"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
arch=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
[[ -n "$arch" ]] || arch=$(dpkg --print-architecture)
deb="$TMP/out/dashlight_${version}_${arch}.deb"
[[ -f "$deb" ]] || fail "no $(basename "$deb"); cpack made: $(ls "$TMP/out")"

# Dependencies are read off the binary by dpkg-shlibdeps; the font is the one added by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libbox2d2 libstdc++6 libc6 \
  fonts-dejavu-core; do
  [[ ",$depends," == *[,\ ]"$lib"[\ ,\(]* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$depends" != *-dev* ]] || fail "Depends names a development package: $depends"
[[ "$(dpkg-deb -f "$deb" Architecture)" == "$arch" ]] || fail "Architecture is not $arch"

# Everything lands under /usr, and only the game's own program in bin/.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$TMP/files"
grep -qv '^usr/' "$TMP/files" && fail "files outside /usr: $(grep -v '^usr/' "$TMP/files" | head -3)"
[[ "$(grep '^usr/bin/.' "$TMP/files")" == "usr/bin/dashlight" ]] || fail "bin/ holds: $(grep '^usr/bin/.' "$TMP/files")"

root="$TMP/root"
dpkg -x "$deb" "$root"
id=org.dashlight.Dashlight
for f in usr/share/dashlight/scenes/scenes.json usr/share/applications/$id.desktop \
  usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/man/man6/dashlight.6.gz; do
  [[ -s "$root/$f" ]] || fail "the package has no $f"
done
# Each PNG icon is as large as the folder it sits in says (width and height from the PNG header).
for size in 64 128 256 512; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ -s "$png" ]] || fail "no ${size}x${size} icon"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "$w $h" == "$size $size" ]] || fail "the ${size}x${size} icon is ${w}x${h}"
done
zcat "$root/usr/share/man/man6/dashlight.6.gz" | grep -q '^\.TH DASHLIGHT 6' || fail "the man page has no title line"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$TMP/appstream.log" 2>&1 ||
  { cat "$TMP/appstream.log" >&2; fail "the AppStream metadata does not validate"; }
meta="$root/usr/share/metainfo/$id.metainfo.xml"
for want in '<control>touch</control>' '<control>pointing</control>' '<display_length compare="ge">360</display_length>' \
  "<release version=\"$version\""; do
  grep -qF "$want" "$meta" || fail "the metadata lacks $want"
done
grep -o '<image>[^<]*</image>' "$meta" | sed 's|.*/\([^/<]*\)</image>|\1|' >"$TMP/shots"
[[ -s "$TMP/shots" ]] || fail "the metadata names no screenshot"
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")
while read -r shot; do
  [[ -f "$src/docs/screenshots/$shot" ]] || fail "screenshot $shot is not in docs/screenshots/"
done <"$TMP/shots"

# The desktop entry's command, found on the PATH of the unpacked root, from a folder far from both
# the build and the root.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
[[ "$exec_line" == "dashlight" ]] || fail "the desktop entry starts \"$exec_line\""
mkdir -p "$TMP/elsewhere"
play() {  # play ROOT OUT ERR ARGS...
  local r=$1 out=$2 err=$3
  shift 3
  set +e
  (cd "$TMP/elsewhere" && PATH="$r/usr/bin:$PATH" DASHLIGHT_DATA_DIR="$TMP/data" \
    "${EMU[@]}" "$(PATH="$r/usr/bin" command -v "$exec_line")" "$@" >"$out" 2>"$err")
  RC=$?
  set -e
}
play "$root" "$TMP/run.out" "$TMP/run.err" --headless --autoplay --seed 5 --frames 400
((RC == 0)) || { cat "$TMP/run.err" >&2; fail "the installed game exited $RC"; }
summary=$(tail -n 1 "$TMP/run.out")
[[ "$summary" == *'"frames":400'* ]] || fail "the installed game did not play 400 frames: $summary"
[[ "$summary" == *'"errors":0'* ]] || fail "the installed game logged errors: $summary"

# It read the assets it was installed with, not the source tree's: a copy of the root with a broken
# scene list fails, naming the file in that copy.
cp -a "$root" "$TMP/broken"
echo '{' >"$TMP/broken/usr/share/dashlight/scenes/scenes.json"
play "$TMP/broken" "$TMP/broken.out" "$TMP/broken.err" --headless --frames 5
((RC != 0)) || fail "a broken installed scene list went unnoticed"
grep -qF "$TMP/broken/usr/share/dashlight/scenes/scenes.json" "$TMP/broken.err" ||
  { cat "$TMP/broken.err" >&2; fail "the error does not name the installed scene list"; }
echo "package: $(basename "$deb") ok ($(wc -l <"$TMP/files") entries)"
