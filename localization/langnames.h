#pragma once

#include <QLocale>
#include <QString>

namespace loc {

// Names of 16-bit language identifiers (the low word of a locale identifier).
QString englishLanguageName(quint16 language);
QString nativeLanguageName(quint16 language);
// The three-letter abbreviation used in language file names (ENU, HUN).
QString languageAbbreviation(quint16 language);
// The platform locale of an identifier (C when it is not known).
QLocale languageLocale(quint16 language);
// The identifier whose abbreviation is abbr (any letter case), 0 when none.
quint16 languageFromAbbreviation(const QString &abbr);
// The Windows ANSI code page of a language's 8-bit texts (1250 Central
// European for Hungarian); 1252 (Western) for English, 0 and any language
// not listed.
int ansiCodePage(quint16 language);

} // namespace loc

namespace loc {
// The identifier of a locale such as "hu_HU" or "de", 0 when unknown.
quint16 languageFromLocaleName(const QString &name);
} // namespace loc
