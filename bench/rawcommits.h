#pragma once

#include <QString>

// Durable commits per second of one-row transactions (WAL, synchronous FULL)
// in folder, for 2 s: the disk's own rate, printed beside a benchmark's
// figures so that runs on different machines compare.
double rawCommitRate(const QString &folder);
