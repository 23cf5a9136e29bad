// The store's cursors, statements, numbering and notifications, on a real
// SQLite file in a temporary program folder.
#include "store/errors.h"
#include "store/gridmodel.h"
#include "core/events.h"
#include "store/tdmod.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>
#include <QFileInfo>
#include <QtTest>

using namespace store;
using namespace core;

namespace {

// Counts the notifications the data module posts to the main window.
class EventSink : public QObject
{
public:
    // Takes only the two row notifications, records each event's type and the row id it carries,
    // and returns true so the event goes no further. Every other event goes to the normal QObject
    // handling.
    bool event(QEvent *e) override
    {
        if (e->type() == NewCommsEventType || e->type() == NewMailEventType) {
            // The static_cast assumes that any event of these two types is a RowEvent. Another
            // event class posted with the same type value would be misread here.
            received.append({e->type(), static_cast<RowEvent *>(e)->id()});
            return true;
        }
        return QObject::event(e);
    }
    // Kept in arrival order with duplicates, so a test can compare the exact sequence, not just a
    // set.
    QList<QPair<QEvent::Type, int>> received;
};

// Posts one Comms row with fixed time, receiver, line and protocol values and the given Data. It
// then reads ID from the current row after the post, so the result is the number the store handed
// out while posting. In a fresh store the first call gives 1.
int insertComms(TDMod &dm, const QString &data)
{
    dm.tbComms->insert();
    dm.tbComms->field(QStringLiteral("DateTime")).setValue(QDateTime(QDate(2026, 12, 10), QTime(9, 5, 7)));
    dm.tbComms->field(QStringLiteral("RxNo")).setValue(1);
    dm.tbComms->field(QStringLiteral("LineNo")).setValue(1);
    dm.tbComms->field(QStringLiteral("Protocol")).setValue(1);
    dm.tbComms->field(QStringLiteral("Data")).setValue(data);
    dm.tbComms->post();
    return dm.tbComms->field(QStringLiteral("ID")).asInteger();
}

// Only number and name are set. Every other field stays at its default, which
// typedFieldsCutAndDefault reads back.
void addAccount(TDMod &dm, const QString &no, const QString &name)
{
    dm.tbAccounts->insert();
    dm.tbAccounts->field(QStringLiteral("AccountNo")).setValue(no);
    dm.tbAccounts->field(QStringLiteral("Name")).setValue(name);
    dm.tbAccounts->post();
}

// Pending rows as (priority, minute).
using Queue = QList<QPair<int, int>>;

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test that needs a store builds its own TempStore, so no rows or
// counters carry over from one test to the next.
class TestStore : public QObject
{
    Q_OBJECT
private slots:
    void numbersAreConsecutivePerTable();
    void repostKeepsNumber();
    void failedInsertLeavesNoGap();
    void lockedStoreWaitsThenFailsWithUnableToObtainId();
    void oneNotificationPerNewRow();
    void typedFieldsCutAndDefault();
    void detailTablesFollowMaster();
    void postErrorHookAbandonsQuietly();
    void pendingFollowsPriorityDateTime();
    void rowStoredPastTheCursorTakesItsPlace_data();
    void rowStoredPastTheCursorTakesItsPlace();
    void lentStatementHoldsNoSnapshotOnceGivenBack();
    void statementStoresAndReadsAsTheDriver_data();
    void statementStoresAndReadsAsTheDriver();
    void statementRefusesWhatItCannotRun();
    void gridReadsRowsInBlocks();
    void rowNumbersFollowAPlainList_data();
    void rowNumbersFollowAPlainList();
    void rowChangedOrRemovedElsewhereKeepsTheOrder_data();
    void rowChangedOrRemovedElsewhereKeepsTheOrder();
    void cursorNavigationLocateAndBookmark();
    void filterOfEventGroups_data();
    void filterOfEventGroups();
    void refusedFilterKeepsRows();
    void namedStatementsWithReplacedLines();
    void secondEditOfRowIsEngineError();
    void busyStoreIsEngineError();
    void unitCutOffByTheServerNeverCommits();
};

// Each table has its own counter. The Outbox row gets 1 although two Comms rows came before it,
// and Comms then goes on at 3 rather than 4.
void TestStore::numbersAreConsecutivePerTable()
{
    TempStore s;
    QCOMPARE(insertComms(s.dm(), QStringLiteral("181234E13001015")), 1);
    QCOMPARE(insertComms(s.dm(), QStringLiteral("181234E13001016")), 2);
    s->tbOutbox->insert();
    s->tbOutbox->field(QStringLiteral("Subject")).setValue(QStringLiteral("Alarm"));
    s->tbOutbox->post();
    QCOMPARE(s->tbOutbox->field(QStringLiteral("ID")).asInteger(), 1);
    QCOMPARE(insertComms(s.dm(), QStringLiteral("181234E13001017")), 3);
    // AllocateId draws from the counter it is named after. HistoryID and PendingID both start at 1
    // because no History or Pending row was posted.
    QCOMPARE(s->AllocateId(QStringLiteral("HistoryID")), 1);
    QCOMPARE(s->AllocateId(QStringLiteral("HistoryID")), 2);
    QCOMPARE(s->AllocateId(QStringLiteral("PendingID")), 1);

    // The counters survive a restart.
    s.reopen();
    QCOMPARE(insertComms(s.dm(), QStringLiteral("181234E13001018")), 4);
    // A count of 4 after reopening shows the earlier rows reached the file, not only the cursor.
    QCOMPARE(s->tbComms->recordCount(), 4);
}

// Posting an edit must not draw a number. With first = 1 and second = 2, the third insert must get
// 3, which proves the edit used none.
void TestStore::repostKeepsNumber()
{
    TempStore s;
    insertComms(s.dm(), QStringLiteral("first"));
    const int id = insertComms(s.dm(), QStringLiteral("second"));
    // edit acts on the current row, which after insertComms is the row just posted.
    s->tbComms->edit();
    s->tbComms->field(QStringLiteral("Data")).setValue(QStringLiteral("second, edited"));
    s->tbComms->post();
    QCOMPARE(s->tbComms->field(QStringLiteral("ID")).asInteger(), id);
    QCOMPARE(s->tbComms->field(QStringLiteral("Data")).asString(), QStringLiteral("second, edited"));
    QCOMPARE(insertComms(s.dm(), QStringLiteral("third")), id + 1);
}

// The hook runs the table's own numbering step and then throws, so a number is drawn inside a post
// that fails. The later good post still gets 1, so the drawn number must not survive the failed
// post.
void TestStore::failedInsertLeavesNoGap()
{
    TempStore s;
    RecordingMessages sink;
    addAccount(s.dm(), QStringLiteral("0001"), QStringLiteral("Bakery"));
    // A History row whose own post fails must not use up a number.
    s->tbHistory->beforeInsert = nullptr;
    // Keeps the original numbering hook so it can be called inside the throwing wrapper and put
    // back for the second insert.
    auto numbering = s->tbHistory->beforePost;
    s->tbHistory->beforePost = [&](Table &t) {
        numbering(t);
        throw EStoreError(QStringLiteral("refused after numbering"));
    };
    s->tbHistory->insert();
    QVERIFY_THROWS_EXCEPTION(EStoreError, s->tbHistory->post());
    // Drops the rejected insert so the table leaves insert state before the next insert.
    s->tbHistory->cancel();
    s->tbHistory->beforePost = numbering;
    s->tbHistory->insert();
    s->tbHistory->post();
    QCOMPARE(s->tbHistory->field(QStringLiteral("ID")).asInteger(), 1);
}

// ForeignWriteLock holds the file's write lock from outside the data module. While it is held, the
// post keeps retrying and finally throws EUnableToObtainID with a fixed message.
void TestStore::lockedStoreWaitsThenFailsWithUnableToObtainId()
{
    TempStore s;
    insertComms(s.dm(), QStringLiteral("before the lock"));
    ForeignWriteLock lock(s->storePath());
    QVERIFY(lock.isHeld());

    int ticks = 0;
    QTimer ticker;
    // ticks can only grow if the waiting code lets the event loop run. A plain blocking sleep
    // would leave it at 0.
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(200);
    QElapsedTimer clock;
    clock.start();
    try {
        insertComms(s.dm(), QStringLiteral("during the lock"));
        QFAIL("the post went through a held write lock");
    } catch (const EUnableToObtainID &e) {
        QCOMPARE(e.message(), QStringLiteral("Cannot create unique ID"));
    }
    // 51 attempts 100 ms apart, and the event loop kept running meanwhile.
    QVERIFY2(clock.elapsed() >= 4500, qPrintable(QString::number(clock.elapsed())));
    // At 200 ms per tick, 15 ticks cover 3 s, well inside the 4.5 s the wait is required to take.
    QVERIFY(ticks >= 15);
    // Drops the insert that the failed post left open, so the next insertComms starts cleanly.
    s->tbComms->cancel();

    lock.release();
    // Gets 2, not 3, so the attempt made under the lock used up no number.
    QCOMPARE(insertComms(s.dm(), QStringLiteral("after the lock")), 2);
}

// One event per new row, in insert order, for both Comms and Outbox. The edit and re-post of the
// second Comms row must add nothing.
void TestStore::oneNotificationPerNewRow()
{
    TempStore s;
    EventSink sink;
    s->setNotifyTarget(&sink);
    const int a = insertComms(s.dm(), QStringLiteral("one"));
    const int b = insertComms(s.dm(), QStringLiteral("two"));
    s->tbOutbox->insert();
    s->tbOutbox->post();
    const int m = s->tbOutbox->field(QStringLiteral("ID")).asInteger();
    // Posted, not called: nothing arrives until the posting code has returned.
    QVERIFY(sink.received.isEmpty());
    s->tbComms->edit();
    s->tbComms->field(QStringLiteral("Data")).setValue(QStringLiteral("two, edited"));
    s->tbComms->post();
    // Queued events are delivered only here, when the loop is allowed to run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QList<QPair<QEvent::Type, int>> expected{
        {NewCommsEventType, a}, {NewCommsEventType, b}, {NewMailEventType, m}};
    // An event for the edit would make this list four entries long.
    QCOMPARE(sink.received, expected);
}

