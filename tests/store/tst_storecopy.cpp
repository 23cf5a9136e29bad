// Copying a station's store file into an empty database on the server.
#include "store/errors.h"
#include "store/pgengine.h"
#include "store/schema.h"
#include "store/storecopy.h"
#include "store/table.h"
#include "store/tdmod.h"
#include "store/transmitters.h"
#include "support/tempstore.h"
#include "support/testengine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace store;

namespace {

// The store file and its journal byte for byte, and the names in its folder.
QByteArray folderState(const QString &storePath)
{
    QByteArray state;
    const QFileInfo info(storePath);
    // Every entry is listed, hidden ones too, sorted by name so the same folder always gives the
    // same bytes. A journal, lock or temporary file that appears or vanishes changes the state.
    for (const QFileInfo &f : QDir(info.absolutePath()).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                                       QDir::NoDotAndDotDot, QDir::Name))
        state += f.fileName().toUtf8() + '\n';
    // The store and its journal are hashed so that a change to any byte shows. A file that cannot
    // be opened is skipped, so a missing journal adds nothing here, but its absence already shows
    // in the names.
    for (const QString &path : {storePath, storePath + QStringLiteral("-wal")}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state += QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex() + '\n';
    }
    return state;
}

// SQL straight on the file, beside the program (quirks the program never writes).
void onFile(const QString &path, const QStringList &statements)
{
    {
        // A connection of its own, named "side", so the program's own connections are not touched.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("side"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
        // The statement is finished and the database closed inside the inner block, because
        // removeDatabase needs every query and handle on the connection gone first.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("side"));
}

// The tables in the current schema, sorted. An empty list means nothing of a copy was left behind.
QStringList serverTables(const StoreLocation &location)
{
    PgEngine server(location.server);
    auto q = server.prepare(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                           "WHERE table_schema = current_schema() ORDER BY 1"));
    QStringList names;
    // run gives whether a first row exists, and step whether there is a next one.
    for (bool row = q->run({}); row; row = q->step())
        names << q->value(0).toString();
    return names;
}

// Other sessions still on a database (an interrupted copy's, until the
// server has seen it go).
int otherSessions(const StoreLocation &location)
{
    // The count runs from the maintenance database, so this query is not itself a session on the
    // target.
    PgEngine admin(qEnvironmentVariable("QUORVEL_TEST_PG"));
    auto q = admin.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ?"));
    // -1 when no row comes back. It never equals 0, so a timed retry keeps waiting.
    return q->run({testengine::databaseName(location)}) ? q->value(0).toInt() : -1;
}

