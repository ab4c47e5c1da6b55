#!/usr/bin/env bash
# Installs what is missing, builds Quadrill and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/src/app/quadrill ]; then
  exec build/src/app/quadrill "$@"
fi
# Until the window exists, the command-line tool is the program.
if [ $# -eq 0 ]; then set -- --help; fi
exec build/src/cli/quadrill-cli "$@"
