#include "linguist.h"

#include "catalogue.h"
#include "localization/langfile.h"
#include "localization/langnames.h"
#include "localization/lzq.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace langtool {

namespace {

struct TsMessage
{
    QString context;
    QString id;
    QString source;
    QString oldSource;
    QString translation;
    QString translatorComment;
    QString type; // empty: finished
    qint32 version = -1;
    qint32 oldVersion = -1;
};

struct TsFile
{
    QString language;
    QList<TsMessage> messages;
    QString error; // "line N: what", empty when the whole file was read
};

// Reads a translation file as Qt Linguist and lconvert write it. Anything
// that cannot be read stops the reading with the line it was found on, so
// that no caller goes on with part of a file.
class TsReader
{
public:
    explicit TsReader(const QByteArray &data) : m_xml(data) {}

    TsFile read()
    {
        TsFile ts;
        if (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("TS")) {
                m_xml.raiseError(QStringLiteral("not a translation file (no <TS> element)"));
            } else {
                ts.language = m_xml.attributes().value(QLatin1String("language")).toString();
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("context"))
                        readContext(&ts);
                    else
                        m_xml.skipCurrentElement();
                }
            }
        }
        // Whatever follows the document must still be well formed.
        while (!m_xml.atEnd() && !m_xml.hasError())
            m_xml.readNext();
        if (m_xml.hasError()) {
            ts.error = QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(m_xml.errorString());
            ts.messages.clear();
        }
        return ts;
    }

private:
    void readContext(TsFile *ts)
    {
        QString context;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("name"))
                context = text();
            else if (m_xml.name() == QLatin1String("message"))
                readMessage(ts, context);
            else
                m_xml.skipCurrentElement();
        }
    }

    void readMessage(TsFile *ts, const QString &context)
    {
        TsMessage m;
        m.context = context;
        m.id = m_xml.attributes().value(QLatin1String("id")).toString();
        const qint64 line = m_xml.lineNumber();
        static const QRegularExpression validId(QStringLiteral("^[CP][0-9]{1,10}$"));
        if (!validId.match(m.id).hasMatch()) {
            m_xml.raiseError(QStringLiteral("message without a valid id (\"%1\")").arg(m.id));
            return;
        }
        bool haveTranslation = false;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("source")) {
                m.source = text();
            } else if (name == QLatin1String("oldsource")) {
                m.oldSource = text();
            } else if (name == QLatin1String("translation")) {
                m.type = m_xml.attributes().value(QLatin1String("type")).toString();
                m.translation = text(true);
                haveTranslation = true;
            } else if (name == QLatin1String("translatorcomment")) {
                m.translatorComment = text();
            } else if (name == QLatin1String("extra-loc-version")) {
                m.version = number();
            } else if (name == QLatin1String("extra-loc-oldversion")) {
                m.oldVersion = number();
            } else {
                // comment, oldcomment, extracomment, location, userdata and
                // other extra- elements: read through, so that a fault in
                // them is still found, and not used.
                text(true);
            }
        }
        if (m_xml.hasError())
            return;
        if (!haveTranslation) {
            m_xml.raiseError(QStringLiteral("message %1 (line %2) has no <translation>").arg(m.id).arg(line));
            return;
        }
        ts->messages.append(m);
    }

    qint32 number()
    {
        bool ok = false;
        const qint32 n = text().trimmed().toInt(&ok);
        if (!ok && !m_xml.hasError())
            m_xml.raiseError(QStringLiteral("a version must be a whole number"));
        return n;
    }

    // The text of the current element up to its end. Linguist writes a
    // character XML cannot hold as such (a carriage return above all) as
    // <byte value="xd"/>. Inside a translation, numerus forms and length
    // variants may stand for the text: the program has one text per item,
    // so the first of them is taken. Any other element is an error.
    QString text(bool forms = false)
    {
        QString out;
        QString firstForm;
        bool haveForm = false;
        const QString element = m_xml.name().toString();
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
                out += m_xml.text();
                break;
            case QXmlStreamReader::EndElement:
                return haveForm ? firstForm : out;
            case QXmlStreamReader::StartElement:
                if (m_xml.name() == QLatin1String("byte")) {
                    const QStringView value = m_xml.attributes().value(QLatin1String("value"));
                    bool ok = false;
                    const uint code = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16)
                                                                         : value.toUInt(&ok, 10);
                    if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                        m_xml.raiseError(QStringLiteral("<byte value=\"%1\"/> is not a character").arg(value));
                        return {};
                    }
                    out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                    if (m_xml.readNext() != QXmlStreamReader::EndElement) {
                        m_xml.raiseError(QStringLiteral("<byte> must be empty"));
                        return {};
                    }
                } else if (forms && (m_xml.name() == QLatin1String("numerusform") ||
                                     m_xml.name() == QLatin1String("lengthvariant"))) {
                    const QString form = text(true);
                    if (!haveForm)
                        firstForm = form;
                    haveForm = true;
                } else {
                    m_xml.raiseError(QStringLiteral("unexpected <%1> in <%2>").arg(m_xml.name(), element));
                    return {};
                }
                break;
            case QXmlStreamReader::EntityReference:
                m_xml.raiseError(QStringLiteral("unknown entity &%1;").arg(m_xml.name()));
                return {};
            default: // comments, processing instructions
                break;
            }
        }
        return {};
    }

    QXmlStreamReader m_xml;
};

