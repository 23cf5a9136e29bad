/*
 * Qt Test suite for the pipeline's event catalogue and the decoders built on it. It covers the
 * sorted code table and its bisection lookup, group and state naming, description text, ordered
 * date text, fixed-width event decoding with its error report, SIA-to-code mapping and SIA block
 * parsing. Each data-driven slot has an X_data partner that declares QTest columns and adds rows;
 * X then QFETCHes the columns or compares against them with QTEST. Two slots call
 * RetranslateEventCatalogue, and the one that installs a text table removes it and retranslates
 * again before comparing, so the slots after it still see the English texts.
 */
#include "pipeline/eventcatalogue.h"
#include "pipeline/siacodes.h"
#include "localization/texts.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>

#include <climits>

using namespace pipeline;
using namespace Qt::StringLiterals;

// QTest runs the private slots in declaration order and feeds each slot the rows added by the slot
// of the same name with a _data suffix.
class TestEventCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void catalogueIsOrderedAndComplete();
    void bisectionFindsEveryCodeAndNoOther();
    void catalogueEntries_data();
    void catalogueEntries();
    void retranslateKeepsTable();
    void translatedOpenCloseKeepsTheStateWord();

    void eventGroupOf_data();
    void eventGroupOf();
    void eventGroupNames();

    void eventType_data();
    void eventType();
    void stateWords();

    void description_data();
    void description();

    void dateToOrderedText_data();
    void dateToOrderedText();

    void decode_data();
    void decode();

    void siaCodes_data();
    void siaCodes();
    void siaBlock_data();
    void siaBlock();
    void siaBlockIsBounded();
    void siaEventTextAndAccount();
    void decodeRejectsNonNumericField_data();
    void decodeRejectsNonNumericField();
};

// Sorted, unique codes are what the bisection lookup tested next depends on. The loop runs to
// EventCatalogueSize while the size is compared with 66, so the constant and the table must agree.
void TestEventCatalogue::catalogueIsOrderedAndComplete()
{
    const EventCatalogueTable &table = EventCatalogue();
    QCOMPARE(int(table.size()), 66);
    QCOMPARE(table.front().Code, 100);
    QCOMPARE(table.back().Code, 999);
    for (int i = 0; i < EventCatalogueSize; ++i) {
        const TEventCodes &e = table[i];
        // A strict less-than rejects duplicate codes as well as codes out of order.
        if (i > 0)
            QVERIFY2(table[i - 1].Code < e.Code, qPrintable(QString::number(e.Code)));
        QVERIFY2(!e.Text.isEmpty(), qPrintable(QString::number(e.Code)));
        // The description rows show the kinds in use: 0 plain (144), 1 zone (409), 2 user (401,
        // 406) and 3 notice (623, 627).
        QVERIFY(e.EventKind <= 3);
        QVERIFY(e.EventGroup >= 1 && e.EventGroup <= 7);
        QVERIFY(e.DefaultPriority >= 1 && e.DefaultPriority <= 4);
        QVERIFY(e.DefaultAlmAction <= 2);
        QVERIFY(e.DefaultResAction <= 2);
    }
}

// Every catalogue code must be found at its own index, and nearby or extreme codes that are not
// entries must give -1.
void TestEventCatalogue::bisectionFindsEveryCodeAndNoOther()
{
    const EventCatalogueTable &table = EventCatalogue();
    QSet<int> codes;
    for (const TEventCodes &e : table)
        codes.insert(e.Code);

    for (int i = 0; i < EventCatalogueSize; ++i) {
        const int code = table[i].Code;
        QCOMPARE(EventCatalogueIndexOf(code), i);
        // A neighbour that is itself an entry is skipped, because it has its own index and is
        // checked on its own pass.
        for (int neighbour : {code - 1, code + 1}) {
            if (!codes.contains(neighbour))
                QCOMPARE(EventCatalogueIndexOf(neighbour), -1);
        }
    }
    // INT_MIN and INT_MAX check that the lookup gives -1 for values far outside the 100..999
    // range, not only just past its ends.
    for (int outside : {INT_MIN, -100, 0, 99, 1000, INT_MAX})
        QCOMPARE(EventCatalogueIndexOf(outside), -1);
}

void TestEventCatalogue::catalogueEntries_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Kind, group, priority and both action columns are plain ints, which is why catalogueEntries
    // casts each field to int before QTEST compares it.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("almAction");
    QTest::addColumn<int>("resAction");

    // First and last entries, every kind and group, the odd defaults and the
    // spellings the station has always stored.
    QTest::newRow("100 Medical") << 100 << u"Medical"_s << 1 << 1 << 1 << 2 << 1;
    QTest::newRow("121 Duress") << 121 << u"Duress"_s << 2 << 1 << 1 << 2 << 1;
    QTest::newRow("137 Tamper") << 137 << u"Tamper"_s << 1 << 6 << 2 << 2 << 1;
    QTest::newRow("144 Zone Tamper") << 144 << u"Zone Tamper"_s << 0 << 6 << 2 << 2 << 1;
    // The row name differs from the stored text; only the text column is compared.
    QTest::newRow("151 Gas Very High") << 151 << u"Gas Detected"_s << 1 << 2 << 1 << 2 << 1;
    QTest::newRow("306 notice") << 306 << u"Panel Prog. Changed"_s << 3 << 5 << 2 << 2 << 1;
    QTest::newRow("350 polling") << 350 << u"Communication Failure (Polling)"_s << 0 << 5 << 2 << 2
                                 << 1;
    // These exact texts are what the table must hold, so any change to a stored spelling fails
    // this row and the 454 row.
    QTest::newRow("355 spelling") << 355 << u"Loss of Radio Supervsion"_s << 0 << 5 << 2 << 2 << 1;
    QTest::newRow("384") << 384 << u"RF xmitter low Battery"_s << 1 << 5 << 2 << 2 << 1;
    QTest::newRow("400") << 400 << u"Open/Close"_s << 2 << 3 << 4 << 1 << 1;
    QTest::newRow("401") << 401 << u"Open/Close by User"_s << 2 << 3 << 4 << 1 << 1;
    // 409 is zone kind (1) though its text starts with "Open/Close", so its description keeps that
    // text; see the "zone keeps Open/Close" description row.
    QTest::newRow("409 zone") << 409 << u"Open/Close by Keyswitch"_s << 1 << 3 << 4 << 1 << 1;
    QTest::newRow("422 user maint") << 422 << u"Door Access"_s << 2 << 5 << 4 << 1 << 1;
    QTest::newRow("451") << 451 << u"Early Opening"_s << 2 << 3 << 4 << 1 << 1;
    // 453 has alarm action 2 where its neighbour 451 has 1, so a copy of one row's defaults into
    // the other is caught.
    QTest::newRow("453 prompts") << 453 << u"Failed to Open"_s << 2 << 3 << 4 << 2 << 1;
    QTest::newRow("454 spelling") << 454 << u"Failed to Closed"_s << 2 << 3 << 4 << 2 << 1;
    QTest::newRow("570 omit") << 570 << u"Zone Bypass"_s << 1 << 4 << 4 << 1 << 1;
    QTest::newRow("601 test") << 601 << u"Manual Test Call"_s << 3 << 7 << 4 << 1 << 1;
    QTest::newRow("607 test plain") << 607 << u"Walk Test Mode"_s << 0 << 7 << 4 << 1 << 1;
    QTest::newRow("623 percent") << 623 << u"Event Log 90% Full"_s << 3 << 5 << 4 << 1 << 1;
    QTest::newRow("628") << 628 << u"Program Mode Exit"_s << 3 << 5 << 4 << 1 << 1;
    QTest::newRow("999") << 999 << u"Communication Exception"_s << 0 << 5 << 2 << 2 << 1;
}

