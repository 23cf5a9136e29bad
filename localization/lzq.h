#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

namespace loc {

// LZQ: a small LZ77 packing of language data. A stream is the header
// "LZQ00" and four ignored bytes, then tokens: an odd token byte and the
// byte after it form a back-reference (distance up to 2048, length 3 to 18),
// an even token byte n carries n/2 literal bytes.
class TLZQCompressor
{
public:
    static constexpr int HeaderSize = 9;
    // No data set of ours unpacks to anything near this; a stream that would
    // is refused before it can exhaust memory (eight times the largest
    // language file read, as a back-reference unpacks two bytes to eighteen).
    static constexpr qsizetype MaxDecodedSize = qsizetype(64) << 20;

    static bool hasHeader(QByteArrayView data);
    // Peeks without consuming.
    static bool hasHeader(QIODevice *source);

    // Decodes all of source into destination; throws ECompressError, also
    // when the output would grow beyond limit.
    static void decompress(QIODevice *source, QIODevice *destination);
    static QByteArray decode(QByteArrayView stream, qsizetype limit = MaxDecodedSize);
    // The first bytes of the decoded stream (fewer when the stream ends
    // sooner): enough to read a header without unpacking the rest.
    static QByteArray decodePrefix(QByteArrayView stream, qsizetype bytes);

    // Packs data with a window of 2048 bytes, matches of 3 to 18 bytes,
    // the newest 40 candidates per byte value, stopping the search at the
    // first match longer than 8 bytes.
    static void compress(QIODevice *source, QIODevice *destination);
    static QByteArray encode(QByteArrayView data);
};

} // namespace loc
