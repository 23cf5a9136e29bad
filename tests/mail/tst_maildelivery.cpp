// Outbox delivery against a real SMTP server on 127.0.0.1: what arrives over
// plain SMTP, STARTTLS and implicit TLS, the refused certificates, the
// unreachable server and its one box, incomplete settings, the provider
// presets, and the console staying responsive while a server is slow.
#include "mail/maildelivery.h"
#include "mail/mailmessage.h"
#include "mail/presets.h"
#include "support/smtptestserver.h"
#include "core/events.h"
#include "store/tdmod.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using mail::TlsMode;

namespace {

// Delivers queued Outbox rows through mail::MailDelivery to a local SMTP server and checks what
// arrives there, what each row's Status becomes and which error boxes appear. MailStation ties a
// store, a MailDelivery and a settings value together. Posting an Outbox row raises a new-mail
// event that event() hands to OnWM_NewEmailMsg, and each statusRecorded signal is appended to
// recorded and errors, which the tests poll with QTRY. ModalMessages is installed as
// core::messages() in init() and detached in cleanup(); its whileOpen hook runs inside the first
// error box, so the tests can act while that box is open. SmtpTestServer reports each received
// message as a JSON object.
const QString kUser = u"station@alarm.example"_s;
// Holds a space and a non-ASCII letter, so the successful logins below show such a password passes
// authentication intact.
const QString kPassword = u"s3cret pässword"_s;
const QString kSender = u"alerts@alarm.example"_s;
const QString kConnectError =
    u"Enable to connect to SMTP Server - Please check that your anti-virus software will "
    "allow outbound traffic on port %1"_s;

// Messages whose error box can stay open: the hook runs while it is "on screen".
class ModalMessages : public RecordingMessages
{
public:
    // Records the box first, so the hook and later checks see it in errors.
    void error(const QString &text) override
    {
        RecordingMessages::error(text);
        // std::exchange empties whileOpen before calling the old hook. The hook therefore runs for
        // the first box only, and a box raised inside the hook does not run it again.
        if (whileOpen)
            std::exchange(whileOpen, {})(text);
    }
    // Set per test and cleared in cleanup(). While it runs, QTest waits spin the event loop as a
    // modal box would, so delivery goes on "behind" the box.
    std::function<void(const QString &)> whileOpen;
};

// The data module, the delivery and the main window's part: new-mail events
// go to OnWM_NewEmailMsg with the settings as they stand. Given another
// station, it is a second console on that one's store (on the server): its
// own program folder, data module and connection.
class MailStation : public QObject
{
public:
    // m_dm is declared after m_store, m_folder and m_other but before delivery. So openBeside can
    // use m_folder, and delivery is built on an already chosen data module.
    explicit MailStation(const mail::SmtpClientOptions &options, const QString &host = {},
                         MailStation *sameStore = nullptr)
        : m_dm(sameStore ? openBeside(*sameStore) : ownStore()), delivery(*m_dm, options)
    {
        // Makes the store send its new-mail events to this station's event().
        m_dm->setNotifyTarget(this);
        // The host defaults to empty, which the incomplete-settings tests use as a missing host.
        settings = {u"2000"_s, host, kUser, kPassword, kSender};
        // The source reads the member each time it is asked, so tests that assign st.settings
        // after construction affect later deliveries.
        delivery.setSettingsSource([this] { return settings; });
        // recorded and errors grow together, one entry per statusRecorded, in signal order.
        connect(&delivery, &mail::MailDelivery::statusRecorded, this,
                [this](int id, int status, const QString &error) {
                    recorded << qMakePair(id, status);
                    errors << error;
                });
    }

    store::TDMod &dm() { return *m_dm; }

    // Inserts a pending row (Status 0) and posts it. With this station as notify target, the post
    // raises the new-mail event that starts delivery. Returns the ID the store assigned on post.
    int queue(const QString &recipients, const QString &subject, const QString &siteDetails,
              const QString &message)
    {
        store::Table &o = *m_dm->tbOutbox;
        o.insert();
        o.field(u"MsgDateTime"_s).setValue(QDateTime::currentDateTime());
        o.field(u"Recipients"_s).setValue(recipients);
        o.field(u"Subject"_s).setValue(subject);
        o.field(u"SiteDetails"_s).setValue(siteDetails);
        o.field(u"Message"_s).setValue(message);
        o.field(u"Status"_s).setValue(0);
        o.post();
        return o.field(u"ID"_s).asInteger();
    }
    int queueDefault()
    {
        return queue(u"kh1@site.example"_s, u"Acc No 0001 - Site"_s, u"Site"_s, u"Alarm"_s);
    }
    // Queued without this program's new-mail event: the test hands the
    // events out itself.
    int queueQuietly(const QString &subject)
    {
        // Without a notify target the post raises no event. The target is restored right after, so
        // later rows notify again.
        m_dm->setNotifyTarget(nullptr);
        const int id = queue(u"kh1@site.example"_s, subject, u"Site"_s, u"Alarm"_s);
        m_dm->setNotifyTarget(this);
        return id;
    }

