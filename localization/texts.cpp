#include "localization/texts.h"

#include <QMutex>

#include <cstring>

namespace loc {

namespace {
TextObserver observer = nullptr;

// Texts are also looked up off the interface thread (mail delivery), so the
// table is swapped whole under a lock and never changed in place.
QMutex tableLock;
std::shared_ptr<const TextTable> current;
} // namespace

namespace {

// The unit of a source file: its name without folder and extension, as the
// language tool names it ("console/tmainfrm.cpp" is "tmainfrm").
QString unitOf(const char *file)
{
    const char *name = file;
    for (const char *p = file; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    const char *dot = std::strrchr(name, '.');
    return QString::fromUtf8(name, dot ? qsizetype(dot - name) : -1);
}

} // namespace

QString textKey(const QString &unit, const QString &english)
{
    return unit + QChar(0x1F) + english;
}

QString text(const char *english, const char *file)
{
    if (observer)
        observer(english);
    QString s = QString::fromUtf8(english);
    if (const std::shared_ptr<const TextTable> table = textTable()) {
        auto it = table->constFind(textKey(unitOf(file), s));
        if (it == table->cend())
            it = table->constFind(s);
        if (it != table->cend())
            return *it;
    }
    return s;
}

void setTextObserver(TextObserver o)
{
    observer = o;
}

void setTextTable(std::shared_ptr<const TextTable> table)
{
    QMutexLocker lock(&tableLock);
    current = std::move(table);
}

std::shared_ptr<const TextTable> textTable()
{
    QMutexLocker lock(&tableLock);
    return current;
}

} // namespace loc