// The table types and sizes each field. AccountNo keeps only its first 4 characters, so "12345678"
// is stored and found as "1234". The 80-character name is cut to 50.
void TestStore::typedFieldsCutAndDefault()
{
    TempStore s;
    addAccount(s.dm(), QStringLiteral("12345678"), QString(80, QLatin1Char('N')));
    QVERIFY(s->tbAccounts->findKey(QStringLiteral("1234")));
    Table &t = *s->tbAccounts;
    QCOMPARE(t.field(QStringLiteral("AccountNo")).asString(), QStringLiteral("1234"));
    QCOMPARE(t.field(QStringLiteral("Name")).asString().size(), 50);
    // Unset values read as 0, empty, false, midnight.
    QCOMPARE(t.field(QStringLiteral("PanelType")).asInteger(), 0);
    QCOMPARE(t.field(QStringLiteral("NoSigTime")).asFloat(), 0.0);
    QCOMPARE(t.field(QStringLiteral("EngOnSite")).asBoolean(), false);
    QCOMPARE(t.field(QStringLiteral("Address1")).asString(), QString());
    QCOMPARE(t.field(QStringLiteral("MonOpenTime")).asTime(), QTime(0, 0));
    // Unlike the fields above, LastSignal reads as null when unset, not as a default value.
    QVERIFY(t.field(QStringLiteral("LastSignal")).isNull());

    const QString notes(400, QLatin1Char('x'));
    t.edit();
    t.field(QStringLiteral("Notes")).setValue(notes);
    // A memo that looks like a number is still the operator's text.
    t.field(QStringLiteral("SpecialNotes")).setValue(QStringLiteral("007"));
    // The boolean field takes the text "True" and reads back true after the reopen.
    t.field(QStringLiteral("EngOnSite")).setValue(QStringLiteral("True"));
    t.field(QStringLiteral("MonCloseTime")).setValue(QTime(18, 30, 45));
    // The 999 ms part is not kept: after the reopen the value reads 14:05:03. The time is cut to
    // the whole second; rounding would have given 14:05:04.
    t.field(QStringLiteral("LastSignal")).setValue(QDateTime(QDate(2013, 12, 8), QTime(14, 5, 3, 999)));
    // PanelType refuses 70000 with EStoreError. The other values set in this edit stay pending,
    // and the post below stores them.
    QVERIFY_THROWS_EXCEPTION(EStoreError, t.field(QStringLiteral("PanelType")).setValue(70000));
    t.post();
    // Reopening makes the reads below come from the file rather than from the cursor's buffer.
    s.reopen();
    QVERIFY(s->tbAccounts->findKey(QStringLiteral("1234")));
    Table &u = *s->tbAccounts;
    QCOMPARE(u.field(QStringLiteral("Notes")).asString(), notes);
    QCOMPARE(u.field(QStringLiteral("SpecialNotes")).asString(), QStringLiteral("007"));
    QCOMPARE(u.field(QStringLiteral("EngOnSite")).asBoolean(), true);
    QCOMPARE(u.field(QStringLiteral("MonCloseTime")).asTime(), QTime(18, 30, 45));
    QCOMPARE(u.field(QStringLiteral("LastSignal")).asDateTime(),
             QDateTime(QDate(2013, 12, 8), QTime(14, 5, 3)));
}

