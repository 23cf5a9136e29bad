#include "station/station.h"

#include "station/coalescedhooks.h"

#include "core/clock.h"
#include "core/events.h"
#include "core/guarded.h"
#include "core/messages.h"
#include "core/notices.h"
#include "pipeline/intake.h"
#include "localization/format.h"
#include "localization/localizer.h"
#include "localization/texts.h"
#include "mail/commsettings.h"
#include "mail/maildelivery.h"
#include "pipeline/dc09listener.h"
#include "pipeline/eventcatalogue.h"
#include "pipeline/eventprocessor.h"
#include "station/receiverstart.h"
#include "store/supervision.h"
#include "store/tdmod.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace station {

// A receiver link and the state its receiver last had, kept apart for each
// link so that the status bar can show them all.
class Station::LinkEntry : public pipeline::LinkConsole
{
public:
    LinkEntry(Station &station, const pipeline::LinkSettings &linkSettings)
        : settings(linkSettings), m_station(station),
          link(std::make_unique<pipeline::ReceiverLink>(*station.m_dm, *this))
    {
        QObject::connect(link.get(), &pipeline::ReceiverLink::transmitted, &station,
                         &Station::transmitted);
        QObject::connect(link.get(), &pipeline::ReceiverLink::received, &station,
                         &Station::received);
    }

    void setStatusText(int panel, const QString &text) override
    {
        if (panel == 3) {
            // Said again at every frame: the bar follows only a change.
            const bool nowOnline = text == loc::text("Receiver: Online");
            if (std::exchange(online, nowOnline) != nowOnline)
                m_station.showReceiverState();
        } else if (panel == 0) {
            // A connection or line came or went: the tip's "not open" too.
            m_station.showLinkActivity();
            m_station.showReceiverState();
        } else {
            m_station.setStatusText(panel, text);
        }
    }
    void RefreshStatusAndCounts() override { m_station.RefreshStatusAndCounts(); }

    pipeline::LinkSettings settings; // kind empty: the listening port
    bool used = false;               // the port is set, or the link is in the settings
    bool online = false;

private:
    Station &m_station;

public:
    std::unique_ptr<pipeline::ReceiverLink> link;
};

struct Station::Dc09Entry
{
    pipeline::LinkSettings settings;
    std::unique_ptr<pipeline::Dc09Listener> listener;
};


