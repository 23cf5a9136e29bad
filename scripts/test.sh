#!/usr/bin/env bash
# Builds the monitor and its tests and runs the whole suite through CTest: the
# store's tests once on SQLite (label sqlite) and once on a throw-away PostgreSQL
# server started here (label postgresql). QUORVEL_ENGINES (default
# "sqlite,postgresql") chooses the halves; without a server the PostgreSQL half
# is skipped with a message.
set -euo pipefail
cd "$(dirname "$0")/.."
pgtest="$PWD/scripts/pgtest.sh"

engines="${QUORVEL_ENGINES:-sqlite,postgresql}"
want_sqlite=0
want_pg=0
IFS=',' read -ra engine_list <<<"$engines"
for e in "${engine_list[@]}"; do
    case "${e// /}" in
        sqlite) want_sqlite=1 ;;
        postgresql) want_pg=1 ;;
        "") ;;
        *) echo "QUORVEL_ENGINES: unknown engine '$e' (sqlite, postgresql)" >&2; exit 2 ;;
    esac
done
if [ "$want_sqlite" -eq 0 ] && [ "$want_pg" -eq 0 ]; then
    echo "QUORVEL_ENGINES names no engine (sqlite, postgresql)" >&2
    exit 2
fi

bash scripts/deps.sh --test
bash scripts/build.sh

pg_dir=""
ctest_pid=""
# Stops CTest (with the tests it runs) and then the server, whichever way we leave.
# True while a process of the group runs (zombies waiting to be reaped do not count).
group_alive() {
    ps -e -o pgid=,stat= | awk -v g="$1" '$1 == g && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}
cleanup() {
    if [ -n "$ctest_pid" ] && kill -0 "$ctest_pid" 2>/dev/null; then
        kill -TERM -- "-$ctest_pid" 2>/dev/null || true
        for _ in $(seq 50); do
            group_alive "$ctest_pid" || break
            sleep 0.2
        done
        kill -KILL -- "-$ctest_pid" 2>/dev/null || true
        wait "$ctest_pid" 2>/dev/null || true
    fi
    if [ -n "$pg_dir" ]; then
        bash "$pgtest" stop "$pg_dir" || true
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

label_args=()
if [ "$want_pg" -eq 1 ]; then
    pg_dir="$(mktemp -d)"
    if pg_log="$(bash "$pgtest" start "$pg_dir" 2>&1 >/dev/null)"; then
        # shellcheck disable=SC1091
        source "$pg_dir/env"
        echo "PostgreSQL test server: $QUORVEL_TEST_PG"
    else
        reason="$(printf '%s' "$pg_log" | tail -n 3 | tr '\n' ' ')"
        bash "$pgtest" stop "$pg_dir" || true
        pg_dir=""
        if [ "$want_sqlite" -eq 0 ]; then
            echo "PostgreSQL half NOT run: the test server did not start: $reason" >&2
            exit 1
        fi
        echo "=== PostgreSQL half SKIPPED: the test server did not start: $reason ===" >&2
        want_pg=0
    fi
fi
if [ "$want_pg" -eq 0 ]; then
    label_args=(-LE postgresql)
elif [ "$want_sqlite" -eq 0 ]; then
    label_args=(-L postgresql)
fi

cd "${BUILD_DIR:-build}"
# In its own process group, so that an interrupted run takes its tests along.
QT_QPA_PLATFORM=offscreen setsid ctest --output-on-failure --timeout 600 -j "$(nproc)" \
    "${label_args[@]}" &
ctest_pid=$!
rc=0
wait "$ctest_pid" || rc=$?
ctest_pid=""
exit "$rc"
