// The account manager on a real store with real widgets: the rights, the
// insert flow and its refusals, event handling, special instructions, the
// detail grids, closing with unsaved changes, and the fields the event
// processor owns.
#include "accounts/taccviewfrm.h"
#include "accounts/transmitterspage.h"
#include "pipeline/eventcatalogue.h"
#include "store/database.h"
#include "store/gridmodel.h"
#include "store/tdmod.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"
#include "support/testengine.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using accounts::TAccViewFrm;
using Mode = store::Dataset::State;

namespace {

void screenshot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QVERIFY(w->grab().save(QDir(dir).filePath(name)));
}

// A store whose new accounts get the catalogue's rules, with two accounts
// of model 3 (24 zones, 16 users, 1 area, 66 actions).
class Fixture : public TempStore
{
public:
    Fixture()
    {
        dm().setDefaultActionsSource(pipeline::CatalogueDefaultActions);
        addAccount(u"0120"_s, u"Smith Bakery"_s);
        addAccount(u"1234"_s, u"Jones & Sons"_s);
        dm().tbAccounts->first();
        setRights(u"EADP"_s);
    }
    void addAccount(const QString &number, const QString &name)
    {
        store::Table &a = *dm().tbAccounts;
        a.insert();
        a.field(u"AccountNo"_s).setValue(number);
        a.field(u"Name"_s).setValue(name);
        a.field(u"PanelType"_s).setValue(3);
        a.post();
    }
    // Letters E(dit) A(dd) D(elete) P(rint).
    void setRights(const QString &rights)
    {
        store::CurrentOperator &op = dm().currentOperator;
        op.name = u"Smith"_s;
        op.EditRecords = rights.contains(u'E');
        op.AddRecords = rights.contains(u'A');
        op.DeleteRecords = rights.contains(u'D');
        op.PrintReports = rights.contains(u'P');
    }
    QVariant stored(const QString &sql, const QVariantList &values = {})
    {
        store::Statement q = dm().database().exec(sql, values);
        return q.next() ? q.value(0) : QVariant();
    }
    Mode mode() { return dm().tbAccounts->state(); }
};

// Every widget of the window shown whole inside it (what a scroll area
// holds may scroll), and every caption and button at least as wide as its text.
QStringList cutOff(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->size().isEmpty())
            continue;
        bool scrolled = false;
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p);
        if (scrolled)
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(r))
            out << w->objectName() + u" outside"_s;
        if ((qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)) &&
            w->width() < w->minimumSizeHint().width())
            out << w->objectName() + u" narrower than its text"_s;
    }
    return out;
}

bool looksEditable(QWidget *w)
{
    return w->palette().color(QPalette::Base) ==
           w->style()->standardPalette().color(QPalette::Base);
}

bool tabShown(TAccViewFrm &f, int tab)
{
    return f.PageControl1->isTabVisible(tab);
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestAccViewFrm : public QObject
{
    Q_OBJECT

private slots:
    void init() { core::setMessages(&m_messages); }
    void cleanup()
    {
        core::setMessages(nullptr);
        m_messages.clear();
    }

    void layoutAndHeadings();
    void rights_data();
    void rights();
    void addOnlyOperatorCreatesAnAccount();
    void insertFlow();
    void recordButtonsFollowTheMode();
    void timesAreTypedAndCanBeUnset_data();
    void timesAreTypedAndCanBeUnset();
    void typingWithNoAccountStartsNothing_data();
    void typingWithNoAccountStartsNothing();
    void refusedNumbers_data();
    void refusedNumbers();
    void eventHandling();
    void specialInstructions();
    void instructionKeptWhenSaveFails();
    void detailGridsEditWithinLimitsAndSaveOnMove();
    void closingWithUnsavedChanges_data();
    void closingWithUnsavedChanges();
    void postKeepsProcessorFields();
    void saveOverAChangeMadeElsewhere();
    void searchMovesToTheChosenAccount();
    void printAndImportAreHandedOn();
    void fieldsHaveNamesForScreenReaders();
    void transmittersFollowRights_data();
    void transmittersFollowRights();
    void transmittersAreKeptAndChecked();

private:
    RecordingMessages m_messages;
};

void TestAccViewFrm::layoutAndHeadings()
{
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), u"Account Manager"_s);
    QCOMPARE(f.PageControl1->count(), 9);
    QCOMPARE(f.PageControl1->currentIndex(), int(TAccViewFrm::tsCustomer));
    const QStringList tabs{u"Customer"_s,   u"Notes"_s, u"Special Instructions"_s,
                           u"Key Holders"_s, u"Zones"_s, u"Areas"_s,
                           u"Users"_s,       u"Event Handling"_s, u"Exceptions"_s};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(f.PageControl1->tabText(i), tabs[i]);
    QCOMPARE(f.lbAccountNo->text(), u"Account No: 0120"_s);
    QCOMPARE(f.lbName->text(), u"Name: Smith Bakery"_s);
    QCOMPARE(f.lbMode->text(), u"Browse"_s);
    QCOMPARE(f.lbRecord->text(), u"Record 1 of 2"_s);
    QCOMPARE(f.cbPanelType->currentText(), u"Sterna 24"_s);
    QCOMPARE(f.cbPanelType->itemText(13), u"Tavir 12"_s);
    QCOMPARE(f.zonesModel()->index(4, 0).data().toString(), u"005"_s);

    // The navigator's next: headings, status and detail grids follow.
    f.nav[TAccViewFrm::nbNext]->click();
    QCOMPARE(f.lbAccountNo->text(), u"Account No: 1234"_s);
    QCOMPARE(f.lbName->text(), u"Name: Jones & Sons"_s);
    QCOMPARE(f.edName->text(), u"Jones & Sons"_s);
    QCOMPARE(f.lbRecord->text(), u"Record 2 of 2"_s);
    QCOMPARE(f.zonesModel()->rowCount(), 24);
    QCOMPARE(f.eventsModel()->rowCount(), 66);

    // Within an 800 x 600 screen, frame included, with a name as long as
    // the field holds: every tab once, the account labels on its heading.
    QVERIFY2(f.width() <= 790 && f.height() <= 560,
             qPrintable(u"%1 x %2"_s.arg(f.width()).arg(f.height())));
    const QString longName(50, u'W');
    s->tbAccounts->edit();
    s->tbAccounts->field(u"Name"_s).setValue(longName);
    s->tbAccounts->post();
    QCOMPARE(f.lbName->toolTip(), u"Name: "_s + longName);
    for (int i = 0; i < 9; ++i) {
        f.PageControl1->setCurrentIndex(i);
        QCoreApplication::processEvents();
        QVERIFY(f.PageControl1->currentWidget()->isAncestorOf(f.lbAccountNo));
        QVERIFY2(f.width() <= 790 && f.height() <= 560,
                 qPrintable(u"%1 x %2"_s.arg(f.width()).arg(f.height())));
        QCOMPARE(cutOff(&f), QStringList());
        screenshot(&f, u"accviewfrm-%1.png"_s.arg(i));
    }
}

