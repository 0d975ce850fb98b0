#!/usr/bin/env bash
# Makes the pictures in docs/: the editor on the bundled sample database, drawn under a virtual X server: the three
# tabs (main-window.png is the first) and the satellite, transponder and channel panels.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
# A scratch portable copy: the editor keeps its settings, language file and data folder beside itself, and the
# user's own settings play no part in the picture.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/build/src/gui/orbedit" "$work/"
touch "$work/orbedit.portable"
xvfb-run -a -s "-screen 0 1280x800x24" "$work/orbedit" --screenshots "$root/docs"
echo "docs/*.png written"
