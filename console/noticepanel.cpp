/*
 * Shows the notice list at the foot of the window. NoticeModel reads core::Notices live on each
 * data() call, and NoticePanel pairs a one-line strip with a view of that model. Every change of
 * the list runs refresh(), which resets the model, rebuilds the row-to-id map and restores the
 * selection by id. Clicks and opening mark notices seen, and dismissals go straight to the notice
 * list.
 */
#include "console/noticepanel.h"

#include "core/notices.h"
#include "localization/format.h"
#include "localization/texts.h"
#include "station/dateformats.h"

#include <QColor>
#include <QDateTime>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace console {

using core::Notice;
using core::NoticeLevel;

namespace {

// Rows the open list shows without scrolling.
constexpr int kVisibleRows = 4;

// Picks the swatch colour by level; e.g. a resolved alarm keeps hue 0 but drops from a saturation
// of about 218 to about 54, at value 200.
QColor levelColour(const Notice &n)
{
    QColor c;
    switch (n.level) {
    case NoticeLevel::Alarm:
        c = QColor(0xE0, 0x20, 0x20);
        break;
    case NoticeLevel::Warning:
        c = QColor(0xF0, 0x90, 0x00);
        break;
    case NoticeLevel::Info:
        c = QColor(0x30, 0x70, 0xC0);
        break;
    }
    // A resolved notice keeps a pale trace of its level.
    return n.resolved ? QColor::fromHsv(c.hsvHue(), c.hsvSaturation() / 4, 200) : c;
}

// Info breaks to the shared return below, which also answers for any value outside the three
// cases.
QString levelName(NoticeLevel level)
{
    switch (level) {
    case NoticeLevel::Alarm:
        return loc::text("Alarm");
    case NoticeLevel::Warning:
        return loc::text("Warning");
    case NoticeLevel::Info:
        break;
    }
    return loc::text("Information");
}

// Grey for resolved rows' text and for a resolved newest notice in the strip.
const QColor kResolvedText(0x80, 0x80, 0x80);

} // namespace

NoticeModel::NoticeModel(const core::Notices &notices, QObject *parent)
    : QAbstractTableModel(parent), m_notices(notices)
{
}

// Flat table: only the root has children, and the count is read from the list as it is now, so
// views learn of a change only through reload().
int NoticeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_notices.entries().size());
}

int NoticeModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

// Bounds-checked, it returns null for a row outside the current list, which data() turns into an
// empty value.
const Notice *NoticeModel::notice(int row) const
{
    const auto &entries = m_notices.entries();
    return row >= 0 && row < int(entries.size()) ? &entries[size_t(row)] : nullptr;
}

QVariant NoticeModel::data(const QModelIndex &index, int role) const
{
    const Notice *n = notice(index.row());
    if (!n)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Text:
            return n->render();
        // E.g. a non-summary notice with count 3 shows ×3, and one with count 1 shows an empty
        // cell.
        case Count:
            // A summary's text says how many sources it counts.
            return n->count > 1 && !n->summary ? loc::format(loc::text("×%d"), {n->count})
                                               : QString();
        case FirstSeen:
            return station::DateFormats::format(n->firstSeen, m_dateFormat);
        case LastSeen:
            return station::DateFormats::format(n->lastSeen, m_dateFormat);
        default:
            return {};
        }
    case Qt::DecorationRole:
        return column == Level ? QVariant(levelColour(*n)) : QVariant();
    // Level and Count share the level's name as tooltip, with "(resolved)" added when it applies.
    case Qt::ToolTipRole:
        if (column == Level || column == Count)
            return n->resolved ? loc::format(loc::text("%s (resolved)"), {levelName(n->level)})
                               : levelName(n->level);
        return column == Text ? n->render() : QVariant();
    case Qt::ForegroundRole:
        return n->resolved ? QVariant(kResolvedText) : QVariant();
    case Qt::FontRole:
        if (n->level == NoticeLevel::Alarm && !n->resolved && !n->seen) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        return column == Count ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

// Titles only for the horizontal header; Level has none, its column being the swatch.
QVariant NoticeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Text:
        return loc::text("Notice");
    case Count:
        return loc::text("Count");
    case FirstSeen:
        return loc::text("First Seen");
    case LastSeen:
        return loc::text("Last Seen");
    default:
        return {};
    }
}

// Only the two date columns depend on the format, so only that block is reported; with no rows
// there is nothing to report.
void NoticeModel::setDateFormat(const QString &format)
{
    m_dateFormat = format;
    if (rowCount() > 0)
        emit dataChanged(index(0, FirstSeen), index(rowCount() - 1, LastSeen));
}

// A full reset, since the list may have grown, shrunk or reordered; views drop their selection,
// which NoticePanel::refresh() restores.
void NoticeModel::reload()
{
    beginResetModel();
    endResetModel();
}

