/*
 * Keeps the catalogue of known Contact ID codes, decodes fixed-position event messages, and builds
 * the texts shown for events. A constant source table, sorted by code, is copied into a single
 * mutable table on first use, with each name translated as it is copied. EventCatalogue,
 * CatalogueDefaultActions, the bisection lookup and RetranslateEventCatalogue all work on that
 * shared table. The lookup depends on the source rows staying in ascending code order.
 * BuildEventDescription finds a code's entry, takes its name and kind, and chooses a text format
 * from the kind, the event type, the zone or user number and the name text.
 */
#include "pipeline/eventcatalogue.h"

#include "localization/format.h"
#include "localization/texts.h"

#include <QDate>
#include <QTime>

namespace pipeline {

namespace {

// One compile-time catalogue row. Its fields are copied unchanged into TEventCodes, except text,
// which stays untranslated here so that RetranslateEventCatalogue can translate it again.
struct CatalogueSource
{
    // Rows must stay ascending by code, or EventCatalogueIndexOf's bisection misses entries.
    int code;
    const char *text; // native English, translated when the table is built
    // One of the EventKind constants 0-3; it chooses the format in BuildEventDescription.
    quint8 kind;
    // 1-7, named by EventGroupName; History rows take it through EventGroupOf.
    quint8 group;
    quint8 priority;
    // The processor's handlingOf reads 2 as prompt, 1 as log and any other value as ignore;
    // almAction applies to Alarm/Opened, resAction to Restore/Closed.
    quint8 almAction;
    quint8 resAction;
};

// Contact ID codes this station knows by name, ascending. Spellings are the
// station's own and appear as such in stored histories; keep them.
constexpr CatalogueSource CatalogueSources[EventCatalogueSize] = {
    {100, "Medical", 1, 1, 1, 2, 1},
    {110, "Fire", 1, 1, 1, 2, 1},
    {115, "Pull Station", 1, 1, 1, 2, 1},
    {120, "Panic", 1, 1, 1, 2, 1},
    {121, "Duress", 2, 1, 1, 2, 1},
    {122, "Silent PA", 1, 1, 1, 2, 1},
    {123, "Audible PA", 1, 1, 1, 2, 1},
    {130, "Burglary", 1, 2, 2, 2, 1},
    {131, "Perimeter", 1, 2, 2, 2, 1},
    {132, "Interior", 1, 2, 2, 2, 1},
    {133, "24 Hour", 1, 2, 2, 2, 1},
    {134, "Entry/Exit", 1, 2, 2, 2, 1},
    {137, "Tamper", 1, 6, 2, 2, 1},
    {139, "Confirmed", 1, 2, 2, 2, 1},
    {144, "Zone Tamper", 0, 6, 2, 2, 1},
    {145, "Module Tamper", 0, 6, 2, 2, 1},
    {150, "24 Hour Non-Burglary", 1, 2, 2, 2, 1},
    {151, "Gas Detected", 1, 2, 1, 2, 1},
    {152, "Refrigeration", 1, 2, 2, 2, 1},
    {158, "High Temperature", 1, 2, 2, 2, 1},
    {159, "Low Temperature", 1, 2, 2, 2, 1},
    {220, "Key Tube", 1, 2, 2, 2, 1},
    {300, "System Trouble", 1, 5, 2, 2, 1},
    {301, "AC Fail", 0, 5, 2, 2, 1},
    {302, "Low System Battery", 0, 5, 2, 2, 1},
    {305, "System Reset", 3, 5, 2, 2, 1},
    {306, "Panel Prog. Changed", 3, 5, 2, 2, 1},
    {321, "Bell Fault", 0, 5, 2, 2, 1},
    {333, "Expansion Module Failure", 0, 5, 2, 2, 1},
    {350, "Communication Failure (Polling)", 0, 5, 2, 2, 1},
    {351, "Phone Line Failure", 0, 5, 2, 2, 1},
    {354, "Fail to Communicate", 0, 5, 2, 2, 1},
    {355, "Loss of Radio Supervsion", 0, 5, 2, 2, 1},
    {373, "Fire Trouble", 1, 5, 2, 2, 1},
    {380, "Sensor Trouble", 1, 5, 2, 2, 1},
    {383, "Sensor Tamper", 1, 6, 2, 2, 1},
    {384, "RF xmitter low Battery", 1, 5, 2, 2, 1},
    {400, "Open/Close", 2, 3, 4, 1, 1},
    {401, "Open/Close by User", 2, 3, 4, 1, 1},
    {403, "Open/Close (Timed/Auto)", 0, 3, 4, 1, 1},
    {406, "Alarm Cancelled", 2, 3, 4, 1, 1},
    {407, "Open/Close Remotely", 0, 3, 4, 1, 1},
    {408, "Quick Arm", 0, 3, 4, 1, 1},
    {409, "Open/Close by Keyswitch", 1, 3, 4, 1, 1},
    {411, "Callback Request", 3, 5, 4, 1, 1},
    {412, "Successful Download Access", 3, 5, 4, 1, 1},
    {421, "Access Denied", 0, 5, 4, 1, 1},
    {422, "Door Access", 2, 5, 4, 1, 1},
    {451, "Early Opening", 2, 3, 4, 1, 1},
    {452, "Late Closing", 2, 3, 4, 1, 1},
    {453, "Failed to Open", 2, 3, 4, 2, 1},
    {454, "Failed to Closed", 2, 3, 4, 2, 1},
    {457, "Exit Error", 1, 3, 4, 1, 1},
    {459, "Recent Close", 0, 3, 4, 1, 1},
    {570, "Zone Bypass", 1, 4, 4, 1, 1},
    {571, "Fire Bypass", 1, 4, 4, 1, 1},
    {572, "24 Hour Zone Bypass", 1, 4, 4, 1, 1},
    {573, "Burglary Bypass", 1, 4, 4, 1, 1},
    {601, "Manual Test Call", 3, 7, 4, 1, 1},
    {602, "Auto Test Call", 3, 7, 4, 1, 1},
    {607, "Walk Test Mode", 0, 7, 4, 1, 1},
    {623, "Event Log 90% Full", 3, 5, 4, 1, 1},
    {625, "Date/Time Reset", 3, 5, 4, 1, 1},
    {627, "Program Mode Entry", 3, 5, 4, 1, 1},
    {628, "Program Mode Exit", 3, 5, 4, 1, 1},
    {999, "Communication Exception", 0, 5, 2, 2, 1},
};

// Fills the table in source order, so index i of the table always matches CatalogueSources[i],
// which RetranslateEventCatalogue relies on; names take the language current at that moment.
EventCatalogueTable buildCatalogue()
{
    EventCatalogueTable table;
    for (int i = 0; i < EventCatalogueSize; ++i) {
        const CatalogueSource &s = CatalogueSources[i];
        table[i] = TEventCodes{s.code,     loc::text(s.text), s.kind,     s.group,
                               s.priority, s.almAction,       s.resAction};
    }
    return table;
}

// The function-local static is built once, on the first call, and lives until exit; the non-const
// reference lets RetranslateEventCatalogue rewrite texts in place.
EventCatalogueTable &catalogueStorage()
{
    static EventCatalogueTable table = buildCatalogue();
    return table;
}

} // namespace

// ---- Event message ---------------------------------------------------------

std::optional<int> decimalField(const QString &text)
{
    // Skips at most one leading sign; an empty text or a lone sign leaves i at the end and is
    // rejected.
    qsizetype i = 0;
    if (!text.isEmpty() && (text.at(0) == u'-' || text.at(0) == u'+'))
        i = 1;
    if (i >= text.size())
        return std::nullopt;
    // Every remaining character must be an ASCII digit, so blanks and letters fail here whatever
    // toInt would accept.
    for (qsizetype k = i; k < text.size(); ++k) {
        const char16_t ch = text.at(k).unicode();
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // toInt still fails on values beyond int, which also gives nullopt.
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// Example: "181234E13001005" gives account "1234", qualifier 'E', code 130, group 1, number 5. mid
// past the end yields an empty text, so a short message fails at its first missing numeric field.
std::optional<EventMessage> DecodeEventMessage(const QString &data, EventMessageError *error)
{
    EventMessage message;
    message.messageType = data.mid(0, 2);
    message.account = data.mid(2, 4);
    // A message of six characters or fewer gets a null qualifier, which EventTypeOf treats as not
    // 'E'.
    message.qualifier = data.size() > 6 ? data.at(6) : QChar();

    struct Field
    {
        EventMessageField field;
        qsizetype position;
        qsizetype length;
        int *target;
    };
    // Checked in this order; the first failure returns at once, so later fields are never read.
    const Field fields[] = {
        {EventMessageField::Code, 7, 3, &message.code},
        {EventMessageField::Group, 10, 2, &message.group},
        {EventMessageField::Number, 12, 3, &message.number},
    };
    for (const Field &f : fields) {
        const QString text = data.mid(f.position, f.length);
        const std::optional<int> value = decimalField(text);
        if (!value) {
            if (error) {
                // Named with its account and data, so the operator can tell
                // which panel sent it.
                error->field = f.field;
                // Example: code text "1X0" stops at Code and names "'1X0' is not a valid integer
                // value"; at most 255 characters of the data are shown.
                error->text = loc::format(
                    loc::text("An event of account %s cannot be read: %s\r\nReceived data: %s"),
                    {message.account, loc::text("'%1' is not a valid integer value").arg(text),
                     data.left(255)});
            }
            return std::nullopt;
        }
        *f.target = *value;
    }
    return message;
}

// ---- Event types -----------------------------------------------------------

int EventTypeOf(QChar qualifier, int code)
{
    // Example: 'E' with 401 gives Opened; 'R' with 130 gives Restore; a null qualifier with 400
    // gives Closed.
    const bool openClose = code >= 400 && code <= 499;
    if (qualifier == u'E')
        return openClose ? EventTypeOpened : EventTypeAlarm;
    return openClose ? EventTypeClosed : EventTypeRestore;
}

QString StateWord(int eventType)
{
    switch (eventType) {
    case EventTypeAlarm:
        return loc::text("Alarm");
    case EventTypeOpened:
        return loc::text("Opened");
    case EventTypeRestore:
        return loc::text("Restore");
    case EventTypeClosed:
        return loc::text("Closed");
    default:
        return {};
    }
}

// ---- Event catalogue -------------------------------------------------------

const EventCatalogueTable &EventCatalogue()
{
    return catalogueStorage();
}

// One row per entry, in catalogue order, with the names in the language of the last build or
// retranslation; the event group is not carried over.
QList<store::DefaultAction> CatalogueDefaultActions()
{
    QList<store::DefaultAction> rows;
    for (const TEventCodes &e : EventCatalogue())
        rows.append({e.Code, e.Text, e.EventKind, e.DefaultPriority, e.DefaultAlmAction,
                     e.DefaultResAction});
    return rows;
}

// Codes and defaults stay as built; only Text is replaced, matched to its source row by index.
void RetranslateEventCatalogue()
{
    EventCatalogueTable &table = catalogueStorage();
    for (int i = 0; i < EventCatalogueSize; ++i)
        table[i].Text = loc::text(CatalogueSources[i].text);
}

// Example for 130: low 0, high 65, mid 32 (355), so high 31; mid 15 (145), so high 14; mid 7 is
// 130 and is returned.
int EventCatalogueIndexOf(int code)
{
    const EventCatalogueTable &table = EventCatalogue();
    int low = 0;
    int high = EventCatalogueSize - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int midCode = table[mid].Code;
        if (code == midCode)
            return mid;
        if (code < midCode)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return -1;
}

int EventGroupOf(int code)
{
    const int index = EventCatalogueIndexOf(code);
    // A code outside the catalogue falls back to DefaultEventGroup rather than failing.
    return index < 0 ? DefaultEventGroup : EventCatalogue()[index].EventGroup;
}

QString EventGroupName(int group)
{
    switch (group) {
    case 1:
        return loc::text("Priority Alarm");
    case 2:
        return loc::text("Standard Alarm");
    case 3:
        return loc::text("Open/Close");
    case 4:
        return loc::text("Omit/Unomit");
    case 5:
        return loc::text("Maintenance");
    case 6:
        return loc::text("Tamper");
    case 7:
        return loc::text("Test");
    default:
        return {};
    }
}

// ---- Texts -----------------------------------------------------------------

QString BuildEventDescription(int code, int eventType, int number, const QString &areaText,
                              const QString &idText)
{
    // %.3d zero-pads, so code 7 reads "Unknown Event Code 007".
    const int index = EventCatalogueIndexOf(code);
    if (index < 0)
        return loc::format(loc::text("Unknown Event Code %.3d"), {code});

    const TEventCodes &entry = EventCatalogue()[index];
    const QString &a = areaText;
    const QString &t = entry.Text;
    const QString w = StateWord(eventType);

    switch (entry.EventKind) {
    case EventKindPlain:
        // Opened and Closed give no state word for plain entries; only Alarm and Restore are
        // named.
        if (eventType == EventTypeAlarm || eventType == EventTypeRestore)
            return loc::format(QStringLiteral("%s: %s %s"), {a, t, w});
        return loc::format(QStringLiteral("%s: %s"), {a, t});

    case EventKindZone:
        // Example: area "Area 01", Burglary Alarm, zone 5, name "Hall" gives "Area 01: Burglary
        // Alarm - Zone 005 (Hall)"; with no name and number 0 only the state follows.
        if (!idText.isEmpty())
            return loc::format(loc::text("%s: %s %s - Zone %.3d (%s)"), {a, t, w, number, idText});
        if (number > 0)
            return loc::format(loc::text("%s: %s %s - Zone %.3d"), {a, t, w, number});
        return loc::format(QStringLiteral("%s: %s %s"), {a, t, w});

    case EventKindUser: {
        // The event name was read in the language of the day: its
        // "Open/Close" may be the translated one.
        QString openClose = QStringLiteral("Open/Close");
        qsizetype at = t.indexOf(openClose);
        if (at < 0) {
            openClose = loc::text("Open/Close");
            // Guarded because indexOf finds an empty text at position 0, which would remove
            // nothing and still take the open/close branch.
            at = openClose.isEmpty() ? -1 : t.indexOf(openClose);
        }
        if (at >= 0) {
            // The rest keeps the blank that followed "Open/Close", so these
            // descriptions read "Opened  by User 003": operators know them so.
            const QString rest = QString(t).remove(at, openClose.size());
            if (number == 0)
                return loc::format(QStringLiteral("%s: %s %s"), {a, rest, w});
            if (!idText.isEmpty())
                return loc::format(QStringLiteral("%s: %s %s %.3d (%s)"),
                                   {a, w, rest, number, idText});
            return loc::format(QStringLiteral("%s: %s %s %.3d"), {a, w, rest, number});
        }
        // User entries without "Open/Close", such as Duress, name the user after the event
        // instead: "Area 01: Duress by User 003".
        if (number == 0)
            return loc::format(QStringLiteral("%s: %s"), {a, t});
        if (!idText.isEmpty())
            return loc::format(loc::text("%s: %s by User %.3d (%s)"), {a, t, number, idText});
        return loc::format(loc::text("%s: %s by User %.3d"), {a, t, number});
    }

    // Notices and any unlisted kind show the area and name only, with no state word or number.
    case EventKindNotice:
    default:
        return loc::format(QStringLiteral("%s: %s"), {a, t});
    }
}

// order is compared exactly, so "DMY" or an empty text falls back to month/day/year.
QString DateToOrderedText(const QString &order, bool dateOnly, const QDateTime &value)
{
    const QDate date = value.date();
    const QString y = QString::number(date.year());
    const QString m = QString::number(date.month());
    const QString d = QString::number(date.day());
    const QChar slash = u'/';

    QString text;
    if (order == u"dmy")
        text = d + slash + m + slash + y;
    else if (order == u"ymd")
        text = y + slash + m + slash + d;
    else if (order == u"ydm")
        text = y + slash + d + slash + m;
    else if (order == u"myd")
        text = m + slash + y + slash + d;
    else if (order == u"dym")
        text = d + slash + y + slash + m;
    else
        text = m + slash + d + slash + y;

    if (!dateOnly) {
        const QTime time = value.time();
        // An invalid time is written as "0:0:0" rather than left out.
        const bool valid = time.isValid();
        text += u' ' + QString::number(valid ? time.hour() : 0) + u':' +
                QString::number(valid ? time.minute() : 0) + u':' +
                QString::number(valid ? time.second() : 0);
    }
    return text;
}

} // namespace pipeline
