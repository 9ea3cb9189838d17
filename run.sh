#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh pelmoralise
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Ekran bulunamadı (DISPLAY boş). Programı sanal bir ekranda başlatmak için:"
  echo "  xvfb-run -a -s '-screen 0 1600x900x24' build/bin/pelmoralise"
  exit 1
fi
exec build/bin/pelmoralise "$@"
