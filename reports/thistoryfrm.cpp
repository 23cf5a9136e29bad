/*
 * A dialogue that shows one account's event history in a grid and lets the operator narrow it by
 * event group and date range, print it, and read each row's full comment. The shared history query
 * in the data module feeds both the grid model and the printed report. openAccount must run before
 * the viewer is shown, because later date-range runs reuse the account parameter it binds. Ticking
 * event groups only sets the query's filter, while the date range swaps the query's second line of
 * text and reopens it. Closing the dialogue always switches the filter off, and ShowAccountHistory
 * closes the query once the viewer has gone.
 */
#include "reports/thistoryfrm.h"

#include "localization/texts.h"
#include "pipeline/eventcatalogue.h"
#include "localization/format.h"
#include "core/guarded.h"
#include "core/messages.h"
#include "reports/historymodel.h"
#include "reports/reportformats.h"
#include "reports/thistreportfrm.h"
#include "core/clock.h"
#include "store/schema.h"
#include "store/tdmod.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace reports {

namespace {

// Event groups are numbered 1 to 7; m_filterItems holds them at index group - 1.
constexpr int kGroups = 7;

// A 12 by 12 pixel icon in the group's background colour with a black border, so each checkbox
// shows the colour its rows carry.
QIcon swatch(int group)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(EventGroupColours(group).background);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

} // namespace

QString HistoryAccountClause()
{
    return QStringLiteral("Where (AccNo = :ANo)");
}

QString HistoryRangeClause()
{
    // Date-times are compared in the store's own sortable form, bound, so
    // that every range runs the one prepared text.
    return QStringLiteral(
        "Where (AccNo = :ANo) and ((DateTime >= :FromDateTime and DateTime <= :ToDateTime))");
}

// Each group becomes one equality term, joined by "or"; for example {1, 3} gives "(EventGroup = 1)
// or (EventGroup = 3)".
QString EventGroupFilter(const QList<int> &groups)
{
    QStringList terms;
    for (int g : groups)
        terms << QStringLiteral("(EventGroup = %1)").arg(g);
    return terms.join(QStringLiteral(" or "));
}

