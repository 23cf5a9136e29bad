#pragma once

namespace core {

// Waits while still dispatching events (timers, sockets, posted events), so
// that alarms keep coming in meanwhile. Only for what an operator is doing
// and waits to see done (a save while another console holds the store);
// nothing on the alarm path ever waits here.
void waitDispatching(int ms);

} // namespace core
