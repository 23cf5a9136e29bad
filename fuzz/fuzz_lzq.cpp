// The LZQ decoder on any stream, never giving more than its limit, and
// packing any bytes back to themselves.
#include "localization/langerrors.h"
#include "localization/lzq.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray whole;
    try {
        whole = loc::TLZQCompressor::decode(input);
        if (whole.size() > loc::TLZQCompressor::MaxDecodedSize)
            std::abort();
    } catch (const loc::ECompressError &) {
    }
    // A limit taken from the input: decoding stops there or fails, and a
    // prefix is the start of the whole.
    if (size >= 2) {
        const qsizetype limit = qsizetype(data[size - 1]) * 16 + data[size - 2];
        try {
            if (loc::TLZQCompressor::decode(input, limit).size() > limit)
                std::abort();
        } catch (const loc::ECompressError &) {
        }
        try {
            const QByteArray prefix = loc::TLZQCompressor::decodePrefix(input, limit);
            if (prefix.size() > limit || (!whole.isNull() && !whole.startsWith(prefix)))
                std::abort();
        } catch (const loc::ECompressError &) {
        }
    }
    const QByteArray packed = loc::TLZQCompressor::encode(input);
    if (loc::TLZQCompressor::decode(packed) != input)
        std::abort();
    return 0;
}
