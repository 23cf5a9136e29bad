// The event processor on a real store: stored Comms rows in, account fields,
// Pending, History and Outbox rows, sounds and the processed mark out.
#include "pipeline/eventcatalogue.h"
#include "pipeline/eventprocessor.h"
#include "pipeline/siacodes.h"
#include "core/clock.h"
#include "store/database.h"
#include "store/errors.h"
#include "core/events.h"
#include "store/tdmod.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"
#include "support/recordingsoundplayer.h"

#include <QLocale>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QElapsedTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

using namespace pipeline;
using namespace store;
using namespace core;
using namespace Qt::StringLiterals;

namespace {

// The account's LastSignal before any event. It falls on the same Tuesday as kReceived, which is
// why the opening-time tests set the Tue fields. The no-communication description prints it back
// as "12/8/2026 09:10:00".
const QDateTime kLastSignal(QDate(2026, 12, 8), QTime(9, 10, 0)); // a Tuesday
// Every row Station::store writes carries this DateTime. The expected DateTime of Pending and
// History rows is this value, and after any event that counts as a sign of life it becomes the
// account's new LastSignal.
const QDateTime kReceived(QDate(2026, 12, 8), QTime(14, 5, 3));
// What FixedClock returns unless a test moves it. History.TimeActioned and Outbox.MsgDateTime are
// expected to read 14:05:09, so those values come from the clock and not from the frame's
// DateTime.
const QDateTime kNow(QDate(2026, 12, 8), QTime(14, 5, 9));
// Text forms of the two instants as the store gives them back through toString(). stateOf and the
// row comparisons compare against these strings rather than against QDateTime values.
const QString kLastSignalText = u"2026-12-08 09:10:00"_s;
const QString kReceivedText = u"2026-12-08 14:05:03"_s;

// Replaces the processor's time source. init installs it with setClock and resets at to kNow
// before every test, and tests move at to put an opening before or after its opening time.
class FixedClock : public Clock
{
public:
    QDateTime now() const override { return at; }
    QDateTime at = kNow;
};

// The main window's part: new-comms notifications go to the processor.
class Forwarder : public QObject
{
public:
    // Stands in for the main window. Only NewCommsEventType notifications are handled; every other
    // event goes to QObject::event, so ordinary QObject events keep working on this object.
    bool event(QEvent *e) override
    {
        if (e->type() != NewCommsEventType)
            return QObject::event(e);
        // While deliver is empty, a notification is consumed and dropped, and its Comms row stays
        // unprocessed.
        if (deliver)
            deliver(static_cast<RowEvent *>(e)->id());
        // Returning true marks the notification as handled, whether or not it was delivered.
        return true;
    }
    // Bound by Station::start to call the current processor's OnWM_NewCommsData with the row ID
    // the notification carries.
    std::function<void(int)> deliver;
};

// Counts each queue-controls refresh the store asks for. onUpdate lets a test read processor state
// at the moment of the refresh, as alarmSound does, or call back into the processor from inside
// it, as nestedArrivalsWaitTheirTurn does.
class RecordingHooks : public ConsoleHooks
{
public:
    void UpdateQueueControls() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    int updates = 0;
    std::function<void()> onUpdate;
};

// Runs SQL directly on the store's database rather than through the Table objects. Tests use it
// both to arrange rules and accounts and to read back what processing wrote.
store::Statement sql(TDMod &dm, const QString &text, const QVariantList &values = {})
{
    return testengine::exec(dm.database(), text, values);
}

// Returns the first column of the first result row, or an invalid QVariant when there is none.
// toInt() turns that invalid value into 0, and the mark lambda in failedEvent depends on this.
QVariant value(TDMod &dm, const QString &text, const QVariantList &values = {})
{
    store::Statement q = sql(dm, text, values);
    return q.next() ? q.value(0) : QVariant();
}

// The table name is inserted as text between double quotes and is not bound as a value, so only
// the fixed table names the tests pass in belong here.
int count(TDMod &dm, const QString &table)
{
    return value(dm, u"SELECT COUNT(*) FROM \"%1\""_s.arg(table)).toInt();
}

QVariantList column(TDMod &dm, const QString &text)
{
    QVariantList values;
    store::Statement q = sql(dm, text);
    while (q.next())
        values << q.value(0);
    return values;
}

// Every column of the first row, by name.
QVariantMap firstRow(TDMod &dm, const QString &table)
{
    // Returns the row with the lowest ID. Most tests expect exactly one row in the table, so this
    // is that row.
    store::Statement q = sql(dm, u"SELECT * FROM \"%1\" ORDER BY ID LIMIT 1"_s.arg(table));
    QVariantMap row;
    // On an empty table the map stays empty. Every expected field then reads as an invalid
    // QVariant, which asText turns into an empty string, so the comparison fails field by field
    // rather than crashing.
    if (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i), q.value(i));
    }
    return row;
}

// Column names and "?" marks are built in the same pass over the map, so the nth value is bound to
// the nth column. QVariantMap iterates in key order, and that order is the same for all three
// lists.
void insertRow(TDMod &dm, const QString &table, const QVariantMap &fields)
{
    QStringList cols, marks;
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        cols << u"\"%1\""_s.arg(it.key());
        marks << u"?"_s;
        values << it.value();
    }
    sql(dm,
        u"INSERT INTO \"%1\" (%2) VALUES (%3)"_s.arg(table, cols.join(u", "_s),
                                                     marks.join(u", "_s)),
        values);
}

// The SET placeholders come before the WHERE placeholders in the text, so the field values are
// bound first and the keys are appended after them. For example, setRule(130, {AlmEmail: 1}) binds
// [1, 130] to "SET "AlmEmail" = ? WHERE ... EventCode = ?".
void updateRow(TDMod &dm, const QString &table, const QString &where, const QVariantList &keys,
               const QVariantMap &fields)
{
    QStringList sets;
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        sets << u"\"%1\" = ?"_s.arg(it.key());
        values << it.value();
    }
    sql(dm, u"UPDATE \"%1\" SET %2 WHERE %3"_s.arg(table, sets.join(u", "_s), where),
        values + keys);
}

// The account fields that events change. This one list fixes both the SELECT column order in
// stateOf and the keys of the map it returns.
const QStringList kStateFields{u"OCStatus"_s,  u"OpenEX"_s,     u"CloseEX"_s,
                               u"EngOnSite"_s, u"LastSignal"_s, u"NoSigActioned"_s};

// Each value is read as text, so an integer and its string form compare equal against the expected
// maps after asText. If account 1234 is missing, the result is an empty map.
QVariantMap stateOf(TDMod &dm)
{
    store::Statement q = sql(
        dm, u"SELECT %1 FROM Accounts WHERE AccountNo = '1234'"_s.arg(kStateFields.join(u", "_s)));
    QVariantMap state;
    if (q.next()) {
        for (int i = 0; i < kStateFields.size(); ++i)
            state.insert(kStateFields[i], q.value(i).toString());
    }
    return state;
}

// QVariantMap equality depends on the types of the values, so 2 and "2" would differ. Turning
// every value into a string compares only what the values read as.
QVariantMap asText(QVariantMap map)
{
    for (auto it = map.begin(); it != map.end(); ++it)
        it.value() = it.value().toString();
    return map;
}

// A station with account 1234 ("Bakery"), its default rules, area 1, zone 5
// and user 3 named, and the processor wired to the new-comms notification.
struct Station
{
    // Starts the processor and its notification wiring before any rows exist, then writes the
    // account, its rules and its names in one transaction.
    Station()
    {
        start();
        // One commit for the whole set-up.
        WriteScope scope(dm().database());
        // Takes the write lock before the first insert, so every insert below joins the same
        // transaction that scope.commit() ends.
        dm().database().ensureWriteLock();
        insertRow(dm(), u"Accounts"_s,
                  {{u"AccountNo"_s, u"1234"_s},
                   {u"Name"_s, u"Bakery"_s},
                   {u"Address1"_s, u"1 High St"_s},
                   {u"TelNo"_s, u"01234 567"_s},
                   {u"OCStatus"_s, 1},
                   {u"OpenEX"_s, 1},
                   {u"CloseEX"_s, 1},
                   {u"EngOnSite"_s, 0},
                   {u"NoSigActioned"_s, 1},
                   {u"LastSignal"_s, kLastSignalText}});
        // ActionID counts from 1 in catalogue order, so every Actions row of account 1234 has a
        // distinct ID.
        int actionId = 1;
        // One Actions row per catalogue entry, carrying that entry's default kind, priority, alarm
        // action and restore action. Each test starts from the catalogue defaults and changes or
        // deletes single rules with setRule.
        for (const TEventCodes &e : EventCatalogue()) {
            insertRow(dm(), u"Actions"_s,
                      {{u"AccountNo"_s, u"1234"_s},
                       {u"ActionID"_s, actionId++},
                       {u"EventCode"_s, e.Code},
                       {u"Description"_s, e.Text},
                       {u"IDType"_s, e.EventKind},
                       {u"AlmPriority"_s, e.DefaultPriority},
                       {u"AlmAction"_s, e.DefaultAlmAction},
                       {u"ResAction"_s, e.DefaultResAction}});
        }
        // Only area 1 has a name. Any other area appears as "Area NN" in the expected texts, for
        // example "Area 03" and "Area 02".
        insertRow(
            dm(), u"Areas"_s,
            {{u"AccountNo"_s, u"1234"_s}, {u"AreaID"_s, 1}, {u"AreaText"_s, u"Ground Floor"_s}});
        // Only zone 5 has a name. An event on zone 7 ends its description at "Zone 007", with no
        // name in brackets.
        insertRow(
            dm(), u"Zones"_s,
            {{u"AccountNo"_s, u"1234"_s}, {u"ZoneID"_s, 5}, {u"ZoneText"_s, u"Front Door"_s}});
        // Only user 3 has a name ("Bob"). User 9 ends the description at "User 009" unless the
        // panel supplies a name itself.
        insertRow(dm(), u"Users"_s,
                  {{u"AccountNo"_s, u"1234"_s}, {u"UserID"_s, 3}, {u"UserText"_s, u"Bob"_s}});
        // Commits the whole set-up at once, so the processor never sees a partly built account.
        scope.commit();
    }