// Every row of a cursor as the program shows it, in the cursor's order.
QStringList shown(Table *t)
{
    QStringList rows;
    for (int pos = 0; pos < t->recordCount(); ++pos) {
        const QVector<QVariant> record = t->recordAt(pos);
        QStringList values;
        for (int i = 0; i < record.size(); ++i) {
            // A number is the number, however SQLite kept it ("007" as text is 7).
            const FieldType type = t->fieldDefs()[i].type;
            const bool number = type == FieldType::Small || type == FieldType::Integer ||
                                type == FieldType::Logical;
            // A QString that is null counts as null too, so it is passed on unchanged rather than
            // shown as 0.
            const bool null = record[i].isNull() || (record[i].typeId() == QMetaType::QString &&
                                                     record[i].toString().isNull());
            values << t->displayText(i, number && !null ? QVariant(record[i].toLongLong()) : record[i]);
        }
        // One line per record, its shown values joined with '|'.
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// What the station shows of its store: every table in its cursor's order,
// the detail tables account by account, the transmitters.
QStringList everything(TDMod &dm)
{
    QStringList out;
    // Each cursor re-reads the store first, so the rows come from the database and not from an
    // earlier read.
    for (Table *t : {dm.tbPending, dm.tbAccounts, dm.tbOperators, dm.tbAreas, dm.tbUsers, dm.tbActions,
                     dm.tbComms, dm.tbZones, dm.tbHistory, dm.tbIDs, dm.tbOutbox})
        t->refresh();
    // These tables are shown whole, each headed by its name.
    for (Table *t : {dm.tbPending, dm.tbOperators, dm.tbComms, dm.tbHistory, dm.tbIDs, dm.tbOutbox})
        out << t->name() << shown(t);
    for (dm.tbAccounts->first(); !dm.tbAccounts->eof(); dm.tbAccounts->next()) {
        // The account's key, then its own row picked from the shown rows by the cursor's record
        // number.
        out << dm.tbAccounts->field(QStringLiteral("AccountNo")).asString() << shown(dm.tbAccounts).value(dm.tbAccounts->recNo());
        for (Table *t : {dm.tbZones, dm.tbUsers, dm.tbAreas, dm.tbActions})
            out << t->name() << shown(t);
    }
    // The transmitters in the order the store gives them, with every field written out, so a lost
    // or altered key or flag shows.
    for (const Transmitter &t : TransmitterStore(dm.database()).all())
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(t.id)
                   .arg(t.linePrefix, t.txAccount, t.accountNo, t.aesKey)
                   .arg(t.acceptPlain)
                   .arg(t.superviseMins);
    return out;
}

} // namespace

class TestStoreCopy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void copiesEveryRowInItsOrder_data();
    void copiesEveryRowInItsOrder();
    void refusesAndLeavesBothAsTheyWere_data();
    void refusesAndLeavesBothAsTheyWere();
    void interruptedCopyLeavesTheDatabaseEmpty_data();
    void interruptedCopyLeavesTheDatabaseEmpty();
    void commandCopiesWithoutAWindow();
    void copyGoesIntoASchemaItsRoleOwns();

private:
    // A station's store with rows in every table; left open when asked.
    void makeStation(bool withTransmitters, int extraComms = 0);

    // A fresh temporary folder for each test, holding the station's store.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The station, while it is open on the store. Resetting it closes the store.
    std::unique_ptr<TDMod> m_dm;
    // A new empty server database for each test, dropped in cleanup.
    StoreLocation m_target;
    QString m_storePath;
};

void TestStoreCopy::initTestCase()
{
    // Without the server every test is skipped rather than failed.
    if (qEnvironmentVariableIsEmpty("QUORVEL_TEST_PG"))
        QSKIP("needs a PostgreSQL server: QUORVEL_TEST_PG names its maintenance database "
              "(bash scripts/pgtest.sh start DIR prints it)");
}

void TestStoreCopy::init()
{
    // Characters that mean something in a file URI, in the store's path.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/store copy #1?%20-XXXXXX"));
    QVERIFY(m_dir->isValid());
    // Each test copies into a database of its own, so a refused or broken copy cannot affect the
    // next test.
    m_target = testengine::newDatabase();
}

void TestStoreCopy::cleanup()
{
    // The station goes first so its files are closed, then the database, then the folder.
    m_dm.reset();
    testengine::dropDatabase(m_target);
    m_dir.reset();
}

