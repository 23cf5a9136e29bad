// The notice list and the notice area of the main window: counted per kind
// and source, a flood of sources summarised, bounded; the status bar's alarm
// notice until it is seen; texts rendered in the language in use.
#include "console/noticepanel.h"
#include "console/pendingpanel.h"
#include "console/statusbar.h"
#include "console/tmainfrm.h"
#include "core/clock.h"
#include "core/notices.h"
#include "linguist.h"
#include "localization/format.h"
#include "localization/langfile.h"
#include "localization/langresource.h"
#include "localization/localizer.h"
#include "localization/texts.h"
#include "localization/ui/localizerui.h"
#include "station/station.h"
#include "support/langfixture.h"
#include "support/stationfixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using core::Notice;
using core::NoticeLevel;
using core::Notices;

namespace {

// The fixed instant each test starts from; init puts the clock back here, so every time in the
// list is an offset from it.
const QDateTime kStart(QDate(2026, 3, 9), QTime(14, 5, 3));

// A clock that moves only when a test sets at. init installs it through core::setClock, so each
// firstSeen and lastSeen a notice records can be predicted.
class FixedClock : public core::Clock
{
public:
    QDateTime now() const override { return at; }
    QDateTime at = kStart;
};

// Wraps a fixed text as a NoticeText. The lambda holds its own copy of text, so the caller's
// string may go out of scope before the notice renders.
core::NoticeText says(const QString &text)
{
    return [text]() { return text; };
}

// The summary renderer for unregistered transmitters is called with the number of summarised
// sources. It looks its template up through loc::text on each render, so a text table installed
// later changes the summary too.
core::NoticeSummary unknownTransmitters()
{
    return [](int n) {
        return loc::format(loc::text("%d more unregistered IP transmitters: their messages are "
                                     "refused (DUH)."),
                           {n});
    };
}

// Raises the dc09.unknown kind for source "Tx<i>" with its own text. The shared summary renderer
// is passed along so that a flood of such sources can be folded into one entry.
void raiseUnknown(Notices &notices, int i, NoticeLevel level = NoticeLevel::Warning)
{
    const QString source = u"Tx%1"_s.arg(i);
    notices.raise(u"dc09.unknown"_s, source, level, says(source + u" is not registered"_s),
                  unknownTransmitters());
}

// Returns the sources of all entries in list order, newest first, for compact comparisons.
QStringList sources(const Notices &notices)
{
    QStringList out;
    for (const Notice &n : notices.entries())
        out << n.source;
    return out;
}

// Compiles the Hungarian translation source under QUORVEL_SOURCE_DIR into language-file bytes,
// using the built-in language list as the store. The result is empty when the source cannot be
// opened, and the screenshot test rejects that.
QByteArray shippedHungarian()
{
    QFile ts(qEnvironmentVariable("QUORVEL_SOURCE_DIR") +
             u"/localization/translations/quorvel-monitor_hu.ts"_s);
    if (!ts.open(QIODevice::ReadOnly))
        return {};
    loc::TLocStorage store;
    loc::TLangFile::readNative(loc::TLangResource::load(loc::builtin::langsResource(), 0), &store);
    return langtool::compileTs(store, ts.readAll()).file;
}

} // namespace

// Every slot runs between init and cleanup and shares m_clock and the process-wide core::notices()
// list with the main window.
class TstNotices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // The list.
    void countedPerKindAndSourceNewestFirst();
    void floodOfSourcesIsOneSummary_data();
    void floodOfSourcesIsOneSummary();
    void floodEbbsAndResolvedSummaryStartsAgain();
    void trimDropsResolvedFirstAndAlarmsLast();
    void unseenAlarms();
    void alarmRaisedOncePerAlarm_data();
    void alarmRaisedOncePerAlarm();
    void changedOncePerTurn();

    // The main window.
    void areaListsNoticesAndTakesNoFocus();
    void statusBarShowsAnAlarmUntilSeen_data();
    void statusBarShowsAnAlarmUntilSeen();
    void languageSwitchRendersNoticesAgain();
    void screenshots();

private:
    FixedClock m_clock;
};

// Resets the time before the clock is installed and empties the global list, so no entry or time
// from an earlier test leaks in.
void TstNotices::init()
{
    m_clock.at = kStart;
    core::setClock(&m_clock);
    core::notices().clear();
}

