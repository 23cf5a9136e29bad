#include "pipeline/siacodes.h"

#include "localization/texts.h"

#include <array>

namespace pipeline {

namespace {

// The common SIA codes and the Contact ID events of the catalogue they
// stand for. A code not here is still shown, as an unknown SIA event.
// Panels report the end of a zone's alarm as its restoral (BR) or as its
// alarm restore (BH); both are the restore of the same Contact ID event.
constexpr std::array<SiaMapping, 54> kMappings{{
    {"BA", 130, 'E'}, // burglary alarm
    {"BR", 130, 'R'}, // burglary restoral
    {"BH", 130, 'R'}, // burglary alarm restore
    {"BB", 573, 'E'}, // burglary bypass
    {"BU", 573, 'R'}, // burglary unbypass
    {"BT", 380, 'E'}, // burglary trouble
    {"BJ", 380, 'R'}, // burglary trouble restore
    {"FA", 110, 'E'}, // fire alarm
    {"FR", 110, 'R'}, // fire restoral
    {"FH", 110, 'R'}, // fire alarm restore
    {"FB", 571, 'E'}, // fire bypass
    {"FU", 571, 'R'}, // fire unbypass
    {"FT", 373, 'E'}, // fire trouble
    {"FJ", 373, 'R'}, // fire trouble restore
    {"PA", 120, 'E'}, // panic alarm
    {"PR", 120, 'R'}, // panic restoral
    {"PH", 120, 'R'}, // panic alarm restore
    {"HA", 122, 'E'}, // hold-up alarm
    {"HR", 122, 'R'}, // hold-up restoral
    {"HH", 122, 'R'}, // hold-up alarm restore
    {"MA", 100, 'E'}, // medical alarm
    {"MR", 100, 'R'}, // medical restoral
    {"GA", 151, 'E'}, // gas alarm
    {"GR", 151, 'R'}, // gas restoral
    {"GH", 151, 'R'}, // gas alarm restore
    {"KA", 158, 'E'}, // heat alarm
    {"KR", 158, 'R'}, // heat restoral
    {"KH", 158, 'R'}, // heat alarm restore
    {"TA", 137, 'E'}, // tamper alarm
    {"TR", 137, 'R'}, // tamper restoral
    {"OP", 401, 'E'}, // opening by user
    {"CL", 401, 'R'}, // closing by user
    {"OA", 403, 'E'}, // automatic opening
    {"CA", 403, 'R'}, // automatic closing
    {"OR", 406, 'E'}, // disarm from alarm
    {"AT", 301, 'E'}, // AC trouble (mains lost)
    {"AR", 301, 'R'}, // AC restoral
    {"YT", 302, 'E'}, // system battery trouble
    {"YR", 302, 'R'}, // system battery restoral
    {"XT", 384, 'E'}, // transmitter battery trouble
    {"XR", 384, 'R'}, // transmitter battery restoral
    {"LT", 351, 'E'}, // phone line trouble
    {"LR", 351, 'R'}, // phone line restoral
    {"YC", 354, 'E'}, // communications fail
    {"YK", 354, 'R'}, // communications restoral
    {"UT", 380, 'E'}, // untyped zone trouble
    {"UJ", 380, 'R'}, // untyped zone trouble restore
    {"YA", 321, 'E'}, // bell fault
    {"YH", 321, 'R'}, // bell restored
    {"RR", 305, 'E'}, // power up (system reset)
    {"RP", 602, 'E'}, // automatic test
    {"RX", 601, 'E'}, // manual test
    {"TS", 607, 'E'}, // test start (walk test)
    {"TE", 607, 'R'}, // test end
}};

bool isLower(QChar c)
{
    return c >= u'a' && c <= u'z';
}

bool isUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isLetter(QChar c)
{
    return isLower(c) || isUpper(c);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The digits at pos (at most six, so no number overflows), as a number.
int digitsAt(const QString &text, qsizetype &pos)
{
    int value = 0;
    int taken = 0;
    while (pos < text.size() && isDigit(text.at(pos))) {
        if (taken++ < 6)
            value = value * 10 + (text.at(pos).unicode() - u'0');
        ++pos;
    }
    return value;
}

// Reads the body of a block, "Nri1/BA015^FRONT DOOR^/BA016|AText", in one
// pass. Fields are separated by '/' (some panels use '|'); each holds
// modifiers, two small letters and a value ("ri1", "id3", "ti10:30"), and at
// most one event, two capitals and its parameter ("BA015"), with whatever
// else the field holds kept as the event's text. Text that a panel adds, a
// name in carets, a field in brackets, ASCII text after "|A", belongs to the
// event before it and is never read for events: a zone called "FRONT DOOR"
// is no "FR" event.
class BodyReader
{
public:
    BodyReader(const QString &block, qsizetype from, bool bracketed, QList<SiaEvent> &events)
        : m_s(block), m_pos(from), m_bracketed(bracketed), m_events(events)
    {
    }

    // Appends the body's events; false when it holds more than kMaxSiaEvents.
    bool read()
    {
        skipBlockCode();
        while (m_pos < m_s.size()) {
            const QChar c = m_s.at(m_pos);
            if (c == u']' && m_bracketed) {
                // The end of the block: what follows is the message's extra data.
                endField();
                return true;
            }
            if (c == u'/') {
                endField();
                ++m_pos;
            } else if (c == u'|') {
                endField();
                ++m_pos;
                if (m_pos < m_s.size() && m_s.at(m_pos) == u'A')
                    asciiText();
                else
                    skipBlockCode();
            } else if (c == u'^') {
                endField();
                const qsizetype close = m_s.indexOf(u'^', m_pos + 1);
                if (close < 0) {
                    // Never closed: the name runs to the end of the block.
                    const qsizetype stop = blockEnd(m_pos + 1);
                    addNote(m_pos + 1, stop);
                    m_pos = stop;
                } else {
                    addNote(m_pos + 1, close);
                    m_pos = close + 1;
                }
            } else if (c == u'[') {
                endField();
                const qsizetype close = m_s.indexOf(u']', m_pos + 1);
                const qsizetype stop = close < 0 ? m_s.size() : close;
                addNote(m_pos + 1, stop);
                m_pos = close < 0 ? stop : close + 1;
            } else if (m_eventStart >= 0) {
                ++m_pos; // the rest of the event's field
            } else if (m_fieldStart && c == u'A' && eventFieldEnd(m_pos) < 0) {
                // "/AFire Zone 2": ASCII text where a field would begin.
                asciiText();
            } else if (startsModifier(m_pos)) {
                modifier();
            } else if (startsEvent(m_pos)) {
                if (m_events.size() >= kMaxSiaEvents)
                    return false;
                event();
            } else {
                // Not SIA: skipped, and never the start of a text. A word of
                // capitals goes whole, so that its tail is no event either.
                if (!isBlank(c))
                    m_fieldStart = false;
                ++m_pos;
                while (isUpper(c) && m_pos < m_s.size() && isUpper(m_s.at(m_pos)))
                    ++m_pos;
            }
        }
        endField();
        return true;
    }

private:
    bool endsField(QChar c) const
    {
        return c == u'/' || c == u'|' || c == u'^' || c == u'[' || (c == u']' && m_bracketed);
    }

    bool startsModifier(qsizetype at) const
    {
        return at + 1 < m_s.size() && isLower(m_s.at(at)) && isLower(m_s.at(at + 1));
    }

    // Two capitals, not the start of a word: "BA015", "CL", not "FRONT".
    bool startsEvent(qsizetype at) const
    {
        return at + 1 < m_s.size() && isUpper(m_s.at(at)) && isUpper(m_s.at(at + 1)) &&
               !(at + 2 < m_s.size() && isLetter(m_s.at(at + 2)));
    }

    // Where a field holding nothing but an event ends, or -1.
    qsizetype eventFieldEnd(qsizetype at) const
    {
        if (!startsEvent(at))
            return -1;
        at += 2;
        while (at < m_s.size() && isDigit(m_s.at(at)))
            ++at;
        while (at < m_s.size() && isBlank(m_s.at(at)))
            ++at;
        return at == m_s.size() || endsField(m_s.at(at)) ? at : -1;
    }

    // The end of the block's text from at: its closing bracket, or the end.
    qsizetype blockEnd(qsizetype at) const
    {
        const qsizetype close = m_bracketed ? m_s.indexOf(u']', at) : -1;
        return close < 0 ? m_s.size() : close;
    }

    // "N" a new event, "O" an old one: both are events all the same. Taken
    // as the block's code only where what follows still reads, so "OP" and
    // "OR" stay events.
    void skipBlockCode()
    {
        m_fieldStart = true;
        if (m_pos >= m_s.size() || (m_s.at(m_pos) != u'N' && m_s.at(m_pos) != u'O'))
            return;
        const qsizetype next = m_pos + 1;
        if (next == m_s.size() || endsField(m_s.at(next)) || startsModifier(next) ||
            startsEvent(next))
            m_pos = next;
    }

    void modifier()
    {
        const QChar first = m_s.at(m_pos);
        const QChar second = m_s.at(m_pos + 1);
        m_pos += 2;
        qsizetype value = m_pos;
        while (m_pos < m_s.size() && !isLetter(m_s.at(m_pos)) && !endsField(m_s.at(m_pos)))
            ++m_pos;
        // "ri" area and "id" user hold for the events after them; others
        // ("ti" time, "pi" peripheral...) are skipped.
        if (first == u'r' && second == u'i')
            m_area = digitsAt(m_s, value);
        else if (first == u'i' && second == u'd')
            m_user = digitsAt(m_s, value);
        m_fieldStart = false;
    }

    void event()
    {
        SiaEvent e;
        e.code = m_s.mid(m_pos, 2);
        m_eventStart = m_pos;
        m_pos += 2;
        const qsizetype digits = m_pos;
        e.number = digitsAt(m_s, m_pos);
        if (m_pos == digits && m_user >= 0)
            e.number = m_user;
        e.area = m_area;
        m_events.append(e);
        m_fieldStart = false;
    }

    // ASCII text from m_pos, its 'A' marker, to the end of the block.
    void asciiText()
    {
        const qsizetype stop = blockEnd(m_pos);
        addNote(m_pos + 1, stop);
        m_pos = stop;
    }

    void addNote(qsizetype from, qsizetype to)
    {
        if (m_events.isEmpty())
            return; // no event for it to belong to
        const QStringView text = QStringView(m_s).mid(from, to - from).trimmed();
        if (text.isEmpty())
            return;
        QString &note = m_events.last().note;
        if (!note.isEmpty())
            note += u' ';
        note += text; // grows in place: many texts take linear time
        m_fieldStart = true;
    }

    void endField()
    {
        if (m_eventStart >= 0)
            m_events.last().text = m_s.mid(m_eventStart, m_pos - m_eventStart).trimmed();
        m_eventStart = -1;
        m_fieldStart = true;
    }

    const QString &m_s;
    qsizetype m_pos;
    const bool m_bracketed;
    QList<SiaEvent> &m_events;
    int m_area = 0;
    int m_user = -1;             // none yet
    qsizetype m_eventStart = -1; // the current field's event, for its text
    bool m_fieldStart = true;    // nothing read yet in the current field
};

} // namespace

std::optional<SiaBlock> ParseSiaBlock(const QString &data, QString *error, SiaAccount account)
{
    const auto fail = [&](const QString &why) -> std::optional<SiaBlock> {
        if (error)
            *error = loc::text("An SIA event cannot be read (%1): %2").arg(why, data.left(255));
        return std::nullopt;
    };
    const QString block = data.trimmed();
    const bool bracketed = block.startsWith(u'[');
    qsizetype pos = bracketed ? 1 : 0;
    SiaBlock out;
    if (pos < block.size() && block.at(pos) == u'#') {
        const qsizetype bar = block.indexOf(u'|', pos);
        const qsizetype close = bracketed ? block.indexOf(u']', pos) : -1;
        if (bar < 0 || (close >= 0 && close < bar))
            return fail(loc::text("no account"));
        out.account = block.mid(pos + 1, bar - pos - 1);
        if (out.account.isEmpty())
            return fail(loc::text("no account"));
        pos = bar + 1;
    } else if (account == SiaAccount::Required) {
        return fail(loc::text("no account"));
    }
    if (!BodyReader(block, pos, bracketed, out.events).read())
        return fail(loc::text("too many events"));
    if (out.events.isEmpty())
        return fail(loc::text("no event code"));
    return out;
}

std::optional<ContactIdEquivalent> SiaToContactId(const QString &siaCode)
{
    for (const SiaMapping &m : kMappings) {
        if (siaCode == QLatin1String(m.sia))
            return ContactIdEquivalent{m.code, QChar(QLatin1Char(m.qualifier))};
    }
    return std::nullopt;
}

QList<SiaMapping> SiaMappings()
{
    return QList<SiaMapping>(kMappings.begin(), kMappings.end());
}

} // namespace pipeline