Station::Station(const StationOptions &options, QObject *parent)
    : QObject(parent), m_options(options),
      m_programFolder(options.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                      : options.programFolder),
      m_settingsPath(options.settingsPath.isEmpty() ? Settings::defaultPath()
                                                    : options.settingsPath),
      m_dateFormats(DateFormats::forLanguageId(9))
{
    setObjectName(QStringLiteral("Station"));
    m_dm = std::make_unique<store::TDMod>(m_programFolder);
    // One intake for every link and for supervision, made with the data module.
    pipeline::Intake::of(*m_dm);
    m_links.push_back(std::make_unique<LinkEntry>(*this, pipeline::LinkSettings{}));
    m_processor = std::make_unique<pipeline::EventProcessor>(*m_dm);
    m_mail = std::make_unique<mail::MailDelivery>(*m_dm);
    m_mail->setSettingsSource([this] { return commSettings(); });
    m_statusTexts[3] = loc::text("Receiver: Offline");

    MinuteTimer = new QTimer(this);
    MinuteTimer->setObjectName(QStringLiteral("MinuteTimer"));
    MinuteTimer->setInterval(kFlushIntervalMs);
    connect(MinuteTimer, &QTimer::timeout, this,
            [this]() { core::guarded([this]() { MinuteTimerTimer(); }); });
    MinuteTimer->start();

    m_ownerTimer = new QTimer(this);
    m_ownerTimer->setObjectName(QStringLiteral("OwnerTimer"));
    m_ownerTimer->setInterval(kOwnerRetryMs);
    connect(m_ownerTimer, &QTimer::timeout, this,
            [this]() { core::guarded([this]() { ownerTick(); }); });

    // The data module hands its work to the station, through a coalescer: a
    // flood of events refreshes the console at screen speed, not once per event.
    m_refresh = new CoalescedHooks(*this, this);
    m_dm->setConsoleHooks(m_refresh);
    m_dm->setNotifyTarget(this);

    // An alarm notice (a receiver offline, the store refusing alarms) sounds
    // the default beep, once per notice, not per repeat.
    connect(&core::notices(), &core::Notices::alarmRaised, this, &Station::beep);

    // Alarms stored or handled at the other consoles of a shared store.
    connect(m_dm.get(), &store::TDMod::alarmRaisedElsewhere, this, [this](int priority) {
        core::guarded([&] { m_processor->alarmRaisedElsewhere(priority); });
    });
    connect(m_dm.get(), &store::TDMod::alarmClearedElsewhere, this, [this] {
        core::guarded([this] { m_processor->Silence(); });
    });
    connect(m_dm.get(), &store::TDMod::silencedElsewhere, this, [this] {
        if (m_settings.SilenceAtEveryConsole.trimmed() != u"1")
            return;
        m_silencedElsewhere = true;
        const auto done = qScopeGuard([this] { m_silencedElsewhere = false; });
        core::guarded([this] { m_processor->Silence(); });
    });
    connect(m_processor.get(), &pipeline::EventProcessor::silenced, this, [this] {
        if (!m_silencedElsewhere && m_settings.SilenceAtEveryConsole.trimmed() == u"1")
            m_dm->announceSilence();
    });
    connect(m_dm.get(), &store::TDMod::caughtUp, this, [this] {
        core::guarded([this] {
            RecountPending();
            RefreshStatusAndCounts();
        });
    });
    // A server that was away at start-up answers at last: the rest of the
    // start-up that needed the store is done now, from the top of the loop.
    connect(m_dm.get(), &store::TDMod::waitingForStore, this, [this](bool waiting) {
        core::guarded([this]() { showLinkActivity(); });
        if (!waiting)
            QTimer::singleShot(0, this, [this]() { core::guarded([this]() { storeCameUp(); }); });
    });
}

void Station::storeCameUp()
{
    if (m_stopped || !m_settingsRead || !m_dm->storeOpened())
        return;
    RecountPending();
    RefreshStatusAndCounts();
    // The links were opened without a store to compete in: now they are
    // competed for, and kept only when this program wins them.
    if (m_owner && !claimReceiver())
        standBy();
    else if (m_owner)
        core::guarded([this]() { m_processor->ProcessBacklog(); });
    else
        ownerTick();
    if (m_dm->database().coordination().isShared())
        m_ownerTimer->start();
}

Station::~Station()
{
    stop();
    // The link, the processor and the mail delivery use the data module:
    // they go first.
    m_mail.reset();
    m_processor.reset();
    m_links.clear();
    m_dm.reset();
}

void Station::start()
{
    if (m_started)
        return;
    m_started = true;
    // A failure skips the rest of the start-up; the station runs all the same.
    core::guarded([this]() { startUp(); });
}

