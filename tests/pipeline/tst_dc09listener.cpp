// The DC-09 receiver over real sockets on loopback, on a real store with
// the event processor: each message's answer and the rows it leaves.
#include "core/clock.h"
#include "pipeline/dc09.h"
#include "pipeline/dc09listener.h"
#include "pipeline/eventcatalogue.h"
#include "pipeline/eventprocessor.h"
#include "store/database.h"
#include "store/tdmod.h"
#include "store/transmitters.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace pipeline;

namespace {

const QByteArray kKey128 = "000102030405060708090A0B0C0D0E0F";
const QByteArray kKey192 = kKey128 + "1011121314151617";
const QByteArray kKey256 = kKey128 + "101112131415161718191A1B1C1D1E1F";
// Answers are waited for this long: a loaded machine is slow, never this slow.
constexpr int kAnswerMs = 10000;

// Account 1234 with the catalogue's rules, a processor, five transmitters
// (one plain, three that take only encrypted messages with each key size,
// one with a key that may also send plain) and the receiver listening on
// loopback.
struct Station
{
    Station()
    {
        store->setDefaultActionsSource(CatalogueDefaultActions);
        store::Table &acc = *store->tbAccounts;
        acc.insert();
        acc.field(u"AccountNo"_s).setValue(u"1234"_s);
        acc.field(u"Name"_s).setValue(u"Bakery"_s);
        acc.field(u"PanelType"_s).setValue(3);
        acc.post();
        store::TransmitterStore transmitters(store->database());
        const QList<store::Transmitter> rows{
            {0, u"0"_s, u"1234"_s, u"1234"_s, {}, false, 0},
            {0, u"1"_s, u"ABCD01"_s, u"1234"_s, QString::fromLatin1(kKey128), false, 0},
            {0, u"2"_s, u"ABCD02"_s, u"1234"_s, QString::fromLatin1(kKey192), false, 0},
            {0, u"3"_s, u"ABCD03"_s, u"1234"_s, QString::fromLatin1(kKey256), false, 0},
            // Let send plain messages too, by the station's explicit choice.
            {0, u"4"_s, u"ABCD04"_s, u"1234"_s, QString::fromLatin1(kKey128), true, 0}};
        for (store::Transmitter t : rows)
            transmitters.insert(t);
        processor = std::make_unique<EventProcessor>(store.dm());
        processor->ProcessBacklog();
        listener = std::make_unique<Dc09Listener>(store.dm());
        QString error;
        if (!listener->open({quint16(0), quint16(0), u"127.0.0.1"_s}, &error))
            qFatal("the DC-09 receiver does not listen: %s", qPrintable(error));
    }
    int rows() { return scalar(u"SELECT COUNT(*) FROM Comms"_s).toInt(); }
    // The whole data of every Comms row in stored order.
    QStringList commsData()
    {
        QStringList data;
        for (int id : ids(u"SELECT ID FROM Comms ORDER BY ID"_s))
            data << store->events().commsText(id);
        return data;
    }
    QList<int> ids(const QString &sql)
    {
        store::Statement q = store->database().exec(sql);
        QList<int> out;
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }
    // Closes everything and opens it again on the same store, as a restart does.
    void restart()
    {
        listener.reset();
        processor.reset();
        store.reopen();
        processor = std::make_unique<EventProcessor>(store.dm());
        processor->ProcessBacklog();
        listener = std::make_unique<Dc09Listener>(store.dm());
        if (!listener->open({quint16(0), quint16(0), u"127.0.0.1"_s}))
            qFatal("the DC-09 receiver does not listen again");
    }
    QVariant scalar(const QString &sql)
    {
        store::Statement q = store->database().exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }

    TempStore store;
    RecordingMessages messages;
    std::unique_ptr<EventProcessor> processor;
    std::unique_ptr<Dc09Listener> listener;
};

QByteArray keyOf(const QByteArray &linePrefix)
{
    if (linePrefix == "1")
        return dc09::keyFromHex(kKey128);
    if (linePrefix == "2")
        return dc09::keyFromHex(kKey192);
    if (linePrefix == "3")
        return dc09::keyFromHex(kKey256);
    if (linePrefix == "4")
        return dc09::keyFromHex(kKey128);
    return {};
}

// A panel's message; encrypted when key is given (with a timestamp then).
QByteArray message(const QByteArray &token, const QByteArray &sequence, const QByteArray &linePrefix,
                   const QByteArray &account, const QByteArray &data, const QByteArray &key = {},
                   std::optional<int> timestampOffset = std::nullopt,
                   const QList<QByteArray> &extended = {})
{
    dc09::Outgoing out;
    out.token = token;
    out.sequence = sequence;
    out.receiver = "1";
    out.linePrefix = linePrefix;
    out.account = account;
    out.data = data;
    out.extended = extended;
    if (timestampOffset || !key.isEmpty())
        out.timestamp = QDateTime::currentDateTimeUtc().addSecs(timestampOffset.value_or(0));
    return dc09::frame(dc09::body(out, key));
}

// The answer read as a panel reads it.
dc09::Message readAnswer(const QByteArray &framed)
{
    const dc09::Parsed parsed = dc09::parse(
        framed.mid(1).chopped(1), QDateTime::currentDateTimeUtc(),
        [](const QByteArray &linePrefix, const QByteArray &) { return keyOf(linePrefix); },
        dc09::Side::Transmitter);
    return parsed.fault == dc09::Fault::None ? parsed.message : dc09::Message{};
}

// A panel on TCP: sends, and collects whole answers.
class TcpPanel
{
public:
    explicit TcpPanel(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(kAnswerMs))
            qFatal("no connection");
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket,
                         [this] { answers += cutter.feed(socket.readAll()); });
    }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    QTcpSocket socket;
    dc09::StreamCutter cutter;
    QList<QByteArray> answers; // without LF and CR
};

class UdpPanel
{
public:
    explicit UdpPanel(const QHostAddress &from = QHostAddress::LocalHost)
    {
        socket.bind(from, 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [this] {
            while (socket.hasPendingDatagrams())
                answers << socket.receiveDatagram().data().mid(1).chopped(1);
        });
    }
    void send(quint16 port, const QByteArray &bytes)
    {
        socket.writeDatagram(bytes, QHostAddress::LocalHost, port);
    }
    QUdpSocket socket;
    QList<QByteArray> answers;
};