// The index is verified before indexing so that a missing code fails cleanly instead of reading
// past the table.
void TestEventCatalogue::catalogueEntries()
{
    QFETCH(int, code);
    const int index = EventCatalogueIndexOf(code);
    QVERIFY(index >= 0);
    const TEventCodes &e = EventCatalogue()[index];
    QTEST(e.Text, "text");
    QTEST(int(e.EventKind), "kind");
    QTEST(int(e.EventGroup), "group");
    QTEST(int(e.DefaultPriority), "priority");
    QTEST(int(e.DefaultAlmAction), "almAction");
    QTEST(int(e.DefaultResAction), "resAction");
}

// Retranslation must rewrite the table in place. References taken before RetranslateEventCatalogue
// point at the same first entry afterwards, and with no text table installed the texts stay
// English.
void TestEventCatalogue::retranslateKeepsTable()
{
    const EventCatalogueTable &before = EventCatalogue();
    const TEventCodes *firstEntry = &before[0];
    RetranslateEventCatalogue();
    QCOMPARE(&EventCatalogue()[0], firstEntry);
    QCOMPARE(EventCatalogue()[0].Text, u"Medical"_s);
    // The description is built after retranslation to show that lookups still work on the
    // rewritten table.
    QCOMPARE(BuildEventDescription(130, 1, 5, u"Ground Floor"_s, {}),
             u"Ground Floor: Burglary Alarm - Zone 005"_s);
}

// The map keys are the English texts and the values their replacements. Both the group word
// "Open/Close" and the state word "Opened" are supplied, so the translated state word can stand in
// for the translated group word.
void TestEventCatalogue::translatedOpenCloseKeepsTheStateWord()
{
    // A catalogue read in Hungarian: the user-kind "Open/Close" names carry
    // the translated group word, which gives way to the state word.
    auto table = std::make_shared<loc::TextTable>();
    table->insert(u"Open/Close"_s, u"Nyit\u00E1s/z\u00E1r\u00E1s"_s);
    table->insert(u"Open/Close by User"_s, u"Nyit\u00E1s/z\u00E1r\u00E1s felhaszn\u00E1l\u00F3 \u00E1ltal"_s);
    table->insert(u"Opened"_s, u"Nyitva"_s);
    // The table is shared and stays in force until setTextTable(nullptr) removes it.
    loc::setTextTable(table);
    RetranslateEventCatalogue();
    const QString text = BuildEventDescription(401, 2, 3, u"A1"_s, {});
    // The translation is removed and the catalogue retranslated before the QCOMPARE, because a
    // failing QCOMPARE returns early and would otherwise leave the Hungarian texts in place for
    // later slots.
    loc::setTextTable(nullptr);
    RetranslateEventCatalogue();
    // The shape matches the English row "Opened  by User 003": the state word, a blank, the rest
    // of the name with its own leading blank, a blank, then the number padded to three digits.
    QCOMPARE(text, u"A1: Nyitva  felhaszn\u00E1l\u00F3 \u00E1ltal 003"_s);
}

// Catalogue codes give their own group, while codes outside it (124 between entries, 0, -1, 1000)
// fall back to group 2, which EventGroupName names "Standard Alarm".
void TestEventCatalogue::eventGroupOf_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("group");
    QTest::newRow("123 priority") << 123 << 1;
    QTest::newRow("124 unknown") << 124 << 2;
    QTest::newRow("130 standard") << 130 << 2;
    QTest::newRow("383 tamper") << 383 << 6;
    QTest::newRow("401 open/close") << 401 << 3;
    QTest::newRow("573 omit") << 573 << 4;
    QTest::newRow("602 test") << 602 << 7;
    QTest::newRow("999 maintenance") << 999 << 5;
    QTest::newRow("0 unknown") << 0 << 2;
    QTest::newRow("negative unknown") << -1 << 2;
    QTest::newRow("1000 unknown") << 1000 << 2;
}

void TestEventCatalogue::eventGroupOf()
{
    QFETCH(int, code);
    QTEST(EventGroupOf(code), "group");
}

// Group numbers 1..7 map to names in this order, and numbers outside that range give an empty
// string rather than failing.
void TestEventCatalogue::eventGroupNames()
{
    const QStringList expected = {
        u"Priority Alarm"_s, u"Standard Alarm"_s, u"Open/Close"_s, u"Omit/Unomit"_s,
        u"Maintenance"_s,    u"Tamper"_s,         u"Test"_s};
    for (int group = 1; group <= 7; ++group)
        QCOMPARE(EventGroupName(group), expected.at(group - 1));
    QVERIFY(EventGroupName(0).isEmpty());
    QVERIFY(EventGroupName(8).isEmpty());
}

