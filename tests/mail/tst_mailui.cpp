// The communication setup dialog and the two data viewers, on a real store:
// what the fields show and hand back, the receiver log switch, the grids'
// rows, texts and column widths, and the single received-data viewer.
#include "mail/maildelivery.h"
#include "mail/ui/gridmodel.h"
#include "mail/ui/tcommsfrm.h"
#include "mail/ui/tcomsetupfrm.h"
#include "mail/ui/tfrmemaildata.h"
#include "mail/ui/dc09linkpage.h"
#include "mail/ui/tlinkeditfrm.h"
#include "store/database.h"
#include "store/eventstore.h"
#include "store/tdmod.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using mail::ui::GridColumn;

namespace {

// The stamp format handed to both viewers; with it the grids show a stamp such as 3 March 2024
// 14:05:09 as "3/7/2024 2:05:09 pm", with no leading zeros and a lower-case am/pm.
const QString kFormat = QString::fromLatin1(mail::ui::kStampFormat);

// Saves a picture of the widget when QUORVEL_SCREENSHOT_DIR names a folder.
void screenshot(QWidget *w, const char *name)
{
    // The variable is read on each call; when it is unset or empty the helper returns before
    // grabbing, so ordinary runs save no pictures.
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // mkpath creates any missing parent folders. A failed save is recorded as a failure of the
    // running test, though QVERIFY returns only from this helper.
    QDir().mkpath(dir);
    QVERIFY(w->grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
}

// Writes one Comms row through the data module's table: insert opens a new record, the fields are
// set, and post stores it. The ID is read after post, so it is the one the store assigned. The
// viewers must pick up rows written this way while they are open.
int addComms(store::TDMod &dm, const QDateTime &when, int rx, int line, int protocol,
             const QString &data)
{
    store::Table &c = *dm.tbComms;
    c.insert();
    c.field(u"DateTime"_s).setValue(when);
    c.field(u"RxNo"_s).setValue(rx);
    c.field(u"LineNo"_s).setValue(line);
    c.field(u"Protocol"_s).setValue(protocol);
    c.field(u"Data"_s).setValue(data);
    c.post();
    return c.field(u"ID"_s).asInteger();
}

// Same pattern for Outbox. Status is the integer code the history grid turns into text: 0 shows as
// Pending, 1 as Sent, 2 as Failed and 3 as Sending, as the tests below check.
int addOutbox(store::TDMod &dm, const QDateTime &when, const QString &subject,
              const QString &message, const QString &recipients, int status)
{
    store::Table &o = *dm.tbOutbox;
    o.insert();
    o.field(u"MsgDateTime"_s).setValue(when);
    o.field(u"Subject"_s).setValue(subject);
    o.field(u"Message"_s).setValue(message);
    o.field(u"Recipients"_s).setValue(recipients);
    o.field(u"Status"_s).setValue(status);
    o.post();
    return o.field(u"ID"_s).asInteger();
}

QString cell(QTableView *grid, int row, int column)
{
    // Uses the model's display text, which is what the user sees, rather than the stored value.
    return grid->model()->index(row, column).data().toString();
}

QStringList headers(QTableView *grid)
{
    // Header texts are read from the model in column order, so comparisons also check the column
    // order.
    QStringList out;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        out << grid->model()->headerData(i, Qt::Horizontal).toString();
    return out;
}

} // namespace

// Qt Test runs init before and cleanup after each private slot. All tests share m_messages, which
// holds the errors the dialogs report.
class TestMailUi : public QObject
{
    Q_OBJECT

private slots:
    // Routes core messages into m_messages, so a test can compare the errors a dialog raised
    // instead of having them shown.
    void init() { core::setMessages(&m_messages); }
    void cleanup()
    {
        // The sink is detached before the list is cleared, so nothing written after a test ends
        // reaches the list, and each test starts from an empty one.
        core::setMessages(nullptr);
        m_messages.clear();
    }

