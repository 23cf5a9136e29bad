/*
 * The account manager: a modal window over the data module's accounts table, with a record
 * navigator and tool buttons, nine tabs of account fields and detail grids, and a status bar
 * showing the mode and the record position. The constructor builds every widget with its English
 * text stored aside, then chains its own checks into the table's beforePost and fieldCaption
 * callbacks and hooks the table's signals; the destructor undoes both. Dataset signals drive the
 * path accountsModeChanged → applyRights and accountsDataChanged → updateStatus → updateNavigator,
 * so labels, rights and buttons follow every move, edit and save. Closing and panel imports first
 * post or cancel pending edits on the account and its detail tables.
 */
#include "accounts/taccviewfrm.h"
#include "accounts/transmitterspage.h"

#include "accounts/accountsearch.h"
#include "accounts/fieldbinder.h"
#include "accounts/panelimport.h"
#include "reports/accountreport.h"
#include "localization/format.h"
#include "localization/texts.h"
#include "reports/thistoryfrm.h"
#include "store/errors.h"
#include "store/gridmodel.h"
#include "core/guarded.h"
#include "core/messages.h"
#include "store/tdmod.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// The English text of a widget, kept so retranslateUi() can set it again.
const char *const kEnglish = "englishText";

// One row per tab. page() and retranslateUi() look rows up by Tab value, so the rows must stay in
// the order the constructor adds the tabs.
struct TabText
{
    // Object name given to the tab's page widget.
    const char *name;
    // English tab caption, passed through loc::text each time the language changes.
    const char *caption;
    // English text of the coloured heading strip above the tab's content.
    const char *heading;
};
const TabText kTabs[] = {
    {"tsCustomer", "Customer", "Customer Details"},
    {"tsNotes", "Notes", "Customer Notes"},
    {"tsSpecial", "Special Instructions", "Special Instructions"},
    {"tsKeyHolders", "Key Holders", "Key Holder Information"},
    {"tsZones", "Zones", "Zone Details"},
    {"tsAreas", "Areas", "Area Information"},
    {"tsUsers", "Users", "System Users"},
    {"tsEvents", "Event Handling", "Event Handling"},
    {"tsExceptions", "Exceptions", "Exceptions"},
};

// One row per navigator button. The constructor casts the row index to NavButton, so the rows must
// follow that enum's order.
struct NavText
{
    const char *name;
    const char *caption;
    const char *hint;
};
const NavText kNav[] = {
    {"nbFirst", "|<", "First record"},   {"nbPrior", "<", "Prior record"},
    {"nbNext", ">", "Next record"},      {"nbLast", ">|", "Last record"},
    {"nbInsert", "+", "Insert record"},  {"nbDelete", "-", "Delete record"},
    {"nbEdit", "Edit", "Edit record"},   {"nbPost", "Save", "Post edit"},
    {"nbCancel", "Cancel", "Cancel edit"},
};

// Only labels, buttons and group boxes read this property back in retranslateUi(); a widget
// without it, or with an empty text, is never retitled.
void setEnglish(QWidget *w, const char *english)
{
    w->setProperty(kEnglish, QByteArray(english));
}

// Takes both colours from the style's standard palette, not from the widget's own palette, so
// repeated calls switch cleanly between the two looks. Fields that are not editable keep working
// for reading and copying but get the button colour behind them.
void setEditableLook(QWidget *w, bool editable)
{
    QPalette p = w->palette();
    const QPalette app = w->style()->standardPalette();
    p.setColor(QPalette::Base, editable ? app.color(QPalette::Base) : app.color(QPalette::Button));
    w->setPalette(p);
}

} // namespace

