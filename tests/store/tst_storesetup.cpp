// First start, and what happens to a store file that is not ours.
#include "store/schema.h"
#include "store/tdmod.h"
#include "store/transmitters.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace store;

namespace {

// Hashes the whole file with SHA-256 so a test can show that a file kept every byte. A file that
// cannot be opened gives an empty array, which is why callers check for a non-empty result before
// comparing.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs SQL on a file through a private connection (a stand-in for other programs).
void runSql(const QString &path, const QStringList &statements)
{
    {
        // Its own named connection keeps this SQL apart from the connection the module under test
        // opens. The inner block destroys the query and database handles before removeDatabase,
        // which Qt requires of a connection it removes.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("side"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        // finish releases the last statement, so close does not meet an active query.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("side"));
}

// Keeps only the group and other bits of a path's permissions, so an empty result means no group
// or other access of any kind is set.
QFileDevice::Permissions groupAndOthers(const QString &path)
{
    return QFile::permissions(path) &
           (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

} // namespace

class TestStoreSetup : public QObject
{
    Q_OBJECT
private slots:
    void firstStartCreatesEmptyStore();
    void existingStoreIsNeverRecreated();
    void journalOfRemovedStoreIsKeptAside();
    void foreignOrDamagedStoreIsReportedAndUntouched_data();
    void foreignOrDamagedStoreIsReportedAndUntouched();
    void olderLayoutIsBroughtUpToDate();
    void keyedTransmittersOfAnOlderLayoutRefusePlain();
    void movedProgramUsesDataBesideIt();
    void storeIsPrivateToItsUser_data();
    void storeIsPrivateToItsUser();
};

void TestStoreSetup::firstStartCreatesEmptyStore()
{
    QTemporaryDir program;
    RecordingMessages sink;
    // PrepareAlias on its own is expected to create the data folder under the program path, before
    // OpenStore runs.
    TDMod dm(program.path());
    dm.PrepareAlias();
    QVERIFY(QDir(program.filePath(QStringLiteral("data"))).exists());
    QVERIFY(dm.OpenStore());
    // A first start with no file present must pass without a single recorded message.
    QVERIFY(sink.all().isEmpty());
    QCOMPARE(dm.storePath(), program.filePath(QStringLiteral("data/quorvel.db")));

    // The names come back sorted and are joined into one string, so the comparison fails on any
    // table too many, too few or renamed.
    store::Statement q = dm.database().exec(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    QCOMPARE(tables.join(QLatin1Char(' ')),
             QStringLiteral(
                 "Accounts Actions Areas Comms CommsText ConsoleCounters Dc09Seen History IDs "
                 "Operators Outbox Pending PlainTransmitters Transmitters Users Zones"));
    QCOMPARE(dm.database().exec(QStringLiteral("PRAGMA user_version")).next(), true);
    store::Statement version = dm.database().exec(QStringLiteral("PRAGMA user_version"));
    QVERIFY(version.next());
    // A new store is stamped with kSchemaVersion, the same value the upgrade test expects once an
    // older store is brought up to date.
    QCOMPARE(version.value(0).toInt(), kSchemaVersion);
    // IDs holds exactly one row, and each counter named below starts at 1 in it.
    QCOMPARE(dm.tbIDs->recordCount(), 1);
    for (const char *counter : {"ActionsID", "CommsID", "HistoryID", "PendingID", "OutboxID"})
        QCOMPARE(dm.tbIDs->field(QString::fromLatin1(counter)).asInteger(), 1);
    // Exactly one operator is seeded: the default master name and password, with each right in the
    // list below set.
    QCOMPARE(dm.tbOperators->recordCount(), 1);
    QCOMPARE(dm.tbOperators->field(QStringLiteral("UserName")).asString(), TDMod::defaultMasterName());
    QCOMPARE(dm.tbOperators->field(QStringLiteral("Password")).asString(),
             TDMod::defaultMasterPassword());
    for (const char *right : {"Master", "EditRecords", "PrintReports", "AddRecords",
                              "DeleteRecords", "SetupComms"})
        QVERIFY(dm.tbOperators->field(QString::fromLatin1(right)).asBoolean());
    // Accounts: the fields in their stored order.
    store::Statement info = dm.database().exec(QStringLiteral("PRAGMA table_info(Accounts)"));
    // table_info returns one row per column in stored order, with the name in column 1. The checks
    // pin the first column, the last one, and KH1Pager directly after NoSigTime.
    QStringList fields;
    while (info.next())
        fields << info.value(1).toString();
    QCOMPARE(fields.first(), QStringLiteral("AccountNo"));
    QCOMPARE(fields.indexOf(QStringLiteral("KH1Pager")), fields.indexOf(QStringLiteral("NoSigTime")) + 1);
    QCOMPARE(fields.last(), QStringLiteral("CloseEX"));
    // journal_mode only has to answer with a row; its value is not compared here.
    QCOMPARE(dm.database().exec(QStringLiteral("PRAGMA journal_mode")).next(), true);
}

void TestStoreSetup::existingStoreIsNeverRecreated()
{
    QTemporaryDir program;
    {
        // The first module lives in its own block, so its connection is closed before the second
        // module opens the same file.
        TDMod dm(program.path());
        QVERIFY(dm.OpenStore());
        dm.tbAccounts->insert();
        dm.tbAccounts->field(QStringLiteral("AccountNo")).setValue(QStringLiteral("0001"));
        dm.tbAccounts->post();
    }
    TDMod again(program.path());
    QVERIFY(again.OpenStore());
    // The account posted by the first run survives, and the operator count stays 1, so the default
    // master is not seeded again on a later start.
    QCOMPARE(again.tbAccounts->recordCount(), 1);
    QCOMPARE(again.tbOperators->recordCount(), 1);
}

void TestStoreSetup::journalOfRemovedStoreIsKeptAside()
{
    QTemporaryDir program, old;
    const QString path = program.filePath(QStringLiteral("data/quorvel.db"));
    // A store stopped mid-run: its last rows are still in the journal, and
    // someone deletes only the database file.
    {
        TDMod dm(old.path());
        QVERIFY(dm.OpenStore());
        // With automatic checkpoints off, SQLite leaves the posted row in the -wal file instead of
        // folding it into the database file.
        dm.database().exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        dm.tbAccounts->insert();
        dm.tbAccounts->field(QStringLiteral("AccountNo")).setValue(QStringLiteral("0001"));
        dm.tbAccounts->post();
        QDir().mkpath(program.filePath(QStringLiteral("data")));
        // The copy is made while dm is still open, because SQLite checkpoints and deletes the -wal
        // when its last connection closes. The new folder receives the journal but no database
        // file.
        QVERIFY(QFile::copy(dm.storePath() + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
    }
    const QByteArray journal = fileHash(path + QStringLiteral("-wal"));
    // An empty hash here would mean the copied journal is not there.
    QVERIFY(!journal.isEmpty());

    RecordingMessages sink;
    TDMod dm(program.path());
    dm.PrepareAlias();
    // Opening must build a fresh store with no message. No accounts means the stray journal's row
    // was not replayed into it, and there is one seeded operator.
    QVERIFY(dm.OpenStore());
    QVERIFY(sink.all().isEmpty());
    QCOMPARE(dm.tbAccounts->recordCount(), 0);
    QCOMPARE(dm.tbOperators->recordCount(), 1);
    // The journal is expected to be set aside under a name with an orphaned- suffix beside the new
    // store. There must be exactly one such file, and its bytes must be the ones copied in.
    const QStringList aside = QDir(program.filePath(QStringLiteral("data")))
                                  .entryList({QStringLiteral("quorvel.db-wal.orphaned-*")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(fileHash(program.filePath(QStringLiteral("data/")) + aside.first()), journal);
}

void TestStoreSetup::foreignOrDamagedStoreIsReportedAndUntouched_data()
{
    // Each row names one way the file at the store path is not a whole store of this program; the
    // test body builds that file for each kind.
    QTest::addColumn<QString>("kind");
    QTest::newRow("random bytes") << QStringLiteral("garbage");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("another program's database") << QStringLiteral("foreign");
    QTest::newRow("our store missing a table") << QStringLiteral("missing");
    QTest::newRow("our store, truncated") << QStringLiteral("truncated");
}

void TestStoreSetup::foreignOrDamagedStoreIsReportedAndUntouched()
{
    QFETCH(QString, kind);
    QTemporaryDir program;
    const QString data = program.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    const QString path = data + QStringLiteral("/quorvel.db");
    // For garbage, a fixed pattern of 8192 bytes is written, the same on every run. For empty, the
    // file is created and closed with nothing written.
    if (kind == QLatin1String("garbage") || kind == QLatin1String("empty")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("garbage")) {
            QByteArray bytes;
            for (int i = 0; i < 8192; ++i)
                bytes.append(static_cast<char>((i * 7919) % 251));
            f.write(bytes);
        }
    } else if (kind == QLatin1String("foreign")) {
        // A valid SQLite file whose only table belongs to nothing of this program.
        runSql(path, {QStringLiteral("CREATE TABLE songs (title TEXT)"),
                      QStringLiteral("INSERT INTO songs VALUES ('x')")});
    } else {
        {
            // The two remaining kinds start from a real store, which is closed again before it is
            // altered.
            TDMod dm(program.path());
            QVERIFY(dm.OpenStore());
        }
        if (kind == QLatin1String("missing")) {
            // Dropping Outbox leaves a store with every other table present, so the open must
            // check for each table.
            runSql(path, {QStringLiteral("DROP TABLE Outbox")});
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Cuts the real store file to half its size.
            f.resize(f.size() / 2);
        }
    }
    // The hash and the folder listing are taken before the open, so the test can show the failed
    // open changed no byte and added, removed or renamed no file beside the store.
    const QByteArray before = fileHash(path);
    const QStringList besideBefore = QDir(data).entryList(QDir::Files);

    RecordingMessages sink;
    TDMod dm(program.path());
    dm.PrepareAlias();
    // The open must fail and give exactly one notice: the fixed prefix followed by some error
    // text. tbPending must stay closed.
    QVERIFY(!dm.OpenStore());
    QCOMPARE(sink.notices.size(), 1);
    QVERIFY2(sink.notices.first().startsWith(QStringLiteral("Cannot open Table, error is: ")),
             qPrintable(sink.notices.first()));
    QVERIFY(sink.notices.first().size() > QStringLiteral("Cannot open Table, error is: ").size());
    QVERIFY(!dm.tbPending->isOpen());
    QCOMPARE(fileHash(path), before);
    // The listing must match, so no journal, shared-memory file or set-aside copy appeared.
    QCOMPARE(QDir(data).entryList(QDir::Files), besideBefore);
}

// A store of the first layout (no transmitters) keeps every row and gains
// the later tables, once; a store that cannot take the step is left as it was.
void TestStoreSetup::olderLayoutIsBroughtUpToDate()
{
    QTemporaryDir program;
    const QString path = program.filePath(QStringLiteral("data/quorvel.db"));
    {
        TDMod dm(program.path());
        QVERIFY(dm.OpenStore());
        dm.tbAccounts->insert();
        dm.tbAccounts->field(QStringLiteral("AccountNo")).setValue(QStringLiteral("0001"));
        dm.tbAccounts->post();
    }
    // runSql applies the statements olderLayout(1) gives, turning the store just made, with its
    // one account, back into the first layout.
    runSql(path, olderLayout(1));

    // A table of that name already there (not ours): refused, file untouched.
    const QString copy = program.filePath(QStringLiteral("clash.db"));
    QVERIFY(QFile::copy(path, copy));
    // The clash copy gets a Transmitters table that the upgrade would otherwise create. It is
    // opened from a separate program folder, so the real store stays in the first layout for the
    // loop below.
    runSql(copy, {QStringLiteral("CREATE TABLE Transmitters (x TEXT)")});
    {
        QTemporaryDir other;
        QDir().mkpath(other.filePath(QStringLiteral("data")));
        const QString clash = other.filePath(QStringLiteral("data/quorvel.db"));
        QVERIFY(QFile::copy(copy, clash));
        const QByteArray before = fileHash(clash);
        RecordingMessages sink;
        TDMod dm(other.path());
        // The open is refused with one notice and the clash file's hash is unchanged, so no
        // partial step was written to it.
        QVERIFY(!dm.OpenStore());
        QCOMPARE(sink.notices.size(), 1);
        QCOMPARE(fileHash(clash), before);
    }

    // The first run must upgrade. The second must open the already upgraded store without any
    // message and see the same result, which shows the step is taken only once.
    for (int run = 0; run < 2; ++run) {
        RecordingMessages sink;
        TDMod dm(program.path());
        QVERIFY(dm.OpenStore());
        QVERIFY(sink.all().isEmpty());
        QCOMPARE(dm.tbAccounts->recordCount(), 1);
        store::Statement version = dm.database().exec(QStringLiteral("PRAGMA user_version"));
        QVERIFY(version.next());
        QCOMPARE(version.value(0).toInt(), kSchemaVersion);
        store::Statement info = dm.database().exec(QStringLiteral("PRAGMA table_info(Transmitters)"));
        QStringList fields;
        while (info.next())
            fields << info.value(1).toString();
        // The Transmitters columns must match exactly, in this order.
        QCOMPARE(fields.join(QLatin1Char(' ')),
                 QStringLiteral("TxID LinePrefix TxAccount AccountNo AESKey EncRequired SuperviseMins"));
    }
}

// A store laid out before a transmitter with a key could be let send plain
// messages: its rows are kept, and none of them is let.
void TestStoreSetup::keyedTransmittersOfAnOlderLayoutRefusePlain()
{
    QTemporaryDir program;
    const QString path = program.filePath(QStringLiteral("data/quorvel.db"));
    {
        TDMod dm(program.path());
        QVERIFY(dm.OpenStore());
        // Two transmitters on the same account: the first is built with a 32-character key and
        // true, the second with no key and false.
        store::Transmitter keyed{0, QStringLiteral("0"), QStringLiteral("1234"), QStringLiteral("0001"),
                                 QString(32, QLatin1Char('A')), true, 0};
        store::Transmitter plain{0, QStringLiteral("1"), QStringLiteral("1234"), QStringLiteral("0001"),
                                 {}, false, 0};
        store::TransmitterStore(dm.database()).insert(keyed);
        store::TransmitterStore(dm.database()).insert(plain);
    }
    // The older layout wrote "encryption required" unticked for both.
    runSql(path, olderLayout(2) << QStringLiteral("UPDATE Transmitters SET EncRequired = 0"));
    RecordingMessages sink;
    TDMod dm(program.path());
    QVERIFY(dm.OpenStore());
    const QList<store::Transmitter> rows = store::TransmitterStore(dm.database()).all();
    QCOMPARE(rows.size(), 2);
    for (const store::Transmitter &t : rows) {
        QVERIFY(!t.acceptPlain);
        QCOMPARE(t.encryptionRequired(), !t.aesKey.isEmpty());
    }
}

void TestStoreSetup::movedProgramUsesDataBesideIt()
{
    QTemporaryDir first, second;
    {
        TDMod dm(first.path());
        QVERIFY(dm.OpenStore());
    }
    // Moving the program folder moves its data with it.
    const QString moved = second.filePath(QStringLiteral("Quorvel"));
    // Renaming the first temporary folder moves the whole program folder, store included, into the
    // second one. The module is then built from the new path only.
    QVERIFY(QDir().rename(first.path(), moved));
    TDMod dm(moved);
    QVERIFY(dm.OpenStore());
    QCOMPARE(dm.storePath(), moved + QStringLiteral("/data/quorvel.db"));
    // Nothing exists at the old location afterwards, so opening from the moved folder created no
    // store at the previous path.
    QVERIFY(!QFile::exists(first.filePath(QStringLiteral("data/quorvel.db"))));
}

void TestStoreSetup::storeIsPrivateToItsUser_data()
{
    QTest::addColumn<bool>("older");
    QTest::newRow("new store") << false;
    QTest::newRow("older store, readable by all") << true;
}

void TestStoreSetup::storeIsPrivateToItsUser()
{
    QFETCH(bool, older);
    QTemporaryDir program;
    RecordingMessages sink;
    const QString data = program.filePath(QStringLiteral("data"));
    const QString db = program.filePath(QStringLiteral("data/quorvel.db"));
    // Owner and user read and write, plus read for group and others: the loose mode an older store
    // may carry.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                      QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (older) {
        {
            // In the older case a store is created and written first, and only then are the folder
            // and file permissions widened.
            TDMod first(program.path());
            first.PrepareAlias();
            QVERIFY(first.OpenStore());
            first.database().exec(QStringLiteral("UPDATE IDs SET CommsID = 2"));
        }
        // The folder gets execute for everyone as well, so group and others could enter it and,
        // with read, list it.
        QVERIFY(QFile::setPermissions(data, open | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                                QFileDevice::ExeGroup | QFileDevice::ExeOther));
        QVERIFY(QFile::setPermissions(db, open));
        // Confirms the widening took effect before the module under test runs, so the later check
        // shows the open narrowed it again.
        QCOMPARE(groupAndOthers(db), QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    TDMod dm(program.path());
    dm.PrepareAlias();
    QVERIFY(dm.OpenStore());
    dm.database().exec(QStringLiteral("UPDATE IDs SET CommsID = 3")); // the journal is written
    // The journal must exist, so that its permissions and those of the -shm file are checked too.
    QVERIFY(QFileInfo::exists(db + QStringLiteral("-wal")));
    // In both rows the folder, store, journal and shared-memory file must each carry no group or
    // other bit.
    for (const QString &path : {data, db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")})
        QVERIFY2(groupAndOthers(path) == QFileDevice::Permissions(), qPrintable(path));
    // Narrowing the access must not take away the owner's write permission on the store.
    QVERIFY(QFile::permissions(db) & QFileDevice::WriteOwner);
    QVERIFY(sink.all().isEmpty());
}

QTEST_GUILESS_MAIN(TestStoreSetup)
#include "tst_storesetup.moc"