void TestAccViewFrm::rights_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("accountPages"); // Customer ... Key Holders usable, white fields
    QTest::addColumn<QString>("navigator");  // visible buttons: I D E P C
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("detailEditing"); // imports, choices, grids

    QTest::newRow("every right") << u"EADP"_s << true << u"IDEPC"_s << true << true;
    QTest::newRow("none") << u""_s << false << u""_s << false << false;
    QTest::newRow("edit only") << u"E"_s << true << u"EPC"_s << false << true;
    QTest::newRow("add only") << u"A"_s << false << u"IPC"_s << false << false;
    QTest::newRow("delete only") << u"D"_s << false << u"D"_s << false << false;
    QTest::newRow("print only") << u"P"_s << false << u""_s << true << false;
}

void TestAccViewFrm::rights()
{
    QFETCH(QString, rights);
    QFETCH(bool, accountPages);
    QFETCH(QString, navigator);
    QFETCH(bool, print);
    QFETCH(bool, detailEditing);
    Fixture s;
    s.setRights(rights);
    TAccViewFrm f(s.dm());
    // Pages that cannot be changed can still be read and scrolled.
    for (int t : {TAccViewFrm::tsCustomer, TAccViewFrm::tsNotes, TAccViewFrm::tsSpecial,
                  TAccViewFrm::tsKeyHolders})
        QVERIFY(f.pages[size_t(t)]->isEnabled());
    QCOMPARE(f.edName->isReadOnly(), !accountPages);
    QCOMPARE(f.moNotes->isReadOnly(), !accountPages);
    QCOMPARE(f.findChild<QLineEdit *>(u"edKH6Email"_s)->isReadOnly(), !accountPages);
    QCOMPARE(f.findChild<QCheckBox *>(u"cbKH6UseEmail"_s)->isEnabled(), accountPages);
    QCOMPARE(f.edInstruction->isEnabled(), accountPages);
    QVERIFY(f.lbSpecialInstructions->isEnabled());
    f.show();
    f.PageControl1->setCurrentIndex(TAccViewFrm::tsKeyHolders);
    auto *scroll = f.pages[TAccViewFrm::tsKeyHolders]->findChild<QAbstractScrollArea *>();
    if (!scroll)
        scroll = qobject_cast<QAbstractScrollArea *>(f.pages[TAccViewFrm::tsKeyHolders]);
    QVERIFY(scroll);
    QVERIFY(scroll->isEnabled() && scroll->verticalScrollBar()->isEnabled());
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // Typing into a read-only field changes nothing.
    QTest::keyClicks(f.edName, u"x"_s);
    QCOMPARE(s.mode() == Mode::Edit, accountPages);
    if (accountPages)
        f.nav[TAccViewFrm::nbCancel]->click();
    QCOMPARE(looksEditable(f.edName), accountPages);
    QCOMPARE(looksEditable(f.moNotes), accountPages);
    QCOMPARE(looksEditable(f.cbNoSigTime), accountPages);
    QCOMPARE(looksEditable(f.edLastSignal), accountPages);
    QVERIFY(f.edLastSignal->isReadOnly());
    // The exceptions can always be changed.
    QVERIFY(f.pages[TAccViewFrm::tsExceptions]->isEnabled());

    for (int b : {TAccViewFrm::nbFirst, TAccViewFrm::nbPrior, TAccViewFrm::nbNext,
                  TAccViewFrm::nbLast})
        QVERIFY(!f.nav[size_t(b)]->isHidden());
    const QList<QPair<QChar, int>> letters{{u'I', TAccViewFrm::nbInsert},
                                           {u'D', TAccViewFrm::nbDelete},
                                           {u'E', TAccViewFrm::nbEdit},
                                           {u'P', TAccViewFrm::nbPost},
                                           {u'C', TAccViewFrm::nbCancel}};
    for (const auto &[letter, button] : letters)
        QVERIFY2(f.nav[size_t(button)]->isHidden() != navigator.contains(letter),
                 qPrintable(QString(letter)));
    QCOMPARE(f.btnPrint->isEnabled(), print);

    for (QPushButton *b : f.btnImport)
        QCOMPARE(b->isEnabled(), detailEditing);
    for (QGroupBox *g : f.rgEvent)
        QCOMPARE(g->isEnabled(), detailEditing);
    for (QTableView *grid : {f.grdZones, f.grdAreas, f.grdUsers, f.grdEvents})
        QCOMPARE(looksEditable(grid), detailEditing);
    const Qt::ItemFlags zoneText = f.zonesModel()->flags(f.zonesModel()->index(0, 1));
    QCOMPARE(bool(zoneText & Qt::ItemIsEditable), detailEditing);
    QVERIFY(!(f.zonesModel()->flags(f.zonesModel()->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!(f.eventsModel()->flags(f.eventsModel()->index(0, 2)) & Qt::ItemIsEditable));
}

void TestAccViewFrm::addOnlyOperatorCreatesAnAccount()
{
    Fixture s;
    s.setRights(u"A"_s);
    TAccViewFrm f(s.dm());
    f.show();
    f.nav[TAccViewFrm::nbInsert]->click();
    // While inserting, the account pages can be filled in.
    QVERIFY(!f.edName->isReadOnly());
    QVERIFY(!f.moNotes->isReadOnly());
    QVERIFY(!f.findChild<QLineEdit *>(u"edKH1Name"_s)->isReadOnly());
    QVERIFY(looksEditable(f.edName));
    QTest::keyClicks(f.edAccountNo, u"0777"_s);
    typeInto(f.edName, u"New Site"_s);
    f.moNotes->setPlainText(u"gate code 1234"_s);
    auto *kh = f.findChild<QLineEdit *>(u"edKH1Name"_s);
    typeInto(kh, u"Ann"_s);
    typeInto(f.findChild<QLineEdit *>(u"edMonOpenTime"_s), u"8:30"_s);
    f.nav[TAccViewFrm::nbPost]->click();
    QCOMPARE(s.mode(), Mode::Browse);
    QCOMPARE(s.stored(u"SELECT Name || '/' || Notes || '/' || KH1Name || '/' || MonOpenTime "
                      "FROM Accounts WHERE AccountNo = '0777'"_s).toString(),
             u"New Site/gate code 1234/Ann/08:30:00"_s);
    // After saving only the exceptions can still be changed.
    QVERIFY(f.edName->isReadOnly());
    QVERIFY(kh->isReadOnly());
    QVERIFY(f.pages[TAccViewFrm::tsExceptions]->isEnabled());
    auto *except = f.findChild<QCheckBox *>(u"cbMonOpenExcept"_s);
    QVERIFY(except->isEnabled());
    except->click();
    f.nav[TAccViewFrm::nbPost]->click();
    QCOMPARE(s.stored(u"SELECT MonOpenExcept FROM Accounts WHERE AccountNo = '0777'"_s).toBool(),
             true);
}

void TestAccViewFrm::insertFlow()
{
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.PageControl1->setCurrentIndex(TAccViewFrm::tsExceptions);
    QVERIFY(!f.edAccountNo->isEnabled());
    QVERIFY(!f.cbPanelType->isEnabled());
    f.nav[TAccViewFrm::nbInsert]->click();
    QCOMPARE(f.PageControl1->currentIndex(), int(TAccViewFrm::tsCustomer));
    QCOMPARE(f.lbMode->text(), u"Insert"_s);
    QVERIFY(f.edAccountNo->isEnabled());
    QVERIFY(f.cbPanelType->isEnabled());
    QCOMPARE(f.cbPanelType->currentText(), u"Sterna 412"_s);
    QCOMPARE(QApplication::focusWidget(), f.edAccountNo);
    for (int t : {TAccViewFrm::tsSpecial, TAccViewFrm::tsZones, TAccViewFrm::tsAreas,
                  TAccViewFrm::tsUsers, TAccViewFrm::tsEvents})
        QVERIFY(!tabShown(f, t));
    QVERIFY(tabShown(f, TAccViewFrm::tsExceptions));

    QCOMPARE(f.lbAccountNo->text(), u"Account No: "_s);
    QTest::keyClicks(f.edAccountNo, u"00ab"_s);
    QCOMPARE(f.edAccountNo->text(), u"00AB"_s);
    QCOMPARE(f.lbAccountNo->text(), u"Account No: 00AB"_s);
    typeInto(f.edAccountNo, u"0G12F"_s);
    QCOMPARE(f.edAccountNo->text(), u"012F"_s);
    screenshot(&f, u"accviewfrm-insert.png"_s);
    typeInto(f.edName, u"Corner Shop"_s);
    f.cbPanelType->setCurrentIndex(3);
    emit f.cbPanelType->activated(3);
    f.nav[TAccViewFrm::nbPost]->click();

    QCOMPARE(s.mode(), Mode::Browse);
    QCOMPARE(s.stored(u"SELECT PanelType FROM Accounts WHERE AccountNo = '012F'"_s).toInt(), 3);
    QVERIFY(!f.edAccountNo->isEnabled());
    QVERIFY(!f.cbPanelType->isEnabled());
    for (int t = 0; t < 9; ++t)
        QVERIFY(tabShown(f, t));
    QCOMPARE(f.lbAccountNo->text(), u"Account No: 012F"_s);
    QCOMPARE(f.zonesModel()->rowCount(), 24);
    QCOMPARE(f.grdAreas->model()->rowCount(), 1);
    QCOMPARE(f.grdUsers->model()->rowCount(), 16);
    QCOMPARE(f.eventsModel()->rowCount(), 66);
    QVERIFY(m_messages.errors.isEmpty());
}

void TestAccViewFrm::recordButtonsFollowTheMode()
{
    auto enabled = [](TAccViewFrm &f) {
        QString out;
        for (QToolButton *b : f.nav)
            out += b->isEnabled() ? u'1' : u'0';
        return out;
    };
    // Buttons: |< < > >| + - Edit Save Cancel.
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    QCOMPARE(enabled(f), u"001111100"_s); // browsing the first of two
    f.nav[TAccViewFrm::nbNext]->click();
    QCOMPARE(enabled(f), u"110011100"_s);
    f.nav[TAccViewFrm::nbEdit]->click();
    QCOMPARE(s.mode(), Mode::Edit);
    QCOMPARE(enabled(f), u"110000011"_s);
    f.nav[TAccViewFrm::nbCancel]->click();
    f.nav[TAccViewFrm::nbInsert]->click();
    QCOMPARE(enabled(f), u"000000011"_s);
    f.nav[TAccViewFrm::nbCancel]->click();
    QCOMPARE(enabled(f), u"110011100"_s);

    // No account at all: nothing to delete or edit, and no engine message.
    TempStore empty;
    empty->currentOperator.DeleteRecords = empty->currentOperator.AddRecords = true;
    TAccViewFrm g(empty.dm());
    g.show();
    QCOMPARE(enabled(g), u"000010000"_s);
    QVERIFY(g.nav[TAccViewFrm::nbDelete]->isVisible());
    g.DBNavigatorClick(TAccViewFrm::nbDelete);
    QVERIFY(m_messages.errors.isEmpty());
    QVERIFY(m_messages.questions.isEmpty());
}

void TestAccViewFrm::timesAreTypedAndCanBeUnset_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // null: no time
    QTest::addColumn<QString>("shown");   // once the field is left
    QTest::newRow("hours alone") << u"8"_s << QVariant(u"08:00:00"_s) << u"08:00"_s;
    QTest::newRow("0 then 8") << u"08"_s << QVariant(u"08:00:00"_s) << u"08:00"_s;
    QTest::newRow("four digits") << u"0830"_s << QVariant(u"08:30:00"_s) << u"08:30"_s;
    QTest::newRow("three digits") << u"830"_s << QVariant(u"08:30:00"_s) << u"08:30"_s;
    QTest::newRow("with a colon") << u"23:05"_s << QVariant(u"23:05:00"_s) << u"23:05"_s;
    QTest::newRow("with a full stop") << u"7.45"_s << QVariant(u"07:45:00"_s) << u"07:45"_s;
    QTest::newRow("23 at once") << u"23"_s << QVariant(u"23:00:00"_s) << u"23:00"_s;
    QTest::newRow("midnight is a time") << u"00:00"_s << QVariant(u"00:00:00"_s) << u"00:00"_s;
    QTest::newRow("emptied: no time") << u""_s << QVariant() << u""_s;
    QTest::newRow("no time of day: kept") << u"25"_s << QVariant(u"17:30:00"_s) << u"17:30"_s;
}

void TestAccViewFrm::timesAreTypedAndCanBeUnset()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    Fixture s;
    s->database().exec(u"UPDATE Accounts SET MonCloseTime = '17:30:00', TueCloseTime = NULL"_s);
    s->tbAccounts->refresh();
    TAccViewFrm f(s.dm());
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.PageControl1->setCurrentIndex(TAccViewFrm::tsExceptions);
    // A time never set shows as nothing.
    QCOMPARE(f.findChild<QLineEdit *>(u"edTueCloseTime"_s)->text(), QString());
    auto *time = f.findChild<QLineEdit *>(u"edMonCloseTime"_s);
    QCOMPARE(time->text(), u"17:30"_s);
    typeInto(time, typed);
    f.findChild<QLineEdit *>(u"edTueCloseTime"_s)->setFocus();
    QCOMPARE(time->text(), shown);
    f.nav[TAccViewFrm::nbPost]->click();
    QCOMPARE(s.mode(), Mode::Browse);
    const QVariant value = s.stored(u"SELECT MonCloseTime FROM Accounts WHERE AccountNo = '0120'"_s);
    QCOMPARE(value.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(value.toString(), stored.toString());
    QVERIFY(m_messages.errors.isEmpty());
}

void TestAccViewFrm::typingWithNoAccountStartsNothing_data()
{
    QTest::addColumn<QString>("rights");
    QTest::newRow("no rights") << u""_s;
    QTest::newRow("every right") << u"EADP"_s;
}

void TestAccViewFrm::typingWithNoAccountStartsNothing()
{
    QFETCH(QString, rights);
    TempStore s;
    s.dm().setDefaultActionsSource(pipeline::CatalogueDefaultActions);
    store::CurrentOperator &op = s->currentOperator;
    op.name = u"Smith"_s;
    op.EditRecords = op.AddRecords = op.DeleteRecords = op.PrintReports = !rights.isEmpty();
    TAccViewFrm f(s.dm());
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(s->tbAccounts->recordCount(), 0);

    // Exceptions is open to every operator: a time, a tick, a period.
    f.PageControl1->setCurrentIndex(TAccViewFrm::tsExceptions);
    auto *time = f.findChild<QLineEdit *>(u"edMonOpenTime"_s);
    time->setFocus();
    QTest::keyClicks(time, u"08"_s);
    QCOMPARE(QApplication::focusWidget(), time);
    f.findChild<QCheckBox *>(u"cbMonOpenExcept"_s)->click();
    emit f.cbNoSigTime->activated(3);
    // "Edit" on nothing would insert as well.
    f.nav[TAccViewFrm::nbEdit]->click();
    if (!rights.isEmpty()) {
        f.PageControl1->setCurrentIndex(TAccViewFrm::tsCustomer);
        f.edName->setFocus();
        QTest::keyClicks(f.edName, u"Typed with no account"_s);
        QCOMPARE(QApplication::focusWidget(), f.edName);
        QVERIFY(f.edAccountNo->text().isEmpty());
        f.PageControl1->setCurrentIndex(TAccViewFrm::tsNotes);
        QTest::keyClicks(f.moNotes, u"note"_s);
    }
    QCOMPARE(s->tbAccounts->state(), Mode::Browse);
    QCOMPARE(f.lbMode->text(), u"Browse"_s);
    f.nav[TAccViewFrm::nbPost]->click();
    store::Statement q = s->database().exec(u"SELECT COUNT(*) FROM Accounts"_s);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QVERIFY(m_messages.errors.isEmpty());

    if (rights.isEmpty())
        return;
    // "+" alone starts an account, and typing then stays where it is typed.
    f.nav[TAccViewFrm::nbInsert]->click();
    QCOMPARE(s->tbAccounts->state(), Mode::Insert);
    QCOMPARE(QApplication::focusWidget(), f.edAccountNo);
    QTest::keyClicks(f.edAccountNo, u"0777"_s);
    f.edName->setFocus();
    QTest::keyClicks(f.edName, u"New Site"_s);
    QCOMPARE(QApplication::focusWidget(), f.edName);
    QCOMPARE(f.edName->text(), u"New Site"_s);
    QCOMPARE(f.edAccountNo->text(), u"0777"_s);
    f.nav[TAccViewFrm::nbPost]->click();
    QCOMPARE(s->tbAccounts->state(), Mode::Browse);
    QCOMPARE(s->tbAccounts->recordCount(), 1);
}

void TestAccViewFrm::refusedNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("exists already")
        << u"0120"_s
        << u"Customer account already exists. Please use a different \r\naccount number."_s;
    QTest::newRow("shorter than a frame carries")
        << u"12"_s << u"The account number must have four characters, each 0 to 9 or A to F."_s;
    QTest::newRow("empty")
        << QString() << u"The account number must have four characters, each 0 to 9 or A to F."_s;
}

