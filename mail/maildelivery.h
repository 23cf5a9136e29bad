#pragma once

#include "core/events.h"
#include "mail/commsettings.h"
#include "mail/smtpclient.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <functional>
#include <list>
#include <map>
#include <memory>

namespace store {
class TDMod;
}

namespace mail {

// Delivers queued Outbox rows to the key holders and records the outcome in
// the row: 1 sent, 2 failed. The transfers run one at a time on a worker
// thread, so the console keeps receiving and processing events meanwhile;
// each outcome comes back to the user-interface thread as a posted event.
// A failure shows the connection-error box unless one is already open.
//
// On a store on a server every console runs delivery and each row is sent by
// one of them: a console claims a row with a session lock on its ID, sends it
// only when it still reads Status 0, and marks it 3 ("Sending") before the
// transfer. A row left at 3 by a console that died or lost its connection
// has no lock holder, and the first console to sweep it sends it again.
class MailDelivery : public QObject
{
    Q_OBJECT
public:
    explicit MailDelivery(store::TDMod &dm, const SmtpClientOptions &options = {},
                          QObject *parent = nullptr);
    // Stops a transfer in progress; rows still waiting stay pending. On a
    // server, a row marked as being sent here is let go to the other consoles.
    ~MailDelivery() override;

    // The new-mail event for one Outbox row, with the settings as they stand
    // now. Incomplete settings are shown and leave the row pending; a row
    // another program queued is left to the consoles that can send it,
    // without a box. A failure to read the row propagates to the caller's
    // error box.
    void OnWM_NewEmailMsg(int outboxId, const CommSettings &settings,
                          core::RowOrigin origin = core::RowOrigin::ThisProgram);

    // Where the sweep for abandoned rows finds the settings as they stand
    // (the main window's); without it, those of the last new-mail event.
    void setSettingsSource(std::function<CommSettings()> source);
    // How often a console on a server looks for rows whose sender died.
    static constexpr int kSweepMs = 3000;
    void setSweepInterval(int ms) { m_sweepTimer.setInterval(ms); }

    // Above 0 while the connection-error box is open.
    int ConnectErrorGuard() const { return m_connectErrorGuard; }
    // A delivery is in progress or waiting for its turn.
    bool busy() const { return m_inFlight || !m_waiting.empty(); }

signals:
    // The row's status was written (1 sent, 2 failed). error says why a
    // delivery failed.
    void statusRecorded(int outboxId, int status, const QString &error);
    // On a store on a server: this console marked the row 3 (being sent).
    void sendingStarted(int outboxId);

private:
    struct Delivery
    {
        int outboxId = 0;
        int expected = 0;    // the Status it is sent from: 0, or 3 when swept up
        bool locked = false; // this console holds the row's lock (server)
        bool ready = false;  // read and composed
        QString problem;    // composing failed: not sent at all
        SmtpJob job;
    };

    // Reads the row and makes the e-mail of a place taken in the line.
    void compose(std::list<Delivery>::iterator self, const CommSettings &settings);
    void startNext();
    void finished(int outboxId, int port, const SmtpResult &result);
    void recordStatus(int outboxId, int status);

    // A store on a server: the claims that make each row go out once.
    enum class Claim { Ours, NotOurs, Retry };
    enum class Hold { Held, Lost }; // Lost: the connection went, and the lock with it
    struct Outcome
    {
        int status = 0;
        QString error;
    };
    // Other consoles share the store: e-mails are claimed before they go.
    bool sharedStore() const;
    void enqueue(int outboxId, int expected, const CommSettings &settings);
    Claim claim(Delivery &d);
    void release(int outboxId);
    // Writes a transfer's outcome and lets the row go; false when it has to
    // wait (a busy store, a lost connection).
    bool settle(int outboxId, const Outcome &outcome);
    void settleWaiting();
    void sweep();
    void connectionLost();
    void connectionBack();
    CommSettings currentSettings() const;

    std::map<int, Hold> m_claims;
    std::map<int, Outcome> m_unsettled; // sent, outcome not yet written
    QList<int> m_reoffer;               // claims cut short by a lost connection
    QTimer m_sweepTimer;
    QTimer m_settleTimer;
    std::function<CommSettings()> m_settingsSource;
    CommSettings m_lastSettings;

    store::TDMod &m_dm;
    std::unique_ptr<SmtpClient> m_client;
    QThread m_thread;
    std::unique_ptr<QObject> m_worker; // lives on m_thread
    std::list<Delivery> m_waiting;     // in the order the events came
    bool m_inFlight = false;
    int m_connectErrorGuard = 0;
    bool m_settingsBoxOpen = false; // the incomplete-settings box is open
};

} // namespace mail
