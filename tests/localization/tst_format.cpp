// The one rule that fills the places of the program's translatable texts.
#include "localization/format.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// One table entry: a format as it would appear in the program or a translation, the arguments a
// caller would pass, and the exact text the fill is expected to produce.
struct Row
{
    // A plain C string because QTest::newRow takes one; every name here is a string literal, so
    // the pointer stays valid for the whole run.
    const char *name;
    // Places are written printf-style (%s, %d, %.3d). The rows expect a place to be filled only
    // when it is exactly one of these shapes; anything else stays in the text as written.
    QString format;
    // The type matters: an integer literal in the braces becomes a QVariant of Int and
    // qlonglong(...) one of LongLong, which toArgs maps to numeric arguments. Anything else, such
    // as a QString, is passed as text.
    QVariantList args; // QString, int or qlonglong
    // Expected output, compared character for character, so doubled spaces and \r\n must match
    // exactly.
    QString text;
};

// Every format the program fills, with arguments as its callers pass them,
// and the rule's corners.
QList<Row> rows()
{
    // No positive qlonglong has the same magnitude as this value, so the "smallest number" row
    // checks that padding the sign and digits still gives all nineteen digits at the very edge of
    // the range.
    const qlonglong int64Min = std::numeric_limits<qlonglong>::min();
    // The program's rows show the common cases. For example, "count label high" passes the text
    // "12" to %.3d and gets "012", so text that reads as a number is padded too. "count label
    // wide" shows that 1234 under %.3d stays "1234": the precision is a minimum width and never
    // cuts digits. "opened" shows that an argument is inserted verbatim, leading space included,
    // which gives the double space.
    return {
        // Console.
        {"count label", u"Very High Priority - %.3d"_s, {7}, u"Very High Priority - 007"_s},
        {"count label high", u"High Priority - %.3d"_s, {u"12"_s}, u"High Priority - 012"_s},
        {"count label medium", u"Medium Priority - %.3d"_s, {0}, u"Medium Priority - 000"_s},
        {"count label wide", u"Low Priority - %.3d"_s, {1234}, u"Low Priority - 1234"_s},
        {"operator", u"Operator: %s"_s, {u"Master"_s}, u"Operator: Master"_s},
        {"access", u"Access Options: %s"_s, {u"Edit, Add"_s}, u"Access Options: Edit, Add"_s},
        {"access empty", u"Access Options: %s"_s, {QString()}, u"Access Options: "_s},
        {"version", u"Version %s - %s"_s, {u"2.16"_s, u"Dec 2013"_s}, u"Version 2.16 - Dec 2013"_s},
        // Event descriptions.
        {"unknown code", u"Unknown Event Code %.3d"_s, {7}, u"Unknown Event Code 007"_s},
        {"no rule",
         u"%.3d %s"_s,
         {130, u"No Action for this Event"_s},
         u"130 No Action for this Event"_s},
        {"area number", u"Area %.2d"_s, {3}, u"Area 03"_s},
        {"plain",
         u"%s: %s %s"_s,
         {u"Area 01"_s, u"Burglary"_s, u"Alarm"_s},
         u"Area 01: Burglary Alarm"_s},
        {"notice",
         u"%s: %s"_s,
         {u"System"_s, u"Event Log 90% Full"_s},
         u"System: Event Log 90% Full"_s},
        {"zone named",
         u"%s: %s %s - Zone %.3d (%s)"_s,
         {u"Shop"_s, u"Fire"_s, u"Alarm"_s, 5, u"Kitchen"_s},
         u"Shop: Fire Alarm - Zone 005 (Kitchen)"_s},
        {"zone",
         u"%s: %s %s - Zone %.3d"_s,
         {u"Shop"_s, u"Fire"_s, u"Restore"_s, 12},
         u"Shop: Fire Restore - Zone 012"_s},
        {"user named",
         u"%s: %s by User %.3d (%s)"_s,
         {u"Shop"_s, u"Cancel"_s, 2, u"Anna"_s},
         u"Shop: Cancel by User 002 (Anna)"_s},
        {"user",
         u"%s: %s by User %.3d"_s,
         {u"Shop"_s, u"Cancel"_s, 2},
         u"Shop: Cancel by User 002"_s},
        {"opened named",
         u"%s: %s %s %.3d (%s)"_s,
         {u"Shop"_s, u"Opened"_s, u" by User"_s, 3, u"Bob"_s},
         u"Shop: Opened  by User 003 (Bob)"_s},
        {"opened",
         u"%s: %s %s %.3d"_s,
         {u"Shop"_s, u"Closed"_s, u" by User"_s, 3},
         u"Shop: Closed  by User 003"_s},
        {"no communication",
         u"No Communication from account %s since %s"_s,
         {u"0042"_s, u"3/7/2026 9:05:00"_s},
         u"No Communication from account 0042 since 3/7/2026 9:05:00"_s},
        {"unknown SIA event",
         u"Unknown SIA event %s"_s,
         {u"XZ005"_s},
         u"Unknown SIA event XZ005"_s},
        {"unknown SIA event with text",
         u"Unknown SIA event %s (%s)"_s,
         {u"XZ005"_s, u"FRONT DOOR"_s},
         u"Unknown SIA event XZ005 (FRONT DOOR)"_s},
        {"SIA message too long",
         u"An SIA message of %d characters is too long to be read: %s"_s,
         {9000, u"[#1234|NBA001"_s},
         u"An SIA message of 9000 characters is too long to be read: [#1234|NBA001"_s},
        {"unregistered account",
         u"Account %s not registered - %s"_s,
         {u"9999"_s, u"Area 01: Burglary Alarm - Zone 005"_s},
         u"Account 9999 not registered - Area 01: Burglary Alarm - Zone 005"_s},
        {"unreadable event",
         u"An event of account %s cannot be read: %s\r\nReceived data: %s"_s,
         {u"1234"_s, u"'1X0' is not a valid integer value"_s, u"181234E1X001005"_s},
         u"An event of account 1234 cannot be read: '1X0' is not a valid integer value\r\n"
         "Received data: 181234E1X001005"_s},
        // Consoles on one store: the operator who has an alarm.
        {"alarm being handled",
         u"This alarm is being handled at another console by %s"_s,
         {u"Kovács Éva"_s},
         u"This alarm is being handled at another console by Kovács Éva"_s},
        {"alarm handled",
         u"This alarm has already been handled by %s"_s,
         {u"Master"_s},
         u"This alarm has already been handled by Master"_s},
        {"mail subject",
         u"Acc No %s - %s"_s,
         {u"0042"_s, u"Corner Shop"_s},
         u"Acc No 0042 - Corner Shop"_s},
        // Mail.
        {"mail not configured",
         u"Emails cannot be sent as the following is not configured:\r\n\r\n%s"_s,
         {u"No Account Name defined.\r\n"_s},
         u"Emails cannot be sent as the following is not configured:\r\n\r\nNo Account Name defined.\r\n"_s},
        {"mail port",
         u"Enable to connect to SMTP Server - Please check that your anti-virus software will "
         u"allow "
         u"outbound traffic on port %d"_s,
         {587},
         u"Enable to connect to SMTP Server - Please check that your anti-virus software will "
         u"allow "
         u"outbound traffic on port 587"_s},
        // Accounts and panel files.
        {"account caption", u"Account No: %s"_s, {u"0042"_s}, u"Account No: 0042"_s},
        {"import question",
         u"This import changes texts of account %s.\r\n\r\nTexts changed: %d\r\nOf them, texts "
         "that become empty: %d\r\n\r\nGo on with the import?"_s,
         {u"0042"_s, 639, 638},
         u"This import changes texts of account 0042.\r\n\r\nTexts changed: 639\r\nOf them, "
         "texts that become empty: 638\r\n\r\nGo on with the import?"_s},
        {"operator name taken",
         u"An operator named %s exists already. Please choose another name."_s,
         {u"Master"_s},
         u"An operator named Master exists already. Please choose another name."_s},
        {"save refused, fields named",
         u"This record was changed at another console or in another window while you were "
         u"editing it:\n%s\n\nYour values are still in the window; the fields you did not "
         u"change now show the stored values. Check them and save again, or cancel."_s,
         {u"\u2022 Tel No\n\u2022 Key Holder 1, Tel No"_s},
         u"This record was changed at another console or in another window while you were "
         u"editing it:\n\u2022 Tel No\n\u2022 Key Holder 1, Tel No\n\nYour values are still in "
         u"the window; the fields you did not change now show the stored values. Check them "
         u"and save again, or cancel."_s},
        {"name caption", u"Name: %s"_s, {u"Corner Shop"_s}, u"Name: Corner Shop"_s},
        {"cif missing",
         u"Cannot open Customer Information file for reading the panel version.\r\nPlease check "
         u"that "
         u"%s.cif file exists."_s,
         {u"/data/shop"_s},
         u"Cannot open Customer Information file for reading the panel version.\r\nPlease check "
         u"that "
         u"/data/shop.cif file exists."_s},
        {"panel too large",
         u"%s is too large to be a panel data file.\r\nNo texts were imported."_s,
         {u"big.cvd"_s},
         u"big.cvd is too large to be a panel data file.\r\nNo texts were imported."_s},
        {"panel folder",
         u"%s is a folder, not a panel data file."_s,
         {u"dir.cvd"_s},
         u"dir.cvd is a folder, not a panel data file."_s},
        {"panel empty",
         u"%s is empty, so it holds no panel data.\r\nNo texts were imported."_s,
         {u"e.cvd"_s},
         u"e.cvd is empty, so it holds no panel data.\r\nNo texts were imported."_s},
        // Reports.
        {"history caption",
         u"Customer History: Account No %s (%s)"_s,
         {u"0042"_s, u"Corner Shop"_s},
         u"Customer History: Account No 0042 (Corner Shop)"_s},
        {"date range",
         u"Date Range: %s"_s,
         {u"1/1/2026 - 2/1/2026"_s},
         u"Date Range: 1/1/2026 - 2/1/2026"_s},
        {"not saved",
         u"The report could not be saved. %s"_s,
         {u"Disk full."_s},
         u"The report could not be saved. Disk full."_s},

        // Language files.
        {"language file missing",
         u"Language file \"%s\" is not found"_s,
         {u"app.HUN.lng"_s},
         u"Language file \"app.HUN.lng\" is not found"_s},
        {"language missing",
         u"Language \"%s\" is not found"_s,
         {u"Hungarian"_s},
         u"Language \"Hungarian\" is not found"_s},
        {"path missing",
         u"Specified path \"%s\" does not exist"_s,
         {u"/opt/lang"_s},
         u"Specified path \"/opt/lang\" does not exist"_s},
        {"language not built in",
         u"Can not load language %s from resources"_s,
         {u"German"_s},
         u"Can not load language German from resources"_s},
        {"language file too large",
         u"The language file \"%s\" is larger than %s MB"_s,
         {u"a.lng"_s, u"8"_s},
         u"The language file \"a.lng\" is larger than 8 MB"_s},
        {"unpacked too large",
         u"The packed language data is larger than %s MB when unpacked"_s,
         {u"64"_s},
         u"The packed language data is larger than 64 MB when unpacked"_s},
        {"damaged language file",
         u"The %s language file \"%s\" cannot be read:\r\n%s"_s,
         {u"Hungarian"_s, u"a.lng"_s, u"Invalid file format"_s},
         u"The Hungarian language file \"a.lng\" cannot be read:\r\nInvalid file format"_s},
        {"cannot delete",
         u"Can not delete file \"%s\""_s,
         {u"a.lng"_s},
         u"Can not delete file \"a.lng\""_s},
        {"cannot write",
         u"Can not write file \"%s\""_s,
         {u"a.lng"_s},
         u"Can not write file \"a.lng\""_s},
        {"bad module",
         u"Error loading resource file \"%s\""_s,
         {u"a.HUN"_s},
         u"Error loading resource file \"a.HUN\""_s},

        // The rule's corners: a translation is made by a person and may be wrong.
        {"percent sign", u"100%% - %s"_s, {u"x"_s}, u"100% - x"_s},
        {"percent before a letter", u"%%d %s"_s, {u"x"_s}, u"%d x"_s},
        {"lone percent", u"Event Log 90% Full"_s, {}, u"Event Log 90% Full"_s},
        {"percent at the end", u"50%"_s, {}, u"50%"_s},
        // IP transmitters (SIA DC-09).
        {"dc09 tcp port",
         u"'%s' is not a TCP port (1 to 65535)."_s,
         {u"x1"_s},
         u"'x1' is not a TCP port (1 to 65535)."_s},
        {"dc09 udp port",
         u"'%s' is not a UDP port (1 to 65535)."_s,
         {u"0"_s},
         u"'0' is not a UDP port (1 to 65535)."_s},
        {"dc09 address",
         u"'%s' is not an address to listen on."_s,
         {u"no.host"_s},
         u"'no.host' is not an address to listen on."_s},
        {"dc09 tcp failure",
         u"TCP port %s: %s"_s,
         {u"9000"_s, u"Address in use"_s},
         u"TCP port 9000: Address in use"_s},
        {"dc09 udp failure",
         u"UDP port %s: %s"_s,
         {u"9001"_s, u"Address in use"_s},
         u"UDP port 9001: Address in use"_s},
        {"dc09 unknown transmitter",
         u"IP transmitter %s is not registered: its messages are refused (DUH). Register it in "
         u"the account manager."_s,
         {u"L0 #777777"_s},
         u"IP transmitter L0 #777777 is not registered: its messages are refused (DUH). Register "
         u"it in the account manager."_s},
        {"dc09 key",
         u"The encrypted messages of IP transmitter %s (account %s) cannot be read: check its AES "
         u"key."_s,
         {u"L1 #ABCD01"_s, u"1234"_s},
         u"The encrypted messages of IP transmitter L1 #ABCD01 (account 1234) cannot be read: "
         u"check its AES key."_s},
        {"dc09 two of one identity",
         u"Two IP transmitters are registered as %s (line prefix and account are numbers: 0 and "
         u"00 are the same). Their messages are refused until one of them is removed in the "
         u"account manager."_s,
         {u"0#1234"_s},
         u"Two IP transmitters are registered as 0#1234 (line prefix and account are numbers: 0 "
         u"and 00 are the same). Their messages are refused until one of them is removed in the "
         u"account manager."_s},
        {"dc09 plain",
         u"IP transmitter %s (account %s) sent a message without the encryption it requires: "
         u"refused (DUH)."_s,
         {u"L1 #ABCD01"_s, u"1234"_s},
         u"IP transmitter L1 #ABCD01 (account 1234) sent a message without the encryption it "
         u"requires: refused (DUH)."_s},
        {"received alarm cannot be stored",
         u"A received alarm cannot be stored: %s. It is not acknowledged, and it is tried again "
         u"until it is stored."_s,
         {u"disk I/O error"_s},
         u"A received alarm cannot be stored: disk I/O error. It is not acknowledged, and it is "
         u"tried again until it is stored."_s},
        {"dc09 link failed",
         u"IP transmitter L%s (account %s) has sent nothing within its supervision interval: "
         u"communication failure."_s,
         {u"0 #777777"_s, u"1234"_s},
         u"IP transmitter L0 #777777 (account 1234) has sent nothing within its supervision "
         u"interval: communication failure."_s},
        {"unregistered transmitters in bulk",
         u"%d more unregistered IP transmitters: their messages are refused (DUH)."_s,
         {312},
         u"312 more unregistered IP transmitters: their messages are refused (DUH)."_s},
        {"supervision failed",
         u"Supervision of silent accounts and of opening and closing times failed: %s. It runs "
         u"again at the next tick."_s,
         {u"database is locked"_s},
         u"Supervision of silent accounts and of opening and closing times failed: database is "
         u"locked. It runs again at the next tick."_s},
        {"notice count", u"×%d"_s, {3}, u"×3"_s},
        {"notice resolved", u"%s (resolved)"_s, {u"Alarm"_s}, u"Alarm (resolved)"_s},
        {"notices", u"Notices (%d)"_s, {14}, u"Notices (14)"_s},
        {"transmitters online",
         u"IP transmitters online: %d of %d"_s,
         {2, 3},
         u"IP transmitters online: 2 of 3"_s},
        {"transmitters title",
         u"IP Transmitters: Account No %s"_s,
         {u"1234"_s},
         u"IP Transmitters: Account No 1234"_s},
        // A store on a server: passwords, other roles, the copy's schema.
        {"service file",
         u"The service file %s is not a plain file of at most 1 MiB; it cannot be checked for a password"_s,
         {u"/etc/pg_service.conf"_s},
         u"The service file /etc/pg_service.conf is not a plain file of at most 1 MiB; it cannot be checked for a password"_s},
        {"password file missing",
         u"The store's password file %s does not exist"_s,
         {u"/a/pw"_s},
         u"The store's password file /a/pw does not exist"_s},
        {"password file kind",
         u"The store's password file %s is not a plain file"_s,
         {u"/a"_s},
         u"The store's password file /a is not a plain file"_s},
        {"password file mode",
         u"The store's password file %s may be read by other users; make it readable by its owner only (chmod 600)"_s,
         {u"/a/pw"_s},
         u"The store's password file /a/pw may be read by other users; make it readable by its owner only (chmod 600)"_s},
        {"service password",
         u"The service %s in %s holds a password; keep it in ~/.pgpass or a password file readable by this user only"_s,
         {u"station"_s, u"/home/s/.pg_service.conf"_s},
         u"The service station in /home/s/.pg_service.conf holds a password; keep it in ~/.pgpass or a password file readable by this user only"_s},
        {"and more", u"%s and %d more"_s, {u"a, b"_s, 3}, u"a, b and 3 more"_s},
        {"other roles",
         u"Other database roles may connect to the store's database %s and could hold up its consoles: %s. Run: REVOKE CONNECT ON DATABASE %s FROM PUBLIC, %s; and give the station a role of its own."_s,
         {u"quorvel"_s, u"guest"_s, u"quorvel"_s, u"guest"_s},
         u"Other database roles may connect to the store's database quorvel and could hold up its consoles: guest. Run: REVOKE CONNECT ON DATABASE quorvel FROM PUBLIC, guest; and give the station a role of its own."_s},
        {"schema taken",
         u"The schema %s belongs to another role. Copy into a schema the station's role owns."_s,
         {u"station"_s},
         u"The schema station belongs to another role. Copy into a schema the station's role owns."_s},
        {"schema not first",
         u"The schema %s is not first in the search path of the station's role; set search_path to \"$user\", public"_s,
         {u"station"_s},
         u"The schema station is not first in the search path of the station's role; set search_path to \"$user\", public"_s},
        {"copy schema",
         u"The copy goes into the schema %s of the station's role."_s,
         {u"public"_s},
         u"The copy goes into the schema public of the station's role."_s},
        {"copy schema moved",
         u"The schema %s belongs to another role: the copy goes into the schema %s of the station's role."_s,
         {u"public"_s, u"station"_s},
         u"The schema public belongs to another role: the copy goes into the schema station of the station's role."_s},
        {"transmitter key size", u"set (%d-bit)"_s, {128}, u"set (128-bit)"_s},
        {"transmitter taken",
         u"Line prefix %s, account %s is already registered for account %s."_s,
         {u"1A"_s, u"BEEF01"_s, u"0120"_s},
         u"Line prefix 1A, account BEEF01 is already registered for account 0120."_s},
        {"transmitter delete",
         u"Delete the transmitter with line prefix %s and account %s?"_s,
         {u"1A"_s, u"BEEF01"_s},
         u"Delete the transmitter with line prefix 1A and account BEEF01?"_s},
        {"supervision interval",
         u"The supervision interval must be 0 to %d minutes."_s,
         {10080},
         u"The supervision interval must be 0 to 10080 minutes."_s},
        {"numbered places untouched", u"Record %1 of %2"_s, {u"x"_s}, u"Record %1 of %2"_s},
        {"unknown letter", u"%x %s"_s, {u"a"_s}, u"%x a"_s},
        {"precision on text", u"%.3s|%s"_s, {u"abc"_s}, u"%.3s|abc"_s},
        {"dot without digits", u"%.d|%d"_s, {5}, u"%.d|5"_s},
        {"three digits of padding", u"%.100d|%d"_s, {5}, u"%.100d|5"_s},
        {"missing argument stays", u"%s: %s %s"_s, {u"Area 01"_s}, u"Area 01: %s %s"_s},
        {"no arguments", u"Operator: %s"_s, {}, u"Operator: %s"_s},
        {"extra arguments ignored", u"%s"_s, {u"a"_s, u"b"_s}, u"a"_s},
        {"arguments not searched", u"%s and %s"_s, {u"%s 100%"_s, u"b"_s}, u"%s 100% and b"_s},
        {"negative padded", u"%.3d"_s, {-7}, u"-007"_s},
        {"negative text padded", u"%.3d"_s, {u"-7"_s}, u"-007"_s},
        {"number as text", u"%s"_s, {42}, u"42"_s},
        {"text that is no number", u"%.3d"_s, {u"abc"_s}, u"abc"_s},
        {"large number", u"%.3d"_s, {qlonglong(5000000000)}, u"5000000000"_s},
        {"smallest number", u"%.2d"_s, {int64Min}, u"-9223372036854775808"_s},
        {"translated", u"Kezelő: %s (%.3d)"_s, {u"Ádám"_s, 4}, u"Kezelő: Ádám (004)"_s},
    };
}

