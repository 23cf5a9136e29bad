/*
 * Keeps a cursor over one table of the store: the ordered list of row numbers matching the master
 * row and filter, a position in it, and one row's fields read only when asked for. reload reads
 * that list again in full, while the note methods patch it in place when rows are stored, changed
 * or deleted elsewhere, so a long table need not be read again. Edits and inserts go into a
 * buffer; post writes it inside one WriteScope, checking first that nobody changed the row since
 * it was shown. A detail cursor follows its master through signals and reads its rows again
 * whenever the master's key changes.
 */
#include "store/table.h"

#include "store/database.h"
#include "store/errors.h"
#include "localization/format.h"
#include "localization/texts.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace store {

// An unknown table name throws before any field is set. Every field starts as checked for edit
// conflicts.
Table::Table(Database &db, const QString &tableName, const QString &cursorName, QObject *parent)
    : Dataset(cursorName, parent), m_db(db), m_def(tableDef(tableName))
{
    if (!m_def)
        throw EStoreError(QStringLiteral("Unknown table %1").arg(tableName));
    setFields(m_def->fields);
    m_unchecked = QVector<bool>(m_fields.size(), false);
}

// Unlinks both ways, so neither a master nor a detail keeps a pointer to this cursor once it is
// gone.
Table::~Table()
{
    releaseLock();
    if (m_master)
        m_master->m_details.removeAll(this);
    for (Table *detail : std::as_const(m_details))
        detail->m_master = nullptr;
}

void Table::checkOpen() const
{
    if (!isOpen())
        throw EStoreError(QStringLiteral("%1: Cannot perform this operation on a closed dataset.")
                              .arg(objectName()));
}

// The master key is taken before reload because whereClause filters on it. On any failure the
// state goes back to Inactive and the error passes on.
void Table::open()
{
    if (isOpen())
        return;
    // Reading the rows doubles as the check that the table is there.
    setState(State::Browse);
    try {
        m_masterKey = masterValue();
        reload(-1, 0);
    } catch (...) {
        setState(State::Inactive);
        throw;
    }
}

// Drops every cached row number, order key and loaded row, so nothing read before survives into
// the next open.
void Table::close()
{
    if (!isOpen())
        return;
    releaseLock();
    m_rowids.clear();
    m_orderKeys.clear();
    m_onlyRowsAdded = false;
    m_pos = -1;
    m_loadedRowid = -1;
    m_buffer.clear();
    m_eof = m_bof = true;
    setState(State::Inactive);
    emit dataChanged();
}

// Any pending edit is posted first; the current row keeps its place by row number, or failing that
// the same position.
void Table::refresh()
{
    checkOpen();
    checkBrowseMode();
    reload(currentRowId(), m_pos);
}

// Only a log (no master, index, primary key or filter) is patched; every other cursor is read
// again. Example: rows 10 to 20 held; if the smallest row number is still 10 and row 20 still
// exists, rows 21 and 22 are appended.
void Table::refreshAppended()
{
    checkOpen();
    checkBrowseMode();
    const bool logOrder = !m_master && m_indexName.isEmpty() && m_def->primaryKey.isEmpty() &&
                          activeFilter().isEmpty();
    if (!logOrder || m_rowids.empty()) {
        reload(currentRowId(), m_pos);
        return;
    }
    // Rows are only ever added at the end of a log; one whose first or last
    // row is gone was purged meanwhile and is read again (both look-ups use
    // the row number, so they cost the same at any size).
    const qint64 last = m_rowids.back();
    Statement first = m_db.run(QStringLiteral("SELECT min(rowid) FROM \"%1\"").arg(m_def->name));
    if (!first.next() || first.value(0).toLongLong() != m_rowids.front()) {
        reload(currentRowId(), m_pos);
        return;
    }
    // Starts at the last row held, so the first row read must be that row itself; anything else
    // means the tail was deleted.
    Statement q = m_db.run(QStringLiteral("SELECT rowid FROM \"%1\" WHERE rowid >= ? ORDER BY rowid")
                                .arg(m_def->name),
                            {last});
    if (!q.next() || q.value(0).toLongLong() != last) {
        reload(currentRowId(), m_pos);
        return;
    }
    const int before = m_rowids.size();
    while (q.next())
        m_rowids.push_back(q.value(0).toLongLong());
    // Nothing new: no signal, so listeners do not redraw.
    if (m_rowids.size() == before)
        return;
    m_eof = false;
    m_onlyRowsAdded = true;
    emit dataChanged();
}