    // Reads Status straight from the database rather than from the table buffer; returns -1 when
    // no row has that ID.
    int status(int id)
    {
        store::Statement q = m_dm->database().exec(u"SELECT Status FROM Outbox WHERE ID = ?"_s, {id});
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Only new-mail events are handled. The row's origin (this program, or OtherProgram) goes to
    // OnWM_NewEmailMsg with the settings as they stand at that moment.
    bool event(QEvent *e) override
    {
        if (e->type() != core::NewMailEventType)
            return QObject::event(e);
        const auto *row = static_cast<core::RowEvent *>(e);
        delivery.OnWM_NewEmailMsg(row->id(), settings, row->origin());
        return true;
    }

private:
    // A fresh temporary store per station, owned by m_store.
    store::TDMod *ownStore()
    {
        m_store = std::make_unique<TempStore>();
        return &m_store->dm();
    }
    // A second data module with its own program folder (m_folder), pointed at the other station's
    // store location. A failed open aborts the run, since nothing shared can be tested without it.
    store::TDMod *openBeside(MailStation &other)
    {
        m_other = std::make_unique<store::TDMod>(m_folder.path());
        m_other->PrepareAlias();
        m_other->setStoreLocation(other.dm().storeLocation());
        if (!m_other->OpenStore())
            qFatal("the second console did not open the store");
        return m_other.get();
    }

    std::unique_ptr<TempStore> m_store;
    QTemporaryDir m_folder;
    std::unique_ptr<store::TDMod> m_other;
    // Points into either m_store or m_other, whichever the constructor chose.
    store::TDMod *m_dm;

public:
    mail::MailDelivery delivery;
    mail::CommSettings settings;
    // Pairs of (Outbox ID, status) in the order delivery reported them; 1 means sent and 2 means
    // failed.
    QList<QPair<int, int>> recorded;
    QStringList errors;
};

// The server's backend that holds an e-mail's lock, or 0.
qint64 lockHolder(testengine::OtherConnection &db, int outboxId)
{
    // Looks for a granted advisory lock with classid 7414 and objid equal to the Outbox ID.
    // scalar() yields no value when no row matches, and toLongLong turns that into 0.
    return db
        .scalar(u"SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND classid = 7414 "
                "AND objid = %1 AND granted"_s.arg(outboxId))
        .toLongLong();
}

// Posts an event that opens an error box right behind the first new-mail
// event, so the box comes up while that e-mail is on its way.
class BoxBehindFirstMail : public QObject
{
public:
    // Filters the station's events so it can see the first new-mail event before the station
    // handles it.
    explicit BoxBehindFirstMail(QObject *station) { station->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // m_posted limits this to the first new-mail event.
        if (e->type() == core::NewMailEventType && !m_posted) {
            m_posted = true;
            // Queued, the call runs only after the current new-mail event has been handled. The
            // box, with its whileOpen hook, therefore opens while that e-mail is being delivered.
            QMetaObject::invokeMethod(
                this, [] { core::messages().error(u"Please log on"_s); }, Qt::QueuedConnection);
        }
        // The base filter returns false, so the event still reaches the station.
        return QObject::eventFilter(watched, e);
    }

private:
    bool m_posted = false;
};

// Splits the received body on CRLF or LF and drops the single empty element left by a final line
// break. For example, "a\r\nb\r\n" gives ["a","b",""], then ["a","b"].
QStringList bodyLines(const QJsonObject &m)
{
    static const QRegularExpression lineEnd(u"\r?\n"_s);
    QStringList lines = m[u"body"_s].toString().split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Flattens a JSON array; any element that is not a string becomes an empty string.
QStringList strings(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &x : v.toArray())
        out << x.toString();
    return out;
}

} // namespace

class TestMailDelivery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void presets_data();
    void presets();
    void composition_data();
    void composition();

    void delivers_data();
    void delivers();
    void awkwardTextsArriveIntact();
    void failures_data();
    void failures();
    void unreachableServerShowsOneBox();
    void failuresWhileBoxOpenShowNoSecondBox();
    void incompleteSettings_data();
    void incompleteSettings();
    void incompleteSettingsShowOneBoxAtATime();
    void thisMachine_data();
    void thisMachine();
    void passwordOnlyEncryptedToAnotherMachine_data();
    void passwordOnlyEncryptedToAnotherMachine();
    void oneAtATimeWhileConsoleRuns();
    void boxOpenedByAnotherEventHoldsNoEmail();
    void closingStopsTransfer();
    void incompleteSettingsLeaveAnotherProgramsRow();
    void threeConsolesSendEachRowOnce();
    void rowOfDeadSenderIsSentByAnother();
    void senderWhoseConnectionReturnsKeepsItsRow();
    void busyStoreHoldsClaimUntilFree();

private:
    // Created once in initTestCase and shared by every test that starts a TLS server.
    std::unique_ptr<TestCertificates> m_certs;
    // Installed as core::messages() for each test in init().
    ModalMessages m_messages;
};

// Runs once before all tests: the SMTP server runs on python3 with aiosmtpd, so both are checked
// first and the run stops with a hint if either is missing.
void TestMailDelivery::initTestCase()
{
    QVERIFY2(QFileInfo::exists(SmtpTestServer::python()), "/usr/bin/python3 is missing");
    QProcess probe;
    probe.start(SmtpTestServer::python(), {u"-c"_s, u"import aiosmtpd"_s});
    QVERIFY(probe.waitForFinished(20000));
    QVERIFY2(probe.exitCode() == 0, "python3-aiosmtpd is missing: run scripts/deps.sh --test");
    m_certs = std::make_unique<TestCertificates>();
    QVERIFY2(m_certs->isValid(), qPrintable(m_certs->error()));
}

void TestMailDelivery::init()
{
    // Every box raised during a test is recorded here instead of shown.
    core::setMessages(&m_messages);
}

void TestMailDelivery::cleanup()
{
    // Detaches the recorder and drops its boxes and any unused hook, so the next test starts with
    // no errors and no hook.
    core::setMessages(nullptr);
    m_messages.clear();
    m_messages.whileOpen = {};
}

// Only the exact lower-case provider names get a preset. A change of case or a leading space falls
// back to port 25 without TLS, as any other host does.
void TestMailDelivery::presets_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<TlsMode>("tls");
    QTest::newRow("provider 1") << u"smtp.gmail.com"_s << 465 << TlsMode::Implicit;
    QTest::newRow("provider 2") << u"smtp.mail.yahoo.com"_s << 465 << TlsMode::Implicit;
    QTest::newRow("provider 3") << u"smtp-mail.outlook.com"_s << 587 << TlsMode::Explicit;
    QTest::newRow("provider 3, other case") << u"SMTP-Mail.Outlook.com"_s << 25 << TlsMode::None;
    QTest::newRow("provider 1, other case") << u"smtp.Gmail.com"_s << 25 << TlsMode::None;
    QTest::newRow("provider 1 with a space") << u" smtp.gmail.com"_s << 25 << TlsMode::None;
    QTest::newRow("any other host") << u"mail.alarm.example"_s << 25 << TlsMode::None;
}