void Station::startUp()
{
    m_dm->PrepareAlias();
    step(Step::StoreSetUp);
    m_dm->DataModuleCreate();
    step(Step::DataModuleCreated);
    step(Step::LanguageMenu);
    // AppClosing starts cleared with the data module and is never cleared
    // again. The watchdog is armed at 99 seconds and the one-second tick runs.
    link().start();
    step(Step::LinkStarted);
    // A new account's event handling starts from the catalogue's defaults.
    m_dm->setDefaultActionsSource(pipeline::CatalogueDefaultActions);
    {
        // The store's place is needed before the rest of the settings are read.
        Settings early;
        early.Read_Registry(m_settingsPath);
        m_dm->setStoreLocation({early.StoreConnection, early.StorePasswordFile});
    }
    m_dm->database().addReconnectListener([this](bool reconnecting) {
        core::guarded([this]() { showLinkActivity(); });
        if (!m_started || m_stopped || !m_settingsRead)
            return;
        // The receiver lock went with the lost connection: another program
        // may own the links already. Given up at once, from the top of the
        // event loop (never below a frame being stored), and competed for
        // again once connected.
        QTimer::singleShot(0, this, [this, reconnecting]() {
            core::guarded([this, reconnecting]() {
                if (m_stopped)
                    return;
                if (reconnecting && m_owner)
                    standBy();
                else if (!reconnecting && !m_owner)
                    ownerTick();
            });
        });
    });
    m_dm->OpenStore(); // reports its own failure; the start-up goes on
    step(Step::StoreOpened);
    RecountPending();
    RefreshStatusAndCounts();
    step(Step::Counted);
    link().setLogReceiverMessages(false);
    m_settings.Read_Registry(m_settingsPath);
    m_settingsRead = true;
    m_wantedPort = m_settings.Port;
    m_wantedLinks = m_settings.Links;
    step(Step::SettingsRead);
    // On a server, the program that gets the receiver lock owns the links;
    // any other stands by and tries again every second.
    m_owner = claimReceiver();
    // Events stored but not processed when the program last stopped are
    // handled before the receiver can hand over new ones.
    if (m_owner && m_dm->storeOpened())
        core::guarded([this]() { m_processor->ProcessBacklog(); });
    step(Step::BacklogProcessed);
    link().setListenAddress(m_settings.ListenAddress);
    if (m_owner)
        applyLinks(m_wantedPort, m_wantedLinks);
    else
        standBy();
    // On a shared store the links go with the program that owns them.
    if (m_dm->database().isOpen() && m_dm->database().coordination().isShared())
        m_ownerTimer->start();
    step(Step::PortOpened);
    // The receiver program runs beside the owner of its links.
    if (m_owner)
        ReceiverStart(m_options.procRoot).run(m_programFolder, m_settings.ReceiverProgram);
    step(Step::ReceiverStarted);
    // The display stays awake through the desktop's own settings.
    applyDateFormats(DateFormats::forLanguageId(currentLanguageId()));
    step(Step::DateFormatsApplied);
    step(Step::Running);
}

void Station::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_ownerTimer->stop();
    // The receiver program is left running.
    for (const auto &entry : m_links)
        core::guarded([&entry]() { entry->link->close(); });
    for (const auto &entry : m_dc09)
        core::guarded([&entry]() { entry->listener->close(); });
    // The links are closed: another program may take them over at once.
    if (m_owner && m_dm->database().isOpen()) {
        try {
            m_dm->database().coordination().releaseReceiver();
        } catch (const store::EStoreError &e) {
            qWarning("Receiver links: letting them go failed: %s", qUtf8Printable(e.message()));
        }
    }
    step(Step::PortClosed);
    // A start-up that never read the settings must not overwrite them with defaults.
    if (m_settingsRead)
        m_settings.Write_Registry(m_settingsPath);
    step(Step::SettingsWritten);
    MinuteTimer->stop();
    m_dm->setConsoleHooks(nullptr);
    if (m_dm->notifyTarget() == this)
        m_dm->setNotifyTarget(nullptr);
    step(Step::Stopped);
}

pipeline::ReceiverLink &Station::link() const
{
    return *m_links.front()->link;
}

pipeline::ReceiverLink &Station::extraLink(int index) const
{
    return *m_links.at(static_cast<size_t>(index) + 1)->link;
}

bool Station::applyLinks(const QString &port, const QList<pipeline::LinkSettings> &links)
{
    m_wantedPort = port;
    m_wantedLinks = links;
    if (!m_owner) {
        // Opened when this program takes the links over.
        showReceiverState();
        return true;
    }
    return openLinks(port, links);
}

bool Station::claimReceiver()
{
    store::Database &db = m_dm->database();
    // A store file has one program. A store on a server that could not be
    // opened at all has no lock to compete for: the links open as they
    // always have, and nothing is acknowledged without the store.
    if (!db.isOpen())
        return true;
    try {
        return db.coordination().tryOwnReceiver();
    } catch (const store::EStoreError &) {
        // The server cannot be reached: tried again in a second.
        return false;
    }
}

