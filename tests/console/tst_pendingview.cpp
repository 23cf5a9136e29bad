// The pending alarm queue in the real main window, filled by the event
// processor from stored Comms rows, as the operator meets it.
#include "console/accountpages.h"
#include "console/pendingview.h"
#include "console/shellopen.h"
#include "console/operatorsession.h"
#include "console/pendingpanel.h"
#include "console/tmainfrm.h"
#include "pipeline/eventprocessor.h"
#include "station/station.h"
#include "support/recordingsoundplayer.h"
#include "reports/thistoryfrm.h"
#include "support/stationfixture.h"
#include "core/clock.h"
#include "store/alarmclaim.h"
#include "store/errors.h"
#include "support/testengine.h"
#include "core/events.h"
#include "store/tdmod.h"
#include "store/pgengine.h"
#include "localization/texts.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using console::TMainFrm;
using namespace Qt::StringLiterals;

namespace {

// The clock's fixed reading, set hours after kReceived, so a filed row's TimeActioned (taken from
// the clock) can be told apart from its DateTime (taken from the stored Comms row).
const QDateTime kNow(QDate(2013, 12, 8), QTime(14, 5, 3));
const QDateTime kReceived(QDate(2013, 12, 8), QTime(9, 30, 0));

// Installed by Console through core::setClock; a test moves `at` to see which stored times come
// from the clock rather than from the event.
class FixedClock : public core::Clock
{
public:
    QDateTime now() const override { return at; }
    QDateTime at = kNow;
};

// "18", account, qualifier, code, group, number: the receiver's event message.
QString frame(const QString &account, char qualifier, int code, int group = 1, int number = 5)
{
    // Each number is zero-padded to its field width: frame("1234", 'E', 130) gives "18" + "1234" +
    // "E" + "130" + "01" + "005", that is "181234E13001005".
    return u"18%1%2%3%4%5"_s.arg(account)
        .arg(QLatin1Char(qualifier))
        .arg(code, 3, 10, QLatin1Char('0'))
        .arg(group, 2, 10, QLatin1Char('0'))
        .arg(number, 3, 10, QLatin1Char('0'));
}

// Reads the first column of the first row only, and gives an invalid QVariant when there is no
// row, which toInt() then reads as 0.
QVariant value(store::TDMod &dm, const QString &sql, const QVariantList &values = {})
{
    store::Statement q = dm.database().exec(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

int count(store::TDMod &dm, const QString &table)
{
    // The table name is put in double quotes as an identifier, so a name with upper-case letters
    // is matched as written.
    return value(dm, u"SELECT COUNT(*) FROM \"%1\""_s.arg(table)).toInt();
}

// The operator's History rows (the processor's own have Operator "System").
int operatorRows(store::TDMod &dm)
{
    return value(dm, u"SELECT COUNT(*) FROM History WHERE Operator <> 'System'"_s).toInt();
}

QString played(const RecordingSoundPlayer &player)
{
    // Each played sound becomes "name/flags", joined by single spaces, so a Very High alarm
    // silenced once reads "SND_NEWEVENT1/13 SND_NEWEVENT3/5".
    QStringList list;
    for (const auto &p : player.played())
        list << u"%1/%2"_s.arg(p.name).arg(p.flags);
    return list.join(u' ');
}

bool near(const QColor &a, const QColor &b, int tolerance = 8)
{
    // Compares red, green and blue separately and ignores alpha: with the default tolerance of 8,
    // (0xF8, 0x33, 0x4B) is near (0xFF, 0x33, 0x4B) because red differs by 7, while a difference
    // of 9 in any one channel is not.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// A station with two registered accounts, started and (by default) with
// the master operator logged on; events arrive as the receiver stores them.
// Runs fn at every paint of the watched widget.
class PaintWatch : public QObject
{
public:
    // The callback runs on the GUI thread inside the watched widget's paint handling, before the
    // paint itself.
    explicit PaintWatch(std::function<void()> fn) : m_fn(std::move(fn)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            m_fn();
        // Returning false lets the paint through, so watching leaves the widget's drawing
        // unchanged.
        return false;
    }

private:
    std::function<void()> m_fn;
};

// A role of the store's server with no right on any table that may connect
// to the store's database for a while, as anyone with a login could: what it
// announces is all it can do.
class Stranger
{
public:
    // The role is created over the admin connection; the stranger then connects under its own
    // login, with only CONNECT granted on the database.
    explicit Stranger(const store::StoreLocation &store)
        : m_admin(store.server), m_database(testengine::databaseName(store))
    {
        // A static counter plus the process id gives each Stranger its own role name, so two
        // strangers in one run, or two test processes on one server, never ask for the same role.
        static QAtomicInt counter;
        m_role = u"quorvel_stranger_%1_%2"_s.arg(QCoreApplication::applicationPid())
                     .arg(counter.fetchAndAddRelaxed(1) + 1);
        m_admin.execute(u"CREATE ROLE %1 LOGIN"_s.arg(m_role));
        // After the consoles opened the store: a store strangers may reach
        // is not opened at all.
        m_admin.execute(u"GRANT CONNECT ON DATABASE %1 TO %2"_s.arg(m_database, m_role));
        // The stranger's connection uses the admin's server string with the role's user appended,
        // so the later user setting overrides any user named earlier.
        m_own = std::make_unique<store::PgEngine>(store.server + u" user="_s + m_role);
    }
    ~Stranger()
    {
        // The stranger's own connection is closed first, before its right and role are taken away.
        m_own.reset();
        // The CONNECT grant is revoked before the role is dropped: the server refuses to drop a
        // role that still holds privileges.
        try {
            m_admin.execute(u"REVOKE CONNECT ON DATABASE %1 FROM %2"_s.arg(m_database, m_role));
            m_admin.execute(u"DROP ROLE %1"_s.arg(m_role));
        } catch (const store::EStoreError &e) {
            // Failures are reported as warnings rather than passed on, since a destructor that
            // throws during stack unwinding ends the program.
            qWarning("could not drop the role %s: %s", qPrintable(m_role), qPrintable(e.message()));
        }
    }
    void notify(const QString &channel, const QString &payload = {})
    {
        QString quoted = payload;
        // Single quotes are doubled for the SQL string literal: the payload "it's" is sent as
        // NOTIFY channel, 'it''s'.
        quoted.replace(u'\'', u"''"_s);
        // A null payload (the default) sends a bare NOTIFY with no payload at all; a non-null but
        // empty one sends an empty quoted string.
        m_own->execute(payload.isNull() ? u"NOTIFY %1"_s.arg(channel)
                                        : u"NOTIFY %1, '%2'"_s.arg(channel, quoted));
    }

private:
    store::PgEngine m_admin;
    QString m_database;
    QString m_role;
    std::unique_ptr<store::PgEngine> m_own;
};

class Console
{
public:
    // `w` is bound to what s.start() returns, which works only because `s` is declared before `w`;
    // `sound` and `clock` are declared after both, so they are hooked up in the body once the
    // station is already running.
    explicit Console(bool logOn = true) : w(s.start())
    {
        // The recording player and fixed clock are installed as process-wide hooks, so every sound
        // and every "now" the processor and console use come from this Console.
        pipeline::SetSoundPlayer(&sound);
        core::setClock(&clock);
        addAccount(u"1234"_s, u"Bakery"_s);
        addAccount(u"5678"_s, u"Garage"_s);
        store::Database &db = s.dm().database();
        // Area 1 and zone 5 of account 1234 get readable texts, which frame()'s default group 1
        // and number 5 then point at in the grid and the event page.
        db.exec(
            u"UPDATE Areas SET AreaText = 'Ground Floor' WHERE AccountNo = '1234' AND AreaID = 1"_s);
        db.exec(
            u"UPDATE Zones SET ZoneText = 'Front Door' WHERE AccountNo = '1234' AND ZoneID = 5"_s);
        if (logOn)
            s.logOn(u"Master"_s, u"master"_s);
        // Both clears run whether or not an operator logged on, so every test starts with empty
        // message records.
        s.messages.questions.clear(); // the default password's reminder, declined
        s.messages.clear();
    }
    ~Console()
    {
        // The station is stopped while the clock and sound hooks still point at live members; they
        // are unhooked after, and the members themselves are destroyed only after this body ends.
        s.stop();
        core::setClock(nullptr);
        pipeline::SetSoundPlayer(nullptr);
    }

    store::TDMod &dm() { return s.dm(); }
    store::Table &pending() { return *s.dm().tbPending; }

    // A new account through the account table: it gets its default rules.
    void addAccount(const QString &no, const QString &name)
    {
        store::Table &a = *s.dm().tbAccounts;
        // insert, set fields, post: the row is written on post, where the account table's own
        // handling adds the rules that setPriority later edits.
        a.insert();
        a.field(u"AccountNo"_s).setValue(no);
        a.field(u"Name"_s).setValue(name);
        a.post();
    }
    void setPriority(const QString &account, int code, int priority)
    {
        // Changes an existing rule in place; only events processed afterwards take the new
        // priority, so tests call it before receive().
        s.dm().database().exec(
            u"UPDATE Actions SET AlmPriority = ? WHERE AccountNo = ? AND EventCode = ?"_s,
            {priority, account, code});
    }
    // Stored as the receiver link stores a frame, then processed.
    void receive(const QString &data, int minutesLater = 0)
    {
        store::Table &c = *s.dm().tbComms;
        c.insert();
        // Each call adds one more second, so no two Comms rows share a DateTime: the first call
        // with minutesLater 0 stores 09:30:00, a second with minutesLater 1 stores 09:30 + 60 + 1
        // seconds, that is 09:31:01.
        c.field(u"DateTime"_s).setValue(kReceived.addSecs(60 * minutesLater + m_seconds++));
        c.field(u"RxNo"_s).setValue(1);
        c.field(u"LineNo"_s).setValue(1);
        c.field(u"Protocol"_s).setValue(1);
        c.field(u"Data"_s).setValue(data);
        c.post();
        // Delivers the station's queued notice of new Comms rows at once instead of waiting for
        // the event loop, so the processor has handled the frame when receive() returns.
        QCoreApplication::sendPostedEvents(&w.station(), core::NewCommsEventType);
        // The turn of the event loop ends: the console follows.
        w.station().flushConsole();
    }
    void show()
    {
        w.show();
        // QVERIFY returns from this helper only; a failed wait is recorded and the calling test
        // carries on unless it checks QTest::currentTestFailed().
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    void showActive()
    {
        show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    QString historyValue(const QString &field)
    {
        // Newest first by ID, and value() keeps only the first row, so this reads the operator row
        // filed last; the processor's own "System" rows are skipped.
        return value(
                   dm(),
                   u"SELECT \"%1\" FROM History WHERE Operator <> 'System' ORDER BY ID DESC"_s.arg(
                       field))
            .toString();
    }
    QStringList labels() const
    {
        QStringList texts;
        // The labels come back in the panel's order, Very High first, which the tests' expected
        // lists follow.
        for (QLabel *l : w.pending().lbAlmCount)
            texts << l->text();
        return texts;
    }
    // The colour is read from the label's palette, not from its painted pixels, so the window need
    // not be shown.
    QColor messageColour() const { return w.pending().lbNoEvents->palette().color(QPalette::WindowText); }

    StationFixture s;
    TMainFrm &w;
    RecordingSoundPlayer sound;
    FixedClock clock;

private:
    int m_seconds = 0;
};

// The colour of the grid at the right end of a cell (past its text).
QColor cellColour(QTableView *grid, int row, int column)
{
    // Each call grabs the whole viewport afresh, so the sample reflects selection or focus changes
    // made since the last call.
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // Sampling four pixels left of the cell's right edge, at its vertical centre, keeps clear of
    // the grid line and, for the short texts used here, of the glyphs.
    return image.pixelColor(cell.right() - 4, cell.center().y());
}

// Whether any pixel of the cell's text area has the colour (its glyphs).
bool cellHasInk(QTableView *grid, int row, int column, const QColor &ink)
{
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // Scans at most the first 78 columns of the cell's text area, and never past its right edge,
    // skipping the border rows; the tolerance of 40 admits anti-aliased glyph edges.
    for (int x = cell.left() + 2; x < cell.left() + 80 && x < cell.right(); ++x) {
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            if (near(image.pixelColor(x, y), ink, 40))
                return true;
        }
    }
    return false;
}

} // namespace

// Every slot builds its own Console, so each test starts from a fresh station with the two
// accounts; the ones needing several consoles skip unless the store is on a server.
class TestPendingView : public QObject
{
    Q_OBJECT
private slots:
    void emptyQueue();
    void alarmHandledAtOneConsoleOnly();
    void alarmFiledWhileRefusedSaysWhoFiledIt();
    void silencingFollowsTheStationsSetting_data();
    void silencingFollowsTheStationsSetting();
    void consoleCutOffReadsWhatItMissed();
    void strangersNoticesAreNotBelieved();
    void countLabelsForThreeVeryHighAndOneLow();
    void gridAndPagesShowTheEvent();
    void eventDetailsKeepTheirPlaces();
    void lightsFollowTheAccount();
    void actionRefusedWithoutComments();
    void actionFilesTheEventWithTheComments();
    void unregisteredAccountsAlarmIsActionedAndLogged();
    void unregisteredAccountsAlarmIsHandledInAnotherLanguage_data();
    void unregisteredAccountsAlarmIsHandledInAnotherLanguage();
    void logFilesTheEvent_data();
    void logFilesTheEvent();
    void silenceStopsTheLoop();
    void highAlarmSilencesItselfWhenAlmTimerExpires();
    void actionAndLogSilenceFirst_data();
    void actionAndLogSilenceFirst();
    void logOffDisablesTheButtonsButKeepsThePages();
    void deletedAccountsEventCanOnlyBeDeleted();
    void failedAccountLookupNeverOffersDelete();
    void rowColoursByPriority_data();
    void rowColoursByPriority();
    void selectedRowKeepsSelectionColours();
    void priorityFiveIsCountedButNotShown();
    void gridAndCursorMoveTogether();
    void cursorBeyondTheFirstBatchIsShown();
    void failedActionLeavesNeitherHistoryNorALostAlarm();
    void historyOpensTheAccountsHistory();
    void alarmInABurstIsShownBeforeTheBurstEnds();
    void specialOpensTheInstructionsDocument();
    void queueOfEveryPriority();
};

void TestPendingView::emptyQueue()
{
    Console c;
    TMainFrm &w = c.w;
    // With no pending row, the message shows in green, bold, 24 pixels, and the page control is
    // hidden.
    QCOMPARE(w.pending().lbNoEvents->text(), u"No Pending Alarm Events"_s);
    QCOMPARE(c.messageColour(), QColor(0x00, 0x80, 0x00));
    QVERIFY(w.pending().lbNoEvents->font().bold());
    QCOMPARE(w.pending().lbNoEvents->font().pixelSize(), 24);
    QVERIFY(w.pending().PgControl->isHidden());
    for (QPushButton *b : {w.pending().btnAction, w.pending().btnCancel, w.pending().btnHistory, w.pending().btnSilence})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(w.pending().btnDelete->isHidden());
    QCOMPARE(c.labels(), (QStringList{u"Very High Priority - 000"_s, u"High Priority - 000"_s,
                                      u"Medium Priority - 000"_s, u"Low Priority - 000"_s}));
    QCOMPARE(w.pending().DBGrid1->model()->rowCount(), 0);
    // Pressing the buttons' handlers on an empty queue writes nothing.
    w.pending().moComments->setPlainText(u"nothing to file"_s);
    // The click handlers are called directly, bypassing the disabled buttons, to check they do
    // nothing themselves when the queue is empty: no History row and no message box.
    w.pending().btnActionClick();
    w.pending().btnDeleteClick();
    QCOMPARE(operatorRows(c.dm()), 0);
    QVERIFY(c.s.messages.all().isEmpty());
}

void TestPendingView::countLabelsForThreeVeryHighAndOneLow()
{
    Console c;
    for (int code : {100, 110, 120})
        c.receive(frame(u"1234"_s, 'E', code));
    // Three Very High alarms on 1234 and one Low on 5678 make the counts 3 and 1; each count is
    // shown zero-padded to three digits.
    c.receive(frame(u"5678"_s, 'E', 453)); // Failed to Open: Low, prompted
    QCOMPARE(c.pending().recordCount(), 4);
    QCOMPARE(c.labels(), (QStringList{u"Very High Priority - 003"_s, u"High Priority - 000"_s,
                                      u"Medium Priority - 000"_s, u"Low Priority - 001"_s}));

    // Each label as painted: bold 13-pixel text on its own colour.
    c.show();
    // Background and text colour per label, in label order; the text colour is only looked for
    // somewhere in the label's image, as glyph pixels.
    const QList<QPair<QColor, QColor>> colours{{QColor(0xFF, 0x33, 0x4B), Qt::white},
                                               {QColor(0xFF, 0x80, 0x00), Qt::white},
                                               {QColor(0xFF, 0xFF, 0x00), Qt::black},
                                               {QColor(0x99, 0xFF, 0x66), Qt::black}};
    for (int i = 0; i < 4; ++i) {
        QLabel *l = c.w.pending().lbAlmCount[static_cast<size_t>(i)];
        QVERIFY(l->font().bold());
        QCOMPARE(l->font().pixelSize(), 13);
        const QImage image = l->grab().toImage();
        // Pixel (2, 2) sits in the label's top-left corner, away from its text, so it shows the
        // background.
        QVERIFY2(near(image.pixelColor(2, 2), colours[i].first), qPrintable(l->objectName()));
        bool ink = false;
        // Stops at the first pixel near the text colour; the loose tolerance of 40 lets
        // anti-aliased glyph edges count.
        for (int x = 0; x < image.width() && !ink; ++x)
            for (int y = 0; y < image.height() && !ink; ++y)
                ink = near(image.pixelColor(x, y), colours[i].second, 40);
        QVERIFY2(ink, qPrintable(l->objectName()));
    }
}

void TestPendingView::eventDetailsKeepTheirPlaces()
{
    Console c;
    c.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.w));
    // Raising 1234's code 130 to priority 1 makes its alarm Very High, so the two rows differ in
    // priority text and selecting the other row visibly changes the details.
    c.setPriority(u"1234"_s, 130, 1);
    c.receive(frame(u"1234"_s, 'E', 130)); // Very High
    c.receive(frame(u"5678"_s, 'E', 453)); // Failed to Open: Low
    const QStringList boxes{u"dbPriority"_s, u"dbEventGroup"_s, u"dbEventID"_s, u"dbIDText"_s,
                            u"dbEventCode"_s, u"dbEventText"_s, u"dbEventType"_s,
                            u"dbDateTime"_s};
    // Records each detail label's x position and width; comparing these before and after a row
    // change catches labels that move or resize to fit their text.
    const auto places = [&] {
        QStringList out;
        for (const QString &name : boxes) {
            auto *box = c.w.findChild<QLabel *>(name);
            out << u"%1 %2+%3"_s.arg(name).arg(box->x()).arg(box->width());
        }
        return out;
    };
    QCOMPARE(c.pending().recordCount(), 2);
    c.w.pending().PgControl->setCurrentIndex(0); // the event's details
    QCoreApplication::processEvents();
    const QStringList first = places();
    const QString firstPriority = c.w.findChild<QLabel *>(u"dbPriority"_s)->text();
    c.w.pending().DBGrid1->selectRow(1);
    QCoreApplication::processEvents();
    // Guards the comparison below: had the details not changed, equal places would prove nothing.
    QVERIFY(c.w.findChild<QLabel *>(u"dbPriority"_s)->text() != firstPriority);
    QCOMPARE(places(), first);
}

void TestPendingView::gridAndPagesShowTheEvent()
{
    Console c;
    store::Table &a = *c.dm().tbAccounts;
    // findKey moves the account table to 1234, and edit() opens that row for the field changes
    // posted below.
    QVERIFY(a.findKey(u"1234"_s));
    a.edit();
    const QList<QPair<QString, QString>> account{{u"Address1"_s, u"1 High St"_s},
                                                 {u"Address2"_s, u"Old Town"_s},
                                                 {u"Address3"_s, u"Midshire"_s},
                                                 {u"Address4"_s, u"England"_s},
                                                 {u"Postcode"_s, u"AB1 2CD"_s},
                                                 {u"TelNo"_s, u"01234 567"_s},
                                                 {u"FaxNo"_s, u"01234 568"_s},
                                                 {u"Email"_s, u"shop@bakery.test"_s},
                                                 {u"Notes"_s, u"Back door sticks"_s},
                                                 {u"SpecialNotes"_s, u"Call the baker first"_s},
                                                 {u"PoliceNo"_s, u"PC 42"_s},
                                                 {u"Password"_s, u"crumb"_s},
                                                 {u"SpecialOpts"_s, u"/srv/bakery.pdf"_s},
                                                 {u"KH1Name"_s, u"Ann"_s},
                                                 {u"KH1TelNo"_s, u"111"_s},
                                                 {u"KH1Mobile"_s, u"07111"_s},
                                                 {u"KH1Pager"_s, u"P1"_s},
                                                 {u"KH6Name"_s, u"Zed"_s},
                                                 {u"KH6Pager"_s, u"P6"_s}};
    for (const auto &[field, text] : account)
        a.field(field).setValue(text);
    // PanelType is stored as a number and shown as a panel name, checked below.
    a.field(u"PanelType"_s).setValue(5);
    a.post();
    c.receive(frame(u"1234"_s, 'E', 130)); // Burglary, High, area 1, zone 5

    TMainFrm &w = c.w;
    QVERIFY(w.pending().lbNoEvents->isHidden());
    QVERIFY(!w.pending().PgControl->isHidden());
    // With an account found, the console opens on page 1, titled Notes.
    QCOMPARE(w.pending().PgControl->currentIndex(), 1);
    QCOMPARE(w.pending().PgControl->tabText(1), u"Notes"_s);
    console::AccountPages &p = *w.pending().pages();
    for (const auto &[field, text] : account)
        QCOMPARE(p.shownText(field), text);
    QCOMPARE(p.shownText(u"AccountNo"_s), u"1234"_s);
    QCOMPARE(p.shownText(u"Name"_s), u"Bakery"_s);
    QCOMPARE(p.shownText(u"PanelType"_s), u"Sterna 88"_s);
    const QList<QPair<QString, QString>> event{
        {u"Priority"_s, u"High"_s},   {u"EventGroup"_s, u"Ground Floor"_s},
        {u"EventID"_s, u"005"_s},     {u"IDText"_s, u"Front Door"_s},
        {u"EventCode"_s, u"130"_s},   {u"EventText"_s, u"Burglary"_s},
        {u"EventType"_s, u"Alarm"_s}, {u"DateTime"_s, u"8-Dec-13 - 09:30.00"_s}};
    // The event page's fields are looked up with a "Pending." prefix, telling them apart from the
    // account fields of the same pages.
    for (const auto &[field, text] : event)
        QCOMPARE(p.shownText(u"Pending."_s + field), text);

    // The grid: three titled columns, the row in its display texts.
    QAbstractItemModel *m = w.pending().DBGrid1->model();
    // Only three columns reach the grid, and the description cell is read-only.
    QCOMPARE(m->columnCount(), 3);
    QStringList titles;
    for (int i = 0; i < 3; ++i)
        titles << m->headerData(i, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{u"Date & Time"_s, u"Acc. No"_s, u"Event Description"_s}));
    QCOMPARE(m->index(0, 0).data().toString(), u"8-Dec-13 - 09:30.00"_s);
    QCOMPARE(m->index(0, 1).data().toString(), u"1234"_s);
    QVERIFY(m->index(0, 2).data().toString().contains(u"Front Door"_s));
    QVERIFY(!(m->flags(m->index(0, 2)) & Qt::ItemIsEditable));

    // The columns fill the grid within their bounds.
    c.show();
    // Minimum and maximum width per column; together the columns must fill the viewport to within
    // one pixel.
    const QList<QPair<int, int>> bounds{{110, 150}, {40, 60}, {450, 1000}};
    int used = 0;
    for (int i = 0; i < 3; ++i) {
        const int width = w.pending().DBGrid1->columnWidth(i);
        QVERIFY2(width >= bounds[i].first && width <= bounds[i].second, qPrintable(titles[i]));
        used += width;
    }
    QVERIFY(qAbs(used - w.pending().DBGrid1->viewport()->width()) <= 1);
    // Widening the window takes the first two columns to their maxima and gives the rest to the
    // description; QTRY waits because the resize is laid out after the event loop runs.
    w.resize(1400, 600);
    QTRY_COMPARE(w.pending().DBGrid1->columnWidth(0), 150);
    QCOMPARE(w.pending().DBGrid1->columnWidth(1), 60);
    QVERIFY(w.pending().DBGrid1->columnWidth(2) > 450);
}

void TestPendingView::lightsFollowTheAccount()
{
    Console c;
    c.receive(frame(u"1234"_s, 'E', 130));
    console::AccountPages &p = *c.w.pending().pages();
    QVERIFY(!p.ledEngOnSite->isOn());
    QVERIFY(!p.ledSystemClosed->isOn());
    // The lights follow at screen speed, not inside the event's own handling.
    c.receive(frame(u"1234"_s, 'E', 627)); // engineer on site
    QTRY_VERIFY(p.ledEngOnSite->isOn());
    c.receive(frame(u"1234"_s, 'R', 401, 1, 3)); // closed by user 3
    QTRY_VERIFY(p.ledSystemClosed->isOn());
    // Another account's events leave the shown account's lights alone.
    c.receive(frame(u"5678"_s, 'R', 628));
    // A fixed wait, since nothing is expected to change: it gives a wrongly updated light time to
    // show before the check.
    QTest::qWait(150);
    QVERIFY(p.ledEngOnSite->isOn());
    c.receive(frame(u"1234"_s, 'R', 628));
    QTRY_VERIFY(!p.ledEngOnSite->isOn());
    c.receive(frame(u"1234"_s, 'E', 401, 1, 3));
    QTRY_VERIFY(!p.ledSystemClosed->isOn());
}

void TestPendingView::actionRefusedWithoutComments()
{
    Console c;
    // The window must be active for the comments box to take keyboard focus, which is checked in
    // the loop.
    c.showActive();
    c.receive(frame(u"1234"_s, 'E', 130));
    QVERIFY(c.w.pending().btnAction->isEnabled());
    const int history = count(c.dm(), u"History"_s);
    // A null text and one of only spaces and a newline are both taken as no comments.
    for (const QString &typed : {QString(), u"  \n "_s}) {
        c.s.messages.clear();
        c.w.pending().moComments->setPlainText(typed);
        QTest::mouseClick(c.w.pending().btnAction, Qt::LeftButton);
        QCOMPARE(c.s.messages.errors, QStringList{u"You have not entered any comments!"_s});
        QCOMPARE(count(c.dm(), u"History"_s), history);
        QCOMPARE(c.pending().recordCount(), 1);
        // The comments box is on the customer page: it is brought forward.
        QCOMPARE(c.w.pending().PgControl->currentIndex(), 0);
        QTRY_VERIFY(c.w.pending().moComments->hasFocus());
        // Page 1 is brought back so the next pass checks that the refusal switches to page 0
        // again.
        c.w.pending().PgControl->setCurrentIndex(1);
    }
}

void TestPendingView::actionFilesTheEventWithTheComments()
{
    Console c;
    c.receive(frame(u"1234"_s, 'E', 130));                         // High
    // Received a minute later with m_seconds at 1, so its DateTime is kReceived plus 61 seconds,
    // checked on the History row below.
    c.receive(frame(u"5678"_s, 'E', 110), 1);                      // Very High: first in the queue
    // Although the Very High alarm sorts ahead, the selected row stays on 1234; first() moves to
    // it explicitly.
    QCOMPARE(c.pending().field(u"AccNo"_s).asString(), u"1234"_s); // selection stays
    c.pending().first();
    QCOMPARE(c.pending().field(u"AccNo"_s).asString(), u"5678"_s);
    const QString desc = c.pending().field(u"EventDesc"_s).asString();
    // Moving the clock 90 seconds on makes the TimeActioned check below read the clock at the
    // moment of filing.
    c.clock.at = kNow.addSecs(90);

    c.w.pending().moComments->setPlainText(u"Police called\nKeyholder on way"_s);
    QTest::mouseClick(c.w.pending().btnAction, Qt::LeftButton);
    QVERIFY(c.s.messages.all().isEmpty());
    QCOMPARE(operatorRows(c.dm()), 1);
    QCOMPARE(c.historyValue(u"OpAction"_s), u"1"_s);
    QCOMPARE(c.historyValue(u"Operator"_s), u"Master"_s);
    // The box's newline is filed as a carriage return plus line feed.
    QCOMPARE(c.historyValue(u"Comments"_s), u"Police called\r\nKeyholder on way"_s);
    QCOMPARE(c.historyValue(u"AccNo"_s), u"5678"_s);
    QCOMPARE(c.historyValue(u"EventCode"_s), u"110"_s);
    QCOMPARE(c.historyValue(u"EventType"_s), u"1"_s);
    QCOMPARE(c.historyValue(u"EventDesc"_s), desc);
    QCOMPARE(c.historyValue(u"EventGroup"_s), u"1"_s); // Fire: Priority Alarm
    QCOMPARE(store::dateTimeFromStored(c.historyValue(u"DateTime"_s)), kReceived.addSecs(61));
    QCOMPARE(store::dateTimeFromStored(c.historyValue(u"TimeActioned"_s)), c.clock.at);

    // The row left the queue and its count; the next event is shown.
    QCOMPARE(c.pending().recordCount(), 1);
    // PriorityCounts is indexed by the priority number, so [1] is the Very High count, updated at
    // once; the label follows only once the event loop turns, hence QTRY.
    QCOMPARE(c.dm().PriorityCounts[1], 0);
    QTRY_COMPARE(c.labels().first(), u"Very High Priority - 000"_s); // once the turn ends
    QVERIFY(c.w.pending().moComments->toPlainText().isEmpty());
    QCOMPARE(c.w.pending().pages()->shownText(u"AccountNo"_s), u"1234"_s);
    QCOMPARE(c.w.pending().DBGrid1->model()->rowCount(), 1);

    c.w.pending().moComments->setPlainText(u"False alarm"_s);
    c.w.pending().btnAction->click();
    QCOMPARE(c.pending().recordCount(), 0);
    QCOMPARE(c.w.pending().lbNoEvents->text(), u"No Pending Alarm Events"_s);
    QVERIFY(!c.w.pending().btnAction->isEnabled());
}

void TestPendingView::unregisteredAccountsAlarmIsActionedAndLogged()
{
    // A panel reporting under a number not entered yet: before the operator,
    // High, filed by Action or Log like any alarm.
    Console c;
    // Neither 9999 nor 9998 is a registered account; both are queued as High, with the text
    // "Unregistered account".
    c.receive(frame(u"9999"_s, 'E', 130));
    c.receive(frame(u"9998"_s, 'E', 130));
    QCOMPARE(c.pending().recordCount(), 2);
    QCOMPARE(c.dm().PriorityCounts[2], 2);
    QCOMPARE(c.pending().field(u"EventText"_s).asString(), u"Unregistered account"_s);
    TMainFrm &w = c.w;
    QVERIFY(!w.pending().PgControl->isHidden());
    QVERIFY(w.pending().btnDelete->isHidden());
    for (QPushButton *b : {w.pending().btnAction, w.pending().btnCancel})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));

    w.pending().moComments->setPlainText(u"Installer gave the wrong number"_s);
    w.pending().btnAction->click();
    QVERIFY(c.s.messages.all().isEmpty());
    QCOMPARE(c.historyValue(u"OpAction"_s), u"1"_s);
    QCOMPARE(c.historyValue(u"Comments"_s), u"Installer gave the wrong number"_s);
    QCOMPARE(c.pending().recordCount(), 1);

    // The answer is taken by the confirmation asked when Log is pressed without comments.
    c.s.messages.confirmAnswers = {true}; // log without comments
    w.pending().btnCancel->click();
    QCOMPARE(c.pending().recordCount(), 0);
    // Two History rows in all: the two operators' filings, none from the processor for these
    // alarms.
    QCOMPARE(count(c.dm(), u"History"_s), 2);
    QCOMPARE(c.dm().PriorityCounts[2], 0);
}