// With qualifier 'E', codes 400..499 give type 2 and all others type 1. Any other qualifier gives
// 4 for 400..499 and 3 otherwise. The rows probe both edges: 399/400 and 499/500.
void TestEventCatalogue::eventType_data()
{
    QTest::addColumn<QChar>("qualifier");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("type");
    QTest::newRow("E 130") << QChar(u'E') << 130 << 1;
    QTest::newRow("E 399") << QChar(u'E') << 399 << 1;
    QTest::newRow("E 400") << QChar(u'E') << 400 << 2;
    QTest::newRow("E 499") << QChar(u'E') << 499 << 2;
    QTest::newRow("E 500") << QChar(u'E') << 500 << 1;
    QTest::newRow("R 130") << QChar(u'R') << 130 << 3;
    QTest::newRow("R 400") << QChar(u'R') << 400 << 4;
    QTest::newRow("R 499") << QChar(u'R') << 499 << 4;
    QTest::newRow("R 500") << QChar(u'R') << 500 << 3;
    // Only an upper-case 'E' counts, so 'e' with 401 gives type 4, the same as 'R'.
    QTest::newRow("lower-case e is not E") << QChar(u'e') << 401 << 4;
    QTest::newRow("other character") << QChar(u'X') << 130 << 3;
}

void TestEventCatalogue::eventType()
{
    QFETCH(QChar, qualifier);
    QFETCH(int, code);
    QTEST(EventTypeOf(qualifier, code), "type");
}

// Types 1..4 name the states Alarm, Opened, Restore and Closed, so EventTypeOf and StateWord
// together turn ('R', 401) into 4 and then "Closed"; 0 and 5 give empty text.
void TestEventCatalogue::stateWords()
{
    QCOMPARE(StateWord(1), u"Alarm"_s);
    QCOMPARE(StateWord(2), u"Opened"_s);
    QCOMPARE(StateWord(3), u"Restore"_s);
    QCOMPARE(StateWord(4), u"Closed"_s);
    QVERIFY(StateWord(0).isEmpty());
    QVERIFY(StateWord(5).isEmpty());
}

