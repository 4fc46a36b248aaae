#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with warnings as
# errors, and runs every test on SQLite and on a throw-away PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# Every source file as the checked-in .clang-format writes it.
mapfile -t sources < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
mapfile -t drifted < <(clang-format --dry-run -Werror "${sources[@]}" 2>&1 \
  | sed -nE 's/^([^:]+\.(cpp|h)):[0-9]+:[0-9]+: error: .*/\1/p' | sort -u)
if [ ${#drifted[@]} -gt 0 ]; then
  echo "Not formatted (run clang-format -i on them):" >&2
  printf '  %s\n' "${drifted[@]}" >&2
  exit 1
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON >/dev/null
cmake --build build

if [ -z "${QUORVEL_TEST_PG:-}" ]; then
  # shellcheck source=scripts/pg-test-cluster.sh
  source scripts/pg-test-cluster.sh
fi
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
