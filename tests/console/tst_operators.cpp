// Operators at the console: log-on, rights, passcode change and their upkeep.
#include "console/logon.h"
#include "console/operatorsession.h"
#include "console/operatorsfrm.h"
#include "console/pendingpanel.h"
#include "console/statusbar.h"
#include "console/tmainfrm.h"
#include "core/events.h"
#include "pipeline/eventprocessor.h"
#include "station/station.h"
#include "store/database.h"
#include "store/tdmod.h"
#include "support/stationfixture.h"
#include "support/tempstore.h"
#include "support/testengine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QSqlQuery>
#include <QPainter>
#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using console::TMainFrm;
using console::TOperatorsFrm;

namespace {

// The operator and password these tests log on with as master. The default-password tests expect
// logging on with exactly this pair to bring up the reminder to choose a new password.
const QString kMaster = QStringLiteral("Master");
const QString kMasterPassword = QStringLiteral("master");

// Returns the Password field of the row findKey lands on. Callers rely on findKey leaving the
// cursor on that row. "<gone>" stands for a name with no row, which the delete test compares
// against to tell that a row was removed.
QString password(store::TDMod &dm, const QString &name)
{
    store::Table &t = *dm.tbOperators;
    return t.findKey(name) ? t.field(QStringLiteral("Password")).asString()
                           : QStringLiteral("<gone>");
}

} // namespace

// Each test slot builds its own fixture or store locally. Each _data slot fills the rows that the
// slot of the same name then runs once per row.
class TestOperators : public QObject
{
    Q_OBJECT
private slots:
    void logOnChecksNameAndPassword_data();
    void logOnChecksNameAndPassword();
    void logOnDialogOpensByItselfAtStart();
    void staleLogOnRequestsOpenNothing();
    void cancelledLogOnIsOfferedAgainOnlyAfterAnotherWindow();
    void openingAMenuOffersNoLogOn();
    void statusPanelsShowTheRights_data();
    void statusPanelsShowTheRights();
    void communicationMenuFollowsSetupComms();
    void logOffLocksEveryOperatorFunction();
    void defaultPasswordAsksForANewOne_data();
    void defaultPasswordAsksForANewOne();
    void passcodeChange_data();
    void passcodeChange();
    // The operators dialog tests open TOperatorsFrm either from the menu through the driver's
    // onOperators callback or directly over tbOperators without the main window.
    void operatorsDialogGuardsTheMastersRights();
    void operatorsDialogAddsAnOperator();
    void operatorsDialogRefusesATakenName();
    void operatorsDialogAsksBeforeDroppingAnEdit_data();
    void operatorsDialogAsksBeforeDroppingAnEdit();
    void operatorsDialogDeleteProtection_data();
    void operatorsDialogDeleteProtection();
    void operatorsDialogRefusesASaveOverAChangeMadeElsewhere();
    void operatorsChangedAtAnotherConsole();
};

// Rows with an empty error expect a successful log-on. Any other row expects exactly that one
// error message and no log-on.
void TestOperators::logOnChecksNameAndPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");

    QTest::newRow("right") << kMaster << kMasterPassword << QString();
    QTest::newRow("unknown name") << "Nobody" << kMasterPassword << "User Name not found !";
    // The name lookup is case-sensitive: "master" does not find "Master".
    QTest::newRow("name in other case") << "master" << kMasterPassword << "User Name not found !";
    QTest::newRow("empty name") << ""
                                << ""
                                << "User Name not found !";
    // The password is compared exactly, so "Master" fails against the stored "master".
    QTest::newRow("wrong password") << kMaster << "Master"
                                    << "Incorrect Passcode ! - Please enter correct Password";
    // Entries are not trimmed, so a trailing space makes the password wrong.
    QTest::newRow("password with trailing space")
        << kMaster << "master "
        << "Incorrect Passcode ! - Please enter correct Password";
    // Night is added by the test with an empty password, so an empty entry matches and the log-on
    // succeeds with no message.
    QTest::newRow("empty stored password") << "Night"
                                           << "" << QString();
}

// One log-on attempt through the fixture must open exactly one dialog and leave none open
// afterwards, whether it succeeds or fails. On success the entered name and password are copied
// into currentOperator and saved as LastOperator, and the menus switch over. On failure nothing is
// recorded.
void TestOperators::logOnChecksNameAndPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, error);
    StationFixture s;
    TMainFrm &w = s.start();
    // Night is added after the station has started yet still appears in the dialog's list, so the
    // list is read when the dialog opens.
    s.addOperator(QStringLiteral("Night"), QString(), QStringLiteral("P"));
    s.logOn(name, password);
    // A failed attempt does not reopen the dialog by itself: still one dialog.
    QCOMPARE(s.driver.seen.size(), 1);
    QCOMPARE(s.driver.seen.first().caption, QStringLiteral("Operator Log On"));
    // The user list is in key order, Master before Night.
    QCOMPARE(s.driver.seen.first().userList, (QStringList{kMaster, QStringLiteral("Night")}));
    QVERIFY(!w.session().logOnDialogExists());
    if (error.isEmpty()) {
        QVERIFY(s.messages.all().isEmpty());
        QVERIFY(w.session().LoggedOn());
        QCOMPARE(s.dm().currentOperator.name, name);
        QCOMPARE(s.dm().currentOperator.password, password);
        // Only Master carries the master flag; Night was given the "P" right alone.
        QCOMPARE(s.dm().currentOperator.Master, name == kMaster);
        // LastOperator is saved only on success. The failure branch checks that it stays empty.
        QCOMPARE(w.station().settings().LastOperator, name);
        QVERIFY(!w.session().mnuLogOn->isEnabled());
        QVERIFY(w.session().mnuLogOff->isEnabled());
    } else {
        QCOMPARE(s.messages.errors, QStringList{error});
        QVERIFY(!w.session().LoggedOn());
        QCOMPARE(s.dm().currentOperator.name, QString());
        QCOMPARE(w.station().settings().LastOperator, QString());
        // Status panel 4 keeps its prefix with an empty name when nobody is logged on.
        QCOMPARE(w.statusText(4), QStringLiteral("Operator: "));
    }
}