// Converts the table's QVariants into the argument list loc::format takes, keeping their order so
// the first value fills the first place.
QList<loc::FormatArg> toArgs(const QVariantList &values)
{
    // Built fresh per call; an empty input gives an empty list, which the "no arguments" row
    // relies on to leave every place unfilled.
    QList<loc::FormatArg> args;
    for (const QVariant &v : values) {
        // Only Int and LongLong become numbers. Everything else, including a null QString (the
        // "access empty" row), goes through toString, and a null QString gives an empty text.
        if (v.typeId() == QMetaType::Int)
            args.append(v.toInt());
        else if (v.typeId() == QMetaType::LongLong)
            args.append(qint64(v.toLongLong()));
        else
            args.append(v.toString());
    }
    // Returned by value; the caller only reads it for one format call.
    return args;
}

QString unescaped(const QString &tsvText)
{
    // Built up one character at a time; the output is never longer than the input.
    QString out;
    // Walks the input by index rather than by iterator, because an escape consumes two positions
    // and the index is advanced inside the body.
    for (qsizetype i = 0; i < tsvText.size(); ++i) {
        // An ordinary character is copied. So is a backslash that is the last character, since it
        // has no following letter to read; it survives as a literal backslash instead of indexing
        // past the end.
        if (tsvText[i] != u'\\' || i + 1 >= tsvText.size()) {
            out += tsvText[i];
            continue;
        }
        // The pre-increment consumes the escape letter here, so the loop's own ++i moves past it
        // and the letter is not copied a second time.
        const QChar e = tsvText[++i];
        // Only r, n and t have special meanings. Any other letter, including a quote or a second
        // backslash, is emitted unchanged without its backslash.
        out += e == u'r' ? QChar(u'\r') : e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
    }
    // For input without backslashes, the result equals the input.
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. fills runs once per row that fills_data adds, and
// everyProgramFormatHasARow ties the program's own text table back to the rows.
class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    // Paired with fills by the _data suffix; Qt Test calls it first to build the data table.
    void fills_data();
    // Runs once for each row, reading that row's values through QFETCH.
    void fills();
    // Fails when a text with a place in the program's text table has no matching row, listing each
    // such text.
    void everyProgramFormatHasARow();
};