QByteArray tokenOf(const QByteArray &unframed)
{
    return readAnswer("\n" + unframed + "\r").token;
}

} // namespace

class TestDc09Listener : public QObject
{
    Q_OBJECT
private slots:
    void init() { core::setMessages(&m_messages); }
    void cleanup()
    {
        core::setMessages(nullptr);
        m_messages.clear();
    }

    void answersAndRows_data();
    void answersAndRows();
    void severalMessagesOnOneConnection();
    void siaMessagesAsPanelsSendThem_data();
    void siaMessagesAsPanelsSendThem();
    void repeatIsAcknowledgedAndStoredOnce_data();
    void repeatIsAcknowledgedAndStoredOnce();
    void replayIsKnownOnAnotherLinkAndAfterARestart();
    void identityTwoRowsShareIsRefused();
    void timestampsAroundClockChanges_data();
    void timestampsAroundClockChanges();
    void unknownTransmitterIsToldOnce();
    void floodOfUnknownTransmittersLeavesAlarmsThrough();
    void floodOfLineFeedsLeavesPanelsThrough();
    void idleConnectionsAreClosed();
    void onePeerCannotTakeEveryConnection();
    void answersAreNeverAnswered_data();
    void answersAreNeverAnswered();
    void refusalsToOnePeerAreHeldBack();
    void heldStoreIsNotAnsweredUntilStored();
    void silentTransmitterFailsOnceAndRestores();
    void linkFailureOutlivesItsReceiver();
    void optionsFromTheLinkList_data();
    void optionsFromTheLinkList();

private:
    RecordingMessages m_messages;
};

void TestDc09Listener::answersAndRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("udp");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("encryptedAnswer");
    QTest::addColumn<QStringList>("data"); // the Comms rows left, whole
    QTest::addColumn<int>("protocol");

    const QByteArray adm = "#1234|1130 01 015";
    const auto row = [](const char *name, const QByteArray &bytes, bool udp, const char *answer,
                        bool encrypted, const QStringList &data, int protocol = 1) {
        QTest::newRow(name) << bytes << udp << QByteArray(answer) << encrypted << data << protocol;
    };
    row("adm-cid", message("ADM-CID", "0001", "0", "1234", adm), false, "ACK", false,
        {u"181234E13001015"_s});
    row("adm-cid over udp", message("ADM-CID", "0002", "0", "1234", adm), true, "ACK", false,
        {u"181234E13001015"_s});
    row("adm-cid restore", message("ADM-CID", "0003", "0", "1234", "#1234|3130 01 015"), false,
        "ACK", false, {u"181234R13001015"_s});
    row("adm-cid, line prefix written 00", message("ADM-CID", "0004", "00", "1234", adm), false,
        "ACK", false, {u"181234E13001015"_s});
    row("sia-dcs", message("SIA-DCS", "0005", "0", "1234", "#1234|Nri1/BA015"), false, "ACK",
        false, {u"[#1234|Nri1/BA015]"_s}, 2);
    row("sia-dcs of another account number", message("SIA-DCS", "0005", "1", "ABCD01",
        "#ABCD01|Nri2/id3/CL003", keyOf("1")), false, "ACK", true, {u"[#1234|Nri2/id3/CL003]"_s}, 2);
    // The whole message in one row, longer than Comms.Data: none of it is cut off.
    row("sia-dcs of several events", message("SIA-DCS", "0005", "0", "1234",
        "#1234|Nri1/BA015/BA016/BA017/ri2/FA018"), false, "ACK", false,
        {u"[#1234|Nri1/BA015/BA016/BA017/ri2/FA018]"_s}, 2);
    row("sia-dcs with further fields", message("SIA-DCS", "0005", "0", "1234",
        "#1234|Nri1/BA015", {}, 0, {"X019E17.3", "Y047N30.1"}), false, "ACK", false,
        {u"[#1234|Nri1/BA015][X019E17.3][Y047N30.1]"_s}, 2);
    row("sia-dcs without equivalent", message("SIA-DCS", "0005", "0", "1234", "#1234|Nri1/ZZ015"),
        false, "ACK", false, {u"[#1234|Nri1/ZZ015]"_s}, 2);
    row("sia-dcs unreadable", message("SIA-DCS", "0005", "0", "1234", "#1234|hello"), false, "ACK",
        false, {u"[#1234|hello]"_s}, 2);
    row("null", message("NULL", "0006", "0", "1234", {}), false, "ACK", false, {});
    row("null over udp", message("NULL", "0007", "0", "1234", {}), true, "ACK", false, {});
    row("aes-128", message("ADM-CID", "0008", "1", "ABCD01", "#ABCD01|1130 01 015", keyOf("1")),
        false, "ACK", true, {u"181234E13001015"_s});
    row("aes-192", message("ADM-CID", "0009", "2", "ABCD02", "#ABCD02|1401 02 007", keyOf("2")),
        false, "ACK", true, {u"181234E40102007"_s});
    row("aes-256 over udp",
        message("ADM-CID", "0010", "3", "ABCD03", "#ABCD03|1602 00 000", keyOf("3")), true, "ACK",
        true, {u"181234E60200000"_s});
    row("encrypted null", message("NULL", "0011", "1", "ABCD01", {}, keyOf("1")), false, "ACK",
        true, {});
    QByteArray badCrc = message("ADM-CID", "0012", "0", "1234", adm);
    badCrc[1] = badCrc[1] == '0' ? '1' : '0';
    row("bad crc", badCrc, false, "NAK", false, {});
    QByteArray badLength = message("ADM-CID", "0013", "0", "1234", adm);
    badLength[7] = badLength[7] == '0' ? '1' : '0';
    row("bad length", badLength, true, "NAK", false, {});
    row("stale timestamp", message("ADM-CID", "0014", "0", "1234", adm, {}, -90), false, "NAK",
        false, {});
    row("future timestamp", message("ADM-CID", "0015", "0", "1234", adm, {}, 90), false, "NAK",
        false, {});
    row("stale encrypted", message("ADM-CID", "0016", "1", "ABCD01", adm, keyOf("1"), -90), false,
        "NAK", false, {});
    row("unknown account", message("ADM-CID", "0017", "0", "9999", "#9999|1130 01 015"), false,
        "DUH", false, {});
    row("unknown token", message("XYZ-ABC", "0018", "0", "1234", adm), false, "DUH", false, {});
    // A transmitter with a key takes only encrypted messages, link tests
    // too, unless the station let it send plain ones.
    row("plain from one with a key",
        message("ADM-CID", "0019", "1", "ABCD01", "#ABCD01|1130 01 015"), false, "DUH", false, {});
    row("plain link test from one with a key", message("NULL", "0019", "1", "ABCD01", {}), true,
        "DUH", false, {});
    row("plain from one with a key, let", message("ADM-CID", "0019", "4", "ABCD04",
        "#ABCD04|1130 01 015"), false, "ACK", false, {u"181234E13001015"_s});
    row("encrypted from one with a key, let", message("ADM-CID", "0019", "4", "ABCD04",
        "#ABCD04|1130 01 015", keyOf("4")), false, "ACK", true, {u"181234E13001015"_s});
    row("wrong key", message("ADM-CID", "0020", "1", "ABCD01", adm, keyOf("3")), false, "DUH",
        false, {});
    row("not a message", QByteArray("\nhello\r"), false, "NAK", false, {});
}