    TDMod &dm() { return temp.dm(); }

    // Creates the processor first, then points the store's notifications and console hooks at this
    // station. The deliver lambda captures this and reaches the processor through the unique_ptr,
    // so after restart() it calls the new processor rather than the destroyed one.
    void start()
    {
        processor = std::make_unique<EventProcessor>(temp.dm());
        // Tests set this target to nullptr to store rows with no notification, standing in for
        // rows stored before the program died.
        temp->setNotifyTarget(&forwarder);
        temp->setConsoleHooks(&hooks);
        forwarder.deliver = [this](int id) { processor->OnWM_NewCommsData(id); };
    }
    // The program stops and starts again on the same store.
    void restart()
    {
        // The old processor is destroyed before the store is reopened. Rows it left unprocessed
        // are not notified again; the backlog test hands them to the new processor through
        // ProcessBacklog.
        processor.reset();
        temp.reopen();
        start();
    }
    // Stored as the receiver link stores a frame; processed when the
    // notification is delivered.
    int store(const QString &data, int protocol = 1)
    {
        // Posts through tbComms in the same way the receiver link stores a frame. Processed is
        // left unset, which is the waiting state, and post() leads to a new-comms notification
        // that stays posted until process delivers it.
        Table &comms = *dm().tbComms;
        comms.insert();
        comms.field(u"DateTime"_s).setValue(kReceived);
        comms.field(u"RxNo"_s).setValue(1);
        comms.field(u"LineNo"_s).setValue(1);
        comms.field(u"Protocol"_s).setValue(protocol);
        comms.field(u"Data"_s).setValue(data);
        comms.post();
        // The ID is read after post(), once the store has assigned it.
        return comms.field(u"ID"_s).asInteger();
    }
    // sendPostedEvents delivers the posted notification to the forwarder synchronously. By the
    // time this returns, the processor has handled the row, unless it left the row waiting.
    int process(const QString &data, int protocol = 1)
    {
        const int id = store(data, protocol);
        QCoreApplication::sendPostedEvents(&forwarder, NewCommsEventType);
        return id;
    }
    // A type-S row holding a whole message, however long, as the DC-09
    // listener stores it.
    int processWhole(const QString &data)
    {
        // The row is first stored empty, and Data is then written by a direct UPDATE rather than
        // through the Table field, so the full text reaches the row. The notification that post()
        // queued is delivered only after the update, so the processor reads the whole text.
        const int id = store(QString(), 2);
        sql(dm(), u"UPDATE Comms SET Data = ? WHERE ID = ?"_s, {data, id});
        QCoreApplication::sendPostedEvents(&forwarder, NewCommsEventType);
        return id;
    }
    // As the tests use it: NULL means the row is still waiting, 1 means processed, and 2 means
    // reported as unreadable and never tried again.
    QVariant processed(int commsId)
    {
        return value(dm(), u"SELECT Processed FROM Comms WHERE ID = ?"_s, {commsId});
    }
    // A "delete" key removes the account's Actions row for that code, and its other entries are
    // ignored. An empty map leaves the catalogue default in place.
    void setRule(int code, const QVariantMap &fields)
    {
        if (fields.contains(u"delete"_s)) {
            sql(dm(), u"DELETE FROM Actions WHERE AccountNo = '1234' AND EventCode = ?"_s, {code});
            return;
        }
        if (!fields.isEmpty())
            updateRow(dm(), u"Actions"_s, u"AccountNo = '1234' AND EventCode = ?"_s, {code},
                      fields);
    }
    void setAccount(const QVariantMap &fields)
    {
        if (!fields.isEmpty())
            updateRow(dm(), u"Accounts"_s, u"AccountNo = '1234'"_s, {}, fields);
    }

    // Members are destroyed in reverse order, so the processor goes first and the store (temp)
    // last. The processor never outlives the hooks, the forwarder or the store it was given.
    TempStore temp;
    RecordingMessages messages;
    Forwarder forwarder;
    RecordingHooks hooks;
    std::unique_ptr<EventProcessor> processor;
};

// Finds which Actions row a test's rule applies to. For "181234E13001005", mid(7, 3) is "130",
// giving 130. For a bracketed type-S row, the first SIA event is mapped to its Contact ID code,
// for example BA gives 130. When there is no block or no equivalent, the result is 0.
int codeOf(const QString &data)
{
    // A type-S row: the Contact ID code of its first SIA event.
    if (data.startsWith(u'[')) {
        const auto block = ParseSiaBlock(data);
        const auto cid = block ? SiaToContactId(block->events.first().code) : std::nullopt;
        return cid ? cid->code : 0;
    }
    return data.mid(7, 3).toInt();
}

// Lists the sounds in the order they were played, as "name/flags" joined by spaces, for example
// "SND_NEWEVENT2/13 SND_NEWEVENT3/5". With nothing played it returns an empty string.
QString played(const RecordingSoundPlayer &player)
{
    QStringList list;
    for (const auto &p : player.played())
        list << u"%1/%2"_s.arg(p.name).arg(p.flags);
    return list.join(u' ');
}

} // namespace

class TestEventProcessor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eventRows_data();
    void eventRows();
    void accountState_data();
    void accountState();
    void earlyOpening_data();
    void earlyOpening();
    void alarmSound_data();
    void alarmSound();
    void highAlarmTimerAndSilence();
    void email_data();
    void email();
    void textsCutToFieldSizes();

    void operatorEditOfAccountSurvives();
    void backlogProcessedOnceInOrderAfterRestart();
    void siaBlocks();
    void siaMessageReadWhole();
    void failedEvent_data();
    void failedEvent();
    void nonNumericFieldIsReportedAndNextProcessed_data();
    void nonNumericFieldIsReportedAndNextProcessed();
    void nestedArrivalsWaitTheirTurn();
    void busyStoreLeavesEventsWaiting();
    void fullStoreLeavesEventsWaitingAndSaysSo();

private:
    // Shared by every test and reset by init, so a time that one test sets does not leak into the
    // next.
    FixedClock m_clock;
    RecordingSoundPlayer m_sound;
};

