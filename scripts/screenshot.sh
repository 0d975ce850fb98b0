#!/usr/bin/env bash
# Makes docs/main-window.png: the editor on the bundled sample database, drawn under a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
# A scratch program folder: the editor keeps its settings, language file and data folder beside itself.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/build/src/gui/orbedit" "$work/"
xvfb-run -a -s "-screen 0 1280x800x24" "$work/orbedit" --screenshot "$root/docs/main-window.png"
echo "docs/main-window.png written"
