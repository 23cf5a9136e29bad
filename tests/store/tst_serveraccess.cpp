// Who may reach a station's store on the server: no password outside the
// rules, and no other role of the server on its database.
#include "core/notices.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/pgengine.h"
#include "support/testengine.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace store;
using namespace Qt::StringLiterals;

namespace {

// What a case puts in its folder and the environment before the check.
using Setup = std::function<void(const QString &dir)>;

// Tests who may reach a station's store on the PostgreSQL server. The first test runs offline: it
// clears the libpq password variables, makes a temporary folder the case's HOME, lets a Setup
// write files and variables into it, and checks which refusal PgEngine::checkedConnection gives,
// if any. The other tests skip unless a test server is available. They create login roles and an
// OwnedDatabase, which is created through the admin connection and dropped with FORCE when it goes
// out of scope. They then open the store through openError and Database::openServer. writeFile
// stops the test run if a file cannot be fully written, and by default makes the file readable by
// its owner only.
void writeFile(const QString &path, const QByteArray &content,
               QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    QFile::setPermissions(path, mode);
}

// Adds group and other read rights, so a password file written with this mode is expected to be
// refused as readable by other users.
const QFileDevice::Permissions kReadableByAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther;

// The variables libpq takes a password or its files from, as they were.
const char *const kPasswordVariables[] = {"HOME",      "PGPASSWORD",    "PGPASSFILE",
                                          "PGSERVICE", "PGSERVICEFILE", "PGSYSCONFDIR"};

// A database of the test server owned by a role, dropped first of all.
class OwnedDatabase
{
public:
    // The name is made unique from the process ID and a counter shared by all instances, so two
    // databases in one run never clash. The name goes into the SQL unquoted.
    explicit OwnedDatabase(const testengine::LoginRole &owner)
    {
        static int counter = 0;
        m_name = u"quorvel_a%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++counter);
        admin().execute(u"CREATE DATABASE %1 OWNER %2"_s.arg(m_name, owner.name()));
    }
    // FORCE ends connections still open on the database, for example the store's. A failure is
    // only logged, so that the destructor never throws.
    ~OwnedDatabase()
    {
        try {
            admin().execute(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_name));
        } catch (const EStoreError &e) {
            qWarning("could not drop %s: %s", qPrintable(m_name), qPrintable(e.message()));
        }
    }
    const QString &name() const { return m_name; }
    // The superuser on this database.
    void run(const QString &sql) const
    {
        // Connects as the superuser to this database rather than the default one, using a new
        // engine for each call.
        PgEngine(testengine::adminConnection() + u" dbname="_s + m_name).execute(sql);
    }
    static PgEngine admin() { return PgEngine(testengine::adminConnection()); }

private:
    QString m_name;
};