void TestPendingView::unregisteredAccountsAlarmIsHandledInAnotherLanguage_data()
{
    // Whether the alarm's text is stored while the Hungarian table is in use, and whether the
    // stored row is then given Action 2 as an older program would have stored it.
    QTest::addColumn<bool>("storedTranslated");
    QTest::addColumn<bool>("storedUnmarked"); // by a program before the mark
    QTest::newRow("stored in Hungarian, handled in English") << true << false;
    QTest::newRow("stored in English, handled in Hungarian") << false << false;
    QTest::newRow("unmarked, English text, handled in Hungarian") << false << true;
}

void TestPendingView::unregisteredAccountsAlarmIsHandledInAnotherLanguage()
{
    QFETCH(bool, storedTranslated);
    QFETCH(bool, storedUnmarked);
    auto hungarian = std::make_shared<loc::TextTable>();
    hungarian->insert(u"Unregistered account"_s, u"Nem regisztr\u00E1lt \u00FCgyf\u00E9l"_s);
    hungarian->insert(u"No Account Details for this Event"_s, u"Nincs \u00FCgyf\u00E9l"_s);
    // Declared before the Console so it is destroyed after it: the text table is reset to none
    // even if a check fails first.
    const auto restore = qScopeGuard([] { loc::setTextTable(nullptr); });
    Console c;
    loc::setTextTable(storedTranslated ? hungarian : nullptr);
    c.receive(frame(u"9999"_s, 'E', 130));
    if (storedUnmarked) {
        // Rewrites the stored row directly, then refresh() re-reads it into the pending table.
        c.dm().database().exec(u"UPDATE Pending SET Action = 2"_s);
        c.pending().refresh();
    }
    const QString stored = c.pending().field(u"EventText"_s).asString();
    // The stored text is the English one exactly when the alarm was stored without the Hungarian
    // table.
    QCOMPARE(stored == u"Unregistered account"_s, !storedTranslated);

    // The console now shows the other language.
    loc::setTextTable(storedTranslated ? nullptr : hungarian);
    // A language change is sent to the window, and the queue controls are rebuilt under the other
    // table, as after switching languages.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&c.w, &change);
    c.w.pending().UpdateQueueControls();
    TMainFrm &w = c.w;
    QVERIFY(!w.pending().PgControl->isHidden());
    QVERIFY(w.pending().lbNoEvents->isHidden());
    QVERIFY(w.pending().btnDelete->isHidden());
    for (QPushButton *b : {w.pending().btnAction, w.pending().btnCancel, w.pending().btnHistory})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    // Its texts stay as stored.
    QCOMPARE(c.pending().field(u"EventText"_s).asString(), stored);

    w.pending().moComments->setPlainText(u"Installer gave the wrong number"_s);
    w.pending().btnAction->click();
    QVERIFY(c.s.messages.all().isEmpty());
    QCOMPARE(c.pending().recordCount(), 0);
    QCOMPARE(c.historyValue(u"AccNo"_s), u"9999"_s);
    QCOMPARE(c.historyValue(u"Comments"_s), u"Installer gave the wrong number"_s);
}

