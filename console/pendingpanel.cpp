/*
 * Drives the pending-alarm panel: a grid of pending events over tbPending, the account pages of
 * the current event, four priority count labels and a column of queue buttons. attachDataHooks
 * links tbPending and qryAccounts to UpdateQueueControls and UpdateAccountLeds. These choose
 * between the pages and a message and enable the buttons according to m_loggedOn. Action and Log
 * take a store::AlarmClaim, then fileCurrentEvent writes a History row and removes the pending row
 * within one WriteScope. m_filing blocks a second filing while the store's waits dispatch input.
 * Button clicks run through guarded.
 */
#include "console/pendingpanel.h"

#include "console/accountpages.h"
#include "console/formattext.h"
#include "console/guarded.h"
#include "console/pendingview.h"
#include "console/shellopen.h"
#include "core/clock.h"
#include "core/messages.h"
#include "localization/format.h"
#include "localization/texts.h"
#include "pipeline/eventcatalogue.h"
#include "pipeline/eventprocessor.h"
#include "reports/thistoryfrm.h"
#include "station/station.h"
#include "store/alarmclaim.h"
#include "store/errors.h"
#include "store/tdmod.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace console {

namespace {

// The format is a translatable caption with one count placeholder. background and text are the
// style sheet colours of the label.
struct CountLabelDef
{
    const char *format;
    const char *background;
    const char *text;
};
// Label i shows PriorityCounts[i + 1] (showCounts), very high priority first.
constexpr std::array<CountLabelDef, 4> kCountLabels{{
    {"Very High Priority - %.3d", "#FF334B", "white"},
    {"High Priority - %.3d", "#FF8000", "white"},
    {"Medium Priority - %.3d", "#FFFF00", "black"},
    {"Low Priority - %.3d", "#99FF66", "black"},
}};

struct PageDef
{
    const char *name;
    const char *title;
};
constexpr std::array<PageDef, 4> kPages{{
    {"tsCustomerDetails", "Customer Details"},
    {"tsNotes", "Notes"},
    {"tsSpecialInstructions", "Special Instructions"},
    {"tsKeyholders", "Keyholders"},
}};

// Green marks the empty-queue message, red the messages about an event's account.
const QColor kNoEventsColour(0x00, 0x80, 0x00);
const QColor kNoAccountColour(0xFF, 0x00, 0x00);

// Each button starts disabled until UpdateQueueControls enables it. retranslateUi later replaces
// the fixed width of 75.
QPushButton *queueButton(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(75, 45);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setEnabled(false);
    return b;
}

QString countText(size_t label, int count)
{
    return formatText(loc::text(kCountLabels[label].format), {QString::number(count)});
}

// The width a count label needs on one line, and on two lines broken at the
// blank nearest its middle (what a long caption, such as the Hungarian
// "Nagyon magas prioritás - 888", falls back to on a narrow window).
int oneLineWidth(const QFontMetrics &fm, const QString &text)
{
    return fm.horizontalAdvance(text) + 4;
}

int twoLineWidth(const QFontMetrics &fm, const QString &text)
{
    // For each blank it measures the wider of the text before and after it, plus the same 4
    // pixels, and keeps the narrowest. A caption without blanks keeps its one-line width.
    int best = oneLineWidth(fm, text);
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at >= 0; at = text.indexOf(QLatin1Char(' '), at + 1))
        best = std::min(best, std::max(fm.horizontalAdvance(text.left(at)), fm.horizontalAdvance(text.mid(at + 1))) + 4);
    return best;
}

