/*
 * Reads and writes the binary language data set: a header, then units of constants, then forms
 * with the properties of the form and of each component, and from format 7 groups of external
 * items. A Parser wraps a ByteReader whose failure callback throws ELangFileError, and it must
 * read the header first because every later field depends on info.format. readNative builds a new
 * store and readAdditional collects Assignment records, and both change the given store only after
 * the whole body has been parsed. write emits the fields in the same order and with the same
 * format thresholds as the reader, so its output reads back through the same paths.
 */
#include "localization/langfile.h"

#include "localization/bytereader.h"
#include "localization/langerrors.h"
#include "localization/lzq.h"

#include <QFile>
#include <QLocale>

namespace loc {

namespace {

constexpr quint16 Signature = 0x464C; // "LF"

// Every structural failure, including the reader running out of bytes, ends here as one
// ELangFileError with the invalid-format text.
[[noreturn]] void invalid()
{
    throw ELangFileError(msg::invalidFileFormat());
}

// The plain data set, unpacked when it starts with the LZQ header.
QByteArray plain(QByteArrayView data)
{
    // Data without the LZQ header is copied as it is; a broken packing fails inside decode.
    if (TLZQCompressor::hasHeader(data))
        return TLZQCompressor::decode(data);
    return data.toByteArray();
}

class Parser
{
public:
    explicit Parser(QByteArrayView data) : r(data, [] { invalid(); }) {}

    TLangInfo header()
    {
        // The four bytes hold the signature and the format word; a shorter input or a different
        // signature is not a language file.
        if (r.remaining() < 4 || r.u16() != Signature)
            invalid();
        info.format = r.u16();
        // Format 0 is never valid. A format above NewestLangFormat gets its own message, which
        // asks for a newer tool instead of calling the file damaged.
        if (info.format == 0)
            invalid();
        if (info.format > NewestLangFormat)
            throw ELangFileError(msg::needNewerTool());
        info.version = r.u32();
        // The header fields depend on the format: build from 5, basedOn from 3, attributes from 2
        // and highestExtItem from 7. write uses the same thresholds.
        if (info.format > 4)
            info.build = r.u32();
        info.language = r.u16();
        if (info.format > 2)
            info.basedOn = r.u16();
        // The English name is 8-bit text and the localized one UTF-16. Each has a 16-bit length in
        // every format, unlike body texts, which switch to compact counts.
        info.englishName = r.string(r.u16());
        info.localizedName = r.wide(r.u16());
        info.native = r.u16() != 0;
        if (info.format > 1)
            info.attributes = r.u16();
        info.highestConstant = r.u32();
        info.highestProperty = r.u32();
        if (info.format > 6)
            info.highestExtItem = r.u32();
        return info;
    }

    QString str() { return r.string(count()); }
    QString wide() { return r.wide(count()); }
    // Formats before 2 carry no attribute words, so the value reads as 0 and nothing is consumed.
    quint16 attributes() { return info.format > 1 ? r.u16() : 0; }

    // The version, attributes and stamp that follow a text.
    void tail(TLocValue &v)
    {
        // The language comes from the header, not the body. assigned marks the value as present,
        // which write's wanted() tests for columns other than 0.
        v.version = r.i32();
        auto s = r.take(8);
        std::copy(s.begin(), s.end(), v.stamp.begin());
        v.language = info.language;
        v.assigned = true;
    }

    TLocValue constantValue(quint16 attributes)
    {
        TLocValue v;
        v.attributes = attributes;
        v.text = wide();
        tail(v);
        return v;
    }

    // A property's value by its type; returns the low byte of the type.
    quint8 propertyValue(TLocValue &v)
    {
        // Only the low byte of the 32-bit type word is used, and any type past Lines is rejected.
        // Before format 4 only Text and Lines carry a value, so a Float or Integer property there
        // has only its tail.
        const quint8 type = quint8(r.u32() & 0xFF);
        if (type > quint8(TLocValueType::Lines))
            invalid();
        const bool stored = info.format >= 4 || type == quint8(TLocValueType::Text) ||
                            type == quint8(TLocValueType::Lines);
        if (stored) {
            switch (TLocValueType(type)) {
            case TLocValueType::Float:
                v.text = QString::number(r.f64(), 'g', QLocale::FloatingPointShortest);
                break;
            case TLocValueType::Integer:
                v.text = QString::number(r.i32());
                break;
            case TLocValueType::Text:
            case TLocValueType::Lines:
                v.text = wide();
                break;
            case TLocValueType::None:
                break;
            }
        }
        tail(v);
        return type;
    }