void TestPendingView::logFilesTheEvent_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("answer");
    // A null `stored` means nothing is filed; `asked` is whether the no-comments confirmation is
    // shown.
    QTest::addColumn<QString>("stored"); // null: nothing filed
    QTest::addColumn<bool>("asked");

    QTest::newRow("with comments") << u"Called keyholder"_s << false
                                   << u"Logged by Operator - \r\nCalled keyholder"_s << false;
    QTest::newRow("two lines") << u"Called keyholder\nNo answer"_s << false
                               << u"Logged by Operator - \r\nCalled keyholder\r\nNo answer"_s
                               << false;
    // Empty or blank comments are asked about; a Yes files the bare "Logged by Operator".
    QTest::newRow("empty, Yes") << QString() << true << u"Logged by Operator"_s << true;
    QTest::newRow("blank, Yes") << u" \n"_s << true << u"Logged by Operator"_s << true;
    QTest::newRow("empty, No") << QString() << false << QString() << true;
}

void TestPendingView::logFilesTheEvent()
{
    QFETCH(QString, typed);
    QFETCH(bool, answer);
    QFETCH(QString, stored);
    QFETCH(bool, asked);
    Console c;
    c.receive(frame(u"1234"_s, 'E', 130));
    // Queued before the click so the confirmation, if asked, takes it; when nothing is asked it is
    // left unused.
    c.s.messages.confirmAnswers << answer;
    c.w.pending().moComments->setPlainText(typed);
    QTest::mouseClick(c.w.pending().btnCancel, Qt::LeftButton);
    QCOMPARE(c.s.messages.questions.isEmpty(), !asked);
    if (asked)
        QCOMPARE(c.s.messages.questions.first(),
                 u"Are you sure you want to log this alarm without any comments"_s);
    if (stored.isNull()) {
        QCOMPARE(operatorRows(c.dm()), 0);
        QCOMPARE(c.pending().recordCount(), 1);
        // Refused for lack of comments, the console turns to page 0, where the comments box is.
        QCOMPARE(c.w.pending().PgControl->currentIndex(), 0);
        return;
    }
    QCOMPARE(operatorRows(c.dm()), 1);
    QCOMPARE(c.historyValue(u"Comments"_s), stored);
    // Log files OpAction 0 where Action files 1, and EventGroup 2 for this High alarm.
    QCOMPARE(c.historyValue(u"OpAction"_s), u"0"_s);
    QCOMPARE(c.historyValue(u"Operator"_s), u"Master"_s);
    QCOMPARE(c.historyValue(u"EventGroup"_s), u"2"_s);
    QCOMPARE(c.pending().recordCount(), 0);
    QCOMPARE(c.dm().PriorityCounts[2], 0);
    QVERIFY(c.w.pending().moComments->toPlainText().isEmpty());
}