void TestEventProcessor::initTestCase()
{
    // Sets the default locale once for the whole run, so locale-dependent formatting in the
    // processor's texts is the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

// Installs the fixed clock and a cleared sound recorder before each test. A test that installs its
// own player, as siaBlocks does, is also covered by cleanup.
void TestEventProcessor::init()
{
    m_clock.at = kNow;
    setClock(&m_clock);
    m_sound.clear();
    SetSoundPlayer(&m_sound);
}

void TestEventProcessor::cleanup()
{
    // Removes both process-wide hooks after each test, so later code does not keep using this
    // object's members.
    SetSoundPlayer(nullptr);
    setClock(nullptr);
}

// Each row stores one frame under a possibly edited rule and checks which table receives its
// single row. The fields column lists only the columns checked; columns that are not listed are
// not compared.
void TestEventProcessor::eventRows_data()
{
    QTest::addColumn<QString>("data");
    // Protocol 1 is used for the numeric frames and 2 for the bracketed type-S rows.
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QVariantMap>("rule");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("fields");

    // An empty rule map leaves the catalogue defaults in place for that code.
    const QVariantMap none;
    // Frame layout as codeOf and the expected fields show: account "1234" in positions 2 to 5, E
    // or R at 6, code "130" at 7 to 9, group "01" at 10 to 11 and number "005" at 12 to 14.
    QTest::newRow("alarm prompted")
        << u"181234E13001005"_s << 1 << none << u"Pending"_s
        << QVariantMap{{u"Priority"_s, 2},
                       {u"EventType"_s, 1},
                       {u"EventCode"_s, 130},
                       {u"EventGroup"_s, u"Ground Floor"_s},
                       {u"Action"_s, 2},
                       {u"EventText"_s, u"Burglary"_s},
                       {u"EventID"_s, 5},
                       {u"IDText"_s, u"Front Door"_s},
                       {u"AccNo"_s, u"1234"_s},
                       {u"EventDesc"_s, u"Ground Floor: Burglary Alarm - Zone 005 (Front Door)"_s}};
    // The R form of the same burglary is a restore. Under the catalogue default it goes to History
    // rather than Pending.
    QTest::newRow("restore logged")
        << u"181234R13001005"_s << 1 << none << u"History"_s
        << QVariantMap{
               {u"EventType"_s, 3},
               {u"EventCode"_s, 130},
               {u"EventGroup"_s, 2},
               {u"EventDesc"_s, u"Ground Floor: Burglary Restore - Zone 005 (Front Door)"_s}};
    // For the opening and closing codes the number field is a user, so user 003's name "Bob" is
    // put into the description.
    QTest::newRow("opening logged with user name")
        << u"181234E40101003"_s << 1 << none << u"History"_s
        << QVariantMap{{u"EventType"_s, 2},
                       {u"EventCode"_s, 401},
                       {u"EventGroup"_s, 3},
                       {u"EventDesc"_s, u"Ground Floor: Opened  by User 003 (Bob)"_s}};
    QTest::newRow("closing logged")
        << u"181234R40101003"_s << 1 << none << u"History"_s
        << QVariantMap{{u"EventType"_s, 4},
                       {u"EventDesc"_s, u"Ground Floor: Closed  by User 003 (Bob)"_s}};
    QTest::newRow("user without name")
        << u"181234E40101009"_s << 1 << none << u"History"_s
        << QVariantMap{{u"EventDesc"_s, u"Ground Floor: Opened  by User 009"_s}};
    // Group "00" is shown as "System" with IDText "N/A", and the description carries no zone part.
    QTest::newRow("group 00 is the system, plain code")
        << u"181234E30100000"_s << 1 << none << u"Pending"_s
        << QVariantMap{{u"EventGroup"_s, u"System"_s},
                       {u"IDText"_s, u"N/A"_s},
                       {u"EventDesc"_s, u"System: AC Fail Alarm"_s}};
    QTest::newRow("area without name")
        << u"181234E13003005"_s << 1 << none << u"Pending"_s
        << QVariantMap{{u"EventGroup"_s, u"Area 03"_s},
                       {u"EventDesc"_s, u"Area 03: Burglary Alarm - Zone 005 (Front Door)"_s}};
    QTest::newRow("zone without name")
        << u"181234E13001007"_s << 1 << none << u"Pending"_s
        << QVariantMap{{u"IDText"_s, u""_s},
                       {u"EventDesc"_s, u"Ground Floor: Burglary Alarm - Zone 007"_s}};
    // The description quotes the account's LastSignal from the Station set-up, not the frame's
    // DateTime.
    QTest::newRow("no communication since the last signal")
        << u"181234E99900000"_s << 1 << none << u"Pending"_s
        << QVariantMap{
               {u"Priority"_s, 2},
               {u"EventCode"_s, 999},
               {u"EventDesc"_s, u"No Communication from account 1234 since 12/8/2026 09:10:00"_s}};
    // A restore whose rule has priority 1 and a prompting restore action is still queued at
    // priority 4, not at the rule's priority.
    QTest::newRow("restore prompted by a Very High rule is queued Low")
        << u"181234R13001005"_s << 1 << QVariantMap{{u"AlmPriority"_s, 1}, {u"ResAction"_s, 2}}
        << u"Pending"_s << QVariantMap{{u"Priority"_s, 4}, {u"EventType"_s, 3}, {u"Action"_s, 2}};
    // When the Actions row is deleted, the event is logged to History with EventType 0. The named
    // zone then reads "N/A", so the zone name is not looked up without a rule.
    QTest::newRow("missing Actions row: logged, kind 0")
        << u"181234E13001005"_s << 1 << QVariantMap{{u"delete"_s, true}} << u"History"_s
        << QVariantMap{{u"EventType"_s, 1},
                       {u"EventGroup"_s, 2},
                       {u"EventDesc"_s, u"Ground Floor: Burglary Alarm - Zone 005 (N/A)"_s}};
    // Code 124 has no description, so the whole text is replaced by "Unknown Event Code 124".
    QTest::newRow("code not catalogued")
        << u"181234E12401005"_s << 1 << none << u"History"_s
        << QVariantMap{{u"EventCode"_s, 124},
                       {u"EventGroup"_s, 2},
                       {u"EventDesc"_s, u"Unknown Event Code 124"_s}};
    // Action value 3, like value 0 in the next row, writes no Pending or History row. The empty
    // table column makes eventRows stop after the row counts.
    QTest::newRow("action value 3 is Ignore")
        << u"181234E13001005"_s << 1 << QVariantMap{{u"AlmAction"_s, 3}} << QString() << none;
    QTest::newRow("action value 0 is Ignore")
        << u"181234E13001005"_s << 1 << QVariantMap{{u"AlmAction"_s, 0}} << QString() << none;
    // An account the station has not entered: before the operator, as High.
    QTest::newRow("unregistered account")
        << u"189999E13001005"_s << 1 << none << u"Pending"_s
        << QVariantMap{{u"Priority"_s, 2},
                       {u"EventType"_s, 1},
                       {u"EventCode"_s, 130},
                       {u"EventGroup"_s, u"Area 01"_s},
                       // Known by this in any language, not by its text.
                       {u"Action"_s, 3},
                       {u"EventText"_s, u"Unregistered account"_s},
                       {u"EventID"_s, 5},
                       {u"IDText"_s, u""_s},
                       {u"AccNo"_s, u"9999"_s},
                       {u"EventDesc"_s,
                        u"Account 9999 not registered - Area 01: Burglary Alarm - Zone 005"_s}};
    // A non-numeric account such as "ABCD" is still accepted and queued as unregistered.
    QTest::newRow("unregistered account, restore of the system")
        << u"18ABCDR30100000"_s << 1 << none << u"Pending"_s
        << QVariantMap{{u"Priority"_s, 2},
                       {u"EventType"_s, 3},
                       {u"EventGroup"_s, u"System"_s},
                       {u"EventText"_s, u"Unregistered account"_s},
                       {u"AccNo"_s, u"ABCD"_s},
                       {u"EventDesc"_s, u"Account ABCD not registered - System: AC Fail Restore"_s}};
    // Type-S rows: each SIA event as the Contact ID event it stands for.
    QTest::newRow("SIA burglary prompted")
        << u"[#1234|Nri1/BA005]"_s << 2 << none << u"Pending"_s
        << QVariantMap{{u"Priority"_s, 2},
                       {u"EventType"_s, 1},
                       {u"EventCode"_s, 130},
                       {u"EventGroup"_s, u"Ground Floor"_s},
                       {u"EventID"_s, 5},
                       {u"IDText"_s, u"Front Door"_s},
                       {u"AccNo"_s, u"1234"_s},
                       {u"EventDesc"_s, u"Ground Floor: Burglary Alarm - Zone 005 (Front Door)"_s}};
    // The user number comes from the SIA "id" modifier, not from a number after the code.
    QTest::newRow("SIA opening by the user of the id modifier")
        << u"[#1234|Nri1id3/OP]"_s << 2 << none << u"History"_s
        << QVariantMap{{u"EventType"_s, 2},
                       {u"EventCode"_s, 401},
                       {u"EventDesc"_s, u"Ground Floor: Opened  by User 003 (Bob)"_s}};
    // Text after the closing bracket of the block is ignored.
    QTest::newRow("SIA closing, extra data after the block")
        << u"[#1234|Nri1/CL003][Xtext]"_s << 2 << none << u"History"_s
        << QVariantMap{{u"EventType"_s, 4}, {u"EventCode"_s, 401}};
    // BH becomes the restore (EventType 3) of code 130.
    QTest::newRow("SIA alarm restore is the burglary's restore")
        << u"[#1234|Nri1/BH005]"_s << 2 << none << u"History"_s
        << QVariantMap{
               {u"EventType"_s, 3},
               {u"EventCode"_s, 130},
               {u"EventDesc"_s, u"Ground Floor: Burglary Restore - Zone 005 (Front Door)"_s}};
    // The panel's text names what the station has not, and holds no events.
    QTest::newRow("SIA zone named by the panel")
        << u"[#1234|Nri1BA15^FRONT DOOR^]"_s << 2 << none << u"Pending"_s
        << QVariantMap{{u"EventCode"_s, 130},
                       {u"EventID"_s, 15},
                       {u"IDText"_s, u"FRONT DOOR"_s},
                       {u"EventDesc"_s, u"Ground Floor: Burglary Alarm - Zone 015 (FRONT DOOR)"_s}};
    // When both the station and the panel name zone 5, the station's name "Front Door" wins over
    // the panel's "DOOR".
    QTest::newRow("SIA zone named by the station and the panel")
        << u"[#1234|Nri1BA5^DOOR^]"_s << 2 << none << u"Pending"_s
        << QVariantMap{{u"IDText"_s, u"Front Door"_s},
                       {u"EventDesc"_s, u"Ground Floor: Burglary Alarm - Zone 005 (Front Door)"_s}};
    // The name between the carets is kept as the panel wrote it, trailing space included.
    QTest::newRow("SIA zone name with a capital pair")
        << u"[#1234|Nri0KR1^TAST. 001 ^]"_s << 2 << none << u"History"_s
        << QVariantMap{
               {u"EventType"_s, 3},
               {u"EventCode"_s, 158},
               {u"EventDesc"_s, u"System: High Temperature Restore - Zone 001 (TAST. 001)"_s}};
    // A panel-supplied user name appears in brackets, just as a stored user name would.
    QTest::newRow("SIA user named by the panel")
        << u"[#1234|Nri1/OP9^ANNA^]"_s << 2 << none << u"History"_s
        << QVariantMap{{u"EventType"_s, 2},
                       {u"EventCode"_s, 401},
                       {u"EventDesc"_s, u"Ground Floor: Opened  by User 009 (ANNA)"_s}};
    // The "|A" text after the event adds nothing to the description.
    QTest::newRow("SIA ASCII text after the event")
        << u"[#1234|NRR|AStart of dialler]"_s << 2 << none << u"Pending"_s
        << QVariantMap{{u"EventCode"_s, 305}, {u"EventDesc"_s, u"System: System Reset"_s}};
    // Code 0 marks an SIA code with no Contact ID equivalent. It is queued at priority 2, and the
    // panel's name becomes IDText.
    QTest::newRow("SIA unknown code with the panel's text")
        << u"[#1234|Nri1/XZ005^PUMP ROOM^]"_s << 2 << none << u"Pending"_s
        << QVariantMap{{u"EventCode"_s, 0},
                       {u"Priority"_s, 2},
                       {u"IDText"_s, u"PUMP ROOM"_s},
                       {u"EventDesc"_s, u"Unknown SIA event XZ005 (PUMP ROOM)"_s}};
    // Without an equivalent code, there is no Actions rule to name the area, so group 1 appears as
    // "Area 01".
    QTest::newRow("SIA code without an equivalent")
        << u"[#1234|Nri1/XZ005]"_s << 2 << none << u"Pending"_s
        << QVariantMap{{u"Priority"_s, 2},
                       {u"EventType"_s, 1},
                       {u"EventCode"_s, 0},
                       {u"Action"_s, 2},
                       {u"EventGroup"_s, u"Area 01"_s},
                       {u"AccNo"_s, u"1234"_s},
                       {u"EventDesc"_s, u"Unknown SIA event XZ005"_s}};
    // Action 3 is the same action value as the unregistered-account row above.
    QTest::newRow("SIA unknown code of an unregistered account")
        << u"[#9999|Nri1/XZ005]"_s << 2 << none << u"Pending"_s
        << QVariantMap{{u"Priority"_s, 2},
                       {u"Action"_s, 3},
                       {u"AccNo"_s, u"9999"_s},
                       {u"EventDesc"_s, u"Unknown SIA event XZ005"_s}};
}

// Runs one frame end to end. It checks the processed mark, that no notice was raised, exactly one
// row in the expected table and none in the other tables, and then the listed columns of that row.
void TestEventProcessor::eventRows()
{
    QFETCH(QString, data);
    QFETCH(int, protocol);
    QFETCH(QVariantMap, rule);
    QFETCH(QString, table);
    QFETCH(QVariantMap, fields);

    Station st;
    // The rule is applied before processing, so the processor reads the edited rule.
    st.setRule(codeOf(data), rule);
    const int id = st.process(data, protocol);

    QCOMPARE(st.processed(id).toInt(), 1);
    QCOMPARE(st.messages.notices, QStringList());
    QCOMPARE(count(st.dm(), u"Pending"_s), table == u"Pending"_s ? 1 : 0);
    QCOMPARE(count(st.dm(), u"History"_s), table == u"History"_s ? 1 : 0);
    // No case in this table enables e-mail, so Outbox must stay empty.
    QCOMPARE(count(st.dm(), u"Outbox"_s), 0);
    if (table.isEmpty())
        return;
    // Every event row is stamped with the frame's DateTime, whatever the clock says.
    fields.insert(u"DateTime"_s, kReceivedText);
    // History rows written by the processor always carry these fixed values. The Pending cases do
    // not check them.
    if (table == u"History"_s) {
        fields.insert(u"AccNo"_s, u"1234"_s);
        fields.insert(u"OpAction"_s, 0);
        fields.insert(u"Operator"_s, u"System"_s);
        fields.insert(u"Comments"_s, u"Automatically Logged"_s);
        // This is kNow, the FixedClock time, in the store's text form.
        fields.insert(u"TimeActioned"_s, u"2026-12-08 14:05:09"_s);
    }
    const QVariantMap row = firstRow(st.dm(), table);
    QVariantMap actual;
    // Compares only the expected columns, so the other columns of the row may hold anything.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        actual.insert(it.key(), row.value(it.key()));
    QCOMPARE(asText(actual), asText(fields));
}

// Each row sets some account fields, processes one frame, and checks all six state fields, plus
// whether the queue's controls were refreshed.
void TestEventProcessor::accountState_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QVariantMap>("before");
    QTest::addColumn<QVariantMap>("after");
    QTest::addColumn<bool>("controlsUpdated");

    // Arguments in order: OCStatus, OpenEX, CloseEX, EngOnSite, LastSignal, NoSigActioned.
    auto state = [](int oc, int openEx, int closeEx, int eng, const QString &last, int noSig) {
        return QVariantMap{{u"OCStatus"_s, oc},     {u"OpenEX"_s, openEx},
                           {u"CloseEX"_s, closeEx}, {u"EngOnSite"_s, eng},
                           {u"LastSignal"_s, last}, {u"NoSigActioned"_s, noSig}};
    };
    // t0 is the LastSignal before the event, t1 the frame's DateTime. t1 in the expected state
    // means the event counted as a sign of life.
    const QString t0 = kLastSignalText, t1 = kReceivedText;
    const QVariantMap none;
    // Before each row: closed, both exception marks set, no engineer, no-signal raised.
    QTest::newRow("alarm is a sign of life")
        << u"181234E13001005"_s << none << state(1, 1, 1, 0, t1, 0) << true;
    // Opening sets OCStatus and OpenEX to 0, and as a sign of life it also clears NoSigActioned.
    QTest::newRow("opening") << u"181234E40101003"_s << none << state(0, 0, 1, 0, t1, 0) << true;
    // The account is opened first so that the closing can be seen setting OCStatus back to 1.
    QTest::newRow("closing") << u"181234R40101003"_s << QVariantMap{{u"OCStatus"_s, 0}}
                             << state(1, 1, 0, 0, t1, 0) << true;
    QTest::newRow("engineer on site")
        << u"181234E62700000"_s << none << state(1, 1, 1, 1, t1, 0) << true;
    QTest::newRow("engineer gone") << u"181234R62800000"_s << QVariantMap{{u"EngOnSite"_s, 1}}
                                   << state(1, 1, 1, 0, t1, 0) << true;
    // Code 350 refreshes the controls but does not count as a sign of life: LastSignal and
    // NoSigActioned stay as they were.
    QTest::newRow("350 leaves last signal")
        << u"181234E35000000"_s << none << state(1, 1, 1, 0, t0, 1) << true;
    // The only case where the controls are not refreshed. It starts with CloseEX at 0 so that
    // setting it to 1 shows.
    QTest::newRow("452 marks late closing, leaves last signal")
        << u"181234E45200000"_s << QVariantMap{{u"CloseEX"_s, 0}} << state(1, 1, 1, 0, t0, 1)
        << false;
    // NoSigActioned starts at 0 so that setting it to 1 shows, and LastSignal is not moved.
    QTest::newRow("999 marks no-signal, leaves last signal")
        << u"181234E99900000"_s << QVariantMap{{u"NoSigActioned"_s, 0}} << state(1, 1, 1, 0, t0, 1)
        << true;
    // Its alarm refreshes the queue's controls, but no account changes.
    QTest::newRow("unregistered account changes no account")
        << u"189999E40101003"_s << none << state(1, 1, 1, 0, t0, 1) << true;
}

