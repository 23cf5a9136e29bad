#pragma once

#include "store/engine.h"
#include "store/schema.h"

#include <QString>
#include <QStringList>

namespace store {

// Where the engines' SQL differs, decided in one place. Statements are
// written once, in the words both engines take or SQLite's, and a server
// statement is translated here before it is prepared.
namespace dialect {

struct ServerText
{
    QString sql;        // the server's text, with places $1, $2, ...
    QStringList places; // per place: ":Name" for a named one, empty for "?"
};

// A statement for the server: quoted identifiers in its lower case (the
// server folds unquoted ones), "?" and ":Name" places numbered (one name,
// one place), TRUE and FALSE as the 1 and 0 its logical columns hold,
// LIKE without regard to case as in SQLite, and an INSERT returning the
// new row's number.
ServerText serverText(const QString &sql);

// The statements that create one table and its indexes on this engine.
QStringList createStatements(const TableDef &def, Engine::Kind kind);

// Engine-side helpers the tables' indexes and the statements rely on
// (date arithmetic on the stored text); created with the first layout.
QStringList serverFunctions();
// The tables whose changes the server announces to the other programs, each
// with the fields its announcement carries after the row number.
struct NoticeTable
{
    QString table;
    QStringList fields;
};
const QList<NoticeTable> &noticeTables();
// The triggers that announce them: on channel "quorvel_<table>" a payload
// "<I|U|D> <rowid> <fields...>" (of the row as it was, for a delete).
QStringList serverNotices();

// A result column's name as the tables spell it ("accountno" gives
// "AccountNo"); a name no table has is returned as it is.
QString canonicalName(const QString &column);
// The field of that name in any table, for its type; nullptr when none.
const FieldDef *fieldNamed(const QString &column);

} // namespace dialect
} // namespace store