// m_accounts is a reference to the data module's accounts table. That table outlives the window,
// which is why the destructor must restore the callbacks replaced here.
TAccViewFrm::TAccViewFrm(store::TDMod &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_accounts(*dm.tbAccounts)
{
    setObjectName(QStringLiteral("AccViewFrm"));
    setModal(true);
    m_binder = new FieldBinder(m_accounts, this);

    // The toolbar: the record navigator, then Search, Show History and Print.
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    auto *navigator = new QWidget(toolbar);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto *navLayout = new QHBoxLayout(navigator);
    navLayout->setContentsMargins(0, 0, 0, 0);
    navLayout->setSpacing(0);
    // Builds kNavCount buttons. Each one is stored in nav under its NavButton value and reports
    // that value to DBNavigatorClick.
    for (int i = 0; i < kNavCount; ++i) {
        auto *b = new QToolButton(navigator);
        b->setObjectName(QString::fromLatin1(kNav[i].name));
        b->setMinimumWidth(32);
        const auto which = static_cast<NavButton>(i);
        connect(b, &QToolButton::clicked, this, [this, which]() { DBNavigatorClick(which); });
        navLayout->addWidget(b);
        nav[static_cast<size_t>(i)] = b;
    }
    toolbar->addWidget(navigator);
    toolbar->addSeparator();
    // Tool buttons get their text only later, from retranslateUi(), through the English text
    // stored with setEnglish.
    auto toolButton = [&](const char *name, const char *english) {
        auto *b = new QToolButton(toolbar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        setEnglish(b, english);
        toolbar->addWidget(b);
        return b;
    };
    btnSearch = toolButton("btnSearch", "Search");
    btnHistory = toolButton("btnHistory", "Show History");
    btnPrint = toolButton("btnPrint", "Print");
    btnTransmitters = toolButton("btnTransmitters", "IP Transmitters");
    // A child window that is not modal, so the transmitters of the current account can stay open
    // beside the manager. accountsModeChanged hides it while an account is being inserted.
    transmittersDialog = new QDialog(this);
    transmittersDialog->setObjectName(QStringLiteral("TransmittersDlg"));
    transmitters = new TransmittersPage(dm, transmittersDialog);
    auto *closeTransmitters = new QPushButton(transmittersDialog);
    closeTransmitters->setObjectName(QStringLiteral("btnTxClose"));
    setEnglish(closeTransmitters, "Close");
    connect(closeTransmitters, &QPushButton::clicked, transmittersDialog, &QDialog::accept);
    auto *txLayout = new QVBoxLayout(transmittersDialog);
    txLayout->addWidget(transmitters, 1);
    txLayout->addWidget(closeTransmitters, 0, Qt::AlignRight);
    transmittersDialog->resize(640, 440);
    // raise() and activateWindow() bring an already open transmitters window to the front instead
    // of leaving it behind the manager.
    connect(btnTransmitters, &QToolButton::clicked, this, [this]() {
        transmittersDialog->show();
        transmittersDialog->raise();
        transmittersDialog->activateWindow();
    });
    connect(btnSearch, &QToolButton::clicked, this, [this]() { btnSearchClick(); });
    connect(btnHistory, &QToolButton::clicked, this, [this]() {
        // Like the other actions in this file, the call runs inside core::guarded, so a failure
        // does not leave the click handler.
        core::guarded([this]() {
            reports::ShowAccountHistory(m_dm, m_accounts.field(QStringLiteral("AccountNo")).asString(),
                                        m_accounts.field(QStringLiteral("Name")).asString(), this);
        });
    });
    // The number comes from the account number field as shown; the connection below turns the
    // signal into the report.
    connect(btnPrint, &QToolButton::clicked, this,
            [this]() { emit printRequested(edAccountNo->text()); });
    // The manager owns its report and its panel import.
    connect(this, &TAccViewFrm::printRequested, this,
            [this](const QString &accountNo) { reports::printAccountReport(m_dm, accountNo, this); });
    // what is the tab's import constant (ImportZones, ImportAreas or ImportUsers), handed on
    // unchanged to importPanelData.
    connect(this, &TAccViewFrm::importRequested, this, [this](int what) { importPanelData(what); });

    lbAccountNo = new QLabel(this);
    lbAccountNo->setObjectName(QStringLiteral("lbAccountNo"));
    lbName = new QLabel(this);
    lbName->setObjectName(QStringLiteral("lbName"));
    // These two bold labels have no fixed place: tabShown() moves them onto the heading strip of
    // whichever tab is shown.
    for (QLabel *l : {lbAccountNo, lbName}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Every tab stays in sight: captions longer than the bar has room for
    // (the Hungarian ones) are shortened instead of scrolled out of view.
    PageControl1->setUsesScrollButtons(false);
    // With the scroll buttons off, eliding the captions is what keeps all nine tabs inside the
    // bar.
    PageControl1->setElideMode(Qt::ElideRight);
    // Each column pairs a field of the actions table with its English header; retranslateUi() has
    // the model translate the headers.
    m_events = new store::DatasetGridModel(
        *dm.tbActions,
        {{QStringLiteral("EventCode"), "Code"}, {QStringLiteral("Description"), "Description"},
         {QStringLiteral("AlmPriority"), "Alarm Priority"}, {QStringLiteral("AlmAction"), "Alarm Action"},
         {QStringLiteral("ResAction"), "Restore Action"}, {QStringLiteral("AlmEmail"), "Email on Alarm"},
         {QStringLiteral("ResEmail"), "Email on Restore"}},
        this);

    // The order must match the Tab enum and kTabs. buildDetailGrid fills in the grid and model
    // pointers it is given, and ties the tab's Import button to the import constant passed last.
    const std::array<QWidget *, kTabCount> contents{
        buildCustomer(), buildNotes(), buildSpecial(), buildKeyHolders(),
        buildDetailGrid(grdZones, m_zones, *dm.tbZones,
                        {{QStringLiteral("ZoneID"), "Zone No"},
                         {QStringLiteral("ZoneText"), "Zone Description", Qt::AlignLeft, true}},
                        ImportZones),
        buildDetailGrid(grdAreas, m_areas, *dm.tbAreas,
                        {{QStringLiteral("AreaID"), "Area"},
                         {QStringLiteral("AreaText"), "Area Description", Qt::AlignLeft, true}},
                        ImportAreas),
        buildDetailGrid(grdUsers, m_users, *dm.tbUsers,
                        {{QStringLiteral("UserID"), "User No", Qt::AlignLeft, true},
                         {QStringLiteral("UserText"), "User Name", Qt::AlignLeft, true}},
                        ImportUsers),
        buildEvents(), buildExceptions()};
    // Each content is wrapped by page(), which also records its heading, its strip and the content
    // itself in pages.
    for (int i = 0; i < kTabCount; ++i)
        PageControl1->addTab(page(static_cast<Tab>(i), contents[static_cast<size_t>(i)]), QString());
    connect(PageControl1, &QTabWidget::currentChanged, this, &TAccViewFrm::tabShown);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    lbMode = new QLabel(StatusBar1);
    lbMode->setObjectName(QStringLiteral("lbMode"));
    lbRecord = new QLabel(StatusBar1);
    lbRecord->setObjectName(QStringLiteral("lbRecord"));
    StatusBar1->addWidget(lbMode, 1);
    StatusBar1->addWidget(lbRecord, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(StatusBar1);
    // Fits a screen of 800 x 600 with the window's frame, in every language;
    // larger screens can make it larger.
    resize(kDefaultSize);

    // An account number no frame can carry is refused before it is stored.
    m_savedBeforePost = m_accounts.beforePost;
    // Only in Insert state, an account number whose length is not four is refused: the message is
    // shown and EAbort stops the post before the chained callback runs. For example "12A" is
    // refused, while "12AB" goes on to the callback that was installed before this one, if there
    // is one.
    m_accounts.beforePost = [this](store::Table &t) {
        if (t.state() == store::Dataset::State::Insert &&
            t.field(QStringLiteral("AccountNo")).asString().size() != 4) {
            core::messages().error(loc::text(
                "The account number must have four characters, each 0 to 9 or A to F."));
            throw core::EAbort();
        }
        if (m_savedBeforePost)
            m_savedBeforePost(t);
    };

    // A save refused because the account changed elsewhere names the
    // fields as this window shows them.
    m_savedFieldCaption = m_accounts.fieldCaption;
    // The notes and special-instruction fields have no field label of their own, so they are named
    // by their tab headings; every other field takes the caption FieldBinder knows for it.
    m_accounts.fieldCaption = [this](int field) {
        if (field == m_accounts.fieldIndex(QStringLiteral("SpecialNotes")))
            return m_headings[tsSpecial]->text();
        if (field == m_accounts.fieldIndex(QStringLiteral("Notes")))
            return m_headings[tsNotes]->text();
        return m_binder->caption(field);
    };

    // The connections are kept so the destructor can cut them: the table outlives this window.
    m_hooks << connect(&m_accounts, &store::Dataset::currentChanged, this,
                       &TAccViewFrm::accountsDataChanged);
    m_hooks << connect(&m_accounts, &store::Dataset::dataChanged, this,
                       &TAccViewFrm::accountsDataChanged);
    m_hooks << connect(&m_accounts, &store::Dataset::stateChanged, this,
                       &TAccViewFrm::accountsModeChanged);
    m_hooks << connect(dm.tbActions, &store::Dataset::currentChanged, this,
                       &TAccViewFrm::actionsRowChanged);
    // The headings follow the fields as they are typed into.
    connect(m_binder, &FieldBinder::fieldStored, this, &TAccViewFrm::accountsDataChanged);

    // The order matters. Texts come first, because the accessible names and the headings are built
    // from them; then the fields are loaded; then the rights and the mode are applied.
    retranslateUi();
    m_binder->load();
    accountsDataChanged();
    // The navigator's buttons follow the rights once, when the window opens.
    const store::CurrentOperator &op = m_dm.currentOperator;
    // Fixed for the life of the window. applyRights() changes only enabled and read-only states,
    // never which buttons are shown.
    nav[nbEdit]->setVisible(op.EditRecords);
    nav[nbInsert]->setVisible(op.AddRecords);
    nav[nbPost]->setVisible(op.EditRecords || op.AddRecords);
    nav[nbCancel]->setVisible(op.EditRecords || op.AddRecords);
    nav[nbDelete]->setVisible(op.DeleteRecords);
    accountsModeChanged();
    PageControl1->setCurrentIndex(tsCustomer);
    // The first tab added is already current, so setCurrentIndex emits no currentChanged; the
    // labels are placed by calling tabShown directly.
    tabShown(tsCustomer);
}

// Cutting the hooks and restoring the saved callbacks means the shared accounts table no longer
// calls into this destroyed window.
TAccViewFrm::~TAccViewFrm()
{
    for (const QMetaObject::Connection &c : std::as_const(m_hooks))
        disconnect(c);
    m_accounts.beforePost = m_savedBeforePost;
    m_accounts.fieldCaption = m_savedFieldCaption;
}

// pages[] keeps the content, not the wrapper, so applyRights() searches only the fields of a tab
// and not its heading strip.
QWidget *TAccViewFrm::page(Tab tab, QWidget *content)
{
    auto *p = new QWidget;
    p->setObjectName(QString::fromLatin1(kTabs[tab].name));
    auto *strip = new QFrame(p);
    strip->setObjectName(QStringLiteral("pnlHeading%1").arg(tab));
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x33, 0x66));
    pal.setColor(QPalette::WindowText, Qt::white);
    strip->setPalette(pal);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 4, 8, 4);
    auto *heading = new QLabel(strip);
    heading->setObjectName(QStringLiteral("lbHeading%1").arg(tab));
    QFont f = heading->font();
    f.setBold(true);
    // The heading font is 1.2 times the label's default point size.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    heading->setFont(f);
    stripLayout->addWidget(heading, 1);
    m_headings[static_cast<size_t>(tab)] = heading;
    m_strips[static_cast<size_t>(tab)] = strip;
    auto *layout = new QVBoxLayout(p);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
    layout->addWidget(content, 1);
    pages[static_cast<size_t>(tab)] = content;
    return p;
}

// Qt's setParent takes each label out of the strip it was in and hides it, so show() is needed
// after adding it to the new strip's layout.
void TAccViewFrm::tabShown(int index)
{
    // The account labels move onto the heading of the tab shown.
    if (index < 0 || index >= kTabCount)
        return;
    auto *layout = static_cast<QHBoxLayout *>(m_strips[static_cast<size_t>(index)]->layout());
    for (QLabel *l : {lbAccountNo, lbName}) {
        l->setParent(m_strips[static_cast<size_t>(index)]);
        layout->addWidget(l);
        l->show();
    }
}

void TAccViewFrm::retranslateUi()
{
    setWindowTitle(loc::text("Account Manager"));
    for (int i = 0; i < kTabCount; ++i) {
        PageControl1->setTabText(i, loc::text(kTabs[i].caption));
        m_headings[static_cast<size_t>(i)]->setText(loc::text(kTabs[i].heading));
    }
    for (int i = 0; i < kNavCount; ++i) {
        nav[static_cast<size_t>(i)]->setText(loc::text(kNav[i].caption));
        nav[static_cast<size_t>(i)]->setToolTip(loc::text(kNav[i].hint));
        // "|<" and "+" say nothing read aloud: the hint names the button.
        nav[static_cast<size_t>(i)]->setAccessibleName(loc::text(kNav[i].hint));
    }
    // Every child with a stored English text is retitled; labels, buttons and group boxes each use
    // their own setter.
    for (QWidget *w : findChildren<QWidget *>()) {
        const QByteArray english = w->property(kEnglish).toByteArray();
        if (english.isEmpty())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(loc::text(english.constData()));
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setText(loc::text(english.constData()));
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(loc::text(english.constData()));
    }
    // A combo box keeps the list of its English item texts in the same property. Only as many
    // items as both the list and the box hold are retranslated.
    for (QComboBox *list : findChildren<QComboBox *>()) {
        const QVariantList items = list->property(kEnglish).toList();
        for (int i = 0; i < items.size() && i < list->count(); ++i)
            list->setItemText(i, loc::text(items[i].toByteArray().constData()));
    }
    for (store::DatasetGridModel *m : {m_zones, m_areas, m_users, m_events})
        m->retranslate();
    // Accessible names are built from the label and group texts just translated, so this must come
    // after them; the data labels are then rebuilt in the new language.
    nameFieldsForScreenReaders();
    accountsDataChanged();
    updateStatus();
}

void TAccViewFrm::nameFieldsForScreenReaders()
{
    // Fields repeated in groups (six key holders, seven days twice) are
    // named with their group, from texts the window shows already.
    auto bare = [](const QString &caption) {
        // Drops one trailing colon, so "Phone:" becomes "Phone".
        return caption.endsWith(QLatin1Char(':')) ? caption.chopped(1) : caption;
    };
    // A label with a buddy inside a group box names its field "group, label". For example,
    // "Phone:" in group "Key Holder 2" gives "Key Holder 2, Phone".
    for (QLabel *label : findChildren<QLabel *>()) {
        auto *group = qobject_cast<QGroupBox *>(label->parentWidget());
        if (!label->buddy() || !group)
            continue;
        label->buddy()->setAccessibleName(group->title() + QStringLiteral(", ") +
                                          bare(label->text()));
    }
    // Object names are built as lbl + day + kind and cb + day + kind + Except; for example
    // lblMonOpen goes with cbMonOpenExcept.
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (const char *kind : {"Open", "Close"}) {
        for (const char *d : days) {
            const QString stem = QString::fromLatin1(d) + QString::fromLatin1(kind);
            auto *label = findChild<QLabel *>(QStringLiteral("lbl") + stem);
            auto *box = findChild<QCheckBox *>(QStringLiteral("cb") + stem + QStringLiteral("Except"));
            if (!label || !box)
                continue;
            auto *group = qobject_cast<QGroupBox *>(label->parentWidget());
            box->setAccessibleName((group ? group->title() + QStringLiteral(", ") : QString()) +
                                   bare(label->text()) + QStringLiteral(", ") + box->text());
        }
    }
    // The six key-holder groups, cbKH1UseEmail to cbKH6UseEmail; a box missing from a group box is
    // skipped.
    for (int n = 1; n <= 6; ++n) {
        auto *use = findChild<QCheckBox *>(QStringLiteral("cbKH%1UseEmail").arg(n));
        auto *group = use ? qobject_cast<QGroupBox *>(use->parentWidget()) : nullptr;
        if (group)
            use->setAccessibleName(group->title() + QStringLiteral(", ") + use->text());
    }
    // The address lines below the first share its caption.
    if (auto *address = findChild<QLabel *>(QStringLiteral("lblAddress"))) {
        for (int line = 2; line <= 4; ++line) {
            if (auto *e = findChild<QLineEdit *>(QStringLiteral("edAddress%1").arg(line)))
                e->setAccessibleName(bare(address->text()) + QLatin1Char(' ') +
                                     QString::number(line));
        }
    }
    moNotes->setAccessibleName(m_headings[tsNotes]->text());
    lbSpecialInstructions->setAccessibleName(m_headings[tsSpecial]->text());
}

void TAccViewFrm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// --- Rights and modes ---------------------------------------------------

void TAccViewFrm::applyRights()
{
    // Rights come from the current operator. Fields are editable with EditRecords, or during an
    // insert, which only "+" starts and only AddRecords shows.
    const store::CurrentOperator &op = m_dm.currentOperator;
    const bool inserting = m_accounts.state() == store::Dataset::State::Insert;
    const bool editCondition = op.EditRecords || inserting;
    btnPrint->setEnabled(op.PrintReports);
    // Without the edit condition the account pages can still be read, scrolled
    // and copied from: their fields turn read-only, the pages stay enabled.
    for (Tab t : {tsCustomer, tsNotes, tsSpecial, tsKeyHolders}) {
        for (QLineEdit *e : pages[t]->findChildren<QLineEdit *>())
            e->setReadOnly(!editCondition);
        for (QPlainTextEdit *e : pages[t]->findChildren<QPlainTextEdit *>())
            e->setReadOnly(!editCondition);
        for (QCheckBox *b : pages[t]->findChildren<QCheckBox *>())
            b->setEnabled(editCondition);
    }
    // Adding or deleting an instruction is a change.
    dtDate->parentWidget()->setEnabled(editCondition);
    for (QWidget *w : std::as_const(m_editFields))
        setEditableLook(w, editCondition);
    // The imports rewrite detail rows, so they follow EditRecords alone, not the insert state.
    for (QPushButton *b : btnImport)
        b->setEnabled(op.EditRecords);
    for (QGroupBox *g : rgEvent)
        g->setEnabled(op.EditRecords);
    // Both the model and the view's edit triggers are switched, so a cell can neither be opened
    // nor written without the right.
    for (QTableView *grid : {grdZones, grdAreas, grdUsers}) {
        auto *model = static_cast<store::DatasetGridModel *>(grid->model());
        model->setEditingAllowed(op.EditRecords);
        grid->setEditTriggers(op.EditRecords ? QAbstractItemView::AllEditTriggers
                                             : QAbstractItemView::NoEditTriggers);
    }
    // The events grid only gets the look here; whether its rows can be edited is set elsewhere.
    for (QTableView *grid : {grdZones, grdAreas, grdUsers, grdEvents})
        setEditableLook(grid, op.EditRecords);
    transmitters->applyRights();
}

// Runs on every state change of the accounts table, and once from the constructor.
void TAccViewFrm::accountsModeChanged()
{
    applyRights();
    accountsDataChanged();
    const bool inserting = m_accounts.state() == store::Dataset::State::Insert;
    edAccountNo->setEnabled(inserting);
    cbPanelType->setEnabled(inserting);
    // A new account has no detail rows before it is saved.
    for (Tab t : {tsSpecial, tsZones, tsAreas, tsUsers, tsEvents})
        PageControl1->setTabVisible(t, !inserting);
    btnTransmitters->setEnabled(!inserting);
    if (inserting)
        transmittersDialog->hide();
    // Only on entering insert mode ("+"), never while a field is typed into.
    if (inserting && !m_wasInserting)
        edAccountNo->setFocus();
    m_wasInserting = inserting;
    updateStatus();
}

void TAccViewFrm::accountsDataChanged()
{
    const bool open = m_accounts.isOpen();
    lbAccountNo->setText(
        loc::format(loc::text("Account No: %s"),
                    {open ? m_accounts.field(QStringLiteral("AccountNo")).asString() : QString()}));
    // A long name is cut short here, so the window keeps its size; the tool
    // tip and the "Name:" field show it whole.
    const QString name =
        loc::format(loc::text("Name: %s"),
                    {open ? m_accounts.field(QStringLiteral("Name")).asString() : QString()});
    // kNameHeadingWidth is in pixels of the label's font. The tool tip is set only when the text
    // was actually cut.
    lbName->setText(lbName->fontMetrics().elidedText(name, Qt::ElideRight, kNameHeadingWidth));
    lbName->setToolTip(name == lbName->text() ? QString() : name);
    transmittersDialog->setWindowTitle(loc::format(
        loc::text("IP Transmitters: Account No %s"),
        {open ? m_accounts.field(QStringLiteral("AccountNo")).asString() : QString()}));
    // Only in Browse state, so an instruction list being edited is not overwritten. SpecialNotes
    // is split on CRLF with empty parts dropped, so "a\r\n\r\nb" gives two items. The transmitters
    // page follows the account here too.
    if (open && m_accounts.state() == store::Dataset::State::Browse) {
        m_instructions = m_accounts.field(QStringLiteral("SpecialNotes"))
                             .asString()
                             .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        lbSpecialInstructions->clear();
        lbSpecialInstructions->addItems(m_instructions);
        btnDelete->setEnabled(false);
        transmitters->setAccount(m_accounts.field(QStringLiteral("AccountNo")).asString());
    }
    updateStatus();
}

// Called from updateStatus() after each data or state change.
void TAccViewFrm::updateNavigator()
{
    // Which buttons are there follows the rights; which can be pressed, the mode.
    const bool open = m_accounts.isOpen();
    const store::Dataset::State state = m_accounts.state();
    const bool editing =
        state == store::Dataset::State::Edit || state == store::Dataset::State::Insert;
    const bool inserting = state == store::Dataset::State::Insert;
    const int count = open ? m_accounts.recordCount() : 0;
    // at is -1 on an empty table. With 5 records and at 4, Next and Last turn off; with at 0,
    // First and Prior turn off.
    const int at = count > 0 ? m_accounts.recNo() : -1;
    nav[nbFirst]->setEnabled(!inserting && at > 0);
    nav[nbPrior]->setEnabled(!inserting && at > 0);
    nav[nbNext]->setEnabled(!inserting && at >= 0 && at < count - 1);
    nav[nbLast]->setEnabled(!inserting && at >= 0 && at < count - 1);
    nav[nbInsert]->setEnabled(open && !editing);
    nav[nbDelete]->setEnabled(!editing && count > 0);
    nav[nbEdit]->setEnabled(!editing && count > 0);
    nav[nbPost]->setEnabled(editing);
    nav[nbCancel]->setEnabled(editing);
}

// recNo is counted from 0 and shown plus one, so "Record 3 of 10"; an empty or closed table shows
// "Record 0 of 0".
void TAccViewFrm::updateStatus()
{
    updateNavigator();
    switch (m_accounts.state()) {
    case store::Dataset::State::Edit:
        lbMode->setText(loc::text("Edit"));
        break;
    case store::Dataset::State::Insert:
        lbMode->setText(loc::text("Insert"));
        break;
    default:
        lbMode->setText(loc::text("Browse"));
        break;
    }
    const int count = m_accounts.isOpen() ? m_accounts.recordCount() : 0;
    if (m_accounts.state() == store::Dataset::State::Insert)
        lbRecord->setText(loc::text("New record"));
    else
        lbRecord->setText(loc::text("Record %1 of %2")
                              .arg(count > 0 ? m_accounts.recNo() + 1 : 0)
                              .arg(count));
}

// --- Navigator, search, closing ----------------------------------------

void TAccViewFrm::DBNavigatorClick(NavButton button)
{
    // A failing table call inside the guard does not stop the fields from being reloaded
    // afterwards.
    core::guarded([this, button]() {
        switch (button) {
        case nbFirst:
            m_accounts.first();
            break;
        case nbPrior:
            m_accounts.prior();
            break;
        case nbNext:
            m_accounts.next();
            break;
        case nbLast:
            m_accounts.last();
            break;
        case nbInsert:
            // The Customer tab is shown first because accountsModeChanged hides the detail tabs
            // once the insert starts.
            PageControl1->setCurrentIndex(tsCustomer);
            m_accounts.insert();
            break;
        case nbDelete:
            if (!m_accounts.isEmpty() && core::messages().confirm(loc::text("Delete record?")))
                m_accounts.remove();
            break;
        case nbEdit:
            // Editing nothing would start an insert, which only "+" may do.
            if (!m_accounts.isEmpty())
                m_accounts.edit();
            break;
        case nbPost:
            m_accounts.post();
            break;
        case nbCancel:
            m_accounts.cancel();
            break;
        // Not a button; listed so the switch covers every value of NavButton.
        case kNavCount:
            break;
        }
    });
    // Reloaded after every press, even a failed one, so the fields show the record the table is
    // on.
    m_binder->load();
}

void TAccViewFrm::btnSearchClick()
{
    // A search that is cancelled or returns an empty number changes nothing.
    core::guarded([this]() {
        TfrmAccountSearch search(*m_dm.qryCusAccount, this);
        QString accountNo;
        if (search.Execute(accountNo) && !accountNo.isEmpty()) {
            // Exactly that number, or stay where we are.
            const store::Table::Bookmark here = m_accounts.bookmark();
            if (!m_accounts.locate(QStringLiteral("AccountNo"), accountNo))
                m_accounts.gotoBookmark(here);
        }
    });
}

// Counts an edit or insert open on the account or any of its detail tables, including the actions
// table.
bool TAccViewFrm::hasUnsavedChanges() const
{
    for (store::Table *t : {&m_accounts, m_dm.tbZones, m_dm.tbAreas, m_dm.tbUsers, m_dm.tbActions}) {
        if (t->state() == store::Dataset::State::Edit || t->state() == store::Dataset::State::Insert)
            return true;
    }
    return false;
}

// True lets the window close. Cancel, or a discard or save that fails, keeps it open.
bool TAccViewFrm::saveBeforeClosing()
{
    if (!hasUnsavedChanges())
        return true;
    switch (core::messages().askToSave(loc::text("Save the changes to this account?"))) {
    case core::Messages::SaveAnswer::Cancel:
        return false;
    case core::Messages::SaveAnswer::Discard:
        // Detail tables are cancelled before the account, so their rows are handled while their
        // account is still current.
        return core::guarded([this]() {
            for (store::Table *t : {m_dm.tbZones, m_dm.tbAreas, m_dm.tbUsers, m_dm.tbActions, &m_accounts})
                t->cancel();
        });
    case core::Messages::SaveAnswer::Save:
        break;
    }
    // A save that fails keeps the window open, its error shown.
    return core::guarded([this]() {
        // Detail rows are posted first and the account last.
        for (store::Table *t : {m_dm.tbZones, m_dm.tbAreas, m_dm.tbUsers, m_dm.tbActions, &m_accounts})
            t->post();
    });
}

// The actions table is not posted here, as the import rewrites only zone, area and user rows.
void TAccViewFrm::importPanelData(int what)
{
    // A row being typed into is saved first: the import rewrites the
    // account's detail rows and would otherwise find it locked.
    const bool saved = core::guarded([this]() {
        for (store::Table *t : {m_dm.tbZones, m_dm.tbAreas, m_dm.tbUsers, &m_accounts})
            t->post();
    });
    // A failed save stops the import before any dialog opens; its error has already been shown.
    if (!saved)
        return;
    core::guarded([this, what]() {
        accounts::runPanelImport(m_dm, m_accounts.field(QStringLiteral("AccountNo")).asString(),
                                 m_accounts.field(QStringLiteral("PanelType")).asInteger(), what,
                                 this);
    });
}

// Accept, reject and Escape all pass through done(), so every way of closing asks about unsaved
// changes first.
void TAccViewFrm::done(int result)
{
    if (!saveBeforeClosing())
        return;
    QDialog::done(result);
}

} // namespace accounts
