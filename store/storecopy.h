#pragma once

#include "store/database.h"
#include "store/errors.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QTextStream;

namespace store {

// How one table of a copied store compares, read back through each engine
// after the copy was committed.
struct TableCheck
{
    QString table;
    qint64 sourceRows = 0;
    qint64 targetRows = 0;
    QByteArray sourceSum; // SHA-256 over the canonical text of the rows in row-number order
    QByteArray targetSum;
    bool inSource = true; // false: a table of a newer layout, made empty on the server
    bool matches() const { return sourceRows == targetRows && sourceSum == targetSum; }
};

struct CopyResult
{
    int sourceVersion = 0; // the source's layout version; the server gets the current one
    qint64 rows = 0;       // rows copied, every table
    QList<TableCheck> checks;
    bool verified() const;
};

// The copy was committed, but reading it back failed part way.
class ECopyNotVerified : public EStoreError
{
public:
    using EStoreError::EStoreError;
};

// Copies a store file into an empty database on a PostgreSQL server.
//
// The file is only read: it is opened read-only and leaves nothing behind in
// its folder. On the server everything happens in one transaction (the
// layout, every row with its row number, the counters as they are, the row
// number sequences set past the rows copied); a failure or interruption
// before the commit leaves the database as it was. A store file of an older
// layout is copied as it is, and the server gets the current layout.
class StoreCopy
{
public:
    StoreCopy(const QString &sourcePath, const StoreLocation &target);

    // Told every few thousand rows and at the end of each table; a callback
    // that throws stops the copy, and nothing is committed.
    using Progress = std::function<void(const QString &table, qint64 done, qint64 total)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Told what the operator should know along the way (one line each).
    void setNotice(std::function<void(const QString &)> notice) { m_notice = std::move(notice); }

    // Copies, commits and verifies. Throws EStoreError, with what was wrong,
    // when nothing was copied.
    CopyResult run();

    // Rows sent to the server in one piece.
    static constexpr int kBlockRows = 5000;

private:
    QString m_source;
    StoreLocation m_target;
    Progress m_progress;
    std::function<void(const QString &)> m_notice;
};

// The verification as a table of text, one line per table.
QString verificationTable(const CopyResult &result);

// The copy command: copies, prints the verification table to out and
// progress and failures to err. 0 only when every table matches.
int runCopyCommand(const QString &sourcePath, const StoreLocation &target, QTextStream &out,
                   QTextStream &err);

} // namespace store
