/*
 * Builds the operator-facing texts for the language errors declared in langerrors.h, each passed
 * through loc::text; the two size messages fill their %s placeholders through loc::format.
 */
#include "localization/langerrors.h"

#include "localization/format.h"
#include "localization/texts.h"

namespace loc::msg {

QString invalidFileFormat()
{
    return loc::text("Invalid file format");
}

QString needNewerTool()
{
    return loc::text("The language file can not be read. You need to download the latest language tool");
}

QString invalidLangsResource()
{
    return loc::text("Invalid LANGS resource");
}

QString wrongStreamFormat()
{
    return loc::text("Wrong stream format");
}

QString sourceNotDefined()
{
    return loc::text("Source stream is not defined");
}

QString destinationNotDefined()
{
    return loc::text("Destination stream is not defined");
}

QString invalidLocStorage()
{
    return loc::text("Invalid LocStorage");
}

QString invalidIndex()
{
    return loc::text("Invalid index");
}

QString invalidResourceFile(const QString &modulePath)
{
    return loc::text("Invalid resource file format ") + QLatin1Char('"') + modulePath + QLatin1Char('"');
}

QString unpackedTooLarge(qsizetype limit)
{
    // The shift by 20 turns bytes into whole megabytes, rounded down: a limit of 8 << 20 bytes
    // shows as 8, one of 12.5 MB as 12.
    return loc::format(loc::text("The packed language data is larger than %s MB when unpacked"),
                       {QString::number(limit >> 20)});
}

QString fileTooLarge(const QString &path, qint64 limit)
{
    // Same byte-to-megabyte shift as above; the text itself puts the path between quotes.
    return loc::format(loc::text("The language file \"%s\" is larger than %s MB"),
                       {path, QString::number(limit >> 20)});
}

QString outOfMemory()
{
    return loc::text("Not enough memory to load the language");
}

} // namespace loc::msg
