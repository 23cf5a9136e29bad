#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

namespace pipeline {

// One event of an SIA data block: "BA015" in "#1234|Nri1/BA015^FRONT DOOR^".
struct SiaEvent
{
    QString code;    // two capitals, "BA"
    QString text;    // the event as received, code and parameter: "BA015"
    QString note;    // the panel's text for it, trimmed, without its markers:
                     // a zone or user name ("^FRONT DOOR^", "[...]") or ASCII
                     // text ("|AStart of dialler"); empty when it sent none
    int number = 0;  // zone or user: the parameter, or the "id" modifier
    int area = 0;    // the "ri" modifier; 0 = the system as a whole
};

// An SIA data block as a receiver's type-S frame or an IP panel hands it over,
// "[#1234|Nri1/BA015]", with or without its brackets.
struct SiaBlock
{
    QString account; // empty when the block names none (SiaAccount::Optional)
    QList<SiaEvent> events;
};

// Whether the block must name its account ("#1234|"): a type-S row must, an
// IP panel's message may leave it to the message's header.
enum class SiaAccount
{
    Required,
    Optional
};

// Reads the block, every event of it. Empty, with *error (translated) when
// given, when it holds no account, no event or more events than any panel
// sends: a DC-09 message of at most 4095 characters holds fewer than 1400
// events of two letters and a separator, so a block beyond this bound is
// hostile and refused whole, never cut. Takes time in proportion to the
// length of data.
inline constexpr int kMaxSiaEvents = 2048;
std::optional<SiaBlock> ParseSiaBlock(const QString &data, QString *error = nullptr,
                                      SiaAccount account = SiaAccount::Required);

// The Contact ID event an SIA code stands for: code and qualifier ('E' new
// event or opening, 'R' restore or closing).
struct ContactIdEquivalent
{
    int code = 0;
    QChar qualifier;
};
std::optional<ContactIdEquivalent> SiaToContactId(const QString &siaCode);

// The table, for tests and the documentation of a station.
struct SiaMapping
{
    const char *sia;
    int code;
    char qualifier;
};
QList<SiaMapping> SiaMappings();

} // namespace pipeline