// Runs the pending event-loop turn after clearing, so queued changed signals reach any window
// before the clock is removed. The text table is reset so a failed language test leaves no
// translations behind.
void TstNotices::cleanup()
{
    core::notices().clear();
    QCoreApplication::processEvents();
    core::setClock(nullptr);
    loc::setTextTable(nullptr);
}

void TstNotices::countedPerKindAndSourceNewestFirst()
{
    Notices n;
    n.raise(u"receiver.offline"_s, u"R1"_s, NoticeLevel::Alarm, says(u"R1 offline"_s));
    m_clock.at = kStart.addSecs(10);
    n.raise(u"receiver.offline"_s, u"R2"_s, NoticeLevel::Alarm, says(u"R2 offline"_s));
    n.raise(u"link.error"_s, u"R1"_s, NoticeLevel::Warning, says(u"R1 error"_s));
    // R2 and link.error were raised in the same second, and the later raise is listed first, so
    // ties between equal times follow raise order, newest first.
    QCOMPARE(sources(n), (QStringList{u"R1"_s, u"R2"_s, u"R1"_s}));
    QCOMPARE(n.entries().front().kind, u"link.error"_s);

    // Raised again: counted, last seen now, and first in the list.
    m_clock.at = kStart.addSecs(70);
    // Two raises 70 seconds in move the R1 receiver.offline entry back to the front. Its count
    // goes from 1 to 3, while its firstSeen stays at kStart.
    n.raise(u"receiver.offline"_s, u"R1"_s, NoticeLevel::Alarm, says(u"R1 still offline"_s));
    n.raise(u"receiver.offline"_s, u"R1"_s, NoticeLevel::Alarm, says(u"R1 still offline"_s));
    QCOMPARE(n.entries().size(), size_t(3));
    const Notice &r1 = n.entries().front();
    QCOMPARE(r1.kind, u"receiver.offline"_s);
    QCOMPARE(r1.source, u"R1"_s);
    QCOMPARE(r1.count, 3);
    QCOMPARE(r1.firstSeen, kStart);
    QCOMPARE(r1.lastSeen, kStart.addSecs(70));
    // The rendered text is the one passed by the newest raise, not the first.
    QCOMPARE(r1.render(), u"R1 still offline"_s);
    // The other source of the same kind keeps its own separate count of 1.
    QCOMPARE(n.find(u"receiver.offline"_s, u"R2"_s)->count, 1);
}

void TstNotices::floodOfSourcesIsOneSummary_data()
{
    // perSecond is how many raises share one clock second.
    QTest::addColumn<int>("perSecond");
    QTest::newRow("all at once") << 10000;
    // Longer than the flood window: still one summary while it goes on.
    QTest::newRow("for eight minutes") << 20;
}

void TstNotices::floodOfSourcesIsOneSummary()
{
    QFETCH(int, perSecond);
    Notices n;
    n.raise(u"store.busy"_s, u"main"_s, NoticeLevel::Alarm, says(u"store held"_s));
    // With 20 per second the loop spans 10000 / 20 = 500 seconds of clock time. With 10000 per
    // second the clock moves only once, at i = 0.
    for (int i = 0; i < 10000; ++i) {
        if (i % perSecond == 0)
            m_clock.at = m_clock.at.addSecs(1);
        raiseUnknown(n, i);
        // The bound is checked after every raise, not just at the end.
        QVERIFY(int(n.entries().size()) <= Notices::kMaxEntries);
    }
    // The first sources one by one, the rest in one summary; nothing else lost.
    QCOMPARE(int(n.entries().size()), Notices::kFloodSources + 2);
    // The summary's source is "*". The expected text, 9990 for 10000 raises, means the first
    // kFloodSources sources keep entries of their own.
    const Notice *summary = n.find(u"dc09.unknown"_s, u"*"_s);
    QVERIFY(summary);
    QVERIFY(summary->summary);
    QCOMPARE(summary->count, 10000 - Notices::kFloodSources);
    QCOMPARE(&n.entries().front(), summary);
    QCOMPARE(summary->render(),
             u"9990 more unregistered IP transmitters: their messages are refused (DUH)."_s);
    // The unrelated store.busy alarm survives the flood.
    QVERIFY(n.find(u"store.busy"_s, u"main"_s));
    // A summarised source heard again is not counted twice; one on its own
    // entry still counts there.
    raiseUnknown(n, 100);
    // Tx100 was already folded into the summary, so the summary's count stays the same. Tx3 still
    // has its own entry, whose count goes to 2.
    raiseUnknown(n, 3);
    QCOMPARE(summary->count, 10000 - Notices::kFloodSources);
    QCOMPARE(n.find(u"dc09.unknown"_s, u"Tx3"_s)->count, 2);
}

