// Supervision at chosen clock times: silent accounts, late closings, early
// openings, the daily reset, and synthetic events against a busy store.
#include "core/clock.h"
#include "store/errors.h"
#include "core/events.h"
#include "core/notices.h"
#include "pipeline/intake.h"
#include "store/supervision.h"
#include "store/tdmod.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace store;
using namespace core;

namespace {

// What returns "at once" on a loaded machine: far below any wait for the store.
constexpr int kPromptMs = 500;
// How long a free store may take to be written, on a loaded machine.
constexpr int kStoredMs = 10000;

// A Clock whose now() returns whatever m_now the test last set, so every supervision check sees a
// chosen time instead of the wall clock.
class FakeClock : public Clock
{
public:
    QDateTime now() const override { return m_now; }
    QDateTime m_now;
};

// Receives the module's new-comms notifications. An event of NewCommsEventType is read as a
// RowEvent, its row id is kept in arrival order, and the event is marked handled. Any other event
// goes on to QObject.
class CommsSink : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == NewCommsEventType) {
            ids.append(static_cast<RowEvent *>(e)->id());
            return true;
        }
        return QObject::event(e);
    }
    QList<int> ids;
};

// Builds a local time in the one month all tests use. Day 7 is a Monday, so day 8 is a Tuesday and
// day 13 a Sunday, which the weekday-named fields below rely on.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second)); // 7 December is a Monday
}

// An account as the event processor leaves it; fields not given stay unset.
void addAccount(TDMod &dm, const QString &no, const QVariantMap &fields)
{
    // Column names, placeholders and values grow in step, so any account number or field value is
    // bound rather than spliced into the SQL. QVariantMap iterates in key order, and that order is
    // the same for all three lists.
    QStringList cols{QStringLiteral("AccountNo")}, marks{QStringLiteral("?")};
    QVariantList values{no};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    dm.database().exec(QStringLiteral("INSERT INTO Accounts (%1) VALUES (%2)")
                           .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                       values);
}

// Runs one statement with optional bound values on the module's own connection, changing an
// account as the event processor would.
void update(TDMod &dm, const QString &sql, const QVariantList &values = {})
{
    dm.database().exec(sql, values);
}

// The synthetic events stored so far, oldest first.
QStringList events(TDMod &dm)
{
    // Ordering by ID gives the rows in the order they were inserted.
    store::Statement q = dm.database().exec(QStringLiteral("SELECT Data FROM Comms ORDER BY ID"));
    QStringList data;
    while (q.next())
        data << q.value(0).toString();
    return data;
}

// Installs its fake clock as the global clock for its lifetime and clears it in the destructor.
// m_clock is declared before s, so the clock already exists when TempStore builds the module.
class Fixture
{
public:
    Fixture() { setClock(&m_clock); }
    ~Fixture() { setClock(nullptr); }
    // Starts the supervision clock at t, as the data module's creation does.
    void start(const QDateTime &t)
    {
        m_clock.m_now = t;
        s->supervision().recordClock();
    }
    // Moves the fake clock, then runs one supervision tick directly, with no timer involved.
    void tickAt(const QDateTime &t)
    {
        m_clock.m_now = t;
        s->supervision().NoSigTimerTimer();
    }
    FakeClock m_clock;
    TempStore s;
    RecordingMessages sink;
};

} // namespace

class TestSupervision : public QObject
{
    Q_OBJECT
private slots:
    void noSignalOnTheHour();
    void noSignalNotRaised_data();
    void noSignalNotRaised();
    void lateClosing_data();
    void lateClosing();
    void earlyOpening_data();
    void earlyOpening();
    void twoEarlyOpeningsRaiseTwoEvents();
    void dailyResetAfterMidnight();
    void silentWhileClosing();
    void syntheticEventAgainstBusyStore();
    void heldStoreDelaysTheTick();
    void lateClosingWhileStoreIsHeld();
};