// Zones is a detail of Accounts. It shows only the zones of the current account, and a new zone
// takes the current AccountNo.
void TestStore::detailTablesFollowMaster()
{
    TempStore s;
    // Accounts written straight into the table start without rows of their own.
    auto addBareAccount = [&](const QString &no) {
        s->database().exec(
            QStringLiteral("INSERT INTO Accounts (AccountNo, PanelType) VALUES (?, 0)"), {no});
        // Refresh lets the cursor see the row written by SQL. findKey then moves the master to
        // that row, and the detail table follows it.
        s->tbAccounts->refresh();
        QVERIFY(s->tbAccounts->findKey(no));
    };
    addBareAccount(QStringLiteral("0001"));
    // These three zones belong to 0001, the current account at this point.
    for (int z = 1; z <= 3; ++z) {
        s->tbZones->insert();
        s->tbZones->field(QStringLiteral("ZoneID")).setValue(z);
        s->tbZones->post();
    }
    addBareAccount(QStringLiteral("0002"));
    QCOMPARE(s->tbZones->recordCount(), 0);
    s->tbZones->insert();
    s->tbZones->field(QStringLiteral("ZoneID")).setValue(9);
    s->tbZones->post();
    QCOMPARE(s->tbZones->field(QStringLiteral("AccountNo")).asString(), QStringLiteral("0002"));
    QCOMPARE(s->tbZones->recordCount(), 1);

    // Back on 0001, its three zones read in ZoneID order.
    QVERIFY(s->tbAccounts->findKey(QStringLiteral("0001")));
    QCOMPARE(s->tbZones->recordCount(), 3);
    QStringList zones;
    for (s->tbZones->first(); !s->tbZones->eof(); s->tbZones->next())
        zones << s->tbZones->field(QStringLiteral("ZoneID")).asString();
    QCOMPARE(zones, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    s->tbZones->first();
    // remove deletes zone 1 of 0001 only. Account 0002 still has its single zone afterwards.
    s->tbZones->remove();
    QCOMPARE(s->tbZones->recordCount(), 2);
    QVERIFY(s->tbAccounts->findKey(QStringLiteral("0002")));
    QCOMPARE(s->tbZones->recordCount(), 1);
}

// A second "0001" breaks the key. The hook is called exactly once, receives an engine error and
// asks to abort. The post then throws EAbort, the row stays in insert state, and no message
// reaches the RecordingMessages sink.
void TestStore::postErrorHookAbandonsQuietly()
{
    TempStore s;
    RecordingMessages sink;
    addAccount(s.dm(), QStringLiteral("0001"), QStringLiteral("Bakery"));
    int calls = 0;
    bool engineError = false;
    s->tbAccounts->onPostError = [&](Table &, const EStoreError &e) {
        ++calls;
        // Checks whether the failure arrived as the engine's own EEngineError subclass.
        engineError = dynamic_cast<const EEngineError *>(&e) != nullptr;
        return Table::PostErrorAction::Abort;
    };
    s->tbAccounts->insert();
    s->tbAccounts->field(QStringLiteral("AccountNo")).setValue(QStringLiteral("0001"));
    QVERIFY_THROWS_EXCEPTION(EAbort, s->tbAccounts->post());
    QCOMPARE(calls, 1);
    QVERIFY(engineError);
    // The operator's input is still there to be corrected.
    QCOMPARE(s->tbAccounts->state(), Dataset::State::Insert);
    s->tbAccounts->field(QStringLiteral("AccountNo")).setValue(QStringLiteral("0003"));
    s->tbAccounts->post();
    // Two accounts: 0001 and the corrected 0003.
    QCOMPARE(s->tbAccounts->recordCount(), 2);
    QVERIFY(sink.all().isEmpty());

    // Without a hook the engine's error reaches the caller.
    s->tbAccounts->onPostError = nullptr;
    s->tbAccounts->insert();
    s->tbAccounts->field(QStringLiteral("AccountNo")).setValue(QStringLiteral("0001"));
    QVERIFY_THROWS_EXCEPTION(EEngineError, s->tbAccounts->post());
}

// Pending reads by Priority ascending, then by DateTime. Priority 1 gives V1 (minute 2) before V2
// (minute 5), then H1, then L0 (minute 0) before L1 (minute 1). The insert order differs, so the
// result cannot come from insert order.
void TestStore::pendingFollowsPriorityDateTime()
{
    TempStore s;
    struct Row
    {
        int priority;
        int minute;
        const char *acc;
    };
    const Row rows[] = {{4, 1, "L1"}, {1, 5, "V2"}, {2, 0, "H1"}, {1, 2, "V1"}, {4, 0, "L0"}};
    for (const Row &r : rows) {
        s->tbPending->insert();
        s->tbPending->field(QStringLiteral("Priority")).setValue(r.priority);
        s->tbPending->field(QStringLiteral("DateTime"))
            .setValue(QDateTime(QDate(2026, 12, 10), QTime(10, r.minute)));
        s->tbPending->field(QStringLiteral("AccNo")).setValue(QString::fromLatin1(r.acc));
        s->tbPending->post();
    }
    QStringList order;
    for (s->tbPending->first(); !s->tbPending->eof(); s->tbPending->next())
        order << s->tbPending->field(QStringLiteral("AccNo")).asString();
    QCOMPARE(order.join(QLatin1Char(' ')), QStringLiteral("V1 V2 H1 L0 L1"));
}

// Accounts read in AccountNo order, so 0300, 0100, 0200 inserted come back with 0100 first. A
// third next from the last row sets eof and leaves the cursor on 0300.
void TestStore::cursorNavigationLocateAndBookmark()
{
    TempStore s;
    for (const char *no : {"0300", "0100", "0200"})
        addAccount(s.dm(), QString::fromLatin1(no), QStringLiteral("Site %1").arg(QString::fromLatin1(no)));
    Table &t = *s->tbAccounts;
    QCOMPARE(t.recordCount(), 3);
    t.first();
    QVERIFY(t.bof());
    QCOMPARE(t.field(QStringLiteral("AccountNo")).asString(), QStringLiteral("0100"));
    t.next();
    t.next();
    QVERIFY(!t.eof());
    t.next();
    QVERIFY(t.eof());
    QCOMPARE(t.field(QStringLiteral("AccountNo")).asString(), QStringLiteral("0300"));

    // A successful locate moves the cursor to the match. The bookmark taken there brings the
    // cursor back after the failed locate and first().
    QVERIFY(t.locate(QStringLiteral("Name"), QStringLiteral("Site 0200")));
    const Table::Bookmark mark = t.bookmark();
    QVERIFY(!t.locate(QStringLiteral("Name"), QStringLiteral("nowhere")));
    t.first();
    t.gotoBookmark(mark);
    QCOMPARE(t.field(QStringLiteral("AccountNo")).asString(), QStringLiteral("0200"));

    // A row added behind the cursor's back appears on refresh.
    s->database().exec(QStringLiteral("INSERT INTO Accounts (AccountNo) VALUES ('0050')"));
    // The new row 0050 sorts before 0200 and shifts positions, but refresh keeps the cursor on
    // 0200.
    t.refresh();
    QCOMPARE(t.recordCount(), 4);
    QCOMPARE(t.field(QStringLiteral("AccountNo")).asString(), QStringLiteral("0200"));
}

// Groups 1, 2, 3, 1, 7 are stored. Group 1 matches 2 rows, groups 1 or 3 match 3, groups 7 or 2
// match 2 (with a lower-case field name and OR), group 6 matches none, and no filter gives all 5.
void TestStore::filterOfEventGroups_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << QString() << 5;
    QTest::newRow("one group") << QStringLiteral("(EventGroup = 1)") << 2;
    QTest::newRow("two groups") << QStringLiteral("(EventGroup = 1) or (EventGroup = 3)") << 3;
    QTest::newRow("letter case") << QStringLiteral("(eventgroup = 7) OR (EventGroup = 2)") << 2;
    QTest::newRow("absent group") << QStringLiteral("(EventGroup = 6)") << 0;
}