void TestAccViewFrm::refusedNumbers()
{
    QFETCH(QString, number);
    QFETCH(QString, message);
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    f.nav[TAccViewFrm::nbInsert]->click();
    QTest::keyClicks(f.edAccountNo, number);
    typeInto(f.edName, u"Second Bakery"_s);
    f.nav[TAccViewFrm::nbPost]->click();
    QCOMPARE(m_messages.errors, QStringList{message});
    QCOMPARE(s.mode(), Mode::Insert);
    QCOMPARE(f.edName->text(), u"Second Bakery"_s);
    QCOMPARE(s.stored(u"SELECT count(*) FROM Accounts"_s).toInt(), 2);
    // Corrected, the same row saves.
    typeInto(f.edAccountNo, u"0121"_s);
    f.nav[TAccViewFrm::nbPost]->click();
    QCOMPARE(s.mode(), Mode::Browse);
    QCOMPARE(s.stored(u"SELECT Name FROM Accounts WHERE AccountNo = '0121'"_s).toString(),
             u"Second Bakery"_s);
}

void TestAccViewFrm::eventHandling()
{
    Fixture s;
    store::Table &actions = *s->tbActions;
    s->database().exec(u"UPDATE Actions SET AlmPriority = 5, AlmAction = 7, ResAction = 1 "
                       "WHERE AccountNo = '0120' AND EventCode = 130"_s);
    s->database().exec(u"UPDATE Actions SET AlmPriority = 0 "
                       "WHERE AccountNo = '0120' AND EventCode = 110"_s);
    actions.refresh();
    TAccViewFrm f(s.dm());
    f.show();
    f.PageControl1->setCurrentIndex(TAccViewFrm::tsEvents);
    // Nothing shows until the current event row changes.
    QCOMPARE(f.eventChoice[0]->checkedId(), -1);
    QVERIFY(!f.btnUpdateEvent->isEnabled());

    auto selectCode = [&](int code) {
        for (int r = 0; r < f.eventsModel()->rowCount(); ++r) {
            if (f.eventsModel()->index(r, 0).data().toInt() == code) {
                f.grdEvents->setCurrentIndex(f.eventsModel()->index(r, 1));
                return;
            }
        }
        QFAIL("no such code");
    };
    selectCode(130);
    QCOMPARE(actions.field(u"EventCode"_s).asInteger(), 130);
    QCOMPARE(f.eventChoice[0]->checkedButton()->text(), u"Low"_s);     // 5 is past the last
    QCOMPARE(f.eventChoice[1]->checkedButton()->text(), u"Prompt"_s);  // 7 too
    QCOMPARE(f.eventChoice[2]->checkedButton()->text(), u"Log"_s);
    QCOMPARE(f.eventChoice[3]->checkedButton()->text(), u"No"_s);
    QVERIFY(!f.btnUpdateEvent->isEnabled());

    // A choice not saved is dropped on moving.
    f.eventChoice[1]->button(0)->click();
    QVERIFY(f.btnUpdateEvent->isEnabled());
    selectCode(110);
    QCOMPARE(f.eventChoice[0]->checkedId(), -1); // 0 is before the first
    QVERIFY(!f.btnUpdateEvent->isEnabled());
    QCOMPARE(s.stored(u"SELECT AlmAction FROM Actions WHERE AccountNo = '0120' AND EventCode = 130"_s)
                 .toInt(),
             7);

    // Update Event writes the five choices.
    selectCode(130);
    f.eventChoice[0]->button(1)->click();
    f.eventChoice[1]->button(2)->click();
    f.eventChoice[3]->button(1)->click();
    f.btnUpdateEvent->click();
    QVERIFY(!f.btnUpdateEvent->isEnabled());
    QCOMPARE(s.stored(u"SELECT CAST(AlmPriority AS TEXT) || AlmAction || ResAction || AlmEmail || ResEmail "
                      "FROM Actions WHERE AccountNo = '0120' AND EventCode = 130"_s)
                 .toString(),
             u"22110"_s);
    QCOMPARE(actions.state(), Mode::Browse);
    screenshot(&f, u"accviewfrm-events-chosen.png"_s);
}

