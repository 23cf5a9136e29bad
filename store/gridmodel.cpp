/*
 * Presents an open dataset as a Qt table model. The dataset's row count feeds m_known, and the
 * view is handed rows up to m_fetched, in batches when a batch size is set. Rows are read from the
 * store a block at a time into a position-keyed cache that rowValues() serves. Dataset signals
 * connected in the constructor drive row inserts, removals, repaints and resets, and shift cached
 * keys so they stay by position. A table cursor in Insert state can show one extra row after the
 * fetched ones, and the row being edited is read from the cursor instead of the cache.
 */
#include "store/gridmodel.h"

#include "localization/texts.h"
#include "store/dataset.h"
#include "store/errors.h"
#include "store/schema.h"
#include "store/table.h"

#include <QLocale>

#include <algorithm>

namespace store {

namespace {

// Enough for several screens of rows; more and the cache starts again.
constexpr int kCacheRows = 512;
// Rows read together when a row not held is asked for.
constexpr int kBlockRows = 32;

} // namespace

DatasetGridModel::DatasetGridModel(Dataset &dataset, const QList<GridField> &columns,
                                   QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_table(qobject_cast<Table *>(&dataset)),
      m_columns(columns)
{
    resolveFields();
    // m_batch starts at 0, so every row is handed out here; a later setBatchSize() trims m_fetched
    // to the first batch.
    m_fetched = m_known = datasetRows();
    m_indicatorRow = m_dataset.isOpen() ? m_dataset.recNo() : -1;
    connect(&m_dataset, &Dataset::dataChanged, this, &DatasetGridModel::datasetChanged);
    connect(&m_dataset, &Dataset::rowInserted, this, &DatasetGridModel::datasetRowInserted);
    connect(&m_dataset, &Dataset::rowRemoved, this, &DatasetGridModel::datasetRowRemoved);
    connect(&m_dataset, &Dataset::rowChanged, this, &DatasetGridModel::datasetRowChanged);
    // Entering or leaving Insert or Edit changes which row shows the edit buffer, so a state
    // change takes the same path as a cursor move.
    connect(&m_dataset, &Dataset::currentChanged, this, &DatasetGridModel::currentMoved);
    connect(&m_dataset, &Dataset::stateChanged, this, &DatasetGridModel::currentMoved);
}

// Rebuilds m_fields in column order, one dataset field index per column, with -1 for a column
// whose field name is empty; fieldsResolved() then lets a subclass look up its own fields.
void DatasetGridModel::resolveFields()
{
    m_fields.clear();
    for (const GridField &c : m_columns)
        m_fields << (c.field.isEmpty() ? -1 : m_dataset.fieldIndex(c.field));
    fieldsResolved();
}

int DatasetGridModel::datasetRows() const
{
    return m_dataset.isOpen() ? m_dataset.recordCount() : 0;
}

void DatasetGridModel::setBatchSize(int rows)
{
    beginResetModel();
    m_batch = std::max(0, rows);
    const int count = datasetRows();
    // With batch 100 and 250 rows, m_fetched becomes 100 and the view fetches the rest through
    // canFetchMore()/fetchMore(); a negative size counts as 0 and hands out all 250.
    m_fetched = m_batch > 0 ? std::min(count, m_batch) : count;
    m_known = count;
    // The cache is cleared inside the reset, so no row read before the reset is served to the view
    // afterwards.
    m_cache.clear();
    endResetModel();
}

void DatasetGridModel::setShowEditBuffer(bool on)
{
    m_showEditBuffer = on;
    // currentMoved() adds or drops the extra insert row and repaints the current row, so the new
    // setting shows at once.
    currentMoved();
}

void DatasetGridModel::setRowIndicator(bool on)
{
    m_rowIndicator = on;
    if (m_fetched > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_fetched - 1);
}

void DatasetGridModel::setEditingAllowed(bool on)
{
    if (on == m_editingAllowed)
        return;
    m_editingAllowed = on;
    if (m_fetched > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatasetGridModel::setDateTimeFormat(const QString &format)
{
    if (format == m_dateTimeFormat)
        return;
    m_dateTimeFormat = format;
    if (m_fetched > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_fetched - 1, columnCount() - 1), {Qt::DisplayRole});
}

void DatasetGridModel::retranslate()
{
    if (m_columns.isEmpty())
        return;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // Coded fields show display texts: the rows handed out are drawn again.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void DatasetGridModel::datasetChanged()
{
    const int count = datasetRows();
    m_cache.clear();
    // The append path needs the Append mode, no fewer rows than were known, no insert row on show
    // and the dataset's word that rows were only added; anything else resets the model below.
    if (m_refresh == Refresh::Append && count >= m_known && !m_insertRow &&
        m_dataset.onlyRowsAdded()) {
        // Rows stored since are added at the end when the view holds every
        // row already; otherwise it fetches them as it scrolls there.
        if (m_fetched == m_known && count > m_fetched) {
            beginInsertRows({}, m_fetched, count - 1);
            m_fetched = count;
            endInsertRows();
        }
        m_known = count;
        // The cache was cleared above, so the handed-out rows are repainted and read again.
        if (m_fetched > 0 && !m_columns.isEmpty())
            emit dataChanged(index(0, 0), index(m_fetched - 1, columnCount() - 1));
        currentMoved();
        return;
    }
    beginResetModel();
    resolveFields();
    // With batch 50 and 200 rows: Reset gives 50; KeepFetched gives max(50, 30) = 50 after 30
    // fetched but keeps 120 after 120 fetched, so the rows the view is scrolled to are still
    // there.
    if (m_batch <= 0)
        m_fetched = count;
    else if (m_refresh == Refresh::Reset)
        m_fetched = std::min(count, m_batch);
    else
        m_fetched = std::min(count, std::max(m_batch, m_fetched));
    m_known = count;
    // The reset drops the extra insert row; currentMoved() after it adds the row again when the
    // cursor is still inserting.
    m_insertRow = false;
    m_indicatorRow = m_dataset.isOpen() ? m_dataset.recNo() : -1;
    endResetModel();
    currentMoved();
}

void DatasetGridModel::datasetRowInserted(int position)
{
    // The rows around it keep what was read of them, one place further on.
    if (m_insertRow || position < 0 || position > m_known) {
        datasetChanged();
        return;
    }
    QHash<int, QVector<QVariant>> moved;
    moved.reserve(m_cache.size());
    // Cached keys at or after the position move one up: rows 3 and 7 cached and a row inserted at
    // 5 become keys 3 and 8.
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it)
        moved.insert(it.key() >= position ? it.key() + 1 : it.key(), it.value());
    // The view is told only when the new row falls within the handed-out rows, or when every known
    // row was handed out and it joins the end.
    const bool shown = position < m_fetched || m_fetched == m_known;
    ++m_known;
    if (!shown) {
        m_cache = std::move(moved);
        return; // reached by fetching as the view scrolls there
    }
    beginInsertRows({}, position, position);
    m_cache = std::move(moved);
    ++m_fetched;
    // The indicator shifts with the rows so it stays on the same dataset row.
    if (m_indicatorRow >= position)
        ++m_indicatorRow;
    endInsertRows();
}

void DatasetGridModel::datasetRowRemoved(int position)
{
    // A removal needs a position below m_known; otherwise, or while the insert row shows, the
    // model is reset.
    if (m_insertRow || position < 0 || position >= m_known) {
        datasetChanged();
        return;
    }
    QHash<int, QVector<QVariant>> moved;
    moved.reserve(m_cache.size());
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it) {
        // The removed row's cached values are dropped and later keys move one down.
        if (it.key() != position)
            moved.insert(it.key() > position ? it.key() - 1 : it.key(), it.value());
    }
    --m_known;
    // A row past the handed-out ones changes only the counts and the cache, not the view.
    if (position >= m_fetched) {
        m_cache = std::move(moved);
        return;
    }
    beginRemoveRows({}, position, position);
    m_cache = std::move(moved);
    --m_fetched;
    if (m_indicatorRow > position)
        --m_indicatorRow;
    endRemoveRows();
    // After the removal the cursor's row number may name another row, so the indicator and edit
    // row are looked at again.
    currentMoved();
}

void DatasetGridModel::datasetRowChanged(int position)
{
    // The row is dropped from the cache even outside the handed-out rows, so its next read goes to
    // the store.
    m_cache.remove(position);
    if (position >= 0 && position < m_fetched && !m_columns.isEmpty())
        emit dataChanged(index(position, 0), index(position, columnCount() - 1));
}

// In Insert state the unsaved row is the extra row at m_fetched, which exists only while
// m_insertRow is set; in Edit state it is the cursor's own row; a statement has no edit row.
int DatasetGridModel::editRow() const
{
    if (!m_showEditBuffer || !m_table)
        return -1;
    if (m_table->state() == Dataset::State::Insert)
        return m_insertRow ? m_fetched : -1;
    if (m_table->state() == Dataset::State::Edit)
        return m_table->recNo();
    return -1;
}

void DatasetGridModel::currentMoved()
{
    // An inserted row shows as one more row at the end while it is unsaved.
    const bool inserting = m_showEditBuffer && m_table &&
                           m_table->state() == Dataset::State::Insert &&
                           m_fetched == datasetRows();
    // The extra row appears only once every dataset row has been handed out, so it always follows
    // the last row; while rows remain to fetch it is not shown.
    if (inserting != m_insertRow) {
        if (inserting) {
            beginInsertRows({}, m_fetched, m_fetched);
            m_insertRow = true;
            endInsertRows();
        } else {
            beginRemoveRows({}, m_fetched, m_fetched);
            m_insertRow = false;
            endRemoveRows();
        }
    }
    const int old = m_indicatorRow;
    m_indicatorRow = m_dataset.isOpen() ? m_dataset.recNo() : -1;
    if (m_rowIndicator && old != m_indicatorRow) {
        // Both the old and the new indicator rows are repainted; -1 and rows not yet handed out
        // are skipped.
        for (int r : {old, m_indicatorRow}) {
            if (r >= 0 && r < m_fetched)
                emit headerDataChanged(Qt::Vertical, r, r);
        }
    }
    if (m_showEditBuffer && !m_columns.isEmpty()) {
        // The current row shows its unsaved values, or its stored ones again.
        for (int r : {old, m_indicatorRow, editRow()}) {
            // The same row may come up twice in the list and is then repainted twice; -1 and rows
            // past rowCount() are skipped.
            if (r >= 0 && r < rowCount())
                emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        }
    }
}

void DatasetGridModel::refreshCurrentRow()
{
    // The whole cache is cleared, so the repainted row is read again on its next paint.
    m_cache.clear();
    // The edit row, when there is one, comes before the cursor's row.
    const int row = editRow() >= 0 ? editRow() : (m_dataset.isOpen() ? m_dataset.recNo() : -1);
    if (row >= 0 && row < rowCount() && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetGridModel::fetchUpTo(int position)
{
    // No row is added while the extra insert row shows, since it has to stay last.
    if (m_insertRow)
        return;
    // A statement read in blocks reads on as far as the view goes.
    while (m_dataset.isOpen() && m_dataset.hasMoreRows() &&
           datasetRows() <= position)
        m_dataset.readMoreRows();
    const int count = datasetRows();
    const int wanted = std::min(count, position + 1);
    if (wanted <= m_fetched || m_insertRow)
        return;
    // Whole batches, as scrolling would have fetched them.
    const int step = m_batch > 0 ? m_batch : count;
    // With batch 50, 60 fetched and position 120: wanted is 121, rounded up to 150 and capped at
    // the row count; without batches step is the count, so every row read is handed out.
    const int upTo = std::min(count, ((wanted + step - 1) / step) * step);
    beginInsertRows({}, m_fetched, upTo - 1);
    m_fetched = upTo;
    endInsertRows();
}

bool DatasetGridModel::canFetchMore(const QModelIndex &parent) const
{
    // More is offered while rows read are not yet handed out or the dataset can still read
    // further, and never while the insert row shows.
    return !parent.isValid() && !m_insertRow &&
           (m_fetched < datasetRows() || (m_dataset.isOpen() && m_dataset.hasMoreRows()));
}

void DatasetGridModel::fetchMore(const QModelIndex &parent)
{
    // With batch 50 and 100 fetched the target is row 149, the next whole batch; without batches
    // it is datasetRows(), one past the last row held, so fetchUpTo() reads on until that row
    // arrives or none remain.
    if (parent.isValid())
        return;
    // Without batches every row read is handed out; one more block is read.
    fetchUpTo(m_batch > 0 ? m_fetched + m_batch - 1 : datasetRows());
}

int DatasetGridModel::rowCount(const QModelIndex &parent) const
{
    // The extra insert row counts on top of the fetched rows.
    return parent.isValid() ? 0 : m_fetched + (m_insertRow ? 1 : 0);
}

int DatasetGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

const QVector<QVariant> &DatasetGridModel::rowValues(int position) const
{
    // The edit row is rebuilt into m_buffer on each call from the table cursor, field by field;
    // editRow() returns a row only when m_table is set.
    if (position >= 0 && position == editRow()) {
        m_buffer.resize(m_dataset.fieldDefs().size());
        for (int i = 0; i < m_buffer.size(); ++i)
            m_buffer[i] = m_table->storedValue(i);
        return m_buffer;
    }
    auto it = m_cache.constFind(position);
    if (it != m_cache.cend())
        return it.value();
    // Once the cache holds kCacheRows rows it is emptied whole, not trimmed.
    if (m_cache.size() >= kCacheRows)
        m_cache.clear();
    // The block around the row: a screen of rows costs one statement or two.
    const int first = position - position % kBlockRows;
    const QList<QVector<QVariant>> rows = m_dataset.recordsAt(first, kBlockRows);
    // Example: position 70 reads rows 64 to 95; rows already cached and the edit row are left as
    // they are, and the asked row itself is inserted below.
    for (int i = 0; i < rows.size(); ++i) {
        if (first + i != position && !m_cache.contains(first + i) && first + i != editRow())
            m_cache.insert(first + i, rows[i]);
    }
    ++m_rowsRead;
    const int at = position - first;
    // A block shorter than the asked row's offset falls back to reading that row alone; the
    // reference returned points into m_cache, so a later call that clears or fills the cache may
    // invalidate it.
    return m_cache.insert(position, at < rows.size() ? rows[at] : m_dataset.recordAt(position))
        .value();
}

QString DatasetGridModel::cellText(int, int field, const QVector<QVariant> &row) const
{
    // A computed column (-1) or a field past the row's width shows no text unless a subclass
    // answers for it.
    if (field < 0 || field >= row.size())
        return {};
    const QVariant &stored = row[field];
    const FieldDef &def = m_dataset.fieldDefs()[field];
    // Date-times without a display text of their own use m_dateTimeFormat; when
    // dateTimeFromStored() gives an invalid value the cell is empty.
    if (def.type == FieldType::DateTime && !m_dataset.hasDisplayText(def.name)) {
        const QDateTime t = dateTimeFromStored(stored);
        // Month names and am/pm in English, whatever the system locale.
        return t.isValid() ? QLocale::c().toString(t, m_dateTimeFormat) : QString();
    }
    return m_dataset.displayText(field, stored);
}

QVariant DatasetGridModel::roleData(int, int, int) const
{
    return {};
}

QVariant DatasetGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns.size())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // EditRole gives the same text as DisplayRole, so an editor starts from what the cell
        // shows.
        return cellText(column, m_fields[column], rowValues(index.row()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[column].alignment | Qt::AlignVCenter);
    default:
        return roleData(index.row(), column, role);
    }
}

Qt::ItemFlags DatasetGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only with a table cursor, editing allowed, an editable column and a
    // dataset field behind it.
    if (index.isValid() && m_table && m_editingAllowed && m_columns[index.column()].editable &&
        m_fields[index.column()] >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = m_fields[index.column()];
    try {
        // The extra insert row has no dataset position of its own, so the cursor stays; any other
        // row moves the cursor there before editing.
        const bool onInsertRow = m_insertRow && index.row() == m_fetched;
        if (!onInsertRow && index.row() != m_table->recNo())
            m_table->moveTo(index.row());
        if (m_table->state() == Dataset::State::Browse)
            m_table->edit();
        m_table->field(field).setValue(value);
    } catch (const EAbort &) {
        return false;
    } catch (const EStoreError &e) {
        emit editFailed(e.message());
        return false;
    }
    // The edited row is dropped from the cache and repainted whole, so every column reads it
    // again.
    m_cache.remove(index.row());
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

QVariant DatasetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // With the indicator off, the vertical header shows Qt's default section labels.
        if (!m_rowIndicator)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role != Qt::DisplayRole)
            return {};
        // The row indicator marks the cursor's current row.
        return section == m_indicatorRow ? QVariant(QStringLiteral("\u25B8")) : QVariant(QString());
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return loc::text(m_columns[section].title);
    // Left alignment returns nothing, leaving the header to the view's default.
    if (role == Qt::TextAlignmentRole && m_columns[section].alignment != Qt::AlignLeft)
        return QVariant::fromValue(m_columns[section].alignment | Qt::AlignVCenter);
    return {};
}

} // namespace store
