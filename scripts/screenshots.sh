#!/usr/bin/env bash
# Starts the game in a virtual X display and walks it by pressing buttons as a player would,
# from a fresh save, saving a screenshot of each screen into the folder given: the daily rewards
# popup, main menu, the main menu and the settings pop-up with the gamepad's focus frame, mode
# selection, inventory, level selection with the first mission's briefing, a started level with
# its HUD, the medikit shop refusing a purchase, the pause menu and the level-clear menu. Then,
# headless through the same off-screen renderer (where every console command sees the same
# frame until frames run), the 3D scenes: level 1 at its start, a level-20 fight with the bot
# (facing an enemy; auto-fire off and the gun ready, so that the player's own shot of that very
# frame shows its muzzle flash), a grenade's explosion, the fight's HUD at low health, each
# quality preset of one frame, the survival arena from its middle, a survival wave, and each
# weapon in hand (at the hip, aimed, firing and mid-reload). A second walk pictures the touch controls
# over the HUD (with a thumb on the move stick) on a 1280x720 and a 2340x1080 screen, the
# controls panel and the touch layout editor.
# Usage: scripts/screenshots.sh OUT_DIR [KORVALENT_EXE] [WIDTHxHEIGHT]
# The size is the virtual screen's (default 1280x720); the game's window opens at 1280x720.
# Needs xvfb-run (scripts/install-deps.sh --test installs it). Exits non-zero when any console
# command of the walk failed, a screenshot did not appear, or the game itself failed.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 OUT_DIR [KORVALENT_EXE] [WIDTHxHEIGHT]" >&2
  exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$1"
exe="${2:-$root/build/debug/app/korvalent}"
screen="${3:-1280x720}"
if [[ ! -x "$exe" ]]; then
  echo "no executable at $exe (build first: cmake --preset debug && cmake --build build/debug)" >&2
  exit 2
fi
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing: run scripts/install-deps.sh --test" >&2
  exit 2
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
# The last command of a pipeline runs in this shell, so a run's failure reaches `failed`.
shopt -s lastpipe

# Fails the run when a console command of the answers in $1 was refused; $2 names the run.
check_answers() {
  if grep -q '^error: ' "$1"; then
    echo "console commands of $2 failed:" >&2
    grep '^error: ' "$1" >&2
    failed=1
  fi
}

# The game in a virtual display of size $1 with its save in $2, playing the console commands of
# standard input, its answers kept in $3; $4 names the run. No sound card in the virtual display,
# so SDL's silent audio driver.
play_in_window() {
  local size="$1" save="$2" answers="$3" what="$4" status=0
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${size}x24" "$exe" --console --save-dir "$save" --seed 3 |
    tee "$answers" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "$what failed (exit status $status)" >&2
    failed=1
  fi
  check_answers "$answers" "$what"
}

# The commands go to the game's console on standard input. In the window the console's `wait`
# counts frames of 1/60 s, and a virtual display has no vertical sync to pace them, so the game's
# clock would fall far behind; the walk waits in real time here instead (the game runs frames all
# the while), and after each screenshot until its file is there, so nothing runs ahead of the game.
say() { printf '%s\n' "$@"; }
shot() {
  local file="$out/$1.png" tries=0
  rm -f "$file"
  say "screenshot \"$file\""
  until [[ -s "$file" ]]; do
    sleep 0.1
    tries=$((tries + 1))
    if [[ $tries -gt 600 ]]; then
      echo "no screenshot $file after a minute" >&2
      say "quit"
      return 1
    fi
  done
}