void TestMailDelivery::presets()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(TlsMode, tls);
    // The transport is chosen from the host string alone.
    const mail::Transport t = mail::transportFor(host);
    QCOMPARE(t.port, port);
    QCOMPARE(t.tls, tls);
}

// Recipients are split on commas with empty and blank pieces dropped and spaces trimmed. Site
// details are split on ';' with empty parts dropped; for example, "Name;1 High St;;AB1 2CD" gives
// three lines.
void TestMailDelivery::composition_data()
{
    QTest::addColumn<QString>("recipients");
    QTest::addColumn<QString>("siteDetails");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QStringList>("siteLines");
    QTest::newRow("empty pieces") << u",a@x.example,,b@y.example"_s << u"Name;Site Tel No: 0123"_s
                                  << QStringList{u"a@x.example"_s, u"b@y.example"_s}
                                  << QStringList{u"Name"_s, u"Site Tel No: 0123"_s};
    QTest::newRow("three key holders")
        << u"a@x.example,b@x.example,c@x.example"_s << u"Name;1 High St;;AB1 2CD"_s
        << QStringList{u"a@x.example"_s, u"b@x.example"_s, u"c@x.example"_s}
        << QStringList{u"Name"_s, u"1 High St"_s, u"AB1 2CD"_s};
    QTest::newRow("spaces around addresses")
        << u" a@x.example , ,b@x.example"_s << QString()
        << QStringList{u"a@x.example"_s, u"b@x.example"_s} << QStringList{};
}

void TestMailDelivery::composition()
{
    QFETCH(QString, recipients);
    QFETCH(QString, siteDetails);
    QFETCH(QStringList, addresses);
    QFETCH(QStringList, siteLines);
    const mail::MailMessage m = mail::composeOutboxMessage(kSender, recipients, u"Acc No 1 - S"_s,
                                                           siteDetails, u"Burglary"_s);
    QCOMPARE(m.sender, kSender);
    QCOMPARE(m.recipients, addresses);
    QCOMPARE(m.subject, u"Acc No 1 - S"_s);
    // The body is the message, a blank line, the "Site Information:" heading, then the site lines.
    // With empty site details it ends at the heading.
    QCOMPARE(m.body, QStringList({u"Burglary"_s, QString(), u"Site Information:"_s}) + siteLines);
}

void TestMailDelivery::delivers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("host");
    QTest::newRow("plain SMTP") << u"plain"_s << u"localhost"_s;
    QTest::newRow("STARTTLS (provider 3)") << u"starttls"_s << u"smtp-mail.outlook.com"_s;
    QTest::newRow("implicit TLS (provider 1)") << u"tls"_s << u"smtp.gmail.com"_s;
    QTest::newRow("implicit TLS (provider 2)") << u"tls"_s << u"smtp.mail.yahoo.com"_s;
}

// Runs once per row of delivers_data. The server mode matches the TLS mode the host's preset
// picks.
void TestMailDelivery::delivers()
{
    QFETCH(QString, mode);
    QFETCH(QString, host);
    SmtpTestServer server;
    QVERIFY2(server.start({mode, m_certs->certFile(u"server"_s), m_certs->keyFile(u"server"_s),
                           kUser, kPassword}),
             qPrintable(server.error()));
    MailStation st({m_certs->caFile(), u"127.0.0.1"_s, server.port()}, host);

    const QString subject = u"Acc No 0042 - Árvíztűrő Kft"_s;
    const QString message = u"Riasztás – Zóna 3: Bejárati ajtó"_s;
    // The leading and doubled commas leave two envelope recipients.
    const int id = st.queue(u",kh1@site.example,,kh2@site.example"_s, subject,
                            u"Árvíztűrő Kft;Fő utca 1.;;Site Tel No: 0612345678"_s, message);
    QTRY_COMPARE_WITH_TIMEOUT(st.recorded.size(), 1, 20000);
    // On failure, the error text reported with the status is printed.
    QVERIFY2(st.status(id) == 1, qPrintable(st.errors.join(u'\n')));
    QCOMPARE(m_messages.all(), QStringList());

    QCOMPARE(server.messages().size(), 1);
    const QJsonObject m = server.messages().first();
    QCOMPARE(m[u"mail_from"_s].toString(), kSender);
    QCOMPARE(strings(m[u"rcpt_tos"_s]),
             QStringList({u"kh1@site.example"_s, u"kh2@site.example"_s}));
    QCOMPARE(m[u"from"_s].toString(), kSender);
    // The To header lists the recipients joined by ", ".
    QCOMPARE(m[u"to"_s].toString(), u"kh1@site.example, kh2@site.example"_s);
    QCOMPARE(m[u"subject"_s].toString(), subject);
    QCOMPARE(m[u"charset"_s].toString(), u"utf-8"_s);
    QCOMPARE(bodyLines(m),
             QStringList({message, QString(), u"Site Information:"_s, u"Árvíztűrő Kft"_s,
                          u"Fő utca 1."_s, u"Site Tel No: 0612345678"_s}));
    QVERIFY(!m[u"date"_s].toString().isEmpty());
    // The Message-ID domain is taken from the sender address.
    QVERIFY(m[u"message_id"_s].toString().endsWith(u"@alarm.example>"_s));
    QCOMPARE(m[u"login"_s].toString(), kUser);
    // The server reports a null tls field for a plain session, and otherwise the protocol version.
    if (mode == u"plain"_s)
        QVERIFY(m[u"tls"_s].isNull());
    else
        QVERIFY2(QStringList({u"TLSv1.2"_s, u"TLSv1.3"_s}).contains(m[u"tls"_s].toString()),
                 qPrintable(m[u"tls"_s].toString()));
}

