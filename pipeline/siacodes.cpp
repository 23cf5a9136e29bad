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

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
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

} // namespace

std::optional<SiaBlock> ParseSiaBlock(const QString &data, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<SiaBlock> {
        if (error)
            *error = loc::text("An SIA event cannot be read (%1): %2").arg(why, data.left(255));
        return std::nullopt;
    };
    // The first block only: further brackets carry extra data.
    QString block = data.trimmed();
    if (block.startsWith(u'[')) {
        const qsizetype close = block.indexOf(u']');
        block = close < 0 ? block.mid(1) : block.mid(1, close - 1);
    }
    if (!block.startsWith(u'#'))
        return fail(loc::text("no account"));
    const qsizetype bar = block.indexOf(u'|');
    SiaBlock out;
    out.account = block.mid(1, bar < 0 ? -1 : bar - 1);
    if (out.account.isEmpty() || bar < 0)
        return fail(loc::text("no account"));
    QString body = block.mid(bar + 1);
    // "N" a new event, "O" an old one: both are events all the same.
    if (body.startsWith(u'N') || body.startsWith(u'O'))
        body.remove(0, 1);

    int area = 0;
    int user = -1;
    qsizetype pos = 0;
    while (pos < body.size()) {
        const QChar c = body.at(pos);
        if (c == u'/' || c == u' ') {
            ++pos;
        } else if (pos + 1 < body.size() && isLower(c) && isLower(body.at(pos + 1))) {
            // A modifier: "ri" area, "id" user; others ("ti" time...) skipped.
            const QString name = body.mid(pos, 2);
            pos += 2;
            const qsizetype start = pos;
            while (pos < body.size() && body.at(pos) != u'/' &&
                   !(isUpper(body.at(pos))) && !(isLower(body.at(pos))))
                ++pos;
            qsizetype p = start;
            if (name == u"ri")
                area = digitsAt(body, p);
            else if (name == u"id")
                user = digitsAt(body, p);
        } else if (pos + 1 < body.size() && isUpper(c) && isUpper(body.at(pos + 1))) {
            if (out.events.size() >= kMaxSiaEvents)
                return fail(loc::text("too many events"));
            SiaEvent event;
            event.code = body.mid(pos, 2);
            const qsizetype start = pos;
            pos += 2;
            const qsizetype digits = pos;
            event.number = digitsAt(body, pos);
            if (pos == digits && user >= 0)
                event.number = user;
            // Whatever else belongs to the event, up to the next field.
            while (pos < body.size() && body.at(pos) != u'/' && !isLower(body.at(pos)) &&
                   !(isUpper(body.at(pos)) && pos + 1 < body.size() && isUpper(body.at(pos + 1))))
                ++pos;
            event.text = body.mid(start, pos - start);
            event.area = area;
            out.events.append(event);
        } else {
            ++pos; // not SIA: skipped
        }
    }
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
