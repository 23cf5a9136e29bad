#pragma once

#include "core/consolehooks.h"
#include "core/events.h"
#include "pipeline/receiverlink.h"
#include "station/dateformats.h"
#include "station/settings.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QTimer;

namespace store {
class TDMod;
}
namespace pipeline {
class Dc09Listener;
class EventProcessor;
}
namespace mail {
class MailDelivery;
struct CommSettings;
} // namespace mail

namespace station {

// Where the station finds its surroundings. The program passes nothing;
// tests give their own folders.
struct StationOptions
{
    // The program's folder (data beside it, the receiver looked for from it);
    // empty: the executable's folder.
    QString programFolder;
    // The settings file; empty: $XDG_CONFIG_HOME/Quorvel.ini.
    QString settingsPath;
    // The process table, to tell whether the receiver runs.
    QString procRoot = QStringLiteral("/proc");
};

// The monitoring station without its windows: the data module, the receiver
// link, the event processor, the mail delivery, the settings and the timers.
// start() is the station's start-up and stop() its shut-down, each in its
// one order; a window shows the station and follows its signals, and a
// station runs just as well with none (a standby or receiving node).
class CoalescedHooks;

class Station : public QObject, public core::ConsoleHooks
{
    Q_OBJECT
public:
    static constexpr const char *kVersion = "2.16";
    static constexpr int kFlushIntervalMs = 60000;
    static constexpr int kStatusPanels = 6;
    // On a store on a server one program owns the receiver links; the others
    // stand by and try to take them over this often.
    static constexpr int kOwnerRetryMs = 1000;
    // The owner's tick runs every 5 s: a minute or day that turned this long
    // before a takeover may not have been checked by the program that died.
    static constexpr int kSupervisionCatchUpSeconds = 6;
    // A port still held this long after a takeover is reported.
    static constexpr int kPortWaitReportSeconds = 10;

    // The points of the start-up and the shut-down, in their order. A window
    // takes its part at some of them (the language menu, the pending view's
    // hooks, the operator menu, the activity lights).
    enum class Step
    {
        StoreSetUp,         // the data folder prepared
        DataModuleCreated,  // supervision timer running
        LanguageMenu,       // the localizer's language menu and switch notification
        LinkStarted,        // watchdog armed, one-second tick running
        StoreOpened,        // tables and statements open (a failure was reported)
        Counted,            // pending rows counted, status and counts shown
        SettingsRead,       // logged off, the six settings in memory
        BacklogProcessed,   // events stored but not processed at the last stop
        PortOpened,         // the receiver can hand over frames
        ReceiverStarted,    // the receiver program started when it was not running
        DateFormatsApplied, // dates shown in the current language's formats
        Running,
        PortClosed,      // shut-down: no frame is taken any more
        SettingsWritten, // the six settings written, each once
        Stopped,         // link and hooks released; the data module goes next
    };
    Q_ENUM(Step)

    explicit Station(const StationOptions &options = {}, QObject *parent = nullptr);
    // Stops the station (when still running), then destroys the data module.
    ~Station() override;

    // The start-up, from the store set-up to the date formats. A failure
    // ends it, shown; the station runs with what started.
    void start();
    // The shut-down after the exit protection: port closed, settings written
    // once (only when they were read), hooks and link released. Runs once.
    void stop();
    bool started() const { return m_started; }
    bool stopped() const { return m_stopped; }

    store::TDMod &dm() const { return *m_dm; }
    // The listening port's link (not listening when the port is empty).
    pipeline::ReceiverLink &link() const;
    // The links of the "Receiver Links" settings, in their order.
    int extraLinkCount() const { return int(m_links.size()) - 1; }
    pipeline::ReceiverLink &extraLink(int index) const;
    // Listens on the port (empty: none) and opens the other links as they
    // now are, each link left as it is when its settings did not change. A
    // port that cannot be opened is reported, and its old one stays open;
    // returns false then.
    // A standby keeps them for when it takes the links over.
    bool applyLinks(const QString &port, const QList<pipeline::LinkSettings> &links);
    // This program owns the receiver links: always on a store file; on a
    // server, while it holds the store's receiver lock. Only the owner opens
    // the links, runs supervision and the receiver watchdog.
    bool ownsReceiver() const { return m_owner; }
    // The receiver log of every link, on or off.
    void setLogReceiverMessages(bool on);
    // The DC-09 receivers of the "dc09" links, in their order.
    int dc09ListenerCount() const { return int(m_dc09.size()); }
    pipeline::Dc09Listener &dc09Listener(int index) const;
    // IP transmitters heard from within their supervision interval, over
    // every DC-09 receiver.
    int transmittersOnline() const;
    // The tool tip of status panel 0 tells it: "IP transmitters online: 2 of 3".
    void showTransmitters();
    pipeline::EventProcessor &processor() const { return *m_processor; }
    mail::MailDelivery &mailDelivery() const { return *m_mail; }
    QTimer *MinuteTimer = nullptr;

