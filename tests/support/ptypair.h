#pragma once

#include <QProcess>
#include <QString>

// A serial line for tests: two pseudo-terminals joined by socat, each end
// reached through a link in a folder of the test's. The line can be cut
// (socat stopped) and joined again under the same names.
class PtyPair
{
public:
    // The ends are <folder>/station and <folder>/receiver.
    explicit PtyPair(const QString &folder);
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    // Whether socat is installed (scripts/deps.sh --test installs it).
    static bool available();
    // Starts socat and waits for both ends; false when they do not appear.
    bool open();
    // Stops socat: both ends are gone.
    void close();
    bool isOpen() const { return m_socat.state() != QProcess::NotRunning; }

    QString stationEnd() const;
    QString receiverEnd() const;
    // Names the station's end as the station's one serial link in its
    // settings file.
    void addToSettings(const QString &settingsPath, int baud = 115200) const;

private:
    QString m_folder;
    QProcess m_socat;
};
