#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, in a temporary folder on a free local port.
#
#   scripts/pg-test-cluster.sh start        prints the folder and the connection, e.g.
#                                           PG_TEST_DIR=/tmp/pelmora-pg.XXXX
#                                           PELMORA_TEST_PG=postgresql://pelmora@127.0.0.1:PORT/pelmora_test
#   scripts/pg-test-cluster.sh stop DIR     stops that cluster and removes its folder
#
# The server refuses to run as root, so when the script runs as root (a CI machine, a
# container) the cluster belongs to the unprivileged user "nobody" and every server command
# runs through `runuser -u nobody`. Otherwise it runs as the calling user.
# Login is "trust" on 127.0.0.1 only: the cluster lives for one test run and holds nothing.
# The one exception is the role "pelmora_parolali" (made by the tests that need it), which must
# give its password: the tests of a kept password and of a wrong one.
set -euo pipefail

bindir=${PG_BINDIR:-}
if [[ -z "$bindir" ]]; then
  for d in /usr/lib/postgresql/*/bin; do
    [[ -x "$d/initdb" ]] && bindir=$d
  done
fi
if [[ -z "$bindir" || ! -x "$bindir/initdb" ]]; then
  echo "PostgreSQL sunucusu bulunamadı (initdb yok): scripts/install-deps.sh çalıştırınız." >&2
  exit 1
fi

as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

free_port() {
  # The kernel hands out a free port; the tiny window until the server binds it is covered
  # by the retry in start.
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null ||
    echo $((20000 + RANDOM % 20000))
}

start() {
  local dir
  dir=$(mktemp -d /tmp/pelmora-pg.XXXXXX)
  chmod 755 "$dir"
  mkdir "$dir/data" "$dir/run"
  # The server's user may not enter the caller's folder (a checkout under /root).
  cd "$dir"
  if [[ $(id -u) -eq 0 ]]; then
    chown nobody:nogroup "$dir/data" "$dir/run"
  fi
  if ! as_owner "$bindir/initdb" -D "$dir/data" -U pelmora --auth=trust --encoding=UTF8 \
      --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2
    rm -rf "$dir"
    echo "PostgreSQL deneme kümesi oluşturulamadı." >&2
    exit 1
  fi
  as_owner sed -i '1i host all pelmora_parolali 127.0.0.1/32 scram-sha-256' "$dir/data/pg_hba.conf"
  local port tries=0
  while :; do
    port=$(free_port)
    if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/run/server.log" -w -t 60 \
        -o "-h 127.0.0.1 -p $port -k $dir/run -c fsync=off -c max_connections=60" start \
        >/dev/null 2>&1; then
      break
    fi
    tries=$((tries + 1))
    if ((tries >= 3)); then
      cat "$dir/run/server.log" >&2 || true
      rm -rf "$dir"
      echo "PostgreSQL deneme sunucusu başlatılamadı." >&2
      exit 1
    fi
  done
  if ! as_owner "$bindir/createdb" -h 127.0.0.1 -p "$port" -U pelmora pelmora_test; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    echo "PostgreSQL deneme veritabanı oluşturulamadı." >&2
    exit 1
  fi
  echo "PG_TEST_DIR=$dir"
  echo "PELMORA_TEST_PG=postgresql://pelmora@127.0.0.1:$port/pelmora_test"
}

stop() {
  local dir=${1:-}
  [[ -n "$dir" && -d "$dir/data" ]] || exit 0
  as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 ||
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}

case "${1:-}" in
start) start ;;
stop) stop "${2:-}" ;;
*)
  echo "kullanım: $0 start | stop KLASÖR" >&2
  exit 2
  ;;
esac