void TestPendingView::silenceStopsTheLoop()
{
    Console c;
    // A Very High alarm chimes once and keeps sounding until silenced; silencing plays the closing
    // chime and stops the alarm timer.
    c.receive(frame(u"1234"_s, 'E', 110)); // Very High: loops until silenced
    pipeline::EventProcessor &proc = c.w.station().processor();
    QVERIFY(proc.AlarmSounding());
    QVERIFY(c.w.pending().btnSilence->isEnabled());
    QCOMPARE(played(c.sound), u"SND_NEWEVENT1/13"_s);
    QTest::mouseClick(c.w.pending().btnSilence, Qt::LeftButton);
    QCOMPARE(played(c.sound), u"SND_NEWEVENT1/13 SND_NEWEVENT3/5"_s);
    QVERIFY(!proc.AlarmSounding());
    QVERIFY(!proc.AlmTimer()->isActive());
    QVERIFY(!c.w.pending().btnSilence->isEnabled());
    // The event itself stays for the operator.
    QCOMPARE(c.pending().recordCount(), 1);
    QVERIFY(c.w.pending().btnAction->isEnabled());
}

void TestPendingView::highAlarmSilencesItselfWhenAlmTimerExpires()
{
    Console c;
    // A High alarm runs AlmTimer at 20000 ms; shortening it lets the timeout that silences the
    // alarm come within the test.
    c.receive(frame(u"1234"_s, 'E', 130)); // High: AlmTimer runs
    pipeline::EventProcessor &proc = c.w.station().processor();
    QVERIFY(proc.AlmTimer()->isActive());
    QCOMPARE(proc.AlmTimer()->interval(), 20000);
    QVERIFY(c.w.pending().btnSilence->isEnabled());
    proc.AlmTimer()->setInterval(10); // instead of 20 seconds
    // Silenced by the timer alone: the closing chime plays as with the button, and the button is
    // disabled.
    QTRY_VERIFY(!proc.AlarmSounding());
    QCOMPARE(played(c.sound), u"SND_NEWEVENT2/13 SND_NEWEVENT3/5"_s);
    QVERIFY(!proc.AlmTimer()->isActive());
    QVERIFY(!c.w.pending().btnSilence->isEnabled());
}