void TestStoreCopy::makeStation(bool withTransmitters, int extraComms)
{
    m_dm = std::make_unique<TDMod>(m_dir->path());
    m_dm->PrepareAlias();
    QVERIFY(m_dm->OpenStore());
    m_storePath = m_dm->storePath();
    Database &db = m_dm->database();
    // All the inserts below go in one write transaction, committed only after the last one.
    WriteScope scope(db);
    db.ensureWriteLock();
    // Accounts and zones in an order that is not their keys'.
    for (const char *no : {"0042", "0007", "1000"})
        db.exec(QStringLiteral("INSERT INTO Accounts (AccountNo, Name, EngOnSite, NoSigTime, LastSignal, "
                               "MonOpenTime, MonCloseExcept, Notes) VALUES (?, ?, 1, 1.5, "
                               "'2026-12-01 08:30:00', '07:45:00', 0, ?)"),
                {QString::fromLatin1(no), QStringLiteral("Bolt és Társa Kft. %1").arg(QLatin1String(no)),
                 QStringLiteral("line one\r\nline\ttwo \\ back")});
    for (int zone : {3, 1, 2})
        db.exec(QStringLiteral("INSERT INTO Zones (AccountNo, ZoneID, ZoneText) VALUES ('0042', ?, ?)"),
                {zone, QStringLiteral("Zóna %1").arg(zone)});
    // A zone with no text, so a null ZoneText must come through as null.
    db.exec(QStringLiteral("INSERT INTO Zones (AccountNo, ZoneID) VALUES ('0007', 9)"));
    db.exec(QStringLiteral("INSERT INTO Users (AccountNo, UserID, UserText) VALUES ('0042', 2, 'Manager')"));
    db.exec(QStringLiteral("INSERT INTO Areas (AccountNo, AreaID, AreaText) VALUES ('0042', 1, 'Shop')"));
    db.exec(QStringLiteral("INSERT INTO Actions (AccountNo, ActionID, EventCode, Description, AlmPriority) "
                           "VALUES ('0042', 5, 130, 'Burglary', 1)"));
    db.exec(QStringLiteral("INSERT INTO Operators (UserName, Password, Master, EditRecords) "
                           "VALUES ('Éva', 'pw', 0, 1)"));
    for (int i = 1; i <= 4; ++i) {
        // Dates run backwards as the ID rises (i = 1 gives day 04, i = 4 gives day 01), and the
        // priority alternates 2, 1, 2, 1. The cursor's order therefore differs from the ID order.
        db.exec(QStringLiteral("INSERT INTO Pending (ID, DateTime, Priority, AccNo, EventCode, EventDesc) "
                               "VALUES (?, ?, ?, '0042', 130, 'Burglary')"),
                {i, QStringLiteral("2026-12-0%1 10:00:00").arg(5 - i), i % 2 + 1});
        // The comment '007' is text and must stay text, leading zeros and all.
        db.exec(QStringLiteral("INSERT INTO History (ID, DateTime, AccNo, EventCode, Comments) "
                               "VALUES (?, ?, '0042', 130, '007')"),
                {i, QStringLiteral("2026-12-0%1 11:00:00").arg(i)});
        db.exec(QStringLiteral("INSERT INTO Comms (ID, DateTime, RxNo, LineNo, Protocol, Data, Processed) "
                               "VALUES (?, '2026-12-01 10:00:00', 1, 2, 1, '5011 181234E13001015', 1)"),
                {i});
    }
    db.exec(QStringLiteral("INSERT INTO Outbox (ID, MsgDateTime, Recipients, Subject, Message, Status) "
                           "VALUES (1, '2026-12-01 10:00:01', 'a@example.org', 'Alarm', 'Text', 0)"));
    // Row numbers with a gap and far ahead, which new rows must not meet.
    db.exec(QStringLiteral("DELETE FROM History WHERE ID = 2"));
    // The highest row id is now 1000. The copy must carry the sequence on from there: the test
    // expects 1001 for the next row.
    db.exec(QStringLiteral("INSERT INTO Outbox (rowid, ID, Status) VALUES (1000, 2, 1)"));
    // What SQLite's loose types let a store hold: a number column with the
    // bytes of "007", a date-time column with a number in it, null logicals.
    db.exec(QStringLiteral("INSERT INTO Comms (ID, RxNo, DateTime, Data) VALUES (5, CAST('007' AS BLOB), "
                           "20261201, '')"));
    db.exec(QStringLiteral("INSERT INTO Accounts (AccountNo, Name) VALUES ('0500', NULL)"));
    // The extra rows take IDs from 100 up, clear of the ones above.
    for (int i = 0; i < extraComms; ++i)
        db.exec(QStringLiteral("INSERT INTO Comms (ID, DateTime, Data) VALUES (?, '2026-12-02 00:00:00', "
                               "'1234 18113001001')"),
                {100 + i});
    scope.commit();
    // Reserving blocks moves the ID counters in the IDs table; the test reads them back before
    // copying.
    m_dm->AllocateIdBlock(QStringLiteral("CommsID"), 41);
    m_dm->AllocateIdBlock(QStringLiteral("HistoryID"), 7);
    // The older layout has no transmitters, so callers leave them out for it.
    if (withTransmitters) {
        TransmitterStore tx(db);
        Transmitter a{0, QStringLiteral("L1"), QStringLiteral("1234AB"), QStringLiteral("0042"),
                      QString(32, QLatin1Char('A')), true, 60};
        Transmitter b{0, QStringLiteral("L2"), QStringLiteral("99"), QStringLiteral("0007"), {}, false, 0};
        // b goes in before a, against the order of their line names.
        tx.insert(b);
        tx.insert(a);
    }
}

