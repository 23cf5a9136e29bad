// Starting the receiver program beside the monitor.
#include "station/receiverstart.h"
#include "support/recordingmessages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using station::ReceiverStart;
using Outcome = station::ReceiverStart::Outcome;

namespace {

// Writes a shell script that prints its working directory into the marker file and then makes
// itself executable. The tests read the marker to learn whether a program ran, and from which
// folder. The marker path is put inside single quotes, so it must not contain a single quote
// itself.
void writeScript(const QString &path, const QString &marker)
{
    // Creates the parent folders first, so callers can pass a path several levels deep, such as
    // "opt/rx/serial-bridge" under the temporary root.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // "$PWD" is left for the shell to expand when the script runs. That is how the Started case
    // checks that the program was run from its own folder.
    f.write("#!/bin/sh\necho \"$PWD\" > '" + QFile::encodeName(marker) + "'\n");
    f.close();
    // Adds owner execute to whatever permissions the new file got. Without it, a start would end
    // as a failed execution, not as Started.
    QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
}

// Fakes a Linux-style process status file for one id under a chosen root. ReceiverStart can then
// scan that root in place of the real process table. The Uid line gives the id twice, for the real
// and effective ids, and zeros after them.
void writeStatus(const QString &procRoot, const QString &pid, const QByteArray &name, uint uid)
{
    // The id is only a folder name, so a non-numeric entry such as "self" can be written too. One
    // data row uses that.
    QDir().mkpath(procRoot + QLatin1Char('/') + pid);
    QFile f(procRoot + QLatin1Char('/') + pid + QStringLiteral("/status"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Name:\t" + name + "\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t" + pid.toLatin1() +
            "\nUid:\t" + QByteArray::number(uid) + "\t" + QByteArray::number(uid) + "\t0\t0\n");
}

// Replaces PATH for the lifetime of the guard.
class PathGuard
{
public:
    // Reads the current PATH before overwriting it. The destructor writes that saved value back
    // when the guard leaves its block, even if a check inside the block returns early.
    explicit PathGuard(const QString &path) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(path));
    }
    ~PathGuard() { qputenv("PATH", m_saved); }

private:
    // PATH as it was at construction, put back by the destructor.
    QByteArray m_saved;
};

} // namespace

class TestReceiverStart : public QObject
{
    Q_OBJECT
private slots:
    void receiverPath_data();
    void receiverPath();
    void outcomes_data();
    void outcomes();
    void configuredProgram_data();
    void configuredProgram();
    void runningReceiverIsLeftAlone_data();
    void runningReceiverIsLeftAlone();
    void aRealReceiverProcessIsSeen();
};

// Each row gives the monitor's folder and the receiver path expected for it. The path up to the
// first occurrence of the searched folder name is kept, and that name is replaced by the receiver
// folder and file. For example, "/srv/.../Monitor" keeps "/srv/". When the name is not found, the
// bare relative path is returned.
void TestReceiverStart::receiverPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("program in Quorvel") << "/srv/Quorvel"
                                        << "/srv/Rovask/Rovask";
    QTest::newRow("below Quorvel") << "/srv/Quorvel/Monitor"
                                   << "/srv/Rovask/Rovask";
    QTest::newRow("trailing separator") << "/srv/Quorvel/"
                                        << "/srv/Rovask/Rovask";
    // Only the first occurrence counts. For "/a/X/b/X" the part after the first X is dropped,
    // which gives "/a/" followed by the receiver path.
    QTest::newRow("first occurrence") << "/a/Quorvel/b/Quorvel"
                                      << "/a/Rovask/Rovask";
    // Matching is case-sensitive. A lower-case folder name does not match and falls back to the
    // relative path, just as a missing name does.
    QTest::newRow("case matters") << "/srv/quorvel"
                                  << "Rovask/Rovask";
    QTest::newRow("no Quorvel") << "/opt/monitor"
                                << "Rovask/Rovask";
}

void TestReceiverStart::receiverPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    // receiverPath is static, so it needs neither an instance nor a process root.
    QCOMPARE(ReceiverStart::receiverPath(folder), path);
}

// Each row says which exist: the receiver folder, its program, the program's execute bit and a
// copy on PATH. It then gives the outcome and the single notice expected.
void TestReceiverStart::outcomes_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("program");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("onPath");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("warning");

    QTest::newRow("program there") << true << true << true << false << int(Outcome::Started) << "";
    // With no receiver folder the start counts as a failed execution and PATH is not tried, even
    // though this row puts a copy on PATH. The check at the end that the PATH marker is absent
    // proves the copy never ran.
    QTest::newRow("no folder, not retried")
        << false << false << false << true << int(Outcome::ExecutionFailed)
        << "Rovask execution failed !";
    // PATH is tried only in this case: the folder exists but the program inside it does not.
    QTest::newRow("folder without program, found on PATH")
        << true << false << false << true << int(Outcome::StartedFromPath) << "";
    QTest::newRow("folder without program, not on PATH")
        << true << false << false << false << int(Outcome::NotFound)
        << "Rovask Alarm Receiver not found !";
    // A program that is there but not executable fails at once and does not fall back to the copy
    // on PATH.
    QTest::newRow("program not executable")
        << true << true << false << true << int(Outcome::ExecutionFailed)
        << "Rovask execution failed !";
}