void TstNotices::floodEbbsAndResolvedSummaryStartsAgain()
{
    Notices n;
    // alarmRaised is spied on to check one signal per new alarm entry, with the summary counted as
    // one entry.
    QSignalSpy alarms(&n, &Notices::alarmRaised);
    for (int i = 0; i < 15; ++i)
        raiseUnknown(n, i, NoticeLevel::Alarm);
    // Of fifteen sources, the first kFloodSources get their own entries and the rest go to the
    // summary: 15 − 10 = 5. The signal fires 10 + 1 times.
    QCOMPARE(n.find(u"dc09.unknown"_s, u"*"_s)->count, 5);
    QCOMPARE(alarms.count(), Notices::kFloodSources + 1);

    // The summary's cause ended; the same sources again are a new summary.
    n.resolve(u"dc09.unknown"_s, u"*"_s);
    // Resolving only the summary leaves the individual alarms unseen.
    QCOMPARE(n.unseenAlarms(), Notices::kFloodSources);
    // Tx10 to Tx12 were summarised before. After the resolve they start a fresh summary with count
    // 3, not 8, and raise one more alarmRaised.
    for (int i = 10; i < 13; ++i)
        raiseUnknown(n, i, NoticeLevel::Alarm);
    const Notice *summary = n.find(u"dc09.unknown"_s, u"*"_s);
    QVERIFY(!summary->resolved);
    QCOMPARE(summary->count, 3);
    QCOMPARE(alarms.count(), Notices::kFloodSources + 2);

    // Quiet for longer than the window: a new source has its own entry again.
    m_clock.at = m_clock.at.addSecs(Notices::kFloodWindowSecs + 1);
    // After a quiet spell longer than kFloodWindowSecs, Tx100 gets its own entry again, and the
    // summary's count stays at 3.
    raiseUnknown(n, 100, NoticeLevel::Alarm);
    QVERIFY(n.find(u"dc09.unknown"_s, u"Tx100"_s));
    QCOMPARE(summary->count, 3);
}

void TstNotices::trimDropsResolvedFirstAndAlarmsLast()
{
    Notices n;
    // Oldest first: an alarm, a seen warning, a resolved warning, then fillers.
    n.raise(u"a"_s, u"alarm"_s, NoticeLevel::Alarm, says(u"alarm"_s));
    n.raise(u"w"_s, u"seen"_s, NoticeLevel::Warning, says(u"seen"_s));
    // markAllSeen runs before the later raises, so only "alarm" and "seen" are marked seen.
    n.markAllSeen();
    n.raise(u"w"_s, u"resolved-old"_s, NoticeLevel::Warning, says(u"resolved"_s));
    n.raise(u"w"_s, u"resolved-new"_s, NoticeLevel::Warning, says(u"resolved"_s));
    n.resolve(u"w"_s, u"resolved-old"_s);
    n.resolve(u"w"_s, u"resolved-new"_s);
    n.raise(u"w"_s, u"unseen"_s, NoticeLevel::Warning, says(u"unseen"_s));
    // Five entries plus kMaxEntries − 5 info entries fill the list exactly to its cap.
    for (int i = 0; i < Notices::kMaxEntries - 5; ++i)
        n.raise(u"i"_s, QString::number(i), NoticeLevel::Info, says(u"info"_s));
    QCOMPARE(int(n.entries().size()), Notices::kMaxEntries);

    // True once a source no longer appears in the list.
    const auto gone = [&n](const QString &source) { return !sources(n).contains(source); };
    const QStringList order{u"resolved-old"_s, u"resolved-new"_s, u"seen"_s, u"unseen"_s, u"0"_s};
    // Each raise over the cap drops one entry. The expected order is the two resolved entries
    // oldest first, then the seen warning, the unseen warning and the oldest info "0"; the alarm
    // is never dropped. At each step, exactly the first step + 1 names of order must be gone.
    for (int step = 0; step < order.size(); ++step) {
        n.raise(u"more"_s, u"m%1"_s.arg(step), NoticeLevel::Info, says(u"more"_s));
        QCOMPARE(int(n.entries().size()), Notices::kMaxEntries);
        for (int k = 0; k < order.size(); ++k)
            QVERIFY2(gone(order[k]) == (k <= step), qPrintable(order[k]));
        QVERIFY(!gone(u"alarm"_s));
    }

    // Dismissed by the operator: one by id, then every resolved one.
    n.resolve(u"i"_s); // every entry of the kind
    // After every info entry is resolved, the alarm is dismissed by its id and dismissResolved
    // removes the resolved entries. Only the five "more" entries remain, newest first.
    n.dismiss(n.find(u"a"_s, u"alarm"_s)->id);
    n.dismissResolved();
    QCOMPARE(sources(n), (QStringList{u"m4"_s, u"m3"_s, u"m2"_s, u"m1"_s, u"m0"_s}));
}

