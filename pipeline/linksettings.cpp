#include "pipeline/linksettings.h"

#include "localization/texts.h"

#include <array>
#include <utility>

namespace pipeline {

using namespace Qt::StringLiterals;

namespace {

template<typename T>
struct Named
{
    const char *name;
    T value;
};

using Parity = SerialLine::Parity;
using StopBits = SerialLine::StopBits;
using FlowControl = SerialLine::FlowControl;

constexpr std::array<Named<Parity>, 5> kParities{{
    {"None", Parity::None},
    {"Even", Parity::Even},
    {"Odd", Parity::Odd},
    {"Mark", Parity::Mark},
    {"Space", Parity::Space},
}};
constexpr std::array<Named<StopBits>, 3> kStopBits{{
    {"1", StopBits::One},
    {"1.5", StopBits::OneAndHalf},
    {"2", StopBits::Two},
}};
constexpr std::array<Named<FlowControl>, 3> kFlowControls{{
    {"None", FlowControl::None},
    {"Hardware", FlowControl::Hardware},
    {"Software", FlowControl::Software},
}};

// A value by its name in the file (any case); empty gives the default.
template<typename T, std::size_t N>
std::optional<T> lookUp(const std::array<Named<T>, N> &table, const QString &text, T fallback)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return fallback;
    for (const Named<T> &n : table) {
        if (wanted.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.value;
    }
    return std::nullopt;
}

template<typename T, std::size_t N>
QString nameOf(const std::array<Named<T>, N> &table, T value)
{
    for (const Named<T> &n : table) {
        if (n.value == value)
            return QLatin1String(n.name);
    }
    return QLatin1String(table.front().name);
}

QString badValue(const QString &name, const QString &value)
{
    return loc::text("'%1' is not a valid value for %2").arg(value, name);
}

} // namespace

SerialLineResult serialLine(const LinkSettings &link)
{
    SerialLine line;
    line.device = link.value(u"Device"_s).trimmed();
    if (line.device.isEmpty())
        return {std::nullopt, loc::text("No serial device is given")};
    const QString speed = link.value(u"Speed"_s).trimmed();
    if (!speed.isEmpty()) {
        bool ok = false;
        const int baud = speed.toInt(&ok, 10);
        if (!ok || baud < 50 || baud > 4000000)
            return {std::nullopt, badValue(u"Speed"_s, speed)};
        line.baudRate = baud;
    }
    const QString bits = link.value(u"Data Bits"_s).trimmed();
    if (!bits.isEmpty()) {
        bool ok = false;
        const int n = bits.toInt(&ok, 10);
        if (!ok || n < 5 || n > 8)
            return {std::nullopt, badValue(u"Data Bits"_s, bits)};
        line.dataBits = n;
    }
    const auto parity = lookUp(kParities, link.value(u"Parity"_s), Parity::None);
    if (!parity)
        return {std::nullopt, badValue(u"Parity"_s, link.value(u"Parity"_s))};
    line.parity = *parity;
    const auto stop = lookUp(kStopBits, link.value(u"Stop Bits"_s), StopBits::One);
    if (!stop)
        return {std::nullopt, badValue(u"Stop Bits"_s, link.value(u"Stop Bits"_s))};
    line.stopBits = *stop;
    const auto flow =
        lookUp(kFlowControls, link.value(u"Flow Control"_s), FlowControl::None);
    if (!flow)
        return {std::nullopt, badValue(u"Flow Control"_s, link.value(u"Flow Control"_s))};
    line.flowControl = *flow;
    return {line, {}};
}

ClientAddressResult clientAddress(const LinkSettings &link)
{
    ClientAddress address;
    address.host = link.value(u"Host"_s).trimmed();
    if (address.host.isEmpty())
        return {std::nullopt, loc::text("No receiver address is given")};
    const QString port = link.value(u"Port"_s).trimmed();
    bool ok = false;
    const uint number = port.toUInt(&ok, 10);
    if (!ok || number == 0 || number > 65535)
        return {std::nullopt, loc::text("'%1' is not a valid port number").arg(port)};
    address.port = static_cast<quint16>(number);
    return {address, {}};
}

LinkSettings toSettings(const SerialLine &line)
{
    LinkSettings link;
    link.kind = QLatin1String(kSerialKind);
    link.values.insert(u"Device"_s, line.device);
    link.values.insert(u"Speed"_s, QString::number(line.baudRate));
    link.values.insert(u"Data Bits"_s, QString::number(line.dataBits));
    link.values.insert(u"Parity"_s, nameOf(kParities, line.parity));
    link.values.insert(u"Stop Bits"_s, nameOf(kStopBits, line.stopBits));
    link.values.insert(u"Flow Control"_s, nameOf(kFlowControls, line.flowControl));
    return link;
}

LinkSettings toSettings(const ClientAddress &address)
{
    LinkSettings link;
    link.kind = QLatin1String(kClientKind);
    link.values.insert(u"Host"_s, address.host);
    link.values.insert(u"Port"_s, QString::number(address.port));
    return link;
}

QString linkName(const LinkSettings &link)
{
    if (link.kind == QLatin1String(kSerialKind))
        return loc::text("Serial line %1").arg(link.value(u"Device"_s));
    if (link.kind == QLatin1String(kClientKind)) {
        QString host = link.value(u"Host"_s);
        if (host.contains(u':'))
            host = u'[' + host + u']'; // an IPv6 address
        return loc::text("Receiver at %1").arg(host + u':' + link.value(u"Port"_s));
    }
    if (link.kind == QLatin1String("dc09")) {
        QStringList ports;
        if (!link.value(u"TCP Port"_s).isEmpty())
            ports << u"TCP "_s + link.value(u"TCP Port"_s);
        if (!link.value(u"UDP Port"_s).isEmpty())
            ports << u"UDP "_s + link.value(u"UDP Port"_s);
        return loc::text("DC-09 receiver on %1").arg(ports.join(u", "_s));
    }
    return loc::text("Receiver link (%1)").arg(link.kind);
}

} // namespace pipeline