// The same filter text is applied to the table and to the parameterised query qryHistory.
// Switching the query's filter off brings back all 5 rows.
void TestStore::filterOfEventGroups()
{
    QFETCH(QString, filter);
    QFETCH(int, rows);
    TempStore s;
    for (int group : {1, 2, 3, 1, 7}) {
        s->tbHistory->insert();
        s->tbHistory->field(QStringLiteral("AccNo")).setValue(QStringLiteral("0001"));
        s->tbHistory->field(QStringLiteral("EventGroup")).setValue(group);
        s->tbHistory->field(QStringLiteral("DateTime")).setValue(QDateTime(QDate(2026, 1, 1), QTime(1, group)));
        s->tbHistory->post();
    }
    s->tbHistory->setFilter(filter);
    s->tbHistory->setFiltered(true);
    QCOMPARE(s->tbHistory->recordCount(), rows);

    // The parameter is set between close and open, so the query runs again with it.
    s->qryHistory->close();
    s->qryHistory->setParam(QStringLiteral("ANo"), QStringLiteral("0001"));
    s->qryHistory->open();
    s->qryHistory->setFilter(filter);
    s->qryHistory->setFiltered(true);
    QCOMPARE(s->qryHistory->recordCount(), rows);
    s->qryHistory->setFiltered(false);
    QCOMPARE(s->qryHistory->recordCount(), 5);
}

// Each text is refused by setFilter: a trailing second statement, an unknown field, a text value
// for the group, and a comparison without brackets. With filtering then switched on, the single
// row still counts, so no refused filter took effect and the table is still there.
void TestStore::refusedFilterKeepsRows()
{
    TempStore s;
    s->tbHistory->insert();
    s->tbHistory->post();
    for (const char *bad : {"(EventGroup = 1); DROP TABLE History", "(Nonsense = 1)",
                            "(EventGroup = 'x')", "EventGroup > 1"}) {
        QVERIFY_THROWS_EXCEPTION(EStoreError, s->tbHistory->setFilter(QString::fromLatin1(bad)));
    }
    s->tbHistory->setFiltered(true);
    QCOMPARE(s->tbHistory->recordCount(), 1);
}

