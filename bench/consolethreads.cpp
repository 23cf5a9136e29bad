/*
 * Hosts a console's data module in its own thread: run() opens the store, then records each
 * announced alarm's arrival time until quit(), while other threads poll waitReady() and read
 * arrivals() under the mutex.
 */
#include "consolethreads.h"

#include "store/tdmod.h"

#include <QMutexLocker>

ConsoleThread::ConsoleThread(const store::StoreLocation &location, const QElapsedTimer &clock)
    : m_location(location), m_clock(clock)
{
}

ConsoleThread::~ConsoleThread()
{
    // Ends exec() in run() and joins the thread before the members it uses go away.
    quit();
    wait();
}

bool ConsoleThread::waitReady(int ms)
{
    QElapsedTimer t;
    t.start();
    while (m_state.load() == 0 && t.elapsed() < ms)
        QThread::msleep(5);
    return m_state.load() == 1;
}

std::vector<qint64> ConsoleThread::arrivals() const
{
    QMutexLocker lock(&m_mutex);
    return m_arrivals;
}

void ConsoleThread::run()
{
    store::TDMod dm(m_folder.path());
    dm.setStoreLocation(m_location);
    dm.PrepareAlias();
    if (!dm.OpenStore()) {
        m_state = -1;
        return;
    }
    QObject::connect(&dm, &store::TDMod::alarmRaisedElsewhere, [this, &dm](int) {
        const qint64 at = m_clock.nsecsElapsed();
        m_rows = dm.tbPending->recordCount();
        QMutexLocker lock(&m_mutex);
        m_arrivals.push_back(at);
    });
    m_state = 1;
    exec();
}