void TestPendingView::actionAndLogSilenceFirst_data()
{
    QTest::addColumn<bool>("action");
    QTest::newRow("Action") << true;
    QTest::newRow("Log") << false;
}

void TestPendingView::actionAndLogSilenceFirst()
{
    QFETCH(bool, action);
    Console c;
    c.receive(frame(u"1234"_s, 'E', 110));
    c.receive(frame(u"1234"_s, 'E', 120));
    // Refused for lack of comments, and yet the loop gives way to the chime.
    c.s.messages.confirmAnswers << false;
    (action ? c.w.pending().btnAction : c.w.pending().btnCancel)->click();
    // Two Very High chimes, then the closing chime from the refused Action or Log, whose alarms
    // both stay queued.
    QCOMPARE(played(c.sound), u"SND_NEWEVENT1/13 SND_NEWEVENT1/13 SND_NEWEVENT3/5"_s);
    QVERIFY(!c.w.station().processor().AlarmSounding());
    QVERIFY(!c.w.pending().btnSilence->isEnabled());
    QCOMPARE(c.pending().recordCount(), 2);
}

void TestPendingView::logOffDisablesTheButtonsButKeepsThePages()
{
    Console c;
    c.receive(frame(u"1234"_s, 'E', 110));
    TMainFrm &w = c.w;
    // The comments box is checked along with the four buttons; the static casts give the list one
    // element type.
    for (QWidget *b : {static_cast<QWidget *>(w.pending().btnAction), static_cast<QWidget *>(w.pending().btnCancel),
                       static_cast<QWidget *>(w.pending().btnHistory), static_cast<QWidget *>(w.pending().btnSilence),
                       static_cast<QWidget *>(w.pending().moComments)})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    // Logging off disables the buttons and the comments box but keeps the event's pages shown and
    // the alarm sounding.
    w.session().mnuLogOff->trigger();
    QVERIFY(!w.session().LoggedOn());
    for (QWidget *b : {static_cast<QWidget *>(w.pending().btnAction), static_cast<QWidget *>(w.pending().btnCancel),
                       static_cast<QWidget *>(w.pending().btnHistory), static_cast<QWidget *>(w.pending().btnSilence),
                       static_cast<QWidget *>(w.pending().moComments)})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(!w.pending().PgControl->isHidden());
    QVERIFY(w.pending().lbNoEvents->isHidden());
    QVERIFY(w.pending().btnDelete->isHidden());
    // The alarm keeps sounding for whoever logs on next.
    QVERIFY(w.station().processor().AlarmSounding());
    // Logging on again enables them once more, and the alarm can then be silenced.
    c.s.logOn(u"Master"_s, u"master"_s);
    QVERIFY(w.pending().btnSilence->isEnabled());
    QVERIFY(w.pending().moComments->isEnabled());
}

void TestPendingView::failedAccountLookupNeverOffersDelete()
{
    Console c;
    c.receive(frame(u"1234"_s, 'E', 130));
    TMainFrm &w = c.w;
    QVERIFY(!w.pending().PgControl->isHidden());
    // The account lookup cannot run again (here: its table is out of reach).
    c.dm().database().exec(u"ALTER TABLE Accounts RENAME TO AccountsAway"_s);
    // Opening and closing the account manager makes the console look up the shown account again.
    w.session().AccEdit->trigger(); // the account manager closes: the console looks again
    QVERIFY(!c.s.messages.errors.isEmpty());
    // The message starts with a fixed text and goes on with the lookup's error, which varies, so
    // only its start is compared.
    QVERIFY2(w.pending().lbNoEvents->text().startsWith(
                 u"The account details of this event cannot be read: "_s),
             qPrintable(w.pending().lbNoEvents->text()));
    QVERIFY(w.pending().PgControl->isHidden());
    QVERIFY(w.pending().btnDelete->isHidden());
    for (QPushButton *b : {w.pending().btnAction, w.pending().btnCancel, w.pending().btnHistory})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QCOMPARE(c.pending().recordCount(), 1);

    // Once it can be read again, the alarm is shown as before.
    c.dm().database().exec(u"ALTER TABLE AccountsAway RENAME TO Accounts"_s);
    // UpdateQueueControls looks the account up again, and the alarm is shown as usual now the
    // table is back.
    w.pending().UpdateQueueControls();
    QVERIFY(!w.pending().PgControl->isHidden());
    QVERIFY(w.pending().btnAction->isEnabled());
}

void TestPendingView::deletedAccountsEventCanOnlyBeDeleted()
{
    // No operator is logged on, so the Delete button's dependence on a logon can be seen.
    Console c(false);
    c.receive(frame(u"5678"_s, 'E', 130));
    store::Table &a = *c.dm().tbAccounts;
    QVERIFY(a.findKey(u"5678"_s));
    a.remove();
    // The account manager closes: the console looks at the account again.
    c.dm().qryAccounts->close();
    c.dm().qryAccounts->open();
    c.w.pending().UpdateQueueControls();

    TMainFrm &w = c.w;
    QCOMPARE(w.pending().lbNoEvents->text(), u"No Account Details for this Event"_s);
    QCOMPARE(c.messageColour(), QColor(0xFF, 0x00, 0x00));
    QVERIFY(w.pending().PgControl->isHidden());
    // An event whose account is gone offers only Delete, and only to a logged-on operator.
    QVERIFY(w.pending().btnDelete->isHidden()); // nobody logged on
    c.s.logOn(u"Master"_s, u"master"_s);
    QVERIFY(!w.pending().btnDelete->isHidden());
    QVERIFY(w.pending().btnDelete->isEnabled());
    for (QPushButton *b : {w.pending().btnAction, w.pending().btnCancel, w.pending().btnHistory})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));

    const int history = count(c.dm(), u"History"_s);
    // Delete removes the alarm without filing History, empties its count and shows the green
    // empty-queue message again.
    QTest::mouseClick(w.pending().btnDelete, Qt::LeftButton);
    QCOMPARE(c.pending().recordCount(), 0);
    QCOMPARE(count(c.dm(), u"History"_s), history);
    QCOMPARE(c.dm().PriorityCounts[2], 0);
    QVERIFY(c.s.messages.all().isEmpty());
    QCOMPARE(w.pending().lbNoEvents->text(), u"No Pending Alarm Events"_s);
    QCOMPARE(c.messageColour(), QColor(0x00, 0x80, 0x00));
    QVERIFY(w.pending().btnDelete->isHidden());
}

void TestPendingView::rowColoursByPriority_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("1 Very High") << 1 << QColor(0xFF, 0x33, 0x4B) << QColor(Qt::white);
    QTest::newRow("2 High") << 2 << QColor(0xFF, 0x80, 0x00) << QColor(Qt::white);
    QTest::newRow("3 Medium") << 3 << QColor(0xFF, 0xFF, 0x00) << QColor(Qt::black);
    QTest::newRow("4 Low") << 4 << QColor(0x80, 0xFF, 0x80) << QColor(Qt::black);
    // Priority 5 has no colours of its own: white with black text.
    QTest::newRow("5 Invalid") << 5 << QColor(0xFF, 0xFF, 0xFF) << QColor(Qt::black);
}

void TestPendingView::rowColoursByPriority()
{
    QFETCH(int, priority);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    Console c;
    c.setPriority(u"1234"_s, 130, priority);
    // Very High, it sorts first and is the selected row, drawn in highlight colours; the row under
    // test is row 1.
    c.receive(frame(u"5678"_s, 'E', 110)); // first in the queue: the selected row
    c.receive(frame(u"1234"_s, 'E', 130), 1);
    c.show();
    QTableView *grid = c.w.pending().DBGrid1;
    QCOMPARE(c.pending().recNo(), 0);
    for (int column = 0; column < 3; ++column) {
        QVERIFY2(near(cellColour(grid, 1, column), background),
                 qPrintable(cellColour(grid, 1, column).name()));
        // Every column of the row takes the priority's background and text colour.
        QVERIFY(cellHasInk(grid, 1, column, text));
    }
}