void TestEventProcessor::accountState()
{
    QFETCH(QString, data);
    QFETCH(QVariantMap, before);
    QFETCH(QVariantMap, after);
    QFETCH(bool, controlsUpdated);

    Station st;
    // Fields in before overwrite the Station defaults before the frame arrives.
    st.setAccount(before);
    st.process(data);
    QCOMPARE(stateOf(st.dm()), asText(after));
    // Only whether any refresh happened is checked, not how many.
    QCOMPARE(st.hooks.updates > 0, controlsUpdated);
}

void TestEventProcessor::earlyOpening_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("earlyOpenings");

    QTest::newRow("opened at 07:45, opening time 08:00")
        << u"181234E40101003"_s << QTime(7, 45) << 1;
    // The boundary case: an opening at exactly the opening time is not early.
    QTest::newRow("opened at 08:00 exactly") << u"181234E40101003"_s << QTime(8, 0) << 0;
    // A closing at the same early time triggers no opening check.
    QTest::newRow("closing runs no check") << u"181234R40101003"_s << QTime(7, 45) << 0;
}

void TestEventProcessor::earlyOpening()
{
    QFETCH(QString, data);
    QFETCH(QTime, now);
    QFETCH(int, earlyOpenings);

    Station st;
    // kReceived is a Tuesday, so these are the fields the opening check reads.
    st.setAccount({{u"TueOpenTime"_s, u"08:00:00"_s}, {u"TueOpenExcept"_s, 1}});
    // The frame's DateTime stays at 14:05:03, well after 08:00, so an early opening at 07:45 shows
    // that the check uses the clock's time, not the frame's.
    m_clock.at = QDateTime(kReceived.date(), now);
    st.process(data);

    // The early opening is recorded by storing a new Comms frame with code 451. Counting rows with
    // this exact Data shows whether it was created.
    const QString synthetic = u"181234E45100000"_s;
    QCOMPARE(value(st.dm(), u"SELECT COUNT(*) FROM Comms WHERE Data = ?"_s, {synthetic}).toInt(),
             earlyOpenings);
    // The synthetic event takes the same road: notification, processor, History.
    QTRY_COMPARE(value(st.dm(), u"SELECT COUNT(*) FROM History WHERE EventCode = 451"_s).toInt(),
                 earlyOpenings);
    // The synthetic event is logged with a plain "System" group and no zone part.
    if (earlyOpenings) {
        QCOMPARE(
            value(st.dm(), u"SELECT EventDesc FROM History WHERE EventCode = 451"_s).toString(),
            u"System: Early Opening"_s);
    }
    // "IS NOT 1" also matches NULL, so this checks that both the opening and any synthetic row are
    // processed.
    QCOMPARE(value(st.dm(), u"SELECT COUNT(*) FROM Comms WHERE Processed IS NOT 1"_s).toInt(), 0);
}

