#!/usr/bin/env bash
# Installs what is needed, builds, and starts the editor with the marquee
# simulator (vellix-sim on 127.0.0.1:10001) as its marquee.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
mkdir -p "${XDG_STATE_HOME:-$HOME/.local/state}"
build/bin/vellix-sim --listen 127.0.0.1:10001 --state "${XDG_STATE_HOME:-$HOME/.local/state}/vellix-sim.state" &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
build/bin/vellix-editor --localhost "$@"
