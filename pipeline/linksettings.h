#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace pipeline {

// One receiver link besides the listening port, as the settings file holds
// it: its kind and its values by name. Values a kind does not know are kept,
// so that a file written by a newer program loses nothing here.
struct LinkSettings
{
    QString kind;                   // "serial", "client", or another program's kind
    QMap<QString, QString> values;  // "Device" -> "/dev/ttyS0", ...

    QString value(const QString &name) const { return values.value(name); }
    bool operator==(const LinkSettings &) const = default;
};

inline constexpr const char *kSerialKind = "serial";
inline constexpr const char *kClientKind = "client";
// More links than a station has receivers are not taken from the file.
inline constexpr int kMaxLinks = 32;

// A receiver's serial automation port.
struct SerialLine
{
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };
    enum class FlowControl { None, Hardware, Software };

    QString device;
    qint32 baudRate = 9600;
    int dataBits = 8; // 5 to 8
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    FlowControl flowControl = FlowControl::None;
};

// A receiver that listens for us: we connect to it.
struct ClientAddress
{
    QString host;
    quint16 port = 0;
};

// The typed values of a link, or why they cannot be used (a translated
// text naming the value). A value left out takes its default.
struct SerialLineResult
{
    std::optional<SerialLine> line;
    QString error;
};
SerialLineResult serialLine(const LinkSettings &link);
struct ClientAddressResult
{
    std::optional<ClientAddress> address;
    QString error;
};
ClientAddressResult clientAddress(const LinkSettings &link);

// The values as the settings file writes them.
LinkSettings toSettings(const SerialLine &line);
LinkSettings toSettings(const ClientAddress &address);

// The link as the operator knows it: "Serial line /dev/ttyS0",
// "Receiver at 10.0.0.5:1025" (translated).
QString linkName(const LinkSettings &link);

} // namespace pipeline