bool Station::stillOwner()
{
    store::Database &db = m_dm->database();
    if (db.isReconnecting())
        return false;
    try {
        return db.coordination().ownsReceiver();
    } catch (const store::EStoreError &) {
        // A lost connection is told through the reconnect listener; any other
        // failure of this one query is no reason to drop the links.
        return !db.isReconnecting();
    }
}

void Station::ownerTick()
{
    if (m_stopped || m_inOwnerTick)
        return;
    // Not inside another handler's unit of work, nor twice at once (a box
    // opened by a takeover runs its own event loop).
    if (m_dm->database().inUnitOfWork())
        return;
    m_inOwnerTick = true;
    const auto done = qScopeGuard([this] { m_inOwnerTick = false; });
    if (m_owner) {
        // An idle owner notices a lost connection here, within a second.
        if (!stillOwner())
            standBy();
        else if (m_portWaitSeconds >= 0)
            retryPort();
        return;
    }
    if (claimReceiver())
        takeOver();
}

void Station::retryPort()
{
    QString error;
    if (link().open(m_wantedPort, &error)) {
        m_portWaitSeconds = -1;
        core::notices().resolve(u"link.open"_s, u"port"_s);
        qWarning("Receiver links: the port listens now");
        nameLinks();
        showReceiverState();
        return;
    }
    if (++m_portWaitSeconds != kPortWaitReportSeconds)
        return;
    // Still held: something else than the last owner has it. The attempts
    // go on; the notice goes once the port listens.
    core::notices().raise(u"link.open"_s, u"port"_s, core::NoticeLevel::Alarm, [error] {
        return error + u" "_s + loc::text("It is tried again every second until it opens.");
    });
}

void Station::tellLinkSettings(const pipeline::LinkSettings &settings, const QString &error)
{
    const QString name = pipeline::linkName(settings);
    core::notices().raise(u"link.settings"_s, name, core::NoticeLevel::Alarm,
                          [name, error] { return name + u": "_s + error; });
}

void Station::takeOver()
{
    m_owner = true;
    qWarning("Receiver links: this program owns them now");
    // Minutes and days the program that died may not have checked yet are
    // checked by this one.
    if (m_wasStandby)
        m_dm->supervision().recordClock(core::now().addSecs(-kSupervisionCatchUpSeconds));
    m_dm->NoSigTimer->start();
    // What the last owner stored and did not process is processed first, as
    // at start-up, before the receiver hands over anything new.
    if (m_dm->storeOpened())
        core::guarded([this]() { m_processor->ProcessBacklog(); });
    if (std::exchange(m_linksClosed, false)) {
        m_links.resize(1);
        m_dc09.clear();
    }
    openLinks(m_wantedPort, m_wantedLinks, true);
    emit receiverOwnerChanged(true);
    // From the top of the event loop, after the ownership check has ended.
    QTimer::singleShot(0, this, [this]() {
        core::guarded([this]() {
            if (m_owner && !m_stopped)
                ReceiverStart(m_options.procRoot).run(m_programFolder, m_settings.ReceiverProgram);
        });
    });
}

void Station::standBy()
{
    m_owner = false;
    m_wasStandby = true;
    m_portWaitSeconds = -1;
    m_linksClosed = true;
    qWarning("Receiver links: standby, another program owns them");
    // No supervision and no watchdog: the owner raises those alarms.
    m_dm->NoSigTimer->stop();
    for (const auto &entry : m_links) {
        entry->link->close();
        entry->link->disarm();
        entry->online = false;
    }
    for (const auto &entry : m_dc09)
        entry->listener->close();
    showLinkActivity();
    showReceiverState();
    showTransmitters();
    emit receiverOwnerChanged(false);
}