walk() {
  # The daily rewards popup opens over the main menu on the first start of the day.
  say "frames 30" "panels"
  shot 01-daily-rewards
  say "press Hide" "frames 5"
  shot 02-main-menu
  # The gamepad's D-pad: the first press shows the focus frame on PLAY, two more move it down to
  # SETTINGS; A opens the settings, whose buttons then take the focus; B closes them again.
  for _ in 1 2 3; do say "pad button dpdown down" "pad button dpdown up" "frames 2"; done
  say "menufocus"
  shot 02a-main-menu-pad-focus
  say "pad button a down" "pad button a up" "frames 5" "pad button dpdown down" "pad button dpdown up" "frames 2" \
    "pad button dpdown down" "pad button dpdown up" "frames 2" "menufocus"
  shot 02b-settings-pad-focus
  # The pop-up closes a moment after its CLOSE is pressed (in real time): wait for it, not frames,
  # which an idle menu in a window runs faster than that moment.
  say "pad button b down" "pad button b up" "wait 0.5" "panels"
  say "press playbtn" "frames 5"
  shot 03-mode-selection
  say "press MissionsSelection" "frames 5"
  shot 04-inventory
  say "press Play" "frames 5" "press SelectLevel1" "frames 2" "press ShowMissionsPanel" "frames 5"
  shot 05-level-selection-briefing
  # The loading screen shows for a moment before the level.
  say "press StartMission"
  sleep 3
  say "find HudMenu"
  shot 06-level-hud
  # A fresh save has 500 cash, less than the cheapest medikit pack (1500): the shop shows its
  # "not enough cash" message for a few seconds of real time, so the screenshot follows at once.
  say "press ShowMedikitMenu" "frames 5" "press BuyMedikits1500" "frames 3" "text Message"
  shot 07-medikit-shop-message
  say "press HideMedikitMenu" "frames 5"
  # The pause menu comes up after 3.5 s behind the loading cover.
  say "press PauseGame"
  sleep 4.5
  say "find PausedMenu"
  shot 08-pause-menu
  # The bot clears the first level in about 15 s; the clear menu follows 5.5 s later, under the
  # interstitial it asks for. A video ad made ready now is that interstitial, so there is always
  # an ad card to picture and to close.
  say "press Resume" "frames 2" "ads video ready" "bot on"
  sleep 26
  say "find ClearMenu" "find AdCard"
  shot 09-level-clear-ad
  say "adclose" "frames 5" "panels"
  shot 10-level-clear
  say "quit"
}