void TestMailDelivery::awkwardTextsArriveIntact()
{
    SmtpTestServer server;
    QVERIFY2(server.start({u"plain"_s, {}, {}, kUser, kPassword}), qPrintable(server.error()));
    // A plain server, so no CA file is given.
    MailStation st({{}, u"127.0.0.1"_s, server.port()}, u"localhost"_s);

    // A name that tries to add a header, a long line, a line that is a lone
    // full stop (the end of the data phase), and text that looks encoded.
    const QString subject = u"Acc No 0007 - Shop\r\nBcc: intruder@evil.example =?x?="_s;
    // A single 195-character line, longer than the 76-character limit, so it must be wrapped in
    // transit and still arrive as one line.
    const QString message = QString(u"Zóna "_s).repeated(39);
    const QString site = u".;..dots;Tab\there ;=3D literal"_s;
    // Mailboxes written with a display name, as mail programs show them.
    st.settings.EmailSender = u"Riasztó Központ <alerts@alarm.example>"_s;
    // The envelope gets only the bare address, while the To header keeps the display name without
    // the quotes.
    const int id = st.queue(u"\"Key Holder\" <kh@site.example>"_s, subject, site, message);
    QTRY_COMPARE_WITH_TIMEOUT(st.recorded.size(), 1, 20000);
    QVERIFY2(st.status(id) == 1, qPrintable(st.errors.join(u'\n')));

    const QJsonObject m = server.messages().value(0);
    // The envelope sender stays the bare address even though EmailSender has a display name.
    QCOMPARE(m[u"mail_from"_s].toString(), kSender);
    QCOMPARE(m[u"from"_s].toString(), u"Riasztó Központ <alerts@alarm.example>"_s);
    QCOMPARE(m[u"to"_s].toString(), u"Key Holder <kh@site.example>"_s);
    QCOMPARE(strings(m[u"rcpt_tos"_s]), QStringList{u"kh@site.example"_s});
    QVERIFY(!strings(m[u"header_names"_s]).contains(u"Bcc"_s, Qt::CaseInsensitive));
    // The CR and LF arrive as two spaces inside the Subject, so no Bcc header is created.
    QCOMPARE(m[u"subject"_s].toString(), u"Acc No 0007 - Shop  Bcc: intruder@evil.example =?x?="_s);
    // The lone "." and the ".." line arrive unchanged, as do the trailing space after the tab and
    // the literal "=3D".
    QCOMPARE(bodyLines(m), QStringList({message, QString(), u"Site Information:"_s, u"."_s,
                                        u"..dots"_s, u"Tab\there "_s, u"=3D literal"_s}));
    // Every line of the message as sent stays within the 76 characters of
    // quoted-printable and encoded-word headers.
    const QList<QByteArray> raw =
        QByteArray::fromBase64(m[u"raw"_s].toString().toLatin1()).split('\n');
    for (const QByteArray &line : raw)
        QVERIFY2(line.trimmed().size() <= 78, line.constData());
}

// The port column is the one the box is expected to name, taken from the host's preset; the plain
// rows use 25.
void TestMailDelivery::failures_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("cert");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("port");
    QTest::newRow("implicit TLS, unknown CA")
        << u"tls"_s << u"rogue"_s << u"smtp.gmail.com"_s << kPassword << 465;
    QTest::newRow("implicit TLS, certificate for another name")
        << u"tls"_s << u"wrongname"_s << u"smtp.mail.yahoo.com"_s << kPassword << 465;
    QTest::newRow("STARTTLS, unknown CA")
        << u"starttls"_s << u"rogue"_s << u"smtp-mail.outlook.com"_s << kPassword << 587;
    QTest::newRow("wrong password")
        << u"plain"_s << QString() << u"localhost"_s << u"wrong"_s << 25;
    QTest::newRow("host that is no host name")
        << u"plain"_s << QString() << u"localhost/path@x"_s << kPassword << 25;
}

void TestMailDelivery::failures()
{
    QFETCH(QString, mode);
    QFETCH(QString, cert);
    QFETCH(QString, host);
    QFETCH(QString, password);
    QFETCH(int, port);
    SmtpTestServer server;
    // Plain rows start with no certificate. The rogue and wrongname certificates still come from
    // the test certificate set but fail verification.
    QVERIFY2(server.start({mode, cert.isEmpty() ? QString() : m_certs->certFile(cert),
                           cert.isEmpty() ? QString() : m_certs->keyFile(cert), kUser, kPassword}),
             qPrintable(server.error()));
    MailStation st({m_certs->caFile(), u"127.0.0.1"_s, server.port()}, host);
    // Only the password changes; the server still expects kPassword.
    st.settings.EmailPassword = password;

    const int id = st.queueDefault();
    QTRY_COMPARE_WITH_TIMEOUT(st.recorded.size(), 1, 20000);
    QCOMPARE(st.status(id), 2);
    // Certificate, login and host-name failures all show the same connect box, exactly once.
    QCOMPARE(m_messages.errors, QStringList{kConnectError.arg(port)});
    // The guard is back to 0 once the box has closed; the recorder returns at once when no hook is
    // set.
    QCOMPARE(st.delivery.ConnectErrorGuard(), 0);
    QCOMPARE(server.messages().size(), 0);
}

void TestMailDelivery::unreachableServerShowsOneBox()
{
    // A loopback port with nothing listening; the check below treats 0 as none found.
    const quint16 closed = closedLoopbackPort();
    QVERIFY(closed != 0);
    // The outlook host's preset gives port 587 in the box, whatever port is actually tried.
    MailStation st({{}, u"127.0.0.1"_s, closed}, u"smtp-mail.outlook.com"_s);
    const int id = st.queueDefault();
    QTRY_COMPARE_WITH_TIMEOUT(st.recorded.size(), 1, 20000);
    QCOMPARE(st.status(id), 2);
    QCOMPARE(m_messages.errors, QStringList{kConnectError.arg(587)});
}

