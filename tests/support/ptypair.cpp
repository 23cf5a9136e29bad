#include "support/ptypair.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

PtyPair::PtyPair(const QString &folder) : m_folder(folder) {}

PtyPair::~PtyPair()
{
    close();
}

bool PtyPair::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty();
}

QString PtyPair::stationEnd() const
{
    return m_folder + QStringLiteral("/station");
}

QString PtyPair::receiverEnd() const
{
    return m_folder + QStringLiteral("/receiver");
}

void PtyPair::addToSettings(const QString &settingsPath, int baud) const
{
    QSettings ini(settingsPath, QSettings::IniFormat);
    ini.beginWriteArray(QStringLiteral("Receiver Links"), 1);
    ini.setArrayIndex(0);
    ini.setValue(QStringLiteral("Kind"), QStringLiteral("serial"));
    ini.setValue(QStringLiteral("Device"), stationEnd());
    ini.setValue(QStringLiteral("Speed"), QString::number(baud));
    ini.endArray();
}

bool PtyPair::open()
{
    close();
    const auto end = [](const QString &link) {
        return QStringLiteral("pty,raw,echo=0,link=") + link;
    };
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start(QStringLiteral("socat"), {end(stationEnd()), end(receiverEnd())});
    if (!m_socat.waitForStarted(10000))
        return false;
    // socat makes the links once both pseudo-terminals are open.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(stationEnd()) && QFileInfo::exists(receiverEnd()))
            return true;
        if (m_socat.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(10);
    }
    return false;
}

void PtyPair::close()
{
    if (m_socat.state() == QProcess::NotRunning)
        return;
    m_socat.terminate();
    if (!m_socat.waitForFinished(10000)) {
        m_socat.kill();
        m_socat.waitForFinished(10000);
    }
}
