#pragma once

#include <QString>

#include <optional>

// SIA event codes (as SIA-DCS data and a receiver's type-S frames carry
// them) and their Contact ID equivalents, so that a SIA event takes the
// same road, rules and texts as a Contact ID one.
namespace pipeline::sia {

// The first event of SIA data such as "Nri1/BA015" or "#1234|Nri01/id3/CL3".
struct Event
{
    QString code;    // two letters, "BA"
    int area = 0;    // "ri", 0 when not given
    int number = 0;  // the zone or user after the code
};

// SIA data read from a Comms row of a type-S frame: "[#1234|Nri1/BA015]".
struct Report
{
    QString account; // after "#", empty when not given
    std::optional<Event> event;
};

std::optional<Event> parseEvent(const QString &data);
Report parseReport(const QString &data);

struct Equivalent
{
    int code;        // Contact ID event code
    QChar qualifier; // 'E' new event or opening, 'R' restore or closing
};
std::optional<Equivalent> contactIdOf(const QString &siaCode);

// The Contact ID event message of a protocol-1 row ("181234E13001015"),
// or nothing when the code has no equivalent or a number does not fit.
std::optional<QString> eventMessage(const QString &account, const Event &event);

// The stored form of a SIA event for the account, as a type-S frame's
// Comms data: "[#1234|Nri1/BA015]" (at most 30 characters).
QString reportText(const QString &account, const Event &event);

} // namespace pipeline::sia