// Rows are grouped by catalogue kind, with area and id as the area and identifier texts placed
// into the description.
void TestEventCatalogue::description_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");

    const QString gf = u"Ground Floor"_s;
    const QString a1 = u"Area 01"_s;
    const QString sys = u"System"_s;

    // Codes outside the catalogue.
    QTest::newRow("unknown 124") << 124 << 1 << 5 << a1 << u"Bob"_s << u"Unknown Event Code 124"_s;
    // Unknown codes pad to three digits with the sign inside the width: 7 gives "007", -5 gives
    // "-005", and 1234 stays four digits.
    QTest::newRow("unknown padded")
        << 7 << 1 << 0 << a1 << QString() << u"Unknown Event Code 007"_s;
    QTest::newRow("unknown negative")
        << -5 << 3 << 0 << a1 << QString() << u"Unknown Event Code -005"_s;
    QTest::newRow("unknown 4 digits")
        << 1234 << 1 << 0 << a1 << QString() << u"Unknown Event Code 1234"_s;

    // Zone kind.
    QTest::newRow("zone alarm with text")
        << 130 << 1 << 5 << gf << u"Front Door"_s
        << u"Ground Floor: Burglary Alarm - Zone 005 (Front Door)"_s;
    // In zone kind the " - Zone NNN" part appears when the number is positive or an id is given,
    // and " (id)" appears only when an id is given. Number 0 with no id drops the part; number 0
    // with "Front Door" gives "Zone 000 (Front Door)".
    QTest::newRow("zone alarm no text")
        << 130 << 1 << 5 << gf << QString() << u"Ground Floor: Burglary Alarm - Zone 005"_s;
    QTest::newRow("zone alarm number 0")
        << 130 << 1 << 0 << gf << QString() << u"Ground Floor: Burglary Alarm"_s;
    QTest::newRow("zone restore with text")
        << 130 << 3 << 5 << gf << u"Front Door"_s
        << u"Ground Floor: Burglary Restore - Zone 005 (Front Door)"_s;
    QTest::newRow("zone restore no text")
        << 130 << 3 << 5 << gf << QString() << u"Ground Floor: Burglary Restore - Zone 005"_s;
    QTest::newRow("zone restore number 0")
        << 130 << 3 << 0 << gf << QString() << u"Ground Floor: Burglary Restore"_s;
    QTest::newRow("zone number 0 with text")
        << 130 << 1 << 0 << gf << u"Front Door"_s
        << u"Ground Floor: Burglary Alarm - Zone 000 (Front Door)"_s;
    // A negative number with no id also drops the zone part, while -7 with an id pads to "-007".
    QTest::newRow("zone negative number")
        << 130 << 1 << -1 << gf << QString() << u"Ground Floor: Burglary Alarm"_s;
    QTest::newRow("zone negative with text")
        << 130 << 1 << -7 << gf << u"Door"_s
        << u"Ground Floor: Burglary Alarm - Zone -007 (Door)"_s;
    QTest::newRow("zone keeps Open/Close")
        << 409 << 2 << 4 << a1 << QString()
        << u"Area 01: Open/Close by Keyswitch Opened - Zone 004"_s;
    QTest::newRow("zone closed") << 457 << 4 << 12 << a1 << u"Hall"_s
                                 << u"Area 01: Exit Error Closed - Zone 012 (Hall)"_s;

    // Plain kind: state word only for alarm and restore.
    QTest::newRow("plain alarm") << 301 << 1 << 0 << sys << QString() << u"System: AC Fail Alarm"_s;
    // Plain kind adds "Alarm" or "Restore" only for types 1 and 3. Types 2 and 4 leave the text
    // bare, and the number and id are ignored.
    QTest::newRow("plain restore")
        << 301 << 3 << 0 << sys << QString() << u"System: AC Fail Restore"_s;
    QTest::newRow("plain opened") << 403 << 2 << 0 << a1 << QString()
                                  << u"Area 01: Open/Close (Timed/Auto)"_s;
    QTest::newRow("plain closed") << 403 << 4 << 9 << a1 << u"Bob"_s
                                  << u"Area 01: Open/Close (Timed/Auto)"_s;
    QTest::newRow("plain ignores number and text")
        << 144 << 1 << 9 << a1 << u"Bob"_s << u"Area 01: Zone Tamper Alarm"_s;

    // User kind with "Open/Close": T' keeps the following blank.
    QTest::newRow("401 opened with user")
        << 401 << 2 << 3 << a1 << u"Bob"_s << u"Area 01: Opened  by User 003 (Bob)"_s;
    // When the user-kind text starts with "Open/Close", the state word takes its place and the
    // rest of the text follows after a blank. For 401 with number 3 that gives "Closed" + " " + "
    // by User" + " " + "003".
    QTest::newRow("401 closed no user")
        << 401 << 4 << 3 << a1 << QString() << u"Area 01: Closed  by User 003"_s;
    // With number 0 the order flips: the rest of the text comes first, then a blank and the state
    // word, with no number and no id. For 400 the rest is empty, so only ":  Closed" remains.
    QTest::newRow("401 number 0") << 401 << 2 << 0 << a1 << u"Bob"_s
                                  << u"Area 01:  by User Opened"_s;
    QTest::newRow("400 closed no user")
        << 400 << 4 << 2 << a1 << QString() << u"Area 01: Closed  002"_s;
    QTest::newRow("400 opened with user")
        << 400 << 2 << 2 << a1 << u"Bob"_s << u"Area 01: Opened  002 (Bob)"_s;
    QTest::newRow("400 number 0") << 400 << 4 << 0 << a1 << QString() << u"Area 01:  Closed"_s;
    // Numbers wider than three digits are written in full.
    QTest::newRow("401 wide user number")
        << 401 << 2 << 1234 << a1 << QString() << u"Area 01: Opened  by User 1234"_s;

    // User kind without "Open/Close".
    QTest::newRow("406 with user")
        << 406 << 2 << 3 << a1 << u"Bob"_s << u"Area 01: Alarm Cancelled by User 003 (Bob)"_s;
    // Other user-kind texts have " by User NNN" and an optional " (id)" appended, and no state
    // word. Number 0 leaves only the text and drops even a given id.
    QTest::newRow("406 no user") << 406 << 2 << 3 << a1 << QString()
                                 << u"Area 01: Alarm Cancelled by User 003"_s;
    QTest::newRow("406 number 0 ignores text")
        << 406 << 2 << 0 << a1 << u"Bob"_s << u"Area 01: Alarm Cancelled"_s;
    QTest::newRow("121 duress alarm")
        << 121 << 1 << 7 << a1 << QString() << u"Area 01: Duress by User 007"_s;
    QTest::newRow("454 negative user")
        << 454 << 1 << -2 << a1 << QString() << u"Area 01: Failed to Closed by User -002"_s;

    // Notice kind: no number, no state word.
    for (int type = 1; type <= 4; ++type) {
        // Notice kind gives the same text for every type, ignoring number and id, so one row is
        // added per type with addRow naming it by number.
        QTest::addRow("627 type %d", type)
            << 627 << type << 5 << sys << u"Eng"_s << u"System: Program Mode Entry"_s;
    }
    QTest::newRow("notice keeps percent")
        << 623 << 1 << 0 << sys << QString() << u"System: Event Log 90% Full"_s;

    // Area and identifier texts are inserted as they stand.
    QTest::newRow("percent in texts")
        << 130 << 1 << 5 << u"100%s"_s << u"%.3d"_s << u"100%s: Burglary Alarm - Zone 005 (%.3d)"_s;
    // Area and id are inserted literally: "%s" and "%.3d" are not treated as format directives,
    // and an empty area still leaves the ": " separator.
    QTest::newRow("empty area") << 301 << 1 << 0 << QString() << QString() << u": AC Fail Alarm"_s;
}

void TestEventCatalogue::description()
{
    QFETCH(int, code);
    QFETCH(int, type);
    QFETCH(int, number);
    QFETCH(QString, area);
    QFETCH(QString, id);
    QTEST(BuildEventDescription(code, type, number, area, id), "expected");
}

// The order text picks where day, month and year go, joined by '/'. Fields have no zero padding,
// and the time follows as H:M:S unless dateOnly is set.
void TestEventCatalogue::dateToOrderedText_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("dateOnly");
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("expected");

    // Day 8, minute 5 and second 3 are single digits, so each row shows that nothing is
    // zero-padded.
    const QDateTime dec8(QDate(2013, 12, 8), QTime(14, 5, 3));
    QTest::newRow("mdy") << u"mdy"_s << false << dec8 << u"12/8/2013 14:5:3"_s;
    QTest::newRow("dmy") << u"dmy"_s << false << dec8 << u"8/12/2013 14:5:3"_s;
    QTest::newRow("ymd") << u"ymd"_s << false << dec8 << u"2013/12/8 14:5:3"_s;
    QTest::newRow("ydm") << u"ydm"_s << false << dec8 << u"2013/8/12 14:5:3"_s;
    QTest::newRow("myd") << u"myd"_s << false << dec8 << u"12/2013/8 14:5:3"_s;
    QTest::newRow("dym") << u"dym"_s << false << dec8 << u"8/2013/12 14:5:3"_s;
    // Any order other than the six lower-case permutations, including empty and "DMY", falls back
    // to month/day/year.
    QTest::newRow("other order") << u"xyz"_s << false << dec8 << u"12/8/2013 14:5:3"_s;
    QTest::newRow("empty order") << QString() << false << dec8 << u"12/8/2013 14:5:3"_s;
    QTest::newRow("upper case is other") << u"DMY"_s << false << dec8 << u"12/8/2013 14:5:3"_s;
    QTest::newRow("dmy date only") << u"dmy"_s << true << dec8 << u"8/12/2013"_s;
    QTest::newRow("mdy date only") << u"mdy"_s << true << dec8 << u"12/8/2013"_s;
    QTest::newRow("midnight") << u"ymd"_s << false << QDateTime(QDate(2024, 1, 2), QTime(0, 0, 0))
                              << u"2024/1/2 0:0:0"_s;
    // The 999 milliseconds are dropped, not rounded, so the seconds stay 59.
    QTest::newRow("late evening") << u"dmy"_s << false
                                  << QDateTime(QDate(1999, 10, 31), QTime(23, 59, 59, 999))
                                  << u"31/10/1999 23:59:59"_s;
}