// Each row processes its frames in order, then checks the sounds played, whether the alarm still
// sounds, and whether the High-alarm timer runs.
void TestEventProcessor::alarmSound_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("sounds");
    QTest::addColumn<bool>("sounding");
    QTest::addColumn<bool>("timerRunning");

    const QString veryHigh = u"181234E10001001"_s;  // Medical, priority 1
    const QString veryHigh2 = u"181234E11001001"_s; // Fire, priority 1
    const QString high = u"181234E13001005"_s;      // Burglary, priority 2
    const QString high2 = u"181234E13101005"_s;     // Perimeter, priority 2
    const QString low = u"181234E45301003"_s;       // Failed to Open, priority 4, prompted
    // The flags number is recorded as passed to the player and is not interpreted by these tests.
    const QString loop1 = u"SND_NEWEVENT1/13"_s, loop2 = u"SND_NEWEVENT2/13"_s,
                  chime = u"SND_NEWEVENT3/5"_s;

    // A Very High alarm loops without the timer. A High alarm starts the timer as well.
    QTest::newRow("Very High loops") << QStringList{veryHigh} << loop1 << true << false;
    QTest::newRow("High loops with the timer") << QStringList{high} << loop2 << true << true;
    QTest::newRow("Low chimes once") << QStringList{low} << chime << false << false;
    // A second alarm of the same level plays nothing new.
    QTest::newRow("second High leaves the sound")
        << QStringList{high, high2} << loop2 << true << true;
    // Very High after High plays its own loop and stops the timer.
    QTest::newRow("Very High takes over from High")
        << QStringList{high, veryHigh} << loop2 + u' ' + loop1 << true << false;
    // High after Very High plays nothing, and the timer stays off.
    QTest::newRow("High under Very High") << QStringList{veryHigh, high} << loop1 << true << false;
    // A second Very High alarm plays its loop again, unlike a second High alarm.
    QTest::newRow("Very High again")
        << QStringList{veryHigh, veryHigh2} << loop1 + u' ' + loop1 << true << false;
    QTest::newRow("Low under High") << QStringList{high, low} << loop2 << true << true;
    // A chime is not a sounding state, so a later High alarm starts its loop.
    QTest::newRow("Low, then High")
        << QStringList{low, high} << chime + u' ' + loop2 << true << true;
    // alarmSound sets ResAction 2 for code 110, so this restore is prompted at its rule's priority
    // 1.
    QTest::newRow("restore by a Very High rule")
        << QStringList{u"181234R11001001"_s} << loop1 << true << false;
    // An unregistered account sounds as High, with the timer.
    QTest::newRow("unregistered account sounds High")
        << QStringList{u"189999E60200000"_s} << loop2 << true << true;
    QTest::newRow("logged events are silent")
        << QStringList{u"181234R13001005"_s, u"181234E40101003"_s} << QString() << false << false;
}

void TestEventProcessor::alarmSound()
{
    QFETCH(QStringList, events);
    QFETCH(QString, sounds);
    QFETCH(bool, sounding);
    QFETCH(bool, timerRunning);

    Station st;
    // Makes fire restores prompted, which only the "restore by a Very High rule" row needs.
    st.setRule(110, {{u"ResAction"_s, 2}});
    // Stays at -1 if no refresh happens. It holds AlarmSounding as it stood at the latest refresh.
    int soundingAtLastUpdate = -1;
    st.hooks.onUpdate = [&] { soundingAtLastUpdate = st.processor->AlarmSounding(); };
    for (const QString &data : events)
        st.process(data);
    QCOMPARE(played(m_sound), sounds);
    QCOMPARE(st.processor->AlarmSounding(), sounding);
    QCOMPARE(st.processor->AlmTimer()->isActive(), timerRunning);
    // The console's controls are refreshed after the sound changed, so its
    // Silence button can follow.
    if (sounding)
        QCOMPARE(soundingAtLastUpdate, 1);
}

void TestEventProcessor::highAlarmTimerAndSilence()
{
    Station st;
    EventProcessor &p = *st.processor;
    QSignalSpy silenced(&p, &EventProcessor::silenced);
    // The timer is set up with a 20-second interval and is idle until the first High alarm.
    QCOMPARE(p.AlmTimer()->interval(), 20000);
    QVERIFY(!p.AlmTimer()->isActive());
    QVERIFY(!p.AlarmSounding());

    st.process(u"181234E13001005"_s);
    QVERIFY(p.AlmTimer()->isActive());
    const int timer = p.AlmTimer()->timerId();
    st.process(u"181234E13101005"_s);
    QCOMPARE(p.AlmTimer()->timerId(), timer); // not restarted by the second High alarm

    m_sound.clear();
    // Silencing plays the chime once, stops the loop and the timer, and emits silenced once.
    p.Silence();
    QCOMPARE(played(m_sound), u"SND_NEWEVENT3/5"_s);
    QVERIFY(!p.AlarmSounding());
    QVERIFY(!p.AlmTimer()->isActive());
    QCOMPARE(silenced.count(), 1);
    p.Silence(); // nothing sounds: nothing to do
    QCOMPARE(played(m_sound), u"SND_NEWEVENT3/5"_s);
    QCOMPARE(silenced.count(), 1);

    // Expiry of AlmTimer silences a High alarm by itself.
    p.AlmTimer()->setInterval(50);
    // The next alarm fires the 50 ms timer, and its expiry has to do what Silence did.
    m_sound.clear();
    st.process(u"181234E13001005"_s);
    QVERIFY(p.AlarmSounding());
    // QTRY lets the event loop run until the timer has expired.
    QTRY_VERIFY(!p.AlarmSounding());
    // The loop, then the chime from the timer's own silencing.
    QCOMPARE(played(m_sound), u"SND_NEWEVENT2/13 SND_NEWEVENT3/5"_s);
    QCOMPARE(silenced.count(), 2);
}

// Each row sets one rule and some account fields, processes one frame, and checks the single
// Outbox row, or that there is none.
void TestEventProcessor::email_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QVariantMap>("rule");
    QTest::addColumn<QVariantMap>("account");
    QTest::addColumn<QString>("recipients"); // empty: no Outbox row
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("message");

    const QString alarm = u"181234E13001005"_s, restore = u"181234R13001005"_s;
    const QString alarmText = u"Ground Floor: Burglary Alarm - Zone 005 (Front Door)"_s;
    const QString shortSite = u"Bakery;1 High St;Site Tel No: 01234 567"_s;
    const QVariantMap mail{{u"AlmEmail"_s, 1}};
    // Character k-1 of useMask turns KHk's e-mail on when it is '1'. A nonzero length pads each
    // address with 'x' to that many characters.
    auto keyHolders = [](const QString &useMask, int length = 0) {
        QVariantMap m;
        for (int k = 1; k <= 6; ++k) {
            QString address = u"kh%1@example.com"_s.arg(k);
            if (length)
                address = address.leftJustified(length, u'x');
            m.insert(u"KH%1Email"_s.arg(k), address);
            m.insert(u"KH%1UseEmail"_s.arg(k), useMask.at(k - 1) == u'1' ? 1 : 0);
        }
        return m;
    };

    // Mask "010010" enables key holders 2 and 5, which are joined with a bare comma in key-holder
    // order.
    QTest::newRow("key holders 2 and 5")
        << alarm << mail << keyHolders(u"010010"_s) << u"kh2@example.com,kh5@example.com"_s
        << shortSite << alarmText;
    // An unregistered account has no key holders, so no mail is written even with every mask bit
    // set.
    QTest::newRow("unregistered account mails nobody")
        << u"189999E13001005"_s << mail << keyHolders(u"111111"_s) << QString() << QString()
        << QString();
    QTest::newRow("no key holder enabled")
        << alarm << mail << keyHolders(u"000000"_s) << QString() << QString() << QString();
    // Builds the full recipient list the way the processor joins it. Six addresses of 40
    // characters plus 5 commas make 245 characters.
    QString six;
    for (int k = 1; k <= 6; ++k)
        six += (k > 1 ? u","_s : QString()) + u"kh%1@example.com"_s.arg(k).leftJustified(40, u'x');
    QCOMPARE(six.size(), 245);
    // The Recipients value is cut at 200 characters, even in the middle of an address.
    QTest::newRow("six 40-character addresses cut to 200")
        << alarm << mail << keyHolders(u"111111"_s, 40) << six.left(200) << shortSite << alarmText;
    QVariantMap full = keyHolders(u"100000"_s);
    // Every non-empty address line goes into SiteDetails in order, separated by ';', with the
    // phone part last.
    full.insert({{u"Address2"_s, u"Mill Lane"_s},
                 {u"Address3"_s, u"Oldtown"_s},
                 {u"Address4"_s, u"Shire"_s},
                 {u"Postcode"_s, u"AB1 2CD"_s}});
    QTest::newRow("every site detail")
        << alarm << mail << full << u"kh1@example.com"_s
        << u"Bakery;1 High St;Mill Lane;Oldtown;Shire;AB1 2CD;Site Tel No: 01234 567"_s
        << alarmText;
    QVariantMap noPhone = keyHolders(u"100000"_s);
    // With an empty TelNo, the "Site Tel No" part is left out, not left empty.
    noPhone.insert(u"TelNo"_s, QString());
    QTest::newRow("site without telephone")
        << alarm << mail << noPhone << u"kh1@example.com"_s << u"Bakery;1 High St"_s << alarmText;
    // AlmAction 0 writes no queue row, yet the e-mail still goes out.
    QTest::newRow("ignored event is still mailed")
        << alarm << QVariantMap{{u"AlmEmail"_s, 1}, {u"AlmAction"_s, 0}} << keyHolders(u"100000"_s)
        << u"kh1@example.com"_s << shortSite << alarmText;
    // A restore is mailed only through ResEmail. The next row shows that AlmEmail alone does not
    // mail it.
    QTest::newRow("restore mailed by the restore switch")
        << restore << QVariantMap{{u"ResEmail"_s, 1}} << keyHolders(u"100000"_s)
        << u"kh1@example.com"_s << shortSite
        << u"Ground Floor: Burglary Restore - Zone 005 (Front Door)"_s;
    QTest::newRow("alarm switch does not mail restores")
        << restore << mail << keyHolders(u"100000"_s) << QString() << QString() << QString();
    // The mail uses the catalogue text, not the no-communication description that names the
    // LastSignal.
    QTest::newRow("no communication mail")
        << u"181234E99900000"_s << mail << keyHolders(u"100000"_s) << u"kh1@example.com"_s
        << shortSite << u"System: Communication Exception Alarm"_s;
    // Code 124 has no Actions row, and setRule with an empty map creates none, so there is no
    // e-mail switch to turn on.
    QTest::newRow("no Actions row is never mailed")
        << u"181234E12401005"_s << QVariantMap() << keyHolders(u"100000"_s) << QString()
        << QString() << QString();
}

