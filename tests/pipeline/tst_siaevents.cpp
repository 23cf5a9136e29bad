#include "pipeline/siaevents.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace pipeline;

class TestSiaEvents : public QObject
{
    Q_OBJECT
private slots:
    void equivalents_data();
    void equivalents();
    void parse_data();
    void parse();
    void eventMessageAndReport();
};

void TestSiaEvents::equivalents_data()
{
    QTest::addColumn<QString>("sia");
    QTest::addColumn<int>("code"); // 0: no equivalent
    QTest::addColumn<QChar>("qualifier");
    const auto row = [](const char *sia, int code, char qualifier, const char *what) {
        QTest::newRow((QByteArray(sia) + " " + what).constData())
            << QString::fromLatin1(sia) << code << QChar::fromLatin1(qualifier);
    };
    row("BA", 130, 'E', "burglary");
    row("BR", 130, 'R', "burglary restore");
    row("BB", 573, 'E', "burglary bypass");
    row("BU", 573, 'R', "burglary unbypass");
    row("BT", 380, 'E', "burglary trouble");
    row("BJ", 380, 'R', "burglary trouble restore");
    row("FA", 110, 'E', "fire");
    row("FR", 110, 'R', "fire restore");
    row("FT", 373, 'E', "fire trouble");
    row("FJ", 373, 'R', "fire trouble restore");
    row("PA", 120, 'E', "panic");
    row("PR", 120, 'R', "panic restore");
    row("HA", 122, 'E', "hold-up");
    row("HR", 122, 'R', "hold-up restore");
    row("MA", 100, 'E', "medical");
    row("MR", 100, 'R', "medical restore");
    row("GA", 151, 'E', "gas");
    row("GR", 151, 'R', "gas restore");
    row("KA", 158, 'E', "heat");
    row("KR", 158, 'R', "heat restore");
    row("TA", 137, 'E', "tamper");
    row("TR", 137, 'R', "tamper restore");
    row("AT", 301, 'E', "AC loss");
    row("AR", 301, 'R', "AC restore");
    row("YT", 302, 'E', "low battery");
    row("YR", 302, 'R', "battery restore");
    row("YP", 300, 'E', "power supply trouble");
    row("YQ", 300, 'R', "power supply restore");
    row("LT", 351, 'E', "phone line trouble");
    row("LR", 351, 'R', "phone line restore");
    row("YC", 354, 'E', "failure to communicate");
    row("YK", 354, 'R', "communication restore");
    row("ET", 333, 'E', "expansion trouble");
    row("ER", 333, 'R', "expansion restore");
    row("OP", 401, 'E', "opening by user");
    row("CL", 401, 'R', "closing by user");
    row("OA", 403, 'E', "automatic opening");
    row("CA", 403, 'R', "automatic closing");
    row("OR", 406, 'E', "alarm cancelled");
    row("RP", 602, 'E', "automatic test");
    row("RX", 601, 'E', "manual test");
    row("UT", 380, 'E', "untyped trouble");
    row("ZZ", 0, ' ', "unknown");
    row("ba", 0, ' ', "lower case");
}

void TestSiaEvents::equivalents()
{
    QFETCH(QString, sia);
    QFETCH(int, code);
    QFETCH(QChar, qualifier);
    const std::optional<sia::Equivalent> got = sia::contactIdOf(sia);
    QCOMPARE(got.has_value(), code != 0);
    if (got) {
        QCOMPARE(got->code, code);
        QCOMPARE(got->qualifier, qualifier);
    }
}

void TestSiaEvents::parse_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("code"); // empty: unreadable
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("number");
    QTest::newRow("area and zone") << u"#1234|Nri1/BA015"_s << u"BA"_s << 1 << 15;
    QTest::newRow("no account") << u"Nri12/FA2"_s << u"FA"_s << 12 << 2;
    QTest::newRow("user and time before") << u"#1234|Nti12:30/id3/ri2/CL3"_s << u"CL"_s << 2 << 3;
    QTest::newRow("no area") << u"NRP"_s << u"RP"_s << 0 << 0;
    QTest::newRow("first of two") << u"Nri1/BA015/BA016"_s << u"BA"_s << 1 << 15;
    QTest::newRow("not new-event data") << u"#1234|ri1/BA015"_s << QString() << 0 << 0;
    QTest::newRow("no code") << u"Nri1"_s << QString() << 0 << 0;
    QTest::newRow("zone not a number") << u"NBA0x5"_s << QString() << 0 << 0;
    QTest::newRow("zone too long") << u"NBA12345"_s << QString() << 0 << 0;
    QTest::newRow("area not a number") << u"Nrix/BA1"_s << QString() << 0 << 0;
    QTest::newRow("empty") << QString() << QString() << 0 << 0;
}

void TestSiaEvents::parse()
{
    QFETCH(QString, data);
    QFETCH(QString, code);
    QFETCH(int, area);
    QFETCH(int, number);
    const std::optional<sia::Event> got = sia::parseEvent(data);
    QCOMPARE(got.has_value(), !code.isEmpty());
    if (got) {
        QCOMPARE(got->code, code);
        QCOMPARE(got->area, area);
        QCOMPARE(got->number, number);
    }
}

void TestSiaEvents::eventMessageAndReport()
{
    const sia::Event burglary{u"BA"_s, 1, 15};
    QCOMPARE(sia::eventMessage(u"1234"_s, burglary), std::optional<QString>(u"181234E13001015"_s));
    QCOMPARE(sia::eventMessage(u"1234"_s, sia::Event{u"CL"_s, 0, 7}),
             std::optional<QString>(u"181234R40100007"_s));
    QVERIFY(!sia::eventMessage(u"1234"_s, sia::Event{u"ZZ"_s, 1, 1}));
    QVERIFY(!sia::eventMessage(u"123456"_s, burglary)); // not one of our accounts
    QVERIFY(!sia::eventMessage(u"1234"_s, sia::Event{u"BA"_s, 100, 1}));
    QVERIFY(!sia::eventMessage(u"1234"_s, sia::Event{u"BA"_s, 1, 1000}));

    QCOMPARE(sia::reportText(u"1234"_s, burglary), u"[#1234|Nri1/BA015]"_s);
    const sia::Report report = sia::parseReport(sia::reportText(u"1234"_s, burglary));
    QCOMPARE(report.account, u"1234"_s);
    QVERIFY(report.event);
    QCOMPARE(report.event->number, 15);
    QVERIFY(sia::reportText(u"1234"_s, sia::Event{u"BA"_s, 999, 9999}).size() <= 30);
    // A receiver's type-S frame as stored: account and event.
    const sia::Report frame = sia::parseReport(u"[#1234|Nri1/BA01]"_s);
    QCOMPARE(frame.account, u"1234"_s);
    QCOMPARE(frame.event->code, u"BA"_s);
}

QTEST_GUILESS_MAIN(TestSiaEvents)
#include "tst_siaevents.moc"