// Adds one named data row per table entry, so a failure report names the entry, such as "negative
// padded", rather than an index.
void TestFormat::fills_data()
{
    // Column names and types must agree with the QFETCH lines in fills; a mismatch makes the fetch
    // fail at run time instead of comparing.
    QTest::addColumn<QString>("format");
    // The arguments stay as QVariants in the data table and are converted only inside fills.
    QTest::addColumn<QVariantList>("args");
    // The expected text, compared as a whole string.
    QTest::addColumn<QString>("text");
    for (const Row &r : rows())
        QTest::newRow(r.name) << r.format << r.args << r.text;
}

// One comparison per row, with no state carried between rows.
void TestFormat::fills()
{
    // Each QFETCH declares a local variable named after its column and reads the current row into
    // it.
    QFETCH(QString, format);
    // Still a QVariantList here; toArgs does the conversion on the next line.
    QFETCH(QVariantList, args);
    // The exact text the row expects.
    QFETCH(QString, text);
    // On a mismatch QCOMPARE prints both strings and the row name, and stops this row.
    QCOMPARE(loc::format(format, toArgs(args)), text);
}

// A text with a place that the program looks up must be in the table above,
// so a new format is checked against the rule before it ships.
void TestFormat::everyProgramFormatHasARow()
{
    // The directory comes from the environment. If QUORVEL_SOURCE_DIR is unset, the path begins at
    // the file-system root, the open on the next line fails, and the failure message names that
    // path.
    QFile tsv(qEnvironmentVariable("QUORVEL_SOURCE_DIR") + u"/localization/english-texts.tsv"_s);
    // Opened read-only and never written; the path is printed when the open fails so the wrong
    // directory is easy to see.
    QVERIFY2(tsv.open(QIODevice::ReadOnly), qPrintable(tsv.fileName()));
    // Every table format counts as covered, including the corner-case rows; a TSV text needs an
    // exact match with one of them.
    QSet<QString> known;
    for (const Row &r : rows())
        known.insert(r.format);
    // Matches %s, %d and %.<digits>s or %.<digits>d, so a text counts as having a place even when
    // its precision is wider than the rows expect to be filled.
    const QRegularExpression place(u"%(\\.\\d+)?[sd]"_s);
    // Collected in file order, so a text repeated in the TSV is listed once per repetition.
    QStringList missing;
    // The file is read whole and split on the LF byte, so each entry is one physical line; an
    // empty last entry after a final newline has too few cells and is skipped below.
    const QList<QByteArray> lines = tsv.readAll().split('\n');
    // Each line is one record of tab-separated cells.
    for (const QByteArray &line : lines) {
        // Decoded as UTF-8 before splitting so accented texts compare equal to the QString formats
        // in the table.
        const QStringList cells = QString::fromUtf8(line).split(u'\t');
        // Only lines with at least six cells whose first cell is exactly C are checked; all
        // others, including blank lines, are skipped.
        if (cells.size() < 6 || cells[0] != u"C"_s)
            continue;
        // The sixth cell holds the English text in its escaped form; it is unescaped so embedded
        // \r\n matches the table's real line breaks.
        const QString english = unescaped(cells[5]);
        // A text without any place needs no row. One with a place is reported unless some row has
        // exactly the same format.
        if (place.match(english).hasMatch() && !known.contains(english))
            missing << english;
    }
    // Lists every uncovered text on its own line, so one run shows them all rather than only the
    // first.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

// Creates no QApplication, since the tests use only QString, QFile and regular expressions; the
// moc include below supplies the slot metadata Qt Test needs to find the tests.
QTEST_APPLESS_MAIN(TestFormat)
#include "tst_format.moc"
