#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests, one cluster per folder.
#
#   pgtest.sh start DIR    creates a cluster under DIR (an empty folder, made
#                          when missing), starts it on a free port of 127.0.0.1
#                          with its socket in DIR, writes DIR/env and prints the
#                          same export lines: QUORVEL_TEST_PG (libpq connection
#                          string over the socket), QUORVEL_TEST_PG_TCP (the same
#                          over TCP) and QUORVEL_TEST_PG_CTL (a command that
#                          takes one more argument: restart, stop, start, status)
#   pgtest.sh ctl DIR restart|stop|start|status
#   pgtest.sh stop DIR     stops the server and removes DIR; safe to run again
#                          and after a start that failed half-way
#
# The server refuses to run as root, so as root the cluster belongs to the
# system user quorvel-pgtest (made when missing); root still reaches the socket.
# PGTEST_BINDIR overrides where initdb and pg_ctl are found.
set -euo pipefail

readonly pg_user_name="quorvel-pgtest"
readonly role="quorvel"
readonly marker=".quorvel-pgtest"
script="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"

die() {
    echo "pgtest: $*" >&2
    exit 1
}

bindir() {
    local d
    for d in "${PGTEST_BINDIR:-}" "$(pg_config --bindir 2>/dev/null || true)" /usr/lib/postgresql/15/bin; do
        if [ -n "$d" ] && [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then
            echo "$d"
            return 0
        fi
    done
    return 1
}

# Runs a command as the cluster's owner: the system user when we are root.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "$pg_user_name" -- "$@"
    else
        "$@"
    fi
}

ensure_system_user() {
    getent passwd "$pg_user_name" >/dev/null && return 0
    # Two test runs may get here at once; the loser finds the user made.
    useradd --system --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin --user-group "$pg_user_name" 2>/dev/null ||
        getent passwd "$pg_user_name" >/dev/null ||
        die "could not create the system user $pg_user_name"
}

free_port() {
    python3 -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}