// The list and both dismiss buttons start hidden, matching m_expanded being false.
NoticePanel::NoticePanel(core::Notices &notices, QWidget *parent)
    : QWidget(parent), m_notices(notices), m_model(new NoticeModel(notices, this))
{
    setObjectName(QStringLiteral("NoticePanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 0, 2, 2);
    outer->setSpacing(2);

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("NoticeStrip"));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(4);
    btnNotices = new QToolButton(strip);
    btnNotices->setObjectName(QStringLiteral("btnNotices"));
    btnNotices->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnNotices->setArrowType(Qt::RightArrow);
    btnNotices->setAutoRaise(true);
    stripLayout->addWidget(btnNotices);
    lbNoticeLatest = new QLabel(strip);
    lbNoticeLatest->setObjectName(QStringLiteral("lbNoticeLatest"));
    // Any width will do: the text is cut short with an ellipsis.
    lbNoticeLatest->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stripLayout->addWidget(lbNoticeLatest, 1);
    btnNoticeDismiss = new QPushButton(strip);
    btnNoticeDismiss->setObjectName(QStringLiteral("btnNoticeDismiss"));
    btnNoticeDismissResolved = new QPushButton(strip);
    btnNoticeDismissResolved->setObjectName(QStringLiteral("btnNoticeDismissResolved"));
    for (QPushButton *b : {btnNoticeDismiss, btnNoticeDismissResolved}) {
        b->hide();
        stripLayout->addWidget(b);
    }
    outer->addWidget(strip);

    lvNotices = new QTableView(this);
    lvNotices->setObjectName(QStringLiteral("lvNotices"));
    lvNotices->setModel(m_model);
    lvNotices->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvNotices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvNotices->setWordWrap(false);
    lvNotices->setShowGrid(false);
    lvNotices->verticalHeader()->hide();
    lvNotices->horizontalHeader()->setHighlightSections(false);
    lvNotices->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvNotices->horizontalHeader()->setSectionResizeMode(NoticeModel::Text, QHeaderView::Stretch);
    lvNotices->hide();
    outer->addWidget(lvNotices);

    // The operator's keys stay with the pending view: nothing here takes the
    // focus, not even when clicked.
    for (QWidget *w : std::initializer_list<QWidget *>{btnNotices, btnNoticeDismiss,
                                                      btnNoticeDismissResolved, lvNotices})
        w->setFocusPolicy(Qt::NoFocus);
    // The viewport, not the table, receives the list's mouse presses; the label is watched for its
    // resizes as well.
    for (QObject *o : std::initializer_list<QObject *>{strip, btnNotices, lbNoticeLatest,
                                                      btnNoticeDismiss, btnNoticeDismissResolved,
                                                      lvNotices->viewport()})
        o->installEventFilter(this);

    connect(btnNotices, &QToolButton::clicked, this, [this]() { setExpanded(!m_expanded); });
    connect(btnNoticeDismiss, &QPushButton::clicked, this, &NoticePanel::dismissSelected);
    connect(btnNoticeDismissResolved, &QPushButton::clicked, this, &NoticePanel::dismissResolved);
    connect(lvNotices->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &NoticePanel::selectionChanged);
    connect(&m_notices, &core::Notices::changed, this, &NoticePanel::refresh);

    setDateFormat(QStringLiteral("d-MMM-yy - hh:mm.ss"));
    retranslateUi();
}

void NoticePanel::retranslateUi()
{
    btnNoticeDismiss->setText(loc::text("Dismiss"));
    btnNoticeDismissResolved->setText(loc::text("Dismiss Resolved"));
    btnNoticeDismiss->setToolTip(loc::text("Removes the selected notices"));
    btnNoticeDismissResolved->setToolTip(loc::text("Removes every notice whose cause has ended"));
    // The rows and titles are made again in the new language.
    refresh();
    // Titles come from loc::text on demand, so announcing the change makes the view fetch them in
    // the new language.
    emit m_model->headerDataChanged(Qt::Horizontal, 0, NoticeModel::Columns - 1);
    // The titles and the ×%d pattern may be wider in the new language.
    fitColumns();
}

void NoticePanel::setDateFormat(const QString &format)
{
    m_dateFormat = format;
    m_model->setDateFormat(format);
    fitColumns();
}

// Each fitted column takes the wider of its widest value and its title, plus 14 pixels; e.g. a
// 60-pixel value under a 45-pixel title gives 74.
void NoticePanel::fitColumns()
{
    const QFontMetrics fm = lvNotices->fontMetrics();
    const QFontMetrics titles = lvNotices->horizontalHeader()->fontMetrics();
    const auto width = [&](int column, const QString &widest) {
        const QString title = m_model->headerData(column, Qt::Horizontal).toString();
        return std::max(fm.horizontalAdvance(widest), titles.horizontalAdvance(title)) + 14;
    };
    // The widest moment the format writes: a two-digit day and hour.
    const QString moment = station::DateFormats::format(
        QDateTime(QDate(2026, 12, 28), QTime(22, 58, 58)), m_dateFormat);
    // Rows no taller than a line: the open list takes little from the pending grid.
    lvNotices->verticalHeader()->setMinimumSectionSize(fm.height() + 2);
    lvNotices->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    QHeaderView *header = lvNotices->horizontalHeader();
    // The Level column holds only the swatch, so its width follows the line height.
    header->resizeSection(NoticeModel::Level, fm.height() + 8);
    header->resizeSection(NoticeModel::Count,
                          width(NoticeModel::Count, loc::format(loc::text("×%d"), {9999})));
    header->resizeSection(NoticeModel::FirstSeen, width(NoticeModel::FirstSeen, moment));
    header->resizeSection(NoticeModel::LastSeen, width(NoticeModel::LastSeen, moment));
}

void NoticePanel::setExpanded(bool on)
{
    // Marks notices seen even when already open, so a repeated call still clears the bold of
    // alarms that came since.
    if (on)
        m_notices.markAllSeen();
    if (on == m_expanded)
        return;
    m_expanded = on;
    btnNotices->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    if (on) {
        // Height for kVisibleRows rows: e.g. a 24-pixel header, 4 rows of 20 and a 1-pixel frame
        // on each side give 24 + 80 + 2 = 106.
        const int rows = lvNotices->verticalHeader()->defaultSectionSize() * kVisibleRows;
        lvNotices->setFixedHeight(lvNotices->horizontalHeader()->sizeHint().height() + rows +
                                  2 * lvNotices->frameWidth());
    }
    lvNotices->setVisible(on);
    btnNoticeDismiss->setVisible(on);
    btnNoticeDismissResolved->setVisible(on);
    // Closing brings the newest notice back into the strip; opening empties it.
    showStrip();
    emit expandedChanged(on);
}

void NoticePanel::selectionChanged()
{
    // The rows the list shows are those of the last refresh; the notices may
    // have moved since, so the choice is kept by notice.
    if (m_reloading)
        return;
    // Rebuilt from the whole selection each time; a row beyond the ids of the last refresh is
    // ignored.
    m_selected.clear();
    for (const QModelIndex &row : lvNotices->selectionModel()->selectedRows()) {
        if (row.row() < int(m_shownIds.size()))
            m_selected.insert(m_shownIds[size_t(row.row())]);
    }
    btnNoticeDismiss->setEnabled(!m_selected.isEmpty());
}

void NoticePanel::dismissSelected()
{
    // A copy, because refresh() replaces m_selected whenever the notice list reports a change.
    const QSet<quint64> ids = m_selected;
    for (quint64 id : ids)
        m_notices.dismiss(id);
}

void NoticePanel::dismissResolved()
{
    m_notices.dismissResolved();
}

void NoticePanel::refresh()
{
    // The selection is kept by notice, not by row: rows move as notices come.
    m_reloading = true;
    // The reset clears the view's selection and fires selectionChanged(); m_reloading keeps that
    // from emptying m_selected before it is used below.
    m_model->reload();
    m_shownIds.clear();
    QSet<quint64> still;
    QItemSelection keep;
    // Row i is entries()[i], so m_shownIds[i] maps it back to its notice; e.g. if a new notice
    // arrives first, a selected notice at row 0 is reselected at row 1.
    for (const Notice &n : m_notices.entries()) {
        const int row = int(m_shownIds.size());
        m_shownIds.push_back(n.id);
        if (m_selected.contains(n.id)) {
            still.insert(n.id);
            keep.select(m_model->index(row, 0), m_model->index(row, NoticeModel::Columns - 1));
        }
    }
    lvNotices->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
    m_reloading = false;
    // Ids of dismissed notices drop out here, so Dismiss is enabled only while a shown notice is
    // selected.
    m_selected = still;
    btnNoticeDismiss->setEnabled(!m_selected.isEmpty());
    btnNoticeDismissResolved->setEnabled(std::any_of(m_notices.entries().cbegin(),
                                                     m_notices.entries().cend(),
                                                     [](const Notice &n) { return n.resolved; }));
    btnNotices->setText(
        loc::format(loc::text("Notices (%d)"), {int(m_notices.entries().size())}));
    showStrip();
}

void NoticePanel::showStrip()
{
    // Closed, the strip shows the newest notice; open, the list shows them all.
    QString text;
    QString style;
    if (!m_expanded) {
        if (m_notices.entries().empty()) {
            text = loc::text("No notices");
        } else {
            const Notice &n = m_notices.entries().front();
            text = n.render();
            style = QStringLiteral("color: %1;").arg(
                (n.resolved ? kResolvedText : levelColour(n).darker(120)).name());
        }
    }
    lbNoticeLatest->setToolTip(text);
    lbNoticeLatest->setStyleSheet(style);
    // Elided to the label's current width, which is why each resize of the label re-runs this
    // through eventFilter(); the tooltip keeps the whole text.
    lbNoticeLatest->setText(lbNoticeLatest->fontMetrics().elidedText(
        text, Qt::ElideRight, std::max(0, lbNoticeLatest->width())));
}

void NoticePanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

bool NoticePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse press on a watched widget counts as looking, whether the list is open or not.
    if (event->type() == QEvent::MouseButtonPress)
        m_notices.markAllSeen(); // the operator is looking at the notices
    else if (watched == lbNoticeLatest && event->type() == QEvent::Resize)
        showStrip();
    // Never consumes the event, so the click still reaches its button or row.
    return QWidget::eventFilter(watched, event);
}

} // namespace console