void TestStoreCopy::copiesEveryRowInItsOrder_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("store closed") << QStringLiteral("closed");
    QTest::newRow("monitor running on it (rows in the journal)") << QStringLiteral("open");
    QTest::newRow("older layout") << QStringLiteral("older");
}

void TestStoreCopy::copiesEveryRowInItsOrder()
{
    QFETCH(QString, source);
    makeStation(source != QLatin1String("older"));
    // Taken from the station on the file, before anything is copied, as the picture the server
    // copy must match.
    const QStringList expected = everything(*m_dm);
    Statement ids = m_dm->database().exec(QStringLiteral("SELECT CommsID, HistoryID FROM IDs"));
    QVERIFY(ids.next());
    const int nextComms = ids.value(0).toInt(), nextHistory = ids.value(1).toInt();
    // Releases the statement so it does not hold the store while the copy reads it.
    ids = Statement();
    // With "open" the station keeps the store open, so its rows stay in the journal and the copy
    // must read them from there.
    if (source != QLatin1String("open"))
        m_dm.reset();
    if (source == QLatin1String("older"))
        onFile(m_storePath, olderLayout(1));
    else
        QVERIFY(QFileInfo::exists(m_storePath + QStringLiteral("-wal")) == (source == QLatin1String("open")));
    const QByteArray before = folderState(m_storePath);

    StoreCopy copy(m_storePath, m_target);
    CopyResult result;
    try {
        result = copy.run();
    } catch (const EStoreError &e) {
        QFAIL(qPrintable(e.message()));
    }
    // The copy must not alter the folder: no checkpoint of the journal and no new files.
    QCOMPARE(folderState(m_storePath), before);
    QVERIFY2(result.verified(), qPrintable(verificationTable(result)));
    // One check per table of the current layout, even when the source has the older one.
    QCOMPARE(result.checks.size(), tablesOf(kSchemaVersion).size());
    QCOMPARE(result.sourceVersion, source == QLatin1String("older") ? 1 : kSchemaVersion);
    // The open station is closed only now, after the copy has read its journal.
    m_dm.reset();

    // The station on the server shows the same, and numbers on from it.
    TDMod station(m_dir->path());
    station.PrepareAlias();
    station.setStoreLocation(m_target);
    QVERIFY(station.OpenStore());
    QCOMPARE(everything(station), expected);
    // The next number on the server is the one the file would have given, so no ID is reused or
    // skipped.
    QCOMPARE(station.AllocateId(QStringLiteral("CommsID")), nextComms);
    QCOMPARE(station.AllocateId(QStringLiteral("HistoryID")), nextHistory);
    Statement added = station.database().exec(QStringLiteral("INSERT INTO Outbox (ID, Status) VALUES (3, 0)"));
    // The row after row id 1000 gets 1001, so the server's sequence follows the highest id and not
    // the row count.
    QCOMPARE(added.lastInsertId(), qint64(1001));
}

void TestStoreCopy::refusesAndLeavesBothAsTheyWere_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("database not empty") << QStringLiteral("not empty") << QStringLiteral("holds the table notes");
    QTest::newRow("password in the connection string")
        << QStringLiteral("password") << QStringLiteral("holds a password");
    QTest::newRow("store of a newer program") << QStringLiteral("newer") << QStringLiteral("layout version 99");
    QTest::newRow("value the server cannot keep")
        << QStringLiteral("value") << QStringLiteral("Comms row 1: RxNo holds \"abc\"");
    QTest::newRow("not a store file") << QStringLiteral("not a store") << QStringLiteral("not a database");
}