void TestEventCatalogue::dateToOrderedText()
{
    QFETCH(QString, order);
    QFETCH(bool, dateOnly);
    QFETCH(QDateTime, value);
    QTEST(DateToOrderedText(order, dateOnly, value), "expected");
}

// The message is read at fixed positions: two characters of message type, four of account, one
// qualifier, three of code, two of group and three of number. Anything after character 15 is
// ignored.
void TestEventCatalogue::decode_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("messageType");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QChar>("qualifier");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("number");

    // "18" "1234" 'E' "130" "01" "005" gives code 130, group 1, number 5.
    QTest::newRow("burglary") << u"181234E13001005"_s << u"18"_s << u"1234"_s << QChar(u'E') << 130
                              << 1 << 5;
    QTest::newRow("restore") << u"181234R13001005"_s << u"18"_s << u"1234"_s << QChar(u'R') << 130
                             << 1 << 5;
    QTest::newRow("closing system")
        << u"98A1B2R40100999"_s << u"98"_s << u"A1B2"_s << QChar(u'R') << 401 << 0 << 999;
    // The account slice is kept as text, blanks included, and never parsed as a number.
    QTest::newRow("account text kept")
        << u"18 0 1E60200000"_s << u"18"_s << u" 0 1"_s << QChar(u'E') << 602 << 0 << 0;
    QTest::newRow("message type not examined")
        << u"xx1234E13001005"_s << u"xx"_s << u"1234"_s << QChar(u'E') << 130 << 1 << 5;
    // Numeric fields may carry a sign inside their width: "-1" is group -1 and "-05" is number -5.
    QTest::newRow("signed number")
        << u"181234E130-1-05"_s << u"18"_s << u"1234"_s << QChar(u'E') << 130 << -1 << -5;
    QTest::newRow("trailing data ignored")
        << u"181234E13001005XYZ"_s << u"18"_s << u"1234"_s << QChar(u'E') << 130 << 1 << 5;
}

void TestEventCatalogue::decode()
{
    QFETCH(QString, data);
    EventMessageError error;
    const std::optional<EventMessage> message = DecodeEventMessage(data, &error);
    QVERIFY(message.has_value());
    QTEST(message->messageType, "messageType");
    QTEST(message->account, "account");
    QTEST(message->qualifier, "qualifier");
    QTEST(message->code, "code");
    QTEST(message->group, "group");
    QTEST(message->number, "number");
}

// field is the first numeric field that fails, checked in the order code, group, number. fieldText
// is the raw slice for that field, which may be shorter than its width or empty when the data ends
// early.
void TestEventCatalogue::decodeRejectsNonNumericField_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("fieldText");

    // The enum values are stored as ints so the column type matches what is compared against
    // int(error.field).
    const int code = int(EventMessageField::Code);
    const int group = int(EventMessageField::Group);
    const int number = int(EventMessageField::Number);
    QTest::newRow("letter in code") << u"181234E1X001005"_s << code << u"1X0"_s;
    QTest::newRow("blank in group") << u"181234E130 1005"_s << group << u" 1"_s;
    QTest::newRow("hex in number") << u"181234E130010x5"_s << number << u"0x5"_s;
    // A second sign is not accepted inside a field.
    QTest::newRow("double sign") << u"181234E13001--5"_s << number << u"--5"_s;
    QTest::newRow("sign only") << u"181234E13001-"_s << number << u"-"_s;
    // Code and number are both invalid here, and only the code is reported because it is checked
    // first.
    QTest::newRow("code before number") << u"181234EABC01XYZ"_s << code << u"ABC"_s;
    // Twelve characters stop right after the group, so the number slice is empty and the number
    // field is reported.
    QTest::newRow("short message") << u"181234E13001"_s << number << QString();
    // Empty input fails at the code with empty text, and the account slice in the message is empty
    // as well.
    QTest::newRow("empty message") << QString() << code << QString();
    // A Unicode digit outside ASCII is rejected even though it is a decimal digit.
    QTest::newRow("non-ASCII digit") << u"181234E1\u0663001005"_s << code << u"1\u06630"_s;
}

void TestEventCatalogue::decodeRejectsNonNumericField()
{
    QFETCH(QString, data);
    QFETCH(int, field);
    QFETCH(QString, fieldText);

    EventMessageError error;
    QVERIFY(!DecodeEventMessage(data, &error).has_value());
    QCOMPARE(int(error.field), field);
    // The report names the account slice data.mid(2, 4), the bad field text and the whole received
    // data, with the last part on a new line after CR LF.
    QCOMPARE(error.text, u"An event of account %1 cannot be read: '%2' is not a valid integer "
                         "value\r\nReceived data: %3"_s.arg(data.mid(2, 4), fieldText, data));
    // The error pointer may be omitted, and decoding fails the same way without it.
    QVERIFY(!DecodeEventMessage(data).has_value()); // error report is optional
}