void TestDc09Listener::answersAndRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, udp);
    QFETCH(QByteArray, answer);
    QFETCH(bool, encryptedAnswer);
    QFETCH(QStringList, data);
    QFETCH(int, protocol);
    Station s;
    QList<QByteArray> answers;
    std::unique_ptr<TcpPanel> tcp;
    UdpPanel udpPanel;
    if (udp) {
        udpPanel.send(s.listener->udpPort(), bytes);
        QTRY_COMPARE_WITH_TIMEOUT(udpPanel.answers.size(), 1, kAnswerMs);
        answers = udpPanel.answers;
    } else {
        tcp = std::make_unique<TcpPanel>(s.listener->tcpPort());
        tcp->send(bytes);
        QTRY_COMPARE_WITH_TIMEOUT(tcp->answers.size(), 1, kAnswerMs);
        answers = tcp->answers;
    }
    const dc09::Message got = readAnswer("\n" + answers.first() + "\r");
    QCOMPARE(got.token, answer);
    QCOMPARE(got.encrypted, encryptedAnswer);
    if (answer != "NAK") {
        // The answer names the message it answers.
        const dc09::Parsed sent = dc09::parse(bytes.mid(1).chopped(1), QDateTime::currentDateTimeUtc(),
                                              [](const QByteArray &l, const QByteArray &) { return keyOf(l); });
        QCOMPARE(got.sequence, sent.message.sequence);
        QCOMPARE(got.account, sent.message.account);
        QCOMPARE(got.receiver, QByteArray("1"));
    }
    QCOMPARE(s.commsData(), data);
    if (!data.isEmpty()) {
        QCOMPARE(s.scalar(u"SELECT CAST(MIN(Protocol) AS TEXT) || CAST(MAX(Protocol) AS TEXT) FROM Comms"_s).toString(),
                 QString::number(protocol).repeated(2));
        // Processed in the unit of work that stored it, before the ACK (2:
        // taken, and reported as unreadable).
        const int mark = data.first().contains(u"hello"_s) ? 2 : 1;
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM Comms WHERE Processed = %1"_s.arg(mark)).toInt(),
                 s.rows());
    }
    // What reaches the operator: a burglary, shown; a SIA code with no
    // equivalent, shown as such; unreadable data, kept in Comms only.
    const QString pending = s.scalar(u"SELECT EventDesc FROM Pending WHERE AccNo = '1234' "
                                     "ORDER BY ID"_s).toString();
    const QString stored = data.value(0);
    if (stored.startsWith(u"181234E130"_s) || stored.contains(u"BA015"_s))
        QCOMPARE(pending, u"Area 01: Burglary Alarm - Zone 015"_s);
    else if (stored.contains(u"ZZ015"_s))
        QCOMPARE(pending, u"Unknown SIA event ZZ015"_s);
    else if (stored.contains(u"hello"_s))
        QCOMPARE(pending, QString());
    if (stored.contains(u"FA018"_s))
        QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM Pending"_s).toInt(), 4);
}

void TestDc09Listener::severalMessagesOnOneConnection()
{
    Station s;
    TcpPanel panel(s.listener->tcpPort());
    QByteArray burst;
    for (int i = 1; i <= 5; ++i)
        burst += message("ADM-CID", QByteArray::number(i).rightJustified(4, '0'), "0", "1234",
                         "#1234|1130 01 00" + QByteArray::number(i));
    burst += message("NULL", "0006", "0", "1234", {});
    // Sent in pieces that cut messages anywhere.
    for (qsizetype at = 0; at < burst.size(); at += 7) {
        panel.send(burst.mid(at, 7));
        QTest::qWait(1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 6, kAnswerMs);
    for (int i = 0; i < 6; ++i) {
        const dc09::Message got = readAnswer("\n" + panel.answers[i] + "\r");
        QCOMPARE(got.token, QByteArray("ACK"));
        QCOMPARE(got.sequence, QByteArray::number(i + 1).rightJustified(4, '0'));
    }
    QCOMPARE(s.rows(), 5);
    QCOMPARE(s.commsData().join(u' '),
             u"181234E13001001 181234E13001002 181234E13001003 181234E13001004 181234E13001005"_s);
}

void TestDc09Listener::siaMessagesAsPanelsSendThem_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("pending"); // EventDesc of every Pending row, in order
    QTest::addColumn<int>("history");         // History rows (logged, not prompted)
    QTest::newRow("zone name") << QByteArray("#1234|Nri1BA15^FRONT DOOR^")
                               << QStringList{u"Area 01: Burglary Alarm - Zone 015 (FRONT DOOR)"_s}
                               << 0;
    QTest::newRow("a real panel's restore with a name")
        << QByteArray("#1234|Nri0KR1^TAST. 001 ^") << QStringList() << 1;
    QTest::newRow("free text after the event") << QByteArray("#1234|NRR|AStart of dialler")
                                               << QStringList{u"System: System Reset"_s} << 0;
    QTest::newRow("burglary restore") << QByteArray("#1234|Nri1/BA015/BH015")
                                      << QStringList{u"Area 01: Burglary Alarm - Zone 015"_s} << 1;
    QByteArray twenty = "#1234|Nri1";
    QStringList twentyShown;
    for (int zone = 1; zone <= 20; ++zone) {
        twenty += "/BA" + QByteArray::number(zone).rightJustified(3, '0');
        twentyShown << u"Area 01: Burglary Alarm - Zone %1"_s.arg(zone, 3, 10, QLatin1Char('0'));
    }
    QTest::newRow("twenty events") << twenty << twentyShown << 0;
}