// The comments box as History stores it: its lines with CR LF line ends.
QString commentsOf(const QPlainTextEdit *box)
{
    // CR LF is first turned into LF so that existing line ends do not become CR CR LF. For example
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    QString text = box->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace

PendingPanel::PendingPanel(station::Station &station, QWidget *parent)
    : QWidget(parent), m_station(station)
{
    setObjectName(QStringLiteral("Panel2"));
    // build must run before connectActions, which connects the buttons and m_pages it creates.
    // Data hooks are attached only by attachDataHooks.
    build();
    connectActions();
    // With btnSilence as context, the connection goes away with the button.
    connect(&m_station.processor(), &pipeline::EventProcessor::silenced, btnSilence,
            [this]() { btnSilence->setEnabled(false); });
    retranslateUi();
}

PendingPanel::~PendingPanel()
{
    // The shared datasets outlive the panel, so their connections are cut before its widgets go.
    detachDataHooks();
}

void PendingPanel::build()
{
    store::TDMod &dm = m_station.dm();
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);

    auto *view = new QWidget(this);
    auto *viewLayout = new QVBoxLayout(view);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->setSpacing(2);

    // Top panel: the detail pages, or a message when there is nothing to show.
    Panel1 = new QWidget(view);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(305);
    auto *topLayout = new QVBoxLayout(Panel1);
    topLayout->setContentsMargins(0, 0, 0, 0);
    lbNoEvents = new QLabel(Panel1);
    lbNoEvents->setObjectName(QStringLiteral("lbNoEvents"));
    lbNoEvents->setAlignment(Qt::AlignCenter);
    lbNoEvents->setWordWrap(true);
    // lbNoEvents and PgControl share Panel1, and one of them is shown at a time.
    QFont message(QStringLiteral("Tahoma"));
    message.setPixelSize(24);
    message.setBold(true);
    lbNoEvents->setFont(message);
    topLayout->addWidget(lbNoEvents);
    PgControl = new QTabWidget(Panel1);
    PgControl->setObjectName(QStringLiteral("PgControl"));
    for (const PageDef &page : kPages) {
        auto *sheet = new QWidget(PgControl);
        sheet->setObjectName(QString::fromLatin1(page.name));
        PgControl->addTab(sheet, QString());
    }
    // Starts on the Notes page (index 1 of kPages).
    PgControl->setCurrentIndex(1);
    PgControl->hide();
    topLayout->addWidget(PgControl);
    viewLayout->addWidget(Panel1);

    DBGrid1 = new QTableView(view);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewLayout->addWidget(DBGrid1, 1);

    // The count-label row: four labels sharing its width by quarters.
    Panel3 = new QWidget(view);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // 22 pixels fit one line of count text. Panel3 has no layout: Panel3Resize places the labels
    // and may make it taller.
    Panel3->setFixedHeight(22);
    QFont countFont(QStringLiteral("Tahoma"));
    countFont.setPixelSize(13);
    countFont.setBold(true);
    for (size_t i = 0; i < lbAlmCount.size(); ++i) {
        auto *l = new QLabel(Panel3);
        l->setObjectName(QStringLiteral("lbAlmCount%1").arg(i + 1));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setFont(countFont);
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                             .arg(QLatin1String(kCountLabels[i].background),
                                  QLatin1String(kCountLabels[i].text)));
        lbAlmCount[i] = l;
    }
    // A resize of Panel3 reaches eventFilter, which calls Panel3Resize.
    Panel3->installEventFilter(this);
    viewLayout->addWidget(Panel3);
    outer->addWidget(view, 1);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("Panel4"));
    auto *buttonLayout = new QVBoxLayout(buttons);
    buttonLayout->setContentsMargins(2, 0, 0, 0);
    btnAction = queueButton(buttons, "btnAction");
    btnCancel = queueButton(buttons, "btnCancel");
    btnCancel->setProperty("tag", 3);
    btnDelete = queueButton(buttons, "btnDelete");
    // Delete is shown only for an event whose account is gone (UpdateQueueControls).
    btnDelete->hide();
    btnHistory = queueButton(buttons, "btnHistory");
    btnSilence = queueButton(buttons, "btnSilence");
    for (QPushButton *b : {btnAction, btnCancel, btnDelete, btnHistory, btnSilence})
        buttonLayout->addWidget(b);
    buttonLayout->addStretch(1);
    outer->addWidget(buttons);

    m_pendingGrid = new PendingGrid(DBGrid1, *dm.tbPending, this);
    m_pages = new AccountPages(dm, PgControl, this);
    // moComments belongs to the account pages. The panel keeps it to read and clear comments and
    // to enable it.
    moComments = m_pages->moComments;
}