void TestAccViewFrm::specialInstructions()
{
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    f.PageControl1->setCurrentIndex(TAccViewFrm::tsSpecial);
    QCOMPARE(f.dtDate->date(), QDate(2007, 1, 10));
    QCOMPARE(f.dtTime->time(), QTime(11, 59, 12));
    QVERIFY(!f.btnAdd->isEnabled());
    QVERIFY(!f.btnDelete->isEnabled());
    // An unsaved name goes with the instruction.
    typeInto(f.edName, u"Smith Bakery Ltd"_s);

    f.dtDate->setDate(QDate(2013, 3, 7));
    QTest::keyClicks(f.edInstruction, u"Key holder on holiday"_s);
    QVERIFY(f.btnAdd->isEnabled());
    f.btnAdd->click();
    QVERIFY(f.edInstruction->text().isEmpty());
    QVERIFY(!f.btnAdd->isEnabled());
    QTest::keyClicks(f.edInstruction, u"Dog on site"_s);
    f.btnAdd->click();
    QCOMPARE(s.mode(), Mode::Browse);

    const QStringList lines = [&]() {
        QStringList out;
        for (int i = 0; i < f.lbSpecialInstructions->count(); ++i)
            out << f.lbSpecialInstructions->item(i)->text();
        return out;
    }();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(u"3/7/2013 "_s));
    QVERIFY(lines[0].endsWith(u" - Key holder on holiday - Logged by Operator: Smith"_s));
    QVERIFY(lines[1].contains(u" - Dog on site - "_s));
    QCOMPARE(s.stored(u"SELECT SpecialNotes FROM Accounts WHERE AccountNo = '0120'"_s).toString(),
             lines[0] + u"\r\n"_s + lines[1] + u"\r\n"_s);
    QCOMPARE(s.stored(u"SELECT Name FROM Accounts WHERE AccountNo = '0120'"_s).toString(),
             u"Smith Bakery Ltd"_s);

    // Delete with no line selected does nothing; with one, removes it.
    f.btnDelete->setEnabled(true);
    f.btnDelete->click();
    QCOMPARE(f.lbSpecialInstructions->count(), 2);
    const QRect first = f.lbSpecialInstructions->visualItemRect(f.lbSpecialInstructions->item(0));
    QTest::mouseClick(f.lbSpecialInstructions->viewport(), Qt::LeftButton, {}, first.center());
    QVERIFY(f.btnDelete->isEnabled());
    f.btnDelete->click();
    QCOMPARE(f.lbSpecialInstructions->count(), 1);
    QCOMPARE(s.stored(u"SELECT SpecialNotes FROM Accounts WHERE AccountNo = '0120'"_s).toString(),
             lines[1] + u"\r\n"_s);
    QVERIFY(!f.btnDelete->isEnabled());
}

