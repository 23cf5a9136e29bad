#!/usr/bin/env python3
"""The tests' PostgreSQL server: started in a fresh folder, reached over its
socket and over TCP, restarted through the command the tests are given, and
stopped without leaving a process, a port or a file behind."""

import os
import shlex
import socket
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'scripts', 'pgtest.sh')


def pgtest(*args, env=None, check=True):
    return subprocess.run(['bash', SCRIPT, *args], capture_output=True, text=True,
                          timeout=120, check=check, env=env)


def psql(conninfo, sql):
    """One value from the server, or the error psql reports."""
    r = subprocess.run(['psql', '-X', '-A', '-t', '-v', 'ON_ERROR_STOP=1', '-c', sql, conninfo],
                       capture_output=True, text=True, timeout=60)
    if r.returncode != 0:
        raise AssertionError('psql failed on %r: %s' % (conninfo, r.stderr))
    return r.stdout.strip()


def parse_exports(text):
    env = {}
    for line in text.splitlines():
        words = shlex.split(line)
        assert words[0] == 'export', line
        key, _, value = words[1].partition('=')
        env[key] = value
    return env


def listening(port):
    with socket.socket() as s:
        s.settimeout(2)
        return s.connect_ex(('127.0.0.1', port)) == 0


class PgTestServer(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='pgtest-')
        # Whatever fails below, no server outlives the test.
        self.addCleanup(pgtest, 'stop', self.dir, check=False)

    def start(self, **extra_env):
        env = dict(os.environ, **extra_env)
        out = pgtest('start', self.dir, env=env).stdout
        exports = parse_exports(out)
        with open(os.path.join(self.dir, 'env')) as f:
            self.assertEqual(parse_exports(f.read()), exports)
        return exports

    def test_start_restart_stop(self):
        exports = self.start()
        self.assertEqual(set(exports),
                         {'QUORVEL_TEST_PG', 'QUORVEL_TEST_PG_TCP', 'QUORVEL_TEST_PG_CTL'})
        conn = exports['QUORVEL_TEST_PG']
        fields = dict(f.split('=', 1) for f in conn.split())
        self.assertEqual(fields['host'], self.dir)
        self.assertEqual((fields['user'], fields['dbname']), ('quorvel', 'postgres'))
        port = int(fields['port'])

        # The tests' own user (root in CI) reaches the socket; the role is a superuser
        # and commits are durable.
        self.assertEqual(psql(conn, "select current_user || ' ' || usesuper::text || ' '"
                                    " || current_setting('fsync') || ' '"
                                    " || current_setting('synchronous_commit')"
                                    " from pg_user where usename = current_user"),
                         'quorvel true on on')
        self.assertEqual(psql(exports['QUORVEL_TEST_PG_TCP'], 'select inet_server_addr()'),
                         '127.0.0.1')
        self.assertTrue(listening(port))
        if os.geteuid() == 0:
            # The server refuses root: it runs as the unprivileged system user.
            with open(os.path.join(self.dir, 'data', 'postmaster.pid')) as f:
                pid = int(f.readline())
            self.assertNotEqual(os.stat('/proc/%d' % pid).st_uid, 0)

        ctl = shlex.split(exports['QUORVEL_TEST_PG_CTL'])
        self.assertEqual(subprocess.run(ctl + ['status'], timeout=60).returncode, 0)
        started = psql(conn, 'select pg_postmaster_start_time()')
        psql(conn, 'create table kept (n int); insert into kept values (7)')
        subprocess.run(ctl + ['restart'], timeout=120, check=True)
        self.assertNotEqual(psql(conn, 'select pg_postmaster_start_time()'), started)
        self.assertEqual(psql(exports['QUORVEL_TEST_PG_TCP'], 'select n from kept'), '7')

        subprocess.run(ctl + ['stop'], timeout=120, check=True)
        self.assertNotEqual(subprocess.run(ctl + ['status'], timeout=60).returncode, 0)
        self.assertFalse(listening(port))
        subprocess.run(ctl + ['start'], timeout=120, check=True)
        self.assertEqual(psql(conn, 'select n from kept'), '7')

        pgtest('stop', self.dir)
        self.assertFalse(os.path.exists(self.dir))
        self.assertFalse(listening(port))
        # A second stop, as a trap after a stop would run it, is harmless.
        pgtest('stop', self.dir)

    def test_taken_port_is_retried(self):
        with socket.socket() as taken:
            taken.bind(('127.0.0.1', 0))
            taken.listen()
            busy = taken.getsockname()[1]
            exports = self.start(PGTEST_PORT=str(busy))
            fields = dict(f.split('=', 1) for f in exports['QUORVEL_TEST_PG'].split())
            self.assertNotEqual(int(fields['port']), busy)
            self.assertEqual(psql(exports['QUORVEL_TEST_PG'], 'select 1'), '1')

    def test_failed_start_is_cleaned_up(self):
        # initdb that fails half-way: stop still removes the folder.
        fake = tempfile.mkdtemp(prefix='pgtest-bin-')
        os.chmod(fake, 0o755)  # the server's system user runs them when we are root
        self.addCleanup(subprocess.run, ['rm', '-rf', fake])
        for tool in ('initdb', 'pg_ctl'):
            path = os.path.join(fake, tool)
            with open(path, 'w') as f:
                f.write('#!/bin/sh\necho "broken cluster" >&2\nexit 1\n')
            os.chmod(path, 0o755)
        r = pgtest('start', self.dir, env=dict(os.environ, PGTEST_BINDIR=fake), check=False)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn('broken cluster', r.stderr)
        pgtest('stop', self.dir)
        self.assertFalse(os.path.exists(self.dir))

    def test_stop_leaves_a_foreign_folder_alone(self):
        with open(os.path.join(self.dir, 'keep.txt'), 'w') as f:
            f.write('not a server')
        self.assertNotEqual(pgtest('stop', self.dir, check=False).returncode, 0)
        self.assertTrue(os.path.exists(os.path.join(self.dir, 'keep.txt')))
        os.remove(os.path.join(self.dir, 'keep.txt'))


if __name__ == '__main__':
    unittest.main()