// Query keeps its SQL as lines that can be replaced by index before running, with typed named
// parameters. Replacing the SET line makes the update set OCStatus and CloseEx instead of
// EngOnSite. execSql returns the number of changed rows, 1.
void TestStore::namedStatementsWithReplacedLines()
{
    TempStore s;
    addAccount(s.dm(), QStringLiteral("0168"), QStringLiteral("Garage"));
    using P = Query::ParamType;
    Query upd(s->database(), QStringLiteral("UpdAccounts"),
              {QStringLiteral("UPDATE ACCOUNTS"), QStringLiteral("SET EngOnSite = TRUE"),
               QStringLiteral("WHERE AccountNo = :ANo")},
              {{QStringLiteral("ANo"), P::Text}});
    QCOMPARE(upd.lines().size(), 3);
    upd.setLine(1, QStringLiteral("SET OCStatus = 1, CloseEx = False"));
    upd.setParam(QStringLiteral("ANo"), QStringLiteral("0168"));
    QCOMPARE(upd.execSql(), 1);

    Query q(s->database(), QStringLiteral("qryAccNo"),
            {QStringLiteral("SELECT DISTINCT AccountNo, Name FROM Accounts"),
             QStringLiteral("WHERE (AccountNo = :AccNo)")},
            {{QStringLiteral("AccNo"), P::Text}});
    q.close();
    q.setParam(QStringLiteral("AccNo"), QStringLiteral("0168"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.field(QStringLiteral("Name")).asString(), QStringLiteral("Garage"));
    // Account numbers compare exactly.
    q.close();
    // As text, "168" does not match "0168"; a numeric comparison would have matched.
    q.setParam(QStringLiteral("AccNo"), QStringLiteral("168"));
    q.open();
    QCOMPARE(q.recordCount(), 0);

    Query oc(s->database(), QStringLiteral("qryOCStatus"),
             {QStringLiteral("Select AccountNo from Accounts"), QStringLiteral("Where 1 = 0")});
    // "Where 1 = 0" matches nothing. The replacement condition finds the account whose OCStatus
    // the update above set to 1.
    oc.setLine(1, QStringLiteral("Where (OCStatus = 1) and (AccountNo = '0168')"));
    oc.open();
    QCOMPARE(oc.recordCount(), 1);

    // A date-time parameter against stored date-times.
    s->database().exec(QStringLiteral("UPDATE Accounts SET NoSigTime = 2, NoSigActioned = 0, "
                                      "LastSignal = '2026-12-10 09:10:00'"));
    Query ns(s->database(), QStringLiteral("qryNoSignal"),
             {QStringLiteral("Select AccountNo from Accounts"),
              QStringLiteral("Where (NoSigTime > 0) and (NoSigActioned = False) and "),
              QStringLiteral("(julianday(LastSignal) + (NoSigTime/24.0) < julianday(:SigDateTime))")},
             {{QStringLiteral("SigDateTime"), P::DateTime}});
    for (const auto &[when, expected] :
         {std::pair{QTime(11, 0), 0}, std::pair{QTime(11, 10, 1), 1}}) {
        ns.close();
        ns.setParam(QStringLiteral("SigDateTime"), QDateTime(QDate(2026, 12, 10), when));
        ns.open();
        QCOMPARE(ns.recordCount(), expected);
    }
    // A parameter name the query does not declare is refused.
    QVERIFY_THROWS_EXCEPTION(EStoreError, ns.setParam(QStringLiteral("Nope"), 1));
}

// A second Table on Accounts, opened on the same single row. While the first table holds the row
// in edit, an edit from the other table is an engine error. Once the first has posted, the other
// may edit.
void TestStore::secondEditOfRowIsEngineError()
{
    TempStore s;
    addAccount(s.dm(), QStringLiteral("0001"), QStringLiteral("Bakery"));
    Table other(s->database(), QStringLiteral("Accounts"), QStringLiteral("tbOther"));
    other.open();
    s->tbAccounts->edit();
    QVERIFY_THROWS_EXCEPTION(EEngineError, other.edit());
    s->tbAccounts->post();
    other.edit();
    other.cancel();
}

// A plain update under a foreign write lock reports an engine error of kind Busy, with a message.
void TestStore::busyStoreIsEngineError()
{
    TempStore s;
    ForeignWriteLock lock(s->storePath());
    QVERIFY(lock.isHeld());
    Query upd(s->database(), QStringLiteral("UpdAccounts"),
              {QStringLiteral("UPDATE ACCOUNTS"), QStringLiteral("SET EngOnSite = TRUE"),
               QStringLiteral("WHERE AccountNo = :ANo")},
              {{QStringLiteral("ANo"), Query::ParamType::Text}});
    upd.setParam(QStringLiteral("ANo"), QStringLiteral("0001"));
    try {
        upd.execSql();
        QFAIL("an update went through a held write lock");
    } catch (const EEngineError &e) {
        QCOMPARE(e.failure(), Failure::Busy);
        QVERIFY(!e.message().isEmpty());
    }
}

// Cases for noteInserted. A new (1,0) goes before everything, (1,7) goes between (1,5) and (1,9),
// (3,4) goes after the two held (3,4) rows, and priority 5 goes last.
void TestStore::rowStoredPastTheCursorTakesItsPlace_data()
{
    // Rows already queued (priority and minute each), then the new one.
    QTest::addColumn<Queue>("held");
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("minute");

    const Queue queue{{1, 5}, {1, 9}, {2, 1}, {3, 4}, {3, 4}, {4, 0}};
    QTest::newRow("into an empty queue") << Queue{} << 2 << 0;
    QTest::newRow("first") << queue << 1 << 0;
    QTest::newRow("among its priority") << queue << 1 << 7;
    QTest::newRow("same time as others: after them") << queue << 3 << 4;
    QTest::newRow("last") << queue << 5 << 0;
}

// Rows go in by raw SQL, so the table learns of the new row only through noteInserted with its
// rowid. Afterwards it must match a full read in PriorityDateTime order, stay on the same ID and
// send no dataChanged.
void TestStore::rowStoredPastTheCursorTakesItsPlace()
{
    QFETCH(Queue, held);
    QFETCH(int, priority);
    QFETCH(int, minute);

    TempStore s;
    Database &db = s->database();
    const auto add = [&](int p, int m) {
        // COUNT(*) + 1 numbers the IDs 1, 2, 3 in insert order. This holds only because no row is
        // deleted first.
        db.exec(QStringLiteral("INSERT INTO Pending (ID, DateTime, Priority, AccNo) "
                               "VALUES ((SELECT COUNT(*) + 1 FROM Pending), ?, ?, '1234')"),
                {QStringLiteral("2026-12-10 09:%1:00").arg(m, 2, 10, QLatin1Char('0')), p});
    };
    for (const auto &[p, m] : held)
        add(p, m);
    Table &pending = *s->tbPending;
    pending.refresh();
    // moveTo(2) puts the cursor on the third row. An empty queue has no row to stand on, so the
    // move is skipped.
    if (!held.isEmpty())
        pending.moveTo(2);
    const QVariant currentId = pending.field(QStringLiteral("ID")).value();
    QSignalSpy reloads(&pending, &Dataset::dataChanged);

    add(priority, minute);
    // SQLite gives a new row a rowid above the largest one so far, so MAX(rowid) names the row
    // just added.
    store::Statement last = db.exec(QStringLiteral("SELECT MAX(rowid) FROM Pending"));
    QVERIFY(last.next());
    pending.noteInserted(last.value(0).toLongLong());

    // The order a full read gives, and the operator's row kept.
    Table fresh(db, QStringLiteral("Pending"), QStringLiteral("fresh"));
    fresh.setIndexName(QStringLiteral("PriorityDateTime"));
    fresh.open();
    QCOMPARE(pending.recordCount(), fresh.recordCount());
    const int id = pending.fieldIndex(QStringLiteral("ID"));
    for (int i = 0; i < fresh.recordCount(); ++i)
        QCOMPARE(pending.recordAt(i).value(id), fresh.recordAt(i).value(id));
    if (!held.isEmpty()) {
        QCOMPARE(pending.field(QStringLiteral("ID")).value(), currentId);
        QCOMPARE(reloads.size(), 0); // told as one row, not as new rows
    }
}

// db.run lends a prepared statement from a cache. Running the same text while the first is still
// held gives a separate statement with its own position. A second connection's TRUNCATE checkpoint
// reports busy while an open read exists, and succeeds once both statements are out of scope.
void TestStore::lentStatementHoldsNoSnapshotOnceGivenBack()
{
    QUORVEL_SQLITE_ONLY("the journal's checkpoint");
    TempStore s;
    Database &db = s->database();
    for (const QString &data : {QStringLiteral("a"), QStringLiteral("b")})
        insertComms(s.dm(), data);
    const QString read = QStringLiteral("SELECT Data FROM Comms ORDER BY ID");
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(s->storePath());
    QVERIFY(other.open());
    // The UPDATE puts a write in the journal, so the checkpoint has work to do. The first column
    // of the wal_checkpoint result is nonzero when a reader kept the checkpoint from completing.
    const auto checkpointBlocked = [&other] {
        QSqlQuery w(other);
        w.exec(QStringLiteral("UPDATE IDs SET OutboxID = OutboxID"));
        QSqlQuery q(other);
        return q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && q.next() &&
               q.value(0).toInt() != 0;
    };
    const int prepared = db.statementsPrepared();
    {
        Statement outer = db.run(read);
        QVERIFY(outer.next());
        // A caller nested below gets a statement of its own.
        Statement inner = db.run(read);
        QVERIFY(inner.next());
        QVERIFY(inner.next());
        QCOMPARE(inner.value(0).toString(), QStringLiteral("b"));
        // outer still stands on "a" after inner moved to "b", so the two reads do not share a
        // statement.
        QCOMPARE(outer.value(0).toString(), QStringLiteral("a"));
        QVERIFY(checkpointBlocked());
    }
    QVERIFY(!checkpointBlocked());
    // Both are kept: running the text again prepares nothing.
    {
        Statement a = db.run(read);
        Statement b = db.run(read);
    }
    QCOMPARE(db.statementsPrepared() - prepared, 2);
    other.close();
    // QSqlDatabase::removeDatabase expects no live handle to the connection, so this copy is
    // cleared first.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

// Covers null, invalid and empty values, bytes with an embedded zero, non-ASCII text, 2 to the
// 40th, and an unsigned value above the signed 32-bit range.
void TestStore::statementStoresAndReadsAsTheDriver_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("int") << QVariant(42);
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("long long") << QVariant(qlonglong(1) << 40);
    QTest::newRow("unsigned") << QVariant(uint(4000000000u));
    QTest::newRow("short") << QVariant::fromValue(short(-7));
    QTest::newRow("double") << QVariant(2.5);
    QTest::newRow("text") << QVariant(QStringLiteral("Zóna 1 – ő"));
    QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    QTest::newRow("null text") << QVariant(QString());
    QTest::newRow("no value") << QVariant();
    QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3));
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 12, 11), QTime(9, 5, 7, 120)));
    QTest::newRow("invalid date-time") << QVariant(QDateTime());
    QTest::newRow("date") << QVariant(QDate(2026, 12, 11));
    QTest::newRow("time") << QVariant(QTime(23, 59, 1));
}

