#pragma once

#include "pipeline/linksettings.h"

#include <QList>
#include <QString>

#include <array>

namespace station {

// The text settings of the station, held in memory for the whole run: read
// once at start-up, written back once at orderly shut-down.
struct Settings
{
    QString LastOperator;
    QString Port;
    QString EmailHost;
    QString EmailUserName;
    QString EmailPassword;
    QString EmailSender;
    // The local address the receiver port listens on ("any": every interface).
    QString ListenAddress;
    // The receiver program started at start-up when it does not run: the
    // default "Rovask" beside the monitor, a path, or empty for none.
    QString ReceiverProgram;
    // The store on a PostgreSQL server: a connection string without a
    // password (empty: the embedded store file), and optionally a password
    // file readable by its owner only.
    QString StoreConnection;
    QString StorePasswordFile;
    // On a store shared by several consoles: "1" when silencing the alarm at
    // one console silences it at all of them; otherwise each silences its own.
    QString SilenceAtEveryConsole;
    // The receiver links besides the listening port ("Receiver Links" in the
    // file). An empty Port and no links: no receiver at all.
    QList<pipeline::LinkSettings> Links;

    // Each setting's group, value name and default, in one place.
    struct Key
    {
        const char *group;
        const char *name;
        const char *defaultValue;
        QString Settings::*member;
    };
    static const std::array<Key, 11> &keys();

    // $XDG_CONFIG_HOME/Quorvel.ini (by default ~/.config/Quorvel.ini).
    static QString defaultPath();

    // Every value from the file at path; a missing file, group or value
    // gives the default.
    void Read_Registry(const QString &path);
    // Every value into the file at path, which is kept readable by its
    // owner only (it holds the mail password). Returns false, having shown
    // why, when the file cannot be written.
    bool Write_Registry(const QString &path) const;
};

} // namespace station