void TestOperators::logOnDialogOpensByItselfAtStart()
{
    StationFixture s;
    // Set before start so that the station reads the last operator when it starts.
    s.setSetting(QStringLiteral("Operator"), QStringLiteral("LastOperator"), kMaster);
    TMainFrm &w = s.start();
    // Only a password is queued: the name comes prefilled from LastOperator, and focus starts on
    // the password field.
    s.driver.answerPassword(kMasterPassword);
    w.show();
    // QTRY_ is needed because the dialog opens from a queued request after show, not inside show.
    QTRY_VERIFY(w.session().LoggedOn());
    QCOMPARE(s.driver.seen.size(), 1);
    QCOMPARE(s.driver.seen.first().userText, kMaster);
    QVERIFY(s.driver.seen.first().focusOnPassword);
    QCOMPARE(w.statusText(4), QStringLiteral("Operator: Master"));
    // No second prompt follows.
    QTest::qWait(50);
    QCOMPARE(s.driver.seen.size(), 1);
    QCOMPARE(s.driver.unanswered, 0);
}

// Posted requests run in order when the event loop spins. Each one must open the log-on dialog
// only when none is open and nobody is logged on, so three requests and an activation end in one
// dialog.
void TestOperators::staleLogOnRequestsOpenNothing()
{
    StationFixture s;
    TMainFrm &w = s.start();
    // Two requests queued: the first opens the dialog, the second finds it open.
    QCoreApplication::postEvent(&w, new core::RowEvent(core::LogOnRequestEventType, 0));
    QCoreApplication::postEvent(&w, new core::RowEvent(core::LogOnRequestEventType, 0));
    // The answer is queued before the event loop runs the posted requests inside QTRY_VERIFY.
    s.driver.answer(kMaster, kMasterPassword);
    QTRY_VERIFY(w.session().LoggedOn());
    // One queued after the log-on finds an operator logged on.
    QCoreApplication::postEvent(&w, new core::RowEvent(core::LogOnRequestEventType, 0));
    // FormActivate is called directly, as an activation would call it. It must offer nothing
    // because an operator is logged on.
    w.FormActivate();
    // The 50 ms wait lets the third queued request run before the dialogs are counted.
    QTest::qWait(50);
    QCOMPARE(s.driver.seen.size(), 1);
    QCOMPARE(s.driver.unanswered, 0);
}

// After a cancelled log-on, the main window getting focus back from that dialog must not reopen
// it. Only a return from some other window does, here the about box.
void TestOperators::cancelledLogOnIsOfferedAgainOnlyAfterAnotherWindow()
{
    StationFixture s;
    TMainFrm &w = s.start();
    // The cancel is queued before show, so the dialog that opens on its own is dismissed.
    s.driver.cancel();
    w.show();
    QTRY_COMPARE(s.driver.seen.size(), 1);
    QTRY_VERIFY(!w.session().logOnDialogExists());
    // The main window taking over from the log-on dialog offers nothing.
    w.activateWindow();
    QTest::qWait(50);
    QCOMPARE(s.driver.seen.size(), 1);
    QVERIFY(!w.session().LoggedOn());

    // Back from the about box, it is offered again.
    s.driver.closeAbout();
    s.driver.answer(kMaster, kMasterPassword);
    w.session().About1->trigger();
    w.activateWindow();
    QTRY_VERIFY(w.session().LoggedOn());
    QCOMPARE(s.driver.seen.size(), 2);
    QCOMPARE(s.driver.unanswered, 0);
}

// A popup menu takes focus like a window but must not count as one. Opening and closing menus
// while logged off must never bring up the log-on dialog again.
void TestOperators::openingAMenuOffersNoLogOn()
{
    StationFixture s;
    TMainFrm &w = s.start();
    s.driver.cancel();
    w.show();
    QTRY_COMPARE(s.driver.seen.size(), 1);
    QTRY_VERIFY(!w.session().logOnDialogExists());
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());

    // Menus opened and closed while logged off: a menu is no other window.
    for (QMenu *menu : {w.session().mnuOperator, w.session().mnuHelp}) {
        // mapToGlobal places the popup over the main window's own area.
        menu->popup(w.mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        QTest::qWait(50);
        menu->hide();
        w.activateWindow();
        // The wait after reactivating lets any queued log-on request run before the next menu or
        // the final count.
        QTest::qWait(100);
    }
    QCOMPARE(s.driver.seen.size(), 1);
    QVERIFY(!w.session().logOnDialogExists());
    QCOMPARE(s.driver.unanswered, 0);
}

// The five access slots follow the fixed order E, A, D, C, P, shown as Edt Add Del Com Rep. A
// missing letter shows "---".
void TestOperators::statusPanelsShowTheRights_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("access");
    QTest::newRow("no rights") << ""
                               << "Access Options: --- --- --- --- ---";
    QTest::newRow("all rights") << "EADCP"
                                << "Access Options: Edt Add Del Com Rep";
    // "EDP" fills the first, third and fifth slots: Edt --- Del --- Rep.
    QTest::newRow("some rights") << "EDP"
                                 << "Access Options: Edt --- Del --- Rep";
    // M grants none of the five panel rights on its own. It only enables the operators menu,
    // checked in the test below.
    QTest::newRow("master alone") << "M"
                                  << "Access Options: --- --- --- --- ---";
}