void TestReceiverStart::outcomes()
{
    QFETCH(bool, folder);
    QFETCH(bool, program);
    QFETCH(bool, executable);
    QFETCH(bool, onPath);
    QFETCH(int, outcome);
    QFETCH(QString, warning);

    QTemporaryDir root;
    RecordingMessages messages;
    // The monitor folder lies two levels below the root. Its receiver path therefore resolves to
    // the receiver folder placed directly under the same root.
    const QString programFolder = root.filePath(QStringLiteral("Quorvel/Monitor"));
    QDir().mkpath(programFolder);
    const QString receiverFolder = root.filePath(QStringLiteral("Rovask"));
    // Two separate markers tell which copy ran: the one beside the monitor or the one on PATH.
    const QString besideMarker = root.filePath(QStringLiteral("beside.txt"));
    const QString pathMarker = root.filePath(QStringLiteral("path.txt"));
    if (folder)
        QDir().mkpath(receiverFolder);
    if (program) {
        writeScript(receiverFolder + QStringLiteral("/Rovask"), besideMarker);
        // Takes execute away after the script is written, leaving only owner read and write.
        if (!executable)
            QFile::setPermissions(receiverFolder + QStringLiteral("/Rovask"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QString bin = root.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    if (onPath)
        writeScript(bin + QStringLiteral("/Rovask"), pathMarker);
    // An empty process root means no receiver ever counts as running, so a real receiver on the
    // test machine cannot turn a row into AlreadyRunning.
    const QString emptyProc = root.filePath(QStringLiteral("proc"));
    QDir().mkpath(emptyProc);

    // Set beforehand to a value that no row of this table expects.
    Outcome result = Outcome::AlreadyRunning;
    {
        // PATH holds only the test's bin folder while run executes, and it is put back before the
        // comparisons.
        PathGuard path(bin);
        result = ReceiverStart(emptyProc).run(programFolder);
    }
    QCOMPARE(int(result), outcome);
    // A failure gives exactly one notice with the row's text. A success gives none.
    QCOMPARE(messages.notices, warning.isEmpty() ? QStringList() : QStringList{warning});
    QVERIFY(messages.warnings.isEmpty()); // told in the notice area, never in a box
    if (result == Outcome::Started) {
        // Started in its own folder; the monitor went on without waiting.
        QTRY_VERIFY(QFileInfo(besideMarker).size() > 0);
        QFile f(besideMarker);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The shell's working directory must be the receiver folder itself, compared through its
        // canonical path.
        QCOMPARE(QString::fromLocal8Bit(f.readAll()).trimmed(),
                 QFileInfo(receiverFolder).canonicalFilePath());
    }
    if (result == Outcome::StartedFromPath)
        QTRY_VERIFY(QFile::exists(pathMarker));
    // In every other outcome the copy on PATH must not have run.
    if (result != Outcome::StartedFromPath)
        QVERIFY(!QFile::exists(pathMarker));
}

void TestReceiverStart::configuredProgram_data()
{
    // Before the call, "$ROOT" in a setting is replaced by the temporary root's path.
    QTest::addColumn<QString>("setting"); // $ROOT stands for the temporary folder
    QTest::addColumn<QString>("script");  // where a program is written, or empty
    QTest::addColumn<QString>("running"); // a process of this name runs already
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("warning");

    QTest::newRow("empty: nothing started, nothing said")
        << "" << "" << "" << int(Outcome::NotConfigured) << "";
    // A setting of blanks only counts as empty. Nothing is started and no notice is given.
    QTest::newRow("blanks are empty") << "  " << "" << "" << int(Outcome::NotConfigured) << "";
    QTest::newRow("absolute path") << "$ROOT/opt/rx/serial-bridge" << "opt/rx/serial-bridge" << ""
                                   << int(Outcome::Started) << "";
    // The setting is resolved against the monitor folder, root/Quorvel/Monitor.
    // "../../tools/bridge" therefore lands at root/tools/bridge, where this row writes its script.
    QTest::newRow("path relative to the program folder")
        << "../../tools/bridge" << "tools/bridge" << "" << int(Outcome::Started) << "";
    QTest::newRow("missing path") << "$ROOT/opt/none" << "" << "" << int(Outcome::NotFound)
                                  << "Rovask Alarm Receiver not found !";
    // A bare name is looked up on PATH. During the call PATH is only root/bin, and that is where
    // this row writes rxbridge.
    QTest::newRow("name on PATH") << "rxbridge" << "bin/rxbridge" << ""
                                  << int(Outcome::StartedFromPath) << "";
    QTest::newRow("name not on PATH") << "rxbridge" << "" << "" << int(Outcome::NotFound)
                                      << "Rovask Alarm Receiver not found !";
    // The fake process table holds a process named after the last part of the configured path,
    // owned by the current user. run then leaves it alone: nothing is started and nothing is said.
    QTest::newRow("already running") << "$ROOT/opt/rx/serial-bridge" << "opt/rx/serial-bridge"
                                     << "serial-bridge" << int(Outcome::AlreadyRunning) << "";
}

void TestReceiverStart::configuredProgram()
{
    QFETCH(QString, setting);
    QFETCH(QString, script);
    QFETCH(QString, running);
    QFETCH(int, outcome);
    QFETCH(QString, warning);

    QTemporaryDir root;
    RecordingMessages messages;
    const QString programFolder = root.filePath(QStringLiteral("Quorvel/Monitor"));
    QDir().mkpath(programFolder);
    const QString marker = root.filePath(QStringLiteral("started.txt"));
    if (!script.isEmpty())
        writeScript(root.filePath(script), marker);
    const QString proc = root.filePath(QStringLiteral("proc"));
    QDir().mkpath(proc);
    // The status file carries the current user's id. The running check ignores processes of other
    // users, as the "another user's" row below shows.
    if (!running.isEmpty())
        writeStatus(proc, QStringLiteral("812"), running.toLatin1(), uint(::getuid()));
    QDir().mkpath(root.filePath(QStringLiteral("bin")));

    Outcome result = Outcome::AlreadyRunning;
    {
        PathGuard path(root.filePath(QStringLiteral("bin")));
        // QString::replace works in place, so it is applied to a copy of the row's setting. The
        // result is passed as run's second argument, the configured program.
        result = ReceiverStart(proc).run(programFolder,
                                         QString(setting).replace(QStringLiteral("$ROOT"), root.path()));
    }
    QCOMPARE(int(result), outcome);
    QCOMPARE(messages.notices, warning.isEmpty() ? QStringList() : QStringList{warning});
    QVERIFY(messages.warnings.isEmpty()); // told in the notice area, never in a box
    if (result == Outcome::Started || result == Outcome::StartedFromPath) {
        QTRY_VERIFY(QFile::exists(marker));
    } else {
        // When nothing should start, the test waits 100 ms so a wrongly started script has time to
        // write its marker before absence is checked.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(marker));
    }
}

void TestReceiverStart::runningReceiverIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("ownUser");
    QTest::addColumn<QString>("pid");
    QTest::addColumn<bool>("running");
    QTest::newRow("ours") << QByteArray("Rovask") << true << "731" << true;
    QTest::newRow("another user's") << QByteArray("Rovask") << false << "731" << false;
    QTest::newRow("another name") << QByteArray("RovaskX") << true << "731" << false;
    // An entry whose folder name is not a number is skipped even with the right name and user, so
    // "self" never counts as a running receiver.
    QTest::newRow("not a process entry") << QByteArray("Rovask") << true << "self" << false;
}

void TestReceiverStart::runningReceiverIsLeftAlone()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, ownUser);
    QFETCH(QString, pid);
    QFETCH(bool, running);

    QTemporaryDir root;
    RecordingMessages messages;
    const QString proc = root.filePath(QStringLiteral("proc"));
    // An unrelated root-owned entry stands beside the row's entry, so the scan must look past a
    // process that does not match.
    writeStatus(proc, QStringLiteral("1"), "systemd", 0);
    const uint uid = static_cast<uint>(::getuid());
    // Any id other than the current user's stands for another user; uid + 1 is simply a different
    // one.
    writeStatus(proc, pid, name, ownUser ? uid : uid + 1);
    const QString marker = root.filePath(QStringLiteral("started.txt"));
    // The receiver program sits at root/Rovask/Rovask. This is the path that run on root/Quorvel
    // resolves to.
    writeScript(root.filePath(QStringLiteral("Rovask/Rovask")), marker);

    ReceiverStart start(proc);
    // isRunning and run are called on the same instance, so run's choice must agree with what
    // isRunning reported.
    QCOMPARE(start.isRunning(), running);
    const Outcome result = start.run(root.filePath(QStringLiteral("Quorvel")));
    QCOMPARE(result, running ? Outcome::AlreadyRunning : Outcome::Started);
    // Neither outcome produces any message, not even a notice.
    QVERIFY(messages.all().isEmpty());
    if (running) {
        QTest::qWait(100);
        QVERIFY(!QFile::exists(marker));
    } else {
        QTRY_VERIFY(QFile::exists(marker));
    }
}

// The default-constructed ReceiverStart scans the real process table. The script carries the
// receiver's file name, and a process started from a script is named after that file, so the scan
// can find it.
void TestReceiverStart::aRealReceiverProcessIsSeen()
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("Rovask"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nsleep 30\n");
    f.close();
    QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    QProcess receiver;
    receiver.start(path, {});
    QVERIFY(receiver.waitForStarted(3000));
    // The check is polled, because the new process may not be visible yet right after
    // waitForStarted.
    QTRY_VERIFY(ReceiverStart().isRunning());
    // Kills the 30-second sleep so it does not outlive the test.
    receiver.kill();
    receiver.waitForFinished(3000);
}

QTEST_MAIN(TestReceiverStart)
#include "tst_receiverstart.moc"