    void setupShowsAndHandsBackSettings();
    void setupLogSwitchActsAtOnce();
    void setupEditsReceiverLinks();
    void setupAddsDc09Receiver();
    void fitColumnWidths_data();
    void fitColumnWidths();
    void commsViewerIsSingleAndFollowsNewRows();
    void commsViewerOpensCentredOnTheMainWindow();
    void commsViewerShowsTheWholeMessage();
    void commsViewerReadsLazilyAndAddsOnlyNewRows();
    void emailHistoryShowsRows();
    void emailHistoryFollowsTheOtherConsoles();
    void emailHistoryColumnsStayInBounds_data();
    void emailHistoryColumnsStayInBounds();

private:
    RecordingMessages m_messages;
};

void TestMailUi::setupShowsAndHandsBackSettings()
{
    // The last value is what edSenderAdd holds: clearing that field below turns only the fifth
    // value into an empty string.
    const mail::CommSettings current{u"2000"_s, u"smtp.gmail.com"_s, u"station@alarm.example"_s,
                                     u"secret"_s, u"alerts@alarm.example"_s};
    // The false means the receiver log starts off; the empty callback means log switches go
    // nowhere.
    mail::ui::TComSetupFrm dlg(current, false, {});
    QCOMPARE(dlg.windowTitle(), u"Communication Setup"_s);
    QCOMPARE(dlg.settings(), current);
    // The password is masked: one asterisk for each of the six letters of "secret".
    QCOMPARE(dlg.edPassword->displayText(), u"******"_s);
    QVERIFY(!dlg.cbLogMessages->isChecked());
    QCOMPARE(dlg.cbLogMessages->text(), u"Log Rovask Messages"_s);
    QStringList groups;
    for (const QGroupBox *g : dlg.findChildren<QGroupBox *>())
        groups << g->title();
    // findChildren lists the boxes in creation order, so this also fixes their order. The trailing
    // space in "Rovask Port " is compared as it stands.
    QCOMPARE(groups,
             QStringList({u"Rovask Port "_s, u"Other receiver links"_s, u"Email Settings"_s}));
    dlg.show();
    // Waits until the window is exposed, so the size limits and the grab reflect the shown dialog.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // A fixed-size dialog.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    screenshot(&dlg, "comsetupfrm.png");

    // OK hands back the texts as they stand, without judging their form.
    dlg.edPort->setText(u"20o1"_s);
    // "20o1" has a letter o in it. It is still handed back below, and no message is raised for it.
    dlg.edHost->setText(u"smtp-mail.outlook.com"_s);
    dlg.edSenderAdd->clear();
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const mail::CommSettings edited{u"20o1"_s, u"smtp-mail.outlook.com"_s,
                                    u"station@alarm.example"_s, u"secret"_s, QString()};
    QCOMPARE(dlg.settings(), edited);
    // "20o1" differs from the starting "2000", so the dialog reports a changed port.
    QVERIFY(dlg.portChanged());
    QCOMPARE(m_messages.all(), QStringList());
}

void TestMailUi::setupLogSwitchActsAtOnce()
{
    QList<bool> switched;
    // Only the port is set. Each toggle calls the lambda with the new state at once, rather than
    // when OK is pressed.
    mail::ui::TComSetupFrm dlg({u"2000"_s, {}, {}, {}, {}}, false,
                               [&](bool on) { switched << on; });
    dlg.show();
    QTest::mouseClick(dlg.cbLogMessages, Qt::LeftButton);
    QCOMPARE(switched, QList<bool>{true});
    QTest::mouseClick(dlg.cbLogMessages, Qt::LeftButton);
    QTest::mouseClick(dlg.cbLogMessages, Qt::LeftButton);
    QCOMPARE(switched, (QList<bool>{true, false, true}));
    // Cancel keeps the log as the last click left it.
    QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // Cancel adds no fourth call: nothing undoes the switches already made.
    QCOMPARE(switched.size(), 3);

    // A log that is on shows ticked; one click switches it off.
    switched.clear();
    // Starting with the log on: the box starts ticked, and the first click reports false.
    mail::ui::TComSetupFrm again({u"2000"_s, {}, {}, {}, {}}, true,
                                 [&](bool on) { switched << on; });
    again.show();
    QVERIFY(again.cbLogMessages->isChecked());
    QTest::mouseClick(again.cbLogMessages, Qt::LeftButton);
    QCOMPARE(switched, QList<bool>{false});
}

// The link editor, answered as the operator would while it is open.
void answerLinkEditor(const std::function<void(mail::ui::TLinkEditFrm &)> &fill)
{
    // The editor is modal, so the click on Add or Edit blocks in its event loop. This zero-delay
    // timer, queued before the click, fires inside that loop and finds the editor as the active
    // modal widget. fill is captured by value because the timer runs after this helper has
    // returned. A failed QVERIFY here returns only from the lambda.
    QTimer::singleShot(0, [fill] {
        auto *editor = qobject_cast<mail::ui::TLinkEditFrm *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        fill(*editor);
    });
}

void TestMailUi::setupEditsReceiverLinks()
{
    // toSettings turns the typed serial line into the generic form: a kind plus a map of named
    // values.
    pipeline::LinkSettings serial = pipeline::toSettings(pipeline::SerialLine{u"/dev/ttyS0"_s});
    // A value this program does not show is kept through an edit.
    serial.values.insert(u"Note"_s, u"rack 2"_s);
    mail::ui::TComSetupFrm dlg({u"2000"_s, {}, {}, {}, {}}, false, {});
    // lvLinks gets one descriptive text per link, in the given order.
    dlg.setLinks({serial});
    dlg.show();
    QCOMPARE(dlg.lvLinks->count(), 1);
    QCOMPARE(dlg.lvLinks->item(0)->text(), u"Serial line /dev/ttyS0"_s);

    // Added: a receiver at a network address. A port it cannot use keeps
    // the editor open, saying why.
    answerLinkEditor([this](mail::ui::TLinkEditFrm &editor) {
        // The editor's pages follow the kind combo's order: index 1 is the client page, which
        // reads back as kind "client" below. The static_cast depends on that order.
        editor.cbKind->setCurrentIndex(1);
        auto *page = static_cast<mail::ui::ClientLinkPage *>(editor.pages()[1]);
        page->edHost->setText(u"rx.example"_s);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
        // OK with an empty port reports the empty text in quotes, and the editor stays open for
        // another try.
        QCOMPARE(m_messages.errors, QStringList{u"'' is not a valid port number"_s});
        QVERIFY(editor.isVisible());
        page->edPort->setText(u"1025"_s);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    // The click returns only once the editor has closed; the new link is appended after the serial
    // line.
    QTest::mouseClick(dlg.btnAddLink, Qt::LeftButton);
    QCOMPARE(dlg.lvLinks->count(), 2);
    QCOMPARE(dlg.lvLinks->item(1)->text(), u"Receiver at rx.example:1025"_s);

    // Edited: the serial line's speed.
    dlg.lvLinks->setCurrentRow(0);
    answerLinkEditor([](mail::ui::TLinkEditFrm &editor) {
        QCOMPARE(editor.cbKind->currentIndex(), 0);
        auto *page = static_cast<mail::ui::SerialLinkPage *>(editor.pages()[0]);
        QCOMPARE(page->cbDevice->currentText(), u"/dev/ttyS0"_s);
        // The speed is taken from the combo's edit text. Parity index 1 is read back as "Even".
        page->cbSpeed->setEditText(u"19200"_s);
        page->cbParity->setCurrentIndex(1);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(dlg.btnEditLink, Qt::LeftButton);
    const QList<pipeline::LinkSettings> links = dlg.links();
    QCOMPARE(links.size(), 2);
    QCOMPARE(links[0].value(u"Speed"_s), u"19200"_s);
    QCOMPARE(links[0].value(u"Parity"_s), u"Even"_s);
    // The "Note" key, which no page shows, survives the edit, so the editor updates the existing
    // values rather than replacing the map.
    QCOMPARE(links[0].value(u"Note"_s), u"rack 2"_s);
    QCOMPARE(links[1].kind, u"client"_s);
    QCOMPARE(links[1].value(u"Host"_s), u"rx.example"_s);
    QCOMPARE(links[1].value(u"Port"_s), u"1025"_s);

    // Removed, both; then no port either: OK is refused, saying why.
    m_messages.clear();
    dlg.lvLinks->setCurrentRow(0);
    QTest::mouseClick(dlg.btnRemoveLink, Qt::LeftButton);
    // The second click removes the link that took the first one's place.
    QTest::mouseClick(dlg.btnRemoveLink, Qt::LeftButton);
    QCOMPARE(dlg.links(), QList<pipeline::LinkSettings>());
    // With the list empty, Edit is disabled.
    QVERIFY(!dlg.btnEditLink->isEnabled());
    dlg.edPort->clear();
    // An empty port with no links is refused with exactly one error, and the dialog stays open.
    // Restoring a port lets OK through.
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY(dlg.isVisible());
    dlg.edPort->setText(u"2000"_s);
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

// A DC-09 receiver in the list: its ports and address, refused without a port.
void TestMailUi::setupAddsDc09Receiver()
{
    mail::ui::TComSetupFrm dlg({u"2000"_s, {}, {}, {}, {}}, false, {});
    dlg.show();
    answerLinkEditor([this](mail::ui::TLinkEditFrm &editor) {
        // Kind index 2 is the DC-09 page, whose kind() is "dc09".
        editor.cbKind->setCurrentIndex(2);
        auto *page = static_cast<mail::ui::Dc09LinkPage *>(editor.pages()[2]);
        QCOMPARE(page->kind(), u"dc09"_s);
        // With neither port filled in, OK is refused with one error and the editor stays open.
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
        QCOMPARE(m_messages.errors.size(), 1);
        QVERIFY(editor.isVisible());
        page->edTcpPort->setText(u"9000"_s);
        page->edUdpPort->setText(u"9001"_s);
        screenshot(&editor, "linkeditfrm-dc09.png");
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(dlg.btnAddLink, Qt::LeftButton);
    QCOMPARE(dlg.lvLinks->count(), 1);
    QCOMPARE(dlg.lvLinks->item(0)->text(), u"DC-09 receiver on TCP 9000, UDP 9001"_s);
    const QList<pipeline::LinkSettings> links = dlg.links();
    QCOMPARE(links.size(), 1);
    QCOMPARE(links[0].kind, u"dc09"_s);
    // An exact map comparison: the listen address, left empty, is not stored as a key.
    QCOMPARE(links[0].values, (QMap<QString, QString>{{u"TCP Port"_s, u"9000"_s}, {u"UDP Port"_s, u"9001"_s}}));

    // Edited again: the values come back into the page.
    dlg.lvLinks->setCurrentRow(0);
    answerLinkEditor([](mail::ui::TLinkEditFrm &editor) {
        // Editing restores the kind and fills the page from the stored values.
        QCOMPARE(editor.cbKind->currentIndex(), 2);
        auto *page = static_cast<mail::ui::Dc09LinkPage *>(editor.pages()[2]);
        QCOMPARE(page->edUdpPort->text(), u"9001"_s);
        page->edListenAddress->setText(u"192.0.2.7"_s);
        QTest::mouseClick(editor.btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(dlg.btnEditLink, Qt::LeftButton);
    QCOMPARE(dlg.links()[0].value(u"Listen Address"_s), u"192.0.2.7"_s);
}

void TestMailUi::fitColumnWidths_data()
{
    // Each row gives the width available and the expected result of fitColumnWidths for the five
    // columns listed in the test.
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("widths");
    // The history viewer's columns: 125 (120-150), 150 (150-250), 200
    // (150-400), 150 (100-300), 150 (100-200); 775 in all.
    QTest::newRow("as designed") << 775 << QList<int>{125, 150, 200, 150, 150};
    // 400 is below the sum of least widths (620), so every column stays at its least, even though
    // the total then exceeds the space.
    QTest::newRow("narrow: all at their least") << 400 << QList<int>{120, 150, 150, 100, 100};
    // 2000 is above the sum of most widths (1300): each column stops at its most, and 700 pixels
    // stay unused.
    QTest::newRow("wide: all at their most") << 2000 << QList<int>{150, 250, 400, 300, 200};
    // 225 more: shared by width; Date & Time stops at 150 and gives back.
    QTest::newRow("wider") << 1000 << QList<int>{150, 196, 261, 196, 196};
}

void TestMailUi::fitColumnWidths()
{
    QFETCH(int, available);
    QFETCH(QList<int>, widths);
    // Fields in order: field name, header, alignment, designed width, least width, most width,
    // matching the data comment above.
    const QList<GridColumn> columns{
        {"MsgDateTime", "Date & Time", Qt::AlignLeft, 125, 120, 150},
        {"Subject", "Subject", Qt::AlignLeft, 150, 150, 250},
        {"Message", "Message", Qt::AlignLeft, 200, 150, 400},
        {"Recipients", "Recipients", Qt::AlignLeft, 150, 100, 300},
        {"Status", "Status", Qt::AlignLeft, 150, 100, 200},
    };
    // For the "wider" row, the extra 225 over 775 is shared in proportion to the designed widths.
    // Date & Time would reach about 161, so it is held at 150, and the other four share 850 over
    // their 650: 150×850/650 ≈ 196 and 200×850/650 ≈ 261. These are rounded down, so 849 of the
    // 850 are used.
    const QList<int> got = mail::ui::fitColumnWidths(columns, available);
    QCOMPARE(got, widths);
}

void TestMailUi::commsViewerIsSingleAndFollowsNewRows()
{
    TempStore s;
    addComms(s.dm(), QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)), 1, 1, 2,
             u"5011 181234E13001015"_s);
    QWidget main;
    // The main window is passed as the parent; a second call while the viewer is open returns the
    // same object instead of opening another.
    auto *viewer = mail::ui::TCommsFrm::showViewer(s.dm(), kFormat, &main);
    QVERIFY(viewer);
    QCOMPARE(mail::ui::TCommsFrm::showViewer(s.dm(), kFormat, &main), viewer);
    QVERIFY(!viewer->isModal());
    QCOMPARE(viewer->windowTitle(), u"Received Communication Data"_s);
    QTableView *grid = viewer->DBGrid1;
    QCOMPARE(headers(grid),
             QStringList({u"Date & Time"_s, u"Rx No"_s, u"Line No"_s, u"Protocol"_s, u"Data"_s}));
    QCOMPARE(grid->columnWidth(4), 317);
    // The Rx No column is centred horizontally.
    QCOMPARE(grid->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter,
             int(Qt::AlignHCenter));
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(cell(grid, 0, 0), u"3/7/2024 2:05:09 pm"_s);
    QCOMPARE(cell(grid, 0, 4), u"5011 181234E13001015"_s);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Rows stored while it is open appear by themselves.
    addComms(s.dm(), QDateTime(QDate(2024, 12, 25), QTime(9, 0, 0)), 2, 3, 1, u"S011[#1234]"_s);
    // The new row arrives on its own after the insert, not within the same call, so the count is
    // polled.
    QTRY_COMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(cell(grid, 1, 0), u"12/25/2024 9:00:00 am"_s);
    QCOMPARE(cell(grid, 1, 1), u"2"_s);
    QCOMPARE(cell(grid, 1, 2), u"3"_s);

    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    screenshot(viewer, "commsfrm.png");
    viewer->close();
    // instance() is cleared only once the close has been processed, so this is polled too.
    QTRY_VERIFY(!mail::ui::TCommsFrm::instance());
    auto *second = mail::ui::TCommsFrm::showViewer(s.dm(), kFormat, &main);
    QVERIFY(second);
    // A viewer opened again reads both stored rows from the store.
    QCOMPARE(second->DBGrid1->model()->rowCount(), 2);
    second->close();
    QTRY_VERIFY(!mail::ui::TCommsFrm::instance());
}

void TestMailUi::commsViewerOpensCentredOnTheMainWindow()
{
    TempStore s;
    QWidget main;
    // A main window of 780 × 590 at (120, 90), which the viewer is placed against.
    main.setGeometry(120, 90, 780, 580);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto *viewer = mail::ui::TCommsFrm::showViewer(s.dm(), kFormat, &main);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    const QPoint offset = viewer->geometry().center() - main.geometry().center();
    // Either the centres lie within 4 pixels of each other, or the viewer's top is level with the
    // main window's top.
    QVERIFY2(offset.manhattanLength() <= 4 || viewer->y() == main.y(),
             qPrintable(u"%1,%2"_s.arg(offset.x()).arg(offset.y())));
    // Below the top of the main window, where its menu bar is.
    QVERIFY(viewer->geometry().top() >= main.geometry().top());
    // Every column in view, none cut, within an 800 x 600 screen.
    QTableView *grid = viewer->DBGrid1;
    // A maximum of 0 means the grid has no horizontal scrolling.
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    QVERIFY2(grid->horizontalHeader()->length() <= grid->viewport()->width(),
             qPrintable(u"%1 > %2"_s.arg(grid->horizontalHeader()->length())
                            .arg(grid->viewport()->width())));
    QVERIFY2(viewer->width() <= 790 && viewer->height() <= 560,
             qPrintable(u"%1 x %2"_s.arg(viewer->width()).arg(viewer->height())));
    viewer->close();
    QTRY_VERIFY(!mail::ui::TCommsFrm::instance());
}

// A panel's message longer than the Data column (zone names, free text):
// the grid shows its start, the line below it the whole, as received.
void TestMailUi::commsViewerShowsTheWholeMessage()
{
    TempStore s;
    const QString whole = u"[#1234|Nri1BA15^FRONT DOOR^/ri2/FA16^KITCHEN SMOKE^][X019E17.3]"_s;
    {
        // Both rows are written directly through the event store, inside one write transaction
        // that is committed when the scope ends.
        store::WriteScope scope(s->database());
        s->database().ensureWriteLock();
        store::CommsRow row;
        row.at = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        row.protocol = 2;
        row.data = u"181234E13001015"_s;
        s->events().insertComms(row, 1);
        // The same row value is reused with only the data changed, so the two rows differ only in
        // Data.
        row.data = whole;
        s->events().insertComms(row, 1);
        scope.commit();
    }
    QWidget main;
    auto *viewer = mail::ui::TCommsFrm::showViewer(s.dm(), kFormat, &main);
    // The grid cell holds only the first 30 characters of the message.
    QCOMPARE(cell(viewer->DBGrid1, 1, 4), whole.left(30));
    viewer->DBGrid1->selectRow(1);
    // Selecting a row puts its whole data into the read-only line below, and selecting another row
    // replaces it.
    QCOMPARE(viewer->edMessage->text(), whole);
    QVERIFY(viewer->edMessage->isReadOnly());
    viewer->DBGrid1->selectRow(0);
    QCOMPARE(viewer->edMessage->text(), u"181234E13001015"_s);
    viewer->close();
    QTRY_VERIFY(!mail::ui::TCommsFrm::instance());
}

void TestMailUi::commsViewerReadsLazilyAndAddsOnlyNewRows()
{
    TempStore s;
    // More rows than one batch, so the grid starts with only part of them.
    constexpr int kStored = 600;
    {
        store::WriteScope scope(s->database());
        s->database().ensureWriteLock();
        // Raw inserts with explicit IDs 1 to 600 and only Data filled in; the other columns keep
        // their defaults.
        for (int i = 0; i < kStored; ++i)
            s->database().exec(u"INSERT INTO Comms (ID, Data) VALUES (?, ?)"_s,
                               QVariantList{i + 1, u"row %1"_s.arg(i + 1)});
        scope.commit();
    }
    QWidget main;
    auto *viewer = mail::ui::TCommsFrm::showViewer(s.dm(), kFormat, &main);
    QAbstractItemModel *model = viewer->DBGrid1->model();
    // Only a first batch is handed to the grid.
    QCOMPARE(model->rowCount(), mail::ui::TCommsFrm::kBatch);
    // The spies are attached after the first load, so they count only what the later writes cause.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

    // A row stored while the grid has not reached the end: nothing re-read,
    // the grid fetches it when it scrolls there.
    addComms(s.dm(), QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1, 1, 1, u"first new"_s);
    // A fixed wait, long enough that a reload, had one been triggered, would show up as a reset.
    QTest::qWait(400);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(model->rowCount(), mail::ui::TCommsFrm::kBatch);
    // Fetching to the end brings in all 600 rows plus the new one, which sits last at index 600.
    while (model->canFetchMore({}))
        model->fetchMore({});
    QCOMPARE(model->rowCount(), kStored + 1);
    QCOMPARE(cell(viewer->DBGrid1, kStored, 4), u"first new"_s);

    // At the end, new rows are added to it, the rest left as they are.
    inserted.clear();
    addComms(s.dm(), QDateTime(QDate(2024, 1, 1), QTime(0, 1)), 1, 1, 1, u"second new"_s);
    QTRY_COMPARE(model->rowCount(), kStored + 2);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(inserted.size(), 1);
    // The second argument of rowsInserted is the first new row: 601, right after the 601 rows
    // already shown.
    QCOMPARE(inserted.first().at(1).toInt(), kStored + 1);
    QCOMPARE(cell(viewer->DBGrid1, kStored + 1, 4), u"second new"_s);

    // Old rows purged meanwhile: the viewer reads its rows again.
    s->database().exec(u"DELETE FROM Comms WHERE rowid <= 10"_s);
    addComms(s.dm(), QDateTime(QDate(2024, 1, 1), QTime(0, 2)), 1, 1, 1, u"third new"_s);
    QTRY_COMPARE(resets.size(), 1);
    QCOMPARE(model->rowCount(), kStored + 3 - 10);
    QCOMPARE(cell(viewer->DBGrid1, 0, 4), u"row 11"_s);
    viewer->close();
    QTRY_VERIFY(!mail::ui::TCommsFrm::instance());
}

void TestMailUi::emailHistoryShowsRows()
{
    TempStore s;
    const QDateTime t(QDate(2024, 5, 1), QTime(23, 59, 1));
    addOutbox(s.dm(), t, u"Acc No 0001 - Bakery"_s, u"Burglary Zone 001 Front Door"_s,
              u"kh1@bakery.example,kh2@bakery.example"_s, 0);
    // The non-ASCII subject checks that the text comes back from the store unchanged.
    addOutbox(s.dm(), t.addSecs(60), u"Acc No 0002 - Árvíztűrő Kft"_s,
              u"Fire Alarm Zone 004 Kitchen"_s, u"kh@kft.example"_s, 1);
    const int third = addOutbox(s.dm(), t.addSecs(3600), u"Acc No 0003 - Garage"_s,
                                u"Closed by User 002 John"_s, u"owner@garage.example"_s, 0);
    // The delivery object is handed to the dialog, which then follows its signals.
    mail::MailDelivery delivery(s.dm());
    mail::ui::TfrmEmailData dlg(s.dm(), kFormat, &delivery);
    QVERIFY(dlg.isModal());
    QCOMPARE(dlg.windowTitle(), u"Email History"_s);
    QCOMPARE(dlg.size(), QSize(800, 600));
    QTableView *grid = dlg.DBGrid1;
    QCOMPARE(headers(grid), QStringList({u"Date & Time"_s, u"Subject"_s, u"Message"_s,
                                         u"Recipients"_s, u"Status"_s}));
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(cell(grid, 0, 0), u"5/1/2024 11:59:01 pm"_s);
    QCOMPARE(cell(grid, 1, 1), u"Acc No 0002 - Árvíztűrő Kft"_s);
    QCOMPARE(cell(grid, 0, 4), u"Pending"_s);
    QCOMPARE(cell(grid, 1, 4), u"Sent"_s);
    QCOMPARE(grid->model()->index(0, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft,
             int(Qt::AlignLeft));
    // A subject or message cut by its column shows whole in its tool tip.
    QCOMPARE(grid->model()->index(0, 2).data(Qt::ToolTipRole).toString(),
             u"Burglary Zone 001 Front Door"_s);
    QCOMPARE(grid->model()->index(1, 1).data(Qt::ToolTipRole).toString(),
             u"Acc No 0002 - Árvíztűrő Kft"_s);

    // A status written while the viewer is open shows at once.
    s->updOutbox->close();
    s->updOutbox->setLine(1, u"SET Status = 2"_s);
    s->updOutbox->setParam(u"AID"_s, third);
    s->updOutbox->execSql();
    // The grid is checked right after the emit without waiting, so the dialog rereads in response
    // to the signal itself.
    emit delivery.statusRecorded(third, 2, {});
    QCOMPARE(cell(grid, 2, 4), u"Failed"_s);
    // So does a row a console marks as being sent.
    s->database().exec(u"UPDATE Outbox SET Status = 3 WHERE ID = ?"_s, {third});
    emit delivery.sendingStarted(third);
    QCOMPARE(cell(grid, 2, 4), u"Sending"_s);

    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    screenshot(&dlg, "frmemaildata.png");
}

void TestMailUi::emailHistoryFollowsTheOtherConsoles()
{
    // Runs only when the store is on a server, since only there can a second console share it.
    if (!testengine::onServer())
        QSKIP("several consoles share a store on a server only");
    TempStore s;
    QTemporaryDir otherFolder;
    // A second data module with its own folder, pointed at the same store location; PrepareAlias
    // comes before OpenStore.
    store::TDMod other(otherFolder.path());
    other.setStoreLocation(s.location());
    other.PrepareAlias();
    QVERIFY(other.OpenStore());
    const QDateTime t(QDate(2024, 5, 1), QTime(8, 0, 0));
    const int first = addOutbox(other, t, u"Acc No 0001 - Bakery"_s, u"Burglary"_s, u"kh@bakery.example"_s, 0);
    // No delivery object is given, so no signals arrive. Rows and statuses written by the other
    // console must come from the dialog watching the store, which is polled for up to 10 seconds.
    mail::ui::TfrmEmailData dlg(s.dm(), kFormat);
    QTableView *grid = dlg.DBGrid1;
    QCOMPARE(grid->model()->rowCount(), 1);

    // Queued and sent at the other console: shown here as it happens.
    addOutbox(other, t.addSecs(60), u"Acc No 0002 - Garage"_s, u"Fire"_s, u"kh@garage.example"_s, 0);
    QTRY_COMPARE_WITH_TIMEOUT(grid->model()->rowCount(), 2, 10000);
    QCOMPARE(cell(grid, 1, 1), u"Acc No 0002 - Garage"_s);
    other.database().exec(u"UPDATE Outbox SET Status = 1 WHERE ID = ?"_s, {first});
    QTRY_COMPARE_WITH_TIMEOUT(cell(grid, 0, 4), u"Sent"_s, 10000);
}

void TestMailUi::emailHistoryColumnsStayInBounds_data()
{
    QTest::addColumn<int>("width");
    // Widths chosen below, at, between and above the column bounds checked in the test.
    QTest::newRow("smaller than the sum of least widths") << 500;
    QTest::newRow("as designed") << 800;
    QTest::newRow("wide") << 1100;
    QTest::newRow("wider than the sum of largest widths") << 1600;
}

void TestMailUi::emailHistoryColumnsStayInBounds()
{
    QFETCH(int, width);
    TempStore s;
    mail::ui::TfrmEmailData dlg(s.dm(), kFormat);
    dlg.resize(width, 400);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The date-time column is never narrower than a date-time, whatever the font.
    const int stamp = dlg.DBGrid1->fontMetrics().horizontalAdvance(u"12/28/2028 12:58:58 pm"_s);
    const QList<QPair<int, int>> bounds{{std::max(120, stamp + 6), std::max(150, stamp + 10)},
                                        {150, 250},
                                        {150, 400},
                                        {100, 300},
                                        {100, 200}};
    int sum = 0;
    for (int i = 0; i < bounds.size(); ++i) {
        const int w = dlg.DBGrid1->columnWidth(i);
        QVERIFY2(w >= bounds[i].first && w <= bounds[i].second,
                 qPrintable(u"column %1: %2"_s.arg(i).arg(w)));
        sum += w;
    }
    const int available = dlg.DBGrid1->viewport()->width();
    int least = 0, most = 0;
    for (const auto &b : bounds) {
        least += b.first;
        most += b.second;
    }
    // Only when the viewport lies between the sums of least and most widths must the columns fill
    // it, leaving a gap of 0 to 4 pixels. Outside that range the widths are held at their bounds,
    // so the total is not checked.
    if (available >= least && available <= most)
        QVERIFY2(available - sum >= 0 && available - sum < 5, qPrintable(QString::number(sum)));
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestMailUi)
#include "tst_mailui.moc"
