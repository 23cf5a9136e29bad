#pragma once

#include <QHash>
#include <QString>

#include <memory>

namespace loc {

// The one lookup every translatable text of the program goes through. The
// argument is the native English text; the result is the text in the
// language now in use (the English text itself when none is chosen or the
// text has no translation). A text is looked up by its own identity, the
// unit (the source file it is written in) and its English text, so that one
// English word may have different translations in different places; a text
// the unit does not hold (one of a table, looked up through a variable) is
// found by its English text alone.
// (file: the caller's source file, filled in by the compiler.)
QString text(const char *english, const char *file = __builtin_FILE());

// Marks an English text for the language data where the program looks it up
// later through a variable (tables of captions); it returns the text as is.
constexpr const char *noop(const char *english)
{
    return english;
}

// Tells observer of every English text looked up from now on; nullptr stops
// it. The language tool uses this to collect texts that come from tables.
using TextObserver = void (*)(const char *english);
void setTextObserver(TextObserver observer);

// The translations text() answers with, by identity (textKey) and by
// English text; nullptr: English. The localizer installs the string table of
// the language in use.
using TextTable = QHash<QString, QString>;
void setTextTable(std::shared_ptr<const TextTable> table);
// The identity key of a unit's text in a TextTable.
QString textKey(const QString &unit, const QString &english);
std::shared_ptr<const TextTable> textTable();

} // namespace loc