void PendingPanel::retranslateUi()
{
    for (size_t i = 0; i < kPages.size(); ++i)
        PgControl->setTabText(static_cast<int>(i), loc::text(kPages[i].title));
    btnAction->setText(loc::text("&Action"));
    btnCancel->setText(loc::text("Log"));
    btnDelete->setText(loc::text("Delete"));
    btnHistory->setText(loc::text("History..."));
    btnSilence->setText(loc::text("Silence"));
    // Each queue button as wide as the longest caption needs, 75 at least.
    int buttonWidth = 75;
    for (QPushButton *b : {btnAction, btnCancel, btnDelete, btnHistory, btnSilence})
        buttonWidth = std::max(buttonWidth, b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 14);
    for (QPushButton *b : {btnAction, btnCancel, btnDelete, btnHistory, btnSilence})
        b->setFixedWidth(buttonWidth);
    m_pages->retranslateUi();
    m_pendingGrid->retranslateUi();
    showCounts();
    Panel3Resize(); // the new captions may need another number of lines
    // Shows the current message again in the new language, with the lookup error it last had.
    if (m_message != QueueMessage::None)
        showQueueMessage(m_message);
}

void PendingPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void PendingPanel::connectActions()
{
    const std::array<std::pair<QPushButton *, void (PendingPanel::*)()>, 5> handlers{{
        {btnAction, &PendingPanel::btnActionClick},
        {btnCancel, &PendingPanel::btnCancelClick},
        {btnDelete, &PendingPanel::btnDeleteClick},
        {btnHistory, &PendingPanel::btnHistoryClick},
        {btnSilence, &PendingPanel::btnSilenceClick},
    }};
    // Each handler runs inside guarded, so an error in one click does not escape the slot.
    for (const auto &[button, handler] : handlers)
        connect(button, &QPushButton::clicked, this,
                [this, h = handler]() { guarded([this, h]() { (this->*h)(); }); });
    // A click on DBText44 opens the account's SpecialOpts target (DBText44Click).
    connect(m_pages->DBText44, &ClickableText::clicked, this,
            [this]() { guarded([this]() { DBText44Click(); }); });
}

void PendingPanel::attachDataHooks()
{
    // Detaching first means repeated calls never connect the same hook twice.
    detachDataHooks();
    store::TDMod &dm = m_station.dm();
    m_dataHooks << connect(dm.tbPending, &store::Dataset::dataChanged, this,
                           [this]() { guarded([this]() { UpdateQueueControls(); }); });
    m_dataHooks << connect(dm.tbPending, &store::Dataset::currentChanged, this,
                           [this]() { guarded([this]() { UpdateQueueControls(); }); });
    // A new alarm in the queue: the controls follow with the next refresh.
    m_dataHooks << connect(dm.tbPending, &store::Dataset::rowInserted, this,
                           [this]() { m_station.requestQueueRefresh(); });
    m_dataHooks << connect(dm.qryAccounts, &store::Dataset::dataChanged, this,
                           [this]() { guarded([this]() { UpdateAccountLeds(); }); });
    m_dataHooks << connect(dm.qryAccounts, &store::Dataset::currentChanged, this,
                           [this]() { guarded([this]() { UpdateAccountLeds(); }); });
}

void PendingPanel::detachDataHooks()
{
    for (const QMetaObject::Connection &c : m_dataHooks)
        disconnect(c);
    m_dataHooks.clear();
}

bool PendingPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on, never consumed.
    if (watched == Panel3 && event->type() == QEvent::Resize)
        Panel3Resize();
    return QWidget::eventFilter(watched, event);
}

void PendingPanel::Panel3Resize()
{
    // The width is split into integer quarters: 801 pixels gives four labels of 200 with 1 pixel
    // left over. Two lines are used when any caption, measured with the count 888, is wider than a
    // quarter, and all four labels then share that height.
    const int width = Panel3->width() / 4;
    // Captions that do not fit a quarter on one line take two.
    bool twoLines = false;
    for (size_t i = 0; i < lbAlmCount.size(); ++i)
        twoLines = twoLines || oneLineWidth(lbAlmCount[i]->fontMetrics(), countText(i, 888)) > width;
    const int lineHeight = lbAlmCount[0]->fontMetrics().lineSpacing();
    const int height = twoLines ? 2 * lineHeight + 4 : 22;
    if (Panel3->height() != height)
        Panel3->setFixedHeight(height);
    for (size_t i = 0; i < lbAlmCount.size(); ++i)
        lbAlmCount[i]->setGeometry(static_cast<int>(i) * width, 0, width, height);
}