// Logs on as Clerk with the row's rights and reads status panels 4 and 5. The operators menu is
// enabled exactly when the rights hold M. Logging off leaves both panels showing their prefixes
// only.
void TestOperators::statusPanelsShowTheRights()
{
    QFETCH(QString, rights);
    QFETCH(QString, access);
    StationFixture s;
    TMainFrm &w = s.start();
    s.addOperator(QStringLiteral("Clerk"), QStringLiteral("c1"), rights);
    s.logOn(QStringLiteral("Clerk"), QStringLiteral("c1"));
    QCOMPARE(w.statusText(4), QStringLiteral("Operator: Clerk"));
    QCOMPARE(w.statusText(5), access);
    QCOMPARE(w.session().mnuEditOperators->isEnabled(), rights.contains(u'M'));
    w.session().mnuLogOff->trigger();
    QCOMPARE(w.statusText(4), QStringLiteral("Operator: "));
    QCOMPARE(w.statusText(5), QStringLiteral("Access Options: "));
}

// The Communication menu needs the C right. The E/A/D/P rights enable Accounts but not
// Communication, and nothing is enabled before anyone logs on.
void TestOperators::communicationMenuFollowsSetupComms()
{
    StationFixture s;
    TMainFrm &w = s.start();
    s.addOperator(QStringLiteral("Engineer"), QStringLiteral("e"), QStringLiteral("C"));
    s.addOperator(QStringLiteral("Clerk"), QStringLiteral("c"), QStringLiteral("EADP"));
    QVERIFY(!w.session().mnuCommunication->menuAction()->isEnabled());
    s.logOn(QStringLiteral("Engineer"), QStringLiteral("e"));
    QVERIFY(w.session().mnuCommunication->menuAction()->isEnabled());
    QVERIFY(w.session().mnuAccounts->menuAction()->isEnabled());
    // Setup is enabled for an operator whose only right is C.
    QVERIFY(w.session().mnuSetup->menuAction()->isEnabled());
    w.session().mnuLogOff->trigger();
    QVERIFY(!w.session().mnuCommunication->menuAction()->isEnabled());
    s.logOn(QStringLiteral("Clerk"), QStringLiteral("c"));
    QVERIFY(!w.session().mnuCommunication->menuAction()->isEnabled());
    QVERIFY(w.session().mnuAccounts->menuAction()->isEnabled());
}

// Logging off disables every operator function except Log On and Exit.
void TestOperators::logOffLocksEveryOperatorFunction()
{
    StationFixture s;
    TMainFrm &w = s.start();
    s.logOn(kMaster, kMasterPassword);
    QVERIFY(w.session().mnuEditOperators->isEnabled());
    w.session().mnuLogOff->trigger();
    QVERIFY(!w.session().LoggedOn());
    // Operators and their passwords are out of reach once the master has gone.
    QVERIFY(!w.session().mnuEditOperators->isEnabled());
    QVERIFY(!w.session().mnuPasscode->isEnabled());
    QVERIFY(!w.session().mnuLogOff->isEnabled());
    QVERIFY(w.session().mnuLogOn->isEnabled());
    QVERIFY(!w.session().mnuAccounts->menuAction()->isEnabled());
    QVERIFY(!w.session().mnuSetup->menuAction()->isEnabled());
    QVERIFY(w.session().mnuExit->isEnabled());
    // The record of who was on stays.
    QCOMPARE(s.dm().currentOperator.name, kMaster);
    QVERIFY(s.dm().currentOperator.Master);
}

// accept answers the reminder question. entries are the new password and its confirmation.
// askedAtNextLogOn is how many questions the following log-on raises.
void TestOperators::defaultPasswordAsksForANewOne_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("entries"); // new, confirmation
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<int>("askedAtNextLogOn");

    // Declined: no password dialog opens, the stored password stays "master", and the next log-on
    // asks again.
    QTest::newRow("declined") << false << QStringList() << kMasterPassword << 1;
    QTest::newRow("changed") << true << QStringList{u"n3w"_s, u"n3w"_s} << u"n3w"_s << 0;
    // A mismatched confirmation stores nothing, so the reminder comes back at the next log-on.
    QTest::newRow("confirmation differs")
        << true << QStringList{u"n3w"_s, u"n3W"_s} << kMasterPassword << 1;
}

// The trigger runs the log-on, the reminder and the password dialogs to completion before it
// returns, so every answer is queued beforehand and the state is checked with no waiting.
void TestOperators::defaultPasswordAsksForANewOne()
{
    QFETCH(bool, accept);
    QFETCH(QStringList, entries);
    QFETCH(QString, storedAfter);
    QFETCH(int, askedAtNextLogOn);

    StationFixture s;
    TMainFrm &w = s.start();
    // The confirm answer is queued before the trigger so that it answers the reminder question.
    s.messages.confirmAnswers << accept;
    s.driver.answer(kMaster, kMasterPassword);
    for (const QString &e : entries)
        s.driver.answerPassword(e);
    w.session().mnuLogOn->trigger();
    QVERIFY(w.session().LoggedOn());
    QCOMPARE(s.messages.questions.size(), 1);
    QVERIFY2(s.messages.questions.first().startsWith(u"You logged on with the default password"_s),
             qPrintable(s.messages.questions.first()));
    // Straight to the new password: the old one was typed a moment ago.
    QCOMPARE(s.driver.seen.size(), 1 + entries.size());
    if (!entries.isEmpty())
        QCOMPARE(s.driver.seen[1].caption, QStringLiteral("Master - Please Enter NEW Password"));
    QCOMPARE(s.driver.unanswered, 0);
    QCOMPARE(password(s.dm(), kMaster), storedAfter);

    // Asked again at every log-on until it is changed.
    w.session().mnuLogOff->trigger();
    s.messages.questions.clear();
    // Logs on again with whatever is now stored. For "changed" that is n3w, which is no longer the
    // default, so no question follows.
    s.logOn(kMaster, storedAfter);
    QVERIFY(w.session().LoggedOn());
    QCOMPARE(s.messages.questions.size(), askedAtNextLogOn);
    QCOMPARE(s.driver.unanswered, 0);
}

