#!/usr/bin/env bash
# Builds the suite in Release, generates its data and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF
cmake --build build/release -j"$(nproc)"
bin="$PWD/build/release/bin"
for program in Hethercombe Marlowick Quenmoor Brindleton Tovarle Dalvenne Orbelline Wyndlass; do
  if [ -x "$bin/$program" ]; then
    echo "Starting $bin/$program"
    cd "$bin"
    exec "./$program"
  fi
done
echo "No program is built yet; the programs and their data will appear in $bin"