int PendingPanel::minimumContentWidth() const
{
    // Four count labels with counts of three digits, and the button column:
    // the labels on one line while that fits the smallest screen (800 pixels
    // wide), else on two.
    const int buttons = btnAction->parentWidget()->sizeHint().width() + 10;
    int oneLine = 0;
    int twoLines = 0;
    for (size_t i = 0; i < lbAlmCount.size(); ++i) {
        oneLine = std::max(oneLine, oneLineWidth(lbAlmCount[i]->fontMetrics(), countText(i, 888)));
        twoLines = std::max(twoLines, twoLineWidth(lbAlmCount[i]->fontMetrics(), countText(i, 888)));
    }
    return 4 * oneLine + buttons <= 800 ? 4 * oneLine + buttons : 4 * twoLines + buttons;
}

void PendingPanel::showCounts()
{
    // Only entries 1 to 4 of PriorityCounts are shown.
    const auto &counts = m_station.dm().PriorityCounts;
    for (size_t i = 0; i < lbAlmCount.size(); ++i)
        lbAlmCount[i]->setText(countText(i, counts[i + 1]));
}

void PendingPanel::setDateFormat(const QString &format)
{
    // The grid and the account pages both show dates, so both get the format.
    m_pendingGrid->model()->setDateFormat(format);
    m_pages->setDateFormat(format);
}

namespace {

// The processor's alarm for an account the station has not entered, by its
// mark; stored before there was one, by its event text in English or in the
// language in use. It is actioned and logged like any alarm; its account
// pages stay empty.
bool isUnregisteredAccountAlarm(store::Table &pending)
{
    // The action mark decides first. Older rows without it are recognised by their event text, in
    // English or in the current language.
    if (pending.field(QStringLiteral("Action")).asInteger() == store::kActionUnregistered)
        return true;
    static const char *const kText = "Unregistered account";
    const QString eventText = pending.field(QStringLiteral("EventText")).asString();
    return eventText == QLatin1String(kText) || eventText == loc::text(kText);
}

} // namespace

void PendingPanel::UpdateQueueControls()
{
    store::TDMod &dm = m_station.dm();
    const store::Table &pending = *dm.tbPending;
    store::Query &account = *dm.qryAccounts;
    // hasEvent needs an open, non-empty pending table.
    const bool hasEvent = pending.isOpen() && !pending.isEmpty();
    // A lookup that failed is not an account that is gone: it is tried
    // again, and never offers to delete the alarm.
    QString lookupError;
    // The account query is opened only when there is an event to look up. A failure is kept in a
    // local until the Unreadable message is chosen below.
    if (hasEvent && !account.isOpen()) {
        try {
            account.open();
        } catch (const store::EStoreError &e) {
            lookupError = e.message();
        }
    }
    // An unregistered-account alarm counts as having an account even when the query finds no row,
    // so it can still be actioned and logged.
    const bool hasAccount =
        account.isOpen() &&
        (!account.isEmpty() || (hasEvent && isUnregisteredAccountAlarm(*dm.tbPending)));
    // A looping alarm can always be silenced by a logged-on operator, also
    // once the queue holds nothing it could be actioned from.
    btnSilence->setEnabled(m_station.processor().AlarmSounding() && m_loggedOn);
    // With both an event and its account, the three queue buttons and the comments follow the
    // logged-on state, and no message is shown.
    if (hasEvent && hasAccount) {
        for (QPushButton *b : {btnAction, btnCancel, btnHistory})
            b->setEnabled(m_loggedOn);
        m_message = QueueMessage::None;
        lbNoEvents->hide();
        PgControl->show();
        moComments->setEnabled(m_loggedOn);
        btnDelete->hide();
        return;
    }
    for (QPushButton *b : {btnAction, btnCancel, btnHistory})
        b->setEnabled(false);
    PgControl->hide();
    if (!hasEvent) {
        showQueueMessage(QueueMessage::NoEvents);
        btnDelete->hide();
    } else if (!account.isOpen()) {
        m_lookupError = lookupError;
        showQueueMessage(QueueMessage::Unreadable);
        btnDelete->hide();
    } else {
        // The event's account was deleted: the event can only be removed.
        showQueueMessage(QueueMessage::NoAccount);
        btnDelete->setEnabled(m_loggedOn);
        btnDelete->setVisible(m_loggedOn);
    }
}

