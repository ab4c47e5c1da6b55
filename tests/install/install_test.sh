#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a package would hold: the files,
# the desktop entry and AppStream description (validated), the file types, and that the
# installed quadrill-cli and quadrill run from there and find their data.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The layout the build was configured for (a package sets /usr and, on Debian, games).
cached() { grep "^$1:" "$build/CMakeCache.txt" | cut -d= -f2-; }
prefix=$(cached CMAKE_INSTALL_PREFIX)
bindir=$(cached CMAKE_INSTALL_BINDIR)
root=$work/root
DESTDIR=$root cmake --install "$build" >/dev/null
share=$root$prefix/share
bin=$root$prefix/$bindir

# The files of the installation.
for f in "$bin/quadrill" "$bin/quadrill-cli" "$share/quadrill/Backgrounds/Default.jpg" \
         "$share/applications/quadrill.desktop" "$share/mime/packages/quadrill.xml" \
         "$share/metainfo/io.github.kelvarin.Quadrill.metainfo.xml" "$share/man/man6/quadrill.6.gz" \
         "$share/man/man6/quadrill-cli.6.gz" "$share/doc/quadrill/copyright" "$share/doc/quadrill/changelog.gz"; do
  [ -f "$f" ] || fail "${f#"$root"} is not installed"
done
grep -qx "Exec=$prefix/$bindir/quadrill %F" "$share/applications/quadrill.desktop" ||
  fail "the desktop entry does not start the installed program"
samples=$(find "$share/quadrill/Puzzles" -name '*.jcd' | wc -l)
[ "$samples" -ge 30 ] || fail "only $samples sample puzzles are installed"
gzip -dc "$share/man/man6/quadrill.6.gz" | grep -q '^\.TH QUADRILL 6' || fail "the manual of quadrill is not a manual page"

# The desktop entry and the AppStream description pass their validators.
desktop-file-validate "$share/applications/quadrill.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/io.github.kelvarin.Quadrill.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"

# Every file type is in the mime package, the desktop entry and the description alike, and has
# its icon at every size.
types=$(grep -o 'mime-type type="[^"]*"' "$share/mime/packages/quadrill.xml" | cut -d'"' -f2 | sort)
[ "$(echo "$types" | wc -l)" -eq 9 ] || fail "the mime package holds $(echo "$types" | wc -l) types, not 9"
desktop_types=$(grep '^MimeType=' "$share/applications/quadrill.desktop" | cut -d= -f2 | tr ';' '\n' | grep . | sort)
[ "$types" = "$desktop_types" ] || fail "the desktop entry's MimeType differs from the mime package"
meta_types=$(grep -o '<mediatype>[^<]*' "$share/metainfo/io.github.kelvarin.Quadrill.metainfo.xml" | cut -d'>' -f2 | sort)
[ "$types" = "$meta_types" ] || fail "the metainfo's media types differ from the mime package"
for t in $types quadrill; do
  icon=${t//\//-}
  context=mimetypes
  [ "$t" = quadrill ] && context=apps
  for f in scalable/$context/$icon.svg 48x48/$context/$icon.png 256x256/$context/$icon.png; do
    [ -f "$share/icons/hicolor/$f" ] || fail "icon $f is missing"
  done
done
file "$share/icons/hicolor/48x48/apps/quadrill.png" | grep -q '48 x 48' || fail "the 48 pixel icon is not 48 pixels"
# shared-mime-info compiles the package without a complaint.
mkdir -p "$work/mime/packages"
cp "$share/mime/packages/quadrill.xml" "$work/mime/packages/"
out=$(update-mime-database -V "$work/mime" 2>&1)
if echo "$out" | grep -qiE 'warning|error|invalid'; then fail "update-mime-database: $out"; fi
for t in $types; do [ -f "$work/mime/$t.xml" ] || fail "$t was not compiled"; done

# The installed quadrill-cli solves an installed sample.
heart=$(find "$share/quadrill/Puzzles" -name '01 *.jcd')
answer=$("$bin/quadrill-cli" solve "$heart" --all --limit 2)
[ "$(echo "$answer" | head -1)" = solved ] || fail "quadrill-cli: $answer"
echo "$answer" | grep -qx '#####' || fail "quadrill-cli did not print the heart: $answer"

# The installed quadrill starts its window (off screen) for a new user: it copies the samples to
# the user's Puzzles folder and leaves the file types to the package.
home=$work/home
mkdir -p "$home"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  "$bin/quadrill" --no-single-instance --settings "$work/q.conf" --timing 2>"$work/err" &
pid=$!
for _ in $(seq 600); do
  grep -q 'main window shown' "$work/err" && break
  kill -0 "$pid" 2>/dev/null || fail "quadrill ended: $(cat "$work/err")"
  sleep 0.1
done
grep -q 'main window shown' "$work/err" || fail "quadrill showed no window: $(cat "$work/err")"
copied=$(find "$home/.local/share/quadrill/Puzzles" -name '*.jcd' | wc -l)
[ "$copied" -eq "$samples" ] || fail "$copied of $samples samples were copied for the user"
[ ! -e "$home/.local/share/applications/quadrill.desktop" ] || fail "the installed program registered itself per user"
[ ! -e "$home/.local/share/mime/packages/quadrill.xml" ] || fail "the installed program registered its types per user"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# UnregTypes takes away the per-user registration and nothing else.
mkdir -p "$home/.local/share/applications" "$home/.local/share/mime/packages"
echo '[Desktop Entry]' >"$home/.local/share/applications/quadrill.desktop"
echo '<mime-info/>' >"$home/.local/share/mime/packages/quadrill.xml"
echo '[Desktop Entry]' >"$home/.local/share/applications/other.desktop"
env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  "$bin/quadrill" --no-single-instance --settings "$work/q.conf" -UnregTypes ||
  fail "quadrill -UnregTypes failed"
[ ! -e "$home/.local/share/applications/quadrill.desktop" ] || fail "UnregTypes left the desktop entry"
[ ! -e "$home/.local/share/mime/packages/quadrill.xml" ] || fail "UnregTypes left the mime package"
[ -e "$home/.local/share/applications/other.desktop" ] || fail "UnregTypes removed another program's entry"
echo "installed and ran from $root"
