// The receiver link on real loopback sockets with a real store in a temporary
// folder: framing, acknowledgement, the Comms rows, the frame log and the
// receiver watchdog.
#include "pipeline/receiverlink.h"
#include "core/clock.h"
#include "core/notices.h"
#include "store/errors.h"
#include "core/events.h"
#include "store/schema.h"
#include "store/tdmod.h"
#include "support/floodpeer.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"
#include "tools/rxsim/framesource.h"
#include "tools/rxsim/rxsimulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <memory>

using namespace pipeline;
using namespace Qt::StringLiterals;

namespace {

// Each test builds a Fixture, which holds a temporary store, a ReceiverLink listening on a free
// loopback port, and fakes that record what the link tells the console, the operator and the
// store's notify target. The test then drives the link either through Client sockets sending
// DC4-terminated frames or by calling its frame handler and watchdog tick directly. Results are
// read back as ACK bytes counted on each client, Comms rows queried in ID order, lines of the CRLF
// frame log, and raised notices. A FixedClock installed in init makes stored times and log lines
// predictable. init also moves the current directory into a fresh temporary folder, so each test's
// frame log starts absent. Store contention is staged with ForeignWriteLock, an aborting trigger,
// or a unit of work the test holds itself.
const QByteArray kF5 = "5011 181234E13001015XY";
const QByteArray kFS = "S011[#1234|Nri1/BA01]";
// Twenty bytes with '@' at index 15; onlineMarking shows that one space fewer, or a copy cut to 16
// bytes, no longer marks the receiver online.
const QByteArray kHeartbeat = QByteArray("1011") + QByteArray(11, ' ') + '@' + QByteArray(4, ' ');
// DC4 ends every frame; the link answers each completed frame, even an empty one, with a single
// ACK byte (0x06).
constexpr char kDC4 = '\x14';

// Appends DC4 after each entry, so framed({a, {}}) gives a, DC4, DC4: an empty entry becomes an
// empty frame of its own.
QByteArray framed(const QList<QByteArray> &frames)
{
    QByteArray out;
    for (const QByteArray &f : frames)
        out += f + kDC4;
    return out;
}

// Group and other permission bits; a file's permissions ANDed with this equal no permissions only
// when group and others have no access at all.
const QFileDevice::Permissions kOthersAndGroup =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Keeps the last text set for each panel and counts refreshes; tests read panel 0 for the
// connection status and panel 3 for the receiver status, which stays empty until the link sets it.
class FakeConsole : public LinkConsole
{
public:
    void setStatusText(int panel, const QString &text) override { texts[panel] = text; }
    void RefreshStatusAndCounts() override { ++refreshes; }
    QHash<int, QString> texts;
    int refreshes = 0;
};

// Set as the store's notify target; it records the row id of each new-Comms event and consumes it,
// passing any other event on to QObject.
class EventSink : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == core::NewCommsEventType) {
            ids.append(static_cast<core::RowEvent *>(e)->id());
            return true;
        }
        return QObject::event(e);
    }
    QList<int> ids;
};

// Installed by init so the link stamps rows and log lines with one fixed instant; its time of day
// ends in 05:03, which the log test looks for.
class FixedClock : public core::Clock
{
public:
    QDateTime now() const override { return at; }
    QDateTime at{QDate(2013, 12, 8), QTime(14, 5, 3)};
};

// The receiver's end of one connection.
class Client
{
public:
    // Collects every byte the link sends back; connecting is asynchronous, so tests call
    // connected() before relying on the socket.
    explicit Client(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket,
                         [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    // The readyRead lambda captures this, so a copy would leave the slot bound to the original
    // object.
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    bool connected() { return socket.waitForConnected(5000); }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // Counts only ACK bytes; any other byte stays in received but is ignored here.
    int acks() const { return int(received.count('\x06')); }

    QTcpSocket socket;
    QByteArray received;
};

// One Comms row as read back by Fixture::rows, in the column order of its query.
struct Row
{
    int id = 0;
    QDateTime at;
    int rxNo = 0;
    int lineNo = 0;
    int protocol = 0;
    QString data;
};

// A link listening on a free loopback port over a fresh store.
struct Fixture
{
    // The notify target is set before the link exists, so no new-row event is missed. Port "0"
    // lets the system pick a free port, which port() reads back. A link that cannot listen aborts
    // the whole run rather than one test.
    Fixture()
    {
        store->setNotifyTarget(&notes);
        link = std::make_unique<ReceiverLink>(store.dm(), console);
        if (!link->open(u"0"_s))
            qFatal("the receiver link does not listen");
    }
    quint16 port() const { return link->serverPort(); }
    // Everything the operator was told, in boxes or in the notice area.
    QStringList told() const { return messages.all() + messages.notices; }

    // Reads the table straight from the database, ordered by ID, so the list follows insertion
    // order; times go through the store's own conversion so they compare equal to the clock's
    // value.
    QList<Row> rows()
    {
        store::Statement q = store->database().exec(
            u"SELECT ID, DateTime, RxNo, LineNo, Protocol, Data FROM Comms ORDER BY ID"_s);
        QList<Row> out;
        while (q.next()) {
            out.append({q.value(0).toInt(), store::dateTimeFromStored(q.value(1)),
                        q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                        q.value(5).toString()});
        }
        return out;
    }
    // Only the Data column in ID order, the form most tests compare against.
    QStringList data()
    {
        QStringList out;
        for (const Row &r : rows())
            out << r.data;
        return out;
    }

    // Declared before link, so it is destroyed after the link that was built on its data module.
    TempStore store;
    RecordingMessages messages;
    // Alarm notices raised: each sounds the station's beep.
    QSignalSpy alarms{&core::notices(), &core::Notices::alarmRaised};
    // The link takes the console at construction; declared earlier, it outlives the link.
    FakeConsole console;
    EventSink notes;
    std::unique_ptr<ReceiverLink> link;
};

// Makes the store refuse Comms posts, as it does when it cannot number them.
// The store refuses every new Comms row until the trigger is dropped again.
void refuseComms(store::TDMod &dm, bool on)
{
    // Creates or drops a BEFORE INSERT trigger that aborts with 'Comms refused', so calls must
    // alternate between on and off.
    testengine::exec(dm.database(), on ? u"CREATE TRIGGER RefuseComms BEFORE INSERT ON Comms "
                            "BEGIN SELECT RAISE(ABORT, 'Comms refused'); END"_s
                          : u"DROP TRIGGER RefuseComms"_s);
}

// Returns the log's lines without their CRLF endings. A missing file gives no lines, and text not
// ending in CRLF gives a single marker line so size checks fail visibly. For example, "a\r\nb\r\n"
// loses its last CRLF and splits into two lines.
QStringList logLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (!text.endsWith(u"\r\n"_s))
        return {u"(no CR LF at the end)"_s};
    text.chop(2);
    return text.split(u"\r\n"_s);
}

} // namespace