// An empty name means the default order. The current row is kept; if it is gone, position 0 is
// used.
void Table::setIndexName(const QString &indexName)
{
    if (!indexName.isEmpty() && !m_def->index(indexName))
        throw EStoreError(QStringLiteral("Index %1 not found on %2").arg(indexName, m_def->fileName));
    m_indexName = indexName;
    if (isOpen())
        reload(currentRowId(), 0);
}

// The old master's three connections and its detail link are removed first, so a detail never
// follows two masters.
void Table::setMaster(Table *master, const QString &field)
{
    if (m_master) {
        disconnect(m_master, nullptr, this, nullptr);
        m_master->m_details.removeAll(this);
    }
    m_master = master;
    m_masterField = field;
    if (m_master) {
        m_master->m_details << this;
        connect(m_master, &Dataset::currentChanged, this, &Table::masterMoved);
        connect(m_master, &Dataset::dataChanged, this, &Table::masterMoved);
        connect(m_master, &Dataset::stateChanged, this, &Table::masterMoved);
    }
    if (isOpen())
        masterMoved();
}

// Null when there is no master, it is closed or it lacks the field; whereClause then shows no
// rows.
QVariant Table::masterValue() const
{
    if (!m_master || !m_master->isOpen())
        return {};
    const int i = m_master->fieldIndex(m_masterField);
    return i < 0 ? QVariant() : m_master->storedValue(i);
}

// Both the value and its nullness must agree for the key to count as unchanged. During this
// cursor's own post a move is ignored, since the post reads the rows again itself. A pending edit
// is cancelled, not saved.
void Table::masterMoved()
{
    if (!isOpen())
        return;
    const QVariant key = masterValue();
    if ((key == m_masterKey && key.isNull() == m_masterKey.isNull()) || m_posting)
        return;
    if (state() != State::Browse)
        cancel();
    m_masterKey = key;
    reload(-1, 0);
}

QString Table::columnList() const
{
    QStringList cols;
    for (const FieldDef &f : m_def->fields)
        cols << QStringLiteral("\"%1\"").arg(f.name);
    return cols.join(QStringLiteral(", "));
}