void TestStoreCopy::refusesAndLeavesBothAsTheyWere()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    makeStation(true);
    m_dm.reset();
    // A copy of the location, so the password variant never reaches m_target, which the checks and
    // cleanup still use.
    StoreLocation target = m_target;
    if (fault == QLatin1String("not empty")) {
        PgEngine(target.server).execute(QStringLiteral("CREATE TABLE notes (t text); INSERT INTO notes VALUES ('kept')"));
    } else if (fault == QLatin1String("password")) {
        target.server += QStringLiteral(" password=secret");
    } else if (fault == QLatin1String("newer")) {
        // A layout version above any the program knows.
        onFile(m_storePath, {QStringLiteral("PRAGMA user_version = 99")});
    } else if (fault == QLatin1String("value")) {
        // Text in a number column that the server cannot store as a number.
        onFile(m_storePath, {QStringLiteral("UPDATE Comms SET RxNo = 'abc' WHERE rowid = 1")});
    } else {
        QFile file(m_storePath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 bytes of 'x', which is not an SQLite file.
        file.write(QByteArray(4096, 'x'));
    }
    // Taken after the fault is made, so only the copy's effect is compared.
    const QByteArray before = folderState(m_storePath);

    QString why;
    try {
        StoreCopy(m_storePath, target).run();
    } catch (const EStoreError &e) {
        why = e.message();
    }
    // If run does not throw, why stays empty and this check fails.
    QVERIFY2(why.contains(message), qPrintable(why));
    QCOMPARE(folderState(m_storePath), before);
    // Waits up to 30 seconds for the refused copy's sessions to leave the server.
    QTRY_COMPARE_WITH_TIMEOUT(otherSessions(m_target), 0, 30000);
    if (fault == QLatin1String("not empty")) {
        // The table made beforehand is still the only one, with its single row.
        QCOMPARE(serverTables(m_target), QStringList{QStringLiteral("notes")});
        PgEngine server(m_target.server);
        auto q = server.prepare(QStringLiteral("SELECT t FROM notes"));
        QVERIFY(q->run({}));
        QCOMPARE(q->value(0).toString(), QStringLiteral("kept"));
        QVERIFY(!q->step());
    } else {
        QCOMPARE(serverTables(m_target), QStringList());
    }
}

void TestStoreCopy::interruptedCopyLeavesTheDatabaseEmpty_data()
{
    QTest::addColumn<bool>("connectionLost");
    QTest::newRow("failure part way") << false;
    QTest::newRow("connection lost part way") << true;
}

void TestStoreCopy::interruptedCopyLeavesTheDatabaseEmpty()
{
    QFETCH(bool, connectionLost);
    // Twice the block size plus 10 rows, so Comms goes over in at least three blocks, and a
    // progress report comes while done is below total.
    makeStation(true, 2 * StoreCopy::kBlockRows + 10);
    m_dm.reset();
    const QByteArray before = folderState(m_storePath);

    StoreCopy copy(m_storePath, m_target);
    bool interrupted = false;
    copy.setProgress([&](const QString &table, qint64 done, qint64 total) {
        // Acts once, on the first Comms report with rows still to go. Reports for other tables and
        // the final report pass through.
        if (table != QLatin1String("Comms") || done >= total || interrupted)
            return;
        // Part of the Comms rows are on the server, inside the copy's transaction.
        interrupted = true;
        if (!connectionLost)
            throw EStoreError(QStringLiteral("stopped by the test"));
        PgEngine admin(qEnvironmentVariable("QUORVEL_TEST_PG"));
        // Ends every session on the target from the maintenance database, cutting the copy's
        // connection under it.
        admin.execute(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                     "WHERE datname = '%1'").arg(testengine::databaseName(m_target)));
    });
    QString why;
    try {
        copy.run();
    } catch (const EStoreError &e) {
        why = e.message();
    }
    QVERIFY(interrupted);
    // An interrupted copy must end in an error, not in a result.
    QVERIFY2(!why.isEmpty(), "the copy reported success");
    QTRY_COMPARE_WITH_TIMEOUT(otherSessions(m_target), 0, 30000);
    QCOMPARE(serverTables(m_target), QStringList());
    QCOMPARE(folderState(m_storePath), before);

    // The database is as new: a second copy goes through.
    CopyResult again = StoreCopy(m_storePath, m_target).run();
    QVERIFY2(again.verified(), qPrintable(verificationTable(again)));
}