void TestSupervision::noSignalOnTheHour()
{
    Fixture f;
    TDMod &dm = f.s.dm();
    CommsSink comms;
    // Each stored comms row is also notified to the sink, and the ids are checked at the end.
    dm.setNotifyTarget(&comms);
    // NoSigTime 2.0 with a last signal at 09:10 means the period ends at 11:10. The first event is
    // still expected only at 12:00, so the check is made on whole hours.
    addAccount(dm, QStringLiteral("1234"),
               {{QStringLiteral("NoSigTime"), 2.0},
                {QStringLiteral("NoSigActioned"), false},
                {QStringLiteral("LastSignal"), QStringLiteral("2026-12-07 09:10:00")}});
    f.start(at(7, 9, 10, 30));

    QStringList raised; // when each event 999 came
    // Ticks run once a minute at two seconds past, from 09:11 through 15:30.
    for (QDateTime t = at(7, 9, 11, 2); t <= at(7, 15, 30, 2); t = t.addSecs(60)) {
        if (t == at(7, 12, 30, 2)) {
            // The processor handled the 999 earlier; now a new event arrives.
            update(dm, QStringLiteral("UPDATE Accounts SET LastSignal = '2026-12-07 12:30:00', "
                                      "NoSigActioned = 0"));
        }
        const int before = events(dm).size();
        f.tickAt(t);
        f.tickAt(t.addSecs(5)); // later ticks of the same minute do nothing more
        // Setting NoSigActioned after each event is what stops the following hourly ticks from
        // raising the alarm again; only the 12:30 reset clears it.
        if (events(dm).size() > before) {
            raised << t.time().toString(QStringLiteral("HH:mm"));
            // The processor's effect of event 999 on the account.
            update(dm, QStringLiteral("UPDATE Accounts SET NoSigActioned = 1"));
        }
    }
    // After the reset to 12:30 the next period ends at 14:30, and the next whole hour is 15:00.
    // That makes exactly two events: 12:00 and 15:00.
    QCOMPARE(raised, (QStringList{QStringLiteral("12:00"), QStringLiteral("15:00")}));
    QCOMPARE(events(dm), (QStringList(2, QStringLiteral("181234E99900000"))));
    QVERIFY(f.sink.all().isEmpty());

    // The first stored row carries the tick's own time, 12:00:02 rather than 12:00:00, with RxNo
    // and LineNo 0 and Protocol 1.
    store::Statement q = dm.database().exec(
        QStringLiteral("SELECT ID, DateTime, RxNo, LineNo, Protocol FROM Comms ORDER BY ID"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QStringLiteral("2026-12-07 12:00:02"));
    QCOMPARE(q.value(2).toInt(), 0);
    QCOMPARE(q.value(3).toInt(), 0);
    QCOMPARE(q.value(4).toInt(), 1);
    const int first = q.value(0).toInt();
    QVERIFY(q.next());
    // The ids are seen only after the event queue is drained, so the notifications arrive through
    // the event loop rather than inside the tick. They must match both stored rows, in order.
    QCoreApplication::processEvents();
    QCOMPARE(comms.ids, (QList<int>{first, q.value(0).toInt()}));
}

void TestSupervision::noSignalNotRaised_data()
{
    // Each row keeps the account from qualifying in one way: no period, no last signal, already
    // marked, a mark that is unset rather than false, or still inside its period.
    QTest::addColumn<QVariant>("noSigTime");
    QTest::addColumn<QVariant>("actioned");
    QTest::addColumn<QVariant>("lastSignal");
    const QVariant longAgo = QStringLiteral("2026-12-01 09:00:00"), unset;
    QTest::newRow("check off") << QVariant(0.0) << QVariant(false) << longAgo;
    QTest::newRow("never heard from") << QVariant(2.0) << QVariant(false) << unset;
    QTest::newRow("already raised") << QVariant(2.0) << QVariant(true) << longAgo;
    QTest::newRow("mark unset") << QVariant(2.0) << unset << longAgo;
    // A last signal at 10:00:04 plus 2 hours is 12:00:04, one second after the 12:00:03 tick, so
    // the account is not yet due.
    QTest::newRow("within its period")
        << QVariant(2.0) << QVariant(false) << QVariant(QStringLiteral("2026-12-07 10:00:04"));
}

void TestSupervision::noSignalNotRaised()
{
    QFETCH(QVariant, noSigTime);
    QFETCH(QVariant, actioned);
    QFETCH(QVariant, lastSignal);
    Fixture f;
    addAccount(f.s.dm(), QStringLiteral("0001"),
               {{QStringLiteral("NoSigTime"), noSigTime},
                {QStringLiteral("NoSigActioned"), actioned},
                {QStringLiteral("LastSignal"), lastSignal}});
    // Starting just before noon and ticking just after it makes the hourly check run exactly once.
    f.start(at(7, 11, 59, 58));
    f.tickAt(at(7, 12, 0, 3));
    QCOMPARE(events(f.s.dm()), QStringList());
}

void TestSupervision::lateClosing_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<int>("ocStatus");
    QTest::addColumn<QString>("switchField");
    QTest::addColumn<bool>("raised");
    // Each row changes one thing from the first: the open status, which day's switch is on, the
    // minute of the tick, or the day.
    QTest::newRow("open at closing time")
        << at(7, 18, 30, 4) << 0 << QStringLiteral("MonCloseExcept") << true;
    QTest::newRow("closed at 18:29")
        << at(7, 18, 30, 4) << 1 << QStringLiteral("MonCloseExcept") << false;
    QTest::newRow("switch off") << at(7, 18, 30, 4) << 0 << QString() << false;
    QTest::newRow("only Tuesday's switch")
        << at(7, 18, 30, 4) << 0 << QStringLiteral("TueCloseExcept") << false;
    QTest::newRow("a minute early")
        << at(7, 18, 29, 4) << 0 << QStringLiteral("MonCloseExcept") << false;
    QTest::newRow("a minute late")
        << at(7, 18, 31, 4) << 0 << QStringLiteral("MonCloseExcept") << false;
    // Day 13 is a Sunday, so only SunCloseTime and SunCloseExcept apply there.
    QTest::newRow("Sunday") << at(13, 18, 30, 4) << 0 << QStringLiteral("SunCloseExcept") << true;
}