void TestPendingView::selectedRowKeepsSelectionColours()
{
    Console c;
    c.receive(frame(u"1234"_s, 'E', 453)); // Low
    c.receive(frame(u"1234"_s, 'E', 454), 1);
    c.show();
    QTableView *grid = c.w.pending().DBGrid1;
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    // Guards the test: were the highlight equal to the Low colour, the checks below could not tell
    // the rows apart.
    QVERIFY(!near(highlight, QColor(0x80, 0xFF, 0x80)));
    QVERIFY(near(cellColour(grid, 0, 2), highlight));
    QVERIFY(near(cellColour(grid, 1, 2), QColor(0x80, 0xFF, 0x80)));
    // Also while another control has the focus.
    c.w.pending().moComments->setFocus();
    QVERIFY(near(cellColour(grid, 0, 2), highlight));
    // Selecting row 1 moves the highlight, and row 0 returns to its Low colour.
    grid->selectRow(1);
    QVERIFY(near(cellColour(grid, 1, 2), highlight));
    QVERIFY(near(cellColour(grid, 0, 2), QColor(0x80, 0xFF, 0x80)));
}

void TestPendingView::priorityFiveIsCountedButNotShown()
{
    Console c;
    // Priority 5 is counted in PriorityCounts[5] but has no label; the event page shows "Invalid".
    c.setPriority(u"1234"_s, 130, 5);
    c.receive(frame(u"1234"_s, 'E', 130));
    QCOMPARE(c.dm().PriorityCounts[5], 1);
    QCOMPARE(c.labels(), (QStringList{u"Very High Priority - 000"_s, u"High Priority - 000"_s,
                                      u"Medium Priority - 000"_s, u"Low Priority - 000"_s}));
    QCOMPARE(c.w.pending().pages()->shownText(u"Pending.Priority"_s), u"Invalid"_s);
    // Counted afresh at the next start.
    c.s.stop();
    c.s.start();
    QCOMPARE(c.s.dm().PriorityCounts[5], 1);
    QCOMPARE(c.s.dm().PriorityCounts[2], 0);
}

void TestPendingView::gridAndCursorMoveTogether()
{
    Console c;
    c.receive(frame(u"1234"_s, 'E', 110));
    c.receive(frame(u"5678"_s, 'E', 130), 1);
    c.receive(frame(u"1234"_s, 'E', 453), 2);
    c.show();
    QTableView *grid = c.w.pending().DBGrid1;
    // The grid's current row follows the table cursor, here row 0.
    QCOMPARE(grid->currentIndex().row(), 0);
    const QRect row2 = grid->visualRect(grid->model()->index(1, 1));
    // A mouse click on row 1 moves the table cursor there, and the pages show that account.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row2.center());
    QCOMPARE(c.pending().recNo(), 1);
    QCOMPARE(c.w.pending().pages()->shownText(u"Name"_s), u"Garage"_s);
    // The vertical header marks only the current row, with a triangle.
    QCOMPARE(grid->model()->headerData(1, Qt::Vertical).toString(), u"\u25B8"_s);
    QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), QString());

    // A new alarm ahead of it leaves the operator's row selected.
    c.receive(frame(u"5678"_s, 'E', 100), 3);
    QCOMPARE(c.pending().field(u"AccNo"_s).asString(), u"5678"_s);
    QCOMPARE(c.pending().field(u"EventCode"_s).asInteger(), 130);
    QCOMPARE(grid->currentIndex().row(), c.pending().recNo());
    QVERIFY(grid->selectionModel()->isRowSelected(c.pending().recNo(), {}));

    // Action files the selected row, not the first one.
    c.w.pending().moComments->setPlainText(u"Checked"_s);
    c.w.pending().btnAction->click();
    QCOMPARE(c.historyValue(u"EventCode"_s), u"130"_s);
    QCOMPARE(grid->currentIndex().row(), c.pending().recNo());
    // Filing one of the four rows leaves three in the grid.
    QCOMPARE(grid->model()->rowCount(), 3);
}

void TestPendingView::cursorBeyondTheFirstBatchIsShown()
{
    Console c;
    store::Database &db = c.dm().database();
    {
        // The 700 rows are inserted in one committed write under the store's write lock; refresh()
        // then makes the pending table read them.
        store::WriteScope scope(db);
        db.ensureWriteLock();
        for (int i = 0; i < 700; ++i)
            db.exec(u"INSERT INTO Pending (ID, DateTime, Priority, AccNo, EventDesc) "
                    u"VALUES (?, ?, 2, '1234', ?)"_s,
                    {i + 1, store::dateTimeToStored(kReceived.addSecs(i)), u"Event %1"_s.arg(i)});
        scope.commit();
    }
    c.pending().refresh();
    QTableView *grid = c.w.pending().DBGrid1;
    // Handed to the grid in batches, not all at once.
    QCOMPARE(grid->model()->rowCount(), console::PendingModel::kBatch);
    QVERIFY(c.pending().moveTo(600));
    QCOMPARE(grid->currentIndex().row(), 600);
    QCOMPARE(grid->currentIndex().siblingAtColumn(2).data().toString(), u"Event 600"_s);
    QVERIFY(grid->model()->rowCount() > 600);
}

void TestPendingView::failedActionLeavesNeitherHistoryNorALostAlarm()
{
    Console c;
    c.receive(frame(u"1234"_s, 'E', 130));
    store::Table &pending = c.pending();
    // The table's own beforeDelete handler is kept so it can be put back after the failing one.
    const auto hook = pending.beforeDelete;
    // A failing delete stands for a store error during filing: the History row must not stay
    // either.
    pending.beforeDelete = [](store::Table &) { throw store::EStoreError(u"Disk full"_s); };
    const int history = count(c.dm(), u"History"_s);
    c.w.pending().moComments->setPlainText(u"Police called"_s);
    c.w.pending().btnAction->click();
    QCOMPARE(c.s.messages.errors, QStringList{u"Disk full"_s});
    QCOMPARE(count(c.dm(), u"History"_s), history);
    // The History table the console holds is checked too, so a row rolled back in the store but
    // left in memory also fails.
    QCOMPARE(c.dm().tbHistory->recordCount(), history);
    QCOMPARE(pending.recordCount(), 1);
    QCOMPARE(count(c.dm(), u"Pending"_s), 1);
    QCOMPARE(c.dm().PriorityCounts[2], 1);
    // The operator's text is still there for the next try.
    QCOMPARE(c.w.pending().moComments->toPlainText(), u"Police called"_s);

    // With the handler restored, the same Action files the alarm.
    pending.beforeDelete = hook;
    c.w.pending().btnAction->click();
    QCOMPARE(operatorRows(c.dm()), 1);
    QCOMPARE(pending.recordCount(), 0);
    QCOMPARE(c.dm().PriorityCounts[2], 0);
}

void TestPendingView::historyOpensTheAccountsHistory()
{
    Console c;
    c.receive(frame(u"1234"_s, 'E', 110));
    // The 'R' 130 is filed to History by the processor, giving the account one History row.
    c.receive(frame(u"1234"_s, 'R', 130), 1); // logged by the system
    QString caption;
    int rows = -1;
    bool sounding = true;
    // A timer polls every 5 ms for the history viewer as the active modal widget, records its
    // title, row count and the alarm state, and rejects it, so the click can return.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&]() {
        auto *viewer = qobject_cast<reports::THistoryFrm *>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        caption = viewer->windowTitle();
        rows = viewer->model()->rowCount();
        sounding = c.w.station().processor().AlarmSounding();
        viewer->reject();
    });
    closer.start();
    QTest::mouseClick(c.w.pending().btnHistory, Qt::LeftButton);
    QCOMPARE(caption, u"Customer History: Account No 1234 (Bakery)"_s);
    QCOMPARE(rows, 1);
    QVERIFY(!sounding); // silenced before the viewer opened
    // After the viewer closes, the history query is closed and the pending alarm stays queued.
    QVERIFY(!c.dm().qryHistory->isOpen());
    QCOMPARE(c.pending().recordCount(), 1);
    QVERIFY(c.s.messages.all().isEmpty());
}