// Each slot runs between init and cleanup, so every test gets its own working directory and the
// fixed clock.
class TestReceiverLink : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void framing_data();
    void framing();
    void eventFrameRow_data();
    void eventFrameRow();
    void onlineMarking_data();
    void onlineMarking();
    void unreadableNumbers_data();
    void unreadableNumbers();

    void logOffWritesNothing();
    void logAppendsToExistingFile();
    void newLogIsPrivate();
    void unwritableLogCostsNoFrame();

    void watchdogReportsSilenceOnce();
    void typeSFramesDoNotKeepReceiverOnline();
    void startArmsWatchdog();

    void closingStopsAckAndStoring();
    void lockedStoreWaitsInOrder();
    void framesDuringStoreWaitFollowInOrder();
    void offlineNoticeWhileStoreHeld();
    void refusedRowsRaiseOneNotice();
    void framesBehindUnstoredOneWait();
    void repeatsAreKnownOnEveryConnection();
    void peerThatDoesNotReadIsClosed();
    void givesWayToUnitOfWorkBelow();

    void connectionsHaveOwnBuffers();
    void overlongRunIsDropped();
    void openRefusesBadPorts_data();
    void openRefusesBadPorts();
    void closeEndsConnections();

    void simulatorRun_data();
    void simulatorRun();

private:
    // A fresh temporary directory per test, made current by init; the frame log is written here.
    std::unique_ptr<QTemporaryDir> m_cwd;
    QString m_oldCwd;
    FixedClock m_clock;
};

void TestReceiverLink::init()
{
    // The frame log goes to the current directory.
    m_oldCwd = QDir::currentPath();
    m_cwd = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_cwd->path()));
    // Installed before any Fixture is built, so every row and log line uses m_clock.at.
    core::setClock(&m_clock);
}

void TestReceiverLink::cleanup()
{
    // The old directory is restored before the temporary one is deleted, so the folder being
    // removed is no longer the current directory.
    core::setClock(nullptr);
    QDir::setCurrent(m_oldCwd);
    m_cwd.reset();
}

void TestReceiverLink::framing_data()
{
    // Each row splits input into chunks sent one at a time; acksAfter holds the running ACK total
    // after each chunk, and data holds the expected Data column.
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<int>>("acksAfter"); // acknowledgements after each chunk
    QTest::addColumn<QStringList>("data");

    const QString d5 = u"181234E13001015"_s, dS = u"[#1234|Nri1/BA01]"_s;
    QTest::newRow("two frames in one read")
        << QList<QByteArray>{framed({kF5, kFS})} << QList<int>{2} << QStringList{d5, dS};
    // The first chunk ends mid-frame, so no ACK comes until the second brings the DC4: totals 0,
    // then 1.
    QTest::newRow("frame split across reads") << QList<QByteArray>{"5011 1812", "34E13001015XY\x14"}
                                              << QList<int>{0, 1} << QStringList{d5};
    QTest::newRow("DC4 in a read of its own")
        << QList<QByteArray>{kF5, "\x14"} << QList<int>{0, 1} << QStringList{d5};
    // The first chunk completes kF5 and starts kFS, giving one ACK; the second ends kFS, bringing
    // the total to 2.
    QTest::newRow("a frame and a half, then the rest")
        << QList<QByteArray>{kF5 + "\x14S011[#12", "34|Nri1/BA01]\x14"} << QList<int>{1, 2}
        << QStringList{d5, dS};
    // An empty frame, an unknown type or a heartbeat is answered but stores no row.
    QTest::newRow("empty frame") << QList<QByteArray>{"\x14"} << QList<int>{1} << QStringList{};
    QTest::newRow("unknown type") << QList<QByteArray>{"X011 181234E13001015\x14"} << QList<int>{1}
                                  << QStringList{};
    QTest::newRow("heartbeat") << QList<QByteArray>{framed({kHeartbeat})} << QList<int>{1}
                               << QStringList{};

    QList<QByteArray> many;
    QStringList manyData;
    // Messages differ in the four digits after 18 (i = 7 gives 181007E13001015), so any reordering
    // shows up in the comparison.
    for (int i = 0; i < 50; ++i) {
        const QByteArray message = "18" + QByteArray::number(1000 + i) + "E13001015";
        many << "5011 " + message;
        manyData << QString::fromLatin1(message);
    }
    QTest::newRow("fifty frames in one write")
        << QList<QByteArray>{framed(many)} << QList<int>{50} << manyData;
}

void TestReceiverLink::framing()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<int>, acksAfter);
    QFETCH(QStringList, data);

    Fixture f;
    QSignalSpy reads(f.link.get(), &ReceiverLink::received);
    Client c(f.port());
    QVERIFY(c.connected());
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        // Waits until the link reports a read before sending the next chunk, so chunks arrive as
        // separate reads, as each row describes.
        const qsizetype before = reads.count();
        c.send(chunks.at(i));
        QTRY_VERIFY(reads.count() > before);
        // Intermediate totals are checked after a short pause; the final total is waited for below
        // instead.
        if (i + 1 < chunks.size()) {
            QTest::qWait(20);
            QCOMPARE(c.acks(), acksAfter.at(i));
        }
    }
    QTRY_COMPARE(c.acks(), acksAfter.last());
    QCOMPARE(f.data(), data);
    // Nothing reaches the operator for any of these inputs.
    QCOMPARE(f.told(), QStringList());
}

void TestReceiverLink::eventFrameRow_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("rxNo");
    QTest::addColumn<int>("lineNo");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("data");

    // kF5 is 22 bytes; the stored data is the 15 characters from position 5, so XY is dropped.
    QTest::newRow("type 5, characters after position 20 dropped")
        << kF5 << 1 << 1 << 1 << u"181234E13001015"_s;
    // Positions 1 and 2 give the receiver, 99, and position 3 the line, 9; the '-' at position 4
    // stores the same data as a space.
    QTest::newRow("type 5, receiver 99 line 9")
        << QByteArray("5999-181234E13001015") << 99 << 9 << 1 << u"181234E13001015"_s;
    // A message shorter than 15 characters is stored as it is: 1812.
    QTest::newRow("type 5, short message") << QByteArray("5021 1812") << 2 << 1 << 1 << u"1812"_s;
    QTest::newRow("type S, data from the bracket") << kFS << 1 << 1 << 2 << u"[#1234|Nri1/BA01]"_s;
    // With no '[' the whole frame, type and numbers included, becomes the data.
    QTest::newRow("type S without bracket keeps the whole frame")
        << QByteArray("S031 #1234 BA01") << 3 << 1 << 2 << u"S031 #1234 BA01"_s;
    // Data taken from the bracket is cut to 30 characters.
    QTest::newRow("type S data cut to 30") << QByteArray("S011[#1234|Nri1/BA01 and a long text")
                                           << 1 << 1 << 2 << u"[#1234|Nri1/BA01 and a long te"_s;
    // The bracket sits at offset 264, past the first 255 bytes, so it is not found; the whole
    // frame is taken and cut to 30, which gives S011 plus 26 a's.
    QTest::newRow("type S, bracket beyond 255 is cut off")
        << QByteArray("S011") + QByteArray(260, 'a') + "[#1234]" << 1 << 1 << 2
        << u"S011"_s + QString(26, u'a');
    // Bytes are decoded as Latin-1, so 0xE9 becomes é.
    QTest::newRow("Latin-1 characters")
        << QByteArray("S011[\xe9t\xe9]") << 1 << 1 << 2 << u"[\u00e9t\u00e9]"_s;
}