void TestEventProcessor::email()
{
    QFETCH(QString, data);
    QFETCH(QVariantMap, rule);
    QFETCH(QVariantMap, account);
    QFETCH(QString, recipients);
    QFETCH(QString, site);
    QFETCH(QString, message);

    Station st;
    st.setRule(codeOf(data), rule);
    st.setAccount(account);
    st.process(data);

    // At most one Outbox row per event; all recipients share it.
    QCOMPARE(count(st.dm(), u"Outbox"_s), recipients.isEmpty() ? 0 : 1);
    if (recipients.isEmpty())
        return;
    const QVariantMap row = firstRow(st.dm(), u"Outbox"_s);
    QCOMPARE(row.value(u"Recipients"_s).toString(), recipients);
    QCOMPARE(row.value(u"Subject"_s).toString(), u"Acc No 1234 - Bakery"_s);
    QCOMPARE(row.value(u"SiteDetails"_s).toString(), site);
    QCOMPARE(row.value(u"Message"_s).toString(), message);
    // A new Outbox row starts with Status 0.
    QCOMPARE(row.value(u"Status"_s).toInt(), 0);
    // MsgDateTime is the clock time, not the frame's DateTime.
    QCOMPARE(row.value(u"MsgDateTime"_s).toString(), u"2026-12-08 14:05:09"_s);
}

// The area and zone names are 50 characters each. The description built from them is longer than
// 100 characters, so it is cut at 100, while EventGroup and IDText keep all 50.
void TestEventProcessor::textsCutToFieldSizes()
{
    Station st;
    const QString area(50, u'A'), zone(50, u'Z');
    updateRow(st.dm(), u"Areas"_s, u"AccountNo = '1234'"_s, {}, {{u"AreaText"_s, area}});
    updateRow(st.dm(), u"Zones"_s, u"AccountNo = '1234'"_s, {}, {{u"ZoneText"_s, zone}});
    st.process(u"181234E13001005"_s);

    const QVariantMap row = firstRow(st.dm(), u"Pending"_s);
    // BuildEventDescription gives the text before any cut, so the expected value is its first 100
    // characters.
    const QString full = BuildEventDescription(130, 1, 5, area, zone);
    QVERIFY(full.size() > 100);
    QCOMPARE(row.value(u"EventDesc"_s).toString(), full.left(100));
    QCOMPARE(row.value(u"EventGroup"_s).toString(), area);
    QCOMPARE(row.value(u"IDText"_s).toString(), zone);

    // A panel's long names are cut the same way, known event or not.
    const QString name(300, u'N');
    // One message with a known event (BA15) and an unknown one (XZ1), each carrying a
    // 300-character panel name.
    st.processWhole(u"[#1234|Nri1BA15^"_s + name + u"^/XZ1^"_s + name + u"^]"_s);
    // Newest first, because the Pending row from the Contact ID frame above also has code 130.
    const QString text =
        u"SELECT IDText, EventDesc FROM Pending WHERE EventCode = ? ORDER BY ID DESC"_s;
    store::Statement known = sql(st.dm(), text, {130});
    QVERIFY(known.next());
    QCOMPARE(known.value(0).toString(), name.left(50));
    // The panel name is cut to 50 characters before it goes into the description, which is then
    // cut to 100.
    QCOMPARE(known.value(1).toString(), BuildEventDescription(130, 1, 15, area, name).left(100));
    store::Statement unknown = sql(st.dm(), text, {0});
    QVERIFY(unknown.next());
    QCOMPARE(unknown.value(0).toString(), name.left(50));
    // The unknown-event text uses the name after the 50-character cut.
    QCOMPARE(unknown.value(1).toString(), u"Unknown SIA event XZ1 (%1)"_s.arg(name.left(50)));
}

// An operator has account 1234 open for editing with an unsaved Name when two events arrive and
// change the account's state fields.
void TestEventProcessor::operatorEditOfAccountSurvives()
{
    Station st;
    Table &accounts = *st.dm().tbAccounts;
    // Refreshes first, so the edit starts from the committed row.
    accounts.refresh();
    QVERIFY(accounts.findKey(u"1234"_s));
    accounts.edit();
    accounts.field(u"Name"_s).setValue(u"Bakery & Sons"_s);

    // Opening (401) clears OCStatus. The engineer code 627 sets EngOnSite, and both move
    // LastSignal.
    st.process(u"181234E40101003"_s);
    st.process(u"181234E62700000"_s);

    // The operator's typing is still there, unsaved...
    QCOMPARE(accounts.state(), Dataset::State::Edit);
    QCOMPARE(accounts.field(u"Name"_s).asString(), u"Bakery & Sons"_s);
    // ...and saving it keeps what the events changed meanwhile.
    accounts.post();
    // Both the operator's name and the events' state fields survive the post.
    QCOMPARE(value(st.dm(), u"SELECT Name FROM Accounts"_s).toString(), u"Bakery & Sons"_s);
    QCOMPARE(stateOf(st.dm()).value(u"OCStatus"_s).toString(), u"0"_s);
    QCOMPARE(stateOf(st.dm()).value(u"EngOnSite"_s).toString(), u"1"_s);
    QCOMPARE(stateOf(st.dm()).value(u"LastSignal"_s).toString(), kReceivedText);
}

// Rows stored but never processed are taken up once, in ID order, by ProcessBacklog after a
// restart, and later notifications for them do nothing.
void TestEventProcessor::backlogProcessedOnceInOrderAfterRestart()
{
    Station st;
    const int first = st.process(u"181234E62700000"_s);
    QCOMPARE(st.processed(first).toInt(), 1);

    // Stored and acknowledged, then the program died before processing them.
    st.temp->setNotifyTarget(nullptr);
    // With no notify target, these rows get no notification and stay NULL, as if the program
    // stopped right after storing them.
    const QList<int> waiting{st.store(u"181234E40101003"_s), st.store(u"181234R40101003"_s),
                             st.store(u"181234R13001005"_s)};
    st.restart();
    // ProcessBacklog returns how many waiting rows it processed, here 3.
    QCOMPARE(st.processor->ProcessBacklog(), 3);

    // Shown as "code/EventType": the first row, then the three waiting rows in the order they were
    // stored.
    QCOMPARE(column(st.dm(), u"SELECT EventCode || '/' || EventType FROM History ORDER BY ID"_s),
             (QVariantList{u"627/1"_s, u"401/2"_s, u"401/4"_s, u"130/3"_s}));
    // The closing was stored after the opening, so the account ends closed.
    QCOMPARE(stateOf(st.dm()).value(u"OCStatus"_s).toString(), u"1"_s); // closed last
    for (int id : waiting)
        QCOMPARE(st.processed(id).toInt(), 1);

    // Exactly once: neither a second backlog run nor late notifications repeat them.
    QCOMPARE(st.processor->ProcessBacklog(), 0);
    // Notifications for rows already marked 1 add no History rows, which the count of 4 below
    // confirms.
    for (int id : waiting)
        st.processor->OnWM_NewCommsData(id);
    st.processor->OnWM_NewCommsData(first);
    QCOMPARE(count(st.dm(), u"History"_s), 4);
    st.restart();
    // The processed marks were committed, so a fresh processor finds nothing waiting.
    QCOMPARE(st.processor->ProcessBacklog(), 0);
    QCOMPARE(st.messages.notices, QStringList());
}