void TestPendingView::specialOpensTheInstructionsDocument()
{
    Console c;
    QStringList opened;
    // The opener only records targets; the scope guard puts back an empty opener even when a check
    // fails.
    console::SetShellOpener([&opened](const QString &target) { opened << target; });
    const auto restore = qScopeGuard([] { console::SetShellOpener({}); });
    c.dm().database().exec(
        u"UPDATE Accounts SET SpecialOpts = '/srv/instructions/bakery.pdf' WHERE AccountNo = '1234'"_s);
    c.receive(frame(u"1234"_s, 'E', 130));
    c.receive(frame(u"5678"_s, 'E', 453), 1);
    c.show();
    console::ClickableText *special = c.w.pending().pages()->DBText44;
    QCOMPARE(special->text(), u"/srv/instructions/bakery.pdf"_s);
    QTest::mouseClick(special, Qt::LeftButton);
    QCOMPARE(opened, QStringList{u"/srv/instructions/bakery.pdf"_s});
    // An account without a document opens nothing.
    QVERIFY(c.pending().moveTo(1));
    QCOMPARE(c.w.pending().pages()->shownText(u"AccountNo"_s), u"5678"_s);
    QTest::mouseClick(special, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
}

void TestPendingView::queueOfEveryPriority()
{
    // A morning's queue: rows in priority order, each in its colours. With
    // QUORVEL_SCREENSHOT_DIR set, the console is saved there as pictures.
    Console c;
    store::Table &a = *c.dm().tbAccounts;
    QVERIFY(a.findKey(u"1234"_s));
    a.edit();
    a.field(u"Address1"_s).setValue(u"12 Market Street"_s);
    a.field(u"Address2"_s).setValue(u"Old Town"_s);
    a.field(u"Postcode"_s).setValue(u"AB1 2CD"_s);
    a.field(u"TelNo"_s).setValue(u"01234 567890"_s);
    a.field(u"Email"_s).setValue(u"shop@bakery.test"_s);
    a.field(u"Notes"_s).setValue(u"Rear yard gate sticks. Dog on premises at night."_s);
    a.field(u"SpecialOpts"_s).setValue(u"/srv/instructions/1234.pdf"_s);
    a.field(u"PoliceNo"_s).setValue(u"PC 4711"_s);
    a.field(u"Password"_s).setValue(u"crumb"_s);
    a.post();
    // Codes 137 and 131 become Medium and 152 becomes 5, so the nine alarms make two of each
    // priority 1 to 4 and one of 5.
    c.setPriority(u"1234"_s, 137, 3); // Tamper as Medium
    c.setPriority(u"5678"_s, 131, 3);
    c.setPriority(u"5678"_s, 152, 5);
    const QList<QPair<QString, int>> events{
        {frame(u"1234"_s, 'E', 130), 0},        {frame(u"5678"_s, 'E', 453), 2},
        {frame(u"1234"_s, 'E', 110, 1, 7), 5},  {frame(u"5678"_s, 'E', 131, 2, 3), 9},
        {frame(u"1234"_s, 'E', 137, 1, 5), 12}, {frame(u"5678"_s, 'E', 454), 15},
        {frame(u"1234"_s, 'E', 120, 0, 0), 21}, {frame(u"5678"_s, 'E', 152, 1, 2), 25},
        {frame(u"5678"_s, 'E', 134, 1, 9), 30}};
    for (const auto &[data, minutes] : events)
        c.receive(data, minutes);
    // first() puts the cursor on the top row, which is drawn highlighted.
    c.pending().first();
    c.show();
    QTableView *grid = c.w.pending().DBGrid1;
    QCOMPARE(grid->model()->rowCount(), events.size());
    QList<int> priorities;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const int p =
            grid->model()->index(row, 0).data(console::PendingModel::PriorityRole).toInt();
        priorities << p;
        // Row 0 is skipped since it is selected and drawn in highlight colours.
        if (row > 0)
            QVERIFY(near(cellColour(grid, row, 2), console::PriorityColours(p).background));
    }
    // The grid is ordered by priority first, whatever the arrival order.
    QCOMPARE(priorities, (QList<int>{1, 1, 2, 2, 3, 3, 4, 4, 5}));
    QCOMPARE(c.labels(), (QStringList{u"Very High Priority - 002"_s, u"High Priority - 002"_s,
                                      u"Medium Priority - 002"_s, u"Low Priority - 002"_s}));
    QCOMPARE(c.dm().PriorityCounts[5], 1);

    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    // Without a directory set, the test stops after its checks and writes no images.
    if (dir.isEmpty())
        return;
    QVERIFY(c.w.grab().save(dir + u"/console-notes.png"_s));
    c.w.pending().PgControl->setCurrentIndex(console::AccountPages::CustomerDetails);
    c.w.pending().moComments->setPlainText(u"Keyholder Ann informed, on her way"_s);
    QVERIFY(c.w.grab().save(dir + u"/console-customer.png"_s));
    c.w.pending().PgControl->setCurrentIndex(console::AccountPages::Keyholders);
    QVERIFY(c.w.grab().save(dir + u"/console-keyholders.png"_s));
}

void TestPendingView::alarmInABurstIsShownBeforeTheBurstEnds()
{
    // A receiver hands over a long burst without waiting: an alarm at its
    // head is painted in the operator's grid while the rest is still being
    // stored.
    Console c;
    c.show();
    // 6000 frames, so a paint before the last is stored shows the grid being updated while intake
    // is still running.
    const int frames = 6000; // longer than a few slices of intake, even on a fast machine
    QTcpSocket rx;
    rx.connectToHost(QHostAddress::LocalHost, c.s.port());
    QVERIFY(rx.waitForConnected(5000));
    int acks = 0;
    // Each 0x06 byte read back is counted as an acknowledgement; the test waits until every frame
    // has one.
    connect(&rx, &QTcpSocket::readyRead, &rx, [&] { acks += int(rx.readAll().count('\x06')); });
    QAbstractItemModel *grid = c.w.pending().DBGrid1->model();
    int storedWhenPainted = -1;
    PaintWatch watch([&] {
        // At the first paint with a row in the grid, the number of Comms rows already stored is
        // recorded once.
        if (storedWhenPainted < 0 && grid->rowCount() > 0) {
            store::Statement q = c.dm().database().exec(u"SELECT COUNT(*) FROM Comms"_s);
            storedWhenPainted = q.next() ? q.value(0).toInt() : -1;
        }
    });
    c.w.pending().DBGrid1->viewport()->installEventFilter(&watch);

    // Each frame is sent as "5011 " plus the event, ending with 0x14; one Very High alarm heads
    // the burst.
    QByteArray burst = "5011 " + frame(u"1234"_s, 'E', 110).toLatin1() + '\x14';
    for (int i = 1; i < frames; ++i)
        burst += "5011 " + frame(u"1234"_s, 'E', 602, 0, 0).toLatin1() + '\x14';
    rx.write(burst);
    QTRY_COMPARE_WITH_TIMEOUT(acks, frames, 120000);
    // At least the alarm's own row but fewer than all: the grid was painted before the burst's
    // end.
    QVERIFY2(storedWhenPainted >= 1 && storedWhenPainted < frames,
             qPrintable(QString::number(storedWhenPainted)));
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(c.dm().PriorityCounts[1], 1);
}

void TestPendingView::alarmHandledAtOneConsoleOnly()
{
    if (!testengine::onServer())
        QSKIP("several consoles share a store on a server only");
    Console a;
    // Anna is added at console a, since both consoles use the same store.
    a.s.addOperator(u"Anna"_s, u"anna"_s, u"EADP"_s);
    // A second station on console a's store, started and logged on as Anna.
    StationFixture b(a.s.storeLocation());
    b.start();
    b.logOn(u"Anna"_s, u"anna"_s);
    store::Table &seen = *b.dm().tbPending;

    // Alarms stored at one console are in front of the other's operator,
    // counted and sounding there.
    a.receive(frame(u"1234"_s, 'E', 130));
    a.receive(frame(u"5678"_s, 'E', 130));
    QCOMPARE(a.pending().recordCount(), 2);
    // QTRY waits for the notices between consoles, here up to 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(seen.recordCount(), 2, 10000);
    QCOMPARE(b.dm().PriorityCounts[2], 2);
    QVERIFY(b.station().processor().AlarmSounding());
    QTRY_COMPARE(b.w().pending().lbAlmCount[1]->text(), u"High Priority - 002"_s);
    QVERIFY(b.w().pending().btnAction->isEnabled());

    // Filed at the first console: gone from the other's queue, its count and
    // its sound.
    a.pending().first();
    // The filed row's ID is kept to check it is no longer held at console b.
    const qint64 filed = a.pending().currentRowId();
    a.w.pending().moComments->setPlainText(u"Police called"_s);
    QElapsedTimer followed;
    followed.start();
    a.w.pending().btnAction->click();
    QCOMPARE(a.pending().recordCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(seen.recordCount(), 1, 10000);
    qInfo("the other console's queue followed in %lld ms", followed.elapsed());
    QVERIFY(!seen.holds(filed));
    QCOMPARE(b.dm().PriorityCounts[2], 1);
    // Once one alarm is filed at a, b stops sounding and its High count drops to 1.
    QVERIFY(!b.station().processor().AlarmSounding());
    QTRY_COMPARE(b.w().pending().lbAlmCount[1]->text(), u"High Priority - 001"_s);

    // While the first console's operator is filing the other alarm, the
    // second operator is told who handles it, and nothing is written.
    b.messages.clear();
    b.w().pending().moComments->setPlainText(u"Called the keyholder"_s);
    {
        // Console a holds the claim on the alarm for the block's lifetime; b's Action meanwhile is
        // refused with a warning naming Master.
        const store::AlarmClaim filing(a.dm());
        QVERIFY(filing.taken());
        b.w().pending().btnAction->click();
    }
    QCOMPARE(b.messages.warnings,
             QStringList{u"This alarm is being handled at another console by Master"_s});
    QCOMPARE(seen.recordCount(), 1);
    QCOMPARE(operatorRows(a.dm()), 1);

    // Filed there after all: an Action pressed here before this console
    // heard of it files nothing, and says by whom it was handled.
    a.w.pending().moComments->setPlainText(u"Keyholder on the way"_s);
    a.w.pending().btnAction->click();
    QCOMPARE(a.pending().recordCount(), 0);
    b.messages.clear();
    // b presses Action on an alarm it has not yet heard has gone; it is told by whom the alarm was
    // handled.
    b.w().pending().btnAction->click();
    QCOMPARE(b.messages.warnings,
             QStringList{u"This alarm has already been handled by Master"_s});
    QTRY_COMPARE_WITH_TIMEOUT(seen.recordCount(), 0, 10000);
    QCOMPARE(b.dm().PriorityCounts[2], 0);
    QTRY_COMPARE(b.w().pending().lbNoEvents->text(), u"No Pending Alarm Events"_s);
    QCOMPARE(operatorRows(a.dm()), 2);
    // Nothing is filed by Anna, and her typed comments stay in b's box.
    QCOMPARE(value(a.dm(), u"SELECT COUNT(*) FROM History WHERE Operator = 'Anna'"_s).toInt(), 0);
    // The second operator's comments stay in the box, unfiled.
    QCOMPARE(b.w().pending().moComments->toPlainText(), u"Called the keyholder"_s);
}

void TestPendingView::alarmFiledWhileRefusedSaysWhoFiledIt()
{
    if (!testengine::onServer())
        QSKIP("several consoles share a store on a server only");
    Console a;
    a.s.addOperator(u"Anna"_s, u"anna"_s, u"EADP"_s);
    StationFixture b(a.s.storeLocation());
    b.start();
    b.logOn(u"Anna"_s, u"anna"_s);
    a.receive(frame(u"1234"_s, 'E', 130));
    QTRY_COMPARE_WITH_TIMEOUT(b.dm().tbPending->recordCount(), 1, 10000);

    // Both operators press Action at once: the second console is refused
    // the claim, and the first files the alarm and lets go before the
    // second asks who holds it.
    auto filing = std::make_unique<store::AlarmClaim>(a.dm());
    QVERIFY(filing->taken());
    int refused = 0;
    // Called when b's claim is refused: a files the alarm and drops its claim before b asks who
    // holds it.
    store::AlarmClaim::setRefusedHookForTests([&] {
        ++refused;
        a.w.pending().moComments->setPlainText(u"Police called"_s);
        a.w.pending().btnAction->click();
        filing.reset();
    });
    // The hook is removed even if a check fails, since the hook stays set for the whole process.
    const auto noHook = qScopeGuard([] { store::AlarmClaim::setRefusedHookForTests({}); });
    b.messages.clear();
    b.w().pending().moComments->setPlainText(u"Called the keyholder"_s);
    b.w().pending().btnAction->click();

    QCOMPARE(refused, 1);
    QCOMPARE(a.pending().recordCount(), 0);
    // b is told the alarm is already handled by Master, not that it is being handled.
    QCOMPARE(b.messages.warnings, QStringList{u"This alarm has already been handled by Master"_s});
    QCOMPARE(operatorRows(a.dm()), 1);
    QCOMPARE(value(a.dm(), u"SELECT COUNT(*) FROM History WHERE Operator = 'Anna'"_s).toInt(), 0);
}

void TestPendingView::silencingFollowsTheStationsSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("otherStillSounds");
    QTest::newRow("per console (the default)") << QString() << true;
    QTest::newRow("at every console") << u"1"_s << false;
}