// Each value is stored once through QSqlQuery (k = 1) and once through db.run (k = 2). typeof and
// quote of both rows must match, so the storage class and the stored text agree. Row 1 is then
// read through both paths, and the type id, nullness and value must agree.
void TestStore::statementStoresAndReadsAsTheDriver()
{
    QUORVEL_SQLITE_ONLY("compares with the toolkit's SQLite driver");
    // The statement cache runs on the engine directly; what it stores and
    // reads must be what the toolkit's driver stores and reads.
    QFETCH(QVariant, value);
    TempStore s;
    Database &db = s->database();
    db.exec(QStringLiteral("CREATE TEMP TABLE t (k INTEGER, v)"));
    QSqlQuery driver(db.connection());
    QVERIFY(driver.prepare(QStringLiteral("INSERT INTO t (k, v) VALUES (1, ?)")));
    driver.addBindValue(value);
    QVERIFY2(driver.exec(), qPrintable(driver.lastError().text()));
    db.run(QStringLiteral("INSERT INTO t (k, v) VALUES (2, ?)"), {value});

    QSqlQuery stored(db.connection());
    QVERIFY(stored.exec(QStringLiteral("SELECT typeof(v), quote(v) FROM t ORDER BY k")));
    QVERIFY(stored.next());
    const QString type = stored.value(0).toString(), quoted = stored.value(1).toString();
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toString(), type);
    QCOMPARE(stored.value(1).toString(), quoted);

    QSqlQuery byDriver(db.connection());
    QVERIFY(byDriver.exec(QStringLiteral("SELECT v FROM t WHERE k = 1")));
    QVERIFY(byDriver.next());
    Statement ours = db.run(QStringLiteral("SELECT v FROM t WHERE k = ?"), {1});
    QVERIFY(ours.next());
    QCOMPARE(ours.value(0).typeId(), byDriver.value(0).typeId());
    QCOMPARE(ours.value(0).isNull(), byDriver.value(0).isNull());
    QCOMPARE(ours.value(0), byDriver.value(0));
    QVERIFY(!ours.next());
}

void TestStore::statementRefusesWhatItCannotRun()
{
    TempStore s;
    Database &db = s->database();
    // Gives true only for an EEngineError that carries a message. No exception gives false, and
    // other exception types pass through to the test.
    const auto refused = [](const std::function<void()> &run) {
        try {
            run();
        } catch (const EEngineError &e) {
            return !e.message().isEmpty();
        }
        return false;
    };
    // Refused in turn: an unknown column, two statements in one text, and two placeholders with
    // only one value.
    QVERIFY(refused([&] { db.run(QStringLiteral("SELECT Nonsense FROM Comms")); }));
    QVERIFY(refused([&] { db.run(QStringLiteral("SELECT 1; SELECT 2")); }));
    QVERIFY(refused([&] { db.run(QStringLiteral("SELECT ?, ?"), {1}); }));
    // A named place is bound by its name, wherever it stands.
    Statement named = db.statement(QStringLiteral("SELECT CAST(:B AS INTEGER) - CAST(:A AS INTEGER)"));
    // bind returns the statement, so the calls chain. :B gets 10 and :A gets 1, bound in the
    // opposite order to their places, giving 10 - 1 = 9.
    named.bind(QStringLiteral(":A"), 1).bind(QStringLiteral(":B"), 10).exec();
    QVERIFY(named.next());
    QCOMPARE(named.value(0).toInt(), 9);
    // Replacing it with an empty Statement lets go of this one before the later steps.
    named = Statement();
    // A constraint broken halfway is an engine error of that kind, and the
    // statement can run again.
    db.exec(QStringLiteral("CREATE TEMP TABLE u (k INTEGER PRIMARY KEY)"));
    db.run(QStringLiteral("INSERT INTO u (k) VALUES (?)"), {1});
    try {
        db.run(QStringLiteral("INSERT INTO u (k) VALUES (?)"), {1});
        QFAIL("a second row with the same key went in");
    } catch (const EEngineError &e) {
        QCOMPARE(e.failure(), Failure::Constraint);
    }
    // The same text succeeds with key 2, so the statement can run again after the constraint
    // failure.
    db.run(QStringLiteral("INSERT INTO u (k) VALUES (?)"), {2});
    // Statements still lent out when their store closes refuse to run and
    // to report, also the copies beyond the cached ones; and none of them
    // keeps the engine from closing the file.
    std::vector<Statement> lent;
    // Six statements with the same text, all still held when the store closes.
    for (int i = 0; i < 6; ++i)
        lent.push_back(db.statement(QStringLiteral("SELECT COUNT(*) FROM u")));
    const QString wal = db.path() + QStringLiteral("-wal");
    const bool file = !db.isServer();
    // The journal checks apply only to a file store. For a server store, !file makes both checks
    // pass.
    QVERIFY(!file || QFileInfo::exists(wal));
    db.close();
    // Closed for real: the last connection takes its journal away.
    QVERIFY(!file || !QFileInfo::exists(wal));
    // Each lent statement throws an EEngineError with a message from exec, lastInsertId and
    // rowsAffected.
    for (Statement &st : lent) {
        QVERIFY(refused([&] { st.exec(); }));
        QVERIFY(refused([&] { st.lastInsertId(); }));
        QVERIFY(refused([&] { st.rowsAffected(); }));
    }
}