// Each row injects one fault with a trigger and checks the mark right after processing, the rows
// written, the notice, whether the row is tried again, and that a restart changes nothing.
void TestEventProcessor::failedEvent_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("processed"); // the mark right after the failure; 0 waiting
    QTest::addColumn<QString>("stored");     // rows of the event right after it
    QTest::addColumn<QString>("shown");      // what the operator reads
    QTest::addColumn<bool>("triedAgain");

    // The e-mail cannot take its alarm with it: the alarm is queued and sounds.
    QTest::newRow("refused Outbox")
        << u"outbox"_s << u"181234E13001005"_s << 1 << u"Pending 1, History 0, Outbox 0"_s
        << u"The alarm of account 1234 was stored, but its e-mail"_s << false;
    // A refused Pending insert leaves the whole event waiting (mark 0), with nothing written, and
    // it is retried.
    QTest::newRow("I/O error") << u"io"_s << u"181234E13001005"_s << 0
                               << u"Pending 0, History 0, Outbox 0"_s
                               << u"Received alarm events are waiting: an event could not be "
                                  "processed (disk I/O error)"_s
                               << true;
    // Refusing only the synthetic 451 frame also leaves the opening itself waiting, with no
    // History row: the opening and its early-opening frame go through together or not at all.
    QTest::newRow("early-opening failure")
        << u"early"_s << u"181234E40101003"_s << 0 << u"Pending 0, History 0, Outbox 0"_s
        << u"Received alarm events are waiting: an event could not be processed (Comms refused)"_s
        << true;
    // An undecodable frame is marked 2 and is not retried.
    QTest::newRow("decode failure") << u"decode"_s << u"181234E1X001005"_s << 2
                                    << u"Pending 0, History 0, Outbox 0"_s
                                    << u"An event of account 1234 cannot be read: '1X0' is not "
                                       "a valid integer value\r\nReceived data: 181234E1X001005"_s
                                    << false;
}

// This local recorder replaces the one init installed. cleanup clears the player afterwards.
void TestEventProcessor::siaBlocks()
{
    Station st;
    RecordingSoundPlayer player;
    SetSoundPlayer(&player);
    // Two events in one block: both shown, each in its own area and zone.
    const int two = st.process(u"[#1234|Nri1/BA005/ri2/FA003]"_s, 2);
    QCOMPARE(st.processed(two).toInt(), 1);
    QCOMPARE(count(st.dm(), u"Pending"_s), 2);
    store::Statement q = st.dm().database().exec(
        u"SELECT EventCode, EventID, EventGroup FROM Pending ORDER BY ID"_s);
    QStringList rows;
    while (q.next())
        rows << u"%1 %2 %3"_s.arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
    // The second event, ri2/FA003, becomes code 110 in unnamed area 2, so it reads "Area 02".
    QCOMPARE(rows, (QStringList{u"130 5 Ground Floor"_s, u"110 3 Area 02"_s}));
    QVERIFY(!player.played().isEmpty());
    // No account, or no event in it: reported, marked, never tried again.
    const QStringList unreadable{u"[1234|Nri1/BA005]"_s, u"[#1234|Nri1]"_s};
    for (const QString &data : unreadable) {
        st.messages.notices.clear();
        const int id = st.process(data, 2);
        // An unreadable type-S row is marked 2 right away, so it never waits.
        QCOMPARE(st.processed(id).toInt(), 2);
        QTRY_COMPARE(st.messages.notices.size(), 1);
        QVERIFY2(st.messages.notices[0].startsWith(u"An SIA event cannot be read"_s),
                 qPrintable(st.messages.notices[0]));
    }
    QCOMPARE(count(st.dm(), u"Pending"_s), 2);
}

void TestEventProcessor::siaMessageReadWhole()
{
    Station st;
    // Every event of a message is processed, not the first 16.
    QString twenty = u"[#1234|Nri1"_s;
    // Zones are padded to three digits, from "/BA001" to "/BA020".
    for (int zone = 1; zone <= 20; ++zone)
        twenty += u"/BA%1"_s.arg(zone, 3, 10, QChar(u'0'));
    // Twenty events in one message give twenty Pending rows in zone order.
    const int all = st.processWhole(twenty + u']');
    QCOMPARE(st.processed(all).toInt(), 1);
    QVariantList zones;
    for (int zone = 1; zone <= 20; ++zone)
        zones << zone;
    QCOMPARE(column(st.dm(), u"SELECT EventID FROM Pending ORDER BY ID"_s), zones);
    // An event at the end of a long message is read too.
    const int tail = st.processWhole(u"[#1234|Nri1"_s + QString(4000, u'/') + u"FA005]"_s);
    QCOMPARE(st.processed(tail).toInt(), 1);
    QCOMPARE(value(st.dm(), u"SELECT COUNT(*) FROM Pending WHERE EventCode = 110"_s).toInt(), 1);
    // A row longer than any message is not read: marked, reported, never tried again.
    const QString hostile = u"[#1234|Nri1/FA001"_s + QString(8200, u'/') + u']';
    // The message is 17 + 8200 + 1 = 8218 characters, and the notice quotes that length and the
    // start of the text.
    const int refused = st.processWhole(hostile);
    // Marked 2 without any of its events being queued: the Pending count stays at 21.
    QCOMPARE(st.processed(refused).toInt(), 2);
    QTRY_COMPARE(st.messages.notices.size(), 1);
    QVERIFY2(
        st.messages.notices[0].startsWith(
            u"An SIA message of %1 characters is too long to be read: [#1234|Nri1/FA001//"_s.arg(
                hostile.size())),
        qPrintable(st.messages.notices[0]));
    // 20 from the first message, 1 from the tail message, none from the refused one.
    QCOMPARE(count(st.dm(), u"Pending"_s), 21);
}

void TestEventProcessor::failedEvent()
{
    QFETCH(QString, fault);
    QFETCH(QString, data);
    QFETCH(int, processed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, triedAgain);

    Station st;
    // With e-mail on for 130 and 401 and key holder 1 enabled, a successful event also writes one
    // Outbox row.
    st.setRule(130, {{u"AlmEmail"_s, 1}});
    st.setRule(401, {{u"AlmEmail"_s, 1}});
    st.setAccount({{u"KH1Email"_s, u"kh1@example.com"_s},
                   {u"KH1UseEmail"_s, 1},
                   {u"TueOpenTime"_s, u"08:00:00"_s},
                   {u"TueOpenExcept"_s, 1}});
    // 07:45 is before Tuesday's 08:00, so the opening in the "early" row creates a 451 frame. The
    // other rows use the burglary or the undecodable frame, which run no opening check.
    m_clock.at = QDateTime(kReceived.date(), QTime(7, 45)); // an early opening
    // Each trigger makes one insert fail with the given message. The "decode" row needs no
    // trigger.
    if (fault == u"io"_s)
        sql(st.dm(), u"CREATE TRIGGER Refused BEFORE INSERT ON Pending "
                     "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"_s);
    else if (fault == u"outbox"_s)
        sql(st.dm(), u"CREATE TRIGGER Refused BEFORE INSERT ON Outbox "
                     "BEGIN SELECT RAISE(ABORT, 'Outbox refused'); END"_s);
    else if (fault == u"early"_s)
        sql(st.dm(), u"CREATE TRIGGER Refused BEFORE INSERT ON Comms WHEN NEW.Data LIKE '%E451%' "
                     "BEGIN SELECT RAISE(ABORT, 'Comms refused'); END"_s);
    const auto rows = [&st] {
        return u"Pending %1, History %2, Outbox %3"_s.arg(count(st.dm(), u"Pending"_s))
            .arg(count(st.dm(), u"History"_s))
            .arg(count(st.dm(), u"Outbox"_s));
    };
    const auto mark = [&st](int commsId) { return st.processed(commsId).toInt(); }; // NULL: 0

    const int id = st.process(data);
    QCOMPARE(mark(id), processed);
    QCOMPARE(rows(), stored);
    // Told in the notice area, never in a box that would hold the alarm path.
    QCOMPARE(st.messages.noticeKinds, QStringList{u"event.failed"_s});
    QVERIFY2(st.messages.notices.first().startsWith(shown), qPrintable(st.messages.notices.first()));
    QVERIFY(st.messages.errors.isEmpty());
    // After a failure, neither table is left in insert or edit state.
    QCOMPARE(st.dm().tbPending->state(), Dataset::State::Browse);
    QCOMPARE(st.dm().tbOutbox->state(), Dataset::State::Browse);
    // Every Pending row this test can create is the priority-2 burglary, so the count kept for
    // priority 2 must match the rows actually committed.
    QCOMPARE(st.dm().PriorityCounts[2], count(st.dm(), u"Pending"_s));
    // The alarm sounds exactly when an alarm was really queued.
    QCOMPARE(st.processor->AlarmSounding(), count(st.dm(), u"Pending"_s) > 0);
    // A waiting event is not half done: its account is untouched.
    if (processed == 0)
        QCOMPARE(stateOf(st.dm()).value(u"LastSignal"_s).toString(), kLastSignalText);

    // Told once, also when the row is announced again meanwhile.
    st.processor->OnWM_NewCommsData(id);
    // A second notification for a row that is waiting or already marked adds no notice.
    QCOMPARE(st.messages.notices.size(), 1);

    // The fault passes: a waiting event is taken up by itself, once.
    sql(st.dm(), u"DROP TRIGGER IF EXISTS Refused"_s);
    // Only a waiting row is retried once the fault is gone. It ends with its rows, its e-mail and
    // a moved LastSignal.
    if (triedAgain) {
        QTRY_COMPARE_WITH_TIMEOUT(mark(id), 1, 10000);
        QTRY_COMPARE(count(st.dm(), u"Pending"_s) + count(st.dm(), u"History"_s),
                     fault == u"early"_s ? 2 : 1); // with its early-opening event
        QCOMPARE(count(st.dm(), u"Outbox"_s), 1);
        QVERIFY(stateOf(st.dm()).value(u"LastSignal"_s).toString() != kLastSignalText);
    }
    // A later frame is processed normally after the fault.
    const int next = st.process(u"181234E13001006"_s);
    QCOMPARE(mark(next), 1);
    st.restart();
    QCOMPARE(st.processor->ProcessBacklog(), 0);
    // After the restart, a row retried to 1 stays 1, and rows marked 1 or 2 at failure keep their
    // mark.
    QCOMPARE(mark(id), processed == 0 ? 1 : processed);
    // The one notice from the failure is still the only notice.
    QCOMPARE(st.messages.notices.size(), 1);
}