void TestPendingView::silencingFollowsTheStationsSetting()
{
    QFETCH(QString, setting);
    QFETCH(bool, otherStillSounds);
    if (!testengine::onServer())
        QSKIP("several consoles share a store on a server only");
    Console a;
    StationFixture b(a.s.storeLocation());
    // An empty setting is the default; console b gets the value before it starts.
    if (!setting.isEmpty())
        b.setSetting(u"Console"_s, u"Silence At Every Console"_s, setting);
    b.start();
    b.logOn(u"Master"_s, u"master"_s);
    // Console a is already running, so the setting is written into its live settings instead.
    a.s.station().settings().SilenceAtEveryConsole = setting;

    a.receive(frame(u"1234"_s, 'E', 130));
    QTRY_VERIFY_WITH_TIMEOUT(b.station().processor().AlarmSounding(), 10000);
    QVERIFY(a.s.station().processor().AlarmSounding());
    a.w.pending().btnSilence->click();
    QVERIFY(!a.s.station().processor().AlarmSounding());
    if (otherStillSounds) {
        // A fixed wait, since nothing should arrive: a silence notice that wrongly came would have
        // come by now.
        QTest::qWait(500); // what would have come has come
        QVERIFY(b.station().processor().AlarmSounding());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!b.station().processor().AlarmSounding(), 10000);
    }
    // The alarm itself stays in both queues.
    QCOMPARE(b.dm().tbPending->recordCount(), 1);
}

void TestPendingView::consoleCutOffReadsWhatItMissed()
{
    if (!testengine::onServer())
        QSKIP("several consoles share a store on a server only");
    Console a;
    StationFixture b(a.s.storeLocation());
    b.start();
    b.logOn(u"Master"_s, u"master"_s);
    a.receive(frame(u"1234"_s, 'E', 130));
    QTRY_COMPARE_WITH_TIMEOUT(b.dm().tbPending->recordCount(), 1, 10000);

    // The other console's connection is cut; while it is away one alarm is
    // filed and two more come in. Nothing it missed is announced again.
    const QVariant pid = [&] {
        store::Statement q = b.dm().database().exec(u"SELECT pg_backend_pid()"_s);
        return q.next() ? q.value(0) : QVariant();
    }();
    // Console a ends that process, cutting console b off from the store.
    a.dm().database().exec(u"SELECT pg_terminate_backend(?)"_s, {pid});
    a.w.pending().moComments->setPlainText(u"Police called"_s);
    a.w.pending().btnAction->click();
    a.receive(frame(u"5678"_s, 'E', 130));
    a.receive(frame(u"5678"_s, 'E', 110));

    // Console b holds the two new alarms but not the filed one, is connected again, and its counts
    // and History match a's.
    QTRY_COMPARE_WITH_TIMEOUT(b.dm().tbPending->recordCount(), 2, 15000);
    QVERIFY(!b.dm().database().isReconnecting());
    QTRY_COMPARE(b.dm().PriorityCounts, a.dm().PriorityCounts);
    QCOMPARE(b.dm().tbHistory->recordCount(), a.dm().tbHistory->recordCount());
    // And it follows again as before.
    a.receive(frame(u"1234"_s, 'E', 130));
    QTRY_COMPARE_WITH_TIMEOUT(b.dm().tbPending->recordCount(), 3, 10000);
    QCOMPARE(b.dm().PriorityCounts, a.dm().PriorityCounts);
}

void TestPendingView::strangersNoticesAreNotBelieved()
{
    if (!testengine::onServer())
        QSKIP("several consoles share a store on a server only");
    Console a;
    StationFixture b(a.s.storeLocation());
    // Console b silences when another console silences, so a believed silence notice would show
    // here.
    b.setSetting(u"Console"_s, u"Silence At Every Console"_s, u"1"_s);
    b.start();
    b.logOn(u"Master"_s, u"master"_s);
    store::Table &queue = *b.dm().tbPending;
    // Very High: sounds until silenced, however long the test takes.
    a.receive(frame(u"1234"_s, 'E', 110));
    // The 'R' 130 is logged to History by the processor, giving the stranger a History row to name
    // in its deletion notice.
    a.receive(frame(u"1234"_s, 'R', 130)); // logged
    QTRY_COMPARE_WITH_TIMEOUT(queue.recordCount(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(b.dm().tbHistory->recordCount(), a.dm().tbHistory->recordCount(),
                              10000);
    QVERIFY(b.station().processor().AlarmSounding());
    // The queued alarm's row ID and the newest History rowid are what the stranger's notices name.
    const qint64 alarm = a.pending().currentRowId();
    const qint64 filed = value(a.dm(), u"SELECT MAX(rowid) FROM History"_s).toLongLong();
    const int historyRows = b.dm().tbHistory->recordCount();
    // The number of sounds played at a is recorded to check that nothing the stranger sends makes
    // a play.
    const int sounds = a.sound.played().size();

    {
        // The stranger's notices go to the same channels the consoles listen on, naming real and
        // invented rows, and it is dropped at the end of the block.
        Stranger stranger(a.s.storeLocation());
        stranger.notify(u"quorvel_pending"_s, u"D %1 2 2"_s.arg(alarm));
        stranger.notify(u"quorvel_pending"_s, u"I 424242 77 1"_s);
        stranger.notify(u"quorvel_pending"_s, u"U 424243 77 1"_s);
        stranger.notify(u"quorvel_history"_s, u"D %1"_s.arg(filed));
        stranger.notify(u"quorvel_silence"_s);
        // What does not read as an announcement at all.
        for (const QString &garbage :
             {u"D"_s, u"I  5"_s, u"D 99999999999999999999999999 1"_s, u"D -1"_s, u"D +1"_s,
              u"I 1\u0663 1"_s, u"\u00C9 1"_s, u"X 1 1"_s, u"D 0x1"_s, QString(7999, u'9'),
              u"I "_s + QString(7990, u'1')})
            stranger.notify(u"quorvel_pending"_s, garbage);
        stranger.notify(u"quorvel_accounts"_s, u"U 1 \u00FCgyf\u00E9l"_s);
    }
    // A change of this station's own, heard after those.
    a.addAccount(u"4321"_s, u"Florist"_s);
    QTRY_COMPARE_WITH_TIMEOUT(b.dm().tbAccounts->recordCount(), 3, 10000);

    // The queue, counts, History and sound at b and a are as before the stranger's notices.
    QCOMPARE(queue.recordCount(), 1);
    QVERIFY(queue.holds(alarm));
    QVERIFY(!queue.holds(424242));
    QCOMPARE(b.dm().PriorityCounts, a.dm().PriorityCounts);
    QCOMPARE(b.dm().tbHistory->recordCount(), historyRows);
    QVERIFY(b.station().processor().AlarmSounding());
    QCOMPARE(a.sound.played().size(), sounds);

    // A real silence still silences the other console, each time.
    a.s.station().settings().SilenceAtEveryConsole = u"1"_s;
    QVERIFY(a.s.station().processor().AlarmSounding());
    a.w.pending().btnSilence->click();
    QTRY_VERIFY_WITH_TIMEOUT(!b.station().processor().AlarmSounding(), 10000);
    // A new Very High alarm makes b sound again, and a second silence stops it again.
    a.receive(frame(u"5678"_s, 'E', 110));
    QTRY_VERIFY_WITH_TIMEOUT(b.station().processor().AlarmSounding(), 10000);
    QVERIFY(a.s.station().processor().AlarmSounding());
    a.w.pending().btnSilence->click();
    QTRY_VERIFY_WITH_TIMEOUT(!b.station().processor().AlarmSounding(), 10000);

    // A console started after those silences follows only later ones.
    StationFixture c(a.s.storeLocation());
    c.setSetting(u"Console"_s, u"Silence At Every Console"_s, u"1"_s);
    c.start();
    a.receive(frame(u"5678"_s, 'E', 110));
    QTRY_VERIFY_WITH_TIMEOUT(c.station().processor().AlarmSounding(), 10000);
    // A bare silence notice from a's own connection, sent with no button pressed, leaves c
    // sounding; c's four accounts show it has caught up past the notice.
    a.dm().database().notify(u"quorvel_silence"_s);
    a.addAccount(u"8765"_s, u"Chemist"_s);
    QTRY_COMPARE_WITH_TIMEOUT(c.dm().tbAccounts->recordCount(), 4, 10000);
    QVERIFY(c.station().processor().AlarmSounding());
}

QTEST_MAIN(TestPendingView)
#include "tst_pendingview.moc"