void PendingPanel::showQueueMessage(QueueMessage message)
{
    // The message is recorded before the None case returns, so retranslateUi knows what to show
    // again. For None, UpdateQueueControls hides the label itself.
    m_message = message;
    QString text;
    QColor colour = kNoAccountColour;
    switch (message) {
    case QueueMessage::None:
        return;
    case QueueMessage::NoEvents:
        text = loc::text("No Pending Alarm Events");
        colour = kNoEventsColour;
        break;
    case QueueMessage::Unreadable:
        text = loc::text("The account details of this event cannot be read: %1").arg(m_lookupError);
        break;
    case QueueMessage::NoAccount:
        text = loc::text("No Account Details for this Event");
        break;
    }
    lbNoEvents->setText(text);
    QPalette pal = lbNoEvents->palette();
    pal.setColor(QPalette::WindowText, colour);
    lbNoEvents->setPalette(pal);
    lbNoEvents->show();
}

void PendingPanel::UpdateAccountLeds()
{
    store::Query &account = *m_station.dm().qryAccounts;
    // The LEDs are updated only while the account query is browsing, not while it is edited or
    // closed.
    if (!account.isOpen() || account.state() != store::Dataset::State::Browse)
        return;
    m_pages->ledEngOnSite->setOn(account.field(QStringLiteral("EngOnSite")).asBoolean());
    m_pages->ledSystemClosed->setOn(account.field(QStringLiteral("OCStatus")).asInteger() == 1);
}

void PendingPanel::btnSilenceClick()
{
    // Clears AlarmSounding, stops AlmTimer and chimes once; the processor's
    // silenced() then disables the button.
    m_station.processor().Silence();
}

void PendingPanel::focusComments()
{
    PgControl->setCurrentIndex(AccountPages::CustomerDetails);
    moComments->setFocus();
}

// m_filing stops a second click from starting another filing while the store waits. The alarm is
// silenced first, even when the action is then refused for missing comments or a lost claim.
void PendingPanel::btnActionClick()
{
    if (m_filing)
        return;
    btnSilenceClick();
    const QString comments = commentsOf(moComments);
    if (comments.trimmed().isEmpty()) {
        core::messages().error(loc::text("You have not entered any comments!"));
        focusComments();
        return;
    }
    const store::AlarmClaim claim(m_station.dm());
    // An alarm that has gone is refused silently (NoAlarm). Any other refusal is shown as a
    // warning.
    if (!claimed(claim))
        return;
    fileCurrentEvent(1, comments);
}

bool PendingPanel::claimed(const store::AlarmClaim &claim)
{
    if (claim.taken())
        return true;
    if (claim.outcome() != store::AlarmClaim::Outcome::NoAlarm)
        core::messages().warning(claim.refusal());
    return false;
}

// Logging without comments asks for confirmation and files "Logged by Operator". With comments,
// that text, " - " and a CR LF go before them. OpAction is 0 here and 1 for Action.
void PendingPanel::btnCancelClick()
{
    if (m_filing)
        return;
    btnSilenceClick();
    // Taken before the question, so that no other console files the alarm
    // while this operator answers it.
    const store::AlarmClaim claim(m_station.dm());
    if (!claimed(claim))
        return;
    QString comments = commentsOf(moComments);
    if (comments.trimmed().isEmpty()) {
        if (!core::messages().confirm(
                loc::text("Are you sure you want to log this alarm without any comments"))) {
            focusComments();
            return;
        }
        comments = loc::text("Logged by Operator");
    } else {
        comments = loc::text("Logged by Operator") + QStringLiteral(" - \r\n") + comments;
    }
    fileCurrentEvent(0, comments);
}