void TestSupervision::lateClosing()
{
    QFETCH(QDateTime, when);
    QFETCH(int, ocStatus);
    QFETCH(QString, switchField);
    QFETCH(bool, raised);
    Fixture f;
    TDMod &dm = f.s.dm();
    QVariantMap fields{{QStringLiteral("OCStatus"), ocStatus}};
    // The 18:30 close time is set for Monday, Tuesday and Sunday alike, so only the switch and the
    // tick's weekday decide which one counts.
    for (const char *day : {"Mon", "Tue", "Sun"})
        fields.insert(QString::fromLatin1(day) + QStringLiteral("CloseTime"),
                      QStringLiteral("18:30:00"));
    if (!switchField.isEmpty())
        fields.insert(switchField, true);
    addAccount(dm, QStringLiteral("0042"), fields);
    // A site that closes at another time is not touched.
    addAccount(dm, QStringLiteral("0043"),
               {{QStringLiteral("OCStatus"), 0},
                {QStringLiteral("MonCloseTime"), QStringLiteral("18:00:00")},
                {QStringLiteral("MonCloseExcept"), true}});
    // Starting a minute before means the tick is the first to reach that minute. The tick 5
    // seconds later must not store a second alarm.
    f.start(when.addSecs(-60));
    f.tickAt(when);
    f.tickAt(when.addSecs(5));
    // Only 0042 may raise an alarm; 0043's 18:00 close time never matches a tick at 18:29, 18:30
    // or 18:31.
    QCOMPARE(events(dm), raised ? QStringList{QStringLiteral("180042E45400000")} : QStringList());
    QVERIFY(f.sink.all().isEmpty());
}

