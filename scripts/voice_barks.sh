#!/usr/bin/env bash
# Speaks the enemies' barks and the hostage's cry with espeak-ng into tools/soundgen/voices/.
# Run once when a line changes, then run tools/soundgen: the generator reads these committed
# inputs, so the sounds it writes never depend on the speech synthesiser of the machine it runs on.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tools/soundgen/voices"
mkdir -p "$out"
command -v espeak-ng >/dev/null || { echo "voice_barks.sh: espeak-ng is not installed" >&2; exit 1; }

# file | voice | pitch | words a minute | text
while IFS='|' read -r file voice pitch speed text; do
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$out/$file.wav" "$text"
  echo "$out/$file.wav"
done <<'LINES'
spotted|en-us+m3|30|185|Contact! There he is!
reloading|en-us+m3|28|190|Reloading! Cover me!
grenade|en-us+m3|34|200|Grenade! Get down!
hit|en-us+m3|40|170|Argh! I'm hit!
hostage|en-us+f3|72|185|Help! Please, help me!
LINES