// SIA messages as real panels send them: names and text stay with their
// event and raise none of their own, restores are restores, and every event
// of a message is stored before its ACK.
void TestDc09Listener::siaMessagesAsPanelsSendThem()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, pending);
    QFETCH(int, history);
    Station s;
    TcpPanel panel(s.listener->tcpPort());
    panel.send(message("SIA-DCS", "0005", "1", "ABCD01", data, keyOf("1")));
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 1, kAnswerMs);
    QCOMPARE(tokenOf(panel.answers.first()), QByteArray("ACK"));
    QCOMPARE(s.commsData(), QStringList{u"[#1234|"_s + QString::fromLatin1(data.mid(6)) + u']'});
    QStringList shown;
    store::Statement q = s.store->database().exec(u"SELECT EventDesc FROM Pending ORDER BY ID"_s);
    while (q.next())
        shown << q.value(0).toString();
    QCOMPARE(shown, pending);
    QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM History"_s).toInt(), history);
}

void TestDc09Listener::repeatIsAcknowledgedAndStoredOnce_data()
{
    QTest::addColumn<bool>("udp");
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("tcp") << false << false;
    QTest::newRow("udp, encrypted (a fresh pad and timestamp)") << true << true;
}

// A panel that missed its ACK sends the message again (same sequence and
// data): answered again, stored once. A new sequence is a new event.
void TestDc09Listener::repeatIsAcknowledgedAndStoredOnce()
{
    QFETCH(bool, udp);
    QFETCH(bool, encrypted);
    Station s;
    const QByteArray prefix = encrypted ? "1" : "0";
    const QByteArray account = encrypted ? "ABCD01" : "1234";
    const auto send = [&](const QByteArray &sequence) {
        return message("ADM-CID", sequence, prefix, account, "#1234|1130 01 015", keyOf(prefix));
    };
    UdpPanel udpPanel;
    std::unique_ptr<TcpPanel> tcp;
    if (!udp)
        tcp = std::make_unique<TcpPanel>(s.listener->tcpPort());
    QList<QByteArray> *answers = udp ? &udpPanel.answers : &tcp->answers;
    const QList<QByteArray> sequences{"0042", "0042", "0042", "0043"};
    for (qsizetype i = 0; i < sequences.size(); ++i) {
        if (udp)
            udpPanel.send(s.listener->udpPort(), send(sequences[i]));
        else
            tcp->send(send(sequences[i]));
        QTRY_COMPARE_WITH_TIMEOUT(answers->size(), int(i + 1), kAnswerMs);
        QCOMPARE(tokenOf(answers->at(i)), QByteArray("ACK"));
    }
    QCOMPARE(s.rows(), 2);
    QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM Pending"_s).toInt(), 2);
}

// A captured message sent again within its time window: to a second DC-09
// link of the station, and after the program restarted. Acknowledged, so
// the sender stops, and never stored again.
void TestDc09Listener::replayIsKnownOnAnotherLinkAndAfterARestart()
{
    Station s;
    const QByteArray captured =
        message("ADM-CID", "0077", "1", "ABCD01", "#ABCD01|1130 01 015", keyOf("1"));
    const auto sendTo = [](Dc09Listener &listener, const QByteArray &bytes) {
        UdpPanel panel;
        panel.send(listener.udpPort(), bytes);
        if (!QTest::qWaitFor([&] { return !panel.answers.isEmpty(); }, kAnswerMs))
            return QByteArray("no answer");
        return tokenOf(panel.answers.first());
    };
    QCOMPARE(sendTo(*s.listener, captured), QByteArray("ACK"));
    QCOMPARE(s.rows(), 1);

    Dc09Listener second(s.store.dm());
    QVERIFY(second.open({std::nullopt, quint16(0), u"127.0.0.1"_s}));
    QCOMPARE(sendTo(second, captured), QByteArray("ACK"));
    QCOMPARE(s.rows(), 1);

    s.restart();
    QCOMPARE(sendTo(*s.listener, captured), QByteArray("ACK"));
    QCOMPARE(s.rows(), 1);
    QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM Pending"_s).toInt(), 1);
    // A new sequence is a new event.
    QCOMPARE(sendTo(*s.listener, message("ADM-CID", "0078", "1", "ABCD01", "#ABCD01|1130 01 015",
                                         keyOf("1"))),
             QByteArray("ACK"));
    QCOMPARE(s.rows(), 2);
}

