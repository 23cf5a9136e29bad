#pragma once

#include <QEvent>

namespace core {

// Posted to the main window: a new Comms row (new-comms), a log-on request,
// and a new Outbox row (new-mail).
inline constexpr QEvent::Type NewCommsEventType = static_cast<QEvent::Type>(QEvent::User + 100);
inline constexpr QEvent::Type LogOnRequestEventType = static_cast<QEvent::Type>(QEvent::User + 101);
inline constexpr QEvent::Type NewMailEventType = static_cast<QEvent::Type>(QEvent::User + 102);

// Who wrote an announced row: this program, or another program on the same
// store on a server.
enum class RowOrigin { ThisProgram, OtherProgram };

// A posted notification carrying a row's number.
class RowEvent : public QEvent
{
public:
    RowEvent(QEvent::Type type, int id, RowOrigin origin = RowOrigin::ThisProgram)
        : QEvent(type), m_id(id), m_origin(origin)
    {
    }
    int id() const { return m_id; }
    RowOrigin origin() const { return m_origin; }

private:
    int m_id;
    RowOrigin m_origin;
};

} // namespace core