TsFile readTs(const QByteArray &data)
{
    return TsReader(data).read();
}

// XML readers turn a raw carriage return into a line feed, so each one is
// written as a character reference: "\r\n" in a message box comes back as is.
void writeKeepingCR(QXmlStreamWriter &xml, const QString &text)
{
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('\r')); at >= 0; at = text.indexOf(QLatin1Char('\r'), from)) {
        xml.writeCharacters(text.mid(from, at - from));
        xml.writeEntityReference(QStringLiteral("#13"));
        from = at + 1;
    }
    xml.writeCharacters(text.mid(from));
}

void writeTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(name);
    writeKeepingCR(xml, text);
    xml.writeEndElement();
}

// Every item of the store with its context, id and comment, in store order.
template<typename Fn>
void forEachItem(const loc::TLocStorage &s, Fn fn)
{
    for (const auto &u : s.units())
        for (const auto &c : u->constants)
            fn(u->name, QStringLiteral("C%1").arg(c->id), c->name, static_cast<const loc::TLocItem &>(*c));
    for (const auto &f : s.forms()) {
        for (const auto &p : f->properties)
            fn(f->name, QStringLiteral("P%1").arg(p->id), p->path, static_cast<const loc::TLocItem &>(*p));
        for (const auto &c : f->components)
            for (const auto &p : c->properties)
                fn(f->name, QStringLiteral("P%1").arg(p->id), c->name + QLatin1Char('.') + p->path,
                   static_cast<const loc::TLocItem &>(*p));
    }
}

} // namespace