// Values are appended in the order of their placeholders. Example: master field AccountNo with key
// 123 and filter terms A=1, B=2 give ' WHERE "AccountNo" = ? AND ("A" = ? OR "B" = ?)' with values
// 123, 1, 2.
QString Table::whereClause(QVariantList &values) const
{
    QStringList conditions;
    if (m_master) {
        // A detail of no master row shows nothing.
        if (m_masterKey.isNull()) {
            conditions << QStringLiteral("1 = 0");
        } else {
            conditions << QStringLiteral("\"%1\" = ?").arg(m_masterField);
            values << m_masterKey;
        }
    }
    const QList<FilterTerm> terms = activeFilter();
    if (!terms.isEmpty()) {
        QStringList ors;
        for (const FilterTerm &t : terms) {
            ors << QStringLiteral("\"%1\" = ?").arg(m_fields[t.field].name);
            values << t.value;
        }
        conditions << QLatin1Char('(') + ors.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    return conditions.isEmpty() ? QString()
                                : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// The row number always comes last, so rows with equal order fields still have one fixed order;
// orderKey relies on it being last.
QString Table::orderClause() const
{
    QStringList parts;
    if (const IndexDef *ix = m_indexName.isEmpty() ? nullptr : m_def->index(m_indexName)) {
        for (const QString &f : ix->fields)
            parts << QStringLiteral("\"%1\"").arg(f);
    } else if (!m_def->primaryKey.isEmpty()) {
        parts << QStringLiteral("\"%1\"").arg(m_def->primaryKey);
    }
    parts << QStringLiteral("rowid");
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// m_onlyRowsAdded is true when the new list starts with the old one. Cached order keys are dropped
// because their rows may have changed. Example: five rows, keepRowid gone, fallback 9: position is
// clamped to 4.
void Table::reload(qint64 keepRowid, int fallbackPosition)
{
    QVariantList values;
    const QString sql = QStringLiteral("SELECT rowid FROM \"%1\"").arg(m_def->name) +
                        whereClause(values) + orderClause();
    Statement q = m_db.run(sql, values);
    RowNumbers rows;
    while (q.next())
        rows.push_back(q.value(0).toLongLong());
    m_onlyRowsAdded = rows.startsWith(m_rowids);
    m_rowids = std::move(rows);
    m_orderKeys.clear();
    m_loadedRowid = -1;
    int pos = -1;
    if (keepRowid >= 0)
        pos = m_rowids.indexOf(keepRowid);
    if (pos < 0 && !m_rowids.empty())
        pos = std::clamp(fallbackPosition, 0, recordCount() - 1);
    m_pos = m_rowids.empty() ? -1 : pos;
    m_bof = m_pos <= 0;
    m_eof = m_rowids.empty();
    emit dataChanged();
    emit currentChanged();
}

namespace {

// The engine's order of stored values: null, then numbers, then text.
int compareStored(const QVariant &a, const QVariant &b)
{
    // Nulls rank first and equal each other; numbers compare as doubles; text and byte arrays
    // compare as strings.
    auto rank = [](const QVariant &v) {
        if (v.isNull())
            return 0;
        const int t = v.typeId();
        return t == QMetaType::QString || t == QMetaType::QByteArray ? 2 : 1;
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 0)
        return 0;
    if (ra == 1) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString());
}

} // namespace

// The statement text is built once and kept. Example: order "Name", "Zone", rowid has two commas,
// so two values are read and the row number appended. A row not found yields just its row number.
QVector<QVariant> Table::orderKey(qint64 rowid) const
{
    if (m_selectKey.isEmpty()) {
        const QString order = orderClause().mid(QStringLiteral(" ORDER BY ").size());
        m_selectKey =
            QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?").arg(order, m_def->name);
    }
    Statement q = m_db.run(m_selectKey, {rowid});
    QVector<QVariant> key;
    if (q.next()) {
        // The last order field is the row number itself.
        const int n = static_cast<int>(orderClause().count(QLatin1Char(',')));
        for (int i = 0; i < n; ++i)
            key << q.value(i);
    }
    key << rowid;
    return key;
}

// Detail and filtered cursors cannot tell whether the row belongs to them without asking, so they
// read the list again, but not mid-edit or mid-post.
void Table::noteInserted(qint64 rowid)
{
    if (!isOpen() || rowid < 0)
        return;
    if (m_master || !activeFilter().isEmpty()) {
        if (state() == State::Browse && !m_posting)
            reload(currentRowId(), m_pos);
        return;
    }
    const bool logOrder = m_indexName.isEmpty() && m_def->primaryKey.isEmpty();
    int position = m_rowids.size();
    if (logOrder) {
        // Log order is row-number order, so a plain binary search on the numbers finds the place;
        // a row already held is ignored.
        position = m_rowids.lowerBound(rowid);
        if (position < m_rowids.size() && m_rowids.at(position) == rowid)
            return;
    } else {
        // A binary search over the rows held, reading only the order fields
        // of the few rows it looks at.
        // The new row's own fields are always read: its row number may be
        // that of a row deleted since.
        const QVector<QVariant> key = orderKey(rowid);
        int lo = 0, hi = m_rowids.size();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const qint64 held = m_rowids.at(mid);
            if (held == rowid)
                return;
            auto known = m_orderKeys.constFind(held);
            if (known == m_orderKeys.cend())
                known = m_orderKeys.insert(held, orderKey(held));
            const QVector<QVariant> &other = *known;
            int c = 0;
            for (int i = 0; i < key.size() && c == 0; ++i)
                c = compareStored(other.value(i), key.value(i));
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        position = lo;
        m_orderKeys.insert(rowid, key);
    }
    // The current row keeps its identity: example, position 3 with a row inserted at 2 becomes
    // position 4.
    const bool wasEmpty = m_rowids.empty();
    m_rowids.insert(position, rowid);
    const int at = position;
    if (wasEmpty) {
        m_pos = 0;
        m_loadedRowid = -1;
    } else if (m_pos >= at) {
        ++m_pos;
    }
    m_bof = m_pos <= 0;
    m_eof = false;
    // Signals differ by case: a row appended to a log sends only dataChanged, a first row or a log
    // row elsewhere sends dataChanged and currentChanged, and an ordered table sends rowInserted
    // with its place.
    if (logOrder && at == recordCount() - 1 && !wasEmpty) {
        // A log grows at its end, as after a post of its own.
        m_onlyRowsAdded = true;
        emit dataChanged();
        return;
    }
    if (wasEmpty || logOrder) {
        m_onlyRowsAdded = at == recordCount() - 1;
        emit dataChanged();
        emit currentChanged();
        return;
    }
    emit rowInserted(at);
}

// The row this cursor is editing is kept, so its edit can still be saved or refused by
// checkEditBase.
void Table::noteRemoved(qint64 rowid)
{
    if (!isOpen() || rowid < 0)
        return;
    const int at = m_rowids.indexOf(rowid);
    if (at < 0 || (state() != State::Browse && rowid == m_editRowid))
        return;
    m_rowids.erase(at);
    m_orderKeys.remove(rowid);
    const bool wasCurrent = at == m_pos;
    // Example: five rows at position 4 and row 4 removed: position 3. Removing the only row leaves
    // position -1.
    if (m_pos > at || (wasCurrent && m_pos >= recordCount()))
        --m_pos;
    if (wasCurrent)
        m_loadedRowid = -1;
    m_bof = m_pos <= 0;
    m_eof = recordCount() == 0;
    m_onlyRowsAdded = false;
    emit rowRemoved(at);
    if (wasCurrent)
        emit currentChanged();
}

// A row not held is handled as an insert, which also checks master and filter.
void Table::noteChanged(qint64 rowid)
{
    if (!isOpen() || rowid < 0)
        return;
    const int at = m_rowids.indexOf(rowid);
    if (at < 0) {
        // Changed into this cursor's rows (a master's or filter's), or
        // stored before this cursor heard of it.
        noteInserted(rowid);
        return;
    }
    // In Browse the cached current row is dropped so the next read sees the change; during an edit
    // the cache is kept.
    if (rowid == m_loadedRowid && state() == State::Browse)
        m_loadedRowid = -1;
    const bool ordered = !(m_indexName.isEmpty() && m_def->primaryKey.isEmpty());
    if (ordered && !(state() != State::Browse && rowid == m_editRowid)) {
        // Still between its neighbours, it keeps its place (most changes
        // leave the order fields alone); otherwise it is put back in order.
        const QVector<QVariant> key = orderKey(rowid);
        const auto keyAt = [this](int position) {
            const qint64 held = m_rowids.at(position);
            auto k = m_orderKeys.constFind(held);
            if (k == m_orderKeys.cend())
                k = m_orderKeys.insert(held, orderKey(held));
            return *k;
        };
        const auto before = [](const QVector<QVariant> &a, const QVector<QVariant> &b) {
            for (int i = 0; i < a.size() && i < b.size(); ++i) {
                if (const int c = compareStored(a.value(i), b.value(i)))
                    return c < 0;
            }
            return false;
        };
        // Comparisons are strict, which works because the row number makes every key distinct.
        // Example: neighbours "Adams" and "Clark", changed to "Baker": stays; changed to "Young":
        // moved.
        const bool inPlace = (at == 0 || before(keyAt(at - 1), key)) &&
                             (at + 1 >= recordCount() || before(key, keyAt(at + 1)));
        m_orderKeys.insert(rowid, key);
        if (!inPlace) {
            const bool wasCurrent = at == m_pos;
            // Removing and inserting shifts the position; a current row is followed to its new
            // place.
            noteRemoved(rowid);
            noteInserted(rowid);
            const int now = m_rowids.indexOf(rowid);
            if (wasCurrent && now >= 0)
                setPosition(now);
            return;
        }
    }
    emit rowChanged(at);
    if (at == m_pos)
        emit currentChanged();
}

// A row not found gives every field null, sized to the field count.
QVector<QVariant> Table::readRow(qint64 rowid) const
{
    if (m_selectRow.isEmpty())
        m_selectRow =
            QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?").arg(columnList(), m_def->name);
    Statement q = m_db.run(m_selectRow, {rowid});
    QVector<QVariant> row(m_fields.size());
    if (q.next()) {
        for (int i = 0; i < m_fields.size(); ++i)
            row[i] = q.value(i);
    }
    return row;
}

// Reads only when the current row number differs from the one loaded; no current row gives all
// nulls.
void Table::loadCurrent() const
{
    const qint64 rowid = currentRowId();
    if (rowid == m_loadedRowid)
        return;
    m_current = rowid >= 0 ? readRow(rowid) : QVector<QVariant>(m_fields.size());
    m_loadedRowid = rowid;
}

qint64 Table::currentRowId() const
{
    return m_pos >= 0 && m_pos < recordCount() ? m_rowids.at(m_pos) : -1;
}

// During an edit or insert the buffer is what the windows see; otherwise the current row, read
// lazily.
QVariant Table::storedValue(int index) const
{
    if (index < 0 || index >= m_fields.size())
        return {};
    if (state() == State::Edit || state() == State::Insert)
        return m_buffer.value(index);
    if (!isOpen())
        return {};
    loadCurrent();
    return m_current.value(index);
}

QVector<QVariant> Table::recordAt(int position) const
{
    if (position < 0 || position >= recordCount())
        return QVector<QVariant>(m_fields.size());
    const qint64 rowid = m_rowids.at(position);
    if (rowid == m_loadedRowid)
        return m_current;
    return readRow(rowid);
}

namespace {
// Rows read by one statement; its text has this many places, so it is
// prepared once.
constexpr int kBlockRows = 32;
} // namespace

// Each block binds 32 row numbers, padding with nulls, which an IN test never matches. Example:
// first 0, count 70 read 0 to 31, 32 to 63, and 64 to 69 with 26 nulls. Rows come back in the
// cursor's order; a row deleted since gives all nulls.
QList<QVector<QVariant>> Table::recordsAt(int first, int count) const
{
    first = qMax(0, first);
    const int end = qMin(first + qMax(0, count), recordCount());
    if (m_selectBlock.isEmpty()) {
        QStringList places;
        for (int i = 0; i < kBlockRows; ++i)
            places << QStringLiteral("?");
        m_selectBlock = QStringLiteral("SELECT rowid, %1 FROM \"%2\" WHERE rowid IN (%3)")
                            .arg(columnList(), m_def->name, places.join(QLatin1Char(',')));
    }
    QList<QVector<QVariant>> rows;
    rows.reserve(qMax(0, end - first));
    for (int from = first; from < end; from += kBlockRows) {
        const int to = qMin(from + kBlockRows, end);
        QVariantList numbers;
        for (int position = from; position < to; ++position)
            numbers << m_rowids.at(position);
        while (numbers.size() < kBlockRows)
            numbers << QVariant(); // matches no row
        QHash<qint64, QVector<QVariant>> read;
        Statement q = m_db.run(m_selectBlock, numbers);
        while (q.next()) {
            QVector<QVariant> row(m_fields.size());
            for (int i = 0; i < m_fields.size(); ++i)
                row[i] = q.value(i + 1);
            read.insert(q.value(0).toLongLong(), std::move(row));
        }
        for (int position = from; position < to; ++position) {
            const qint64 rowid = m_rowids.at(position);
            if (rowid == m_loadedRowid)
                rows << m_current;
            else
                rows << read.value(rowid, QVector<QVariant>(m_fields.size()));
        }
    }
    return rows;
}

bool Table::isModified(int index) const
{
    return index >= 0 && index < m_modified.size() && m_modified[index];
}

// Leaves the BOF and EOF flags to the caller, which sets them for its own move.
void Table::setPosition(int pos)
{
    const int old = m_pos;
    m_pos = pos;
    if (old != m_pos)
        emit currentChanged();
}

void Table::checkNotBusy() const
{
    // A handler that runs while this cursor waits inside its own post (the
    // numbering waits dispatch events) must not post or drop that half-made
    // row: it is told the table is busy, which is retried like a lock.
    if (m_posting)
        throw EEngineError(QStringLiteral("%1 is busy with another record.").arg(objectName()),
                           Failure::Busy);
}

// Details are posted before this cursor's own row; a failing post throws and the move does not
// happen.
void Table::checkBrowseMode()
{
    checkNotBusy();
    // A detail row being typed into belongs to the row this cursor leaves:
    // it is saved, never dropped, by the move.
    for (Table *detail : std::as_const(m_details)) {
        if (detail->isOpen() && (detail->state() == State::Edit || detail->state() == State::Insert))
            detail->post();
    }
    if (state() == State::Edit || state() == State::Insert)
        post();
}

// first, last, next and prior post any pending edit through checkBrowseMode; next at the last row
// and prior at the first only set EOF or BOF.
void Table::first()
{
    checkOpen();
    checkBrowseMode();
    setPosition(m_rowids.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rowids.empty();
}

void Table::last()
{
    checkOpen();
    checkBrowseMode();
    setPosition(recordCount() - 1);
    m_eof = true;
    m_bof = m_rowids.empty();
}

void Table::next()
{
    checkOpen();
    checkBrowseMode();
    if (m_pos + 1 < recordCount()) {
        setPosition(m_pos + 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void Table::prior()
{
    checkOpen();
    checkBrowseMode();
    if (m_pos > 0) {
        setPosition(m_pos - 1);
        m_eof = false;
        m_bof = false;
    } else {
        m_bof = true;
    }
}

// Returns false on an empty cursor; any other position is clamped into range.
bool Table::moveTo(int position)
{
    checkOpen();
    checkBrowseMode();
    if (m_rowids.empty())
        return false;
    setPosition(std::clamp(position, 0, recordCount() - 1));
    m_bof = m_pos == 0;
    m_eof = false;
    return true;
}

// Searches within the master row and filter, in the cursor's order, taking the first match. The
// value is converted to its stored form so it compares like the column.
bool Table::locate(const QString &fieldName, const QVariant &value)
{
    checkOpen();
    checkBrowseMode();
    const int fi = fieldIndex(fieldName);
    if (fi < 0)
        throw EStoreError(QStringLiteral("%1: Field '%2' not found.").arg(objectName(), fieldName));
    QVariantList values;
    QString where = whereClause(values);
    where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    where += QStringLiteral("\"%1\" = ?").arg(m_fields[fi].name);
    values << toStored(m_fields[fi], value);
    Statement q = m_db.run(QStringLiteral("SELECT rowid FROM \"%1\"").arg(m_def->name) + where +
                                orderClause() + QStringLiteral(" LIMIT 1"),
                            values);
    if (!q.next())
        return false;
    const qint64 rowid = q.value(0).toLongLong();
    int position = m_rowids.indexOf(rowid);
    if (position < 0) {
        // Added by someone else since the cursor last read its rows.
        reload(rowid, m_pos);
        position = m_rowids.indexOf(rowid);
        if (position < 0)
            return false;
    }
    setPosition(position);
    m_eof = m_bof = false;
    return true;
}

bool Table::findKey(const QVariant &key)
{
    if (m_def->primaryKey.isEmpty())
        throw EStoreError(QStringLiteral("%1 has no primary key").arg(m_def->fileName));
    return locate(m_def->primaryKey, key);
}

// Both the row number and the position are kept, so a bookmark to a deleted row falls back to its
// old position.
Table::Bookmark Table::bookmark() const
{
    return {currentRowId(), m_pos};
}

void Table::gotoBookmark(const Bookmark &mark)
{
    checkOpen();
    checkBrowseMode();
    const int position = m_rowids.indexOf(mark.rowid);
    if (position >= 0)
        setPosition(position);
    else if (!m_rowids.empty())
        setPosition(std::clamp(mark.position, 0, recordCount() - 1));
    m_eof = m_rowids.empty();
    m_bof = m_pos <= 0;
}

// The buffer starts all null; a detail's master field is filled in and counts as typed only when
// the key is not null.
void Table::insert()
{
    checkOpen();
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    m_buffer = QVector<QVariant>(m_fields.size());
    m_modified = QVector<bool>(m_fields.size(), false);
    m_editRowid = -1;
    if (m_master) {
        const int fi = fieldIndex(m_masterField);
        if (fi >= 0) {
            m_buffer[fi] = m_masterKey;
            m_modified[fi] = !m_masterKey.isNull();
        }
    }
    setState(State::Insert);
    if (afterInsert)
        afterInsert(*this);
}

// With no rows an edit becomes an insert. The row lock taken here is held until post, cancel or
// close releases it.
void Table::edit()
{
    checkOpen();
    checkNotBusy();
    if (state() == State::Edit || state() == State::Insert)
        return;
    if (m_rowids.empty()) {
        insert();
        return;
    }
    const qint64 rowid = currentRowId();
    if (!m_db.lockRow(m_def->name, rowid, this))
        throw EEngineError(QStringLiteral("Record locked by another user."), Failure::Busy);
    // What the windows show of the row is what a save may overwrite: a
    // change stored since they read it was not seen either.
    const bool shown = m_loadedRowid == rowid;
    const QVector<QVariant> seen = shown ? m_current : QVector<QVariant>();
    // Edit what is on disk now, not what the cursor read a while ago.
    m_loadedRowid = -1;
    loadCurrent();
    m_buffer = m_current;
    // The base is what the windows showed, or the fresh disk values if they showed nothing of this
    // row; checkEditBase compares against it.
    m_editBase = shown ? seen : m_current;
    m_editRowGone = false;
    m_modified = QVector<bool>(m_fields.size(), false);
    m_editRowid = rowid;
    setState(State::Edit);
}

// Each call replaces the previous set of unchecked fields.
void Table::setUncheckedFields(const QStringList &names)
{
    m_unchecked.fill(false);
    for (const QString &name : names) {
        const int i = fieldIndex(name);
        if (i < 0)
            throw EStoreError(QStringLiteral("%1: Field '%2' not found.").arg(objectName(), name));
        m_unchecked[i] = true;
    }
}

// A caption from the hook wins, then the translated label, then the bare field name.
QString Table::captionOf(int index) const
{
    if (index < 0 || index >= m_fields.size())
        return {};
    QString caption = fieldCaption ? fieldCaption(index) : QString();
    if (caption.isEmpty() && !m_fields[index].label.isEmpty())
        caption = loc::text(m_fields[index].label.toUtf8().constData());
    return caption.isEmpty() ? m_fields[index].name : caption;
}

namespace {

// One field a line (a caption may hold a comma: "Key Holder 1, Tel No"),
// and only so many that the box still fits the screen.
QString captionLines(const QStringList &captions)
{
    // Example: ten captions show eight lines and one ellipsis line.
    constexpr int kShown = 8;
    QStringList lines;
    for (int i = 0; i < captions.size() && i < kShown; ++i)
        lines << QStringLiteral("\u2022 ") + captions[i];
    if (captions.size() > kShown)
        lines << QStringLiteral("\u2022 \u2026");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Unchecked fields are skipped. A deleted row sets m_editRowGone so cancel reads the list again.
void Table::checkEditBase()
{
    // Runs under the store's write lock; on a server the row is also locked
    // until the unit of work ends, so nobody changes it between this look
    // and the write.
    const QString sql = QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?")
                            .arg(columnList(), m_def->name) +
                        (m_db.isServer() ? QStringLiteral(" FOR UPDATE") : QString());
    Statement q = m_db.run(sql, {m_editRowid});
    if (!q.next()) {
        m_editRowGone = true;
        throw EEditConflict(
            loc::text("This record was deleted at another console or in another window while "
                      "you were editing it, so it cannot be saved.\n\nYour values are still in "
                      "the window to copy from; Cancel ends the edit."),
            {}, true);
    }
    QVector<QVariant> stored(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        stored[i] = q.value(i);
    q.finish();
    QStringList changed;
    QStringList captions;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_unchecked.value(i) || compareStored(stored[i], m_editBase.value(i)) == 0)
            continue;
        changed << m_fields[i].name;
        captions << captionOf(i);
    }
    if (changed.isEmpty())
        return;
    // Seen now: saving again overwrites. Fields not typed into show what is
    // stored, so the window holds what that save would store.
    m_editBase = stored;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_modified.value(i))
            m_buffer[i] = stored[i];
    }
    m_current = stored;
    m_loadedRowid = m_editRowid;
    throw EEditConflict(
        loc::format(loc::text("This record was changed at another console or in another window "
                              "while you were editing it:\n%s\n\nYour values are still in the "
                              "window; the fields you did not change now show the stored "
                              "values. Check them and save again, or cancel."),
                    {captionLines(captions)}),
        changed, false);
}

// In edit or insert the value goes to the buffer and marks the field typed, so writeRow includes
// it.
void Table::writeValue(int index, const QVariant &stored)
{
    if (state() != State::Edit && state() != State::Insert)
        Dataset::writeValue(index, stored);
    m_buffer[index] = stored;
    m_modified[index] = true;
}

void Table::writeRow()
{
    // Null fields are left out so the engine's defaults apply; all null gives DEFAULT VALUES. The
    // new row number is kept for post.
    if (state() == State::Insert) {
        QStringList cols, marks;
        QVariantList values;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_buffer[i].isNull())
                continue;
            cols << QStringLiteral("\"%1\"").arg(m_fields[i].name);
            marks << QStringLiteral("?");
            values << m_buffer[i];
        }
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(m_def->name)
                                : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                      .arg(m_def->name, cols.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")));
        m_db.ensureWriteLock();
        Statement q = m_db.run(sql, values);
        m_editRowid = q.lastInsertId();
        return;
    }
    // Only the fields given a value here, so that changes made meanwhile by
    // statements to other fields of the row survive.
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_modified[i])
            continue;
        sets << QStringLiteral("\"%1\" = ?").arg(m_fields[i].name);
        values << m_buffer[i];
    }
    // Nothing typed: no statement and no conflict check.
    if (sets.isEmpty())
        return;
    values << m_editRowid;
    // The write lock is taken before the check, so the check and the update see the same stored
    // row.
    m_db.ensureWriteLock();
    checkEditBase();
    m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?")
                  .arg(m_def->name, sets.join(QStringLiteral(", "))),
              values);
}

void Table::post()
{
    checkOpen();
    if (state() != State::Edit && state() != State::Insert)
        return;
    checkNotBusy();
    // m_posting makes checkNotBusy refuse other posts, moves and cancels while beforePost, the
    // write and the commit run.
    try {
        m_posting = true;
        auto done = qScopeGuard([this] { m_posting = false; });
        WriteScope scope(m_db);
        if (beforePost)
            beforePost(*this);
        writeRow();
        scope.commit();
    } catch (const EEditConflict &) {
        // Still editing, with the values the refusal brought in.
        emit currentChanged();
        throw;
    } catch (const EStoreError &e) {
        // The hook may turn the failure into EAbort; otherwise the error passes on.
        if (onPostError && onPostError(*this, e) == PostErrorAction::Abort)
            throw EAbort();
        throw;
    }
    const qint64 rowid = m_editRowid;
    const bool inserted = state() == State::Insert;
    m_postedNewRow = inserted;
    // Must run before Browse is set: releaseLock unlocks only while the state is Edit.
    releaseLock();
    m_buffer.clear();
    setState(State::Browse);
    // A log table in insertion order only grows at its end: no need to re-read
    // every row number after each new row.
    if (inserted && !m_master && m_indexName.isEmpty() && m_def->primaryKey.isEmpty() &&
        activeFilter().isEmpty() && (m_rowids.empty() || rowid > m_rowids.back())) {
        m_rowids.push_back(rowid);
        m_onlyRowsAdded = true;
        m_pos = recordCount() - 1;
        m_loadedRowid = -1;
        m_bof = m_pos == 0;
        m_eof = false;
        emit dataChanged();
        emit currentChanged();
    } else {
        reload(rowid, m_pos);
    }
    if (afterPost)
        afterPost(*this);
}

void Table::cancel()
{
    checkNotBusy();
    if (state() != State::Edit && state() != State::Insert)
        return;
    // The lock goes before Browse for the same reason as in post.
    releaseLock();
    m_buffer.clear();
    m_modified.clear();
    setState(State::Browse);
    if (m_editRowGone) {
        // The row this edit was refused for is gone: so it goes here too.
        m_editRowGone = false;
        reload(-1, m_pos);
        return;
    }
    emit currentChanged();
}

void Table::remove()
{
    checkOpen();
    checkNotBusy();
    if (state() == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is dropped, not saved, before the delete.
    cancel();
    if (m_rowids.empty())
        throw EStoreError(QStringLiteral("%1: Cannot perform this operation on an empty dataset.")
                              .arg(objectName()));
    if (beforeDelete)
        beforeDelete(*this);
    const qint64 rowid = currentRowId();
    // Locking and unlocking at once only tests that no other holder has the row; none is held
    // through the delete.
    if (!m_db.lockRow(m_def->name, rowid, this))
        throw EEngineError(QStringLiteral("Record locked by another user."), Failure::Busy);
    m_db.unlockRow(m_def->name, rowid, this);
    {
        // The row and what goes with it (an account's details) in one unit
        // of work: all of it, or on any failure none.
        WriteScope scope(m_db);
        m_db.ensureWriteLock();
        if (deleteDependents)
            deleteDependents(*this);
        m_db.run(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(m_def->name), {rowid});
        scope.commit();
    }
    // The same position makes the following row current. Example: of five rows, deleting position
    // 2 shows the former position 3.
    reload(-1, m_pos);
    if (afterDelete)
        afterDelete(*this);
}

// An insert holds no row lock, so only Edit unlocks.
void Table::releaseLock()
{
    if (m_editRowid >= 0 && state() == State::Edit)
        m_db.unlockRow(m_def->name, m_editRowid, this);
    m_editRowid = -1;
}

// A pending edit is posted first; the current row is kept if it still matches, else the first row.
void Table::filterChanged()
{
    if (isOpen()) {
        checkBrowseMode();
        reload(currentRowId(), 0);
    }
}

} // namespace store