void TestReceiverLink::eventFrameRow()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, rxNo);
    QFETCH(int, lineNo);
    QFETCH(int, protocol);
    QFETCH(QString, data);

    Fixture f;
    QSignalSpy tx(f.link.get(), &ReceiverLink::transmitted);
    Client c(f.port());
    QVERIFY(c.connected());
    c.send(framed({frame}));
    QTRY_COMPARE(c.acks(), 1);
    // Exactly one byte comes back, the ACK, and transmitted fires once for the answered frame.
    QCOMPARE(c.received, QByteArray("\x06"));
    QCOMPARE(tx.count(), 1);

    const QList<Row> rows = f.rows();
    QCOMPARE(rows.size(), 1);
    // The stored time comes from the fixed clock, not the system.
    QCOMPARE(rows[0].at, m_clock.at);
    QCOMPARE(rows[0].rxNo, rxNo);
    QCOMPARE(rows[0].lineNo, lineNo);
    QCOMPARE(rows[0].protocol, protocol);
    QCOMPARE(rows[0].data, data);
    // Announced once, after the commit.
    QTRY_COMPARE(f.notes.ids, QList<int>{rows[0].id});
    // The link leaves the shared Comms dataset browsing, not in insert or edit.
    QCOMPARE(f.store->tbComms->state(), store::Dataset::State::Browse);
}

void TestReceiverLink::onlineMarking_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("online");

    QTest::newRow("heartbeat") << kHeartbeat << true;
    QTest::newRow("heartbeat, characters after 20 not examined") << kHeartbeat + "XYZ" << true;
    QTest::newRow("heartbeat one space short")
        << QByteArray("1011") + QByteArray(10, ' ') + '@' + QByteArray(4, ' ') << false;
    QTest::newRow("heartbeat cut short") << kHeartbeat.left(16) << false;
    QTest::newRow("type 1 alone") << QByteArray("1") << false;
    QTest::newRow("type 5") << kF5 << true;
    // Marking online does not depend on the receiver number being readable.
    QTest::newRow("type 5 with unreadable receiver number")
        << QByteArray("5x1 181234E13001015") << true;
    // Type S frames never mark the receiver online.
    QTest::newRow("type S") << kFS << false;
}

void TestReceiverLink::onlineMarking()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, online);

    Fixture f;
    // Ten ticks take the watchdog from its starting 99 down to 89, so a frame that marks online
    // shows as a reset to 99.
    for (int i = 0; i < 10; ++i)
        f.link->TickTmrTimer();
    Client c(f.port());
    QVERIFY(c.connected());
    c.send(framed({frame}));
    QTRY_COMPARE(c.acks(), 1);
    QCOMPARE(f.link->ReceiverWatchdog(), online ? 99 : 89);
    // Panel 3 is written only when the receiver is marked online; otherwise it stays empty.
    QCOMPARE(f.console.texts.value(3), online ? u"Receiver: Online"_s : QString());
}

void TestReceiverLink::unreadableNumbers_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("error");

    // Positions 1 and 2 are read as one integer, and the error text quotes them as read.
    QTest::newRow("type 5 receiver")
        << QByteArray("5x1 181234E13001015") << u"'x1' is not a valid integer value"_s;
    QTest::newRow("type S line") << QByteArray("S01x[#1234|Nri1/BA01]")
                                 << u"'x' is not a valid integer value"_s;
    // A blank inside the field is not skipped: ' 1' is refused.
    QTest::newRow("blank in the receiver number")
        << QByteArray("5 11 181234E13001015") << u"' 1' is not a valid integer value"_s;
    // A lone type byte leaves an empty number field.
    QTest::newRow("type 5 alone") << QByteArray("5") << u"'' is not a valid integer value"_s;
}

void TestReceiverLink::unreadableNumbers()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, error);

    Fixture f;
    Client c(f.port());
    QVERIFY(c.connected());
    // The frame after it is handled all the same.
    c.send(framed({frame, kFS}));
    QTRY_COMPARE(c.acks(), 2);
    // The bad frame still gets its ACK but no row, and one notice of kind frame.invalid quotes the
    // field.
    QCOMPARE(f.data(), QStringList{u"[#1234|Nri1/BA01]"_s});
    QCOMPARE(f.messages.notices, QStringList{error});
    QCOMPARE(f.messages.noticeKinds, QStringList{u"frame.invalid"_s});
    QCOMPARE(f.store->tbComms->state(), store::Dataset::State::Browse);
}

void TestReceiverLink::newLogIsPrivate()
{
    Fixture f;
    f.link->setLogReceiverMessages(true);
    // Called directly, without a socket; the first logged frame creates the file.
    f.link->HandleReceiverFrame(kF5);
    QVERIFY(QFile::exists(f.link->logFileName()));
    QCOMPARE(QFile::permissions(f.link->logFileName()) & kOthersAndGroup, QFileDevice::Permissions());
    QCOMPARE(f.told(), QStringList());
}

