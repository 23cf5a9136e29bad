/*
 * Serializes a TResModule into a checksummed container of named resources, reads it back, and
 * builds one from language storage. write lays out the string table and window definitions with
 * the wide and narrow helpers. It puts them beside the settings record and stamp under fixed
 * names, then appends a SHA-1 of all preceding bytes. read checks the magic and that digest before
 * parsing anything, then pulls each resource out by name. generate uses chosen to pick, for each
 * item, the column's text or the native one.
 */
#include "localization/resmodule.h"

#include "localization/bytereader.h"
#include "localization/langerrors.h"
#include "localization/format.h"
#include "localization/texts.h"

#include <QCryptographicHash>

namespace loc {

namespace {

constexpr char Magic[] = "QLRM";
constexpr quint16 ContainerVersion = 1;
// The digest is the last 20 bytes of a module file and covers every byte before it.
constexpr qsizetype DigestSize = 20; // SHA-1

const QByteArray SettingsName = QByteArrayLiteral("LOC_LIBSETTINGS_");
const QByteArray StampName = QByteArrayLiteral("LOC_STAMP_");
const QByteArray StringsName = QByteArrayLiteral("LOC_STRINGS_");
const QByteArray FormsName = QByteArrayLiteral("LOC_FORMS_");

// UTF-16 text prefixed by its length in UTF-16 code units, read back as wide(compact()).
void wide(ByteWriter &w, const QString &s)
{
    w.compact(quint32(s.size()));
    w.utf16(s);
}

// UTF-8 text prefixed by its byte length, so the length counts bytes, not characters.
void narrow(ByteWriter &w, const QString &s)
{
    const QByteArray u = s.toUtf8();
    w.compact(quint32(u.size()));
    w.raw(u);
}

QString narrow(ByteReader &r)
{
    return QString::fromUtf8(r.take(qsizetype(r.compact())));
}

} // namespace

QByteArray TResModule::write() const
{
    ByteWriter table;
    table.u32(quint32(strings.size()));
    for (auto it = strings.cbegin(); it != strings.cend(); ++it) {
        wide(table, it.key());
        wide(table, it.value());
    }
    ByteWriter formData;
    formData.u32(quint32(forms.size()));
    for (auto it = forms.cbegin(); it != forms.cend(); ++it) {
        narrow(formData, it.key());
        formData.u32(quint32(it.value().size()));
        for (const TResProperty &p : it.value()) {
            narrow(formData, p.component);
            narrow(formData, p.path);
            formData.u8(quint8(p.type));
            formData.u32(p.id);
            wide(formData, p.text);
        }
    }
    const QList<QPair<QByteArray, QByteArray>> resources = {
        {SettingsName, settings.write()},
        {StampName, stamp},
        {StringsName, table.bytes()},
        {FormsName, formData.bytes()},
    };
    // Container layout: magic, version and resource count, then per resource a 16-bit name length,
    // the name, a 32-bit data length and the data.
    ByteWriter w;
    w.raw(Magic);
    w.u16(ContainerVersion);
    w.u16(quint16(resources.size()));
    for (const auto &[name, data] : resources) {
        w.u16(quint16(name.size()));
        w.raw(name);
        w.u32(quint32(data.size()));
        w.raw(data);
    }
    // The hash covers everything written so far, from the magic to the last resource.
    w.raw(QCryptographicHash::hash(w.bytes(), QCryptographicHash::Sha1));
    return w.bytes();
}

TResModule TResModule::read(const QByteArray &data, const QString &path)
{
    auto broken = [&] {
        throw ELocalizerError(loc::format(loc::text("Error loading resource file \"%s\""), {path}));
    };
    // The 8 bytes are the magic, version and count; anything shorter than that plus the digest
    // cannot be a module.
    if (data.size() < 8 + DigestSize || !data.startsWith(Magic))
        broken();
    const QByteArrayView body(data.constData(), data.size() - DigestSize);
    // Checked before any parsing, so a file that was cut short or altered fails here rather than
    // midway.
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha1) != data.right(DigestSize))
        broken();

    ByteReader r(body, broken);
    // Skips the four magic bytes, which startsWith has already checked.
    r.skip(4);
    if (r.u16() != ContainerVersion)
        broken();
    QHash<QByteArray, QByteArray> resources;
    for (quint16 n = r.u16(); n > 0; --n) {
        const QByteArray name = r.take(r.u16()).toByteArray();
        // A name seen twice keeps the later data, since insert replaces the earlier entry.
        resources.insert(name, r.take(qsizetype(r.u32())).toByteArray());
    }

    TResModule m;
    m.path = path;
    const auto record = resources.constFind(SettingsName);
    // A missing settings record is passed on as nullptr for TLocSettings::read to judge.
    m.settings = TLocSettings::read(record == resources.cend() ? nullptr : &*record, "LDLL", path);
    m.stamp = resources.value(StampName);

    const QByteArray strings = resources.value(StringsName);
    ByteReader s(strings, broken);
    // An absent or empty strings resource leaves the table empty instead of reading a count from
    // no bytes.
    if (!strings.isEmpty()) {
        for (quint32 n = s.u32(); n > 0; --n) {
            const QString native = s.wide(s.compact());
            m.strings.insert(native, s.wide(s.compact()));
        }
    }
    const QByteArray formData = resources.value(FormsName);
    ByteReader f(formData, broken);
    if (!formData.isEmpty()) {
        for (quint32 n = f.u32(); n > 0; --n) {
            // operator[] creates a form's list on first use, so a repeated form name appends to
            // the same list.
            QList<TResProperty> &props = m.forms[narrow(f)];
            for (quint32 k = f.u32(); k > 0; --k) {
                TResProperty p;
                p.component = narrow(f);
                p.path = narrow(f);
                p.type = TLocValueType(f.u8());
                p.id = f.u32();
                p.text = f.wide(f.compact());
                props.append(p);
            }
        }
    }
    return m;
}

