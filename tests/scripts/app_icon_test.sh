#!/usr/bin/env bash
# The committed application icon is what tools/appicon writes; hand edits would be lost at the
# next run. Usage: app_icon_test.sh APPICON COMMITTED_PNG
set -uo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$1" "$scratch/korvalent.png" || { echo "FAIL: appicon did not run"; exit 1; }
if ! cmp -s "$scratch/korvalent.png" "$2"; then
  echo "FAIL: $2 differs from appicon's output; regenerate it: appicon $2"
  exit 1
fi
echo "app icon: ok"
