#!/usr/bin/env bash
# cmake --install gives a game that runs from its prefix: installed to a scratch prefix, moved
# to another folder (nothing compiled in names a path), and started from a third folder, the
# game finds its assets beside itself and plays the built-in demo headless. The desktop entry
# passes desktop-file-validate and its icon is installed where the entry's name finds it.
# Usage: install_test.sh BUILD_DIR
set -uo pipefail
build=${1:?usage: install_test.sh BUILD_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$scratch/first" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
mv "$scratch/first" "$scratch/moved"
prefix="$scratch/moved"

for file in bin/korvalent share/korvalent/assets/config.json share/korvalent/assets/fonts/DejaVuSans.ttf \
  share/applications/korvalent.desktop share/icons/hicolor/256x256/apps/korvalent.png; do
  [[ -f "$prefix/$file" ]] || fail "$file is not installed"
done
[[ -L "$prefix/share/korvalent/assets" ]] && fail "the installed assets are a link, not a copy"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/korvalent.desktop" || fail "desktop-file-validate refused the entry"
else
  fail "desktop-file-validate is not installed (scripts/install-deps.sh --test installs it)"
fi
grep -qx "Icon=korvalent" "$prefix/share/applications/korvalent.desktop" || fail "the entry does not name the icon"
grep -qx "Exec=korvalent" "$prefix/share/applications/korvalent.desktop" || fail "the entry does not start the game"

mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere" || exit 1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/korvalent" --headless --demo --save-dir "$scratch/save" 2>"$scratch/err")
code=$?
[[ $code -eq 0 ]] || fail "the installed game exited $code: $(cat "$scratch/err")"
grep -qx "Running the built-in demo script headless." <<<"$out" || fail "the demo did not run: $out"
grep -qx "MainMenu(Clone) \[MainMenu\]" <<<"$out" || fail "the main menu was not built: $out"
grep -q "cannot be read\|is missing" "$scratch/err" && fail "a data file was not found: $(cat "$scratch/err")"

# Without its assets the game says where it looked and stops.
mv "$prefix/share/korvalent/assets" "$scratch/assets-away"
"$prefix/bin/korvalent" --headless --demo --save-dir "$scratch/save" >/dev/null 2>"$scratch/err"
code=$?
[[ $code -eq 2 ]] || fail "without assets the game exited $code, not 2"
expected="[error] the game's data folder $prefix/share/korvalent/assets is missing; name it with --assets DIR"
grep -qxF "$expected" "$scratch/err" || fail "without assets: $(cat "$scratch/err")"
# --assets names another folder.
out=$("$prefix/bin/korvalent" --headless --demo --assets "$scratch/assets-away" --save-dir "$scratch/save" 2>/dev/null)
grep -qx "MainMenu(Clone) \[MainMenu\]" <<<"$out" || fail "--assets was not followed: $out"

[[ $failures -eq 0 ]] && echo "install: ok"
exit $((failures > 0))
