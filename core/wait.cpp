/*
 * Blocks for ms milliseconds inside a local event loop, which a single-shot timer then quits.
 */
#include "core/wait.h"

#include <QEventLoop>
#include <QTimer>

namespace core {

void waitDispatching(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace core
