#include "pipeline/siaevents.h"

#include <QStringList>

#include <array>

namespace pipeline::sia {

using namespace Qt::StringLiterals;

namespace {

struct Row
{
    const char *sia;
    int code;
    char qualifier;
};

// The common SIA codes. Openings are Contact ID's new events ('E') and
// closings its restores ('R'), as a panel reports them in Contact ID.
constexpr std::array<Row, 44> kTable{{
    {"BA", 130, 'E'}, {"BR", 130, 'R'}, // burglary
    {"BB", 573, 'E'}, {"BU", 573, 'R'}, // burglary bypass
    {"BT", 380, 'E'}, {"BJ", 380, 'R'}, // burglary trouble
    {"FA", 110, 'E'}, {"FR", 110, 'R'}, // fire
    {"FT", 373, 'E'}, {"FJ", 373, 'R'}, // fire trouble
    {"PA", 120, 'E'}, {"PR", 120, 'R'}, // panic
    {"HA", 122, 'E'}, {"HR", 122, 'R'}, // hold-up
    {"MA", 100, 'E'}, {"MR", 100, 'R'}, // medical
    {"GA", 151, 'E'}, {"GR", 151, 'R'}, // gas
    {"KA", 158, 'E'}, {"KR", 158, 'R'}, // heat
    {"TA", 137, 'E'}, {"TR", 137, 'R'}, // tamper
    {"AT", 301, 'E'}, {"AR", 301, 'R'}, // AC loss
    {"YT", 302, 'E'}, {"YR", 302, 'R'}, // low battery
    {"YP", 300, 'E'}, {"YQ", 300, 'R'}, // system (power supply) trouble
    {"LT", 351, 'E'}, {"LR", 351, 'R'}, // phone line
    {"YC", 354, 'E'}, {"YK", 354, 'R'}, // failure to communicate
    {"ET", 333, 'E'}, {"ER", 333, 'R'}, // expansion module trouble
    {"OP", 401, 'E'}, {"CL", 401, 'R'}, // opening and closing by user
    {"OA", 403, 'E'}, {"CA", 403, 'R'}, // automatic opening and closing
    {"OR", 406, 'E'},                   // alarm cancelled (disarm after alarm)
    {"RP", 602, 'E'},                   // automatic test
    {"RX", 601, 'E'},                   // manual test
    {"UT", 380, 'E'},                   // untyped zone trouble
}};

bool isUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

std::optional<int> number(const QString &text, int maxDigits)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    }
    return text.toInt();
}

} // namespace

std::optional<Event> parseEvent(const QString &data)
{
    // Blocks after the "N": modifiers in lower case ("ri1", "id3", "ti12:30"),
    // then a code of two capitals with its number. The first code is the event.
    QString text = data.mid(data.lastIndexOf(u'|') + 1);
    if (!text.startsWith(u'N'))
        return std::nullopt;
    text.remove(0, 1);
    Event event;
    for (const QString &block : text.split(u'/')) {
        if (block.size() >= 2 && isUpper(block[0]) && isUpper(block[1])) {
            event.code = block.left(2);
            const QString rest = block.mid(2);
            if (!rest.isEmpty()) {
                const auto n = number(rest, 4);
                if (!n)
                    return std::nullopt;
                event.number = *n;
            }
            return event;
        }
        if (block.startsWith(u"ri"_s)) {
            const auto area = number(block.mid(2), 3);
            if (!area)
                return std::nullopt;
            event.area = *area;
        }
    }
    return std::nullopt;
}

Report parseReport(const QString &data)
{
    Report report;
    QString text = data;
    if (text.startsWith(u'['))
        text.remove(0, 1);
    if (text.endsWith(u']'))
        text.chop(1);
    const qsizetype bar = text.indexOf(u'|');
    if (text.startsWith(u'#') && bar > 1)
        report.account = text.mid(1, bar - 1);
    report.event = parseEvent(text);
    return report;
}

std::optional<Equivalent> contactIdOf(const QString &siaCode)
{
    for (const Row &row : kTable) {
        if (siaCode == QLatin1String(row.sia))
            return Equivalent{row.code, QLatin1Char(row.qualifier)};
    }
    return std::nullopt;
}

std::optional<QString> eventMessage(const QString &account, const Event &event)
{
    const std::optional<Equivalent> cid = contactIdOf(event.code);
    if (!cid || account.size() != 4 || event.area > 99 || event.number > 999)
        return std::nullopt;
    return u"18"_s + account + cid->qualifier + QString::number(cid->code) +
           QString::number(event.area).rightJustified(2, u'0') +
           QString::number(event.number).rightJustified(3, u'0');
}

QString reportText(const QString &account, const Event &event)
{
    QString text = u"[#"_s + account + u"|N"_s;
    if (event.area > 0)
        text += u"ri"_s + QString::number(event.area) + u'/';
    text += event.code + QString::number(event.number).rightJustified(3, u'0') + u']';
    return text.left(30);
}

} // namespace pipeline::sia
