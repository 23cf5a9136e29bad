/*
 * Supplies the program's one replaceable "now" and its date-time text: now() and nowUtc() ask
 * whichever Clock is installed, and dateTimeText() joins the short date format, always read with
 * the C locale, to the system locale's long time without its zone letters.
 */
#include "core/clock.h"

#include <QLocale>

namespace core {

namespace {
const SystemClock s_systemClock;
const Clock *s_clock = &s_systemClock;
QString s_shortDateFormat = QStringLiteral("M/d/yyyy");

// The locale's long time without its time-zone name: the station's own
// clock time is all the operator needs.
QString longTimeFormat(const QLocale &locale)
{
    QString out;
    bool quoted = false;
    for (const QChar c : locale.timeFormat(QLocale::LongFormat)) {
        // A quote flips the quoted state and is kept itself; a 't' outside quotes is dropped, so
        // "h:mm:ss t" becomes "h:mm:ss" once simplified() trims the space.
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            out += c;
    }
    return out.simplified();
}
} // namespace

qint64 SystemClock::secondsSinceEpoch() const
{
    const qint64 ms = m_source ? m_source() : QDateTime::currentMSecsSinceEpoch();
    // Rounds down, not toward zero, so a moment before the epoch stays in its own second: -1500 ms
    // gives -((1500 + 999) / 1000) = -2 seconds, not -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDateTime SystemClock::now() const
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch(), Qt::LocalTime);
}

QDateTime SystemClock::nowUtc() const
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch(), Qt::UTC);
}

const Clock &clock()
{
    return *s_clock;
}

void setClock(const Clock *clock)
{
    s_clock = clock ? clock : &s_systemClock;
}

QDateTime now()
{
    return s_clock->now();
}

QDateTime nowUtc()
{
    return s_clock->nowUtc();
}

void setShortDateFormat(const QString &format)
{
    s_shortDateFormat = format;
}

QString dateTimeText(const QDateTime &at)
{
    if (!at.isValid())
        return {};
    const QLocale system = QLocale::system();
    return QLocale::c().toString(at.date(), s_shortDateFormat) + QLatin1Char(' ') +
           system.toString(at.time(), longTimeFormat(system));
}

} // namespace core