# Absolute path without following the folder itself away (it may not exist yet).
abs_dir() {
    local d="$1"
    case "$d" in
        /*) ;;
        *) d="$PWD/$d" ;;
    esac
    echo "${d%/}"
}

write_settings() {
    local dir="$1" port="$2"
    # Settings for a store under test: durable commits as in production, little
    # memory, server time and messages independent of the machine.
    as_owner tee "$dir/data/quorvel-test.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir'
fsync = on
synchronous_commit = on
full_page_writes = on
shared_buffers = 16MB
max_connections = 100
timezone = 'UTC'
log_timezone = 'UTC'
lc_messages = 'C'
logging_collector = off
EOF
}

cmd_start() {
    local dir
    dir="$(abs_dir "$1")"
    # The path goes unquoted into a libpq connection string and a socket path.
    case "$dir" in
        *[[:space:]\'\"\\]*) die "the folder's path must not hold blanks or quotes: $dir" ;;
    esac
    # sun_path holds 107 bytes: DIR/.s.PGSQL.65535 must fit.
    [ $(( ${#dir} + 18 )) -le 107 ] || die "the folder's path is too long for a socket: $dir"
    local bin
    bin="$(bindir)" || die "initdb and pg_ctl not found (install postgresql-15, or set PGTEST_BINDIR)"

    mkdir -p "$dir"
    if [ -n "$(ls -A "$dir")" ]; then
        die "the folder is not empty: $dir"
    fi
    # Marks the folder as ours, so that stop removes only what start made.
    : >"$dir/$marker"
    if [ "$(id -u)" -eq 0 ]; then
        ensure_system_user
        chown "$pg_user_name:" "$dir"
        as_owner test -x "$dir" -a -w "$dir" ||
            die "$pg_user_name cannot reach $dir (a parent folder is closed to it); use a folder under /tmp"
    fi
    # The socket's folder must be reachable by the tests' own user.
    chmod 0755 "$dir"
    cd "$dir"

    # The cluster is thrown away after the run, so initdb need not sync its files;
    # the server itself runs with fsync on.
    as_owner "$bin/initdb" -D "$dir/data" -U "$role" --auth-local=trust --auth-host=trust \
        -E UTF8 --locale=C --no-sync --no-instructions >"$dir/initdb.log" 2>&1 ||
        die "initdb failed: $(tail -n 5 "$dir/initdb.log")"
    echo "include 'quorvel-test.conf'" | as_owner tee -a "$dir/data/postgresql.conf" >/dev/null

    local port attempt
    for attempt in 1 2; do
        # The first port may be taken between choosing and binding it: one retry.
        if [ "$attempt" -eq 1 ] && [ -n "${PGTEST_PORT:-}" ]; then
            port="$PGTEST_PORT"
        else
            port="$(free_port)"
        fi
        write_settings "$dir" "$port"
        if as_owner "$bin/pg_ctl" start -w -t 60 -D "$dir/data" -l "$dir/server.log" >/dev/null; then
            break
        fi
        if [ "$attempt" -eq 2 ]; then
            die "the server did not start: $(tail -n 5 "$dir/server.log" 2>/dev/null)"
        fi
        echo "pgtest: the server did not start on port $port, trying another" >&2
    done
    echo "$port" >"$dir/port"

    local ctl="bash $script ctl $dir"
    case "$script" in
        *[[:space:]]*) ctl="bash \"$script\" ctl $dir" ;;
    esac
    {
        printf 'export QUORVEL_TEST_PG=%q\n' "host=$dir port=$port user=$role dbname=postgres"
        printf 'export QUORVEL_TEST_PG_TCP=%q\n' "host=127.0.0.1 port=$port user=$role dbname=postgres"
        printf 'export QUORVEL_TEST_PG_CTL=%q\n' "$ctl"
    } >"$dir/env"
    cat "$dir/env"
}

cmd_ctl() {
    local dir action bin
    dir="$(abs_dir "$1")"
    action="$2"
    [ -d "$dir/data" ] || die "no cluster in $dir"
    bin="$(bindir)" || die "initdb and pg_ctl not found"
    cd "$dir"
    case "$action" in
        start) as_owner "$bin/pg_ctl" start -w -t 60 -D "$dir/data" -l "$dir/server.log" >/dev/null ;;
        stop) as_owner "$bin/pg_ctl" stop -w -t 60 -m fast -D "$dir/data" >/dev/null ;;
        restart) as_owner "$bin/pg_ctl" restart -w -t 60 -m fast -D "$dir/data" -l "$dir/server.log" >/dev/null ;;
        status) as_owner "$bin/pg_ctl" status -D "$dir/data" >/dev/null ;;
        *) die "unknown action: $action (restart, stop, start or status)" ;;
    esac
}

cmd_stop() {
    local dir
    dir="$(abs_dir "$1")"
    [ -e "$dir" ] || return 0
    if [ ! -e "$dir/$marker" ]; then
        # Not made by start: never remove someone else's folder.
        rmdir "$dir" 2>/dev/null && return 0
        die "not a test server's folder, left alone: $dir"
    fi
    if [ -f "$dir/data/postmaster.pid" ]; then
        local bin=""
        bin="$(bindir)" || true
        cd "$dir"
        local stopped=0
        if [ -n "$bin" ]; then
            if as_owner "$bin/pg_ctl" stop -w -t 30 -m fast -D "$dir/data" >/dev/null 2>&1 ||
                as_owner "$bin/pg_ctl" stop -w -t 30 -m immediate -D "$dir/data" >/dev/null 2>&1; then
                stopped=1
            fi
        fi
        if [ "$stopped" -eq 0 ]; then
            # Last resort: the postmaster by the id it recorded, if it is still one.
            local pid
            pid="$(head -n 1 "$dir/data/postmaster.pid" 2>/dev/null || true)"
            if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = postgres ]; then
                kill -KILL "$pid" 2>/dev/null || true
            fi
        fi
        cd /
    fi
    rm -rf -- "$dir"
}

[ $# -ge 2 ] || die "usage: pgtest.sh start DIR | ctl DIR restart|stop|start|status | stop DIR"
case "$1" in
    start) cmd_start "$2" ;;
    ctl)
        [ $# -eq 3 ] || die "usage: pgtest.sh ctl DIR restart|stop|start|status"
        cmd_ctl "$2" "$3"
        ;;
    stop) cmd_stop "$2" ;;
    *) die "unknown command: $1" ;;
esac
