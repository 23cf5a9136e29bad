/*
 * Keeps a cursor's row numbers as runs of consecutive numbers, each with its first number, its
 * length and the position of its first row, and m_size as the total. Lookups by position
 * binary-search the runs by start. Edits extend, split, merge or drop runs, then call renumberFrom
 * to recompute every later start and the size, so starts rise from 0 with no gaps.
 */
#include "store/rownumbers.h"

#include <algorithm>

namespace store {

void RowNumbers::clear()
{
    m_runs.clear();
    m_size = 0;
}

int RowNumbers::runAt(int position) const
{
    // The last run that starts at or before position.
    const auto it = std::upper_bound(m_runs.begin(), m_runs.end(), position,
                                     [](int p, const Run &r) { return p < r.start; });
    // upper_bound finds the first run starting after position, and one back is the run holding it:
    // with runs starting at 0, 3 and 7, position 5 gives run 1. An empty list or a negative
    // position gives -1.
    return static_cast<int>(it - m_runs.begin()) - 1;
}

qint64 RowNumbers::at(int position) const
{
    const Run &r = m_runs[static_cast<std::size_t>(runAt(position))];
    return r.first + (position - r.start);
}

void RowNumbers::push_back(qint64 rowid)
{
    // A number one past the last held extends the last run. Holding 10 to 12, pushing 13 keeps one
    // run, while pushing 20 starts a new run at position m_size.
    if (!m_runs.empty() && back() + 1 == rowid)
        ++m_runs.back().count;
    else
        m_runs.push_back({rowid, 1, m_size});
    ++m_size;
}

void RowNumbers::renumberFrom(std::size_t run)
{
    // A run starts where the previous one ends, so runs before it must already be right. The size
    // is recomputed here, which is how insert and erase update it.
    int start = run == 0 ? 0 : m_runs[run - 1].start + m_runs[run - 1].count;
    for (std::size_t i = run; i < m_runs.size(); ++i) {
        m_runs[i].start = start;
        start += m_runs[i].count;
    }
    m_size = start;
}

void RowNumbers::insert(int position, qint64 rowid)
{
    // A negative position inserts at the front and one past the end appends.
    position = std::clamp(position, 0, m_size);
    if (position == m_size) {
        push_back(rowid);
        return;
    }
    std::size_t i = static_cast<std::size_t>(runAt(position));
    Run &r = m_runs[i];
    if (position > r.start) {
        // Inside a run: split it around the new row.
        const int left = position - r.start;
        // A run 50 to 53 at positions 10 to 13, with 99 inserted at 12, becomes 50 and 51 at 10,
        // then 99 at 12, then 52 and 53, whose start renumberFrom moves to 13.
        const Run right{r.first + left, r.count - left, position};
        r.count = left;
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      {{rowid, 1, position}, right});
        renumberFrom(i + 1);
        return;
    }
    // At the start of run i, after run i - 1: joins either when consecutive.
    const bool joinsNext = m_runs[i].first == rowid + 1;
    const bool joinsPrevious = i > 0 && m_runs[i - 1].first + m_runs[i - 1].count == rowid;
    // With runs 1 to 3 and 5 to 6, inserting 4 at the start of the second run merges all three
    // into one run, 1 to 6.
    if (joinsPrevious && joinsNext) {
        m_runs[i - 1].count += 1 + m_runs[i].count;
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
        renumberFrom(i);
    } else if (joinsPrevious) {
        ++m_runs[i - 1].count;
        renumberFrom(i);
    } else if (joinsNext) {
        --m_runs[i].first;
        ++m_runs[i].count;
        renumberFrom(i + 1);
    } else {
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i), {rowid, 1, position});
        renumberFrom(i + 1);
    }
}

void RowNumbers::erase(int position)
{
    if (position < 0 || position >= m_size)
        return;
    const std::size_t i = static_cast<std::size_t>(runAt(position));
    Run &r = m_runs[i];
    const int offset = position - r.start;
    if (r.count == 1) {
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
        renumberFrom(i);
    } else if (offset == 0) {
        ++r.first;
        --r.count;
        renumberFrom(i + 1);
    } else if (offset == r.count - 1) {
        --r.count;
        renumberFrom(i + 1);
    } else {
        // Inside a run: split it around the gap.
        const Run right{r.first + offset + 1, r.count - offset - 1, position};
        r.count = offset;
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, right);
        renumberFrom(i + 1);
    }
}

int RowNumbers::indexOf(qint64 rowid) const
{
    // Runs follow position order, not number order, so the search is linear.
    for (const Run &r : m_runs) {
        if (rowid >= r.first && rowid < r.first + r.count)
            return r.start + static_cast<int>(rowid - r.first);
    }
    return -1;
}

int RowNumbers::lowerBound(qint64 rowid) const
{
    // The first run whose last number is not less than rowid.
    const auto it = std::lower_bound(m_runs.begin(), m_runs.end(), rowid,
                                     [](const Run &r, qint64 id) { return r.first + r.count - 1 < id; });
    if (it == m_runs.end())
        return m_size;
    return rowid <= it->first ? it->start : it->start + static_cast<int>(rowid - it->first);
}

bool RowNumbers::startsWith(const RowNumbers &other) const
{
    if (other.m_size > m_size)
        return false;
    // Both keep runs as long as they go, so equal rows are equal runs; the
    // other's last run may end early.
    for (std::size_t i = 0; i < other.m_runs.size(); ++i) {
        const Run &a = other.m_runs[i];
        if (i >= m_runs.size() || m_runs[i].first != a.first)
            return false;
        const bool last = i + 1 == other.m_runs.size();
        // Our last matching run may go on beyond the other's: their 5 to 7 still matches our 5 to
        // 9.
        if (last ? m_runs[i].count < a.count : m_runs[i].count != a.count)
            return false;
    }
    return true;
}

} // namespace store
