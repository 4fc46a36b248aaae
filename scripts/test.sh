#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test
# on SQLite and on a throw-away PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON >/dev/null
cmake --build build

if [ -z "${QUORVEL_TEST_PG:-}" ]; then
  # shellcheck source=scripts/pg-test-cluster.sh
  source scripts/pg-test-cluster.sh
fi
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
