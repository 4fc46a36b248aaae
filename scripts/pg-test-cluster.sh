#!/usr/bin/env bash
# Starts a throw-away PostgreSQL 15 cluster on 127.0.0.1 for the tests.
# Source it: sets QUORVEL_TEST_PG and installs a trap that stops and removes it.
pg_bin=/usr/lib/postgresql/15/bin
[ -x "$pg_bin/initdb" ] || { echo "PostgreSQL 15 server not installed ($pg_bin)" >&2; return 1; }

pg_dir=$(mktemp -d /tmp/quorvel-pg.XXXXXX)
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$pg_dir"
  as_pg=(runuser -u postgres --)
fi
pg_user=$( [ "$(id -u)" -eq 0 ] && echo postgres || id -un )

"${as_pg[@]}" "$pg_bin/initdb" -D "$pg_dir/data" -E UTF8 --locale=C.UTF-8 -A trust -U "$pg_user" >/dev/null

quorvel_pg_stop() {
  "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}
trap quorvel_pg_stop EXIT

pg_port=""
for _ in $(seq 1 20); do
  candidate=$(( 20000 + RANDOM % 40000 ))
  if "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/log" -w -t 30 \
       -o "-p $candidate -k $pg_dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
       start >/dev/null 2>&1; then
    pg_port=$candidate
    break
  fi
done
if [ -z "$pg_port" ]; then
  echo "could not start the test PostgreSQL cluster:" >&2
  cat "$pg_dir/log" >&2 || true
  return 1
fi
export QUORVEL_TEST_PG="host=127.0.0.1 port=$pg_port user=$pg_user dbname=postgres"
echo "PostgreSQL test cluster on 127.0.0.1:$pg_port"