// 90 rows with IDs 1 to 90. Priority 1 + i % 4 makes the read order differ from ID order. Deleting
// multiples of 7 removes 12 rows (7 to 84), leaving 78.
void TestStore::gridReadsRowsInBlocks()
{
    // Rows out of number order, with gaps: a block is found by row numbers,
    // and each row still lands at its own position.
    TempStore s;
    Database &db = s->database();
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 90) INSERT INTO Pending (ID, DateTime, Priority, AccNo, "
                           "EventDesc) SELECT i, '2026-12-10 09:00:00', 1 + i % 4, '1234', "
                           "'Event ' || i FROM n"));
    db.exec(QStringLiteral("DELETE FROM Pending WHERE ID % 7 = 0"));
    Table &pending = *s->tbPending;
    pending.refresh();
    QCOMPARE(pending.recordCount(), 78);
    DatasetGridModel model(pending, {{QStringLiteral("ID"), "ID"},
                                     {QStringLiteral("EventDesc"), "Event Description"}});
    // The baseline makes only the model's reads count.
    const int runs = db.statementsRun();
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, 1).data().toString();
    // Three blocks of 32 rows, and nothing else.
    QCOMPARE(db.statementsRun() - runs, 3);
    QCOMPARE(model.rowsRead(), 3);
    for (int row = 0; row < pending.recordCount(); ++row) {
        const QVector<QVariant> one = pending.recordAt(row);
        // Each shown value must equal the table's record at the same position.
        QCOMPARE(shown[row], one[pending.fieldIndex(QStringLiteral("EventDesc"))].toString());
    }
}

void TestStore::rowNumbersFollowAPlainList_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::newRow("a log: numbers ascending, with gaps") << true;
    QTest::newRow("any order") << false;
}

// RowNumbers is checked against a std::vector mirror over 3000 random steps. The seed 7 makes
// every run repeatable. The ascending case mostly appends rising numbers and sometimes slips a
// lower one into its sorted place; the other case inserts numbers from 1 to 6000 at random
// positions.
void TestStore::rowNumbersFollowAPlainList()
{
    // The runs must give, position for position, what a plain list of the
    // same numbers gives, through every way a cursor changes them.
    QFETCH(bool, ascending);
    QRandomGenerator random(7);
    std::vector<qint64> plain;
    RowNumbers runs;
    QSet<qint64> used;
    qint64 next = 1;
    for (int step = 0; step < 3000; ++step) {
        qint64 rowid = 0;
        int position = 0;
        if (ascending) {
            // bounded(next) gives 0 to next-1, so late falls between 1 and next. About one step in
            // 20 uses it.
            const qint64 late = 1 + random.bounded(int(next));
            if (random.bounded(20) == 0 && !used.contains(late)) {
                // A row stored late, below numbers already held.
                rowid = late;
            } else {
                // About one step in ten skips 1 to 5 numbers, leaving a gap.
                next += random.bounded(10) == 0 ? 1 + random.bounded(5) : 0; // a gap now and then
                rowid = next++;
            }
            // std::lower_bound gives the sorted position, matching where a log keeps the row.
            position = int(std::lower_bound(plain.begin(), plain.end(), rowid) - plain.begin());
        } else {
            do
                rowid = 1 + random.bounded(6000);
            while (used.contains(rowid));
            position = random.bounded(int(plain.size()) + 1);
        }
        // A number already held is skipped, so neither list holds duplicates. A late pick can
        // equal a number that next reaches later.
        if (used.contains(rowid))
            continue;
        used.insert(rowid);
        // Snapshot used below to test whether the old list is a prefix of the new one.
        const RowNumbers before = runs;
        plain.insert(plain.begin() + position, rowid);
        // An append uses push_back about half the time, so both ways of adding at the end get
        // exercised.
        if (position == int(plain.size()) - 1 && random.bounded(2) == 0)
            runs.push_back(rowid);
        else
            runs.insert(position, rowid);
        // Only a row added after the others leaves the rows before as they were.
        QCOMPARE(runs.startsWith(before), position == int(plain.size()) - 1);
        QCOMPARE(before.startsWith(runs), false);
    }
    QCOMPARE(runs.size(), int(plain.size()));
    for (int i = 0; i < int(plain.size()); ++i) {
        QCOMPARE(runs.at(i), plain[i]);
        QCOMPARE(runs.indexOf(plain[i]), i);
        if (ascending) {
            QCOMPARE(runs.lowerBound(plain[i]), i);
            // plain[i] - 1 probes the gaps, where lowerBound must agree with std::lower_bound.
            QCOMPARE(runs.lowerBound(plain[i] - 1),
                     int(std::lower_bound(plain.begin(), plain.end(), plain[i] - 1) - plain.begin()));
        }
    }
    // Each step raises next by at most 6, so no number near 100000 is ever used in either case.
    QCOMPARE(runs.indexOf(100000), -1);
    QCOMPARE(runs.front(), plain.front());
    QCOMPARE(runs.back(), plain.back());
    if (ascending)
        QVERIFY2(runs.runCount() < int(plain.size()) / 4, qPrintable(QString::number(runs.runCount())));

    // Rows deleted by another program leave, from the middle of runs too.
    while (!plain.empty()) {
        const int position = random.bounded(int(plain.size()));
        plain.erase(plain.begin() + position);
        runs.erase(position);
        QCOMPARE(runs.size(), int(plain.size()));
        // The full comparison runs only at sizes divisible by 97, including the empty end, to keep
        // the cost down.
        if (plain.size() % 97 == 0) {
            for (int i = 0; i < int(plain.size()); ++i)
                QCOMPARE(runs.at(i), plain[i]);
        }
    }
}

