/*
 * Runs the real monitor program as a child process. Each instance copies the built binary into its
 * own temporary folder, writes a settings file with a free port and, on the server engine, the
 * store connection. It launches the program offscreen with XDG_CONFIG_HOME pointing at that
 * settings folder. The tests then drive it through start, startStandby, kill and terminate,
 * collecting everything it prints into one buffer that grows across runs. The store is read either
 * through a per-instance named SQLite connection to the program's store file or through a lazily
 * opened server Database. The destructor stops the process first, then closes both, then drops a
 * server database only the instance that created it.
 */
#include "support/monitorprocess.h"

#include "store/errors.h"
#include "store/tdmod.h"
#include "support/testengine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <csignal>

// The connection name carries a fresh UUID so that several instances in one test never share a
// named SQLite connection.
MonitorProcess::MonitorProcess()
    : m_port(freePort()),
      m_connection(QStringLiteral("monitor-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QDir().mkpath(programFolder());
    QDir().mkpath(configFolder());
    const QString target = QDir(programFolder()).filePath(QStringLiteral("quorvel-monitor"));
    // Copying keeps the original build untouched; the permissions are copied so the copy stays
    // executable.
    QFile::copy(builtProgram(), target);
    QFile::setPermissions(target, QFile::permissions(builtProgram()));
    QFile ini(QDir(configFolder()).filePath(QStringLiteral("Quorvel.ini")));
    // No receiver program beside it: the station starts as one that needs none.
    QString settings = QStringLiteral("[Communication]\nPort=%1\nReceiver Program=\n").arg(m_port);
    // Only the first instance creates a server database, and only it drops it in the destructor.
    if (testengine::onServer()) {
        m_location = testengine::newDatabase();
        m_ownsDatabase = true;
        testengine::registerLocation(storePath(), m_location);
        settings += QStringLiteral("[Store]\nConnection=\"%1\"\n").arg(m_location.server);
    }
    if (ini.open(QIODevice::WriteOnly))
        ini.write(settings.toUtf8());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

// Shares the port and store location but gets its own temporary folder, program copy and settings
// file; m_ownsDatabase stays false, so the original alone drops the database.
MonitorProcess::MonitorProcess(const MonitorProcess &sameStore)
    : m_port(sameStore.m_port),
      m_connection(QStringLiteral("monitor-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_location(sameStore.m_location)
{
    QDir().mkpath(programFolder());
    QDir().mkpath(configFolder());
    const QString target = QDir(programFolder()).filePath(QStringLiteral("quorvel-monitor"));
    QFile::copy(builtProgram(), target);
    QFile::setPermissions(target, QFile::permissions(builtProgram()));
    QFile ini(QDir(configFolder()).filePath(QStringLiteral("Quorvel.ini")));
    // No receiver program beside it: the station starts as one that needs none.
    QString settings = QStringLiteral("[Communication]\nPort=%1\nReceiver Program=\n").arg(m_port);
    // A file store is not shared: this copy's store path is inside its own folder.
    if (m_location.isServer()) {
        testengine::registerLocation(storePath(), m_location);
        settings += QStringLiteral("[Store]\nConnection=\"%1\"\n").arg(m_location.server);
    }
    if (ini.open(QIODevice::WriteOnly))
        ini.write(settings.toUtf8());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

MonitorProcess::~MonitorProcess()
{
    if (isRunning())
        kill();
    // Passing false to database() avoids reopening a connection that is about to be removed.
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_server.reset();
    if (m_ownsDatabase)
        testengine::dropDatabase(m_location);
}

store::Database &MonitorProcess::server()
{
    if (!m_server) {
        m_server = std::make_unique<store::Database>();
        m_server->openServer(m_location, store::TDMod::defaultMasterName(),
                             store::TDMod::defaultMasterPassword());
    }
    return *m_server;
}

// On the server, a store error is logged and the rows read before it are returned. On SQLite, a
// failed query returns no rows.
QList<QVariantList> MonitorProcess::rows(const QString &sql)
{
    QList<QVariantList> out;
    if (m_location.isServer()) {
        try {
            store::Statement q = server().exec(sql);
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                out << row;
            }
        } catch (const store::EStoreError &e) {
            qWarning("cannot read the store: %s", qPrintable(e.message()));
        }
        return out;
    }
    // If openStore could not open the file, exec fails here and the list stays empty.
    QSqlQuery q(openStore());
    if (!q.exec(sql))
        return out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

// Listening on port 0 lets the system pick a free port; the probe closes when it goes out of
// scope, leaving the port for the program.
quint16 MonitorProcess::freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString MonitorProcess::builtProgram()
{
    // With QUORVEL_BUILD_DIR unset this is the bare path "/app/quorvel-monitor".
    return QString::fromLocal8Bit(qgetenv("QUORVEL_BUILD_DIR")) +
           QStringLiteral("/app/quorvel-monitor");
}

QString MonitorProcess::programFolder() const
{
    return m_root.filePath(QStringLiteral("Quorvel"));
}

QString MonitorProcess::dataFolder() const
{
    return programFolder() + QStringLiteral("/data");
}

QString MonitorProcess::storePath() const
{
    return dataFolder() + QStringLiteral("/quorvel.db");
}

QString MonitorProcess::configFolder() const
{
    return m_root.filePath(QStringLiteral("config"));
}

namespace {

// The program from its folder, without a screen, with its settings in configFolder.
bool launch(QProcess &process, const QString &programFolder, const QString &configFolder,
            const QString &workingFolder)
{
    // The settings folder goes in XDG_CONFIG_HOME, which is where the program finds Quorvel.ini.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingFolder);
    process.start(QDir(programFolder).filePath(QStringLiteral("quorvel-monitor")), {});
    // Only waits for the process to start, not for it to be ready.
    return process.waitForStarted(5000);
}

} // namespace

// Polls by connecting to the port, each try waiting up to 200 ms and then sleeping 100 ms. It
// gives up when the process exits or the timeout passes, so a program that dies early fails at
// once.
bool MonitorProcess::start(int timeoutMs)
{
    if (!launch(m_process, programFolder(), configFolder(), m_root.path()))
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs && isRunning()) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(200)) {
            probe.disconnectFromHost();
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

bool MonitorProcess::startStandby(int timeoutMs)
{
    // Output from earlier runs stays in the buffer, so only text after this offset counts as this
    // run's message.
    const qsizetype seen = output().size();
    if (!launch(m_process, programFolder(), configFolder(), m_root.path()))
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs && isRunning()) {
        if (output().indexOf("Receiver links: standby", seen) >= 0)
            return true;
        // qWait keeps the event loop running while polling, unlike the sleep in start.
        QTest::qWait(50);
    }
    return false;
}

bool MonitorProcess::waitForOutput(const QByteArray &text, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // Searches the whole buffer, including earlier runs' output.
    while (!output().contains(text)) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

void MonitorProcess::kill()
{
    if (!isRunning())
        return;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    m_process.waitForFinished(5000);
    m_output += m_process.readAll();
}

bool MonitorProcess::terminate(int timeoutMs)
{
    // A process that is not running counts as already terminated.
    if (!isRunning())
        return true;
    m_process.terminate();
    // Returns false when it outlives the timeout; the process is then left running.
    const bool done = m_process.waitForFinished(timeoutMs);
    m_output += m_process.readAll();
    return done;
}

bool MonitorProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

QByteArray MonitorProcess::output()
{
    // Reading while the device is still open also collects what was left in the pipe after the
    // process exited.
    if (m_process.state() != QProcess::NotRunning || m_process.isOpen())
        m_output += m_process.readAll();
    return m_output;
}

QSqlDatabase MonitorProcess::openStore()
{
    if (QSqlDatabase::contains(m_connection))
        return QSqlDatabase::database(m_connection);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(storePath());
    // The busy timeout makes reads wait up to 5 s while the program holds a write lock instead of
    // failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // A failed open is not reported; the closed handle is returned and queries on it fail.
    db.open();
    return db;
}

QVariant MonitorProcess::scalar(const QString &sql)
{
    const QList<QVariantList> all = rows(sql);
    // An empty result gives a null QVariant, whose toInt() is 0.
    return all.isEmpty() || all.first().isEmpty() ? QVariant() : all.first().first();
}

// Account numbers are zero-padded to four digits and named after the number: first 7, count 2
// inserts "0007"/"Site 7" and "0008"/"Site 8". A count of 0 inserts nothing and still reports
// success.
bool MonitorProcess::registerAccounts(int count, int first)
{
    if (m_location.isServer()) {
        try {
            store::Database &db = server();
            store::WriteScope scope(db);
            db.ensureWriteLock(50, 100);
            for (int i = first; i < first + count; ++i)
                db.run(QStringLiteral("INSERT INTO Accounts (AccountNo, Name) VALUES (?, ?)"),
                       {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Site %1").arg(i)});
            // The server path commits all accounts at once or throws and returns false.
            scope.commit();
            return true;
        } catch (const store::EStoreError &e) {
            qWarning("cannot register the accounts: %s", qPrintable(e.message()));
            return false;
        }
    }
    QSqlDatabase db = openStore();
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO Accounts (AccountNo, Name) VALUES (?, ?)")))
        return false;
    // All inserts share one transaction: any failure rolls it back, so either every account is
    // stored or none.
    for (int i = first; i < first + count; ++i) {
        q.addBindValue(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Site %1").arg(i));
        if (!q.exec()) {
            qWarning("cannot register account %d: %s", i, qPrintable(q.lastError().text()));
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

bool MonitorProcess::waitForProcessing(int expectedRows, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        // Both counts are read on each pass. Example: expectedRows 5 with 5 rows, 1 still
        // unprocessed keeps waiting.
        const int stored = scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")).toInt();
        const int waiting =
            scalar(QStringLiteral("SELECT COUNT(*) FROM Comms WHERE Processed IS NULL")).toInt();
        if (stored >= expectedRows && waiting == 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}

qint64 MonitorProcess::residentKiB() const
{
    // Linux only: a process that has gone leaves no status file and gives -1.
    QFile status(QStringLiteral("/proc/%1/status").arg(processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