void TestReceiverLink::logOffWritesNothing()
{
    Fixture f;
    QVERIFY(!f.link->LogReceiverMessages());
    Client c(f.port());
    QVERIFY(c.connected());
    // Three frames, the last one empty, and three ACKs.
    c.send(framed({kF5, kHeartbeat, {}}));
    QTRY_COMPARE(c.acks(), 3);
    QVERIFY(!QFile::exists(f.link->logFileName()));
    // No file of any kind appears in the working directory, not only the log.
    QVERIFY(QDir::current().entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

void TestReceiverLink::logAppendsToExistingFile()
{
    {
        // A log left from before, with read access granted to others.
        QFile earlier(u"RxWinsock_Log.TXT"_s);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier line\r\n");
        QVERIFY(earlier.setPermissions(earlier.permissions() | QFileDevice::ReadOther));
    }
    Fixture f;
    f.link->setLogReceiverMessages(true);
    // Made this user's alone, as a new log is.
    QCOMPARE(QFile::permissions(u"RxWinsock_Log.TXT"_s) & kOthersAndGroup, QFileDevice::Permissions());
    Client c(f.port());
    QVERIFY(c.connected());
    // 305 bytes, which are logged cut to their first 255.
    const QByteArray longFrame = "S011[" + QByteArray(300, 'L');
    // kF5, an empty frame and the long one: three ACKs and three appended lines.
    c.send(framed({kF5, {}, longFrame}));
    QTRY_COMPARE(c.acks(), 3);

    const QStringList lines = logLines(QDir::current().filePath(u"RxWinsock_Log.TXT"_s));
    // The earlier line stays first, followed by one line per frame.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], u"earlier line"_s);
    const QStringList frames{QString::fromLatin1(kF5), QString(),
                             QString::fromLatin1(longFrame.left(255))};
    // The program's short date, whatever the system's own looks like.
    const QString date = u"12/8/2013"_s;
    // Each line is the date, a space, the time, ' -- ' and the frame.
    for (int i = 0; i < 3; ++i) {
        const QString &line = lines[i + 1];
        QVERIFY2(line.startsWith(date + u' '), qPrintable(line));
        QVERIFY2(line.endsWith(u" -- "_s + frames[i]), qPrintable(line));
        // The time of day, without a zone name.
        const QString time = line.mid(date.size() + 1).section(u" -- "_s, 0, 0);
        // The minutes and seconds of the fixed clock are present whether the time is shown in 12-
        // or 24-hour form.
        QVERIFY2(time.contains(u"05:03"_s), qPrintable(time));
        QVERIFY2(!time.contains(QTimeZone::systemTimeZone().abbreviation(m_clock.at)),
                 qPrintable(time));
    }

    // Switched off: nothing more is written.
    f.link->setLogReceiverMessages(false);
    // After logging is switched off, the frame is still answered.
    c.send(framed({kFS}));
    QTRY_COMPARE(c.acks(), 4);
    QCOMPARE(logLines(u"RxWinsock_Log.TXT"_s).size(), 4);
}

void TestReceiverLink::unwritableLogCostsNoFrame()
{
    // A directory under the log's name makes opening the log fail.
    QVERIFY(QDir().mkdir(u"RxWinsock_Log.TXT"_s));
    Fixture f;
    f.link->setLogReceiverMessages(true);
    Client c(f.port());
    QVERIFY(c.connected());
    c.send(framed({kF5, kFS, kHeartbeat}));
    QTRY_COMPARE(c.acks(), 3);
    // kF5 and kFS are stored; the heartbeat stores nothing but is still answered.
    QCOMPARE(f.rows().size(), 2);
    QCOMPARE(f.messages.noticeKinds, QStringList{u"log.write"_s});
    QVERIFY2(f.messages.notices[0].contains(u"RxWinsock_Log.TXT"_s),
             qPrintable(f.messages.notices[0]));
    // The notice is kept under kind log.write and key port; count 1 means it was raised once.
    const core::Notice *notice = core::notices().find(u"log.write"_s, u"port"_s);
    QVERIFY(notice);
    QCOMPARE(notice->count, 1);

    // Still failing: the one notice stands, told once.
    c.send(framed({kF5}));
    QTRY_COMPARE(c.acks(), 4);
    QCOMPARE(f.messages.notices.size(), 1);
    QCOMPARE(core::notices().find(u"log.write"_s, u"port"_s)->count, 1);

    // Writable again: resolved. Failing again: a new run of failures is news.
    QVERIFY(QDir().rmdir(u"RxWinsock_Log.TXT"_s));
    c.send(framed({kFS}));
    QTRY_COMPARE(c.acks(), 5);
    // One line only: the file was created again, holding just this frame.
    QCOMPARE(logLines(u"RxWinsock_Log.TXT"_s).size(), 1);
    QVERIFY(core::notices().find(u"log.write"_s, u"port"_s)->resolved);
    QVERIFY(QFile::remove(u"RxWinsock_Log.TXT"_s));
    QVERIFY(QDir().mkdir(u"RxWinsock_Log.TXT"_s));
    c.send(framed({kFS}));
    QTRY_COMPARE(c.acks(), 6);
    QCOMPARE(f.messages.notices.size(), 2);
    QVERIFY(!core::notices().find(u"log.write"_s, u"port"_s)->resolved);
    // Rows from all five type 5 and type S frames were stored, whether logging failed or not.
    QCOMPARE(f.rows().size(), 5);
}

void TestReceiverLink::watchdogReportsSilenceOnce()
{
    Fixture f;
    // Starting from 99, 98 ticks leave 1: not yet offline.
    for (int i = 0; i < 98; ++i)
        f.link->TickTmrTimer();
    QCOMPARE(f.link->ReceiverWatchdog(), 1);
    QCOMPARE(f.alarms.count(), 0);
    QCOMPARE(f.told(), QStringList());

    // The 99th tick reaches 0, giving the offline status, one alarm beep and one Alarm-level
    // notice.
    f.link->TickTmrTimer();
    QCOMPARE(f.link->ReceiverWatchdog(), 0);
    QCOMPARE(f.console.texts.value(3), u"Receiver: Offline"_s);
    QCOMPARE(f.alarms.count(), 1);
    QCOMPARE(f.messages.notices, QStringList{u"Rovask Alarm Receiver is Offline !"_s});
    QCOMPARE(f.messages.noticeKinds, QStringList{u"receiver.offline"_s});
    const core::Notice *offline = core::notices().find(u"receiver.offline"_s, u"port"_s);
    QVERIFY(offline);
    QCOMPARE(offline->level, core::NoticeLevel::Alarm);

    // Nothing more while the counter stays at 0.
    for (int i = 0; i < 300; ++i)
        f.link->TickTmrTimer();
    QCOMPARE(f.alarms.count(), 1);
    QCOMPARE(f.messages.notices.size(), 1);
    QCOMPARE(core::notices().find(u"receiver.offline"_s, u"port"_s)->count, 1);

    // A heartbeat brings it back, resolves the notice and gives a full 99
    // seconds again; the next silence is news again.
    f.link->HandleReceiverFrame(kHeartbeat);
    QCOMPARE(f.console.texts.value(3), u"Receiver: Online"_s);
    QCOMPARE(f.link->ReceiverWatchdog(), 99);
    QVERIFY(core::notices().find(u"receiver.offline"_s, u"port"_s)->resolved);
    // Again 98 ticks stay quiet, and the 99th raises a second alarm and a fresh unresolved notice.
    for (int i = 0; i < 98; ++i)
        f.link->TickTmrTimer();
    QCOMPARE(f.alarms.count(), 1);
    f.link->TickTmrTimer();
    QCOMPARE(f.console.texts.value(3), u"Receiver: Offline"_s);
    QCOMPARE(f.alarms.count(), 2);
    QCOMPARE(f.messages.notices.size(), 2);
    QVERIFY(!core::notices().find(u"receiver.offline"_s, u"port"_s)->resolved);
}

void TestReceiverLink::typeSFramesDoNotKeepReceiverOnline()
{
    Fixture f;
    // Each S frame is stored, but the watchdog is not reset, so 99 ticks still reach 0.
    for (int i = 0; i < 99; ++i) {
        f.link->HandleReceiverFrame(kFS);
        f.link->TickTmrTimer();
    }
    QCOMPARE(f.console.texts.value(3), u"Receiver: Offline"_s);
    QCOMPARE(f.alarms.count(), 1);
    QCOMPARE(f.rows().size(), 99);
}

void TestReceiverLink::startArmsWatchdog()
{
    Fixture f;
    // The timer stays idle until start().
    QVERIFY(!f.link->TickTmr()->isActive());
    // A tick before start lowers the counter to 98; start() puts it back to 99 and arms a
    // one-second timer.
    f.link->TickTmrTimer();
    f.link->start();
    QCOMPARE(f.link->ReceiverWatchdog(), 99);
    QVERIFY(f.link->TickTmr()->isActive());
    QCOMPARE(f.link->TickTmr()->interval(), 1000);
    // A tick to 98, then a type 5 frame resets the counter to 99 without stopping the timer.
    f.link->TickTmrTimer();
    f.link->HandleReceiverFrame(kF5);
    QCOMPARE(f.link->ReceiverWatchdog(), 99);
    QVERIFY(f.link->TickTmr()->isActive());
}

void TestReceiverLink::closingStopsAckAndStoring()
{
    Fixture f;
    f.link->setLogReceiverMessages(true);
    Client c(f.port());
    QVERIFY(c.connected());
    // Set after connecting and before any frame arrives.
    f.store->setAppClosing();
    c.send(framed({kF5, kHeartbeat, kFS, {}}));
    // Still logged.
    QTRY_COMPARE(logLines(u"RxWinsock_Log.TXT"_s).size(), 4);
    // A short wait lets any late ACK or row arrive: there is none, and panel 3 stays untouched
    // even though kF5 and the heartbeat would mark online.
    QTest::qWait(50);
    QCOMPARE(c.acks(), 0);
    QCOMPARE(f.rows().size(), 0);
    QCOMPARE(f.console.texts.value(3), QString());
}

void TestReceiverLink::lockedStoreWaitsInOrder()
{
    Fixture f;
    f.link->setLogReceiverMessages(true);
    Client c(f.port());
    QVERIFY(c.connected());
    // Another connection holds the store's write lock while the link tries to store.
    ForeignWriteLock lock(f.store->storePath());
    QVERIFY(lock.isHeld());

    // Nothing is acknowledged while the store is held, not even the heartbeat
    // behind the frame: the receiver matches ACKs to frames in order. After
    // five seconds the operator is told; the link itself never waits.
    const QByteArray second = "5011 181234E13001016";
    c.send(framed({kF5}));
    // The second type 5 frame is split across the writes at 300 ms and 600 ms, its first half
    // riding behind the heartbeat.
    QTimer::singleShot(300, [&] { c.send(framed({kHeartbeat}) + second.left(10)); });
    QTimer::singleShot(600, [&] { c.send(second.mid(10) + kDC4); });
    // Allows up to 15 s for the store.busy notice to appear.
    QTRY_COMPARE_WITH_TIMEOUT(f.messages.notices.size(), 1, 15000);
    QCOMPARE(f.messages.noticeKinds, QStringList{u"store.busy"_s});
    QVERIFY2(f.messages.notices[0].startsWith(u"Received alarms are waiting"_s),
             qPrintable(f.messages.notices[0]));
    QCOMPARE(c.acks(), 0);
    QCOMPARE(f.rows().size(), 0);
    QCOMPARE(f.store->tbComms->state(), store::Dataset::State::Browse);

    // Released: everything is taken in the order it came, each answered once.
    lock.release();
    // Three ACKs follow: kF5, the heartbeat and the second frame, in that order.
    QTRY_COMPARE(c.acks(), 3);
    QCOMPARE(f.data(), (QStringList{u"181234E13001015"_s, u"181234E13001016"_s}));
    QCOMPARE(logLines(u"RxWinsock_Log.TXT"_s).size(), 3);
    // A further pause shows no second ACK for any frame and no second notice.
    QTest::qWait(100);
    QCOMPARE(c.acks(), 3);
    QCOMPARE(f.messages.notices.size(), 1);
    // The busy notice is kept under an empty key.
    QVERIFY(core::notices().find(u"store.busy"_s, QString())->resolved);
}

void TestReceiverLink::framesDuringStoreWaitFollowInOrder()
{
    Fixture f;
    // 98 ticks leave the watchdog at 1, so one more tick takes it offline during the wait.
    for (int i = 0; i < 98; ++i)
        f.link->TickTmrTimer();
    Client a(f.port());
    Client b(f.port());
    QVERIFY(a.connected());
    QVERIFY(b.connected());
    ForeignWriteLock lock(f.store->storePath());
    QVERIFY(lock.isHeld());

    // A's frame waits for the store, and what comes in meanwhile waits its
    // turn. The offline notice (type S frames do not re-arm the watchdog)
    // is raised meanwhile and holds nothing up.
    a.send(framed({"S011[#0001|Nri1/BA01]"}));
    QTest::qWait(100);
    // Ticked while A's frame still waits for the store.
    f.link->TickTmrTimer();
    QCOMPARE(f.messages.noticeKinds, QStringList{u"receiver.offline"_s});
    b.send(framed({"S021[#0002|Nri1/BA01]"}));
    // The pauses keep the arrival order A, B, A.
    QTest::qWait(300);
    a.send(framed({"S011[#0003|Nri1/BA01]"}));
    QTest::qWait(600);
    QCOMPARE(a.acks() + b.acks(), 0);
    QCOMPARE(f.rows().size(), 0);

    lock.release();
    QTRY_COMPARE_WITH_TIMEOUT(a.acks() + b.acks(), 3, 15000);
    // Two ACKs go to A and one to B, and the rows follow arrival order across both connections.
    QCOMPARE(a.acks(), 2);
    QCOMPARE(b.acks(), 1);
    QCOMPARE(f.data(),
             (QStringList{u"[#0001|Nri1/BA01]"_s, u"[#0002|Nri1/BA01]"_s, u"[#0003|Nri1/BA01]"_s}));
    // The whole wait stays around one second, well short of the busy notice, so only the offline
    // kind is expected.
    QCOMPARE(f.messages.noticeKinds, QStringList{u"receiver.offline"_s});
    QCOMPARE(f.store->tbComms->state(), store::Dataset::State::Browse);
    // In a fresh store the ids run 1, 2, 3 and are announced in that order.
    QTRY_COMPARE(f.notes.ids, (QList<int>{1, 2, 3}));
}

void TestReceiverLink::offlineNoticeWhileStoreHeld()
{
    Fixture f;
    for (int i = 0; i < 98; ++i)
        f.link->TickTmrTimer();
    Client c(f.port());
    QVERIFY(c.connected());
    ForeignWriteLock lock(f.store->storePath());
    QVERIFY(lock.isHeld());

    // The watchdog runs out while a frame and a heartbeat wait for the
    // store: one beep and one notice. The store released, both are answered,
    // the receiver is online again and the notice resolved.
    c.send(framed({"S011[#0001|Nri1/BA01]", kHeartbeat}));
    QTest::qWait(100);
    // The counter goes from 1 to 0 while the frame and the heartbeat wait.
    f.link->TickTmrTimer();
    QCOMPARE(f.alarms.count(), 1);
    QCOMPARE(f.console.texts.value(3), u"Receiver: Offline"_s);
    QCOMPARE(f.messages.notices, QStringList{u"Rovask Alarm Receiver is Offline !"_s});
    QCOMPARE(c.acks(), 0);
    lock.release();
    // Once stored, the heartbeat behind the S frame marks the receiver online again and resolves
    // the notice.
    QTRY_COMPARE_WITH_TIMEOUT(c.acks(), 2, 15000);
    QCOMPARE(f.console.texts.value(3), u"Receiver: Online"_s);
    QVERIFY(core::notices().find(u"receiver.offline"_s, u"port"_s)->resolved);
    QCOMPARE(f.data(), QStringList{u"[#0001|Nri1/BA01]"_s});

    // The next silence is reported as before.
    for (int i = 0; i < 99; ++i)
        f.link->TickTmrTimer();
    QCOMPARE(f.alarms.count(), 2);
    QCOMPARE(f.messages.notices.size(), 2);
}

void TestReceiverLink::refusedRowsRaiseOneNotice()
{
    Fixture f;
    f.link->setLogReceiverMessages(true);
    // Every Comms insert now aborts.
    refuseComms(f.store.dm(), true);
    Client c(f.port());
    QVERIFY(c.connected());

    c.send(framed({kF5}));
    // The trigger's message reaches the operator in the store.failed notice.
    QTRY_COMPARE(f.messages.noticeKinds, QStringList{u"store.failed"_s});
    QVERIFY2(f.messages.notices[0].contains(u"Comms refused"_s), qPrintable(f.messages.notices[0]));
    // The receiver repeats while the row is refused: the repeat is known as
    // one, the heartbeat behind it waits its turn, and nothing is told twice.
    QTest::qWait(600);
    // kF5 again, a copy of the refused frame, with a heartbeat behind it; neither is answered
    // while the trigger stays.
    c.send(framed({kF5, kHeartbeat}));
    QTest::qWait(500);
    QCOMPARE(c.acks(), 0);
    QCOMPARE(f.rows().size(), 0);

    refuseComms(f.store.dm(), false);
    // Two ACKs: one for kF5 and its repeat taken together, one for the heartbeat; a pause confirms
    // no third.
    QTRY_COMPARE(c.acks(), 2);
    QTest::qWait(100);
    QCOMPARE(c.acks(), 2);
    QCOMPARE(f.data(), QStringList{u"181234E13001015"_s});
    QCOMPARE(f.messages.notices.size(), 1);
    QVERIFY(core::notices().find(u"store.failed"_s, QString())->resolved);
    // Three log lines: kF5, its repeat and the heartbeat.
    QCOMPARE(logLines(u"RxWinsock_Log.TXT"_s).size(), 3);
    QCOMPARE(f.store->tbComms->state(), store::Dataset::State::Browse);
    // Only the row that was finally stored is announced.
    QTRY_COMPARE(f.notes.ids, QList<int>{f.rows()[0].id});
}

void TestReceiverLink::framesBehindUnstoredOneWait()
{
    // The receiver matches ACKs to its frames in order: an ACK for the
    // second frame would be taken for the first, unstored one.
    Fixture f;
    f.link->setLogReceiverMessages(true);
    refuseComms(f.store.dm(), true);
    Client c(f.port());
    QVERIFY(c.connected());
    // Two type 5 frames around a heartbeat, differing in their last digit.
    const QList<QByteArray> burst{"5011 181234E13001011", kHeartbeat, "5011 181234E13001012"};
    c.send(framed(burst));
    QTRY_COMPARE(f.messages.noticeKinds, QStringList{u"store.failed"_s});
    QTest::qWait(300);
    QCOMPARE(c.acks(), 0);
    QCOMPARE(f.rows().size(), 0);
    // Only the first frame has been logged; the two behind it wait without being taken yet.
    QCOMPARE(logLines(u"RxWinsock_Log.TXT"_s).size(), 1);

    refuseComms(f.store.dm(), false);
    // Once the trigger is dropped, all three frames are answered and both type 5 frames are stored
    // in order, with the notice told once.
    QTRY_COMPARE(c.acks(), 3);
    QCOMPARE(f.data(), (QStringList{u"181234E13001011"_s, u"181234E13001012"_s}));
    QCOMPARE(f.messages.notices.size(), 1);
}

void TestReceiverLink::repeatsAreKnownOnEveryConnection()
{
    // Two receivers that wait for each ACK repeat their frames while the
    // store is held; each frame is stored once and answered once.
    Fixture f;
    Client a(f.port());
    Client b(f.port());
    QVERIFY(a.connected());
    QVERIFY(b.connected());
    ForeignWriteLock lock(f.store->storePath());
    QVERIFY(lock.isHeld());
    // Frames from receivers 1 and 2, told apart by their last digit.
    const QByteArray fa = "5011 181234E13001021", fb = "5021 181234E13001022";
    a.send(framed({fa}));
    b.send(framed({fb}));
    // Copies are sent at 700, 1400 and 2100 ms, all before the lock is released at 2500 ms.
    for (int i = 1; i <= 3; ++i) {
        QTimer::singleShot(i * 700, [&] {
            a.send(framed({fa}));
            b.send(framed({fb}));
        });
    }
    QTimer::singleShot(2500, [&] { lock.release(); });
    QTRY_COMPARE_WITH_TIMEOUT(a.acks() + b.acks(), 2, 15000);
    // Extra time for any stray ACK to a repeat to arrive.
    QTest::qWait(500);
    QCOMPARE(a.acks(), 1);
    QCOMPARE(b.acks(), 1);
    QCOMPARE(f.data(), (QStringList{u"181234E13001021"_s, u"181234E13001022"_s}));

    // A copy sent soon after its frame is a second frame of a stream, and a
    // copy sent after the ACK is a new report: both are stored.
    a.send(framed({fa, fa}));
    // Two copies in one write give two ACKs, for a total of 3.
    QTRY_COMPARE(a.acks(), 3);
    a.send(framed({fa}));
    QTRY_COMPARE(a.acks(), 4);
    // Rows: 2 from the first part, 2 from the pair and 1 from the later copy, giving 5.
    QCOMPARE(f.rows().size(), 5);
}

void TestReceiverLink::peerThatDoesNotReadIsClosed()
{
    Fixture f;
    // A peer that sends DC4s and never reads its ACKs, with a small receive
    // window so that they pile up on our side soon.
    FloodPeer flood(f.port());
    QVERIFY(flood.connected());
    Client c(f.port());
    QVERIFY(c.connected());

    // 16 KiB of DC4, each an empty frame answered with an ACK the peer never reads.
    const QByteArray block(16 * 1024, kDC4);
    bool closed = false;
    QElapsedTimer t;
    t.start();
    // Floods until a send fails, which marks the connection as closed by the link, or until a
    // minute has passed.
    for (int round = 1; !closed && t.elapsed() < 60000; ++round) {
        const qint64 n = flood.send(block);
        closed = n < 0;
        // Backs off longer when nothing could be written.
        QTest::qWait(n <= 0 ? 20 : 1);
        // Every 64 rounds, the ordinary client must still get its heartbeat answered.
        if (round % 64 == 0) {
            // Another receiver is served meanwhile.
            const int before = c.acks();
            c.send(framed({kHeartbeat}));
            QTRY_COMPARE(c.acks(), before + 1);
        }
    }
    QVERIFY2(closed, "the connection that does not read stayed open");
    const int before = c.acks();
    c.send(framed({kF5}));
    QTRY_COMPARE(c.acks(), before + 1);
    // Only kF5 produced a row; empty frames and heartbeats store nothing.
    QCOMPARE(f.data(), QStringList{u"181234E13001015"_s});
}

void TestReceiverLink::givesWayToUnitOfWorkBelow()
{
    Fixture f;
    Client c(f.port());
    QVERIFY(c.connected());

    // Another handler holds the store and dispatches events (a wait, a box):
    // a row stored now would go with its unit of work, here rolled back.
    {
        // The test itself opens a unit of work and takes the write lock, as a handler below the
        // link would.
        store::WriteScope scope(f.store->database());
        f.store->database().ensureWriteLock();
        c.send(framed({kF5, kHeartbeat}));
        QTest::qWait(300);
        QCOMPARE(c.acks(), 0);
    }
    // When the scope ends, both frames are taken and answered, and the row is stored on its own.
    QTRY_COMPARE(c.acks(), 2);
    QCOMPARE(f.data(), QStringList{u"181234E13001015"_s});

    // Another handler is building a Comms row outside any unit of work: ours
    // does not wait for it, and leaves it as it was, neither posted nor lost.
    f.store->tbComms->insert();
    f.store->tbComms->field(u"Data"_s).setValue(u"built elsewhere"_s);
    c.send(framed({kFS}));
    QTRY_COMPARE(c.acks(), 3);
    QCOMPARE(f.data(), (QStringList{u"181234E13001015"_s, u"[#1234|Nri1/BA01]"_s}));
    // The dataset is still in Insert, with its value untouched.
    QCOMPARE(f.store->tbComms->state(), store::Dataset::State::Insert);
    QCOMPARE(f.store->tbComms->field(u"Data"_s).value().toString(), u"built elsewhere"_s);
    // Posting it afterwards adds the third row.
    f.store->tbComms->post();
    QCOMPARE(f.data(),
             (QStringList{u"181234E13001015"_s, u"[#1234|Nri1/BA01]"_s, u"built elsewhere"_s}));
    QCOMPARE(f.told(), QStringList());
}

void TestReceiverLink::connectionsHaveOwnBuffers()
{
    Fixture f;
    // No receiver is reported before any connection.
    QCOMPARE(f.link->ReceiverConnected(), false);
    QSignalSpy reads(f.link.get(), &ReceiverLink::received);
    // Sends the bytes and waits until the link reports a read, so each piece arrives separately.
    auto settle = [&](Client &c, const QByteArray &bytes) {
        const qsizetype before = reads.count();
        c.send(bytes);
        QTRY_VERIFY(reads.count() > before);
    };
    auto a = std::make_unique<Client>(f.port());
    auto b = std::make_unique<Client>(f.port());
    QVERIFY(a->connected());
    QVERIFY(b->connected());
    QTRY_VERIFY(f.link->ReceiverConnected());
    // Panel 0 shows the receiving status while a connection is open.
    QCOMPARE(f.console.texts.value(0), u"Status: Receiving Data..."_s);
    QVERIFY(f.console.refreshes > 0);

    // Halves from two connections interleave; each is joined only with its own connection's bytes.
    settle(*a, "5011 1812");
    settle(*b, "S021[#00");
    settle(*a, "34E13001015\x14");
    settle(*b, "02|Nri1/BA01]\x14");
    QTRY_COMPARE(a->acks(), 1);
    QTRY_COMPARE(b->acks(), 1);
    const QList<Row> rows = f.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].data, u"181234E13001015"_s);
    QCOMPARE(rows[0].rxNo, 1);
    QCOMPARE(rows[1].data, u"[#0002|Nri1/BA01]"_s);
    // rxNo comes from each frame: 1 and 2.
    QCOMPARE(rows[1].rxNo, 2);

    // One receiver gone, the other still connected.
    a.reset();
    QTest::qWait(50);
    QVERIFY(f.link->ReceiverConnected());
    QCOMPARE(f.console.texts.value(0), u"Status: Receiving Data..."_s);

    // A complete frame sent just before the close is still stored; the
    // half frame after it goes with the connection.
    b->send(framed({"5031 181234E13001016"}) + "5031 18");
    b->socket.disconnectFromHost();
    QTRY_VERIFY(!f.link->ReceiverConnected());
    QCOMPARE(f.console.texts.value(0), u"Status: Monitoring..."_s);
    // Three rows: the complete frame arrived before the close.
    QTRY_COMPARE(f.rows().size(), 3);

    Client c(f.port());
    QVERIFY(c.connected());
    c.send(framed({"5041 181234E13001017"}));
    QTRY_COMPARE(c.acks(), 1);
    QCOMPARE(f.data().last(), u"181234E13001017"_s);
    // A new connection starts with an empty buffer, so the dropped half frame does not prefix it.
    QCOMPARE(f.rows().last().rxNo, 4);
}