// The host has no preset, so the box names port 25.
void TestMailDelivery::failuresWhileBoxOpenShowNoSecondBox()
{
    const quint16 closed = closedLoopbackPort();
    MailStation st({{}, u"127.0.0.1"_s, closed}, u"mail.alarm.example"_s);
    QList<int> ids;
    bool allFailedWhileOpen = false;
    int guardWhileOpen = -1;
    // Runs inside the first connect box. The guard is 1 while that box is open, and the ten
    // further failures must all be recorded within 30 s without another box.
    m_messages.whileOpen = [&](const QString &) {
        guardWhileOpen = st.delivery.ConnectErrorGuard();
        // Ten more e-mails are queued and fail while the operator has not
        // yet closed the first box.
        for (int i = 0; i < 10; ++i)
            ids << st.queueDefault();
        allFailedWhileOpen = QTest::qWaitFor([&]() { return st.recorded.size() == 11; }, 30000);
    };
    // The first row's ID goes ahead of the ten queued inside the hook, giving 11 IDs.
    ids.prepend(st.queueDefault());
    QTRY_VERIFY_WITH_TIMEOUT(allFailedWhileOpen, 30000);
    QCOMPARE(guardWhileOpen, 1);
    QCOMPARE(ids.size(), 11);
    for (int id : std::as_const(ids))
        QCOMPARE(st.status(id), 2);
    QCOMPARE(m_messages.errors, QStringList{kConnectError.arg(25)});
    QCOMPARE(st.delivery.ConnectErrorGuard(), 0);

    // With the box closed, the next failure is shown again.
    st.queueDefault();
    QTRY_COMPARE_WITH_TIMEOUT(st.recorded.size(), 12, 20000);
    QCOMPARE(m_messages.errors.size(), 2);
}

// listed is the expected tail of the box. Missing items appear in the order host, account name,
// password, sender; every line but the last ends in CRLF, so "nothing" lists all four.
void TestMailDelivery::incompleteSettings_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("listed");
    const QString h = u"No Email SMTP Server Host defined.\r\n"_s;
    const QString u = u"No Account Name defined.\r\n"_s;
    const QString p = u"No Account Password defined.\r\n"_s;
    const QString s = u"No Senders email Address defined."_s;
    const QString none;
    const QString host = u"localhost"_s;
    QTest::newRow("host and sender") << none << kUser << kPassword << none << h + s;
    QTest::newRow("nothing") << none << none << none << none << h + u + p + s;
    QTest::newRow("password") << host << kUser << none << kSender << p;
    QTest::newRow("user name") << host << none << kPassword << kSender << u;
}

void TestMailDelivery::incompleteSettings()
{
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, sender);
    QFETCH(QString, listed);
    SmtpTestServer server;
    QVERIFY2(server.start({u"plain"_s, {}, {}, kUser, kPassword}), qPrintable(server.error()));
    MailStation st({{}, u"127.0.0.1"_s, server.port()});
    // Replaces the whole settings value, including the empty fields of this row.
    st.settings = {u"2000"_s, host, user, password, sender};

    const int early = st.queueDefault();
    QTRY_COMPARE(m_messages.errors.size(), 1);
    QCOMPARE(m_messages.errors.first(),
             u"Emails cannot be sent as the following is not configured:\r\n\r\n"_s + listed);
    // Incomplete settings start no delivery.
    QVERIFY(!st.delivery.busy());

    // Completing the settings sends what is queued from then on; the
    // e-mail queued before stays pending.
    st.settings = {u"2000"_s, u"localhost"_s, kUser, kPassword, kSender};
    const int later = st.queueDefault();
    QTRY_COMPARE_WITH_TIMEOUT(st.recorded.size(), 1, 20000);
    QCOMPARE(st.recorded.first().first, later);
    QCOMPARE(st.status(later), 1);
    QCOMPARE(st.status(early), 0);
    QCOMPARE(server.messages().size(), 1);
    QCOMPARE(m_messages.errors.size(), 1);
}

void TestMailDelivery::incompleteSettingsShowOneBoxAtATime()
{
    // The host stays empty, so the settings check fails before any connection is attempted; the
    // closed port is never reached.
    MailStation st({{}, u"127.0.0.1"_s, closedLoopbackPort()});
    int boxesWhileOpen = -1;
    // Five more rows queued while the box is open must not add boxes; the 200 ms wait gives them
    // time to try.
    m_messages.whileOpen = [&](const QString &) {
        // More e-mails are queued while the operator reads the box.
        for (int i = 0; i < 5; ++i)
            st.queueDefault();
        QTest::qWait(200);
        boxesWhileOpen = int(m_messages.errors.size());
    };
    st.queueDefault();
    QTRY_COMPARE(boxesWhileOpen, 1);
    QCOMPARE(m_messages.errors.size(), 1);
    QVERIFY(!st.delivery.busy());

    // Closed: the next e-mail shows it again.
    st.queueDefault();
    QTRY_COMPARE(m_messages.errors.size(), 2);
}

// Loopback names match without regard to case. Any 127.x.y.z address and ::1, with or without
// brackets, also match; a prefix or suffix, another address, or an octet above 255 does not.
void TestMailDelivery::thisMachine_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("local");
    QTest::newRow("localhost") << u"LocalHost"_s << true;
    QTest::newRow("127.0.0.1") << u"127.0.0.1"_s << true;
    QTest::newRow("127.1.2.3") << u"127.1.2.3"_s << true;
    QTest::newRow("::1") << u"::1"_s << true;
    QTest::newRow("[::1]") << u"[::1]"_s << true;
    QTest::newRow("a name that starts like one") << u"127.0.0.1.mail.example"_s << false;
    QTest::newRow("localhost as a subdomain") << u"localhost.mail.example"_s << false;
    QTest::newRow("another address") << u"192.168.1.10"_s << false;
    QTest::newRow("out of range") << u"127.0.0.256"_s << false;
    QTest::newRow("a mail server") << u"mail.alarm.example"_s << false;
}

void TestMailDelivery::thisMachine()
{
    QFETCH(QString, host);
    QFETCH(bool, local);
    QCOMPARE(mail::isThisMachine(host), local);
}

