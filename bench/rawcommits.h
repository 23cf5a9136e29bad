#pragma once

#include <QString>

// Durable commits per second of one-row transactions (WAL, synchronous FULL)
// in folder, for 2 s: the disk's own rate, printed beside a benchmark's
// figures so that runs on different machines compare.
double rawCommitRate(const QString &folder);

// The same on a PostgreSQL database (connection string), through libpq:
// BEGIN, one prepared single-row INSERT, COMMIT, synchronous_commit on.
double rawServerCommitRate(const QString &connection);
