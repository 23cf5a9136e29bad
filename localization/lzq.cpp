/*
 * Packs and unpacks the LZQ format. encode scans the input once and keeps, for each byte value, a
 * ring of recent positions to find back-references. It writes literal runs and two-byte references
 * after the nine-byte header. decodeUpTo is the one decoder behind decode, decodePrefix and
 * decompress: it grows its output in steps and stops at a byte limit. decode turns running past
 * that limit into an error, while decodePrefix just keeps the first bytes; the QIODevice overloads
 * read the whole source and write the whole result in one call.
 */
#include "localization/lzq.h"

#include "localization/langerrors.h"

#include <QIODevice>

#include <array>
#include <cstring>

namespace loc {

namespace {

constexpr char Magic[] = "LZQ00";
// Distances run from 1 to 2048. 2048 itself does not fit the 11 distance bits, so it is written as
// 0, and the decoder reads 0 back as 2048.
constexpr int Window = 2048;
constexpr int MinMatch = 3;
// MaxMatch minus MinMatch is 15, which fills the four top bits of a reference.
constexpr int MaxMatch = 18;
// A literal token stores its count shifted left once, so 127 gives 254, the largest even byte
// value.
constexpr int MaxLiterals = 127;
// Caps the search at 40 comparisons per position; there are fewer when an older candidate falls
// out of the window.
constexpr int Candidates = 40;
constexpr int GoodEnough = 8;

} // namespace

bool TLZQCompressor::hasHeader(QByteArrayView data)
{
    // Only the five magic bytes are compared; the four bytes after them are not read.
    return data.size() >= 5 && data.first(5) == QByteArrayView(Magic, 5);
}

bool TLZQCompressor::hasHeader(QIODevice *source)
{
    return source && hasHeader(source->peek(5));
}

namespace {

// Decodes stream until it ends or the output reaches limit; *cut tells
// whether it stopped there with input left.
QByteArray decodeUpTo(QByteArrayView stream, qsizetype limit, bool *cut)
{
    if (stream.size() < TLZQCompressor::HeaderSize || !TLZQCompressor::hasHeader(stream))
        throw ECompressError(msg::wrongStreamFormat());
    const auto *in = reinterpret_cast<const quint8 *>(stream.data());
    const qsizetype end = stream.size();
    qsizetype i = TLZQCompressor::HeaderSize;
    *cut = false;

    // Grown ahead of each token, which adds at most 127 bytes; never beyond
    // the limit and what a token may add past it.
    QByteArray out(std::min(limit + 128, std::max<qsizetype>(256, std::min<qsizetype>(stream.size(), limit) * 3)),
                   Qt::Uninitialized);
    char *o = out.data();
    qsizetype size = 0;
    while (i < end) {
        // Checked before each token, so a prefix that is already full stops without reading
        // further. With limit 0 and any token left, the result is empty and cut is set.
        if (size >= limit) {
            *cut = true;
            break;
        }
        // Since size is below limit here, even the cap limit + 128 leaves more than 128 free
        // bytes, which is enough for any one token.
        if (out.size() - size < 128) {
            out.resize(std::min(out.size() * 2, limit + 128));
            o = out.data();
        }
        const quint8 a = in[i++];
        // A reference is two bytes, low byte first: bit 0 is set, bits 1 to 11 hold the distance
        // and bits 12 to 15 hold the length minus 3. For bytes 0x0B 0x40, w is 0x400B, the
        // distance is 0x00B >> 1 = 5 and the length is 4 + 3 = 7.
        if (a & 1) {
            // A token at the very end has lost its second byte: nothing to copy.
            if (i >= end)
                break;
            const unsigned w = a | (unsigned(in[i++]) << 8);
            qsizetype d = (w & 0xFFF) >> 1;
            if (d == 0)
                d = Window; // the slot about to be overwritten in the window
            const int n = int(w >> 12) + MinMatch;
            // The else branch handles a distance reaching before the output start. For size 2, d 5
            // and n 4, output bytes 2, 3 and 4 become zero and byte 5 copies output byte 0.
            if (size >= d) {
                const char *from = o + size - d;
                char *to = o + size;
                for (int k = 0; k < n; ++k)
                    to[k] = from[k]; // one at a time: a length beyond the distance repeats
                size += n;
            } else {
                // Before the first output byte the window holds zeros.
                for (int k = 0; k < n; ++k, ++size)
                    o[size] = size >= d ? o[size - d] : char(0);
            }
        } else {
            // An even byte 2n is followed by n literal bytes. A count running past the end of the
            // stream is cut to the bytes that are there.
            const qsizetype n = std::min<qsizetype>(a >> 1, end - i);
            std::memcpy(o + size, in + i, size_t(n));
            size += n;
            i += n;
        }
    }
    if (size > limit)
        *cut = true; // the last token went past it
    // Trims the buffer to the bytes decoded, never longer than limit, which drops the tail of a
    // token that overran it.
    out.truncate(std::min(size, limit));
    return out;
}

} // namespace

QByteArray TLZQCompressor::decode(QByteArrayView stream, qsizetype limit)
{
    bool cut = false;
    QByteArray out = decodeUpTo(stream, limit, &cut);
    if (cut)
        throw ECompressError(msg::unpackedTooLarge(limit));
    return out;
}

QByteArray TLZQCompressor::decodePrefix(QByteArrayView stream, qsizetype bytes)
{
    bool cut = false;
    // A stream that goes on past bytes is not an error here, so cut is ignored.
    return decodeUpTo(stream, bytes, &cut);
}

void TLZQCompressor::decompress(QIODevice *source, QIODevice *destination)
{
    if (!source)
        throw ECompressError(msg::sourceNotDefined());
    if (!destination)
        throw ECompressError(msg::destinationNotDefined());
    // Reads the whole source into memory; decode's default limit applies.
    destination->write(decode(source->readAll()));
}

QByteArray TLZQCompressor::encode(QByteArrayView data)
{
    const auto *in = reinterpret_cast<const quint8 *>(data.data());
    const qsizetype size = data.size();

    QByteArray out;
    // Reserves room for the worst case: every byte as a literal, plus one count byte per 127
    // literals.
    out.reserve(HeaderSize + size + size / MaxLiterals + 16);
    out.append(Magic, 5);
    // Four zero bytes fill the header out to HeaderSize; the decoder skips them.
    out.append(4, char(0));

    // Per byte value a ring of the newest candidate positions.
    struct Ring
    {
        std::array<qsizetype, Candidates> pos{};
        int count = 0;
        int head = 0; // next slot to write
    };
    std::array<Ring, 256> rings{};
    // Records position p in the ring for its byte value, overwriting the oldest entry once 40 are
    // held.
    auto remember = [&](qsizetype p) {
        Ring &r = rings[in[p]];
        r.pos[r.head] = p;
        r.head = (r.head + 1) % Candidates;
        if (r.count < Candidates)
            ++r.count;
    };

    qsizetype literalStart = 0;
    qsizetype literalCount = 0;
    // Writes the pending literal run as one even count byte followed by the bytes, taken straight
    // from the input at literalStart.
    auto flush = [&] {
        if (literalCount == 0)
            return;
        out.append(char(literalCount << 1));
        out.append(reinterpret_cast<const char *>(in + literalStart), literalCount);
        literalCount = 0;
    };

    qsizetype i = 0;
    while (i < size) {
        int bestLen = 0;
        qsizetype bestDist = 0;
        // Fewer than three remaining bytes cannot form a match, so they go out as literals.
        if (size - i >= MinMatch) {
            Ring &r = rings[in[i]];
            const int limit = int(std::min<qsizetype>(MaxMatch, size - i));
            for (int k = 0; k < r.count; ++k) {
                // Walks from the newest slot backwards, so nearer positions come first and the
                // first one out of range ends the walk.
                const int slot = (r.head - 1 - k + Candidates) % Candidates;
                const qsizetype cand = r.pos[slot];
                const qsizetype dist = i - cand;
                if (dist > Window) {
                    // Lowering count is permanent. Because positions only grow, the dropped
                    // entries can never come back into range.
                    r.count = k; // this one and all older are out of the window
                    break;
                }
                // The first byte matches by the ring it came from. cand + len may pass i; the
                // decoder repeats such an overlapping match byte by byte.
                int len = 1;
                while (len < limit && in[cand + len] == in[i + len])
                    ++len;
                // Only a strictly longer match replaces the best, so on equal length the nearer
                // candidate is kept.
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = dist;
                    if (len > GoodEnough)
                        break;
                }
            }
        }
        if (bestLen >= MinMatch) {
            flush();
            // For example, distance 5 and length 7 give 1 | 10 | 4 << 12 = 0x400B, written as 0x0B
            // and then 0x40.
            const unsigned w =
                1u | (unsigned(bestDist & (Window - 1)) << 1) | (unsigned(bestLen - MinMatch) << 12);
            out.append(char(w & 0xFF));
            out.append(char(w >> 8));
            // Every covered position is remembered, not just the first, so later matches can start
            // inside this one.
            for (int k = 0; k < bestLen; ++k)
                remember(i + k);
            i += bestLen;
        } else {
            if (literalCount == 0)
                literalStart = i;
            ++literalCount;
            remember(i);
            ++i;
            // A run is flushed at 127 bytes, the most one count byte can hold.
            if (literalCount == MaxLiterals)
                flush();
        }
    }
    // Writes any trailing literal run; an empty input produces just the header.
    flush();
    return out;
}

void TLZQCompressor::compress(QIODevice *source, QIODevice *destination)
{
    if (!source)
        throw ECompressError(msg::sourceNotDefined());
    if (!destination)
        throw ECompressError(msg::destinationNotDefined());
    destination->write(encode(source->readAll()));
}

} // namespace loc