// One row per passcode outcome. Only "accepted", "empty new code" and "table changed since log-on"
// store a new code, and only these raise the information message.
void TestOperators::passcodeChange_data()
{
    QTest::addColumn<QStringList>("entries"); // old, new, confirmation; "<cancel>" cancels
    QTest::addColumn<bool>("changedInTable"); // the table changed behind our back first
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("information");
    QTest::addColumn<QString>("storedAfter");

    const QString accepted = QStringLiteral("Master - Your NEW Passcode has been Accepted !");
    QTest::newRow("accepted") << QStringList{u"master"_s, u"n3w"_s, u"n3w"_s} << false << QString()
                              << accepted << "n3w";
    // An empty new code is accepted and stored as empty.
    QTest::newRow("empty new code")
        << QStringList{u"master"_s, u""_s, u""_s} << false << QString() << accepted << "";
    // A wrong old code ends the change after the first step, so only one entry is queued and one
    // dialog is expected.
    QTest::newRow("wrong old code") << QStringList{u"Master"_s} << false
                                    << "OLD passcode is not valid !" << QString() << "master";
    QTest::newRow("confirmation differs")
        << QStringList{u"master"_s, u"n3w"_s, u"n3W"_s} << false
        << "NEW Code and Confirmation code are not the same - Please try again" << QString()
        << "master";
    QTest::newRow("cancel at the old code")
        << QStringList{u"<cancel>"_s} << false << QString() << QString() << "master";
    QTest::newRow("cancel at the confirmation") << QStringList{u"master"_s, u"n3w"_s, u"<cancel>"_s}
                                                << false << QString() << QString() << "master";
    // The old code is the one this operator logged on with, not the table's.
    QTest::newRow("table changed since log-on")
        << QStringList{u"master"_s, u"n3w"_s, u"n3w"_s} << true << QString() << accepted << "n3w";
}

// Queues one answer per entry, then runs the passcode menu once. It checks each step's caption and
// layout, the messages, the stored password and currentOperator, and that the table is left in
// Browse.
void TestOperators::passcodeChange()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, changedInTable);
    QFETCH(QString, error);
    QFETCH(QString, information);
    QFETCH(QString, storedAfter);

    StationFixture s;
    TMainFrm &w = s.start();
    s.logOn(kMaster, kMasterPassword);
    // First a post through this cursor, then a raw SQL update behind it, so the cursor's copy of
    // the row is stale when the passcode is saved.
    if (changedInTable) {
        store::Table &t = *s.dm().tbOperators;
        QVERIFY(t.findKey(kMaster));
        t.edit();
        t.field(QStringLiteral("Password")).setValue(QStringLiteral("elsewhere"));
        t.post();
        // And another console took a right away since this cursor read the row.
        QCOMPARE(t.field(QStringLiteral("Password")).asString(), QStringLiteral("elsewhere"));
        s.dm().database().exec(
            QStringLiteral("UPDATE Operators SET PrintReports = 0 WHERE UserName = 'Master'"));
    }
    // Cleared so that only the passcode dialogs are counted, not the earlier log-on dialog.
    s.driver.seen.clear();
    for (const QString &e : entries) {
        if (e == QLatin1String("<cancel>"))
            s.driver.cancel();
        else
            s.driver.answerPassword(e);
    }
    w.session().mnuPasscode->trigger();
    QCOMPARE(s.driver.queued(), 0);
    QCOMPARE(s.driver.unanswered, 0);

    // The captions in step order: caption i must belong to the dialog that took entry i.
    const QStringList captions{QStringLiteral("Master - Please Enter OLD Password"),
                               QStringLiteral("Master - Please Enter NEW Password"),
                               QStringLiteral("Master - Please Enter AGAIN for Confirmation")};
    // One dialog per entry: a cancel or an error stops the sequence right at that step.
    QCOMPARE(s.driver.seen.size(), entries.size());
    for (int i = 0; i < s.driver.seen.size(); ++i) {
        QCOMPARE(s.driver.seen[i].caption, captions[i]);
        QCOMPARE(s.driver.seen[i].userText, kMaster);
        // The user list is disabled, so the name cannot be switched while changing the passcode.
        QVERIFY(!s.driver.seen[i].userListEnabled);
        // Wide enough for the whole caption: the steps differ only at its end.
        const int needed = console::TLogOnFrm::captionWidth(captions[i], w.font());
        QVERIFY2(s.driver.seen[i].image.width() >= needed,
                 qPrintable(u"%1 < %2"_s.arg(s.driver.seen[i].image.width()).arg(needed)));
    }
    // Screenshots are written only when the variable names a folder and only for the "accepted"
    // row. Otherwise this block never runs.
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (!folder.isEmpty() && qstrcmp(QTest::currentDataTag(), "accepted") == 0) {
        // Each step under a title bar drawn as a window manager would draw it.
        for (int i = 0; i < s.driver.seen.size(); ++i) {
            const QImage &dialog = s.driver.seen[i].image;
            // A 28 px band above the dialog image holds the drawn title bar.
            QImage shot(dialog.width(), dialog.height() + 28, QImage::Format_RGB32);
            shot.fill(QColor(0x2B, 0x57, 0x9A));
            QPainter p(&shot);
            QFont bold = w.font();
            bold.setBold(true);
            p.setFont(bold);
            p.setPen(Qt::white);
            // The title starts at x = 30 and is elided to the width minus 120. That leaves room
            // for three 22×16 boxes placed 30 px apart from the right edge: at width-30, width-60
            // and width-90.
            p.drawText(QRect(30, 0, dialog.width() - 120, 28), Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetrics(bold).elidedText(captions[i], Qt::ElideRight,
                                                     dialog.width() - 120));
            for (int b = 0; b < 3; ++b)
                p.fillRect(dialog.width() - 30 * (b + 1), 6, 22, 16, QColor(0xDD, 0xDD, 0xDD));
            p.drawImage(0, 28, dialog);
            p.end();
            // The files are numbered from 1 in step order: passcode-step-1.png up to
            // passcode-step-3.png.
            QVERIFY(shot.save(QDir(folder).filePath(u"passcode-step-%1.png"_s.arg(i + 1))));
        }
    }
    QCOMPARE(s.messages.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(s.messages.informations,
             information.isEmpty() ? QStringList() : QStringList{information});
    QCOMPARE(password(s.dm(), kMaster), storedAfter);
    // currentOperator.password follows only an accepted change. Every other row keeps the password
    // used at log-on.
    QCOMPARE(s.dm().currentOperator.password,
             information.isEmpty() ? kMasterPassword : storedAfter);
    // Every outcome, including a cancel or an error, must leave no edit open on the operators
    // table.
    QCOMPARE(s.dm().tbOperators->state(), store::Dataset::State::Browse);
    QVERIFY(!w.session().logOnDialogExists());
}