void TestSupervision::earlyOpening_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QVariantMap>("fields");
    QTest::addColumn<bool>("raised");
    // The base account for Tuesday, day 8: OCStatus 0, OpenEX false, open time 08:00 with its
    // switch on. with() copies it and replaces one field.
    const QVariantMap opened{{QStringLiteral("OCStatus"), 0},
                             {QStringLiteral("OpenEX"), false},
                             {QStringLiteral("TueOpenTime"), QStringLiteral("08:00:00")},
                             {QStringLiteral("TueOpenExcept"), true}};
    auto with = [&](const char *field, const QVariant &v) {
        QVariantMap m = opened;
        m.insert(QString::fromLatin1(field), v);
        return m;
    };
    // At 07:45 the site is open before its 08:00 open time, which raises an alarm; a check at
    // 08:00 itself or later does not.
    QTest::newRow("07:45") << at(8, 7, 45) << opened << true;
    QTest::newRow("08:00 exactly") << at(8, 8, 0) << opened << false;
    QTest::newRow("08:10") << at(8, 8, 10) << opened << false;
    QTest::newRow("switch off") << at(8, 7, 45) << with("TueOpenExcept", false) << false;
    // Monday's 09:00, added to every row in the test body, would make 07:45 early. Getting no
    // event shows only the checked day's own time is used.
    QTest::newRow("only Monday's time") << at(8, 7, 45) << with("TueOpenTime", QVariant()) << false;
    QTest::newRow("still closed") << at(8, 7, 45) << with("OCStatus", 1) << false;
    // An OpenEX mark already set keeps a second early-opening alarm from being raised.
    QTest::newRow("mark set") << at(8, 7, 45) << with("OpenEX", true) << false;
}

void TestSupervision::earlyOpening()
{
    QFETCH(QDateTime, when);
    QFETCH(QVariantMap, fields);
    QFETCH(bool, raised);
    Fixture f;
    TDMod &dm = f.s.dm();
    fields.insert(QStringLiteral("MonOpenTime"), QStringLiteral("09:00:00"));
    fields.insert(QStringLiteral("MonOpenExcept"), true);
    addAccount(dm, QStringLiteral("0042"), fields);
    f.start(when);
    // The check is called directly on the module, with the clock at the row's time, not through a
    // tick.
    dm.CheckEarlyOpening(QStringLiteral("0042"));
    QCOMPARE(events(dm), raised ? QStringList{QStringLiteral("180042E45100000")} : QStringList());
}

void TestSupervision::twoEarlyOpeningsRaiseTwoEvents()
{
    Fixture f;
    TDMod &dm = f.s.dm();
    // The account number is a value of the statement, whatever it holds.
    const QString account = QStringLiteral("1'2)");
    addAccount(dm, account,
               {{QStringLiteral("OCStatus"), 0},
                {QStringLiteral("OpenEX"), false},
                {QStringLiteral("TueOpenTime"), QStringLiteral("08:00:00")},
                {QStringLiteral("TueOpenExcept"), true}});
    // Two checks seven minutes apart each raise an alarm, since nothing in this test sets OpenEX
    // between them.
    f.start(at(8, 7, 45));
    dm.CheckEarlyOpening(account);
    f.m_clock.m_now = at(8, 7, 52);
    dm.CheckEarlyOpening(account);
    // The quote and parenthesis of the account number appear unchanged inside each stored event.
    QCOMPARE(events(dm), QStringList(2, QStringLiteral("181'2)E45100000")));
    // An account number with no row must store nothing and must not throw.
    dm.CheckEarlyOpening(QStringLiteral("9999"));
    QCOMPARE(events(dm).size(), 2);
}