// Line prefixes and accounts are hex numbers: a store edited before they
// were compared so may hold "0" and "00" for the same account number. The
// receiver cannot tell whose a message is, so it takes it for neither.
void TestDc09Listener::identityTwoRowsShareIsRefused()
{
    Station s;
    s.store->database().exec(
        u"INSERT INTO Transmitters (TxID, LinePrefix, TxAccount, AccountNo, AESKey, EncRequired, "
        "SuperviseMins) VALUES (99, '00', '01234', '5678', '', 0, 0)"_s);
    emit s.store->transmittersChanged();
    QVERIFY(s.messages.noticeKinds.contains(u"dc09.ambiguous"_s));
    TcpPanel panel(s.listener->tcpPort());
    panel.send(message("ADM-CID", "0001", "0", "1234", "#1234|1130 01 015"));
    panel.send(message("ADM-CID", "0002", "000", "001234", "#1234|1130 01 015"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 2, kAnswerMs);
    QCOMPARE(tokenOf(panel.answers[0]), QByteArray("DUH"));
    QCOMPARE(tokenOf(panel.answers[1]), QByteArray("DUH"));
    QCOMPARE(s.rows(), 0);

    // One removed: the other is taken, however its numbers are written.
    s.store->database().exec(u"DELETE FROM Transmitters WHERE TxID = 99"_s);
    emit s.store->transmittersChanged();
    panel.send(message("ADM-CID", "0003", "000", "001234", "#1234|1130 01 015"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 3, kAnswerMs);
    QCOMPARE(tokenOf(panel.answers[2]), QByteArray("ACK"));
    QCOMPARE(s.commsData(), QStringList{u"181234E13001015"_s});
}

namespace {
qint64 s_clockMs = 0;
qint64 fixedMs()
{
    return s_clockMs;
}
} // namespace

void TestDc09Listener::timestampsAroundClockChanges_data()
{
    QTest::addColumn<QByteArray>("zone"); // POSIX rules: no zone database needed
    QTest::addColumn<QDateTime>("utc");
    const QByteArray berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
    const QByteArray newYork = "EST5EDT,M3.2.0,M11.1.0";
    const auto utc = [](int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, 7), Qt::UTC);
    };
    // 02:00-03:00 local comes twice on the last Sunday of October.
    QTest::newRow("Berlin, repeated hour, first") << berlin << utc(2026, 10, 25, 0, 30);
    QTest::newRow("Berlin, repeated hour, second") << berlin << utc(2026, 10, 25, 1, 30);
    QTest::newRow("Berlin, after the skipped hour") << berlin << utc(2026, 3, 29, 1, 30);
    QTest::newRow("New York, repeated hour, first") << newYork << utc(2026, 11, 1, 5, 30);
    QTest::newRow("New York, repeated hour, second") << newYork << utc(2026, 11, 1, 6, 30);
    QTest::newRow("New York, after the skipped hour") << newYork << utc(2026, 3, 8, 7, 30);
}

// DC-09 timestamps are UTC: the receiver takes UTC from the clock without a
// trip through local time, which is ambiguous for an hour a year.
void TestDc09Listener::timestampsAroundClockChanges()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, utc);
    const QByteArray oldZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    tzset();
    s_clockMs = utc.toMSecsSinceEpoch() + 400;
    const core::SystemClock clock(fixedMs);
    core::setClock(&clock);
    const auto restore = qScopeGuard([&] {
        core::setClock(nullptr);
        if (hadZone)
            qputenv("TZ", oldZone);
        else
            qunsetenv("TZ");
        tzset();
    });
    QCOMPARE(core::nowUtc(), utc);
    QCOMPARE(core::now().toUTC(), utc);

    Station s;
    dc09::Outgoing out;
    out.token = "ADM-CID";
    out.sequence = "0101";
    out.receiver = "1";
    out.linePrefix = "1";
    out.account = "ABCD01";
    out.data = "#ABCD01|1130 01 015";
    out.timestamp = utc;
    UdpPanel panel;
    panel.send(s.listener->udpPort(), dc09::frame(dc09::body(out, keyOf("1"))));
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 1, kAnswerMs);
    const dc09::Parsed answer = dc09::parse(
        panel.answers.first(), utc, [](const QByteArray &, const QByteArray &) { return keyOf("1"); },
        dc09::Side::Transmitter);
    QCOMPARE(answer.message.token, QByteArray("ACK"));
    QCOMPARE(answer.message.timestamp.value_or(QDateTime()), utc);
    QCOMPARE(s.rows(), 1);
}