bool Station::openLinks(const QString &port, const QList<pipeline::LinkSettings> &links,
                        bool takingOver)
{
    // The listening port: an empty one listens nowhere, and its watchdog
    // has no receiver to miss.
    LinkEntry &primary = *m_links.front();
    bool portOpened = true;
    m_portWaitSeconds = -1;
    if (port.trimmed().isEmpty()) {
        primary.link->close();
        primary.link->disarm();
        primary.used = false;
        primary.online = false;
    } else if (takingOver) {
        // The program that owned the links may hold the port a moment
        // longer (it has not noticed yet that it lost the store): tried
        // again every second, and reported only when it lasts.
        QString error;
        portOpened = primary.link->open(port, &error);
        if (!portOpened) {
            m_portWaitSeconds = 0;
            qWarning("Receiver links: %s; tried again every second", qUtf8Printable(error));
        }
        primary.used = true;
        if (!primary.link->TickTmr()->isActive())
            primary.link->start();
    } else {
        portOpened = primary.link->open(port);
        primary.used = true;
        if (!primary.link->TickTmr()->isActive())
            primary.link->start();
    }
    // The other links: one kept as it runs while its settings are the same.
    std::vector<std::unique_ptr<LinkEntry>> kept;
    kept.push_back(std::move(m_links.front()));
    std::vector<std::unique_ptr<LinkEntry>> old(std::make_move_iterator(m_links.begin() + 1),
                                                std::make_move_iterator(m_links.end()));
    m_links = std::move(kept);
    for (const pipeline::LinkSettings &settings : links) {
        auto same = std::find_if(old.begin(), old.end(), [&settings](const auto &entry) {
            return entry && entry->settings == settings;
        });
        if (same != old.end()) {
            m_links.push_back(std::move(*same));
            continue;
        }
        auto entry = std::make_unique<LinkEntry>(*this, settings);
        entry->used = true;
        pipeline::ReceiverLink &link = *entry->link;
        link.setLogReceiverMessages(primary.link->LogReceiverMessages());
        link.setName(pipeline::linkName(settings));
        link.start();
        if (settings.kind == QLatin1String(pipeline::kSerialKind)) {
            const auto line = pipeline::serialLine(settings);
            if (line.line)
                link.openSerial(*line.line);
            else
                tellLinkSettings(settings, line.error);
        } else if (settings.kind == QLatin1String(pipeline::kClientKind)) {
            const auto address = pipeline::clientAddress(settings);
            if (address.address)
                link.openClient(*address.address);
            else
                tellLinkSettings(settings, address.error);
        } else {
            // A DC-09 receiver (below), or a kind this program does not know:
            // kept in the settings; no receiver link of ours runs for it.
            link.disarm();
            entry->used = false;
        }
        m_links.push_back(std::move(entry));
    }
    applyDc09Links(links);
    for (auto &entry : old) {
        if (entry)
            entry->link->close();
    }
    old.clear();
    nameLinks();
    showReceiverState();
    RefreshStatusAndCounts();
    return portOpened;
}

void Station::applyDc09Links(const QList<pipeline::LinkSettings> &links)
{
    std::vector<std::unique_ptr<Dc09Entry>> old = std::move(m_dc09);
    m_dc09.clear();
    for (const pipeline::LinkSettings &settings : links) {
        if (settings.kind != QLatin1String(pipeline::kDc09Kind))
            continue;
        auto same = std::find_if(old.begin(), old.end(), [&settings](const auto &entry) {
            return entry && entry->settings == settings;
        });
        if (same != old.end()) {
            m_dc09.push_back(std::move(*same));
            continue;
        }
        auto entry = std::make_unique<Dc09Entry>();
        entry->settings = settings;
        entry->listener = std::make_unique<pipeline::Dc09Listener>(*m_dm);
        connect(entry->listener.get(), &pipeline::Dc09Listener::onlineCountChanged, this,
                &Station::showTransmitters);
        const pipeline::Dc09OptionsResult options = pipeline::dc09Options(settings);
        QString error = options.error;
        if (options.options)
            entry->listener->open(*options.options, &error);
        const QString name = pipeline::linkName(settings);
        if (!error.isEmpty())
            core::notices().raise(u"link.open"_s, name, core::NoticeLevel::Alarm,
                                  [name, error] { return name + u": "_s + error; });
        else
            core::notices().resolve(u"link.open"_s, name);
        m_dc09.push_back(std::move(entry));
    }
    old.clear();
    showTransmitters();
}

