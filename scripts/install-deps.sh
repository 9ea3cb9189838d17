#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs to build, run and test.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config git ccache mold
  # Qt 6
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev qt6-qpa-plugins
  qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libxkbcommon-dev
  qt6-translations-l10n
  # the PostgreSQL engine for several stations: Qt's driver, and the server the tests start
  libqt6sql6-psql postgresql
  # image pipeline
  libopencv-dev
  # files, spreadsheets, secrets, signatures
  libzip-dev liborcus-dev libfreexl-dev qtkeychain-qt6-dev libsodium-dev libv4l-dev
  # report export: Excel workbooks, TIFF page images
  libxlsxwriter-dev qt6-image-formats-plugins
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth unzip poppler-utils
  # a font that carries the Turkish letters
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Kurulacak paketler: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
