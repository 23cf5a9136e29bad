#include "support/tempstore.h"

#include "store/errors.h"
#include "store/schema.h"
#include "support/testengine.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

TempStore::TempStore()
{
    if (testengine::onServer())
        m_location = testengine::newDatabase();
    reopen();
}

TempStore::~TempStore()
{
    m_dm.reset();
    if (m_location.isServer())
        testengine::dropDatabase(m_location);
}

void TempStore::reopen()
{
    m_dm.reset();
    m_dm = std::make_unique<store::TDMod>(m_dir.path());
    m_dm->PrepareAlias();
    if (m_location.isServer()) {
        m_dm->setStoreLocation(m_location);
        testengine::registerLocation(m_dm->storePath(), m_location);
    }
    if (!m_dm->OpenStore()) {
        QString why;
        try {
            if (m_location.isServer())
                m_dm->database().openServer(m_location, store::TDMod::defaultMasterName(),
                                            store::TDMod::defaultMasterPassword());
            else
                m_dm->database().open(m_dm->storePath());
        } catch (const store::EStoreError &e) {
            why = e.message();
        }
        qFatal("the temporary store did not open: %s", qPrintable(why));
    }
}

ForeignWriteLock::ForeignWriteLock(const QString &dbPath)
{
    m_process = new QProcess;
    const store::StoreLocation server = testengine::locationOf(dbPath);
    if (server.isServer()) {
        m_process->start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"),
                                                   QStringLiteral("-At"), server.server});
        m_sql = true;
    } else {
        m_process->start(QStringLiteral("sqlite3"), {dbPath});
    }
    if (!m_process->waitForStarted(5000))
        return;
    m_process->write(m_sql ? "BEGIN;\nSELECT pg_advisory_xact_lock(7412, 1);\nSELECT 'locked';\n"
                           : "BEGIN IMMEDIATE;\nSELECT 'locked';\n");
    // The shell answers once it holds the lock.
    QElapsedTimer t;
    t.start();
    QByteArray out;
    while (t.elapsed() < 5000 && !out.contains("locked")) {
        m_process->waitForReadyRead(100);
        out += m_process->readAllStandardOutput();
    }
    m_held = out.contains("locked");
}

ForeignWriteLock::~ForeignWriteLock()
{
    release();
    delete m_process;
}

void ForeignWriteLock::release()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->write(m_sql ? "ROLLBACK;\n\\q\n" : "ROLLBACK;\n.quit\n");
    m_process->closeWriteChannel();
    m_process->waitForFinished(5000);
    m_held = false;
}

QStringList olderLayout(int version)
{
    QStringList statements;
    for (const store::SchemaStep &step : store::schemaSteps()) {
        if (step.version <= version)
            continue;
        for (const store::TableDef &def : step.tables)
            statements << QStringLiteral("DROP TABLE %1").arg(def.name);
    }
    statements << QStringLiteral("PRAGMA user_version = %1").arg(version);
    return statements;
}