pipeline::Dc09Listener &Station::dc09Listener(int index) const
{
    return *m_dc09.at(static_cast<size_t>(index))->listener;
}

int Station::transmittersOnline() const
{
    QSet<QString> online; // a transmitter may report to two receivers
    for (const auto &entry : m_dc09)
        online |= entry->listener->onlineTransmitters();
    return int(online.size());
}

void Station::showTransmitters()
{
    const QString tip =
        m_dc09.empty() ? QString()
                       : loc::format(loc::text("IP transmitters online: %d of %d"),
                                     {transmittersOnline(), m_dc09.front()->listener->transmittersRegistered()});
    if (tip != m_statusToolTips[0]) {
        m_statusToolTips[0] = tip;
        emit statusToolTipChanged(0, tip);
    }
}

void Station::nameLinks()
{
    // One link needs no name; with several, each notice and tip names its link.
    const auto used = std::count_if(m_links.cbegin(), m_links.cend(),
                                    [](const auto &entry) { return entry->used; });
    LinkEntry &primary = *m_links.front();
    primary.link->setName(used > 1 ? loc::text("TCP port %1").arg(primary.link->port())
                                   : QString());
    for (size_t i = 1; i < m_links.size(); ++i)
        m_links[i]->link->setName(used > 1 ? pipeline::linkName(m_links[i]->settings)
                                           : QString());
}

void Station::setLogReceiverMessages(bool on)
{
    for (const auto &entry : m_links)
        entry->link->setLogReceiverMessages(on);
}

void Station::showLinkActivity()
{
    setStatusText(0, anyLinkConnected() ? loc::text("Status: Receiving Data...")
                                        : loc::text("Status: Monitoring..."));
}

bool Station::anyLinkConnected() const
{
    return std::any_of(m_links.cbegin(), m_links.cend(),
                       [](const auto &entry) { return entry->link->ReceiverConnected(); });
}

void Station::showReceiverState()
{
    if (!m_owner) {
        setStatusText(3, loc::text("Receiver: standby"));
        const QString tip =
            loc::text("Another program on this store owns the receiver links; this one "
                      "takes them over if that one stops or loses the store.");
        if (tip != m_statusToolTips[3]) {
            m_statusToolTips[3] = tip;
            emit statusToolTipChanged(3, tip);
        }
        return;
    }
    int used = 0;
    int online = 0;
    QStringList tips;
    for (size_t i = 0; i < m_links.size(); ++i) {
        const LinkEntry &entry = *m_links[i];
        if (!entry.used)
            continue;
        ++used;
        online += entry.online ? 1 : 0;
        const QString name = i == 0 ? loc::text("TCP port %1").arg(entry.link->port())
                                    : pipeline::linkName(entry.settings);
        const QString state = entry.online          ? loc::text("Receiver: Online")
                              : entry.link->isOpen() ? loc::text("Receiver: Offline")
                                                     : loc::text("Receiver: not open");
        tips.append(name + u" \u2014 "_s + state);
    }
    // One link (or none) shows as it always has.
    const bool several = used > 1;
    const QString text = !several ? (used == 1 && online == 1 ? loc::text("Receiver: Online")
                                                              : loc::text("Receiver: Offline"))
                                  : loc::text("Receivers: %1 of %2 online").arg(online).arg(used);
    setStatusText(3, text);
    const QString tip = several ? tips.join(u'\n') : QString();
    if (tip != m_statusToolTips[3]) {
        m_statusToolTips[3] = tip;
        emit statusToolTipChanged(3, tip);
    }
}

