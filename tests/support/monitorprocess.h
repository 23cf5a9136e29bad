#pragma once

#include "store/database.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// Built with AddressSanitizer: freed memory is held back in its quarantine,
// so a process's resident size says little about what it keeps.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// The real program, run as its own process from a fresh copy in a temporary
// folder, with its own settings file and listening port, offscreen.
class MonitorProcess
{
public:
    MonitorProcess();
    // A second program on the same store on the server, with the same
    // receiver port: another console of the station.
    explicit MonitorProcess(const MonitorProcess &sameStore);
    ~MonitorProcess();

    static quint16 freePort();
    static QString builtProgram();

    quint16 port() const { return m_port; }
    QString programFolder() const;
    QString dataFolder() const;
    QString storePath() const;
    QString configFolder() const;
    QString workFolder() const { return m_root.path(); }

    // Starts the program and waits until it listens on its port.
    bool start(int timeoutMs = 20000);
    // Starts the program and waits until it says it stands by: another
    // program owns the receiver links.
    bool startStandby(int timeoutMs = 20000);
    // Waits, still dispatching events, until the program's output holds text.
    bool waitForOutput(const QByteArray &text, int timeoutMs);
    // kill -9: no chance to tidy up.
    void kill();
    // SIGTERM, then wait.
    bool terminate(int timeoutMs = 10000);
    bool isRunning() const;
    qint64 processId() const { return m_process.processId(); }
    // The program's resident memory, in KiB (-1 when it cannot be read).
    qint64 residentKiB() const;
    QByteArray output();

    // A private read connection to the program's store file (SQLite only).
    QSqlDatabase openStore();
    // Every row of a query, on whichever engine the store lives.
    QList<QVariantList> rows(const QString &sql);
    // The store on the test server, when the suite runs there.
    const store::StoreLocation &serverLocation() const { return m_location; }
    // Runs a one-value query against the store.
    QVariant scalar(const QString &sql);
    // Registers accounts first..first+count-1 as another program would,
    // through the store file; without handling rules, each of their events
    // is logged to History once. False when the store refused them.
    bool registerAccounts(int count, int first = 1);
    // Waits, still dispatching events, until at least expectedRows Comms rows
    // are stored and none waits for processing.
    bool waitForProcessing(int expectedRows, int timeoutMs = 60000);

private:
    QTemporaryDir m_root;
    quint16 m_port;
    QProcess m_process;
    QByteArray m_output;
    QString m_connection;
    store::StoreLocation m_location;
    bool m_ownsDatabase = false;
    std::unique_ptr<store::Database> m_server;
    store::Database &server();
};