void TestAccViewFrm::instructionKeptWhenSaveFails()
{
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    f.PageControl1->setCurrentIndex(TAccViewFrm::tsSpecial);
    QTest::keyClicks(f.edInstruction, u"First line"_s);
    f.btnAdd->click();
    {
        // Another program holds the store: the save fails and says so.
        ForeignWriteLock lock(s->storePath());
        QVERIFY(lock.isHeld());
        QTest::keyClicks(f.edInstruction, u"Alarm company to call back"_s);
        f.btnAdd->click();
        QCOMPARE(m_messages.errors.size(), 1);
        QCOMPARE(f.edInstruction->text(), u"Alarm company to call back"_s);
        QVERIFY(f.btnAdd->isEnabled());
    }
    // Once the store is free the same line is added, once, after the first.
    f.btnAdd->click();
    QVERIFY(f.edInstruction->text().isEmpty());
    QCOMPARE(s.mode(), Mode::Browse);
    const QStringList stored =
        s.stored(u"SELECT SpecialNotes FROM Accounts WHERE AccountNo = '0120'"_s)
            .toString()
            .split(u"\r\n"_s, Qt::SkipEmptyParts);
    QCOMPARE(stored.size(), 2);
    QVERIFY(stored[0].contains(u" - First line - "_s));
    QVERIFY(stored[1].contains(u" - Alarm company to call back - "_s));
    QCOMPARE(f.lbSpecialInstructions->count(), 2);
}

