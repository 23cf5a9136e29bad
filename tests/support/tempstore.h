#pragma once

#include "store/tdmod.h"
#include "support/testengine.h"

#include <QTemporaryDir>
#include <memory>

// A program folder in a temporary directory with a fresh store in its data
// folder, opened through the data module as the program opens it.
class TempStore
{
public:
    TempStore();
    ~TempStore();
    store::TDMod &dm() { return *m_dm; }
    store::TDMod *operator->() { return m_dm.get(); }
    QString programFolder() const { return m_dir.path(); }
    // Closes and reopens the module on the same files, as a restart does.
    void reopen();
    // The store on the test server; empty when the suite runs on files.
    store::StoreLocation location() const { return m_location; }

private:
    QTemporaryDir m_dir;
    store::StoreLocation m_location; // on the test server, when the suite runs there
    std::unique_ptr<store::TDMod> m_dm;
};

// Statements that turn a store file of today's layout into one of an older
// layout version: the later steps' tables dropped, the version set back.
QStringList olderLayout(int version);

// Blocks another connection's writers: holds the store's write lock from a
// separate process (the sqlite3 shell, or psql for a store on the test
// server) until release() or destruction.
class ForeignWriteLock
{
public:
    explicit ForeignWriteLock(const QString &dbPath);
    ~ForeignWriteLock();
    bool isHeld() const { return m_held; }
    void release();

private:
    class QProcess *m_process = nullptr;
    bool m_held = false;
    bool m_sql = false; // psql rather than the sqlite3 shell
};