QByteArray exportTs(const loc::TLocStorage &store, const QString &locale, const QByteArray &previous,
                    QString *error)
{
    // Every translation of the previous file is kept: one marked obsolete or
    // vanished whose text is back in the program comes back unfinished.
    QHash<QString, TsMessage> old;
    if (!previous.isEmpty()) {
        const TsFile was = readTs(previous);
        if (!was.error.isEmpty()) {
            if (error)
                *error = was.error;
            return {};
        }
        for (const TsMessage &m : was.messages)
            if (!m.translation.isEmpty() || !m.translatorComment.isEmpty())
                old.insert(m.id, m);
    }

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    xml.writeAttribute(QStringLiteral("language"), locale);
    xml.writeAttribute(QStringLiteral("sourcelanguage"), QStringLiteral("en"));

    QString context;
    forEachItem(store, [&](const QString &ctx, const QString &id, const QString &comment,
                           const loc::TLocItem &item) {
        if (ctx != context) {
            if (!context.isEmpty())
                xml.writeEndElement();
            xml.writeStartElement(QStringLiteral("context"));
            xml.writeTextElement(QStringLiteral("name"), ctx);
            context = ctx;
        }
        const loc::TLocValue &native = item.value(0);
        xml.writeStartElement(QStringLiteral("message"));
        xml.writeAttribute(QStringLiteral("id"), id);
        writeTextElement(xml, QStringLiteral("source"), native.text);
        const auto was = old.constFind(id);
        const bool kept = was != old.cend();
        const bool changed = kept && was->source != native.text;
        // The English a kept translation was made from, when it is not the
        // current one: a translation still waiting for its translator keeps
        // its origin however often it is merged.
        const bool waiting = kept && !was->type.isEmpty() && was->oldVersion >= 0;
        const QString fromSource = !kept ? QString()
                                   : waiting && !was->oldSource.isEmpty() ? was->oldSource
                                                                          : was->source;
        const qint32 fromVersion = !kept ? -1 : waiting ? was->oldVersion : was->version;
        const bool outOfStep = waiting || changed;
        if (outOfStep)
            writeTextElement(xml, QStringLiteral("oldsource"), fromSource);
        xml.writeTextElement(QStringLiteral("comment"), comment);
        if (kept && !was->translatorComment.isEmpty())
            writeTextElement(xml, QStringLiteral("translatorcomment"), was->translatorComment);
        xml.writeStartElement(QStringLiteral("translation"));
        if (!kept || outOfStep || !was->type.isEmpty() || was->translation.isEmpty())
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("unfinished"));
        if (kept)
            writeKeepingCR(xml, was->translation);
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("extra-loc-version"), QString::number(native.version));
        if (outOfStep)
            xml.writeTextElement(QStringLiteral("extra-loc-oldversion"), QString::number(fromVersion));
        xml.writeEndElement();
    });
    if (!context.isEmpty())
        xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

Compiled compileTs(loc::TLocStorage &store, const QByteArray &data)
{
    Compiled result;
    const TsFile ts = readTs(data);
    if (!ts.error.isEmpty()) {
        result.problems.append(ts.error);
        return result;
    }
    const quint16 language = loc::languageFromLocaleName(ts.language);
    if (language == 0) {
        result.problems.append(QStringLiteral("unknown language \"%1\"").arg(ts.language));
        return result;
    }

    // The translation goes into a column of its own beside the native texts,
    // then out as that column's data set.
    store.dropAdditionalColumns();
    const int column = store.addColumn(language);
    for (const TsMessage &m : ts.messages) {
        if (m.translation.isEmpty() || m.type == QLatin1String("vanished") ||
            m.type == QLatin1String("obsolete"))
            continue;
        qint32 version = m.version;
        if (!m.type.isEmpty()) {
            if (m.oldVersion < 0)
                continue; // not yet done
            version = m.oldVersion;
        }
        bool ok = false;
        const quint32 id = m.id.mid(1).toUInt(&ok);
        loc::TLocItem *item = !ok ? nullptr
                              : m.id.startsWith(QLatin1Char('C')) ? static_cast<loc::TLocItem *>(store.constantById(id))
                              : m.id.startsWith(QLatin1Char('P')) ? store.propertyById(id)
                                                                  : nullptr;
        if (!item) {
            result.problems.append(QStringLiteral("%1 (%2) is no longer in the program").arg(m.id, m.source));
            continue;
        }
        loc::TLocValue &v = item->valueRef(column);
        v.text = m.translation;
        v.version = version;
        v.language = language;
        v.attributes = item->value(0).attributes;
        v.assigned = true;
        ++result.translated;
    }

    loc::TLangInfo info;
    info.format = loc::NewestLangFormat;
    info.version = DataVersion;
    info.language = language;
    info.basedOn = English;
    info.englishName = loc::englishLanguageName(language);
    info.localizedName = loc::nativeLanguageName(language);
    info.native = false;
    info.highestConstant = store.highestConstant;
    info.highestProperty = store.highestProperty;
    info.highestExtItem = store.highestExtItem;
    result.file = loc::TLZQCompressor::encode(loc::TLangFile::write(store, column, info));
    result.fileName = QStringLiteral("quorvel-monitor.%1.lng").arg(loc::languageAbbreviation(language));
    store.dropAdditionalColumns();
    return result;
}

} // namespace langtool
