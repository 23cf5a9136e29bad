#include "console/messageboxes.h"
#include "console/tmainfrm.h"
#include "core/messages.h"
#include "localization/localizer.h"
#include "localization/texts.h"
#include "localization/ui/localizerui.h"
#include "station/settings.h"
#include "station/station.h"
#include "store/storecopy.h"
#include "store/tdmod.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

namespace {

struct CommandLine
{
    QCommandLineOption copyTo{QStringLiteral("copy-store-to"),
                              QStringLiteral("Copies the store file into the empty PostgreSQL database "
                                             "named by <connection> (libpq keywords or a URI, without a "
                                             "password), checks the copy and exits without a window."),
                              QStringLiteral("connection")};
    QCommandLineOption passwordFile{QStringLiteral("password-file"),
                                    QStringLiteral("A password file in ~/.pgpass form (mode 0600) for the "
                                                   "connection."),
                                    QStringLiteral("file")};
    QCommandLineOption store{QStringLiteral("store"),
                             QStringLiteral("The store file to copy (default: data/quorvel.db beside the "
                                            "program)."),
                             QStringLiteral("path")};
    QCommandLineParser parser;

    CommandLine()
    {
        parser.setApplicationDescription(QStringLiteral("Quorvel Alarm Monitor"));
        // "-platformtheme" and the like are the toolkit's, not a row of short options.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addHelpOption();
        parser.addOptions({copyTo, passwordFile, store});
    }
    // Whether the program runs as a command, without a window.
    bool isCommand(const QStringList &arguments)
    {
        parser.parse(arguments); // the toolkit's own options are left to the window mode
        return parser.isSet(copyTo) || parser.isSet(passwordFile) || parser.isSet(store) ||
               parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"));
    }
};

int runCommand(CommandLine &line, int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-monitor"));
    line.parser.process(app); // --help and faults end here
    QTextStream out(stdout), err(stderr);
    if (!line.parser.isSet(line.copyTo)) {
        err << "--password-file and --store go with --copy-store-to" << Qt::endl;
        return 2;
    }
    if (!line.parser.positionalArguments().isEmpty()) {
        err << "Unexpected argument: " << line.parser.positionalArguments().constFirst() << Qt::endl;
        return 2;
    }
    const QString source = line.parser.isSet(line.store) ? line.parser.value(line.store)
                                                         : store::TDMod::storePathOf();
    return store::runCopyCommand(source,
                                 {line.parser.value(line.copyTo), line.parser.value(line.passwordFile)},
                                 out, err);
}

} // namespace

int main(int argc, char *argv[])
{
    // With TZ unset the C library looks at /etc/localtime again on every
    // local-time conversion, and every event takes several. Named once, the
    // zone is read once (a change of zone then needs a restart).
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    {
        // A command runs without the window system, on a server as well.
        CommandLine line;
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (line.isCommand(arguments))
            return runCommand(line, argc, argv);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));

    // The saved interface language is applied before any window exists.
    loc::LocalizerOptions options;
    options.settingsPath = station::Settings::defaultPath();
    loc::TLocalizer localizer(options);
    loc::ui::attach(localizer);
    localizer.Initialize();

    console::MessageBoxes boxes;
    core::setMessages(&boxes);

    int result = 0;
    {
        station::Station station;
        // The application's title, once the store's folder is set up.
        QObject::connect(&station, &station::Station::stepDone, &station,
                         [&boxes](station::Station::Step step) {
                             if (step == station::Station::Step::StoreSetUp)
                                 boxes.setCaption(loc::text("Quorvel Alarm Monitor"));
                         });
        {
            // The window exists before the start-up, which it takes part in.
            console::TMainFrm window(station);
            station.start();
            boxes.setParent(&window);
            window.show();
            result = QApplication::exec();
            boxes.setParent(nullptr);
        } // the main window goes before the station
        station.stop();
    } // the data module goes with the station
    core::setMessages(nullptr);
    return result;
}
