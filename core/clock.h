#pragma once

#include <QDateTime>

namespace core {

// The one source of "now" (local time, whole seconds). Tests install their own.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The same moment in UTC, as DC-09 timestamps are.
    virtual QDateTime nowUtc() const { return now().toUTC(); }
};

// The system's clock, read as milliseconds since the epoch and only then
// turned into local time: in the hour repeated when clocks go back, a local
// time built from its fields can land on the wrong one of the two.
class SystemClock : public Clock
{
public:
    using Source = qint64 (*)();
    // source: milliseconds since the epoch (tests give a fixed moment).
    explicit SystemClock(Source source = nullptr) : m_source(source) {}
    QDateTime now() const override;
    QDateTime nowUtc() const override;

private:
    qint64 secondsSinceEpoch() const;
    Source m_source;
};

// The clock in use; the system clock unless a test installed another.
const Clock &clock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void setClock(const Clock *clock);
// Shorthand for clock().now() and clock().nowUtc().
QDateTime now();
QDateTime nowUtc();

// Sets the program-wide short date format (Qt's letters), chosen by the
// interface language; "M/d/yyyy" until the console sets another.
void setShortDateFormat(const QString &format);
// A moment as logs and event texts show it: the short date, a space and the
// system locale's long time without its zone name.
QString dateTimeText(const QDateTime &at);

} // namespace core