void TestDc09Listener::unknownTransmitterIsToldOnce()
{
    Station s;
    TcpPanel panel(s.listener->tcpPort());
    for (const char *sequence : {"0001", "0002", "0003"})
        panel.send(message("ADM-CID", sequence, "0", "777777", "#777777|1130 01 015"));
    panel.send(message("ADM-CID", "0001", "0", "888888", "#888888|1130 01 015"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 4, kAnswerMs);
    for (const QByteArray &answer : std::as_const(panel.answers))
        QCOMPARE(tokenOf(answer), QByteArray("DUH"));
    const QStringList &notices = s.messages.notices;
    QCOMPARE(notices.size(), 2);
    QVERIFY2(notices[0].contains(u"777777"_s), qPrintable(notices[0]));
    QVERIFY2(notices[1].contains(u"888888"_s), qPrintable(notices[1]));
    QCOMPARE(s.messages.noticeKinds, QStringList(2, u"dc09.unknown"_s));
    QVERIFY(s.messages.errors.isEmpty()); // no box on the alarm path
    QCOMPARE(s.rows(), 0);

    // Registered now: taken from the next message on.
    store::Transmitter t{0, u"0"_s, u"777777"_s, u"1234"_s, {}, false, 0};
    store::TransmitterStore(s.store->database()).insert(t);
    emit s.store->transmittersChanged();
    panel.send(message("ADM-CID", "0004", "0", "777777", "#777777|1130 01 015"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 5, kAnswerMs);
    QCOMPARE(tokenOf(panel.answers.last()), QByteArray("ACK"));
    QCOMPARE(s.rows(), 1);
}

// Anyone on the network can flood the port with messages of unregistered
// accounts: each is refused, the notice area counts them in one entry
// instead of growing, and a registered panel's alarm still goes through.
void TestDc09Listener::floodOfUnknownTransmittersLeavesAlarmsThrough()
{
    constexpr int kFlood = 10000;
    Station s;
    int refused = 0; // sent, or held back once the flooder had its share
    const auto count = [&](const QByteArray &answer) {
        if (answer.contains("\"DUH\""))
            ++refused;
    };
    QObject::connect(s.listener.get(), &Dc09Listener::answered, count);
    QObject::connect(s.listener.get(), &Dc09Listener::withheld, count);
    QList<QByteArray> flood;
    for (int i = 0; i < kFlood; ++i) {
        const QByteArray account = QByteArray::number(0x100000 + i, 16).toUpper();
        flood << message("ADM-CID", "0001", "0", account, "#" + account + "|1130 01 015");
    }
    // Sent in bursts the loopback buffer holds, the receiver reading between
    // them: the datagrams reach it rather than the kernel's floor.
    constexpr int kBurst = 50;
    const quint16 port = s.listener->udpPort();
    QUdpSocket flooder; // never reads its answers
    QVERIFY(flooder.bind(QHostAddress::LocalHost, 0));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kFlood; ++i) {
        flooder.writeDatagram(flood[i], QHostAddress::LocalHost, port);
        if (i % kBurst == kBurst - 1 && i != kFlood - 1)
            QCoreApplication::processEvents();
    }
    qInfo("flood of %d datagrams sent in %lld ms, %d refused so far", kFlood, clock.elapsed(),
          refused);

    // The panel repeats what gets no answer, as panels do.
    UdpPanel panel;
    qint64 ackedMs = -1;
    int attempts = 0;
    const QByteArray alarm = message("ADM-CID", "0042", "0", "1234", "#1234|1130 01 015");
    QObject::connect(&panel.socket, &QUdpSocket::readyRead, &panel.socket, [&] {
        if (ackedMs < 0 && !panel.answers.isEmpty())
            ackedMs = clock.elapsed();
    });
    QTimer repeat;
    QObject::connect(&repeat, &QTimer::timeout, [&] {
        ++attempts;
        panel.send(port, alarm);
    });
    clock.restart();
    ++attempts;
    panel.send(port, alarm);
    repeat.start(500);
    QTRY_VERIFY_WITH_TIMEOUT(!panel.answers.isEmpty(), kAnswerMs);
    repeat.stop();
    QCOMPARE(tokenOf(panel.answers.first()), QByteArray("ACK"));
    QCOMPARE(s.commsData(), {u"181234E13001015"_s}); // stored before its ACK, once
    qInfo("registered panel's alarm acknowledged %lld ms after it was first sent behind the "
          "flood (%d sent; %d unknown messages refused)",
          ackedMs, attempts, refused);
    QVERIFY(refused > core::Notices::kFloodSources);

    const auto &entries = core::notices().entries();
    QVERIFY(int(entries.size()) <= core::Notices::kMaxEntries);
    int summaries = 0, single = 0;
    for (const core::Notice &n : entries) {
        if (n.kind != u"dc09.unknown"_s)
            continue;
        if (n.summary) {
            ++summaries;
            QCOMPARE(n.source, u"*"_s);
            // Every refused account but the first few, each counted once.
            QCOMPARE(n.count, refused - core::Notices::kFloodSources);
        } else {
            ++single;
        }
    }
    QCOMPARE(summaries, 1);
    QCOMPARE(single, core::Notices::kFloodSources);
    QVERIFY(s.messages.errors.isEmpty());
}

// A peer sends megabytes of LF, each the start of a message that never
// ends, then link tests: the receiver never holds the event loop long (a
// second is ages), a panel on another connection is answered, and so is
// every link test once the bytes before it were read, though nothing
// arrives after them.
void TestDc09Listener::floodOfLineFeedsLeavesPanelsThrough()
{
    constexpr int kLinkTests = 2000;
    Station s;
    TcpPanel flooder(s.listener->tcpPort());
    QByteArray bytes(4 << 20, '\n');
    const QByteArray linkTest = message("NULL", "0001", "0", "1234", {});
    for (int i = 0; i < kLinkTests; ++i)
        bytes += linkTest;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, longestStall = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    ticks.start(5);
    flooder.send(bytes);
    TcpPanel panel(s.listener->tcpPort());
    panel.send(message("ADM-CID", "0042", "0", "1234", "#1234|1130 01 015"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 1, kAnswerMs);
    QCOMPARE(tokenOf(panel.answers.first()), QByteArray("ACK"));
    QTRY_COMPARE_WITH_TIMEOUT(flooder.answers.size(), kLinkTests, kAnswerMs);
    qInfo("%lld bytes of LF and %d link tests answered in %lld ms; the event loop waited %lld ms "
          "at most",
          qint64(4 << 20), kLinkTests, clock.elapsed(), longestStall);
    QVERIFY2(longestStall < 1000, qPrintable(QString::number(longestStall)));
    QCOMPARE(tokenOf(flooder.answers.last()), QByteArray("ACK"));
    QCOMPARE(s.rows(), 1);
}

// A connection that never sends, and one that trickles bytes without ever
// ending a message, are closed once the timeout runs out; a panel that
// keeps sending keeps its connection.
void TestDc09Listener::idleConnectionsAreClosed()
{
    constexpr int kTimeoutMs = 1000;
    Station s;
    s.listener->setIdleTimeoutMs(kTimeoutMs);
    const quint16 port = s.listener->tcpPort();
    TcpPanel idle(port);
    TcpPanel trickler(port);
    TcpPanel panel(port);
    trickler.send("\n");
    QTimer every;
    QObject::connect(&every, &QTimer::timeout, [&] {
        trickler.send("0");
        panel.send(message("NULL", "0001", "0", "1234", {}));
    });
    every.start(50);
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(idle.socket.state(), QAbstractSocket::UnconnectedState, kAnswerMs);
    QTRY_COMPARE_WITH_TIMEOUT(trickler.socket.state(), QAbstractSocket::UnconnectedState,
                              kAnswerMs);
    QVERIFY2(clock.elapsed() >= kTimeoutMs - 100, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(kTimeoutMs + 500);
    QCOMPARE(panel.socket.state(), QAbstractSocket::ConnectedState);
    QVERIFY(panel.answers.size() >= 10);
}

// 256 idle connections from one address: only its share is kept, and a
// panel from another address still connects and is answered.
void TestDc09Listener::onePeerCannotTakeEveryConnection()
{
    Station s;
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < Dc09Listener::kMaxConnections; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QVERIFY(socket->bind(QHostAddress(u"127.0.0.2"_s), 0));
        socket->connectToHost(QHostAddress::LocalHost, s.listener->tcpPort());
        idle.push_back(std::move(socket));
        if (i % 16 == 15)
            QCoreApplication::processEvents(); // the receiver accepts them
    }
    const auto count = [&](QAbstractSocket::SocketState state) {
        return int(std::count_if(idle.cbegin(), idle.cend(),
                                 [state](const auto &socket) { return socket->state() == state; }));
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        count(QAbstractSocket::ConnectedState) + count(QAbstractSocket::UnconnectedState) ==
                Dc09Listener::kMaxConnections &&
            count(QAbstractSocket::ConnectedState) == Dc09Listener::kMaxConnectionsPerPeer,
        kAnswerMs);

    TcpPanel panel(s.listener->tcpPort());
    panel.send(message("ADM-CID", "0042", "0", "1234", "#1234|1130 01 015"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 1, kAnswerMs);
    QCOMPARE(tokenOf(panel.answers.first()), QByteArray("ACK"));
    QCOMPARE(s.rows(), 1);
    QCOMPARE(count(QAbstractSocket::ConnectedState), Dc09Listener::kMaxConnectionsPerPeer);
}

void TestDc09Listener::answersAreNeverAnswered_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("udp");
    dc09::Message to;
    to.sequence = "0001";
    to.receiver = "1";
    to.linePrefix = "1";
    to.account = "ABCD01";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray ack = dc09::ack(to, {}, now);
    to.encrypted = true;
    const QByteArray encryptedAck = dc09::ack(to, keyOf("1"), now);
    QByteArray damagedAck = ack;
    damagedAck[2] = damagedAck[2] == '0' ? '1' : '0';
    // Shorter than the NAK it would get.
    QByteArray damagedNull = message("NULL", "0002", "0", "1234", {});
    damagedNull[2] = damagedNull[2] == '0' ? '1' : '0';
    QVERIFY(damagedNull.size() < dc09::nak(now).size());

    QTest::newRow("ack") << ack << true;
    QTest::newRow("ack on a stream") << ack << false;
    QTest::newRow("encrypted ack") << encryptedAck << true;
    QTest::newRow("nak") << dc09::nak(now) << true;
    QTest::newRow("nak on a stream") << dc09::nak(now) << false;
    QTest::newRow("duh") << dc09::duh(to) << true;
    QTest::newRow("ack with a bad crc") << damagedAck << true;
    QTest::newRow("ack with a bad crc on a stream") << damagedAck << false;
    QTest::newRow("empty datagram") << QByteArray() << true;
    QTest::newRow("lf cr") << QByteArray("\n\r") << true;
    QTest::newRow("not framed") << "\n" + QByteArray(200, 'x') + "\r" << true;
    QTest::newRow("damaged, shorter than a nak") << damagedNull << true;
}

// Another receiver's answers, and datagrams anyone could forge that are no
// message, get no answer: one forged datagram between two receivers would
// otherwise start an exchange that never ends. The panel's next message is
// answered as ever, and is the only one.
void TestDc09Listener::answersAreNeverAnswered()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, udp);
    Station s;
    int answered = 0;
    QObject::connect(s.listener.get(), &Dc09Listener::answered, [&] { ++answered; });
    const QByteArray next = message("NULL", "0099", "0", "1234", {});
    UdpPanel udpPanel;
    std::unique_ptr<TcpPanel> tcp;
    QList<QByteArray> *answers = &udpPanel.answers;
    if (udp) {
        udpPanel.send(s.listener->udpPort(), bytes);
        udpPanel.send(s.listener->udpPort(), next);
    } else {
        tcp = std::make_unique<TcpPanel>(s.listener->tcpPort());
        answers = &tcp->answers;
        tcp->send(bytes + next);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!answers->isEmpty(), kAnswerMs);
    QCOMPARE(answers->size(), 1);
    const dc09::Message got = readAnswer("\n" + answers->first() + "\r");
    QCOMPARE(got.token, QByteArray("ACK"));
    QCOMPARE(got.sequence, QByteArray("0099"));
    QCOMPARE(answered, 1);
    QVERIFY(s.messages.notices.isEmpty());
}

