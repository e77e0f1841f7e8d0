#!/usr/bin/env bash
# Installs what is missing, builds Marvolin and starts it on the database beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
if [ -x build/bin/Marvolin3 ]; then
  exec build/bin/Marvolin3 "$@"
fi
# Until the window program is built, the command-line tool answers.
exec build/bin/marvolin3-cli "$@"
