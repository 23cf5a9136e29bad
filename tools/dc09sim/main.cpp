// quorvel-dc09sim: IP alarm transmitters sending SIA DC-09 to the monitor's
// DC-09 receiver, as panels do. Exit code 0 when every message was
// acknowledged, 1 otherwise, 2 on a usage error.

#include "pipeline/dc09.h"
#include "tools/dc09sim/dc09panel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <memory>
#include <vector>

namespace dc09 = pipeline::dc09;

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int usage(const QString &text)
{
    QTextStream(stderr) << "quorvel-dc09sim: " << text << "\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sends SIA DC-09 messages as IP alarm transmitters do, waits for each answer, repeats a "
        "message that gets none, and reports the ACK, NAK and DUH counts and the ACK latency."));
    parser.addHelpOption();
    const auto option = [&parser](const char *name, const char *help, const char *value = nullptr,
                                  const char *fallback = nullptr) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help));
        if (value)
            o.setValueName(QString::fromLatin1(value));
        if (fallback)
            o.setDefaultValue(QString::fromLatin1(fallback));
        parser.addOption(o);
    };
    option("host", "The monitor's address.", "address", "127.0.0.1");
    option("port", "The DC-09 receiver's port.", "port");
    option("udp", "Send over UDP (default TCP).");
    option("token", "ADM-CID, SIA-DCS or NULL.", "token", "ADM-CID");
    option("data", "Message data (repeatable; used in turn).", "data");
    option("key", "AES key as 32, 48 or 64 hex digits: encrypted messages.", "hex");
    option("line", "Line prefix.", "hex", "0");
    option("account", "Transmitter account (3 to 16 hex digits).", "hex", "1234");
    option("receiver", "Receiver number.", "hex", "1");
    option("count", "Messages per transmitter.", "n", "1");
    option("transmitters", "Transmitters at once; the account of the n-th gets n-1 added.", "n", "1");
    option("timeout", "Milliseconds to wait for an answer before repeating.", "ms", "4000");
    option("repeats", "Repeats of a message before giving up.", "n", "3");
    parser.process(app);

    dc09sim::Dc09Panel::Options base;
    base.host = QHostAddress(parser.value(QStringLiteral("host")));
    bool ok = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return usage(QStringLiteral("--port needs a port from 1 to 65535"));
    base.port = quint16(port);
    base.udp = parser.isSet(QStringLiteral("udp"));
    base.token = parser.value(QStringLiteral("token")).toLatin1();
    if (base.token != "ADM-CID" && base.token != "SIA-DCS" && base.token != "NULL")
        return usage(QStringLiteral("--token must be ADM-CID, SIA-DCS or NULL"));
    if (parser.isSet(QStringLiteral("key"))) {
        base.key = dc09::keyFromHex(parser.value(QStringLiteral("key")).toLatin1());
        if (base.key.isEmpty())
            return usage(QStringLiteral("--key needs 32, 48 or 64 hex digits"));
    }
    base.linePrefix = parser.value(QStringLiteral("line")).toLatin1();
    base.receiver = parser.value(QStringLiteral("receiver")).toLatin1();
    const QByteArray account = parser.value(QStringLiteral("account")).toLatin1();
    for (const QString &d : parser.values(QStringLiteral("data")))
        base.data << d.toLatin1();
    if (base.data.isEmpty())
        base.data << (base.token == "SIA-DCS" ? QByteArray("#" + account + "|Nri1/BA001")
                                              : QByteArray("#" + account + "|1130 01 001"));
    base.count = parser.value(QStringLiteral("count")).toInt(&ok);
    const int transmitters = parser.value(QStringLiteral("transmitters")).toInt();
    base.answerTimeoutMs = parser.value(QStringLiteral("timeout")).toInt();
    base.maxRepeats = parser.value(QStringLiteral("repeats")).toInt();
    if (!ok || base.count < 1 || transmitters < 1 || transmitters > 1000 ||
        base.answerTimeoutMs < 1 || base.maxRepeats < 0)
        return usage(QStringLiteral("--count, --transmitters, --timeout and --repeats need "
                                    "whole numbers of 1 or more (--repeats 0 or more)"));

    std::vector<std::unique_ptr<dc09sim::Dc09Panel>> panels;
    int running = transmitters;
    bool accountOk = false;
    const qulonglong first = account.toULongLong(&accountOk, 16);
    if (!accountOk)
        return usage(QStringLiteral("--account needs hex digits"));
    for (int i = 0; i < transmitters; ++i) {
        dc09sim::Dc09Panel::Options o = base;
        o.account = QByteArray::number(first + qulonglong(i), 16).toUpper().rightJustified(account.size(), '0');
        panels.push_back(std::make_unique<dc09sim::Dc09Panel>(o));
        QObject::connect(panels.back().get(), &dc09sim::Dc09Panel::finished, &app, [&running, &app] {
            if (--running == 0)
                app.quit();
        });
    }
    QElapsedTimer took;
    took.start();
    for (auto &p : panels)
        p->start();
    app.exec();

    dc09sim::Dc09Panel::Report all;
    for (auto &p : panels) {
        const auto &r = p->report();
        all.sent += r.sent;
        all.acks += r.acks;
        all.naks += r.naks;
        all.duhs += r.duhs;
        all.repeats += r.repeats;
        all.unanswered += r.unanswered;
        all.badAnswers += r.badAnswers;
        all.latenciesUs += r.latenciesUs;
    }
    const double seconds = double(took.elapsed()) / 1000.0;
    out() << "messages " << all.sent << ", ACK " << all.acks << ", NAK " << all.naks << ", DUH "
          << all.duhs << ", repeated " << all.repeats << ", unanswered " << all.unanswered
          << ", unreadable answers " << all.badAnswers << "\n";
    out() << "ACK latency p50 " << double(all.percentileUs(50)) / 1000.0 << " ms, p99 "
          << double(all.percentileUs(99)) / 1000.0 << " ms; " << double(all.acks) / std::max(seconds, 0.001)
          << " ACKs/s\n";
    out().flush();
    return all.acks == all.sent ? 0 : 1;
}