void TestReceiverLink::overlongRunIsDropped()
{
    Fixture f;
    f.link->setLogReceiverMessages(true);
    auto c = std::make_unique<Client>(f.port());
    QVERIFY(c->connected());

    // Exactly 64 KiB is still one (unknown) frame.
    c->send(QByteArray(ReceiverLink::kMaxBufferedBytes, 'x') + kDC4);
    // The run is answered as one frame of unknown type, with no row.
    QTRY_COMPARE(c->acks(), 1);

    // More may have swallowed a frame, and the receiver would take the next
    // ACK for it: the connection ends, with nothing after the run answered.
    for (int i = 0; i < 9; ++i)
        c->send(QByteArray(8 * 1024, 'y'));
    c->send(framed({"5011 181234E13001011", "5011 181234E13001012"}));
    QTRY_COMPARE_WITH_TIMEOUT(c->socket.state(), QAbstractSocket::UnconnectedState, 10000);
    // Only the ACK for the first run arrives; neither frame sent after the overlong run is stored.
    QCOMPARE(c->acks(), 1);
    QCOMPARE(f.rows().size(), 0);

    // The receiver repeats both on its next connection.
    c = std::make_unique<Client>(f.port());
    QVERIFY(c->connected());
    c->send(framed({"5011 181234E13001011", "5011 181234E13001012"}));
    QTRY_COMPARE(c->acks(), 2);
    QCOMPARE(f.data(), (QStringList{u"181234E13001011"_s, u"181234E13001012"_s}));

    // Four lines: the 64 KiB frame, the drop note and the two repeated frames.
    const QStringList lines = logLines(u"RxWinsock_Log.TXT"_s);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[1].contains(u"without DC4 dropped"_s), qPrintable(lines[1]));
    // The dropped run is only logged; the operator is told nothing.
    QCOMPARE(f.told(), QStringList());
}