void TestAccViewFrm::detailGridsEditWithinLimitsAndSaveOnMove()
{
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    f.PageControl1->setCurrentIndex(TAccViewFrm::tsZones);
    store::DatasetGridModel *zones = f.zonesModel();
    QVERIFY(zones->setData(zones->index(4, 1), u"Front Door"_s));
    QCOMPARE(s->tbZones->state(), Mode::Edit);
    QCOMPARE(zones->index(4, 1).data().toString(), u"Front Door"_s);
    // Moving to the next account saves the zone being edited.
    f.nav[TAccViewFrm::nbNext]->click();
    QCOMPARE(s.stored(u"SELECT ZoneText FROM Zones WHERE AccountNo = '0120' AND ZoneID = 5"_s)
                 .toString(),
             u"Front Door"_s);
    QCOMPARE(f.lbAccountNo->text(), u"Account No: 1234"_s);

    // Model 3 holds one area: a second is withdrawn; after a delete one fits.
    f.PageControl1->setCurrentIndex(TAccViewFrm::tsAreas);
    f.grdAreas->setFocus();
    QTest::keyClick(f.grdAreas, Qt::Key_Insert);
    QCOMPARE(s->tbAreas->state(), Mode::Browse);
    QCOMPARE(f.grdAreas->model()->rowCount(), 1);
    m_messages.confirmAnswers << true;
    QTest::keyClick(f.grdAreas, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.grdAreas->model()->rowCount(), 0);
    QTest::keyClick(f.grdAreas, Qt::Key_Insert);
    QCOMPARE(s->tbAreas->state(), Mode::Insert);
    QCOMPARE(f.grdAreas->model()->rowCount(), 1);
    QVERIFY(f.grdAreas->model()->setData(f.grdAreas->model()->index(0, 1), u"Warehouse"_s));
    f.nav[TAccViewFrm::nbPrior]->click();
    QCOMPARE(s.stored(u"SELECT AreaID || ' ' || AreaText FROM Areas WHERE AccountNo = '1234'"_s)
                 .toString(),
             u"1 Warehouse"_s);
}

void TestAccViewFrm::closingWithUnsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("storedName");
    using A = core::Messages::SaveAnswer;
    QTest::newRow("Yes saves") << int(A::Save) << false << true << u"Typed"_s;
    QTest::newRow("No discards") << int(A::Discard) << false << true << u"Smith Bakery"_s;
    QTest::newRow("Cancel stays open") << int(A::Cancel) << false << false << u"Smith Bakery"_s;
    QTest::newRow("a failed save stays open") << int(A::Save) << true << false << QString();
}

void TestAccViewFrm::closingWithUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, inserting);
    QFETCH(bool, closes);
    QFETCH(QString, storedName);
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    if (inserting) {
        f.nav[TAccViewFrm::nbInsert]->click();
        QTest::keyClicks(f.edAccountNo, u"1234"_s); // exists already
    }
    typeInto(f.edName, u"Typed"_s);
    m_messages.saveAnswers << core::Messages::SaveAnswer(answer);
    f.close();
    QCOMPARE(m_messages.questions, QStringList{u"Save the changes to this account?"_s});
    QCOMPARE(f.isVisible(), !closes);
    if (!storedName.isNull())
        QCOMPARE(s.stored(u"SELECT Name FROM Accounts WHERE AccountNo = '0120'"_s).toString(),
                 storedName);
    if (inserting) {
        QCOMPARE(m_messages.errors.size(), 1);
        QCOMPARE(s.mode(), Mode::Insert);
    }
    if (closes)
        QCOMPARE(s.mode(), Mode::Browse);
    // With nothing unsaved, it closes without a question.
    m_messages.clear();
    s->tbAccounts->cancel();
    f.close();
    QVERIFY(!f.isVisible());
    QVERIFY(m_messages.questions.isEmpty());
}

void TestAccViewFrm::postKeepsProcessorFields()
{
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    typeInto(f.edName, u"Typed meanwhile"_s);
    QCOMPARE(s.mode(), Mode::Edit);
    // An event arrives: the processor's statements write their own fields.
    s->database().exec(u"UPDATE Accounts SET LastSignal = '2026-12-11 10:00:00', OCStatus = 1 "
                       "WHERE AccountNo = '0120'"_s);
    QCOMPARE(f.edName->text(), u"Typed meanwhile"_s);
    f.nav[TAccViewFrm::nbPost]->click();
    QCOMPARE(s.stored(u"SELECT Name || '/' || LastSignal || '/' || OCStatus FROM Accounts "
                      "WHERE AccountNo = '0120'"_s)
                 .toString(),
             u"Typed meanwhile/2026-12-11 10:00:00/1"_s);
}