// The master sees both operators in a two-column grid. The master's own rights are fixed and
// ticked. Another operator's rights can be changed with the boxes and saved with Post.
void TestOperators::operatorsDialogGuardsTheMastersRights()
{
    StationFixture s;
    TMainFrm &w = s.start();
    s.addOperator(QStringLiteral("Clerk"), QStringLiteral("c1"), QStringLiteral("EP"));
    s.logOn(kMaster, kMasterPassword);
    bool ran = false;
    // A failing check inside the lambda only leaves the lambda, so ran is checked afterwards to
    // prove that the dialog really opened.
    s.driver.onOperators([&](TOperatorsFrm &f) {
        ran = true;
        QCOMPARE(f.windowTitle(), QStringLiteral("Modify System Operators"));
        QCOMPARE(f.grid()->model()->columnCount(), 2);
        QCOMPARE(f.grid()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("User Name"));
        QCOMPARE(f.grid()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Password"));
        QCOMPARE(f.grid()->model()->rowCount(), 2);
        QCOMPARE(f.grid()->selectionBehavior(), QAbstractItemView::SelectRows);
        const QStringList hints{u"Add New User"_s, u"Remove User"_s, u"Edit User"_s,
                                u"Save Changes"_s, u"Cancel Changes"_s};
        // Casting 0..4 to NavButton assumes the enum's first five values follow the tooltip order:
        // add, remove, edit, save, cancel.
        for (int b = 0; b < 5; ++b)
            QCOMPARE(f.navButton(static_cast<TOperatorsFrm::NavButton>(b))->toolTip(), hints[b]);

        // Rows in key order: Clerk, Master.
        f.grid()->selectRow(1);
        QCOMPARE(f.edUserName()->text(), kMaster);
        QCOMPARE(f.edPassword()->text(), kMasterPassword);
        // All five boxes are ticked and disabled on the master's row, so its rights cannot be
        // taken away here.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!f.rightBox(i)->isEnabled());
            QVERIFY(f.rightBox(i)->isChecked());
        }
        f.grid()->selectRow(0);
        QCOMPARE(f.edUserName()->text(), QStringLiteral("Clerk"));
        // The box order matches E, A, D, C, P. Clerk's "EP" ticks box 0 (E) and box 4 (P).
        const QList<bool> clerk{true, false, false, false, true};
        for (int i = 0; i < 5; ++i) {
            QVERIFY(f.rightBox(i)->isEnabled());
            QCOMPARE(f.rightBox(i)->isChecked(), clerk[i]);
        }
        // Ticking a box edits the row; Post stores "True", or "False" for one untick.
        f.rightBox(3)->click();
        QCOMPARE(s.dm().tbOperators->state(), store::Dataset::State::Edit);
        f.rightBox(0)->click();
        f.navButton(TOperatorsFrm::nbPost)->click();
    });
    w.session().mnuEditOperators->trigger();
    QVERIFY(ran);
    QVERIFY(s.messages.all().isEmpty());
    store::Table &t = *s.dm().tbOperators;
    QVERIFY(t.findKey(QStringLiteral("Clerk")));
    // Rights are stored as the strings "True" and "False", not as numbers.
    QCOMPARE(t.field(QStringLiteral("SetupComms")).asString(), QStringLiteral("True"));
    QCOMPARE(t.field(QStringLiteral("EditRecords")).asString(), QStringLiteral("False"));
    QVERIFY(!t.field(QStringLiteral("Master")).asBoolean());
}