void TestReceiverLink::openRefusesBadPorts_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("not a number") << u"abc"_s;
    QTest::newRow("out of range") << u"70000"_s;
    QTest::newRow("negative") << u"-1"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("in use") << u"in use"_s;
}

void TestReceiverLink::openRefusesBadPorts()
{
    QFETCH(QString, port);
    // Holds a port, so 'in use' names one that is already taken.
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::Any, 0));
    if (port == u"in use"_s)
        port = QString::number(other.serverPort());

    Fixture f;
    // A receiver is connected on the working port before the failed open.
    const quint16 before = f.port();
    Client c(before);
    QVERIFY(c.connected());
    QTRY_VERIFY(f.link->ReceiverConnected());
    QVERIFY(!f.link->open(port));
    QCOMPARE(f.messages.noticeKinds, QStringList{u"link.open"_s});
    QVERIFY2(f.messages.notices[0].contains(port), qPrintable(f.messages.notices[0]));
    // The port in use goes on listening, its receiver still connected.
    QVERIFY(f.link->isListening());
    QCOMPARE(f.link->serverPort(), before);
    // port() still reports the setting that opened it, "0".
    QCOMPARE(f.link->port(), u"0"_s);
    c.send(framed({kF5}));
    QTRY_COMPARE(c.acks(), 1);

    // A good port: opened first, then the old one closes.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::Any, 0));
    const quint16 nextPort = probe.serverPort();
    const QString next = QString::number(nextPort);
    probe.close();
    // The new port opens first; then the old listener and its connection close.
    QVERIFY(f.link->open(next));
    QVERIFY(core::notices().find(u"link.open"_s, u"port"_s)->resolved);
    QCOMPARE(f.link->serverPort(), nextPort);
    QCOMPARE(f.link->port(), next);
    QTRY_COMPARE(c.socket.state(), QAbstractSocket::UnconnectedState);
    Client late(before);
    // Nothing listens on the old port any more.
    QVERIFY(!late.socket.waitForConnected(1000));
    Client fresh(f.port());
    QVERIFY(fresh.connected());
}