// Returns the open's error message, or an empty string when the store opened. The user Master and
// password master are used every time.
QString openError(const StoreLocation &location)
{
    Database db;
    try {
        db.openServer(location, u"Master"_s, u"master"_s);
    } catch (const EStoreError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// Registers Setup so it can be a QTest data column.
Q_DECLARE_METATYPE(Setup)

class TestServerAccess : public QObject
{
    Q_OBJECT
private slots:
    void passwordOutsideTheRulesIsRefused_data();
    void passwordOutsideTheRulesIsRefused();
    void otherRolesThatMayConnectAreRefused();
    void tableOfAnotherRoleIsNotTakenForAnEmptyStore();
    void connectRightGrantedLaterIsFoundOnReconnecting();
};

void TestServerAccess::passwordOutsideTheRulesIsRefused_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("passwordFile"); // in the case's folder; empty: none in the settings
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("refusal"); // empty: accepted

    const Setup nothing = [](const QString &) {};
    // The password line is indented and has spaces around "=", so the check has to find it even in
    // that form.
    const Setup service = [](const QString &dir) {
        writeFile(dir + u"/services"_s,
                  "# the station\n[station]\nhost=/nowhere\n  password = secret\n"
                  "[other]\nuser=x\n");
        qputenv("PGSERVICEFILE", (dir + u"/services"_s).toUtf8());
    };
    QTest::newRow("password in the connection string")
        << u"host=/nowhere dbname=store password=secret"_s << QString() << nothing
        << u"connection string holds a password"_s;
    QTest::newRow("service file with a password")
        << u"service=station dbname=store"_s << QString() << service << u"The service station in"_s;
    // No service is named in the string, so PGSERVICE has to pick the section.
    QTest::newRow("service named by PGSERVICE")
        << u"dbname=store"_s << QString() << Setup([service](const QString &dir) {
               service(dir);
               qputenv("PGSERVICE", "station");
           })
        << u"The service station in"_s;
    // The user's service file has no station section. The station is then looked up in the system
    // file under PGSYSCONFDIR, and a password there is refused even though that file is readable
    // by all.
    QTest::newRow("system service file with a password")
        << u"service=station"_s << QString() << Setup([](const QString &dir) {
               writeFile(dir + u"/services"_s, "[other]\npassword=x\n");
               qputenv("PGSERVICEFILE", (dir + u"/services"_s).toUtf8());
               QDir(dir).mkdir(u"etc"_s);
               writeFile(dir + u"/etc/pg_service.conf"_s, "[station]\npassword=secret\n",
                         kReadableByAll);
               qputenv("PGSYSCONFDIR", (dir + u"/etc"_s).toUtf8());
           })
        << u"etc/pg_service.conf holds a password"_s;
    QTest::newRow("service file as large as a disk")
        << u"service=station"_s << QString() << Setup([](const QString &dir) {
               // 2 << 20 makes a file of 2 MiB after the header. The expected refusal says such a
               // file cannot be checked at all.
               writeFile(dir + u"/services"_s, "[station]\n" + QByteArray(2 << 20, '#'));
               qputenv("PGSERVICEFILE", (dir + u"/services"_s).toUtf8());
           })
        << u"cannot be checked for a password"_s;
    QTest::newRow("PGPASSWORD") << u"dbname=store"_s << QString()
                                << Setup([](const QString &) { qputenv("PGPASSWORD", "secret"); })
                                << u"PGPASSWORD"_s;
    // The password file named in the settings is a folder, so it is refused as not a plain file.
    QTest::newRow("folder as the settings' password file")
        << u"dbname=store"_s << u"folder"_s
        << Setup([](const QString &dir) { QDir(dir).mkdir(u"folder"_s); })
        << u"is not a plain file"_s;
    QTest::newRow("folder as PGPASSFILE")
        << u"dbname=store"_s << QString() << Setup([](const QString &dir) {
               QDir(dir).mkdir(u"folder"_s);
               qputenv("PGPASSFILE", (dir + u"/folder"_s).toUtf8());
           })
        << u"is not a plain file"_s;
    QTest::newRow("settings' password file readable by all")
        << u"dbname=store"_s << u"pgpass"_s << Setup([](const QString &dir) {
               writeFile(dir + u"/pgpass"_s, "*:*:*:*:x\n", kReadableByAll);
           })
        << u"may be read by other users"_s;
    QTest::newRow("~/.pgpass readable by all")
        << u"dbname=store"_s << QString() << Setup([](const QString &dir) {
               writeFile(dir + u"/.pgpass"_s, "*:*:*:*:x\n", kReadableByAll);
           })
        << u".pgpass may be read by other users"_s;
    QTest::newRow("the service's password file readable by all")
        << u"service=station"_s << QString() << Setup([](const QString &dir) {
               writeFile(dir + u"/pgpass"_s, "*:*:*:*:x\n", kReadableByAll);
               // The service section names its own password file through passfile, and that file
               // is readable by all.
               writeFile(dir + u"/services"_s,
                         "[station]\npassfile=" + (dir + u"/pgpass"_s).toUtf8() + "\n");
               qputenv("PGSERVICEFILE", (dir + u"/services"_s).toUtf8());
           })
        << u"may be read by other users"_s;
    // The one accepted case: the password sits only in another service's section, and both
    // password files are readable by their owner only.
    QTest::newRow("service and password file as they should be")
        << u"service=station"_s << u"pgpass"_s << Setup([](const QString &dir) {
               writeFile(dir + u"/pgpass"_s, "*:*:*:*:x\n");
               writeFile(dir + u"/.pgpass"_s, "*:*:*:*:x\n");
               writeFile(dir + u"/services"_s, "[other]\npassword=x\n[station]\nhost=/nowhere\n");
               qputenv("PGSERVICEFILE", (dir + u"/services"_s).toUtf8());
           })
        << QString();
}

void TestServerAccess::passwordOutsideTheRulesIsRefused()
{
    QFETCH(QString, connection);
    QFETCH(QString, passwordFile);
    QFETCH(Setup, setup);
    QFETCH(QString, refusal);

    // Each variable is saved as an optional, so one that was unset is unset again afterwards
    // instead of being set to empty. The scope guard restores them even when a QVERIFY returns
    // early.
    QList<std::pair<const char *, std::optional<QByteArray>>> saved;
    for (const char *name : kPasswordVariables) {
        saved.append(
            {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        qunsetenv(name);
    }
    const auto restore = qScopeGuard([&saved] {
        for (const auto &[name, value] : saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The home folder is the case's, with no password file unless it makes one.
    qputenv("HOME", dir.path().toUtf8());
    // Points at a folder that does not exist, so no system service file already on the machine is
    // read.
    qputenv("PGSYSCONFDIR", (dir.path() + u"/none"_s).toUtf8());
    setup(dir.path());

    QString why, checked;
    try {
        checked = PgEngine::checkedConnection(
            connection, passwordFile.isEmpty() ? QString() : dir.filePath(passwordFile));
    } catch (const EStoreError &e) {
        why = e.message();
    }
    if (refusal.isEmpty()) {
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // The accepted string must name the settings' password file as passfile, with its full
        // path quoted.
        QVERIFY2(checked.contains(u"passfile='%1'"_s.arg(dir.filePath(passwordFile))),
                 qPrintable(checked));
    } else {
        QVERIFY2(why.contains(refusal), qPrintable(why));
    }
}

void TestServerAccess::otherRolesThatMayConnectAreRefused()
{
    if (!testengine::onServer())
        QSKIP("needs the test server");
    // member is granted the station's role. The database is declared after the roles, so it is
    // dropped before they are.
    testengine::LoginRole station, stranger, member;
    OwnedDatabase::admin().execute(u"GRANT %1 TO %2"_s.arg(station.name(), member.name()));
    OwnedDatabase db(station);
    const StoreLocation location{station.connection(db.name()), {}};

    // Every role may connect to a new database: the station will not use it.
    const QString why = openError(location);
    QVERIFY2(why.contains(stranger.name()), qPrintable(why));
    QVERIFY2(why.contains(u"REVOKE CONNECT ON DATABASE %1 FROM PUBLIC, "_s.arg(db.name())),
             qPrintable(why));
    // A member of the station's role has its rights anyway.
    QVERIFY2(!why.contains(member.name()), qPrintable(why));
    // Nothing was laid out.
    QCOMPARE(PgEngine(station.connection(db.name())).isEmpty(), true);

    db.run(u"REVOKE CONNECT ON DATABASE %1 FROM PUBLIC"_s.arg(db.name()));
    QCOMPARE(openError(location), QString());
    // The others' connections are refused: they can hold none of its locks.
    QString refused;
    try {
        // The stranger's own connection must now fail at connect time.
        PgEngine probe(stranger.connection(db.name()));
    } catch (const EStoreError &e) {
        refused = e.message();
    }
    QVERIFY2(refused.contains(u"permission denied for database"_s), qPrintable(refused));
}

void TestServerAccess::tableOfAnotherRoleIsNotTakenForAnEmptyStore()
{
    if (!testengine::onServer())
        QSKIP("needs the test server");
    testengine::LoginRole station, other;
    OwnedDatabase db(station);
    // A table owned by another role is put in an otherwise empty database that only the station
    // may connect to.
    db.run(u"REVOKE CONNECT ON DATABASE %1 FROM PUBLIC; CREATE TABLE notes (t text); "
           "ALTER TABLE notes OWNER TO %2"_s.arg(db.name(), other.name()));

    const QString why = openError({station.connection(db.name()), {}});
    QVERIFY2(why.contains(u"it holds other tables"_s), qPrintable(why));
    PgEngine look(testengine::adminConnection() + u" dbname="_s + db.name());
    // Lists every relation in the public schema. Only "notes" must be there, so the refused open
    // created nothing.
    auto q = look.prepare(u"SELECT string_agg(relname, ',') FROM pg_class WHERE relnamespace = "
                          "'public'::regnamespace"_s);
    QVERIFY(q->run({}));
    QCOMPARE(q->value(0).toString(), u"notes"_s);
}

void TestServerAccess::connectRightGrantedLaterIsFoundOnReconnecting()
{
    if (!testengine::onServer())
        QSKIP("needs the test server");
    testengine::LoginRole station, stranger;
    OwnedDatabase db(station);
    db.run(u"REVOKE CONNECT ON DATABASE %1 FROM PUBLIC"_s.arg(db.name()));
    // Clears all notices, so the finds below can only see ones raised by this test.
    core::notices().clear();
    Database store;
    store.openServer({station.connection(db.name()), {}}, u"Master"_s, u"master"_s);

    db.run(u"GRANT CONNECT ON DATABASE %1 TO %2"_s.arg(db.name(), stranger.name()));
    // Ends every session of the station's role, so the store's next statement finds its connection
    // gone.
    OwnedDatabase::admin().execute(
        u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '%1'"_s.arg(
            station.name()));
    // The next statement finds the connection gone; every new one finds the stranger.
    QTRY_VERIFY_WITH_TIMEOUT(
        store.isReconnecting() ||
            [&store] {
                // Errors are swallowed and the lambda always returns false. This keeps the wait
                // looping, issuing statements, until the store reports it is reconnecting.
                try {
                    store.exec(u"SELECT COUNT(*) FROM IDs"_s);
                } catch (const EStoreError &) {
                }
                return false;
            }(),
        10000);
    // On reconnecting, the store finds that the stranger may connect and raises an unresolved
    // notice naming it.
    QTRY_VERIFY_WITH_TIMEOUT(core::notices().find(u"store.otherroles"_s, QString()), 10000);
    const core::Notice *notice = core::notices().find(u"store.otherroles"_s, QString());
    QVERIFY2(notice->render().contains(stranger.name()), qPrintable(notice->render()));
    QVERIFY(!notice->resolved);
    QVERIFY(store.isReconnecting());
    // While it is reconnecting, the store refuses to run statements.
    QVERIFY_THROWS_EXCEPTION(EStoreError, store.exec(u"UPDATE IDs SET CommsID = CommsID + 1"_s));

    db.run(u"REVOKE CONNECT ON DATABASE %1 FROM %2"_s.arg(db.name(), stranger.name()));
    // Once the right is revoked, the store finishes reconnecting and marks the notice resolved.
    QTRY_VERIFY_WITH_TIMEOUT(!store.isReconnecting(), 20000);
    QVERIFY(core::notices().find(u"store.otherroles"_s, QString())->resolved);
    Statement ids = store.exec(u"SELECT CommsID FROM IDs"_s);
    QVERIFY(ids.next());
    // CommsID is still 1, so the UPDATE attempted while reconnecting never ran.
    QCOMPARE(ids.value(0).toInt(), 1);
}

QTEST_MAIN(TestServerAccess)
#include "tst_serveraccess.moc"