void TestAccViewFrm::saveOverAChangeMadeElsewhere()
{
    Fixture s;
    // Another console on the same store.
    store::TDMod other(s.programFolder());
    other.PrepareAlias();
    if (testengine::onServer())
        other.setStoreLocation(testengine::locationOf(s->storePath()));
    QVERIFY(other.OpenStore());

    TAccViewFrm f(s.dm());
    f.show();
    typeInto(f.edName, u"Smith Bakery Ltd"_s);
    QCOMPARE(s.mode(), Mode::Edit);
    QVERIFY(other.tbAccounts->findKey(u"0120"_s));
    other.tbAccounts->edit();
    other.tbAccounts->field(u"TelNo"_s).setValue(u"01632 960001"_s);
    other.tbAccounts->field(u"KH1TelNo"_s).setValue(u"07700 900001"_s);
    other.tbAccounts->post();

    // Refused, naming the fields as the window shows them; nothing written,
    // nothing typed lost, and the other console's values now in sight.
    f.nav[TAccViewFrm::nbPost]->click();
    QCOMPARE(m_messages.errors.size(), 1);
    const QString message = m_messages.errors.first();
    QVERIFY2(message.contains(u":\n\u2022 Tel No\n\u2022 Key Holder 1, Tel No\n\n"_s),
             qPrintable(message));
    QCOMPARE(s.mode(), Mode::Edit);
    QCOMPARE(f.edName->text(), u"Smith Bakery Ltd"_s);
    QCOMPARE(f.findChild<QLineEdit *>(u"edTelNo"_s)->text(), u"01632 960001"_s);
    QCOMPARE(f.findChild<QLineEdit *>(u"edKH1TelNo"_s)->text(), u"07700 900001"_s);
    QVERIFY(f.nav[TAccViewFrm::nbPost]->isEnabled());
    QCOMPARE(f.lbName->text(), u"Name: Smith Bakery Ltd"_s);
    QCoreApplication::processEvents(); // lays the heading out again
    screenshot(&f, u"accviewfrm-refused-save.png"_s);
    QCOMPARE(s.stored(u"SELECT Name FROM Accounts WHERE AccountNo = '0120'"_s).toString(),
             u"Smith Bakery"_s);

    // Seen now: saving again keeps both consoles' changes.
    m_messages.clear();
    f.nav[TAccViewFrm::nbPost]->click();
    QVERIFY2(m_messages.errors.isEmpty(), qPrintable(m_messages.errors.join(u'\n')));
    QCOMPARE(s.mode(), Mode::Browse);
    QCOMPARE(s.stored(u"SELECT Name || '/' || TelNo || '/' || KH1TelNo FROM Accounts "
                      "WHERE AccountNo = '0120'"_s)
                 .toString(),
             u"Smith Bakery Ltd/01632 960001/07700 900001"_s);
}

void TestAccViewFrm::searchMovesToTheChosenAccount()
{
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    QTimer::singleShot(0, &f, [&]() {
        auto *search = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(search);
        auto *text = search->findChild<QLineEdit *>(u"edSearchFor"_s);
        QTest::keyClicks(text, u"34"_s);
        search->findChild<QPushButton *>(u"btnOK"_s)->click();
    });
    f.btnSearch->click();
    QCOMPARE(f.lbAccountNo->text(), u"Account No: 1234"_s);
    QVERIFY(!s->qryCusAccount->isOpen());
}

void TestAccViewFrm::printAndImportAreHandedOn()
{
    Fixture s;
    TAccViewFrm f(s.dm());
    QSignalSpy print(&f, &TAccViewFrm::printRequested);
    QSignalSpy import(&f, &TAccViewFrm::importRequested);
    // Each hand-over opens its own options dialog; the test cancels it.
    QStringList opened;
    QTimer closer;
    connect(&closer, &QTimer::timeout, &f, [&]() {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened << d->objectName();
            d->reject();
        }
    });
    closer.start(20);
    f.btnPrint->click();
    QCOMPARE(print.size(), 1);
    QCOMPARE(print.first().first().toString(), u"0120"_s);
    for (QPushButton *b : f.btnImport)
        b->click();
    QCOMPARE(import.size(), 3);
    QCOMPARE(opened, (QStringList{u"frmReportOptions"_s, u"ImportOptsFrm"_s, u"ImportOptsFrm"_s,
                                  u"ImportOptsFrm"_s}));
    QCOMPARE(import.at(0).first().toInt(), int(TAccViewFrm::ImportZones));
    QCOMPARE(import.at(1).first().toInt(), int(TAccViewFrm::ImportAreas));
    QCOMPARE(import.at(2).first().toInt(), int(TAccViewFrm::ImportUsers));
}


void TestAccViewFrm::fieldsHaveNamesForScreenReaders()
{
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    auto nameOf = [](QWidget *w) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    };
    // Every field of the account pages says what it is.
    QStringList unnamed;
    for (int t : {TAccViewFrm::tsCustomer, TAccViewFrm::tsNotes, TAccViewFrm::tsSpecial,
                  TAccViewFrm::tsKeyHolders, TAccViewFrm::tsExceptions}) {
        QWidget *page = f.pages[size_t(t)];
        QList<QWidget *> fields;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
                qobject_cast<QComboBox *>(w) || qobject_cast<QDateTimeEdit *>(w) ||
                qobject_cast<QCheckBox *>(w) || qobject_cast<QListWidget *>(w))
                fields << w;
        }
        for (QWidget *w : std::as_const(fields)) {
            // A spin box's own line edit is named with the spin box.
            if (qobject_cast<QLineEdit *>(w) && qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
                continue;
            if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            if (nameOf(w).trimmed().isEmpty())
                unnamed << w->objectName();
        }
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
    QCOMPARE(nameOf(f.edAccountNo), u"Account No:"_s);
    QCOMPARE(nameOf(f.findChild<QLineEdit *>(u"edKH3Name"_s)), u"Key Holder 3, Name"_s);
    QCOMPARE(nameOf(f.findChild<QLineEdit *>(u"edKH6Email"_s)), u"Key Holder 6, Email"_s);
    QCOMPARE(nameOf(f.findChild<QLineEdit *>(u"edSunCloseTime"_s)), u"Late Closing, Sunday"_s);
    QCOMPARE(nameOf(f.findChild<QCheckBox *>(u"cbMonOpenExcept"_s)),
             u"Early Opening, Monday, Generate Exception"_s);
    QCOMPARE(f.cbNoSigTime->accessibleName(), u"No Communication, Communication Exception"_s);
    // The record buttons by what they do, not by "|<" or "+".
    QCOMPARE(nameOf(f.nav[TAccViewFrm::nbFirst]), u"First record"_s);
    QCOMPARE(nameOf(f.nav[TAccViewFrm::nbInsert]), u"Insert record"_s);
    QCOMPARE(nameOf(f.nav[TAccViewFrm::nbDelete]), u"Delete record"_s);
}

void TestAccViewFrm::transmittersFollowRights_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("mayAdd");
    QTest::addColumn<bool>("mayEdit");
    QTest::addColumn<bool>("mayDelete");
    QTest::newRow("every right") << u"EAD"_s << true << true << true;
    QTest::newRow("none") << u""_s << false << false << false;
    QTest::newRow("add only") << u"A"_s << true << false << false;
    QTest::newRow("edit only") << u"E"_s << false << true << false;
    QTest::newRow("delete only") << u"D"_s << false << false << true;
}

