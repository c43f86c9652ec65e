/*
 * Packs a parsed ControlLogix address into fixed-size map data and unpacks it. Encode stores the
 * station, a flag byte and a symbol count, then each character of the scoped name as a 6-bit
 * symbol, high bit first. '.', '[' and ',' all become one separator and ']' is dropped. Decode
 * rebuilds brackets from the flags and the runs of numeric segments, parses the text, and accepts
 * only bytes identical to Encode's output. Compare orders map data by decoded station, then by
 * name through ClxNameOrder.
 */
#include "controllogix/clxmapdata.h"

#include <QStringList>
#include <cstring>

#include "common/mapdataorder.h"
#include "controllogix/clxnameorder.h"

namespace clx {

namespace {

constexpr std::uint8_t kSeparator = 0;

// The table fills all 64 six-bit values: 0 separator, digits 1..10, 'A'..'Z' 11..36, 'a'..'z'
// 37..62, '_' 63; for example 'B' is 12.
std::optional<std::uint8_t> SymbolOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return std::uint8_t(1 + (u - u'0'));
    if (u >= u'A' && u <= u'Z')
        return std::uint8_t(11 + (u - u'A'));
    if (u >= u'a' && u <= u'z')
        return std::uint8_t(37 + (u - u'a'));
    if (u == u'_')
        return std::uint8_t(63);
    if (u == u'.' || u == u'[' || u == u',')
        return kSeparator;
    return std::nullopt;  // ']' is implied by what follows
}

// The inverse of SymbolOf, except that every separator comes back as '.', which is why NameOf has
// to restore the brackets and commas.
QChar CharOf(std::uint8_t symbol)
{
    if (symbol == kSeparator)
        return u'.';
    if (symbol <= 10)
        return QChar(u'0' + (symbol - 1));
    if (symbol <= 36)
        return QChar(u'A' + (symbol - 11));
    if (symbol <= 62)
        return QChar(u'a' + (symbol - 37));
    return u'_';
}

bool IsNumber(const QString& segment)
{
    if (segment.isEmpty())
        return false;
    for (const QChar c : segment)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

// The Logix name written by the stored symbols and flags; it may be invalid
// when the bytes were not written by Encode, and Decode checks it again.
QString NameOf(const QString& stored, bool programScope, bool hasBit)
{
    // Trace with the bit flag: stored "Line.2.Count.5" splits into Line, 2, Count, 5. "2" becomes
    // the index of Line, "Count" follows after a dot, and "5" ends the numeric run at the end, so
    // it is the bit, giving "Line[2].Count.5".
    const QStringList segments = stored.split(u'.');
    QString name;
    qsizetype i = 0;
    if (programScope) {
        // split always yields at least one segment, so segments[0] exists. The program name is
        // followed directly by '.', so it never gets brackets.
        name = QStringLiteral("Program:") + segments[0] + u'.';
        i = 1;
    }
    bool firstMember = true;
    while (i < segments.size()) {
        if (!firstMember)
            name += u'.';
        name += segments[i++];
        firstMember = false;
        qsizetype runEnd = i;
        while (runEnd < segments.size() && IsNumber(segments[runEnd]))
            ++runEnd;
        // Only a numeric run that reaches the end can hold the bit, and then only its last number:
        // stored "Status.1.5" with the bit flag gives "Status[1].5".
        const bool bitHere = hasBit && runEnd == segments.size() && runEnd > i;
        const qsizetype indexEnd = bitHere ? runEnd - 1 : runEnd;
        if (indexEnd > i)
            name += u'[' + segments.mid(i, indexEnd - i).join(u',') + u']';
        if (bitHere)
            name += u'.' + segments[runEnd - 1];
        i = runEnd;
    }
    return name;
}

}  // namespace

int ClxMapData::SymbolCount(const ClxAddress& address)
{
    const QString scoped = address.ScopedName();
    // Every character of the scoped name except ']' becomes one symbol, so "Recipe[3]" counts 8.
    return int(scoped.size() - scoped.count(u']'));
}

ClxMapData::Bytes ClxMapData::Encode(const ClxAddress& address)
{
    Bytes bytes{};
    bytes[0] = address.StationId();
    bytes[1] = std::uint8_t((address.IsProgramScope() ? kProgramScopeFlag : 0) | (address.HasBit() ? kBitFlag : 0));
    int bit = 0;
    for (const QChar c : address.ScopedName()) {
        const std::optional<std::uint8_t> symbol = SymbolOf(c);
        // Parse only lets through word characters and . [ , ], so the only character skipped here
        // is ']'.
        if (!symbol)
            continue;
        // Symbols are not byte-aligned: the second symbol starts at bit 6, with two bits in the
        // first name byte and four in the next.
        for (int b = 5; b >= 0; --b, ++bit)
            if ((*symbol >> b) & 1)
                bytes[kHeaderSize + bit / 8] |= std::uint8_t(0x80 >> (bit % 8));
    }
    // The count byte is the number of symbols written, which equals SymbolCount of the address.
    bytes[2] = std::uint8_t(bit / 6);
    return bytes;
}

std::optional<ClxAddress> ClxMapData::Decode(const unsigned char* data, int length)
{
    if (data == nullptr || length != kSize)
        return std::nullopt;
    const std::uint8_t flags = data[1];
    const int count = data[2];
    // Unknown flag bits, station 0, a count of 0 or a count above kMaxSymbols are refused before
    // any bits are unpacked.
    if (data[0] == 0 || (flags & ~(kProgramScopeFlag | kBitFlag)) != 0 || count == 0 || count > kMaxSymbols)
        return std::nullopt;
    QString stored;
    for (int s = 0; s < count; ++s) {
        std::uint8_t symbol = 0;
        for (int b = 0; b < 6; ++b) {
            const int bit = s * 6 + b;
            symbol = std::uint8_t((symbol << 1) | ((data[kHeaderSize + bit / 8] >> (7 - bit % 8)) & 1));
        }
        stored += CharOf(symbol);
    }
    const QString text = QString::number(data[0]) + u'>' +
                         NameOf(stored, (flags & kProgramScopeFlag) != 0, (flags & kBitFlag) != 0);
    // Parsing the rebuilt text applies every rule of the address language again, so bytes that
    // spell an invalid name fail here.
    const ClxParseResult parsed = ClxAddress::Parse(text);
    // Only the bytes Encode writes are accepted: that keeps one map per address
    // and refuses stray padding bits.
    if (!parsed.address || std::memcmp(Encode(*parsed.address).data(), data, kSize) != 0)
        return std::nullopt;
    return parsed.address;
}

int ClxMapData::Compare(const unsigned char* a, const unsigned char* b)
{
    return vxdriver::CompareDecodedMapData(
        a, b, kSize, [](const unsigned char* bytes) { return Decode(bytes); },
        [](const ClxAddress& x, const ClxAddress& y) {
            // Map data that does not decode is left to CompareDecodedMapData; decoded addresses
            // order first by station, then by name through ClxNameOrder.
            if (x.StationId() != y.StationId())
                return x.StationId() < y.StationId() ? -1 : 1;
            return ClxNameOrder::Compare(x.Name(), y.Name());
        });
}

}  // namespace clx