// Insert focuses an empty name field. The typed name, password and one ticked right are posted as
// a new operator who can log on straight away.
void TestOperators::operatorsDialogAddsAnOperator()
{
    StationFixture s;
    TMainFrm &w = s.start();
    s.logOn(kMaster, kMasterPassword);
    s.driver.onOperators([&](TOperatorsFrm &f) {
        f.navButton(TOperatorsFrm::nbInsert)->click();
        QCOMPARE(f.focusWidget(), f.edUserName());
        QVERIFY(f.edUserName()->text().isEmpty());
        QTest::keyClicks(f.edUserName(), QStringLiteral("Dispatcher"));
        QTest::keyClicks(f.edPassword(), QStringLiteral("d1sp"));
        f.rightBox(0)->click();
        QVERIFY(f.rightBox(0)->isEnabled());
        f.navButton(TOperatorsFrm::nbPost)->click();
        // Two rows after posting: Master and Dispatcher.
        QCOMPARE(f.grid()->model()->rowCount(), 2);
        // The grid's current row follows the table cursor's record number.
        QCOMPARE(f.grid()->currentIndex().row(), s.dm().tbOperators->recNo());
        QCOMPARE(f.edUserName()->text(), QStringLiteral("Dispatcher"));

        // Typing into a field of the current row starts editing it; Cancel undoes it.
        QTest::keyClicks(f.edPassword(), QStringLiteral("x"));
        QCOMPARE(s.dm().tbOperators->state(), store::Dataset::State::Edit);
        f.navButton(TOperatorsFrm::nbCancel)->click();
        // Cancel brings back the posted password, dropping the typed "x".
        QCOMPARE(f.edPassword()->text(), QStringLiteral("d1sp"));
    });
    w.session().mnuEditOperators->trigger();
    QVERIFY(s.messages.all().isEmpty());
    store::Table &t = *s.dm().tbOperators;
    QVERIFY(t.findKey(QStringLiteral("Dispatcher")));
    QCOMPARE(t.field(QStringLiteral("Password")).asString(), QStringLiteral("d1sp"));
    QCOMPARE(t.field(QStringLiteral("EditRecords")).asString(), QStringLiteral("True"));
    // Boxes never ticked stay empty, which counts as not granted.
    QVERIFY(!t.field(QStringLiteral("AddRecords")).asBoolean());
    QVERIFY(!t.field(QStringLiteral("Master")).asBoolean());

    // The new operator can log on at once.
    w.session().mnuLogOff->trigger();
    s.logOn(QStringLiteral("Dispatcher"), QStringLiteral("d1sp"));
    QVERIFY(w.session().LoggedOn());
    // Only box 0 was ticked, so only Edt shows.
    QCOMPARE(w.statusText(5), QStringLiteral("Access Options: Edt --- --- --- ---"));
}

// Posting a new row under a taken name is refused with a message. The row stays in Insert with the
// typed name and position kept, so renaming it and posting again succeeds.
void TestOperators::operatorsDialogRefusesATakenName()
{
    StationFixture s;
    TMainFrm &w = s.start();
    s.logOn(kMaster, kMasterPassword);
    s.driver.onOperators([&](TOperatorsFrm &f) {
        // "+" read aloud says what it does.
        QCOMPARE(f.navButton(TOperatorsFrm::nbInsert)->accessibleName(),
                 QStringLiteral("Add New User"));
        f.navButton(TOperatorsFrm::nbInsert)->click();
        // The new row, shown last, is the current one while it is typed.
        QCOMPARE(f.grid()->model()->rowCount(), 2);
        // The new row is appended last, at index 1 after Master, and stays current while its
        // fields are typed.
        QCOMPARE(f.grid()->currentIndex().row(), 1);
        QTest::keyClicks(f.edUserName(), kMaster);
        QTest::keyClicks(f.edPassword(), QStringLiteral("pw"));
        QCOMPARE(f.grid()->currentIndex().row(), 1);
        const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(f.grab().save(QDir(folder).filePath(QStringLiteral("operators-new.png"))));
        f.navButton(TOperatorsFrm::nbPost)->click();
        QCOMPARE(s.messages.errors,
                 QStringList{QStringLiteral("An operator named Master exists already. Please "
                                            "choose another name.")});
        QCOMPARE(s.dm().tbOperators->state(), store::Dataset::State::Insert);
        QCOMPARE(f.edUserName()->text(), kMaster);
        QCOMPARE(f.grid()->currentIndex().row(), 1);

        // selectAll first, so that the typed text replaces "Master" instead of being added to it.
        f.edUserName()->selectAll();
        QTest::keyClicks(f.edUserName(), QStringLiteral("Night Shift"));
        f.navButton(TOperatorsFrm::nbPost)->click();
        // Still one error: the second post raised none.
        QCOMPARE(s.messages.errors.size(), 1);
        QCOMPARE(s.dm().tbOperators->state(), store::Dataset::State::Browse);
    });
    w.session().mnuEditOperators->trigger();
    QVERIFY(s.dm().tbOperators->findKey(QStringLiteral("Night Shift")));
}

// how picks the way the dialog is closed. An empty userName edits Master's password; a name
// inserts a new row under that name. answer is the button clicked in the save question.
// storedAfter is Master's password read back from the store.
void TestOperators::operatorsDialogAsksBeforeDroppingAnEdit_data()
{
    QTest::addColumn<QString>("how");         // Close, Esc, X
    QTest::addColumn<QString>("userName");    // typed over the new row's name; empty: edit Master
    QTest::addColumn<int>("answer");          // to "Save the changes to this operator?"
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("storedAfter"); // Master's password
    QTest::addColumn<int>("errors");

    QTest::newRow("Close, Yes: saved") << u"Close"_s << QString() << int(QMessageBox::Yes) << true
                                       << u"t1pped"_s << 0;
    QTest::newRow("Esc, No: discarded")
        << u"Esc"_s << QString() << int(QMessageBox::No) << true << kMasterPassword << 0;
    QTest::newRow("window's X, Cancel: kept open")
        << u"X"_s << QString() << int(QMessageBox::Cancel) << false << kMasterPassword << 0;
    // The new row under the taken name Master is refused when saved. Answering Yes therefore
    // leaves the dialog open with one error, and Master's password is untouched.
    QTest::newRow("Yes, but the save fails: kept open")
        << u"Close"_s << kMaster << int(QMessageBox::Yes) << false << kMasterPassword << 1;
}