int Station::currentLanguageId() const
{
    const loc::TLocalizer *l = loc::TLocalizer::instance();
    return l ? l->currentLanguage() : 9;
}

mail::CommSettings Station::commSettings() const
{
    return {m_settings.Port, m_settings.EmailHost, m_settings.EmailUserName,
            m_settings.EmailPassword, m_settings.EmailSender};
}

void Station::applyDateFormats(const DateFormats &formats)
{
    m_dateFormats = formats;
    core::setShortDateFormat(formats.shortDate);
    emit dateFormatsChanged();
}

QString Station::statusText(int panel) const
{
    if (panel < 0 || panel >= kStatusPanels)
        return {};
    return m_statusTexts[static_cast<size_t>(panel)];
}

QString Station::statusToolTip(int panel) const
{
    if (panel < 0 || panel >= kStatusPanels)
        return {};
    return m_statusToolTips[static_cast<size_t>(panel)];
}

void Station::renderStatusTexts()
{
    showTransmitters();
    showLinkActivity();
    nameLinks();
    showReceiverState();
}

void Station::setStatusText(int panel, const QString &given)
{
    if (panel < 0 || panel >= kStatusPanels)
        return;
    // While the store's server is away nothing is acknowledged: the
    // operator is told that before any news of the receivers.
    const QString text = panel != 0                          ? given
                         : m_dm->database().isReconnecting() ? loc::text("Store: reconnecting…")
                         : m_dm->isWaitingForStore() ? loc::text("Store: waiting for the server…")
                                                     : given;
    m_statusTexts[static_cast<size_t>(panel)] = text;
    emit statusTextChanged(panel, text);
}

void Station::beep()
{
    ++m_beeps;
    emit beepRequested();
}

void Station::RecountPending()
{
    auto &counts = m_dm->PriorityCounts;
    counts.fill(0);
    store::Table &pending = *m_dm->tbPending;
    if (!pending.isOpen() || pending.isEmpty())
        return;
    if (!pending.master() && (!pending.filtered() || pending.filter().isEmpty())) {
        // The cursor shows the whole table: one pass in the store instead of
        // one read per row keeps the start-up with a long queue short.
        m_dm->CountPending();
    } else {
        const int priority = pending.fieldIndex(QStringLiteral("Priority"));
        for (int i = 0; i < pending.recordCount(); ++i) {
            const int p = pending.recordAt(i).value(priority).toInt();
            if (p >= 1 && p <= 5)
                ++counts[static_cast<size_t>(p)];
        }
    }
    pending.first();
}

void Station::requestQueueRefresh()
{
    m_refresh->UpdateQueueControls();
}

void Station::flushConsole()
{
    m_refresh->flush();
}

void Station::RefreshStatusAndCounts()
{
    showLinkActivity();
    emit countsChanged();
}

void Station::UpdateQueueControls()
{
    emit queueChanged();
}

void Station::RestoreFromMinimised()
{
    emit alarmArrived();
}

void Station::MinuteTimerTimer()
{
    m_dm->FlushAll();
}

void Station::OnWM_NewCommsData(int commsId)
{
    m_processor->OnWM_NewCommsData(commsId);
}

void Station::OnWM_NewEmailMsg(int outboxId, core::RowOrigin origin)
{
    m_mail->OnWM_NewEmailMsg(outboxId, commSettings(), origin);
}

void Station::customEvent(QEvent *event)
{
    if (event->type() == core::NewCommsEventType) {
        const int id = static_cast<core::RowEvent *>(event)->id();
        core::guarded([this, id]() { OnWM_NewCommsData(id); });
    } else if (event->type() == core::NewMailEventType) {
        const auto *row = static_cast<core::RowEvent *>(event);
        const int id = row->id();
        const core::RowOrigin origin = row->origin();
        core::guarded([this, id, origin]() { OnWM_NewEmailMsg(id, origin); });
    } else {
        QObject::customEvent(event);
    }
}

} // namespace station