void TestEventProcessor::nonNumericFieldIsReportedAndNextProcessed_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("error");

    // The notice quotes the field that failed to convert and the whole received data, separated by
    // CRLF.
    const QString shown = u"An event of account 1234 cannot be read: '%1' is not a valid integer "
                          "value\r\nReceived data: %2"_s;
    QTest::newRow("code") << u"181234E1X001005"_s << shown.arg(u"1X0"_s, u"181234E1X001005"_s);
    QTest::newRow("group") << u"181234E1300X005"_s << shown.arg(u"0X"_s, u"181234E1300X005"_s);
    QTest::newRow("number") << u"181234E13001X05"_s << shown.arg(u"X05"_s, u"181234E13001X05"_s);
    // A frame that ends after the code fragment "13" fails with an empty quoted field.
    QTest::newRow("cut short") << u"181234E13"_s << shown.arg(QString(), u"181234E13"_s);
}

void TestEventProcessor::nonNumericFieldIsReportedAndNextProcessed()
{
    QFETCH(QString, data);
    QFETCH(QString, error);

    Station st;
    const int bad = st.process(data);
    QCOMPARE(st.messages.notices, QStringList{error});
    QCOMPARE(st.processed(bad).toInt(), 2);
    // An unreadable frame is not a sign of life: LastSignal keeps its Station value.
    QCOMPARE(stateOf(st.dm()).value(u"LastSignal"_s).toString(), kLastSignalText);
    QCOMPARE(count(st.dm(), u"Pending"_s) + count(st.dm(), u"History"_s), 0);

    // The next good frame is processed normally and adds no notice.
    const int good = st.process(u"181234E13001005"_s);
    QCOMPARE(st.processed(good).toInt(), 1);
    QCOMPARE(count(st.dm(), u"Pending"_s), 1);
    QCOMPARE(st.messages.notices.size(), 1);
}

// Three rows are stored without notification. The alarm's notification is then delivered, and its
// console refresh delivers the other two notifications in the reverse of their stored order.
void TestEventProcessor::nestedArrivalsWaitTheirTurn()
{
    Station st;
    st.temp->setNotifyTarget(nullptr);
    const int alarm = st.store(u"181234E13001005"_s);
    const int closing = st.store(u"181234R40101003"_s);
    const int opening = st.store(u"181234E40101003"_s);

    // The console refresh after the alarm dispatches the other two
    // notifications, the later one first, as a box's event loop might.
    bool nestedLeftWaiting = false, dispatched = false;
    st.hooks.onUpdate = [&] {
        // Only the first refresh delivers the nested notifications. Refreshes caused by processing
        // those rows return at once.
        if (std::exchange(dispatched, true))
            return;
        st.processor->OnWM_NewCommsData(opening);
        st.processor->OnWM_NewCommsData(closing);
        // At the moment of the nested calls, both rows must still be NULL: the processor does not
        // start them while the alarm is being processed.
        nestedLeftWaiting = st.processed(closing).isNull() && st.processed(opening).isNull();
    };
    st.processor->OnWM_NewCommsData(alarm);

    QVERIFY(nestedLeftWaiting);
    // They are processed afterwards in ID order, closing before opening, not in the order the
    // notifications arrived.
    QCOMPARE(column(st.dm(), u"SELECT EventCode || '/' || EventType FROM History ORDER BY ID"_s),
             (QVariantList{u"401/4"_s, u"401/2"_s}));
    // The opening was stored last, so the account ends open.
    QCOMPARE(stateOf(st.dm()).value(u"OCStatus"_s).toString(), u"0"_s); // opened last
    QCOMPARE(count(st.dm(), u"Pending"_s), 1);
}

void TestEventProcessor::busyStoreLeavesEventsWaiting()
{
    Station st;
    st.temp->setNotifyTarget(nullptr);
    const int closing = st.store(u"181234R40101003"_s);
    const int opening = st.store(u"181234E40101003"_s);

    // Another connection holds the store's write lock, so the processor cannot write.
    ForeignWriteLock lock(st.dm().storePath());
    QVERIFY(lock.isHeld());
    // Never waited for: each notification returns at once, its row waiting,
    // so that nothing is left below a box or a dialog opened meanwhile.
    st.processor->OnWM_NewCommsData(closing);
    // Lets the event loop run while the lock is still held; the closing must still be waiting
    // afterwards.
    QTest::qWait(150);
    st.processor->OnWM_NewCommsData(opening);
    QVERIFY(st.processed(closing).isNull());
    QVERIFY(st.processed(opening).isNull());
    // A busy store is not reported to the operator.
    QCOMPARE(st.messages.notices, QStringList());

    // Once the other program lets go, both are processed, in order, by themselves.
    lock.release();
    // Processing resumes after release with no further notification, in ID order.
    QTRY_COMPARE(count(st.dm(), u"History"_s), 2);
    QCOMPARE(column(st.dm(), u"SELECT EventCode || '/' || EventType FROM History ORDER BY ID"_s),
             (QVariantList{u"401/4"_s, u"401/2"_s}));
    QCOMPARE(st.processed(closing).toInt(), 1);
    QCOMPARE(st.processed(opening).toInt(), 1);
    QCOMPARE(st.messages.notices, QStringList());
}

void TestEventProcessor::fullStoreLeavesEventsWaitingAndSaysSo()
{
    // SQLite's max_page_count stands in for a full disk.
    QUORVEL_SQLITE_ONLY("fills the store file to its page limit");
    Station st;
    st.temp->setNotifyTarget(nullptr);
    QList<int> ids;
    // Code 602 frames are logged to History, so each one processed adds one History row.
    for (int i = 0; i < 300; ++i)
        ids << st.store(u"181234E60200000"_s); // test calls, logged to History
    // The disk fills up: the store may not grow by a single page.
    const int pages = value(st.dm(), u"PRAGMA page_count"_s).toInt();
    // Caps the store at its current size, so the first insert that needs a new page fails.
    st.dm().database().exec(u"PRAGMA max_page_count = %1"_s.arg(pages));

    // A single notification, for the last row, also takes up the earlier waiting rows.
    st.processor->OnWM_NewCommsData(ids.last());
    QTRY_COMPARE_WITH_TIMEOUT(st.messages.notices.size(), 1, 10000);
    const int done = count(st.dm(), u"History"_s);
    QVERIFY(done < ids.size());
    // Every row is either processed with its History row or still NULL; none is marked 2 or left
    // half done.
    QCOMPARE(value(st.dm(), u"SELECT COUNT(*) FROM Comms WHERE Processed IS NULL"_s).toInt(),
             ids.size() - done);
    QVERIFY2(st.messages.notices.first().startsWith(u"Received alarm events are waiting"_s),
             qPrintable(st.messages.notices.first()));
    QVERIFY(st.messages.errors.isEmpty());
    // Retried meanwhile, told once.
    QTest::qWait(2500);
    // Retries while the store is still full add no second notice.
    QCOMPARE(st.messages.notices.size(), 1);

    // Space again: every waiting event is processed once, in order.
    st.dm().database().exec(u"PRAGMA max_page_count = 1000000"_s);
    // After the limit is raised, every waiting row is processed without any new notification.
    QTRY_COMPARE_WITH_TIMEOUT(count(st.dm(), u"History"_s), int(ids.size()), 10000);
    QCOMPARE(value(st.dm(), u"SELECT COUNT(*) FROM Comms WHERE Processed = 1"_s).toInt(),
             int(ids.size()));
    QCOMPARE(st.messages.notices.size(), 1);
}

// Runs the tests without a GUI application, with an event loop for the posted notifications and
// timers.
QTEST_GUILESS_MAIN(TestEventProcessor)
#include "tst_eventprocessor.moc"