// A flood of damaged datagrams from one address (whose sender may be
// forged) gets a few refusals a second; another address still gets its
// own, and a registered panel behind the flooded address its ACK.
void TestDc09Listener::refusalsToOnePeerAreHeldBack()
{
    constexpr int kFlood = 200;
    Station s;
    int naks = 0, withheld = 0;
    QObject::connect(s.listener.get(), &Dc09Listener::answered,
                     [&](const QByteArray &answer) { naks += answer.contains("\"NAK\"") ? 1 : 0; });
    QObject::connect(s.listener.get(), &Dc09Listener::withheld, [&] { ++withheld; });
    QByteArray damaged = message("ADM-CID", "0001", "0", "1234", "#1234|1130 01 015");
    damaged[2] = damaged[2] == '0' ? '1' : '0';
    const quint16 port = s.listener->udpPort();
    UdpPanel flooder;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kFlood; ++i) {
        flooder.send(port, damaged);
        if (i % 50 == 49)
            QCoreApplication::processEvents(); // the kernel keeps them all
    }
    QTRY_COMPARE_WITH_TIMEOUT(naks + withheld, kFlood, kAnswerMs);
    const qint64 seconds = clock.elapsed() / 1000 + 1;
    QTRY_COMPARE_WITH_TIMEOUT(int(flooder.answers.size()), naks, kAnswerMs);
    qInfo("%d damaged datagrams in %lld ms: %d refused, %d held back", kFlood, clock.elapsed(),
          naks, withheld);
    QVERIFY(naks >= 1);
    QVERIFY2(naks <= Dc09Listener::kMaxRefusalsPerSecond * (seconds + 1),
             qPrintable(QString::number(naks)));

    UdpPanel other(QHostAddress(u"127.0.0.2"_s));
    other.send(port, damaged);
    QTRY_COMPARE_WITH_TIMEOUT(other.answers.size(), 1, kAnswerMs);
    QCOMPARE(tokenOf(other.answers.first()), QByteArray("NAK"));

    UdpPanel panel;
    panel.send(port, message("ADM-CID", "0002", "0", "1234", "#1234|1130 01 015"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 1, kAnswerMs);
    QCOMPARE(tokenOf(panel.answers.first()), QByteArray("ACK"));
    QCOMPARE(s.rows(), 1);
}

