#!/usr/bin/env bash
# Installs what is needed, builds, and starts the editor on FILE (or on the bundled sample database).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
exec "$root/build/src/gui/orbedit" "$@"