    // The settings in memory; the communication setup changes the five
    // "Communication" values here. Written at orderly shut-down.
    Settings &settings() { return m_settings; }
    const Settings &settings() const { return m_settings; }
    // The five "Communication" settings as the mail delivery takes them.
    mail::CommSettings commSettings() const;
    QString settingsPath() const { return m_settingsPath; }
    QString programFolder() const { return m_programFolder; }
    const DateFormats &dateFormats() const { return m_dateFormats; }
    // The display formats of another language (its switch notification).
    void applyDateFormats(const DateFormats &formats);

    // The last text of a status panel the station reports (0 link status,
    // 3 receiver status), and its tool tip (each link's state, when several).
    QString statusText(int panel) const;
    QString statusToolTip(int panel) const;
    // Both station panels rendered again in the current language.
    void renderStatusTexts();
    int beeps() const { return m_beeps; }

    // Counts the pending rows per priority into dm().PriorityCounts.
    void RecountPending();
    void MinuteTimerTimer();
    // A new Comms row was stored: the event processor takes it.
    void OnWM_NewCommsData(int commsId);
    // A new Outbox row was stored: the mail delivery takes it.
    void OnWM_NewEmailMsg(int outboxId,
                          core::RowOrigin origin = core::RowOrigin::ThisProgram);

    // The console follows at screen speed: the data module's refresh hooks
    // are gathered and run once the event loop gets its turn.
    void requestQueueRefresh();
    // Runs the gathered refreshes now (tests, and a window that must be
    // right before it is looked at).
    void flushConsole();

    // --- The data module's and the receiver links' console hooks ---------
    void RefreshStatusAndCounts() override;
    void UpdateQueueControls() override;
    void RestoreFromMinimised() override;
    void setStatusText(int panel, const QString &text);
    void beep();

signals:
    void stepDone(station::Station::Step step);
    // Status panel 0 changed and the priority counts may have.
    void countsChanged();
    // The pending queue or the current account changed: operator buttons
    // and account pages follow.
    void queueChanged();
    // A new alarm waits: a minimised window comes back.
    void alarmArrived();
    void statusTextChanged(int panel, const QString &text);
    void statusToolTipChanged(int panel, const QString &text);
    // Activity lights: bytes went out to / came in from a receiver, on any link.
    void transmitted();
    void received();
    // The receiver went offline: the default beep.
    void beepRequested();
    void dateFormatsChanged();
    // This program took the receiver links over (true) or stands by (false).
    void receiverOwnerChanged(bool owner);

protected:
    void customEvent(QEvent *event) override;

private:
    void startUp();
    void step(Step s) { emit stepDone(s); }
    // The localizer's language (English without one).
    int currentLanguageId() const;
    // Panel 3: the receivers' state, over every link in use.
    void showReceiverState();
    bool anyLinkConnected() const;
    void showLinkActivity();
    void nameLinks();
    // The DC-09 receivers as the links now list them; one kept as it runs
    // while its settings are the same.
    void applyDc09Links(const QList<pipeline::LinkSettings> &links);
    // takingOver: a port still held is tried again every second, quietly.
    bool openLinks(const QString &port, const QList<pipeline::LinkSettings> &links,
                   bool takingOver = false);
    void retryPort();
    // A link whose settings cannot be read: told, and left closed.
    void tellLinkSettings(const pipeline::LinkSettings &settings, const QString &error);
    // The receiver lock of a store on a server: taken (true), or held by
    // another program, or the server cannot be reached (false).
    bool claimReceiver();
    // The owner still holds the lock on the connection it has now.
    bool stillOwner();
    // Every second on a server: a standby tries to take over, the owner
    // checks that it still owns.
    void ownerTick();
    void takeOver();
    void standBy();
    // The store on a server opened after the start-up went on without it.
    void storeCameUp();

    class LinkEntry;
    struct Dc09Entry;

    StationOptions m_options;
    QString m_programFolder;
    QString m_settingsPath;
    std::unique_ptr<store::TDMod> m_dm;
    // The listening port's link first, then the other links.
    std::vector<std::unique_ptr<LinkEntry>> m_links;
    std::vector<std::unique_ptr<Dc09Entry>> m_dc09;
    std::unique_ptr<pipeline::EventProcessor> m_processor;
    std::unique_ptr<mail::MailDelivery> m_mail;
    Settings m_settings;
    bool m_silencedElsewhere = false; // a silence heard from another console
    bool m_settingsRead = false;
    bool m_started = false;
    bool m_stopped = false;
    DateFormats m_dateFormats;
    std::array<QString, kStatusPanels> m_statusTexts;
    std::array<QString, kStatusPanels> m_statusToolTips;
    int m_beeps = 0;
    CoalescedHooks *m_refresh = nullptr;
    // The receiver's ownership (a store on a server).
    bool m_owner = true;
    bool m_wasStandby = false;  // since the start: a takeover catches up supervision
    bool m_linksClosed = false; // closed at standby: made afresh at the takeover
    bool m_inOwnerTick = false;
    int m_portWaitSeconds = -1; // taken over, the port still held: seconds waited
    QTimer *m_ownerTimer = nullptr;
    // The links as the settings and the communication setup want them.
    QString m_wantedPort;
    QList<pipeline::LinkSettings> m_wantedLinks;
};

} // namespace station