// Two-letter SIA codes map to a catalogue code and qualifier: alarms, troubles, bypasses, openings
// and starts take 'E', while restores, unbypasses, closings and ends take 'R'. "XZ" has no
// equivalent.
void TestEventCatalogue::siaCodes_data()
{
    QTest::addColumn<QString>("sia");
    QTest::addColumn<int>("code");
    QTest::addColumn<QChar>("qualifier");
    QTest::newRow("BA burglary") << u"BA"_s << 130 << QChar(u'E');
    QTest::newRow("BR burglary restore") << u"BR"_s << 130 << QChar(u'R');
    QTest::newRow("BH burglary alarm restore") << u"BH"_s << 130 << QChar(u'R');
    QTest::newRow("BB burglary bypass") << u"BB"_s << 573 << QChar(u'E');
    QTest::newRow("BU burglary unbypass") << u"BU"_s << 573 << QChar(u'R');
    QTest::newRow("BT burglary trouble") << u"BT"_s << 380 << QChar(u'E');
    QTest::newRow("BJ burglary trouble restore") << u"BJ"_s << 380 << QChar(u'R');
    QTest::newRow("FA fire") << u"FA"_s << 110 << QChar(u'E');
    QTest::newRow("FR fire restore") << u"FR"_s << 110 << QChar(u'R');
    QTest::newRow("FH fire alarm restore") << u"FH"_s << 110 << QChar(u'R');
    QTest::newRow("FB fire bypass") << u"FB"_s << 571 << QChar(u'E');
    QTest::newRow("FU fire unbypass") << u"FU"_s << 571 << QChar(u'R');
    QTest::newRow("FT fire trouble") << u"FT"_s << 373 << QChar(u'E');
    QTest::newRow("FJ fire trouble restore") << u"FJ"_s << 373 << QChar(u'R');
    QTest::newRow("PA panic") << u"PA"_s << 120 << QChar(u'E');
    QTest::newRow("PR panic restore") << u"PR"_s << 120 << QChar(u'R');
    QTest::newRow("PH panic alarm restore") << u"PH"_s << 120 << QChar(u'R');
    QTest::newRow("HA hold-up") << u"HA"_s << 122 << QChar(u'E');
    QTest::newRow("HR hold-up restore") << u"HR"_s << 122 << QChar(u'R');
    QTest::newRow("HH hold-up alarm restore") << u"HH"_s << 122 << QChar(u'R');
    QTest::newRow("MA medical") << u"MA"_s << 100 << QChar(u'E');
    QTest::newRow("MR medical restore") << u"MR"_s << 100 << QChar(u'R');
    QTest::newRow("GA gas") << u"GA"_s << 151 << QChar(u'E');
    QTest::newRow("GR gas restore") << u"GR"_s << 151 << QChar(u'R');
    QTest::newRow("GH gas alarm restore") << u"GH"_s << 151 << QChar(u'R');
    QTest::newRow("KA heat") << u"KA"_s << 158 << QChar(u'E');
    QTest::newRow("KR heat restore") << u"KR"_s << 158 << QChar(u'R');
    QTest::newRow("KH heat alarm restore") << u"KH"_s << 158 << QChar(u'R');
    QTest::newRow("TA tamper") << u"TA"_s << 137 << QChar(u'E');
    QTest::newRow("TR tamper restore") << u"TR"_s << 137 << QChar(u'R');
    QTest::newRow("OP opening by user") << u"OP"_s << 401 << QChar(u'E');
    // OP and CL share code 401 and differ only in qualifier, so EventTypeOf turns them into Opened
    // and Closed.
    QTest::newRow("CL closing by user") << u"CL"_s << 401 << QChar(u'R');
    QTest::newRow("OA automatic opening") << u"OA"_s << 403 << QChar(u'E');
    QTest::newRow("CA automatic closing") << u"CA"_s << 403 << QChar(u'R');
    QTest::newRow("OR disarm from alarm") << u"OR"_s << 406 << QChar(u'E');
    QTest::newRow("AT AC loss") << u"AT"_s << 301 << QChar(u'E');
    QTest::newRow("AR AC restore") << u"AR"_s << 301 << QChar(u'R');
    QTest::newRow("YT low battery") << u"YT"_s << 302 << QChar(u'E');
    QTest::newRow("YR battery restore") << u"YR"_s << 302 << QChar(u'R');
    QTest::newRow("XT transmitter low battery") << u"XT"_s << 384 << QChar(u'E');
    QTest::newRow("XR transmitter battery restore") << u"XR"_s << 384 << QChar(u'R');
    QTest::newRow("LT phone line trouble") << u"LT"_s << 351 << QChar(u'E');
    QTest::newRow("LR phone line restore") << u"LR"_s << 351 << QChar(u'R');
    QTest::newRow("YC communications fail") << u"YC"_s << 354 << QChar(u'E');
    QTest::newRow("YK communications restore") << u"YK"_s << 354 << QChar(u'R');
    QTest::newRow("UT trouble") << u"UT"_s << 380 << QChar(u'E');
    QTest::newRow("UJ trouble restore") << u"UJ"_s << 380 << QChar(u'R');
    QTest::newRow("YA bell fault") << u"YA"_s << 321 << QChar(u'E');
    QTest::newRow("YH bell restored") << u"YH"_s << 321 << QChar(u'R');
    QTest::newRow("RR power up") << u"RR"_s << 305 << QChar(u'E');
    QTest::newRow("RP automatic test") << u"RP"_s << 602 << QChar(u'E');
    QTest::newRow("RX manual test") << u"RX"_s << 601 << QChar(u'E');
    QTest::newRow("TS walk test start") << u"TS"_s << 607 << QChar(u'E');
    QTest::newRow("TE walk test end") << u"TE"_s << 607 << QChar(u'R');
    QTest::newRow("no equivalent") << u"XZ"_s << 0 << QChar();
}

void TestEventCatalogue::siaCodes()
{
    QFETCH(QString, sia);
    QFETCH(int, code);
    QFETCH(QChar, qualifier);
    const auto cid = SiaToContactId(sia);
    // Code 0 in a row marks "no mapping expected", and its null qualifier is then never compared.
    QCOMPARE(cid.has_value(), code != 0);
    if (!cid)
        return;
    QCOMPARE(cid->code, code);
    QCOMPARE(cid->qualifier, qualifier);
    // Every equivalent is an event of the catalogue, with its text and group.
    QVERIFY(EventCatalogueIndexOf(code) >= 0);
}