void TestMailDelivery::passwordOnlyEncryptedToAnotherMachine_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("cert");
    QTest::addColumn<QString>("host");
    // Besides "tls" and "clear", the outcome column can hold the exact box text expected.
    QTest::addColumn<QString>("outcome"); // "tls", "clear", or the box shown

    const QString noTls = u"The mail server mail.alarm.example offers no encrypted connection "
                          "(STARTTLS): the password is not sent in clear to another machine."_s;
    // A provider's name in other letters is any other host (port 25, no
    // preset TLS), and still a name the test certificate is made out to.
    const QString other = u"SMTP-Mail.Outlook.com"_s;
    // With no preset, the host uses port 25 and upgrades when the server offers STARTTLS.
    QTest::newRow("another machine, STARTTLS offered")
        << u"starttls"_s << u"server"_s << other << u"tls"_s;
    // Another machine without STARTTLS is refused before the password is sent, with the noTls box.
    QTest::newRow("another machine, no STARTTLS")
        << u"plain"_s << QString() << u"mail.alarm.example"_s << noTls;
    // A STARTTLS certificate that fails verification gives the ordinary connect box for port 25.
    QTest::newRow("another machine, STARTTLS with an unknown CA")
        << u"starttls"_s << u"rogue"_s << other << kConnectError.arg(25);
    QTest::newRow("this machine, STARTTLS offered")
        << u"starttls"_s << u"server"_s << u"localhost"_s << u"tls"_s;
    // Only this machine may receive the password over a plain connection.
    QTest::newRow("this machine, no STARTTLS")
        << u"plain"_s << QString() << u"127.0.0.1"_s << u"clear"_s;
}

void TestMailDelivery::passwordOnlyEncryptedToAnotherMachine()
{
    QFETCH(QString, mode);
    QFETCH(QString, cert);
    QFETCH(QString, host);
    QFETCH(QString, outcome);
    SmtpTestServer server;
    QVERIFY2(server.start({mode, cert.isEmpty() ? QString() : m_certs->certFile(cert),
                           cert.isEmpty() ? QString() : m_certs->keyFile(cert), kUser, kPassword}),
             qPrintable(server.error()));
    MailStation st({m_certs->caFile(), u"127.0.0.1"_s, server.port()}, host);

    const int id = st.queueDefault();
    QTRY_COMPARE_WITH_TIMEOUT(st.recorded.size(), 1, 20000);
    if (outcome == u"tls"_s || outcome == u"clear"_s) {
        QVERIFY2(st.status(id) == 1, qPrintable(st.errors.join(u'\n')));
        QCOMPARE(m_messages.errors, QStringList());
        QCOMPARE(server.messages().size(), 1);
        // The tls field is null exactly when the session stayed in clear.
        QCOMPARE(server.messages().first()[u"tls"_s].isNull(), outcome == u"clear"_s);
        return;
    }
    QCOMPARE(st.status(id), 2);
    QCOMPARE(m_messages.errors, QStringList{outcome});
    QCOMPARE(server.messages().size(), 0);
    // For the STARTTLS refusal, the status error reported with the row carries the same text as
    // the box.
    if (outcome.contains(u"STARTTLS"_s))
        QCOMPARE(st.errors, QStringList{outcome}); // the row's status says why
}

void TestMailDelivery::oneAtATimeWhileConsoleRuns()
{
    SmtpTestServer server;
    // The sixth value is the server's delay, 1.5 here, so each of the two deliveries keeps
    // delivery busy for a while.
    QVERIFY2(server.start({u"plain"_s, {}, {}, kUser, kPassword, 1.5}), qPrintable(server.error()));
    MailStation st({{}, u"127.0.0.1"_s, server.port()}, u"localhost"_s);

    // The console's own timers keep running while the server takes its time.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticksWhileBusy = 0;
    QTimer tick;
    tick.setInterval(20);
    // A 20 ms timer measures the longest gap between ticks and counts the ticks that fall while
    // delivery is busy.
    connect(&tick, &QTimer::timeout, &tick, [&]() {
        longestGap = std::max(longestGap, sinceTick.restart());
        if (st.delivery.busy())
            ++ticksWhileBusy;
    });
    // Both rows are queued before timing starts; the two must be recorded in queue order, one
    // after the other.
    const int first = st.queue(u"a@site.example"_s, u"first"_s, u"S"_s, u"one"_s);
    const int second = st.queue(u"b@site.example"_s, u"second"_s, u"S"_s, u"two"_s);
    sinceTick.start();
    tick.start();
    QTRY_COMPARE_WITH_TIMEOUT(st.recorded.size(), 2, 30000);
    tick.stop();

    QCOMPARE(st.recorded, (QList<QPair<int, int>>{{first, 1}, {second, 1}}));
    const QList<QJsonObject> &arrived = server.messages();
    QCOMPARE(arrived.size(), 2);
    QCOMPARE(arrived[0][u"subject"_s].toString(), u"first"_s);
    QCOMPARE(arrived[1][u"subject"_s].toString(), u"second"_s);
    // Blocking on the network would leave one gap as long as a delivery.
    QVERIFY2(ticksWhileBusy >= 40, qPrintable(QString::number(ticksWhileBusy)));
    QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
    qInfo("longest gap between timer ticks during delivery: %lld ms", longestGap);
}

void TestMailDelivery::boxOpenedByAnotherEventHoldsNoEmail()
{
    SmtpTestServer server;
    QVERIFY2(server.start({u"plain"_s, {}, {}, kUser, kPassword}), qPrintable(server.error()));
    MailStation st({{}, u"127.0.0.1"_s, server.port()}, u"localhost"_s);

    // An event waiting behind the new-mail event opens a modal box (as the
    // log-on request does) that nobody answers for a while.
    bool deliveredWhileOpen = false;
    QList<int> ids;
    // Runs inside the box that BoxBehindFirstMail posts. The first row and one queued here must
    // both be recorded while the box is still open.
    m_messages.whileOpen = [&](const QString &) {
        ids << st.queueDefault();
        deliveredWhileOpen = QTest::qWaitFor([&]() { return st.recorded.size() == 2; }, 20000);
    };
    // Must be installed before the first row is queued, so the filter sees that row's new-mail
    // event.
    BoxBehindFirstMail box(&st);
    ids << st.queueDefault();
    QTRY_VERIFY_WITH_TIMEOUT(deliveredWhileOpen, 30000);
    for (int id : std::as_const(ids))
        QCOMPARE(st.status(id), 1);
    QCOMPARE(server.messages().size(), 2);
}

