// The language list's reading of a file beside the program: only its header,
// unpacking no further than a header can reach, and the same header as the
// whole file gives.
#include "localization/langerrors.h"
#include "localization/langfile.h"
#include "localization/lzq.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

std::optional<loc::TLangInfo> header(QByteArrayView data)
{
    try {
        return loc::TLangFile::readHeader(data);
    } catch (const loc::ELocError &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView file(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<loc::TLangInfo> listed = header(file);
    if (!loc::TLZQCompressor::hasHeader(file))
        return 0;
    try {
        if (loc::TLZQCompressor::decodePrefix(file, loc::MaxLangHeaderSize).size() > loc::MaxLangHeaderSize)
            std::abort();
        const QByteArray whole = loc::TLZQCompressor::decode(file);
        if (whole.size() > loc::TLZQCompressor::MaxDecodedSize)
            std::abort();
        // The whole reading unpacks once: what it gives is read as it stands.
        const std::optional<loc::TLangInfo> full =
            loc::TLZQCompressor::hasHeader(whole) ? std::nullopt : header(whole);
        if (listed.has_value() != full.has_value())
            std::abort();
        if (listed && (listed->language != full->language || listed->format != full->format ||
                       listed->englishName != full->englishName || listed->localizedName != full->localizedName ||
                       listed->native != full->native))
            std::abort();
    } catch (const loc::ECompressError &) {
    }
    return 0;
}