// The dialog is built directly over tbOperators after startStation, without a main window. Closing
// it with unsaved changes must ask the save question and then save, discard or stay open according
// to the answer.
void TestOperators::operatorsDialogAsksBeforeDroppingAnEdit()
{
    QFETCH(QString, how);
    QFETCH(QString, userName);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QString, storedAfter);
    QFETCH(int, errors);

    StationFixture s;
    s.startStation();
    TOperatorsFrm f(*s.dm().tbOperators);
    f.show();
    if (userName.isEmpty()) {
        QVERIFY(s.dm().tbOperators->findKey(kMaster));
        // Typed over the whole password: the first key starts the edit.
        f.edPassword()->selectAll();
        QTest::keyClicks(f.edPassword(), u"t1pped"_s);
        QCOMPARE(f.edPassword()->text(), u"t1pped"_s);
    } else {
        // A second operator under a name already taken: the store refuses it.
        f.navButton(TOperatorsFrm::nbInsert)->click();
        QTest::keyClicks(f.edUserName(), userName);
    }
    // Either an Edit of Master or an Insert is now open.
    QVERIFY(s.dm().tbOperators->state() != store::Dataset::State::Browse);

    QString asked;
    // The save question is modal and blocks the close call. A timer polling every 20 ms finds the
    // box by its object name, clicks the row's button, and stops itself.
    QTimer answering;
    connect(&answering, &QTimer::timeout, &answering, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Any other modal widget is left alone, and the timer keeps polling.
        if (!box || box->objectName() != u"SaveChangesBox"_s)
            return;
        answering.stop();
        asked = box->text();
        // answer holds a QMessageBox::StandardButton value stored as an int in the data row.
        box->button(static_cast<QMessageBox::StandardButton>(answer))->click();
    });
    answering.start(20);
    if (how == u"Close"_s)
        f.findChild<QPushButton *>(u"btnClose"_s)->click();
    else if (how == u"Esc"_s)
        QTest::keyClick(&f, Qt::Key_Escape);
    else
        f.close();

    QCOMPARE(asked, u"Save the changes to this operator?"_s);
    QCOMPARE(f.isVisible(), !closed);
    QCOMPARE(s.messages.errors.size(), errors);
    // As stored, not as the cursor shows it.
    store::Statement q = s.dm().database().exec(u"SELECT Password FROM Operators WHERE UserName = ?"_s,
                                         {kMaster});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), storedAfter);
    // Closing either posts or cancels, leaving Browse. Staying open keeps the edit in progress.
    QCOMPARE(s.dm().tbOperators->state() == store::Dataset::State::Browse, closed);
    if (!closed && userName.isEmpty())
        QCOMPARE(f.edPassword()->text(), u"t1pped"_s); // nothing typed is lost
}

// victim is the operator selected for deletion. confirmed answers "Delete record?". refused
// expects the deletion to be blocked even when confirmed.
void TestOperators::operatorsDialogDeleteProtection_data()
{
    QTest::addColumn<QString>("loggedOn");
    QTest::addColumn<QString>("victim");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("refused");

    QTest::newRow("another operator") << "Master"
                                      << "Clerk" << true << false;
    QTest::newRow("not confirmed") << "Master"
                                   << "Clerk" << false << false;
    QTest::newRow("a master") << "Master"
                              << "Master" << true << true;
    // Chief has the M right, so it is protected just like Master.
    QTest::newRow("a second master") << "Master"
                                     << "Chief" << true << true;
    // The operator who is logged on cannot delete their own row, and gets the same message as for
    // a master.
    QTest::newRow("the operator logged on") << "Clerk"
                                            << "Clerk" << true << true;
}

// The store holds Master, Chief and Clerk. The delete question is always asked first. The row goes
// only when the deletion is confirmed and not refused, which takes the count from 3 to 2.
void TestOperators::operatorsDialogDeleteProtection()
{
    QFETCH(QString, loggedOn);
    QFETCH(QString, victim);
    QFETCH(bool, confirmed);
    QFETCH(bool, refused);

    StationFixture s;
    s.start();
    s.addOperator(QStringLiteral("Chief"), QStringLiteral("ch"), QStringLiteral("M"));
    s.addOperator(QStringLiteral("Clerk"), QStringLiteral("c1"), QString());
    s.logOn(loggedOn, loggedOn == kMaster ? kMasterPassword : QStringLiteral("c1"));
    s.messages.questions.clear(); // the default password's reminder, declined
    // Queued after the log-on so that the default password's reminder cannot use this answer.
    s.messages.confirmAnswers << confirmed;

    // The dialog is never shown: its buttons work on the table all the same.
    TOperatorsFrm f(*s.dm().tbOperators);
    QVERIFY(s.dm().tbOperators->findKey(victim));
    f.navButton(TOperatorsFrm::nbDelete)->click();
    QCOMPARE(s.messages.questions, QStringList{QStringLiteral("Delete record?")});
    const bool gone = confirmed && !refused;
    QCOMPARE(s.messages.errors,
             refused ? QStringList{QStringLiteral("The Master user CANNOT be deleted!")}
                     : QStringList());
    QCOMPARE(s.dm().tbOperators->recordCount(), gone ? 2 : 3);
    // "<gone>" only when the row really left the store.
    QCOMPARE(password(s.dm(), victim) == QLatin1String("<gone>"), gone);
}