void TestMailDelivery::closingStopsTransfer()
{
    SmtpTestServer server;
    // A 60 delay keeps the transfer open far longer than the 20000 ms bound below.
    QVERIFY2(server.start({u"plain"_s, {}, {}, kUser, kPassword, 60}), qPrintable(server.error()));
    auto st = std::make_unique<MailStation>(
        mail::SmtpClientOptions{{}, u"127.0.0.1"_s, server.port()}, u"localhost"_s);
    const int id = st->queueDefault();
    // Waits until delivery has started, then gives the transfer 300 ms to get under way.
    QTRY_VERIFY(st->delivery.busy());
    QTest::qWait(300);
    QElapsedTimer t;
    t.start();
    // On a server the row shows it is being sent; the closing console lets
    // it go to the others.
    QCOMPARE(st->status(id), testengine::onServer() ? 3 : 0);
    // Destroying the station mid-transfer must stop it without raising a box.
    st.reset();
    // Far below the server's delay: the transfer was stopped, not waited for.
    QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));
    qInfo("closing during a transfer took %lld ms", t.elapsed());
    QCOMPARE(m_messages.all(), QStringList());
}

void TestMailDelivery::incompleteSettingsLeaveAnotherProgramsRow()
{
    SmtpTestServer server;
    QVERIFY2(server.start({u"plain"_s, {}, {}, kUser, kPassword}), qPrintable(server.error()));
    const mail::SmtpClientOptions to{{}, u"127.0.0.1"_s, server.port()};
    MailStation a(to, u"localhost"_s);
    // Without a password, this console cannot send the row.
    a.settings.EmailPassword.clear();
    const int id = a.queueQuietly(u"queued elsewhere"_s);
    // A row reported as coming from another program, with incomplete settings, gets neither a box
    // nor a claim.
    QCoreApplication::postEvent(
        &a, new core::RowEvent(core::NewMailEventType, id, core::RowOrigin::OtherProgram));
    QTest::qWait(300);
    // Not this console's to send nor to tell about: no box, no claim.
    QCOMPARE(m_messages.all(), QStringList());
    QVERIFY(!a.delivery.busy());
    QCOMPARE(a.status(id), 0);
    if (!testengine::onServer())
        return;

    // A console that can send it does.
    testengine::OtherConnection other(a.dm().storePath());
    // No lock is held on the row, so another console is free to take it.
    QCOMPARE(lockHolder(other, id), 0);
    // b shares a's store and has complete settings, so it sends the row.
    MailStation b(to, u"localhost"_s, &a);
    QCoreApplication::postEvent(
        &b, new core::RowEvent(core::NewMailEventType, id, core::RowOrigin::OtherProgram));
    QTRY_COMPARE_WITH_TIMEOUT(b.recorded, (QList<QPair<int, int>>{{id, 1}}), 20000);
    QCOMPARE(server.messages().size(), 1);
    QCOMPARE(m_messages.all(), QStringList());
}

