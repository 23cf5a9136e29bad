#pragma once

#include <QString>

namespace station {

// Starts the receiver program Rovask beside the monitor when it is not
// running already. The monitor never waits for it and never watches it: the
// receiver watchdog judges whether it works.
class ReceiverStart
{
public:
    enum class Outcome
    {
        AlreadyRunning,
        Started,
        StartedFromPath,
        ExecutionFailed,
        NotFound,
        NotConfigured // the station names no receiver program
    };

    // The receiver program setting's default: Rovask, looked for beside the
    // monitor and then on PATH.
    static QString defaultProgram() { return QStringLiteral("Rovask"); }

    // procRoot: where the process table is read ("/proc"; tests give their own).
    explicit ReceiverStart(const QString &procRoot = QStringLiteral("/proc"));

    // The part of the program folder before "Quorvel", then "Rovask/Rovask";
    // a folder without "Quorvel" gives the relative path "Rovask/Rovask".
    static QString receiverPath(const QString &programFolder);

    // A process of this user with this executable name exists.
    bool isRunning(const QString &name = defaultProgram()) const;

    // Starts the receiver program when it is not running. program is the
    // station's setting: the default name is looked for beside the monitor
    // (a missing folder fails at once; a missing program file in an existing
    // folder is tried once more by its bare name on PATH); a path names the
    // program file itself, relative to the program folder unless absolute;
    // another bare name is looked for on PATH; empty starts nothing and
    // shows nothing (a station whose receivers the monitor reaches itself).
    // Failures are shown as warnings.
    Outcome run(const QString &programFolder, const QString &program = defaultProgram());

private:
    Outcome runNamed(const QString &programFolder, const QString &program);

    QString m_procRoot;
};

} // namespace station