void TstNotices::unseenAlarms()
{
    Notices n;
    n.raise(u"receiver.offline"_s, u"R1"_s, NoticeLevel::Alarm, says(u"R1 offline"_s));
    n.raise(u"link.error"_s, u"R1"_s, NoticeLevel::Warning, says(u"R1 error"_s));
    n.raise(u"store.busy"_s, u"main"_s, NoticeLevel::Alarm, says(u"store held"_s));
    // Only the two alarms count as unseen; the warning does not.
    QCOMPARE(n.unseenAlarms(), 2);
    QCOMPARE(n.latestUnseenAlarm()->kind, u"store.busy"_s);

    n.resolve(u"store.busy"_s, u"main"_s); // leaves the status bar at once
    QCOMPARE(n.unseenAlarms(), 1);
    QCOMPARE(n.latestUnseenAlarm()->kind, u"receiver.offline"_s);

    // Marking all as seen empties the status bar's alarm. A later raise that only counts an entry
    // again keeps it seen.
    n.markAllSeen();
    QCOMPARE(n.unseenAlarms(), 0);
    QCOMPARE(n.latestUnseenAlarm(), nullptr);
    // Counting again an alarm already seen does not bring it back.
    n.raise(u"receiver.offline"_s, u"R1"_s, NoticeLevel::Alarm, says(u"R1 offline"_s));
    QCOMPARE(n.latestUnseenAlarm(), nullptr);

    // Back after its cause ended: the newest unseen alarm, whatever came since.
    n.raise(u"receiver.offline"_s, u"R2"_s, NoticeLevel::Alarm, says(u"R2 offline"_s));
    // store.busy was resolved, so raising it again makes it unseen and the newest. It becomes the
    // latest alarm, ahead of R2 raised just before.
    n.raise(u"store.busy"_s, u"main"_s, NoticeLevel::Alarm, says(u"store held again"_s));
    QCOMPARE(n.unseenAlarms(), 2);
    QCOMPARE(n.latestUnseenAlarm()->render(), u"store held again"_s);
}

void TstNotices::alarmRaisedOncePerAlarm_data()
{
    QTest::addColumn<QList<int>>("steps"); // >= 0: raise at that level; -1: resolve
    QTest::addColumn<int>("sounds");
    // Levels are stored as ints so that one QList<int> can hold both the levels and the −1 resolve
    // marker.
    const int info = int(NoticeLevel::Info), warning = int(NoticeLevel::Warning),
              alarm = int(NoticeLevel::Alarm);
    QTest::newRow("info and warning") << QList<int>{info, warning, warning} << 0;
    QTest::newRow("alarm counted again") << QList<int>{alarm, alarm, alarm} << 1;
    // A raise after a resolve counts as a new alarm and signals a second time. The fourth step
    // only adds to the count.
    QTest::newRow("alarm after resolve") << QList<int>{alarm, -1, alarm, alarm} << 2;
    QTest::newRow("warning after resolve") << QList<int>{warning, -1, warning} << 0;
    // A warning raised again at alarm level signals once, on the first raise at alarm level.
    QTest::newRow("warning grown into alarm") << QList<int>{warning, alarm, alarm} << 1;
}

void TstNotices::alarmRaisedOncePerAlarm()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, sounds);
    Notices n;
    QSignalSpy spy(&n, &Notices::alarmRaised);
    // Replays the steps on one kind and source, then compares the number of alarmRaised signals
    // with the expected one.
    for (int step : steps) {
        if (step < 0)
            n.resolve(u"k"_s, u"s"_s);
        else
            n.raise(u"k"_s, u"s"_s, NoticeLevel(step), says(u"x"_s));
    }
    QCOMPARE(spy.count(), sounds);
}