QString TResModule::chosen(const TLocItem &item, int column, bool showOutOfDate)
{
    const TLocValue &native = item.value(0);
    // Column 0 and below mean the native column itself.
    if (column <= 0)
        return native.text;
    // For example, a translation at version 3 against native version 4 is out of date. It is
    // returned only with showOutOfDate; otherwise the native text is.
    const TLocValue &v = item.value(column);
    // An empty translation is one not yet made.
    if (v.assigned && !v.text.isEmpty() && (v.version == native.version || showOutOfDate))
        return v.text;
    return native.text;
}

TResModule TResModule::generate(const TLocStorage &store, int column, bool showOutOfDate)
{
    TResModule m;
    for (const auto &unit : store.units()) {
        for (const auto &c : unit->constants) {
            const QString &native = c->value(0).text;
            // Constants without native text are left out of the table.
            if (native.isEmpty())
                continue;
            // Each text under its own identity; by its English text alone
            // for lookups from elsewhere (tables), the first unit's
            // translation, or the first there is when that one has none.
            const QString value = chosen(*c, column, showOutOfDate);
            m.strings.insert(textKey(unit->name, native), value);
            // Under the plain key, a value equal to native counts as no translation. If unit A
            // leaves "Open" untranslated and unit B has "Ouvrir", the key ends as "Ouvrir", and a
            // later unit's "Abrir" is skipped.
            const auto it = m.strings.constFind(native);
            if (it != m.strings.cend() && *it != native)
                continue;
            m.strings.insert(native, value);
        }
    }
    auto add = [&](QList<TResProperty> &out, const QString &component, const TLocProperty &p) {
        // The never-applied mark is read from the column's own value when it is assigned, and from
        // the native value otherwise.
        const TLocValue &own = column > 0 && p.value(column).assigned ? p.value(column) : p.value(0);
        if (own.attributes & ValueNotApplied)
            return;
        out.append({component, p.path, p.type, p.id, chosen(p, column, showOutOfDate)});
    };
    for (const auto &form : store.forms()) {
        // operator[] gives every form an entry, even one where no property gets added.
        QList<TResProperty> &props = m.forms[form->name];
        for (const auto &p : form->properties)
            add(props, QString(), *p);
        for (const auto &component : form->components)
            for (const auto &p : component->properties)
                add(props, component->name, *p);
    }
    return m;
}

} // namespace loc