THistoryFrm::THistoryFrm(store::TDMod &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("HistoryFrm"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    setSizeGripEnabled(true);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new HistoryModel(*m_dm.qryHistory, this);
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setVisible(false);
    // Fixed row heights keep scrolling through a long history cheap.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    // The width bounds were made for a date in a small grid font; with a
    // wider font they grow alike, so a whole date still shows.
    const QString sample = formatDateTime(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)),
                                          reportFormats().eventFormat);
    // The scale is never below 1, so the grid only widens. For example, a sample 168 pixels wide
    // gives (168 + 12) / 120 = 1.5, and a column with an initial width of 100 starts at 150.
    const double scale = std::max(
        1.0, (DBGrid1->fontMetrics().horizontalAdvance(sample) + 12) / 120.0);
    for (const HistoryModel::Column &c : HistoryModel::columns())
        m_bounds << ColumnBounds{qRound(c.bounds.initial * scale), qRound(c.bounds.minimum * scale),
                                 qRound(c.bounds.maximum * scale)};
    // "Actioned At" holds a date like the first column: never narrower.
    const int actioned = HistoryModel::columns().size() - 2;
    m_bounds[actioned].minimum = std::max(m_bounds[actioned].minimum, m_bounds[0].minimum);
    m_bounds[actioned].initial = std::max(m_bounds[actioned].initial, m_bounds[0].initial);
    for (int c = 0; c < m_bounds.size(); ++c)
        DBGrid1->setColumnWidth(c, m_bounds[c].initial);
    // The window widens with the columns, within the screen.
    int width = qRound(800 * scale);
    // The width is capped by the screen of the parent, or by the primary screen when there is no
    // parent, but never goes below 800.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width());
    resize(std::max(800, width), 534);
    // The viewport filter lets eventFilter refit the columns on resize and show cell tooltips.
    DBGrid1->viewport()->installEventFilter(this);

    FilterOpts = new QGroupBox(this);
    FilterOpts->setObjectName(QStringLiteral("FilterOpts"));
    cbFilterEvents = new QCheckBox(FilterOpts);
    cbFilterEvents->setObjectName(QStringLiteral("cbFilterEvents"));
    auto *filterLayout = new QVBoxLayout(FilterOpts);
    filterLayout->addWidget(cbFilterEvents);
    auto *items = new QGridLayout;
    for (int g = 1; g <= kGroups; ++g) {
        auto *item = new QCheckBox(FilterOpts);
        item->setObjectName(QStringLiteral("FilterOpts%1").arg(g));
        item->setIcon(swatch(g));
        item->setChecked(true);
        // Column by column: two items in each of the first three columns.
        items->addWidget(item, (g - 1) % 2, (g - 1) / 2);
        // Ticking any single group reapplies the whole filter, but only while cbFilterEvents is
        // ticked.
        connect(item, &QCheckBox::clicked, this, [this]() { cbFilterEventsClick(); });
        m_filterItems << item;
    }
    filterLayout->addLayout(items);
    connect(cbFilterEvents, &QCheckBox::clicked, this, [this]() { cbFilterEventsClick(); });

    gbDateRange = new QGroupBox(this);
    gbDateRange->setObjectName(QStringLiteral("gbDateRange"));
    lbStartDate = new QLabel(gbDateRange);
    lbEndDate = new QLabel(gbDateRange);
    lbStartDate->setObjectName(QStringLiteral("lbStartDate"));
    lbEndDate->setObjectName(QStringLiteral("lbEndDate"));
    dpStart = new DateField(gbDateRange);
    dpStart->setObjectName(QStringLiteral("dpStart"));
    dpEnd = new DateField(gbDateRange);
    dpEnd->setObjectName(QStringLiteral("dpEnd"));
    const QDate today = core::now().date();
    // Both pickers start on today, so a range that is switched on without edits covers just today.
    for (DateField *picker : {dpStart, dpEnd})
        picker->setDate(today);
    applyDateFormat();
    // A language switch brings its own short date; the dates chosen stay.
    connect(&reportFormatsNotifier(), &ReportFormatsNotifier::changed, this,
            &THistoryFrm::applyDateFormat);
    cbUseDate = new QCheckBox(gbDateRange);
    cbUseDate->setObjectName(QStringLiteral("cbUseDate"));
    connect(cbUseDate, &QCheckBox::clicked, this, [this]() { cbUseDateClick(); });
    auto *rangeLayout = new QHBoxLayout(gbDateRange);
    rangeLayout->addWidget(lbStartDate);
    rangeLayout->addWidget(dpStart);
    rangeLayout->addSpacing(12);
    rangeLayout->addWidget(lbEndDate);
    rangeLayout->addWidget(dpEnd);
    rangeLayout->addSpacing(12);
    rangeLayout->addWidget(cbUseDate);
    rangeLayout->addStretch();

    btnPrint = new QPushButton(this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setAutoDefault(false);
    connect(btnPrint, &QPushButton::clicked, this, [this]() { btnPrintClick(); });
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addWidget(FilterOpts);
    left->addWidget(gbDateRange);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    buttons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(left);
    bottom->addStretch();
    bottom->addLayout(buttons);
    moComments = new QPlainTextEdit(this);
    moComments->setObjectName(QStringLiteral("moComments"));
    moComments->setReadOnly(true);
    moComments->setFixedHeight(moComments->fontMetrics().lineSpacing() * 4 + 10);
    auto *main = new QVBoxLayout(this);
    main->addWidget(DBGrid1, 1);
    main->addWidget(moComments);
    main->addLayout(bottom);
    // Whatever the rows shown, the first is current and its comment shows.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this]() {
        // With no rows, nothing is selected and showCurrentRow clears the comment box.
        if (m_model->rowCount() > 0)
            DBGrid1->selectRow(0);
        showCurrentRow();
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this]() { showCurrentRow(); });

    retranslateUi();
    FormCreate();
}

THistoryFrm::~THistoryFrm() = default;

void THistoryFrm::FormCreate()
{
    // The right is read once; a later log-on does not change an open viewer.
    btnPrint->setEnabled(m_dm.currentOperator.PrintReports);
}

void THistoryFrm::applyDateFormat()
{
    for (DateField *picker : {dpStart, dpEnd}) {
        // Shows and reads the program's short date, as typed.
        picker->setDisplayFormat(reportFormats().shortDate);
        picker->setMinimumWidth(picker->fontMetrics().horizontalAdvance(
                                    QDate(2000, 12, 28).toString(reportFormats().shortDate)) +
                                40);
    }
}