void TestStoreCopy::commandCopiesWithoutAWindow()
{
    makeStation(true);
    m_dm.reset();
    const QString passwords = m_dir->filePath(QStringLiteral("pgpass"));
    {
        QFile file(passwords);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One entry matching any host, port, database and user.
        file.write("*:*:*:*:unused\n");
        // Owner-only permissions, since libpq ignores a password file others can read.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Gives the program's exit code, or -1 if it does not finish within 120 seconds or does not
    // exit normally.
    const auto run = [&](QByteArray *out, QByteArray *err) {
        QProcess p;
        // No window system at all: a window would end the program.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // With both display variables removed, the xcb platform has nothing to connect to.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("QUORVEL_BUILD_DIR") + QStringLiteral("/app/quorvel-monitor"),
                {QStringLiteral("--copy-store-to"), m_target.server, QStringLiteral("--password-file"),
                 passwords, QStringLiteral("--store"), m_storePath});
        if (!p.waitForFinished(120000))
            return -1;
        *out = p.readAllStandardOutput();
        *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QByteArray out, err;
    QCOMPARE(run(&out, &err), 0);
    // The verification table in the output marks no table as DIFFERENT.
    QVERIFY2(!out.contains("DIFFERENT"), out.constData());
    QVERIFY2(out.contains("Comms"), out.constData());
    // One " ok" for each table of the current layout.
    QCOMPARE(out.count(" ok"), tablesOf(kSchemaVersion).size());

    // A second time the database is no longer empty.
    QCOMPARE(run(&out, &err), 1);
    QVERIFY2(err.contains("Nothing was copied") && err.contains("is not empty"), err.constData());
}

void TestStoreCopy::copyGoesIntoASchemaItsRoleOwns()
{
    makeStation(false);
    const QStringList expected = everything(*m_dm);
    m_dm.reset();
    testengine::LoginRole other;
    // The database goes before the role that owns a schema in it.
    const auto dropFirst = qScopeGuard([this] { testengine::dropDatabase(m_target); });
    PgEngine admin(m_target.server);
    // public now belongs to another role, so the station's role cannot create its tables there.
    admin.execute(QStringLiteral("ALTER SCHEMA public OWNER TO %1").arg(other.name()));
    auto who = admin.prepare(QStringLiteral("SELECT current_user"));
    QVERIFY(who->run({}));
    const QString role = who->value(0).toString();
    // Releases the statement before the copy starts.
    who.reset();

    QStringList notices;
    StoreCopy copy(m_storePath, m_target);
    // Collects every notice the copy gives, to look for the one about the schema.
    copy.setNotice([&notices](const QString &text) { notices << text; });
    const CopyResult result = copy.run();
    QVERIFY2(result.verified(), qPrintable(verificationTable(result)));
    QVERIFY2(notices.join(QLatin1Char('\n'))
                 .contains(
                     QStringLiteral("The schema public belongs to another role: the copy goes into "
                                    "the schema %1 of the station's role.")
                         .arg(role)),
             qPrintable(notices.join(QLatin1Char('\n'))));

    // The other role may empty its own schema, and cannot touch the copy.
    admin.execute(QStringLiteral("SET ROLE %1").arg(other.name()));
    // The copy lies in the schema named after the station's role, and the other role cannot drop
    // its tables.
    QVERIFY_THROWS_EXCEPTION(EStoreError,
                             admin.execute(QStringLiteral("DROP TABLE %1.comms").arg(role)));
    // The other role empties its own schema with CASCADE. The copy is not in it, so it survives.
    admin.execute(QStringLiteral("DROP SCHEMA public CASCADE"));
    admin.execute(QStringLiteral("RESET ROLE"));

    // The station finds its store there, as it was.
    TDMod station(m_dir->path());
    station.PrepareAlias();
    station.setStoreLocation(m_target);
    // Opened through the server location, the station finds its tables in its role's schema.
    QVERIFY(station.OpenStore());
    QCOMPARE(everything(station), expected);
}

QTEST_MAIN(TestStoreCopy)
#include "tst_storecopy.moc"
