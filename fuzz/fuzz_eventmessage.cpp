// Event messages as they come out of a Comms row, decoded and described:
// Contact ID messages and the SIA blocks of type-S rows.
#include "pipeline/eventcatalogue.h"
#include "pipeline/siacodes.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Frames are Latin-1 on the wire; rows typed by hand may hold anything.
    for (const QString &text : {QString::fromLatin1(bytes), QString::fromUtf8(bytes)}) {
        pipeline::EventMessageError error;
        if (const auto message = pipeline::DecodeEventMessage(text, &error)) {
            const int type = pipeline::EventTypeOf(message->qualifier, message->code);
            (void)pipeline::StateWord(type);
            (void)pipeline::EventGroupOf(message->code);
            (void)pipeline::BuildEventDescription(message->code, type, message->number,
                                                  message->account, QString());
            (void)pipeline::BuildEventDescription(message->code, type, message->number,
                                                  text.left(40), text.mid(40));
        }
        QString siaError;
        for (const auto account :
             {pipeline::SiaAccount::Required, pipeline::SiaAccount::Optional}) {
            const auto block = pipeline::ParseSiaBlock(text, &siaError, account);
            if (!block)
                continue;
            // Every event up to the bound, none past it.
            if (block->events.isEmpty() || block->events.size() > pipeline::kMaxSiaEvents)
                __builtin_trap();
            for (const pipeline::SiaEvent &event : block->events) {
                // An event's own field never takes in the panel's text or the next field.
                if (event.code.size() != 2 || !event.text.startsWith(event.code) ||
                    event.text.contains(u'^') || event.text.contains(u'|') ||
                    event.text.contains(u'/'))
                    __builtin_trap();
                if (const auto cid = pipeline::SiaToContactId(event.code))
                    (void)pipeline::BuildEventDescription(
                        cid->code, pipeline::EventTypeOf(cid->qualifier, cid->code), event.number,
                        block->account, event.note);
            }
        }
    }
    // Any numbers at all, as a hand-edited store could hold them.
    if (size >= 12) {
        int values[3];
        std::memcpy(values, data, sizeof values);
        const QString rest = QString::fromUtf8(bytes.mid(12));
        const qsizetype half = rest.size() / 2;
        (void)pipeline::BuildEventDescription(values[0], values[1], values[2], rest.left(half),
                                              rest.mid(half));
        (void)pipeline::BuildEventDescription(values[0], values[1], values[2], QString(), QString());
        (void)pipeline::EventGroupName(values[1]);
        (void)pipeline::StateWord(values[1]);
        (void)pipeline::EventCatalogueIndexOf(values[0]);
    }
    return 0;
}