void THistoryFrm::retranslateUi()
{
    // The title is only set once an account is known, so a language change before openAccount
    // leaves it untouched.
    if (!m_accountNo.isEmpty() || !m_accountName.isEmpty())
        setWindowTitle(loc::format(loc::text("Customer History: Account No %s (%s)"),
                                   {m_accountNo, m_accountName}));
    cbFilterEvents->setText(loc::text("Only Show Event Types:"));
    for (int g = 1; g <= kGroups; ++g)
        m_filterItems[g - 1]->setText(pipeline::EventGroupName(g));
    gbDateRange->setTitle(loc::text("Date Range"));
    lbStartDate->setText(loc::text("Start Date:"));
    lbEndDate->setText(loc::text("End Date:"));
    cbUseDate->setText(loc::text("Use Date Range"));
    btnPrint->setText(loc::text("Print..."));
    btnClose->setText(loc::text("Close"));
    m_model->retranslate();
    stretchColumns(); // the comments title may need another width
}

void THistoryFrm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

QCheckBox *THistoryFrm::filterItem(int group) const
{
    // Returns null for any group outside 1 to 7.
    return group >= 1 && group <= kGroups ? m_filterItems[group - 1] : nullptr;
}

void THistoryFrm::openAccount(const QString &accountNo, const QString &accountName)
{
    store::Query *history = m_dm.qryHistory;
    // A new viewer starts with the filter off, as its unticked box says.
    history->setFiltered(false);
    history->close();
    history->setLine(1, HistoryAccountClause());
    history->prepare();
    history->setParam(QStringLiteral("ANo"), accountNo);
    history->open();
    m_accountNo = accountNo;
    m_accountName = accountName;
    retranslateUi();
}

void THistoryFrm::runHistory(const QString &clause, const QDateTime &start, const QDateTime &end)
{
    // The account is read before close and bound again, so each new clause runs for the account
    // that openAccount chose.
    store::Query *history = m_dm.qryHistory;
    const QVariant account = history->param(QStringLiteral("ANo"));
    history->close();
    history->setLine(1, clause);
    history->prepare();
    history->setParam(QStringLiteral("ANo"), account);
    history->setParam(QStringLiteral("FromDateTime"), start);
    history->setParam(QStringLiteral("ToDateTime"), end);
    history->open();
}

void THistoryFrm::cbFilterEventsClick()
{
    core::guarded([this]() {
        store::Query *history = m_dm.qryHistory;
        // Unticking the main box switches the filter off and keeps the group set up, so ticking it
        // again rebuilds the filter from the current ticks.
        if (!cbFilterEvents->isChecked()) {
            history->setFiltered(false);
            return;
        }
        QList<int> groups;
        for (int g = 1; g <= kGroups; ++g) {
            if (m_filterItems[g - 1]->isChecked())
                groups << g;
        }
        history->setFilter(EventGroupFilter(groups));
        history->setFiltered(true);
    });
}

void THistoryFrm::cbUseDateClick()
{
    // Dates are checked only when the range is being switched on; unticking always goes back to
    // the whole account.
    if (cbUseDate->isChecked() && (!dpStart->hasAcceptableInput() || !dpEnd->hasAcceptableInput())) {
        // Never a range the operator did not type.
        cbUseDate->setChecked(false);
        core::messages().error(loc::text("Please type the dates in the form %1.")
                                    .arg(reportFormats().shortDate));
        return;
    }
    core::guarded([this]() {
        if (cbUseDate->isChecked()) {
            // Start at 00:00:00 and end at 23:59:59 take in both days whole; the same date in both
            // pickers gives exactly that one day.
            const QDateTime start(dpStart->date(), QTime(0, 0, 0));
            const QDateTime end(dpEnd->date(), QTime(23, 59, 59));
            runHistory(HistoryRangeClause(), start, end);
        } else {
            runHistory(HistoryAccountClause());
        }
    });
}

void THistoryFrm::btnPrintClick()
{
    core::guarded([this]() {
        // The report reads the same query, so it prints the rows and filter shown in the grid.
        THistReportFrm report(*m_dm.qryHistory);
        report.accountName = m_accountName;
        const QString &dateFormat = reportFormats().shortDate;
        // The date-range line is only set when the range is in use; both dates are formatted in
        // the short date.
        if (cbUseDate->isChecked())
            report.dateRange = formatDateTime(QDateTime(dpStart->date(), QTime(0, 0)), dateFormat) +
                               QStringLiteral(" - ") +
                               formatDateTime(QDateTime(dpEnd->date(), QTime(0, 0)), dateFormat);
        report.preview(this);
    });
}

void THistoryFrm::FormClose()
{
    // The event-group filter never outlives the viewer.
    m_dm.qryHistory->setFiltered(false);
}