// Another program holds the store: no answer meanwhile (the panel repeats),
// and once it lets go the message is stored once and acknowledged, its
// repeats with it.
void TestDc09Listener::heldStoreIsNotAnsweredUntilStored()
{
    Station s;
    TcpPanel panel(s.listener->tcpPort());
    const QByteArray alarm = message("ADM-CID", "0007", "0", "1234", "#1234|1130 01 015");
    {
        ForeignWriteLock lock(s.store->storePath());
        QVERIFY(lock.isHeld());
        panel.send(alarm);
        QTest::qWait(500);
        panel.send(alarm); // the panel's repeat
        QTest::qWait(500);
        QCOMPARE(panel.answers.size(), 0);
        QVERIFY(s.listener->queued() >= 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 2, kAnswerMs);
    for (const QByteArray &answer : std::as_const(panel.answers))
        QCOMPARE(tokenOf(answer), QByteArray("ACK"));
    QCOMPARE(s.rows(), 1);
}

// A supervised transmitter that falls silent: one communication failure
// (350) for its account, however long it stays silent, and one restore when
// it reports again (a link test is enough).
void TestDc09Listener::silentTransmitterFailsOnceAndRestores()
{
    Station s;
    store::Transmitter t{0, u"9"_s, u"5EC0"_s, u"1234"_s, {}, false, 1};
    store::TransmitterStore(s.store->database()).insert(t);
    emit s.store->transmittersChanged();
    // Its "minute": long enough for a loaded machine to answer well within it.
    s.listener->setSuperviseMinuteMs(1500);
    s.listener->setSuperviseTickMs(20);
    UdpPanel panel;
    const auto linkTest = [&](const QByteArray &sequence) {
        panel.send(s.listener->udpPort(), message("NULL", sequence, "9", "5EC0", {}));
    };
    linkTest("0001");
    QTRY_COMPARE_WITH_TIMEOUT(panel.answers.size(), 1, kAnswerMs);
    QCOMPARE(s.listener->transmittersOnline(), 1);
    const QString failed = u"SELECT COUNT(*) FROM Comms WHERE Data = '181234E35000000'"_s;
    const QString restored = u"SELECT COUNT(*) FROM Comms WHERE Data = '181234R35000000'"_s;
    QTRY_COMPARE_WITH_TIMEOUT(s.scalar(failed).toInt(), 1, kAnswerMs);
    QCOMPARE(s.listener->transmittersOnline(), 0);
    QCOMPARE(s.scalar(u"SELECT EventCode FROM Pending WHERE AccNo = '1234'"_s).toInt(), 350);
    QTest::qWait(3200); // silent for two more intervals
    QCOMPARE(s.scalar(failed).toInt(), 1);
    QCOMPARE(s.scalar(restored).toInt(), 0);

    linkTest("0002");
    QTRY_COMPARE_WITH_TIMEOUT(s.scalar(restored).toInt(), 1, kAnswerMs);
    QCOMPARE(s.scalar(failed).toInt(), 1);
    QCOMPARE(s.listener->transmittersOnline(), 1);
    QCOMPARE(s.scalar(u"SELECT COUNT(*) FROM Comms WHERE Processed = 1"_s).toInt(), 2);
}

// The communication failure of a silent transmitter waits for a held store;
// a receiver closed meanwhile (its settings changed) does not take it along:
// nobody would ever send it again.
void TestDc09Listener::linkFailureOutlivesItsReceiver()
{
    Station s;
    store::Transmitter t{0, u"9"_s, u"5EC0"_s, u"1234"_s, {}, false, 1};
    store::TransmitterStore(s.store->database()).insert(t);
    emit s.store->transmittersChanged();
    s.listener->setSuperviseMinuteMs(300);
    s.listener->setSuperviseTickMs(20);
    const QString failed = u"SELECT COUNT(*) FROM Comms WHERE Data = '181234E35000000'"_s;
    {
        ForeignWriteLock lock(s.store->storePath());
        QVERIFY(lock.isHeld());
        QTRY_VERIFY_WITH_TIMEOUT(s.listener->queued() >= 1, kAnswerMs);
        s.listener.reset();
    }
    QTRY_COMPARE_WITH_TIMEOUT(s.scalar(failed).toInt(), 1, kAnswerMs);
}

void TestDc09Listener::optionsFromTheLinkList_data()
{
    QTest::addColumn<QString>("tcp");
    QTest::addColumn<QString>("udp");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("both") << u"9000"_s << u"9001"_s << u""_s << true;
    QTest::newRow("tcp only, every interface") << u"9000"_s << u""_s << u"any"_s << true;
    QTest::newRow("udp only, one address") << u""_s << u"9001"_s << u"192.0.2.7"_s << true;
    QTest::newRow("neither") << u""_s << u""_s << u""_s << false;
    QTest::newRow("port 0") << u"0"_s << u""_s << u""_s << false;
    QTest::newRow("port too high") << u"70000"_s << u""_s << u""_s << false;
    QTest::newRow("not a number") << u""_s << u"x1"_s << u""_s << false;
    QTest::newRow("not an address") << u"9000"_s << u""_s << u"no.such.host"_s << false;
}

void TestDc09Listener::optionsFromTheLinkList()
{
    QFETCH(QString, tcp);
    QFETCH(QString, udp);
    QFETCH(QString, address);
    QFETCH(bool, valid);
    LinkSettings link{QString::fromLatin1(kDc09Kind), {}};
    if (!tcp.isEmpty())
        link.values.insert(u"TCP Port"_s, tcp);
    if (!udp.isEmpty())
        link.values.insert(u"UDP Port"_s, udp);
    if (!address.isEmpty())
        link.values.insert(u"Listen Address"_s, address);
    const Dc09OptionsResult result = dc09Options(link);
    QCOMPARE(result.options.has_value(), valid);
    QCOMPARE(result.error.isEmpty(), valid);
    if (valid) {
        QCOMPARE(result.options->tcpPort.value_or(0), quint16(tcp.toUInt()));
        QCOMPARE(result.options->udpPort.value_or(0), quint16(udp.toUInt()));
        QCOMPARE(result.options->tcpPort.has_value(), !tcp.isEmpty());
        // Written back as read.
        QCOMPARE(dc09Options(toSettings(*result.options)).options->tcpPort, result.options->tcpPort);
    }
}

QTEST_GUILESS_MAIN(TestDc09Listener)
#include "tst_dc09listener.moc"