void TstNotices::changedOncePerTurn()
{
    Notices n;
    // changed is deferred: 1000 raises and a resolve in one turn of the event loop give no signal
    // until the turn ends, and then exactly one.
    QSignalSpy spy(&n, &Notices::changed);
    for (int i = 0; i < 1000; ++i)
        raiseUnknown(n, i);
    n.resolve(u"dc09.unknown"_s);
    QCOMPARE(spy.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
    // A resolve that changes nothing queues no further signal.
    n.resolve(u"dc09.unknown"_s); // nothing left to resolve
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
}

void TstNotices::areaListsNoticesAndTakesNoFocus()
{
    StationFixture s;
    console::TMainFrm &w = s.start();
    s.driver.cancel(); // the log-on offered when the window shows
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Focus goes to the pending grid first, so later clicks can show that the notice area never
    // takes it.
    w.pending().DBGrid1->setFocus();
    QCOMPARE(w.focusWidget(), w.pending().DBGrid1);
    console::NoticePanel &area = w.noticePanel();
    QVERIFY(!area.isExpanded());
    QCOMPARE(area.lbNoticeLatest->text(), u"No notices"_s);

    // The area watches the global list, so the entries are raised on core::notices().
    core::Notices &n = core::notices();
    n.raise(u"link.error"_s, u"R1"_s, NoticeLevel::Warning, says(u"Link R1 failed"_s));
    // receiver.offline is first raised 75 seconds after kStart, and its First Seen cell shows that
    // time.
    m_clock.at = kStart.addSecs(75);
    for (int i = 0; i < 3; ++i)
        n.raise(u"receiver.offline"_s, u"R1"_s, NoticeLevel::Alarm, says(u"Receiver R1 offline"_s));
    // link.old is resolved at once. It is still listed, greyed, and it enables Dismiss Resolved.
    n.raise(u"link.old"_s, u"R2"_s, NoticeLevel::Info, says(u"Link R2 open again"_s));
    n.resolve(u"link.old"_s);
    // Nothing shows before the turn of the event loop ends.
    QCOMPARE(area.btnNotices->text(), u"Notices (0)"_s);
    QCoreApplication::processEvents();
    // After one turn the button counts all three entries, the resolved one included, and the
    // strip's tooltip holds the newest text.
    QCOMPARE(area.btnNotices->text(), u"Notices (3)"_s);
    QCOMPARE(area.lbNoticeLatest->toolTip(), u"Link R2 open again"_s);
    QVERIFY(area.lvNotices->isHidden());

    QTest::mouseClick(area.btnNotices, Qt::LeftButton);
    QVERIFY(area.isExpanded());
    QVERIFY(area.lvNotices->isVisible());
    QVERIFY(area.btnNoticeDismissResolved->isEnabled());
    QVERIFY(!area.btnNoticeDismiss->isEnabled());
    const QAbstractItemModel *m = area.lvNotices->model();
    const auto cell = [m](int row, int column, int role = Qt::DisplayRole) {
        return m->data(m->index(row, column), role);
    };
    // Rows are newest first: link.old, then receiver.offline, then link.error.
    QCOMPARE(m->rowCount(), 3);
    using M = console::NoticeModel;
    QCOMPARE(cell(0, M::Text).toString(), u"Link R2 open again"_s);
    QCOMPARE(cell(1, M::Text).toString(), u"Receiver R1 offline"_s);
    // A count appears only above one: ×3 here, and nothing for link.error's single raise.
    QCOMPARE(cell(1, M::Count).toString(), u"×3"_s);
    QCOMPARE(cell(1, M::FirstSeen).toString(), u"9-Mar-26 - 14:06.18"_s);
    QCOMPARE(cell(2, M::Count).toString(), QString());
    QCOMPARE(cell(2, M::LastSeen).toString(), u"9-Mar-26 - 14:05.03"_s);
    // The level tooltip adds "(resolved)" for a resolved entry.
    QCOMPARE(cell(0, M::Level, Qt::ToolTipRole).toString(), u"Information (resolved)"_s);
    QCOMPARE(cell(1, M::Level, Qt::ToolTipRole).toString(), u"Alarm"_s);
    // The resolved one greyed, the others in the view's own colour.
    QVERIFY(cell(0, M::Text, Qt::ForegroundRole).value<QColor>().isValid());
    QVERIFY(!cell(1, M::Text, Qt::ForegroundRole).isValid());
    QCOMPARE(m->headerData(M::LastSeen, Qt::Horizontal).toString(), u"Last Seen"_s);

    // The selection follows its notice as rows move; Dismiss removes it.
    area.lvNotices->selectRow(2);
    QVERIFY(area.btnNoticeDismiss->isEnabled());
    n.raise(u"store.busy"_s, u"main"_s, NoticeLevel::Alarm, says(u"Store held"_s));
    QCoreApplication::processEvents();
    QCOMPARE(area.lvNotices->selectionModel()->selectedRows().value(0).row(), 3);
    QTest::mouseClick(area.btnNoticeDismiss, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!n.find(u"link.error"_s, u"R1"_s));
    // Dismiss Resolved removes link.old, which leaves store.busy and receiver R1, and then
    // disables itself.
    QTest::mouseClick(area.btnNoticeDismissResolved, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(sources(n), (QStringList{u"main"_s, u"R1"_s}));
    QVERIFY(!area.btnNoticeDismissResolved->isEnabled());

    // Clicked, filled, emptied: the keys stayed with the pending grid.
    QTest::mouseClick(area.lvNotices->viewport(), Qt::LeftButton, {},
                      area.lvNotices->visualRect(m->index(0, M::Text)).center());
    // Clicking a row did not take keyboard focus from the grid.
    QCOMPARE(w.focusWidget(), w.pending().DBGrid1);

    // Closed again, the strip shows the newest.
    QTest::mouseClick(area.btnNotices, Qt::LeftButton);
    // Collapsing hides the list again, and the strip's tooltip shows the newest entry, store.busy.
    QVERIFY(area.lvNotices->isHidden());
    QCOMPARE(area.lbNoticeLatest->toolTip(), u"Store held"_s);
    QCOMPARE(w.focusWidget(), w.pending().DBGrid1);
}

void TstNotices::statusBarShowsAnAlarmUntilSeen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("area opened") << u"open"_s;
    QTest::newRow("status bar clicked") << u"status"_s;
    QTest::newRow("strip clicked") << u"strip"_s;
    QTest::newRow("cause ended") << u"resolved"_s;
}

void TstNotices::statusBarShowsAnAlarmUntilSeen()
{
    QFETCH(QString, how);
    StationFixture s;
    console::TMainFrm &w = s.start();
    s.driver.cancel(); // the log-on offered when the window shows
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    console::StatBar &bar = *w.statBar();
    QLabel *alarm = bar.alarmLabel();
    QCOMPARE(alarm->objectName(), u"StatBarAlarm"_s);
    QVERIFY(alarm->isHidden());
    // Beeps are counted before the raises, so the difference covers only this test's alarms.
    const int beeps = w.station().beeps();

    core::Notices &n = core::notices();
    n.raise(u"receiver.offline"_s, u"R1"_s, NoticeLevel::Alarm, says(u"Receiver R1 offline"_s));
    n.raise(u"store.busy"_s, u"main"_s, NoticeLevel::Alarm, says(u"Store held"_s));
    n.raise(u"link.error"_s, u"R2"_s, NoticeLevel::Warning, says(u"Link R2 failed"_s));
    QCOMPARE(w.station().beeps(), beeps + 2); // one beep per alarm, none for the warning
    QCoreApplication::processEvents();
    // The newest alarm, not the newer warning, in place of the link's panels.
    QVERIFY(!alarm->isHidden());
    QCOMPARE(bar.alarmNotice(), u"Store held"_s);
    // The alarm label takes the place of panels 0 to 3, while panel 4 stays visible.
    for (int i = 0; i < 4; ++i)
        QVERIFY(bar.panel(i)->isHidden());
    QVERIFY(!bar.panel(4)->isHidden());
    // Laid out in their room: the notice, then the operator's panels, all in the bar.
    const auto inBar = [&bar]() {
        QCoreApplication::processEvents();
        for (QWidget *p : {static_cast<QWidget *>(bar.alarmLabel()), bar.panel(0), bar.panel(5)})
            if (!p->isHidden() && p->geometry().right() >= bar.width())
                return false;
        return true;
    };
    QVERIFY(inBar());
    // The notice ends before panel 4 begins.
    QVERIFY(alarm->geometry().right() < bar.panel(4)->x());

    // There are four ways to clear the label: open the area, click the label (which also opens the
    // area), click the strip, or resolve both alarms.
    if (how == u"open"_s) {
        w.noticePanel().setExpanded(true);
    } else if (how == u"status"_s) {
        QTest::mouseClick(alarm, Qt::LeftButton);
        QVERIFY(w.noticePanel().isExpanded());
    } else if (how == u"strip"_s) {
        QTest::mouseClick(w.noticePanel().lbNoticeLatest, Qt::LeftButton);
    } else {
        n.resolve(u"store.busy"_s);
        QCoreApplication::processEvents();
        // Resolving store.busy hands the label to the older unseen R1 alarm. Only resolving that
        // one as well empties it.
        QCOMPARE(bar.alarmNotice(), u"Receiver R1 offline"_s);
        n.resolve(u"receiver.offline"_s);
    }
    QCoreApplication::processEvents();
    // Whichever way was taken, the label hides and panels 0 to 3 return, with panel 0 back at the
    // label's x.
    QVERIFY(alarm->isHidden());
    for (int i = 0; i < 4; ++i)
        QVERIFY(!bar.panel(i)->isHidden());
    QVERIFY(inBar());
    QCOMPARE(bar.panel(0)->x(), alarm->x());
    // The panel behind the label kept its own text throughout.
    QCOMPARE(w.statusText(3), u"Receiver: Offline"_s);
}

void TstNotices::languageSwitchRendersNoticesAgain()
{
    StationFixture s;
    console::TMainFrm &w = s.start();
    // loc::text is called inside the lambda, so the text is looked up again at each render. The
    // two raises give the entry a count of 2.
    const core::NoticeText unknown = []() {
        return loc::format(loc::text("IP transmitter %s is not registered: its messages are "
                                     "refused (DUH). Register it in the account manager."),
                           {u"Tx1"_s});
    };
    core::notices().raise(u"dc09.unknown"_s, u"Tx1"_s, NoticeLevel::Alarm, unknown);
    core::notices().raise(u"dc09.unknown"_s, u"Tx1"_s, NoticeLevel::Alarm, unknown);
    QCoreApplication::processEvents();
    console::NoticePanel &area = w.noticePanel();
    QVERIFY(w.statBar()->alarmNotice().startsWith(u"IP transmitter Tx1 is not registered"_s));

    // The table maps the exact source texts and format strings passed to loc::text onto
    // replacements.
    auto table = std::make_shared<loc::TextTable>();
    table->insert(u"IP transmitter %s is not registered: its messages are refused (DUH). Register it in the account manager."_s,
                  u"A(z) %s IP-átjelző nincs nyilvántartva"_s);
    table->insert(u"Notices (%d)"_s, u"Értesítések (%d)"_s);
    table->insert(u"×%d"_s, u"%d×"_s);
    table->insert(u"Dismiss Resolved"_s, u"Megszűntek törlése"_s);
    table->insert(u"First Seen"_s, u"Első"_s);
    loc::setTextTable(table);
    // The LanguageChange event alone makes the model, buttons, strip and status bar render from
    // the new table, without another raise.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&w, &change);
    const QAbstractItemModel *m = area.lvNotices->model();
    QCOMPARE(m->data(m->index(0, console::NoticeModel::Text)).toString(),
             u"A(z) Tx1 IP-átjelző nincs nyilvántartva"_s);
    // The count's format string is translated as well, and the translated pattern decides where
    // the number goes.
    QCOMPARE(m->data(m->index(0, console::NoticeModel::Count)).toString(), u"2×"_s);
    QCOMPARE(m->headerData(console::NoticeModel::FirstSeen, Qt::Horizontal).toString(), u"Első"_s);
    // There is one entry, raised twice, so the button shows 1.
    QCOMPARE(area.btnNotices->text(), u"Értesítések (1)"_s);
    QCOMPARE(area.btnNoticeDismissResolved->text(), u"Megszűntek törlése"_s);
    QCOMPARE(area.lbNoticeLatest->toolTip(), u"A(z) Tx1 IP-átjelző nincs nyilvántartva"_s);
    QCOMPARE(w.statBar()->alarmNotice(), u"A(z) Tx1 IP-átjelző nincs nyilvántartva"_s);

    // Removing the table and sending the same event brings back the source texts.
    loc::setTextTable(nullptr);
    QCoreApplication::sendEvent(&w, &change);
    QCOMPARE(area.btnNotices->text(), u"Notices (1)"_s);
    QVERIFY(w.statBar()->alarmNotice().startsWith(u"IP transmitter Tx1"_s));
}

void TstNotices::screenshots()
{
    // The main window at 800 x 600 with the notices of a bad day, in English
    // and in the shipped Hungarian: the strip with the status bar's alarm,
    // then the open list.
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    // The test is skipped unless a folder is given, so ordinary runs write nothing.
    if (folder.isEmpty())
        QSKIP("QUORVEL_SCREENSHOT_DIR names no folder");
    StationFixture s;
    const QByteArray hu = shippedHungarian();
    QVERIFY(!hu.isEmpty());
    // The compiled file is written into the fixture's program folder, which is the folder the
    // localizer is made with.
    langtest::writeFile(QDir(s.programFolder()).filePath(u"quorvel-monitor.HUN.lng"_s), hu);
    auto localizer = langtest::makeLocalizer(s.programFolder(), s.settingsPath());
    // The UI is attached before Initialize runs.
    loc::ui::attach(*localizer);
    QVERIFY(localizer->Initialize());
    console::TMainFrm &w = s.start();
    s.driver.cancel();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window size is fixed, so every shot has the same frame.
    QCOMPARE(w.size(), QSize(800, 600));

    core::Notices &n = core::notices();
    // The texts the links, the DC-09 receiver and the intake say.
    const auto badDay = [&n, this]() {
        n.clear();
        m_clock.at = kStart;
        n.raise(u"log.write"_s, u"port"_s, NoticeLevel::Warning, []() {
            return loc::text("Cannot write the receiver log %1: %2")
                .arg(u"/srv/quorvel/RxWinsock_Log.TXT"_s, u"No space left on device"_s);
        });
        // The log-write warning is resolved at once and stays listed, greyed.
        n.resolve(u"log.write"_s);
        // Fourteen transmitter warnings are raised two seconds apart. i % 3 + 1 picks L1 to L3 and
        // 4000 + 7i the number, so i = 4 gives "L2 #4028".
        for (int i = 0; i < 14; ++i) {
            m_clock.at = m_clock.at.addSecs(2);
            const QString name = u"L%1 #%2"_s.arg(i % 3 + 1).arg(4000 + i * 7);
            n.raise(u"dc09.unknown"_s, name, NoticeLevel::Warning,
                    [name]() {
                        return loc::format(loc::text("IP transmitter %s is not registered: its messages are "
                                                     "refused (DUH). Register it in the account manager."),
                                           {name});
                    },
                    unknownTransmitters());
            // At i = 11 a receiver-offline alarm appears among the transmitter warnings.
            if (i == 11)
                n.raise(u"receiver.offline"_s, u"Serial line /dev/ttyUSB0"_s, NoticeLevel::Alarm, []() {
                    return loc::text("Rovask Alarm Receiver is Offline !") + u" Serial line /dev/ttyUSB0"_s;
                });
        }
        m_clock.at = m_clock.at.addSecs(40);
        // Forty seconds later comes a store.busy alarm with an empty source. As the newest alarm,
        // it is the one the status bar shows.
        n.raise(u"store.busy"_s, QString(), NoticeLevel::Alarm, []() {
            return loc::text("Received alarms are waiting: the store is held by another program. "
                             "They are stored and acknowledged as soon as it is free.");
        });
        QCoreApplication::processEvents();
    };
    // Runs pending events, then saves the window's grab as <name>.png in the folder; the test
    // fails if saving fails.
    const auto shoot = [&w, &folder](const QString &name) {
        QCoreApplication::processEvents();
        QVERIFY(w.grab().save(QDir(folder).filePath(name + u".png"_s)));
    };

    badDay();
    shoot(u"notices-en-strip"_s);
    w.noticePanel().setExpanded(true);
    // Opening the list must not change the window's size.
    QCOMPARE(w.size(), QSize(800, 600));
    shoot(u"notices-en-open"_s);
    w.noticePanel().setExpanded(false);

    // After the language switch, badDay is replayed so the second pair of shots is taken in the
    // new language. The last SwitchLanguage call switches the localizer again once the shots are
    // done.
    QVERIFY(localizer->SwitchLanguage(1038));
    badDay();
    QCOMPARE(w.size(), QSize(800, 600));
    shoot(u"notices-hu-strip"_s);
    w.noticePanel().setExpanded(true);
    shoot(u"notices-hu-open"_s);
    QVERIFY(localizer->SwitchLanguage(9));
}

QTEST_MAIN(TstNotices)
#include "tst_notices.moc"