// The queue holds IDs 1 to 5 in this order. Moving the current row to priority 1 gives (1,7),
// which lands after (1,5) at index 1. Moving row 0 to priority 4 gives (4,5), which goes last
// after (4,2).
void TestStore::rowChangedOrRemovedElsewhereKeepsTheOrder_data()
{
    // Five alarms in queue order (priority, minute); the cursor is on the
    // third. The change: a row's new priority (0: deleted), by its place.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("priority");
    QTest::newRow("a row before the current one deleted") << 0 << 0;
    QTest::newRow("the current row deleted") << 2 << 0;
    QTest::newRow("the last row deleted") << 4 << 0;
    QTest::newRow("the current row moves to the front") << 2 << 1;
    QTest::newRow("a row moves past the current one") << 0 << 4;
    QTest::newRow("a change that keeps the order") << 3 << 3;
}

// Each change is made by SQL and reported through noteRemoved or noteChanged with its rowid. The
// table must then match a full read, priorities included, without sending dataChanged.
void TestStore::rowChangedOrRemovedElsewhereKeepsTheOrder()
{
    QFETCH(int, row);
    QFETCH(int, priority);
    TempStore s;
    Database &db = s->database();
    const QList<std::pair<int, int>> queue{{1, 5}, {2, 1}, {2, 7}, {3, 0}, {4, 2}};
    for (int i = 0; i < queue.size(); ++i) {
        db.exec(QStringLiteral("INSERT INTO Pending (ID, DateTime, Priority, AccNo) VALUES (?, ?, ?, '1234')"),
                {i + 1, QStringLiteral("2026-12-10 09:%1:00").arg(queue[i].second, 2, 10, QLatin1Char('0')),
                 queue[i].first});
    }
    Table &pending = *s->tbPending;
    pending.refresh();
    // Visits the changed row only to learn its rowid, then returns to the third row, which is the
    // operator's.
    pending.moveTo(row);
    const qint64 target = pending.currentRowId();
    pending.moveTo(2);
    const qint64 current = pending.currentRowId();
    QSignalSpy reloads(&pending, &Dataset::dataChanged);

    if (priority == 0) {
        db.exec(QStringLiteral("DELETE FROM Pending WHERE rowid = ?"), {target});
        pending.noteRemoved(target);
    } else {
        db.exec(QStringLiteral("UPDATE Pending SET Priority = ? WHERE rowid = ?"), {priority, target});
        pending.noteChanged(target);
    }

    Table fresh(db, QStringLiteral("Pending"), QStringLiteral("fresh"));
    fresh.setIndexName(QStringLiteral("PriorityDateTime"));
    fresh.open();
    QCOMPARE(pending.recordCount(), fresh.recordCount());
    const int id = pending.fieldIndex(QStringLiteral("ID"));
    const int prio = pending.fieldIndex(QStringLiteral("Priority"));
    for (int i = 0; i < fresh.recordCount(); ++i) {
        QCOMPARE(pending.recordAt(i).value(id), fresh.recordAt(i).value(id));
        QCOMPARE(pending.recordAt(i).value(prio), fresh.recordAt(i).value(prio));
    }
    // The operator stays on the row shown, or the next one when it left.
    if (target == current && priority == 0)
        QCOMPARE(pending.recNo(), qMin(2, pending.recordCount() - 1));
    else
        QCOMPARE(pending.currentRowId(), current);
    // The current field's buffered value must also match, so the current record was reread.
    QCOMPARE(pending.field(QStringLiteral("Priority")).value(),
             fresh.recordAt(pending.recNo()).value(prio));
    QCOMPARE(reloads.size(), 0); // one row told, never the whole table read
}

// Creates a QCoreApplication, which the event-loop tests need, and runs every TestStore slot.
QTEST_GUILESS_MAIN(TestStore)
void TestStore::unitCutOffByTheServerNeverCommits()
{
    // A caller that swallows the failure of a lost connection and commits
    // must not be told its unit was stored, nor run what follows a commit.
    if (!testengine::onServer())
        QSKIP("a store on a server only");
    // Runs only against a server store. A write unit updates CommsID and registers an after-commit
    // action. Every other session on the database is then ended, which cuts this store's own
    // connection. The failure of the next update is swallowed, and the commit must still fail as
    // ConnectionLost.
    TempStore s;
    Database &db = s->database();
    bool followed = false;
    {
        WriteScope scope(db);
        db.ensureWriteLock();
        db.run(QStringLiteral("UPDATE IDs SET CommsID = CommsID + 1"));
        db.afterCommit([&followed] { followed = true; });
        testengine::OtherConnection admin(s->storePath());
        // pg_terminate_backend ends every session of this database except the admin's own. COUNT
        // makes the query return a single value.
        admin.scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                    "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
        try {
            db.run(QStringLiteral("UPDATE IDs SET HistoryID = HistoryID + 1"));
        } catch (const EEngineError &) {
        }
        try {
            scope.commit();
            QFAIL("the commit of a lost unit reported success");
        } catch (const EEngineError &e) {
            QVERIFY2(e.failure() == Failure::ConnectionLost, qPrintable(e.message()));
            QVERIFY(e.isBusy()); // passes by itself: tried again, not shown
        }
    }
    // The after-commit action never ran, since no commit happened.
    QVERIFY(!followed);
    QVERIFY(db.isReconnecting());
    // QTRY_VERIFY keeps the event loop running and retries until reconnect succeeds or QtTest's
    // wait runs out.
    QTRY_VERIFY(db.reconnect());
    Statement q = db.run(QStringLiteral("SELECT CommsID, HistoryID FROM IDs"));
    QVERIFY(q.next());
    // Both counters read 1, so neither update of the cut-off unit is seen after reconnecting.
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 1);
}

#include "tst_store.moc"