# A fresh save each run, so what the pictures show does not depend on earlier play.
walk | play_in_window "$screen" "$work/save" "$work/answers.txt" "the walk"
# The 3D scenes, headless: a screenshot draws the state the commands left, exactly. The second
# mission start on a save shows an interstitial ad first; it is closed before the fight.
scenes() {
  say "frames 3" "set UnlockedLevels 19" "let sceneToLoad 1" "open Menus/LevelSelectionMenu" "frames 2" \
    "press SelectLevel1" "frames 1" "press StartMission" "wait 4" "screenshot \"$out/11-level-1-start.png\""
  say "load Main_Menu" "frames 3" "set TotalGranades 3" "let sceneToLoad 1" "open Menus/LevelSelectionMenu" "frames 2" \
    "press SelectLevel20" "frames 1" "press StartMission" "wait 4" "adclose" "frames 2" "bot on" "wait 5" "frames 5" \
    "bot off" "setting AutoOn off" "frames 30" "key mouseleft down" "frames 1" \
    "screenshot \"$out/12-level-20-fight.png\"" "drawcalls" "key mouseleft up" "setting AutoOn on" "bot on"
  for q in Low Medium High; do say "quality $q" "screenshot \"$out/13-quality-$q.png\"" "drawcalls"; done
  say "quality High" "bot off" "press GRENADE" "wait 2.55" "screenshot \"$out/14-grenade-explosion.png\""
  # Badly hurt in the fight: the low-health vignette; the bot fights on under god mode, so hits,
  # kills and damage arrows show round the crosshair.
  say "call PlayerStatus.Heal 100" "damage player 80" "god on" "bot on" "wait 1.5" "screenshot \"$out/14-level-20-low-health.png\""
  # The survival arena from its middle before the first wave, looking south and then north (a
  # half turn is 1200 pixels of mouse), then the bot fighting the first wave.
  say "load Main_Menu" "frames 3" "let sceneToLoad 2" "load Gameplay" "frames 2" \
    "screenshot \"$out/15a-survival-arena-south.png\"" "mouse move 1200 0" "frames 2" \
    "screenshot \"$out/15b-survival-arena-north.png\"" "bot on" "wait 8" \
    "screenshot \"$out/15-survival-wave.png\"" "quit"
}
scenes | "$exe" --headless --console --save-dir "$work/scenes" --seed 3 >"$work/scenes.txt" 2>"$work/scenes.err" || {
  echo "the headless scene run failed:" >&2
  tail -5 "$work/scenes.err" >&2
  failed=1
}
cat "$work/scenes.txt"
check_answers "$work/scenes.txt" "the scene run"
# Every weapon in hand, headless, in level 1 with every weapon given and the mouse wheel stepping
# through them from the pistol (place 1) to the grenade (12) and the knife (0): at the hip, aimed
# down the sights, firing (the muzzle flash at the muzzle) and halfway through a reload.
guns_in_hand() {
  say "frames 3" "let sceneToLoad 1" "open Menus/LevelSelectionMenu" "frames 2" "press SelectLevel1" "frames 1" \
    "press StartMission" "wait 4" "god on" "setting AutoOn off" "give all" "frames 2"
  local place name
  for place in 1 2 3 4 5 6 7 8 9 10 11 12 0; do
    name="$out/20-in-hand-$(printf '%02d' "$place")"
    say "screenshot \"$name-hip.png\"" "mouse right down" "frames 20" "screenshot \"$name-aimed.png\"" \
      "mouse right up" "frames 20" "mouse left down" "frames 1" "screenshot \"$name-firing.png\"" "mouse left up" \
      "frames 10" "key r down" "frames 1" "key r up" "frames 40" "screenshot \"$name-reload.png\"" "frames 150" \
      "mouse wheel up" "frames 30"
  done
  say "quit"
}
guns_in_hand | "$exe" --headless --console --save-dir "$work/guns" --seed 3 >"$work/guns.txt" 2>"$work/guns.err" || {
  echo "the headless run of the guns in hand failed:" >&2
  tail -5 "$work/guns.err" >&2
  failed=1
}
check_answers "$work/guns.txt" "the run of the guns in hand"
# The touch controls on a screen of the given size: the window is made that size through the
# resolution setting, a thumb rests on the move stick and a finger on the fire button.
walk_touch() {
  local w="$1" h="$2" tag="${1}x${2}"
  local sx=$((210 * h / 720)) sy=$((h - 190 * h / 720))
  # Every network ready, so the mission start's interstitial is surely up to be closed below.
  say "frames 30" "press Hide" "frames 5" "ads display ready" "ads video ready" "ads mediation ready" \
    "ads exchange ready" "let sceneToLoad 1" "open Menus/LevelSelectionMenu" "frames 5" \
    "press SelectLevel1" "frames 2" "press StartMission"
  # The loading screen first; a wide window draws more, so it gets longer.
  sleep 8
  # The interstitial that a mission start asks for, closed as the player would.
  say "adclose" "frames 5" "god on" "where FireButton" "where MoveStick" \
    "touch down 1 $sx $sy" "frames 2" "touch move 1 $((sx + 40 * h / 720)) $((sy - 50 * h / 720))" "frames 2"
  shot "16-touch-hud-$tag"
  say "touch up 1" "frames 2"
  if [[ "$tag" == "1280x720" ]]; then
    say "open Menus/SettingsMenu" "frames 5" "press ShowControls" "frames 5"
    shot 17-controls-panel
    say "press EditLayout" "frames 5" "touch down 2 1110 530" "frames 2" "touch move 2 960 440" "frames 3"
    shot 18-touch-layout-editor
    say "touch up 2" "frames 2"
  fi
  say "quit"
}

for size in 1280x720 2340x1080; do
  w="${size%x*}"
  h="${size#*x}"
  mkdir -p "$work/save-$size"
  printf 'resolution = %s\n' "$size" >"$work/save-$size/settings.txt"
  walk_touch "$w" "$h" | play_in_window "$size" "$work/save-$size" "$work/touch-$size.txt" "the touch walk on $size"
done

echo "screenshots in $out:"
ls -1 "$out"
exit "$failed"
