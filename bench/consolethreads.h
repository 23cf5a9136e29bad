#pragma once

#include "store/database.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <vector>

// A console's data module in a thread of its own, on a store on the server:
// it follows every change the other programs announce, as an idle console's
// program does, and notes when each new alarm reached its queue.
class ConsoleThread : public QThread
{
public:
    ConsoleThread(const store::StoreLocation &location, const QElapsedTimer &clock);
    ~ConsoleThread() override;
    // Waits until the console has opened the store and listens.
    bool waitReady(int ms);
    // Nanoseconds on the shared clock at which each new alarm was in the
    // queue, in the order they came.
    std::vector<qint64> arrivals() const;
    int rowsHeld() const { return m_rows.load(); }

protected:
    void run() override;

private:
    store::StoreLocation m_location;
    const QElapsedTimer &m_clock;
    QTemporaryDir m_folder;
    mutable QMutex m_mutex;
    std::vector<qint64> m_arrivals;
    std::atomic<int> m_rows{0};
    std::atomic<int> m_state{0}; // 0 opening, 1 ready, -1 failed
};