void PendingPanel::fileCurrentEvent(int opAction, const QString &comments)
{
    store::TDMod &dm = m_station.dm();
    store::Table &pending = *dm.tbPending;
    // An empty or closed queue files nothing.
    if (!pending.isOpen() || pending.isEmpty())
        return;
    const QScopedValueRollback<bool> filing(m_filing, true);
    store::Table &history = *dm.tbHistory;
    // The event as it is now: the store's waits dispatch input, and a click
    // in the grid must not make the row removed differ from the row filed.
    const store::Table::Bookmark event = pending.bookmark();
    auto value = [&pending](const char *name) {
        return pending.field(QString::fromLatin1(name)).value();
    };
    // Every History value is read before any write, while the pending row is still current.
    const int code = pending.field(QStringLiteral("EventCode")).asInteger();
    const std::array<std::pair<const char *, QVariant>, 10> row{{
        {"DateTime", value("DateTime")},
        {"AccNo", value("AccNo")},
        {"EventCode", value("EventCode")},
        {"EventType", value("EventType")},
        {"EventDesc", value("EventDesc")},
        {"EventGroup", pipeline::EventGroupOf(code)},
        {"OpAction", opAction},
        {"Operator", dm.currentOperator.name},
        {"Comments", comments},
        {"TimeActioned", core::now()},
    }};
    try {
        // Filed and removed together, or neither: a failure loses no alarm
        // and leaves no half-handled one.
        store::WriteScope scope(dm.database());
        history.insert();
        for (const auto &[name, v] : row)
            history.field(QString::fromLatin1(name)).setValue(v);
        history.post();
        // If the row has gone, the cursor lands elsewhere and the rowid check throws before
        // anything is removed.
        pending.gotoBookmark(event);
        if (pending.currentRowId() != event.rowid)
            throw store::EStoreError(loc::text("The alarm event has already been removed."));
        // Read again under the store's write lock: filed once, whatever
        // another console did since it was shown.
        if (!store::AlarmClaim::stillPending(dm, event.rowid)) {
            // The History row is looked up by the event's DateTime, AccNo, EventCode and EventDesc
            // (entries 0, 1, 2 and 4 of the row).
            const QString who = store::AlarmClaim::filedBy(dm, row[0].second, row[1].second,
                                                            row[2].second, row[4].second);
            throw store::EStoreError(loc::format(
                loc::text("This alarm has already been handled by %s"),
                {who.isEmpty() ? loc::text("another operator") : who}));
        }
        pending.remove();
        scope.commit();
    } catch (...) {
        // The cursors show again what the store holds.
        try {
            // Errors during this recovery are swallowed, so the original exception is the one
            // rethrown.
            history.cancel();
            history.refresh();
            pending.refresh();
        } catch (const std::exception &) {
        }
        throw;
    }
    // The comments are cleared only after a successful filing.
    moComments->clear();
}

// Delete files no History row and asks for no comments; it only claims the alarm and removes it.
void PendingPanel::btnDeleteClick()
{
    if (m_filing)
        return;
    store::Table &pending = *m_station.dm().tbPending;
    if (!pending.isOpen() || pending.isEmpty())
        return;
    const store::AlarmClaim claim(m_station.dm());
    if (!claimed(claim))
        return;
    pending.remove();
}

void PendingPanel::btnHistoryClick()
{
    btnSilenceClick();
    store::TDMod &dm = m_station.dm();
    store::Table &pending = *dm.tbPending;
    if (!pending.isOpen() || pending.isEmpty())
        return;
    const QString accountNo = pending.field(QStringLiteral("AccNo")).asString();
    // Without an open account query the history is shown with an empty name.
    const QString name = dm.qryAccounts->isOpen()
                             ? dm.qryAccounts->field(QStringLiteral("Name")).asString()
                             : QString();
    guarded([&]() { reports::ShowAccountHistory(dm, accountNo, name, window()); });
    DBGrid1->viewport()->update();
}

void PendingPanel::DBText44Click()
{
    store::Query &account = *m_station.dm().qryAccounts;
    if (!account.isOpen() || account.isEmpty())
        return;
    const QString target = account.field(QStringLiteral("SpecialOpts")).asString().trimmed();
    // A blank SpecialOpts does nothing.
    if (!target.isEmpty())
        ShellOpen(target);
}

void PendingPanel::accountsEdited()
{
    DBGrid1->viewport()->update();
    guarded([this]() {
        store::TDMod &dm = m_station.dm();
        // Closing and reopening makes the query read the edited account again. If reopening fails,
        // UpdateQueueControls tries again and shows the error.
        dm.qryAccounts->close();
        dm.qryAccounts->open();
    });
    UpdateQueueControls();
}

} // namespace console