void TestReceiverLink::closeEndsConnections()
{
    Fixture f;
    Client c(f.port());
    QVERIFY(c.connected());
    QTRY_VERIFY(f.link->ReceiverConnected());
    c.send(framed({kF5}));
    QTRY_COMPARE(c.acks(), 1);
    f.link->close();
    // close() ends listening and every connection at once, and resets the status panel.
    QVERIFY(!f.link->isListening());
    QVERIFY(!f.link->ReceiverConnected());
    QCOMPARE(f.console.texts.value(0), u"Status: Monitoring..."_s);
    QTRY_COMPARE(c.socket.state(), QAbstractSocket::UnconnectedState);
    Client late(f.port());
    // The closed link no longer accepts connections.
    QVERIFY(!late.socket.waitForConnected(1000));
}

void TestReceiverLink::simulatorRun_data()
{
    QTest::addColumn<bool>("pipelined");
    QTest::newRow("waiting for each ACK") << false;
    QTest::newRow("pipelined") << true;
}

void TestReceiverLink::simulatorRun()
{
    QFETCH(bool, pipelined);
    Fixture f;
    rxsim::GeneratorOptions generator;
    generator.count = 200;
    // 200 generated event frames.
    const QList<QByteArray> frames = rxsim::generateEventFrames(generator);
    QCOMPARE(frames.size(), 200);

    rxsim::SimulatorOptions options;
    options.port = f.port();
    options.pipelined = pipelined;
    options.maxRepeats = 0; // a missing ACK ends the run
    // Long enough that a slow run is not counted as a missing ACK.
    options.ackTimeoutMs = 20000;
    rxsim::RxSimulator simulator(options, frames);
    const rxsim::RunSummary summary = simulator.run();
    // On failure, the simulator's summary is printed.
    QVERIFY2(summary.allAcknowledged(), qPrintable(simulator.summaryLines().join(u'\n')));
    QCOMPARE(summary.acknowledged, 200);
    QCOMPARE(summary.unexpectedAcks, 0);
    QCOMPARE(summary.otherBytes, 0);

    QStringList expected;
    for (const QByteArray &frame : frames)
        expected << QString::fromLatin1(frame.mid(5, 15));
    QCOMPARE(f.data(), expected);
    // Every row is announced once, in the same order as the rows' ids.
    QTRY_COMPARE(f.notes.ids.size(), 200);
    QList<int> ids;
    for (const Row &r : f.rows())
        ids << r.id;
    QCOMPARE(f.notes.ids, ids);
}

// Runs under a QCoreApplication, whose event loop serves the sockets, timers and posted events
// without a GUI.
QTEST_GUILESS_MAIN(TestReceiverLink)
#include "tst_receiverlink.moc"
