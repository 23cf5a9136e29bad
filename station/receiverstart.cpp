/*
 * Decides whether the receiver program must be started, and starts it detached with no arguments.
 * run sorts the station's setting: empty starts nothing, a value other than the default goes to
 * runNamed, and the default is checked with isRunning and then found through receiverPath.
 * isRunning reads each numeric process directory's status file under the process root and matches
 * the executable name and the real user id. Failures raise one warning notice through tell and
 * return their Outcome; AlreadyRunning, Started, StartedFromPath and NotConfigured show nothing.
 */
#include "station/receiverstart.h"

#include "localization/texts.h"
#include "core/notices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace station {

namespace {

// Told in the notice area: the station runs on without its receiver, and
// the watchdog reports it offline later.
void tell(ReceiverStart::Outcome outcome)
{
    // Only NotFound picks the not-found text; any other outcome passed here reads as an execution
    // failure.
    const bool notFound = outcome == ReceiverStart::Outcome::NotFound;
    core::notices().raise(QStringLiteral("receiver.start"), QString(), core::NoticeLevel::Warning,
                          [notFound] {
                              return notFound ? loc::text("Rovask Alarm Receiver not found !")
                                              : loc::text("Rovask execution failed !");
                          });
}

} // namespace

namespace {

const QString kReceiverName = QStringLiteral("Rovask");

// "Name:" and the real "Uid:" of one /proc/<pid>/status file.
bool isOwnReceiver(const QString &statusPath, uint uid, const QByteArray &name)
{
    QFile f(statusPath);
    if (!f.open(QIODevice::ReadOnly))
        return false; // gone meanwhile, or not ours to read
    // Process files tell no size: read to the end.
    const QList<QByteArray> lines = f.readAll().split('\n');
    bool nameMatches = false;
    bool uidMatches = false;
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("Name:")) {
            // Compared with the already cut name, so a long program name matches its first 15
            // bytes.
            nameMatches = line.mid(5).trimmed() == name;
        } else if (line.startsWith("Uid:")) {
            // The line holds four ids split by tabs, e.g. "Uid:\t1000\t1000\t1000\t1000";
            // simplified turns that into "1000 1000 1000 1000", and the first is the real uid.
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            bool ok = false;
            // ok is checked too, so an unreadable id (0 from toUInt) never matches a uid of 0.
            uidMatches = !ids.isEmpty() && ids.first().toUInt(&ok) == uid && ok;
            // A Name line after Uid would be missed, leaving nameMatches false.
            break; // Uid follows Name
        }
    }
    return nameMatches && uidMatches;
}

} // namespace

ReceiverStart::ReceiverStart(const QString &procRoot) : m_procRoot(procRoot) {}

QString ReceiverStart::receiverPath(const QString &programFolder)
{
    QString folder = programFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // Case-sensitive: "/opt/Quorvel/bin" gives at = 5, base "/opt/", so "/opt/Rovask/Rovask";
    // "/opt/quorvel" gives the relative "Rovask/Rovask".
    const qsizetype at = folder.indexOf(QLatin1String("Quorvel"), 0, Qt::CaseSensitive);
    const QString base = at < 0 ? QString() : folder.left(at);
    return base + kReceiverName + QLatin1Char('/') + kReceiverName;
}

bool ReceiverStart::isRunning(const QString &name) const
{
    // The kernel keeps the first 15 bytes of an executable's name.
    const QByteArray shown = QFile::encodeName(name).left(15);
    // Matched against the first Uid field, the real id.
    const uint uid = static_cast<uint>(::getuid());
    const QDir proc(m_procRoot);
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        // A process whose status cannot be opened counts as not the receiver.
        if (numeric && isOwnReceiver(proc.filePath(entry + QStringLiteral("/status")), uid, shown))
            return true;
    }
    return false;
}

ReceiverStart::Outcome ReceiverStart::run(const QString &programFolder, const QString &program)
{
    const QString wanted = program.trimmed();
    // A setting of only spaces counts as empty.
    if (wanted.isEmpty())
        return Outcome::NotConfigured;
    // An exact, case-sensitive match: "rovask" or a path goes to runNamed.
    if (wanted != defaultProgram())
        return runNamed(programFolder, wanted);
    if (isRunning())
        return Outcome::AlreadyRunning;
    const QString path = receiverPath(programFolder);
    const QFileInfo file(path);
    if (file.exists()) {
        // Detached: the receiver outlives the monitor and is never waited for.
        if (QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath()))
            return Outcome::Started;
    } else if (file.dir().exists()) {
        // The program file is missing but its folder exists: the bare name is looked for on PATH.
        if (QProcess::startDetached(kReceiverName, {}))
            return Outcome::StartedFromPath;
        tell(Outcome::NotFound);
        return Outcome::NotFound;
    }
    // Reached when the start fails, or when the folder itself is missing.
    tell(Outcome::ExecutionFailed);
    return Outcome::ExecutionFailed;
}

ReceiverStart::Outcome ReceiverStart::runNamed(const QString &programFolder,
                                               const QString &program)
{
    const QFileInfo named(program);
    // Matched by file name only: "tools/recv" looks for a process named "recv".
    if (isRunning(named.fileName()))
        return Outcome::AlreadyRunning;
    if (!program.contains(QLatin1Char('/'))) {
        if (QProcess::startDetached(program, {}))
            return Outcome::StartedFromPath;
        tell(Outcome::NotFound);
        return Outcome::NotFound;
    }
    // A relative path is joined to the program folder: "tools/recv" with "/opt/Quorvel/bin" gives
    // "/opt/Quorvel/bin/tools/recv".
    const QFileInfo file(named.isAbsolute() ? program : QDir(programFolder).filePath(program));
    if (!file.exists()) {
        tell(Outcome::NotFound);
        return Outcome::NotFound;
    }
    if (QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath()))
        return Outcome::Started;
    tell(Outcome::ExecutionFailed);
    return Outcome::ExecutionFailed;
}

} // namespace station