    ByteReader r;
    TLangInfo info;

private:
    // From format 6 text lengths and counts are compact numbers; before that they are 16-bit
    // words, as write's count lambda mirrors.
    quint32 count() { return info.format >= 6 ? r.compact() : r.u16(); }
};

// Fills s in file order. Items stored with identifier 0 are collected and numbered after the whole
// body has been read, past the highest identifier seen in the header or in the items, so they do
// not collide with numbered items of the same kind.
void readNativeBody(Parser &p, TLocStorage &s)
{
    std::vector<TLocItem *> unnumberedConstants, unnumberedProperties, unnumberedItems;
    quint32 maxConstant = p.info.highestConstant, maxProperty = p.info.highestProperty,
            maxItem = p.info.highestExtItem;
    // A negative stored version takes the header's version instead.
    auto fixVersion = [&](TLocValue &v) {
        if (v.version < 0)
            v.version = qint32(p.info.version);
    };

    // Each count is read once, in the loop initializer, so a level's count is consumed before its
    // entries.
    for (quint16 u = 0, n = p.r.u16(); u < n; ++u) {
        const QString name = p.str();
        TLocUnit &unit = s.addUnit(name, p.attributes());
        for (quint16 k = 0, m = p.r.u16(); k < m; ++k) {
            const QString cname = p.str();
            const quint16 attr = p.attributes();
            const quint16 resId = p.r.u16();
            const quint32 id = p.r.u32();
            TLocConstant &c = s.addConstant(unit, cname, id);
            c.attributes = attr;
            c.resourceId = resId;
            TLocValue v = p.constantValue(attr);
            fixVersion(v);
            c.valueRef(0) = v;
            if (id == 0)
                unnumberedConstants.push_back(&c);
            maxConstant = std::max(maxConstant, id);
        }
    }

    // Forms and components share one layout: a 16-bit count, then the entries.
    auto properties = [&](TLocPropertyOwner &owner) {
        for (quint16 k = 0, m = p.r.u16(); k < m; ++k) {
            const QString path = p.str();
            const quint16 attr = p.attributes();
            const quint32 id = p.r.u32();
            TLocValue v;
            v.attributes = attr;
            const quint8 type = p.propertyValue(v);
            fixVersion(v);
            TLocProperty &prop = s.addProperty(owner, path, id, TLocValueType(type));
            prop.attributes = attr;
            prop.valueRef(0) = v;
            if (id == 0)
                unnumberedProperties.push_back(&prop);
            maxProperty = std::max(maxProperty, id);
        }
    };
    for (quint16 f = 0, n = p.r.u16(); f < n; ++f) {
        const QString name = p.str();
        TLocForm &form = s.addForm(name, p.attributes());
        properties(form);
        // A form's components follow its own property list.
        for (quint16 c = 0, m = p.r.u16(); c < m; ++c) {
            const QString cname = p.str();
            properties(s.addComponent(form, cname, p.attributes()));
        }
    }

    // External groups exist only from format 7. Their attribute words are always present there, so
    // they are read with r.u16() and not through attributes().
    if (p.info.format > 6) {
        for (quint16 g = 0, n = p.r.u16(); g < n; ++g) {
            const QString name = p.str();
            TLocExtGroup &group = s.addGroup(name, p.r.u16());
            for (quint16 k = 0, m = p.r.u16(); k < m; ++k) {
                const QString iname = p.str();
                const quint16 attr = p.r.u16();
                const quint32 id = p.r.u32();
                TLocExtItem &item = s.addExtItem(group, iname, id);
                item.attributes = attr;
                TLocValue v = p.constantValue(attr);
                fixVersion(v);
                item.valueRef(0) = v;
                if (id == 0)
                    unnumberedItems.push_back(&item);
                maxItem = std::max(maxItem, id);
            }
        }
    }

    // Numbers past the largest identifier would wrap onto items already there.
    auto fits = [](quint32 highest, size_t count) { return count <= size_t(0xFFFFFFFFu - highest); };
    if (!fits(maxConstant, unnumberedConstants.size()) || !fits(maxProperty, unnumberedProperties.size()) ||
        !fits(maxItem, unnumberedItems.size()))
        invalid();
    // Numbers are handed out in the order the items were read.
    for (TLocItem *c : unnumberedConstants)
        s.setId(*static_cast<TLocConstant *>(c), ++maxConstant);
    for (TLocItem *prop : unnumberedProperties)
        s.setId(*static_cast<TLocProperty *>(prop), ++maxProperty);
    for (TLocItem *e : unnumberedItems)
        s.setId(*static_cast<TLocExtItem *>(e), ++maxItem);
    // The store's highest values end at the last number handed out, so they cover every identifier
    // now in the store.
    s.highestConstant = maxConstant;
    s.highestProperty = maxProperty;
    s.highestExtItem = maxItem;
}

// A value read for an item the store already holds. It is kept until the whole body has parsed, so
// a failure part way through changes nothing.
struct Assignment
{
    TLocItem *item;
    TLocValue value;
};

// Walks the same layout as readNativeBody, but reads past names, attributes and resource
// identifiers. It keeps only values whose identifier the store already resolves, and skips the
// rest without error.
void readAdditionalBody(Parser &p, const TLocStorage &s, std::vector<Assignment> &out)
{
    for (quint16 u = 0, n = p.r.u16(); u < n; ++u) {
        p.str();
        p.attributes();
        for (quint16 k = 0, m = p.r.u16(); k < m; ++k) {
            p.str();
            const quint16 attr = p.attributes();
            p.r.u16();
            const quint32 id = p.r.u32();
            TLocValue v = p.constantValue(attr);
            if (TLocConstant *c = s.constantById(id))
                out.push_back({c, std::move(v)});
        }
    }
    auto properties = [&] {
        for (quint16 k = 0, m = p.r.u16(); k < m; ++k) {
            p.str();
            TLocValue v;
            v.attributes = p.attributes();
            const quint32 id = p.r.u32();
            const quint8 type = p.propertyValue(v);
            TLocProperty *prop = s.propertyById(id);
            // A property whose stored type differs from the store's type is skipped, since its
            // text was read for another type.
            if (prop && quint8(prop->type) == type)
                out.push_back({prop, std::move(v)});
        }
    };
    for (quint16 f = 0, n = p.r.u16(); f < n; ++f) {
        p.str();
        p.attributes();
        properties();
        for (quint16 c = 0, m = p.r.u16(); c < m; ++c) {
            p.str();
            p.attributes();
            properties();
        }
    }
    if (p.info.format > 6) {
        for (quint16 g = 0, n = p.r.u16(); g < n; ++g) {
            p.str();
            p.r.u16();
            for (quint16 k = 0, m = p.r.u16(); k < m; ++k) {
                p.str();
                const quint16 attr = p.r.u16();
                const quint32 id = p.r.u32();
                TLocValue v = p.constantValue(attr);
                if (TLocExtItem *e = s.extItemById(id))
                    out.push_back({e, std::move(v)});
            }
        }
    }
}

} // namespace

// A packed set is decoded only up to MaxLangHeaderSize bytes and a plain one is cut to that size.
// The header never needs more, and a cut-short header still fails through the reader's callback.
TLangInfo TLangFile::readHeader(QByteArrayView data)
{
    const QByteArray bytes = TLZQCompressor::hasHeader(data) ? TLZQCompressor::decodePrefix(data, MaxLangHeaderSize)
                                                              : data.first(std::min(data.size(), MaxLangHeaderSize)).toByteArray();
    Parser p(bytes);
    return p.header();
}

TLangInfo TLangFile::readNative(QByteArrayView data, TLocStorage *store)
{
    if (!store)
        throw ELangFileError(msg::invalidLocStorage());
    const QByteArray bytes = plain(data);
    Parser p(bytes);
    p.header();
    TLocStorage fresh;
    // Column 0 takes the file's language. The header info is stored after the body, in the
    // temporary store, so a failed read never reaches store.
    fresh.addColumn(p.info.language);
    readNativeBody(p, fresh);
    fresh.columnInfo(0) = p.info;
    fresh.setCurrentColumn(0);
    *store = std::move(fresh);
    return p.info;
}

TLangInfo TLangFile::readAdditional(QByteArrayView data, TLocStorage *store, int column)
{
    if (!store)
        throw ELangFileError(msg::invalidLocStorage());
    // The column must already exist in the store; the caller adds it first.
    if (column < 0 || column >= store->columnCount())
        throw ELangFileError(msg::invalidIndex());
    const QByteArray bytes = plain(data);
    Parser p(bytes);
    p.header();
    std::vector<Assignment> values;
    readAdditionalBody(p, *store, values);

    // Each value replaces that column's value as a whole, text and attributes alike.
    for (Assignment &a : values) {
        TLocValue &v = a.item->valueRef(column);
        v = std::move(a.value);
        // A translation older than the native text is no longer current.
        if (v.version < a.item->value(0).version && (v.attributes & ValueCurrent))
            v.attributes &= quint16(~ValueCurrent);
    }
    // Only the given column's info changes.
    store->columnInfo(column) = p.info;
    return p.info;
}

// In column 0 every unit, form and group is written, even an empty one. In another column only
// containers that hold a wanted item are written, and their counts cover only wanted items.
QByteArray TLangFile::write(const TLocStorage &s, int column, const TLangInfo &info)
{
    if (column < 0 || column >= s.columnCount())
        throw ELangFileError(msg::invalidIndex());
    const quint16 format = info.format;
    // The same format range the reader accepts.
    if (format == 0 || format > NewestLangFormat)
        throw ELangFileError(msg::invalidFileFormat());

    ByteWriter w;
    // Before format 6 a count is clamped to 65535 so the word does not wrap, and str and wide cut
    // the text to match. A 70000-character text in format 5 writes the count 65535 and the first
    // 65535 characters.
    auto count = [&](quint32 n) {
        if (format >= 6)
            w.compact(n);
        else
            w.u16(quint16(std::min<quint32>(n, 0xFFFF)));
    };
    // Below format 6 a text is cut at the 16-bit count.
    auto str = [&](const QString &s8) {
        const QString t = format >= 6 ? s8 : s8.left(0xFFFF);
        count(quint32(t.size()));
        w.latin1(t);
    };
    auto wide = [&](const QString &t16) {
        const QString t = format >= 6 ? t16 : t16.left(0xFFFF);
        count(quint32(t.size()));
        w.utf16(t);
    };
    // Mirrors Parser::attributes: nothing is written below format 2.
    auto attributes = [&](quint16 a) {
        if (format > 1)
            w.u16(a);
    };
    auto tail = [&](const TLocValue &v) {
        w.i32(v.version);
        w.raw(QByteArrayView(v.stamp.data(), 8));
    };
    // Column 0 writes every item. Another column writes only items whose value there is assigned,
    // as readAdditional sets it.
    auto wanted = [&](const TLocItem &item) { return column == 0 || item.value(column).assigned; };

    w.u16(Signature);
    w.u16(format);
    w.u32(info.version);
    if (format > 4)
        w.u32(info.build);
    w.u16(info.language);
    if (format > 2)
        w.u16(info.basedOn);
    // Header names keep 16-bit lengths in every format, so they are cut to 65535 characters.
    const QString en = info.englishName.left(0xFFFF), local = info.localizedName.left(0xFFFF);
    w.u16(quint16(en.size()));
    w.latin1(en);
    w.u16(quint16(local.size()));
    w.utf16(local);
    w.u16(info.native ? 1 : 0);
    attributes(info.attributes);
    w.u32(info.highestConstant);
    w.u32(info.highestProperty);
    if (format > 6)
        w.u32(info.highestExtItem);

    // Counts only wanted items, so the count written before a list matches the entries that follow
    // it.
    auto countOf = [&](const auto &items) {
        quint16 n = 0;
        for (const auto &i : items)
            if (wanted(*i))
                ++n;
        return n;
    };

    std::vector<const TLocUnit *> units;
    for (const auto &u : s.units())
        if (countOf(u->constants) > 0 || column == 0)
            units.push_back(u.get());
    w.u16(quint16(units.size()));
    for (const TLocUnit *u : units) {
        str(u->name);
        attributes(u->attributes);
        w.u16(countOf(u->constants));
        for (const auto &c : u->constants) {
            if (!wanted(*c))
                continue;
            str(c->name);
            attributes(c->value(column).attributes);
            w.u16(c->resourceId);
            w.u32(c->id);
            wide(c->value(column).text);
            tail(c->value(column));
        }
    }

    auto properties = [&](const TLocPropertyOwner &owner) {
        w.u16(countOf(owner.properties));
        for (const auto &p : owner.properties) {
            if (!wanted(*p))
                continue;
            const TLocValue &v = p->value(column);
            str(p->path);
            attributes(v.attributes);
            w.u32(p->id);
            w.u32(quint32(p->type));
            // The same rule the reader uses to decide whether a value follows the type word.
            const bool stored =
                format >= 4 || p->type == TLocValueType::Text || p->type == TLocValueType::Lines;
            if (stored) {
                switch (p->type) {
                case TLocValueType::Float:
                    // Float and Integer values are kept as text and converted back here; text that
                    // does not parse writes 0.
                    w.f64(v.text.toDouble());
                    break;
                case TLocValueType::Integer:
                    w.i32(v.text.toInt());
                    break;
                case TLocValueType::Text:
                case TLocValueType::Lines:
                    wide(v.text);
                    break;
                case TLocValueType::None:
                    break;
                }
            }
            tail(v);
        }
    };
    // A property owner is written in column 0, or when it has at least one wanted property.
    auto ownerWanted = [&](const TLocPropertyOwner &o) {
        return column == 0 || countOf(o.properties) > 0;
    };
    std::vector<const TLocForm *> forms;
    for (const auto &f : s.forms()) {
        // A form is kept when it or any component has a wanted property. It then writes its own
        // property count even if that count is 0, as the reader expects a count for every form.
        bool any = ownerWanted(*f);
        for (const auto &c : f->components)
            any = any || ownerWanted(*c);
        if (any)
            forms.push_back(f.get());
    }
    w.u16(quint16(forms.size()));
    for (const TLocForm *f : forms) {
        str(f->name);
        attributes(f->attributes);
        properties(*f);
        quint16 n = 0;
        for (const auto &c : f->components)
            if (ownerWanted(*c))
                ++n;
        w.u16(n);
        for (const auto &c : f->components) {
            if (!ownerWanted(*c))
                continue;
            str(c->name);
            attributes(c->attributes);
            properties(*c);
        }
    }

    if (format > 6) {
        std::vector<const TLocExtGroup *> groups;
        for (const auto &g : s.groups())
            if (column == 0 || countOf(g->items) > 0)
                groups.push_back(g.get());
        w.u16(quint16(groups.size()));
        for (const TLocExtGroup *g : groups) {
            str(g->name);
            // Group attributes are a plain word, as the reader takes them.
            w.u16(g->attributes);
            w.u16(countOf(g->items));
            for (const auto &e : g->items) {
                if (!wanted(*e))
                    continue;
                str(e->name);
                w.u16(e->value(column).attributes);
                w.u32(e->id);
                wide(e->value(column).text);
                tail(e->value(column));
            }
        }
    }
    return w.bytes();
}

// A file that cannot be opened gives an empty array instead of an error; the caller decides what
// that means.
QByteArray TLangFile::loadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    if (f.size() > MaxLanguageFileSize)
        throw ELangFileError(msg::fileTooLarge(path, MaxLanguageFileSize));
    // Read to a bound, as the file may have grown since its size was taken.
    QByteArray data = f.read(MaxLanguageFileSize + 1);
    if (data.size() > MaxLanguageFileSize)
        throw ELangFileError(msg::fileTooLarge(path, MaxLanguageFileSize));
    return data;
}

// Unlike loadFile, a file that cannot be opened throws the invalid-format error. Example:
// MaxLangHeaderSize is 196649, so the read is the LZQ header size plus 196649 + 1548 + 128 bytes.
TLangInfo TLangFile::readFileHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        invalid();
    // Packing never makes the header's bytes more than 128 for 127.
    return readHeader(f.read(TLZQCompressor::HeaderSize + MaxLangHeaderSize + MaxLangHeaderSize / 127 + 128));
}

} // namespace loc
