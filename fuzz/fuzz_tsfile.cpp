// Translation files as a translator may send them back: compiled against a
// small program, and merged as the previous file of an export.
#include "linguist.h"

#include "localization/langerrors.h"
#include "localization/langfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

loc::TLocStorage program()
{
    loc::TLocStorage s;
    s.addColumn(9);
    loc::TLocUnit &u = s.addUnit(QStringLiteral("operatormenu"));
    const char *texts[] = {"Silence", "Shut down?\r\nNow?", "%d alarm(s)", "No"};
    quint32 id = 0;
    for (const char *t : texts) {
        ++id;
        loc::TLocConstant &c = s.addConstant(u, QStringLiteral("Text%1").arg(id), id);
        c.valueRef(0) = {QString::fromUtf8(t), 1, loc::ValueCurrent, {}, 9, true};
    }
    loc::TLocForm &f = s.addForm(QStringLiteral("MainFrm"));
    loc::TLocProperty &p = s.addProperty(s.addComponent(f, QStringLiteral("btnAction")), QStringLiteral("Caption"),
                                         1, loc::TLocValueType::Text);
    p.valueRef(0) = {QStringLiteral("Action"), 2, loc::ValueCurrent, {}, 9, true};
    s.highestConstant = id;
    s.highestProperty = 1;
    return s;
}

bool unreadable(const QStringList &problems)
{
    for (const QString &p : problems)
        if (p.startsWith(QLatin1String("line ")))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static loc::TLocStorage store = program();
    const QByteArray ts(reinterpret_cast<const char *>(data), qsizetype(size));

    const langtool::Compiled c = langtool::compileTs(store, ts);
    if (store.columnCount() != 1)
        std::abort(); // the translation's column is always dropped again
    if (unreadable(c.problems) && (!c.file.isEmpty() || c.translated != 0))
        std::abort(); // a file not read whole gives nothing
    if (!c.file.isEmpty()) {
        loc::TLocStorage check = program();
        const int column = check.addColumn(1038);
        try {
            loc::TLangFile::readAdditional(c.file, &check, column);
        } catch (const loc::ELocError &) {
            std::abort(); // what we write we read back
        }
    }

    // A merge over a file it cannot read gives nothing to write; over one it
    // can, it gives a file that reads whole again.
    QString error;
    const QByteArray merged = langtool::exportTs(store, QStringLiteral("hu_HU"), ts, &error);
    if (!error.isEmpty() != merged.isEmpty())
        std::abort();
    if (!merged.isEmpty() && unreadable(langtool::compileTs(store, merged).problems))
        std::abort();
    return 0;
}