// Blocks are '#' account '|', then N or O, then fields split by '/' or '|'. "ri" sets the area and
// "id" sets the user number for the events after it. An upper-case letter pair starts an event,
// and its digits are its number.
void TestEventCatalogue::siaBlock_data()
{
    QTest::addColumn<QString>("data");
    // The account, then code/number/area{note} per event; or the error.
    QTest::addColumn<QString>("parsed");

    QTest::newRow("type-S frame data") << u"[#1234|Nri1/BA01]"_s << u"1234 BA/1/1"_s;
    QTest::newRow("no brackets") << u"#1234|NBA015"_s << u"1234 BA/15/0"_s;
    QTest::newRow("area without a slash") << u"#1234|Nri12BA015"_s << u"1234 BA/15/12"_s;
    QTest::newRow("user from the id modifier") << u"[#1234|Nid7/CL]"_s << u"1234 CL/7/0"_s;
    // A number written after the event code takes precedence over one set earlier by "id".
    QTest::newRow("parameter wins over id") << u"[#1234|Nid7/CL003]"_s << u"1234 CL/3/0"_s;
    QTest::newRow("several events and areas")
        << u"[#00AB12|Nri1/BA015/BA016/ri2/FA001]"_s << u"00AB12 BA/15/1 BA/16/1 FA/1/2"_s;
    QTest::newRow("time modifier skipped") << u"[#1234|Nti10:30/ri1/PA001]"_s << u"1234 PA/1/1"_s;
    // The closing bracket ends the block, so the later bracketed field is never read.
    QTest::newRow("extra data after the block") << u"[#1234|NRP][Lat12.3]"_s << u"1234 RP/0/0"_s;
    QTest::newRow("an old event") << u"[#1234|OBA003]"_s << u"1234 BA/3/0"_s;
    // Text a panel adds belongs to the event before it, and holds no events.
    QTest::newRow("zone name in carets")
        << u"[#1234|Nri1BA15^FRONT DOOR^]"_s << u"1234 BA/15/1{FRONT DOOR}"_s;
    // The trailing blank inside the carets is trimmed, and the capital pair at the start of the
    // note is not read as an event.
    QTest::newRow("zone name with blanks and a capital pair")
        << u"#1234|Nri0KR1^TAST. 001 ^"_s << u"1234 KR/1/0{TAST. 001}"_s;
    QTest::newRow("name holding separators") << u"[#1234|NBA15^HALL/STAIRS [1] |A^/BA16]"_s
                                             << u"1234 BA/15/0{HALL/STAIRS [1] |A} BA/16/0"_s;
    // An unclosed caret note stops at the bracket that ends the block, not at the end of the data.
    QTest::newRow("name never closed runs to the end of the block")
        << u"[#1234|NBA15^FRONT DOOR][Lat12.3]"_s << u"1234 BA/15/0{FRONT DOOR}"_s;
    QTest::newRow("ASCII text to the end of the block")
        << u"#1234|NRR|AStart of dialler/BA15"_s << u"1234 RR/0/0{Start of dialler/BA15}"_s;
    QTest::newRow("ASCII text ends with the brackets")
        << u"[#1234|NRR|AStart][Xtext]"_s << u"1234 RR/0/0{Start}"_s;
    QTest::newRow("ASCII text after a slash")
        << u"#000010|Nti10:15/ri4/FA2/AFire Zone 2"_s << u"000010 FA/2/4{Fire Zone 2}"_s;
    QTest::newRow("bars between fields")
        << u"#000010|Nti10:15|ri4|FA2|AFire Zone 2"_s << u"000010 FA/2/4{Fire Zone 2}"_s;
    QTest::newRow("bracketed field after an event")
        << u"#1234|NBA15[FRONT DOOR]/FA2"_s << u"1234 BA/15/0{FRONT DOOR} FA/2/0"_s;
    // Two notes on one event are joined with a single blank.
    QTest::newRow("texts of one event joined")
        << u"#1234|NBA15^FRONT^[DOOR]"_s << u"1234 BA/15/0{FRONT DOOR}"_s;
    QTest::newRow("text before any event dropped")
        << u"[#1234|N^SITE^/ri1/BA15]"_s << u"1234 BA/15/1"_s;
    // Words after an event code go into that event's text field but not its note, so the expected
    // output shows no braces.
    QTest::newRow("words after an event are its text")
        << u"#1234|NBA15 FRONT DOOR/CL3"_s << u"1234 BA/15/0 CL/3/0"_s;
    // Modifiers hold for the events after them.
    QTest::newRow("modifiers across events")
        << u"[#1234|Nri2/id5/OP/CL/ri3/BA1]"_s << u"1234 OP/5/2 CL/5/2 BA/1/3"_s;
    QTest::newRow("user modifier straight before its event")
        << u"[#0045|Nri3/id007HA]"_s << u"0045 HA/7/3"_s;
    QTest::newRow("peripheral and time modifiers skipped")
        << u"[#1234|Nti10:30/ri1/pi12/id3/CL]"_s << u"1234 CL/3/1"_s;
    // The 'O' here is taken with 'P' as the event OP, not as the old-block letter.
    QTest::newRow("opening without a block code") << u"#1234|OP001"_s << u"1234 OP/1/0"_s;
    QTest::newRow("old disarm from alarm") << u"#1234|OOR"_s << u"1234 OR/0/0"_s;
    // A second "|N" continues the same block, and its events are added after the first block's.
    QTest::newRow("second block of the message") << u"#1234|NBA1|NFA2"_s << u"1234 BA/1/0 FA/2/0"_s;
    // Lower-case letters and control or Latin-1 bytes are skipped, so "ba015" yields no event.
    QTest::newRow("small letters and other bytes ignored")
        << u"[#1234|Nxyzzy/\u0001\u00ff\u007f/ri1/ba015/BA015%&]"_s << u"1234 BA/15/1"_s;
    QTest::newRow("nothing but text") << u"#1234|AStart of dialler"_s << u"no event code"_s;
    QTest::newRow("only words") << u"#1234|NFRONT DOOR OPEN/Fire"_s << u"no event code"_s;
    // The block lists BA001..BA020 after "ri1", and the expected text writes each number unpadded,
    // with area 1 throughout.
    QString twenty = u"[#1234|Nri1"_s, twentyRead = u"1234"_s;
    for (int zone = 1; zone <= 20; ++zone) {
        twenty += u"/BA%1"_s.arg(zone, 3, 10, QChar(u'0'));
        twentyRead += u" BA/%1/1"_s.arg(zone);
    }
    QTest::newRow("20 events read whole") << twenty + u']' << twentyRead;
    // A missing '#' or a missing '|' both give the "no account" error.
    QTest::newRow("no account") << u"[1234|NBA015]"_s << u"no account"_s;
    QTest::newRow("no bar") << u"[#1234 NBA015]"_s << u"no account"_s;
    QTest::newRow("no event") << u"[#1234|Nri1]"_s << u"no event code"_s;
    QTest::newRow("empty") << QString() << u"no account"_s;
}