void TestMailDelivery::threeConsolesSendEachRowOnce()
{
    if (!testengine::onServer())
        QSKIP("several consoles share a store on a server only");
    SmtpTestServer server;
    QVERIFY2(server.start({u"plain"_s, {}, {}, kUser, kPassword}), qPrintable(server.error()));
    const mail::SmtpClientOptions to{{}, u"127.0.0.1"_s, server.port()};
    MailStation a(to, u"localhost"_s);
    MailStation b(to, u"localhost"_s, &a);
    MailStation c(to, u"localhost"_s, &a);

    // Rows are queued quietly, so each console learns of them only through the events posted
    // below.
    constexpr int kRows = 500;
    QList<int> ids;
    for (int i = 0; i < kRows; ++i)
        ids << a.queueQuietly(u"Row %1"_s.arg(i));
    // Every console hears of every row, each in an order of its own, the
    // three streams interleaved: the writer from the first row, one from the
    // last, one in steps of 211 (which visits each of the 500 once).
    QElapsedTimer t;
    t.start();
    // a's events keep the default origin, while b and c report theirs as from another program.
    const auto other = core::RowOrigin::OtherProgram;
    for (int i = 0; i < kRows; ++i) {
        QCoreApplication::postEvent(&a, new core::RowEvent(core::NewMailEventType, ids[i]));
        QCoreApplication::postEvent(
            &b, new core::RowEvent(core::NewMailEventType, ids[kRows - 1 - i], other));
        // 211 and 500 share no factor, so (i * 211) % 500 visits every index once: 0, 211, 422,
        // 133, and so on.
        QCoreApplication::postEvent(
            &c, new core::RowEvent(core::NewMailEventType, ids[(i * 211) % kRows], other));
    }
    const auto recorded = [&] {
        return a.recorded.size() + b.recorded.size() + c.recorded.size();
    };
    // Waits up to 150 s for 500 reports in all; the idle wait and the 300 ms pause then catch any
    // late extra report.
    QTRY_VERIFY_WITH_TIMEOUT(recorded() >= kRows, 150000);
    const qint64 elapsed = t.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(!a.delivery.busy() && !b.delivery.busy() && !c.delivery.busy(),
                             60000);
    QTest::qWait(300); // nothing more comes late
    QCOMPARE(recorded(), kRows);

    QMap<QString, int> received;
    for (const QJsonObject &m : server.messages())
        ++received[m[u"subject"_s].toString()];
    QCOMPARE(server.messages().size(), kRows);
    for (int i = 0; i < kRows; ++i)
        QVERIFY2(received.value(u"Row %1"_s.arg(i)) == 1, qPrintable(u"Row %1"_s.arg(i)));
    // An ID reported twice, by any console, fails here, and every report must be a success.
    QSet<int> sent;
    for (const auto *st : {&a, &b, &c}) {
        for (const auto &[id, status] : st->recorded) {
            QCOMPARE(status, 1);
            QVERIFY2(!sent.contains(id), qPrintable(QString::number(id)));
            sent.insert(id);
        }
    }
    testengine::OtherConnection db(a.dm().storePath());
    // Checked over a separate connection: every row is marked sent and no advisory lock with class
    // 7414 remains.
    QCOMPARE(db.scalar(u"SELECT count(*) FROM Outbox WHERE Status = 1"_s).toInt(), kRows);
    QCOMPARE(db.scalar(u"SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                       "AND classid = 7414"_s)
                 .toInt(),
             0);
    QCOMPARE(m_messages.all(), QStringList());
    qInfo("%d e-mails, three consoles: each received once in %lld ms; sent by the consoles: "
          "%lld, %lld, %lld",
          kRows, elapsed, qint64(a.recorded.size()), qint64(b.recorded.size()),
          qint64(c.recorded.size()));
}

void TestMailDelivery::rowOfDeadSenderIsSentByAnother()
{
    if (!testengine::onServer())
        QSKIP("several consoles share a store on a server only");
    SmtpTestServer slow, fast;
    QVERIFY2(slow.start({u"plain"_s, {}, {}, kUser, kPassword, 60}), qPrintable(slow.error()));
    QVERIFY2(fast.start({u"plain"_s, {}, {}, kUser, kPassword}), qPrintable(fast.error()));
    // b's sweep runs every 200 ms.
    MailStation b({{}, u"127.0.0.1"_s, fast.port()}, u"localhost"_s);
    b.delivery.setSweepInterval(200);
    // a shares b's store and sends to the slow server with a 60 delay, so it stays mid-send
    // holding the row.
    auto a = std::make_unique<MailStation>(mail::SmtpClientOptions{{}, u"127.0.0.1"_s, slow.port()},
                                           u"localhost"_s, &b);
    const int id = a->queueDefault();
    // Status 3 shows a has claimed the row.
    QTRY_COMPARE(a->status(id), 3);
    // b hears of the row too, but a holds it.
    QCoreApplication::postEvent(
        &b, new core::RowEvent(core::NewMailEventType, id, core::RowOrigin::OtherProgram));
    // During these 600 ms, b must neither send nor record the row a holds.
    QTest::qWait(600);
    QCOMPARE(b.recorded.size(), 0);
    QCOMPARE(fast.messages().size(), 0);

    // a dies mid-send: its connection is cut and the program is gone.
    testengine::OtherConnection db(b.dm().storePath());
    const qint64 pid = lockHolder(db, id);
    QVERIFY(pid != 0);
    // Ending a's database backend releases its lock; a.reset() then removes the program itself.
    QVERIFY(db.scalar(u"SELECT pg_terminate_backend(%1)"_s.arg(pid)).toBool());
    a.reset();

    // b sends the abandoned row through the fast server and records it once, after which the lock
    // is gone.
    QTRY_COMPARE_WITH_TIMEOUT(b.recorded, (QList<QPair<int, int>>{{id, 1}}), 20000);
    QCOMPARE(b.status(id), 1);
    QCOMPARE(fast.messages().size(), 1);
    QTRY_COMPARE(lockHolder(db, id), 0);
}

void TestMailDelivery::senderWhoseConnectionReturnsKeepsItsRow()
{
    if (!testengine::onServer())
        QSKIP("the connection to a store on a server only");
    SmtpTestServer server;
    // A 3 delay keeps the row claimed long enough to cut the connection mid-send.
    QVERIFY2(server.start({u"plain"_s, {}, {}, kUser, kPassword, 3}), qPrintable(server.error()));
    MailStation a({{}, u"127.0.0.1"_s, server.port()}, u"localhost"_s);
    a.delivery.setSweepInterval(200); // notices the cut soon
    const int id = a.queueDefault();
    QTRY_COMPARE(a.status(id), 3);
    testengine::OtherConnection db(a.dm().storePath());
    const qint64 pid = lockHolder(db, id);
    QVERIFY(pid != 0);
    QVERIFY(db.scalar(u"SELECT pg_terminate_backend(%1)"_s.arg(pid)).toBool());
    // No other console took it: a takes its lock again, and its outcome counts.
    QTRY_VERIFY_WITH_TIMEOUT(lockHolder(db, id) != 0 && lockHolder(db, id) != pid, 10000);
    // a's own outcome is what gets recorded, and only one copy reaches the server.
    QTRY_COMPARE_WITH_TIMEOUT(a.recorded, (QList<QPair<int, int>>{{id, 1}}), 20000);
    QCOMPARE(a.status(id), 1);
    QCOMPARE(server.messages().size(), 1);
    QTRY_COMPARE(lockHolder(db, id), 0);
}

void TestMailDelivery::busyStoreHoldsClaimUntilFree()
{
    if (!testengine::onServer())
        QSKIP("claims are made on a store on a server only");
    SmtpTestServer server;
    QVERIFY2(server.start({u"plain"_s, {}, {}, kUser, kPassword}), qPrintable(server.error()));
    MailStation a({{}, u"127.0.0.1"_s, server.port()}, u"localhost"_s);
    const int id = a.queueQuietly(u"while another writes"_s);
    // Another connection holds a write lock on the store until release().
    ForeignWriteLock foreign(a.dm().storePath());
    QVERIFY(foreign.isHeld());
    QCoreApplication::postEvent(&a, new core::RowEvent(core::NewMailEventType, id));
    // Claimed but not yet marked: nothing is sent before the row says so.
    QTest::qWait(600);
    // While the lock is held the row stays at 0 and nothing is sent, yet delivery reports busy.
    QCOMPARE(a.status(id), 0);
    QCOMPARE(server.messages().size(), 0);
    QVERIFY(a.delivery.busy());
    foreign.release();
    // After release the row is marked, sent and recorded, without a box.
    QTRY_COMPARE_WITH_TIMEOUT(a.recorded, (QList<QPair<int, int>>{{id, 1}}), 20000);
    QCOMPARE(server.messages().size(), 1);
    QCOMPARE(m_messages.all(), QStringList());
}

// A QCoreApplication without a GUI; the posted events, queued calls and timers all run on its
// event loop.
QTEST_GUILESS_MAIN(TestMailDelivery)
#include "tst_maildelivery.moc"