void TestSupervision::dailyResetAfterMidnight()
{
    Fixture f;
    TDMod &dm = f.s.dm();
    // 0001 carries both marks, 0002 only CloseEX and 0003 neither, so two accounts count as
    // marked.
    addAccount(dm, QStringLiteral("0001"),
               {{QStringLiteral("OpenEX"), true}, {QStringLiteral("CloseEX"), true}});
    addAccount(dm, QStringLiteral("0002"), {{QStringLiteral("CloseEX"), true}});
    addAccount(dm, QStringLiteral("0003"), {});
    auto marks = [&] {
        store::Statement q = dm.database().exec(
            QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE (OpenEX <> 0) OR (CloseEX <> 0)"));
        q.next();
        return q.value(0).toInt();
    };
    f.start(at(7, 23, 59, 55));
    // The tick at 23:59:59 stays on the same day and leaves the marks. The first tick on the next
    // day clears both fields on every account and stores no event.
    f.tickAt(at(7, 23, 59, 59));
    QCOMPARE(marks(), 2);
    f.tickAt(at(8, 0, 0, 4));
    QCOMPARE(marks(), 0);
    QCOMPARE(events(dm), QStringList());
    QVERIFY(f.sink.all().isEmpty());
}

void TestSupervision::silentWhileClosing()
{
    Fixture f;
    TDMod &dm = f.s.dm();
    // Across the tick, this account meets several alarm conditions: a one-hour period long past, a
    // Monday close time of midnight with its switch on, and an 08:00 open time still ahead of the
    // check.
    addAccount(dm, QStringLiteral("0001"),
               {{QStringLiteral("NoSigTime"), 1.0},
                {QStringLiteral("NoSigActioned"), false},
                {QStringLiteral("LastSignal"), QStringLiteral("2026-12-06 09:00:00")},
                {QStringLiteral("OCStatus"), 0},
                {QStringLiteral("OpenEX"), false},
                {QStringLiteral("CloseEX"), true},
                {QStringLiteral("MonCloseTime"), QStringLiteral("00:00:00")},
                {QStringLiteral("MonCloseExcept"), true},
                {QStringLiteral("MonOpenTime"), QStringLiteral("08:00:00")},
                {QStringLiteral("MonOpenExcept"), true}});
    f.start(at(6, 23, 59, 58));
    // After setAppClosing, neither the tick past midnight nor the early-opening check may store an
    // event.
    dm.setAppClosing();
    f.tickAt(at(7, 0, 0, 3));
    dm.CheckEarlyOpening(QStringLiteral("0001"));
    QCOMPARE(events(dm), QStringList());
    // CloseEX still at 1 shows that the midnight reset was skipped as well.
    store::Statement q = dm.database().exec(QStringLiteral("SELECT CloseEX FROM Accounts"));
    q.next();
    QCOMPARE(q.value(0).toInt(), 1);
}

// Another program holds the store: a synthetic event never waits for it.
// Without the intake it is refused at once; through the intake it waits its
// turn and is stored once the store is free, after nothing and before what
// comes next.
void TestSupervision::syntheticEventAgainstBusyStore()
{
    Fixture f;
    TDMod &dm = f.s.dm();
    f.start(at(7, 10, 0));
    // ForeignWriteLock holds the store's write lock from outside the module until it is reset.
    auto lock = std::make_unique<ForeignWriteLock>(dm.storePath());
    QVERIFY(lock->isHeld());

    // Any turn of an event loop inside the call would fire it.
    int turns = 0;
    // A zero-interval timer fires on each turn of the event loop. turns must stay 0 through both
    // calls below, showing that neither call runs a nested loop while it waits.
    QTimer everyTurn;
    connect(&everyTurn, &QTimer::timeout, [&] { ++turns; });
    everyTurn.start(0);
    QElapsedTimer clock;
    clock.start();
    try {
        // Without an intake, the insert fails inside the same call by throwing EUnableToInsertComs
        // with this message.
        dm.supervision().InsertSyntheticEvent(QStringLiteral("0001"),
                                              QString::fromLatin1(NoSignalEventFormat));
        QFAIL("a synthetic event went through a held write lock");
    } catch (const EUnableToInsertComs &e) {
        QCOMPARE(e.message(), QStringLiteral("Cannot insert record into comms table"));
    }

    // Intake::of(dm) gives the module an intake. From here on, the same call hands the event over
    // and returns.
    pipeline::Intake::of(dm);
    dm.supervision().InsertSyntheticEvent(QStringLiteral("0001"),
                                          QString::fromLatin1(NoSignalEventFormat));
    QCOMPARE(turns, 0);
    QVERIFY2(clock.elapsed() < kPromptMs, qPrintable(QString::number(clock.elapsed())));
    // Tested after the handed-over call, the comms table is left in Browse, not part way through
    // an insert.
    QCOMPARE(dm.tbComms->state(), Dataset::State::Browse);

    // Half a second lets the intake try against the held lock; nothing may be stored yet.
    QTest::qWait(500); // the intake tries, and is refused
    QCOMPARE(events(dm), QStringList());
    lock.reset();
    // A second event is queued after the release. Both must be stored in the order they were
    // given, the one held back first.
    dm.supervision().InsertSyntheticEvent(QStringLiteral("0001"),
                                          QString::fromLatin1(LateClosingEventFormat));
    const QStringList both{QStringLiteral("180001E99900000"), QStringLiteral("180001E45400000")};
    QTRY_COMPARE_WITH_TIMEOUT(events(dm), both, kStoredMs);
    // Waiting and checking again shows that neither event is stored twice.
    QTest::qWait(300);
    QCOMPARE(events(dm), both);
    QVERIFY(f.sink.all().isEmpty());
}

// The store is held across midnight: the tick neither waits nor loses
// anything. Its events wait in the intake; the daily reset, refused, is
// told once in the notice area and done by the first tick after release.
void TestSupervision::heldStoreDelaysTheTick()
{
    Fixture f;
    TDMod &dm = f.s.dm();
    pipeline::Intake::of(dm);
    // A one-hour period with a last signal at 20:00 makes both accounts overdue when the midnight
    // hour is checked. CloseEX gives the daily reset work to do.
    const QVariantMap silent{{QStringLiteral("NoSigTime"), 1.0},
                             {QStringLiteral("NoSigActioned"), false},
                             {QStringLiteral("LastSignal"), QStringLiteral("2026-12-07 20:00:00")},
                             {QStringLiteral("CloseEX"), true}};
    addAccount(dm, QStringLiteral("0001"), silent);
    addAccount(dm, QStringLiteral("0002"), silent);
    // Still open at Tuesday's first minute, with the closing exception on.
    addAccount(dm, QStringLiteral("0003"),
               {{QStringLiteral("OCStatus"), 0},
                {QStringLiteral("TueCloseTime"), QStringLiteral("00:00:00")},
                {QStringLiteral("TueCloseExcept"), true}});
    const auto marks = [&] {
        store::Statement q =
            dm.database().exec(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE CloseEX <> 0"));
        q.next();
        return q.value(0).toInt();
    };
    // Starting at 23:59:58 means the ticks at 00:00:02 and 00:00:04 cross into Tuesday while the
    // lock is held.
    f.start(at(7, 23, 59, 58));
    {
        ForeignWriteLock lock(dm.storePath());
        QVERIFY(lock.isHeld());
        QElapsedTimer clock;
        clock.start();
        f.tickAt(at(8, 0, 0, 2));
        f.tickAt(at(8, 0, 0, 4));
        // Both ticks together return under kPromptMs, and nothing is stored while the lock stands.
        QVERIFY2(clock.elapsed() < kPromptMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(events(dm), QStringList());
    }
    // The refused reset is told exactly once, under the kind supervision.failed, although two
    // ticks met the lock. No error is recorded.
    QCOMPARE(f.sink.noticeKinds, QStringList{QStringLiteral("supervision.failed")});
    QVERIFY(f.sink.errors.isEmpty());
    // Both CloseEX marks remain, so no row was reset under the lock.
    QCOMPARE(marks(), 2);

    // The first tick after the release runs the reset and marks the notice resolved.
    f.tickAt(at(8, 0, 0, 7));
    QCOMPARE(marks(), 0);
    QVERIFY(core::notices().find(QStringLiteral("supervision.failed"), QString())->resolved);
    // The events raised under the lock are stored once the store is free: the late closing of 0003
    // first, then the no-signal events of 0001 and 0002.
    const QStringList raised{QStringLiteral("180003E45400000"), QStringLiteral("180001E99900000"),
                             QStringLiteral("180002E99900000")};
    QTRY_COMPARE_WITH_TIMEOUT(events(dm), raised, kStoredMs);
    QTest::qWait(300);
    QCOMPARE(events(dm), raised);
}

// An account not closed at its closing time while another connection holds
// the store (seconds, in the field): the tick returns at once, the ticks
// behind it keep coming, and the alarm is stored once when the store is free.
void TestSupervision::lateClosingWhileStoreIsHeld()
{
    constexpr int kHoldMs = 10000; // as long as a long write of another program
    Fixture f;
    TDMod &dm = f.s.dm();
    pipeline::Intake::of(dm);
    addAccount(dm, QStringLiteral("0042"),
               {{QStringLiteral("OCStatus"), 0},
                {QStringLiteral("MonCloseTime"), QStringLiteral("18:30:00")},
                {QStringLiteral("MonCloseExcept"), true}});
    f.start(at(7, 18, 29, 59));
    auto lock = std::make_unique<ForeignWriteLock>(dm.storePath());
    QVERIFY(lock->isHeld());
    bool storedWhileHeld = false;
    // When the hold ends, this timer first records whether any event was stored while the lock was
    // held, then releases the lock.
    QTimer release;
    release.setSingleShot(true);
    connect(&release, &QTimer::timeout, [&] {
        storedWhileHeld = !events(dm).isEmpty();
        lock.reset();
    });
    release.start(kHoldMs);

    QElapsedTimer clock;
    clock.start();
    // The tick at 18:30:04 falls in 0042's close minute and must return under kPromptMs despite
    // the lock. Its time is printed to help read a run on a slow machine.
    f.tickAt(at(7, 18, 30, 4));
    const qint64 tickMs = clock.elapsed();
    qInfo("the tick returned after %lld ms with the store held", tickMs);
    QVERIFY2(tickMs < kPromptMs, qPrintable(QString::number(tickMs)));

    // The program's timer goes on ticking through the hold.
    int ticks = 0;
    QTimer ticker;
    // Every 100 ms of real time the fake clock moves 5 seconds on, so the ticks run through the
    // rest of 18:30 and well past it. None of them may add a second alarm.
    connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        f.tickAt(at(7, 18, 30, 4).addSecs(5 * ticks));
    });
    ticker.start(100);
    // Waits for the release timer to fire, allowing the hold plus the time needed to store.
    QTRY_VERIFY_WITH_TIMEOUT(!lock, kHoldMs + kStoredMs);
    ticker.stop();
    QVERIFY(!storedWhileHeld);
    // At least five ticks during the hold show that the event loop kept turning while the alarm
    // waited.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    const QStringList once{QStringLiteral("180042E45400000")};
    QTRY_COMPARE_WITH_TIMEOUT(events(dm), once, kStoredMs);
    QTest::qWait(300);
    QCOMPARE(events(dm), once);
    QVERIFY(f.sink.all().isEmpty());
    // Told once the hold lasted, and cleared by the commit that followed.
    QCOMPARE(f.sink.noticeKinds, QStringList{QStringLiteral("store.busy")});
    const core::Notice *busy = core::notices().find(QStringLiteral("store.busy"), QString());
    QVERIFY(busy && busy->resolved);
}

QTEST_GUILESS_MAIN(TestSupervision)
#include "tst_supervision.moc"
