#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test through ctest.
# The data module's tests run on both engines: a throwaway PostgreSQL cluster is started in
# a temporary folder for the run (scripts/pg-test-cluster.sh) and stopped at the end, also
# when a test fails or the run is interrupted. A cluster that cannot start fails the run.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh

cluster_script="$PWD/scripts/pg-test-cluster.sh"
if ! cluster=$("$cluster_script" start); then
  echo "HATA: PostgreSQL deneme sunucusu başlatılamadı; testler çalıştırılmadı." >&2
  exit 1
fi
PG_TEST_DIR=$(sed -n 's/^PG_TEST_DIR=//p' <<<"$cluster")
PELMORA_TEST_PG=$(sed -n 's/^PELMORA_TEST_PG=//p' <<<"$cluster")
export PELMORA_TEST_PG
trap '"$cluster_script" stop "$PG_TEST_DIR"' EXIT
# Tests that need the server fail (never skip) when this is set and the server is gone.
export PELMORA_TEST_PG_REQUIRED=1

cd build
ctest --output-on-failure --timeout 900 -j "$(nproc)" "$@"