// The page of the account shown: what the operator may do with its
// transmitters follows the rights for records.
void TestAccViewFrm::transmittersFollowRights()
{
    QFETCH(QString, rights);
    QFETCH(bool, mayAdd);
    QFETCH(bool, mayEdit);
    QFETCH(bool, mayDelete);
    Fixture s;
    store::Transmitter t{0, u"0"_s, u"120ABC"_s, u"0120"_s, {}, false, 0};
    store::TransmitterStore(s->database()).insert(t);
    s.setRights(rights);
    TAccViewFrm f(s.dm());
    accounts::TransmittersPage &p = *f.transmitters;
    QCOMPARE(p.account(), u"0120"_s);
    QCOMPARE(p.grid->rowCount(), 1);
    // A new one.
    QCOMPARE(p.btnNew->isEnabled(), mayAdd);
    QCOMPARE(p.edTxAccount->isReadOnly(), !mayAdd);
    // The one there.
    p.grid->selectRow(0);
    QCOMPARE(p.edTxAccount->text(), u"120ABC"_s);
    QCOMPARE(p.edTxAccount->isReadOnly(), !mayEdit);
    QCOMPARE(p.btnSave->isEnabled(), mayEdit);
    QCOMPARE(p.btnRemove->isEnabled(), mayDelete);
    m_messages.confirmAnswers << true;
    QCOMPARE(p.deleteTransmitter(), mayDelete);
    QCOMPARE(s.stored(u"SELECT COUNT(*) FROM Transmitters"_s).toInt(), mayDelete ? 0 : 1);
}

void TestAccViewFrm::transmittersAreKeptAndChecked()
{
    Fixture s;
    TAccViewFrm f(s.dm());
    f.show();
    f.btnTransmitters->click();
    QVERIFY(QTest::qWaitForWindowExposed(f.transmittersDialog));
    QVERIFY(f.transmittersDialog->width() <= 790 && f.transmittersDialog->height() <= 560);
    QCOMPARE(cutOff(f.transmittersDialog), QStringList());
    accounts::TransmittersPage &p = *f.transmitters;
    QSignalSpy changed(&s.dm(), &store::TDMod::transmittersChanged);
    const QString key = u"00112233445566778899aabbccddeeff"_s;

    p.newTransmitter();
    typeInto(p.edLinePrefix, u"1a"_s);
    typeInto(p.edTxAccount, u"beef01"_s);
    typeInto(p.edKey, key);
    // With a key, plain messages are refused unless the station says otherwise.
    QVERIFY(!p.cbAcceptPlain->isChecked());
    QVERIFY(p.lblPlainWarning->isHidden());
    p.seSuperviseMins->setValue(30);
    QVERIFY(p.saveTransmitter());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(s.stored(u"SELECT LinePrefix || '/' || TxAccount || '/' || AccountNo || '/' || AESKey "
                      "|| '/' || EncRequired || '/' || SuperviseMins FROM Transmitters"_s).toString(),
             u"1A/BEEF01/0120/00112233445566778899AABBCCDDEEFF/1/30"_s);
    // The key is never shown: the list says a key is set, the field is masked.
    QCOMPARE(p.grid->rowCount(), 1);
    QCOMPARE(p.grid->item(0, 2)->text(), u"set (128-bit)"_s);
    for (int c = 0; c < p.grid->columnCount(); ++c)
        QVERIFY(!p.grid->item(0, c)->text().contains(u"0011"_s));
    QCOMPARE(p.edKey->echoMode(), QLineEdit::Password);
    QVERIFY(!p.edKey->displayText().contains(u"0011"_s));
    screenshot(f.transmittersDialog, u"accviewfrm-transmitters.png"_s);

    // Leave to send plain messages too: only with a key, and warned about.
    p.grid->selectRow(0);
    QVERIFY(p.cbAcceptPlain->isEnabled());
    p.cbAcceptPlain->setChecked(true);
    QVERIFY(!p.lblPlainWarning->isHidden());
    screenshot(f.transmittersDialog, u"accviewfrm-transmitter-plain.png"_s);
    QVERIFY(p.saveTransmitter());
    QCOMPARE(s.stored(u"SELECT COUNT(*) FROM PlainTransmitters"_s).toInt(), 1);
    QCOMPARE(p.grid->item(0, 3)->text(), u"No"_s);
    p.grid->selectRow(0);
    p.cbAcceptPlain->setChecked(false);
    QVERIFY(p.lblPlainWarning->isHidden());
    QVERIFY(p.saveTransmitter());
    QCOMPARE(s.stored(u"SELECT COUNT(*) FROM PlainTransmitters"_s).toInt(), 0);
    QCOMPARE(changed.size(), 3);

    // Refused, with a message and nothing stored: a bad key, and the same
    // line and account a second time (leading zeros make no other number),
    // here or for another account.
    p.grid->selectRow(0);
    typeInto(p.edKey, u"0011"_s);
    QVERIFY(!p.saveTransmitter());
    f.nav[TAccViewFrm::nbNext]->click();
    QCOMPARE(p.account(), u"1234"_s);
    QCOMPARE(p.grid->rowCount(), 0);
    QVERIFY(!p.cbAcceptPlain->isEnabled());
    typeInto(p.edLinePrefix, u"01A"_s);
    typeInto(p.edTxAccount, u"0BEEF01"_s);
    QVERIFY(!p.saveTransmitter());
    QCOMPARE(m_messages.errors.size(), 2);
    QVERIFY2(m_messages.errors.last().contains(u"0120"_s), qPrintable(m_messages.errors.last()));
    QCOMPARE(changed.size(), 3);
    QCOMPARE(s.stored(u"SELECT AESKey FROM Transmitters"_s).toString(), key.toUpper());

    // Inserting an account: no transmitters until it is saved.
    f.nav[TAccViewFrm::nbInsert]->click();
    QVERIFY(!f.btnTransmitters->isEnabled());
    QVERIFY(!f.transmittersDialog->isVisible());
    f.nav[TAccViewFrm::nbCancel]->click();
    QVERIFY(f.btnTransmitters->isEnabled());
}

QTEST_MAIN(TestAccViewFrm)
#include "tst_accviewfrm.moc"