void THistoryFrm::done(int result)
{
    // Every way out of the dialogue, accept or reject (the Close button is wired to reject),
    // passes through done, so the filter is cleared before the dialogue closes.
    FormClose();
    QDialog::done(result);
}

bool THistoryFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->viewport()) {
        // A resize is passed on after the columns are refitted; only tooltips are consumed here.
        if (event->type() == QEvent::Resize)
            stretchColumns();
        if (event->type() == QEvent::ToolTip) {
            // A cell's whole text, however narrow its column.
            const auto *help = static_cast<QHelpEvent *>(event);
            const QString text = cellText(DBGrid1->indexAt(help->pos()));
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), text, DBGrid1->viewport());
            // Returning true stops the view's own tooltip, which would show the display text, from
            // replacing this one.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString THistoryFrm::cellText(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    const auto &columns = HistoryModel::columns();
    // Only the last column is read straight from the query record, so it shows the raw comment
    // rather than the single-line text the grid displays.
    if (index.column() == columns.size() - 1) {
        // The comment as typed, its lines kept.
        store::Query &history = *m_dm.qryHistory;
        const int field = history.fieldIndex(QString::fromLatin1(columns.last().field));
        if (field >= 0 && history.isOpen() && index.row() < history.recordCount()) {
            QString text = history.recordAt(index.row()).value(field).toString();
            // CRLF pairs become single line breaks, and surrounding white space is trimmed.
            return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
        }
    }
    // Other columns fall back on the model's display text, and so does the comment when its field
    // is missing or the row is beyond the query's records.
    return index.data(Qt::DisplayRole).toString();
}

void THistoryFrm::showCurrentRow()
{
    const QModelIndex current = DBGrid1->currentIndex();
    moComments->setPlainText(
        current.isValid() ? cellText(m_model->index(current.row(), m_model->columnCount() - 1))
                          : QString());
}

void THistoryFrm::stretchColumns()
{
    // The comments column, last, is never narrower than its title in the
    // language in use ("Megjegyzések" was cut to "gjegyzés"). When the
    // columns' smallest widths then exceed the grid, the description, the
    // operator and the action give way, down to their own titles; the two
    // dates stay whole.
    QList<ColumnBounds> bounds = m_bounds;
    const QHeaderView *header = DBGrid1->horizontalHeader();
    // The header's margin on both sides plus 8 pixels is added to each measured title.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    const auto titleWidth = [&](int c) {
        return header->fontMetrics().horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + margin;
    };
    const int available = DBGrid1->viewport()->width();
    // Bounds are only adjusted when there is one per model column.
    if (bounds.size() == HistoryModel::columns().size()) {
        ColumnBounds &comments = bounds.last();
        comments.minimum = std::max(comments.minimum, titleWidth(int(bounds.size()) - 1));
        comments.initial = std::max(comments.initial, comments.minimum);
        // excess is how far the columns' smallest widths exceed the viewport. For example,
        // minimums that sum to 760 against 700 pixels give 60. If column 1 can give 40 down to its
        // title, 20 remain, and the next column gives up to 20.
        int excess = -available;
        for (const ColumnBounds &b : std::as_const(bounds))
            excess += b.minimum;
        for (int c : {1, 3, 2}) {
            if (excess <= 0)
                break;
            // A column gives no more than its minimum above its title width, and no more than the
            // excess still left.
            const int give = std::min(excess, std::max(0, bounds[c].minimum - titleWidth(c)));
            bounds[c].minimum -= give;
            excess -= give;
        }
    }
    QList<int> widths = StretchColumns(available, bounds);
    // The comments take whatever width is left.
    int used = 0;
    for (int c = 0; c + 1 < widths.size(); ++c)
        used += widths[c];
    if (!widths.isEmpty())
        widths.last() = std::max(widths.last(), DBGrid1->viewport()->width() - used);
    for (int c = 0; c < widths.size(); ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
}

void ShowAccountHistory(store::TDMod &dm, const QString &accountNo, const QString &accountName,
                        QWidget *parent)
{
    // Declared first, so it runs last: the viewer is gone before the query closes.
    struct CloseHistory
    {
        store::Query *query;
        ~CloseHistory() { query->close(); }
    } closeHistory{dm.qryHistory};
    // exec blocks until the viewer closes; closeHistory closes the query on every exit, including
    // an exception.
    THistoryFrm viewer(dm, parent);
    viewer.openAccount(accountNo, accountName);
    viewer.exec();
}

} // namespace reports
