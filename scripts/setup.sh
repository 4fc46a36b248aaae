#!/usr/bin/env bash
# Installs what building, running and testing Quorvel needs on Debian 12.
# Idempotent: quiet and quick when everything is there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build clang-format
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-datavisualization-dev qt6-declarative-dev libqt6opengl6-dev libxkbcommon-dev libgl-dev
  libqt6sql6-sqlite libqt6sql6-psql
  libicu-dev libssl-dev libxlsxwriter-dev zlib1g-dev
  fonts-noto-cjk qt6-translations-l10n
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  postgresql-15 postgresql-client-15
  unzip
  poppler-utils python3-openpyxl python3-xlrd
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