// Only the start of the error text is checked, so the parser may append more detail after the
// parenthesised reason.
void TestEventCatalogue::siaBlock()
{
    QFETCH(QString, data);
    QFETCH(QString, parsed);
    QString error;
    const auto block = ParseSiaBlock(data, &error);
    if (!block) {
        QVERIFY2(error.startsWith(u"An SIA event cannot be read (%1)"_s.arg(parsed)),
                 qPrintable(error));
        return;
    }
    QStringList got{block->account};
    for (const SiaEvent &e : block->events) {
        // code is text while number and area are ints, so each is placed with its own arg call.
        got << u"%1/%2/%3"_s.arg(e.code).arg(e.number).arg(e.area) +
                   (e.note.isEmpty() ? QString() : u'{' + e.note + u'}');
        // The event as received: its own field, none of the panel's text.
        QVERIFY2(e.text.startsWith(e.code) && !e.text.contains(u'^') && !e.text.contains(u'|'),
                 qPrintable(e.text));
    }
    QCOMPARE(got.join(u' '), parsed);
}

// kMaxSiaEvents is the most events a block may hold. blockOf(n) writes BA0/BA1/..., so event i has
// number i and the last event in a full block has number kMaxSiaEvents - 1.
void TestEventCatalogue::siaBlockIsBounded()
{
    const auto blockOf = [](int events) {
        QString data = u"[#1234|N"_s;
        for (int i = 0; i < events; ++i)
            data += u"BA%1/"_s.arg(i);
        return data + u']';
    };
    // Every event up to the bound is read; one more and the block is
    // refused whole, never cut.
    const auto full = ParseSiaBlock(blockOf(kMaxSiaEvents));
    QVERIFY(full);
    QCOMPARE(full->events.size(), kMaxSiaEvents);
    QCOMPARE(full->events.last().number, kMaxSiaEvents - 1);
    QString error;
    QVERIFY(!ParseSiaBlock(blockOf(kMaxSiaEvents + 1), &error));
    QVERIFY2(error.startsWith(u"An SIA event cannot be read (too many events)"_s),
             qPrintable(error));
    // The densest message a DC-09 panel may send stays within the bound.
    QString dense = u"#1234|N"_s;
    // "#1234|N" is 7 characters and each "BA/" adds 3. The loop stops before the total would pass
    // 4095, leaving (4095 - 7) / 3 = 1362 events in 4093 characters, so the bound must be at least
    // 1362.
    while (dense.size() + 3 <= 4095)
        dense += u"BA/"_s;
    const auto densest = ParseSiaBlock(dense);
    QVERIFY(densest);
    QCOMPARE(densest->events.size(), (4095 - 7) / 3);
    // A parameter of any length reads without overflow.
    const auto big = ParseSiaBlock(u"[#1234|NBA99999999999999999999]"_s);
    QVERIFY(big);
    QCOMPARE(big->events.first().number, 999999);
    // Blocks of any bytes are read or refused, and what is read is events.
    QRandomGenerator random(20261208);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(4096, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        // Odd rounds get a valid header so parsing reaches the event scan. Even rounds are pure
        // noise, which normally fails at the account.
        if (round % 2)
            bytes.prepend("#1234|N");
        // fromLatin1 maps each byte to one character in U+0000..U+00FF, so every byte value
        // reaches the parser.
        const auto any = ParseSiaBlock(QString::fromLatin1(bytes));
        if (!any)
            continue;
        QVERIFY(any->events.size() <= kMaxSiaEvents);
        // Every parsed code must be exactly two characters for which QChar::isUpper is true.
        for (const SiaEvent &e : any->events)
            QVERIFY2(e.code.size() == 2 && e.code.at(0).isUpper() && e.code.at(1).isUpper(),
                     qPrintable(e.code));
    }
}

// An event's text field holds its own field as received, without the caret note, while trailing
// words such as "by keypad" stay in it.
void TestEventCatalogue::siaEventTextAndAccount()
{
    // Each event keeps its own field as received, the panel's text apart.
    const auto block = ParseSiaBlock(u"[#1234|Nri1BA15^FRONT DOOR^/CL3 by keypad]"_s);
    QVERIFY(block);
    QCOMPARE(block->events.size(), 2);
    QCOMPARE(block->events[0].text, u"BA15"_s);
    QCOMPARE(block->events[1].text, u"CL3 by keypad"_s);
    // An IP panel's block may leave its account to the message's header; a
    // type-S row may not.
    const auto bare = ParseSiaBlock(u"Nri1/BA15"_s, nullptr, SiaAccount::Optional);
    // With SiaAccount::Optional a block lacking "#...|" parses with an empty account. The default
    // requires the account, so the same bare block is refused.
    QVERIFY(bare);
    QCOMPARE(bare->account, QString());
    QCOMPARE(bare->events.size(), 1);
    QCOMPARE(bare->events[0].area, 1);
    QVERIFY(!ParseSiaBlock(u"Nri1/BA15"_s));
    // Even in optional mode, an account that is present is still read.
    const auto named = ParseSiaBlock(u"#1234|Nri1/BA15"_s, nullptr, SiaAccount::Optional);
    QVERIFY(named);
    QCOMPARE(named->account, u"1234"_s);
}

// QTEST_GUILESS_MAIN runs the suite under a QCoreApplication, and the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEventCatalogue)
#include "tst_eventcatalogue.moc"