// Another console on the same store changes an operator this console has
// read already, and adds one: log-on, rights and the exit password follow
// the store, not what this console read before.
void TestOperators::operatorsChangedAtAnotherConsole()
{
    // On a single-file store the test is skipped, because only a server lets two connections share
    // it.
    if (!testengine::onServer())
        QSKIP("several consoles share a store on a server only");
    StationFixture s;
    TMainFrm &w = s.start();
    s.addOperator(QStringLiteral("Night"), QStringLiteral("n1"), QStringLiteral("P"));
    s.logOn(QStringLiteral("Night"), QStringLiteral("n1"));
    QVERIFY(w.session().LoggedOn());
    w.session().mnuLogOff->trigger();

    // OtherConnection opens the same store file as the station, from the program folder's data
    // directory.
    testengine::OtherConnection other(
        QDir(s.programFolder()).filePath(QStringLiteral("data/quorvel.db")));
    other.scalar(QStringLiteral(
        "UPDATE Operators SET Password = 'n2', Master = 1 WHERE UserName = 'Night'"));
    other.scalar(QStringLiteral("INSERT INTO Operators (UserName, Password, Master, EditRecords, "
                                "AddRecords, DeleteRecords, SetupComms, PrintReports) "
                                "VALUES ('Day', 'd1', 0, 1, 0, 0, 0, 0)"));

    // n1 was right when this console last read Night's row. It now fails, so a log-on checks the
    // store as it is now.
    s.logOn(QStringLiteral("Night"), QStringLiteral("n1"));
    QCOMPARE(s.messages.errors,
             QStringList{QStringLiteral("Incorrect Passcode ! - Please enter correct Password")});
    QVERIFY(!w.session().LoggedOn());
    s.messages.errors.clear();
    s.logOn(QStringLiteral("Night"), QStringLiteral("n2"));
    QVERIFY(w.session().LoggedOn());
    // The Master flag set by the other connection is picked up at this log-on.
    QVERIFY(s.dm().currentOperator.Master);
    w.session().mnuLogOff->trigger();
    // Day, inserted by the other connection, can log on with its rights.
    s.logOn(QStringLiteral("Day"), QStringLiteral("d1"));
    QVERIFY(w.session().LoggedOn());
    QVERIFY(s.dm().currentOperator.EditRecords);
    QVERIFY(!s.dm().currentOperator.Master);
    QVERIFY(s.messages.errors.isEmpty());

    // The exit password is the one the other console set.
    other.scalar(QStringLiteral("UPDATE Operators SET Password = 'n3' WHERE UserName = 'Night'"));
    s.driver.answer(QStringLiteral("Night"), QStringLiteral("n2"));
    // The exit prompt is answered as Night with n2, which the other connection has just replaced
    // with n3. It must be refused, and the application must not start closing.
    w.session().mnuExit->trigger();
    QCOMPARE(s.messages.errors,
             QStringList{QStringLiteral("Incorrect Passcode ! - Please enter correct Password")});
    QVERIFY(!s.dm().AppClosing());
    s.messages.errors.clear();
    s.driver.answer(QStringLiteral("Night"), QStringLiteral("n3"));
    w.session().mnuExit->trigger();
    QVERIFY(s.messages.errors.isEmpty());
    QVERIFY(s.dm().AppClosing());
}

// QTEST_MAIN creates the application and runs every private slot of TestOperators, including the
// one defined below, which is declared in the class.
QTEST_MAIN(TestOperators)
void TestOperators::operatorsDialogRefusesASaveOverAChangeMadeElsewhere()
{
    // Works on a bare TempStore without a station. Two TDMod instances on one store play two
    // consoles. A save over a row that the other console changed in the meantime must be refused
    // and keep the edit, and the next save must go through.
    TempStore s;
    RecordingMessages messages;
    core::setMessages(&messages);
    // The guard removes the recording messages on every way out, including a failed check that
    // returns early.
    auto restore = qScopeGuard([] { core::setMessages(nullptr); });
    store::Table &operators = *s->tbOperators;
    operators.insert();
    operators.field(u"UserName"_s).setValue(u"Night"_s);
    operators.field(u"Password"_s).setValue(u"dark"_s);
    operators.post();
    // Another console on the same store.
    store::TDMod other(s.programFolder());
    other.PrepareAlias();
    // On a server the second module is pointed at the same store location as the first.
    if (testengine::onServer())
        other.setStoreLocation(testengine::locationOf(s->storePath()));
    QVERIFY(other.OpenStore());
    // Returns "password/EditRecords" as read by SQL from the store, or an empty string when there
    // is no Night row.
    auto storedNight = [&]() {
        store::Statement q = s->database().exec(
            u"SELECT Password, EditRecords FROM Operators WHERE UserName = 'Night'"_s);
        return q.next() ? q.value(0).toString() + u'/' + q.value(1).toString() : QString();
    };

    QVERIFY(operators.findKey(u"Night"_s));
    TOperatorsFrm f(operators);
    f.show();
    // The keys are added after "dark", making "darker", and the first key starts the edit.
    QTest::keyClicks(f.edPassword(), u"er"_s);
    QCOMPARE(operators.state(), store::Dataset::State::Edit);
    QVERIFY(other.tbOperators->findKey(u"Night"_s));
    // The other console changes EditRecords and posts while this one is still in Edit on the same
    // row.
    other.tbOperators->edit();
    other.tbOperators->field(u"EditRecords"_s).setValue(true);
    other.tbOperators->post();

    f.navButton(TOperatorsFrm::nbPost)->click();
    QCOMPARE(messages.errors.size(), 1);
    // The error lists the field that changed elsewhere, "Edit Records", as a bullet line.
    QVERIFY2(messages.errors.first().contains(u":\n\u2022 Edit Records\n\n"_s),
             qPrintable(messages.errors.first()));
    QCOMPARE(operators.state(), store::Dataset::State::Edit);
    // The typed password survives the refusal, and box 0 now shows the other console's EditRecords
    // value.
    QCOMPARE(f.edPassword()->text(), u"darker"_s);
    QVERIFY(f.rightBox(0)->isChecked());
    // Nothing from this console was written: the store holds the old password and the other
    // console's right.
    QCOMPARE(storedNight(), u"dark/1"_s);

    messages.clear();
    // The second post goes through and keeps the other console's right: "darker/1".
    f.navButton(TOperatorsFrm::nbPost)->click();
    QVERIFY(messages.errors.isEmpty());
    QCOMPARE(operators.state(), store::Dataset::State::Browse);
    QCOMPARE(storedNight(), u"darker/1"_s);
}

#include "tst_operators.moc"
