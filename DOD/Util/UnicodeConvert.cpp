/*
 * Converts text between UTF-8, UTF-16 and 32-bit units, where the 32-bit side is either UTF32 or
 * wchar_t. The public converters mostly forward to templates that step through the source one
 * character at a time; UTF-16 to UTF-8 has its own loop over the same helpers. A converter works
 * on copies of the caller's source and target pointers and stores them back on return, so the
 * caller sees how far it came and can go on from there with a fresh target. A character is written
 * whole or not at all, and nothing is remembered between calls. The flags decide how surrogates
 * are treated, while ill-formed UTF-8 stops a conversion whatever they say.
 */
#include "DOD/Util/UnicodeConvert.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace Util {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kHighFirst = 0xD800, kHighLast = 0xDBFF;
constexpr char32_t kLowFirst = 0xDC00, kLowLast = 0xDFFF;

// One range test is enough because the low surrogates begin right after the high ones (DBFF, then
// DC00).
bool IsSurrogate(char32_t c)
{
    return c >= kHighFirst && c <= kLowLast;
}

// A 32-bit unit as a code point value; a negative wchar_t reads as a value far
// above 10FFFF.
template <typename Unit32> char32_t Value32(Unit32 unit)
{
    return static_cast<char32_t>(static_cast<std::uint32_t>(unit));
}

// Reads one UTF-8 sequence. Returns its length when it is well-formed, 0 when
// the range ends inside a sequence whose present bytes are all plausible,
// and -1 when it is ill-formed.
int ScanUTF8(const unsigned char* p, const unsigned char* end, char32_t& value)
{
    // The lead byte is read without a range test, so callers must make sure that p is below end.
    const unsigned char lead = p[0];
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    int length;
    char32_t v;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // C1 BF would decode to 7F, which a single byte holds, so valid two-byte leads begin at C2.
    if (lead < 0xC2) {
        return -1; // continuation bytes and overlong two-byte leads
    } else if (lead < 0xE0) {
        length = 2;
        v = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        v = lead & 0x0F;
        // Two leads narrow the second byte. E0 9F BF would give 7FF, which fits in two bytes, and
        // ED A0 80 would give D800, the first surrogate.
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead < 0xF5) {
        length = 4;
        v = lead & 0x07;
        // F0 8F BF BF would give FFFF, which fits in three bytes, and F4 90 80 80 would give
        // 110000, one past the last code point.
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // above 10FFFF
    } else {
        // A lead of F5 would already start at 140000, beyond the last code point.
        return -1;
    }
    const std::ptrdiff_t available = end - p;
    // Bytes are judged in order, so a bad byte that is present wins over a missing one: E2 82
    // returns 0, but E2 41 returns -1 although it is short as well.
    for (int i = 1; i < length; ++i) {
        if (i >= available)
            return 0;
        const unsigned char b = p[i];
        if (b < low || b > high)
            return -1;
        // The narrowed range holds for the second byte only; later ones may be anything from 80 to
        // BF.
        low = 0x80;
        high = 0xBF;
        // Each continuation byte adds six bits. For E2 82 AC, v goes from 2 to 82 and then to
        // 20AC.
        v = (v << 6) | (b & 0x3F);
    }
    // Set only for a complete sequence; on 0 or -1 the caller's value stays as it was.
    value = v;
    return length;
}

// The limits are where the payload bits run out: 7 bits in one byte, 11 in two, 16 in three.
int UTF8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes a code point of at most 10FFFF, not a surrogate.
void EncodeUTF8(char32_t c, int length, UTF8* out)
{
    // The length must be UTF8Length of the same c, and the room must have been tested, as nothing
    // is checked here. U+20AC with length 3 becomes E2 82 AC.
    unsigned char* t = reinterpret_cast<unsigned char*>(out);
    switch (length) {
    case 1:
        t[0] = static_cast<unsigned char>(c);
        break;
    case 2:
        t[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        t[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
    case 3:
        t[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        t[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        t[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
    default:
        t[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
        t[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        t[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        t[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
    }
}

// Writes one code point as UTF-8 unless it does not fit.
bool PutUTF8(char32_t c, UTF8*& target, UTF8* targetEnd)
{
    const int length = UTF8Length(c);
    // Room for the whole character is tested before the first byte is written, so a failure leaves
    // the target pointer and its bytes untouched.
    if (targetEnd - target < length)
        return false;
    EncodeUTF8(c, length, target);
    target += length;
    return true;
}

template <typename Unit32>
ConversionResult UTF32toUTF16(const Unit32** sourceStart, const Unit32* sourceEnd, UTF16** targetStart,
                              UTF16* targetEnd, ConversionFlags flags)
{
    ConversionResult result = ConvResultOk;
    const Unit32* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd) {
        char32_t c = Value32(*source);
        if (c > kMaxCodePoint) {
            if (flags == ConvStrict) {
                result = ConvResultSourceIllegal;
                ++source;
                continue;
            }
            // The surrogate split below has room for 20 bits only, so a larger value must be
            // replaced before it gets there.
            c = kReplacement;
        }
        if (IsSurrogate(c) && flags == ConvStrict) {
            result = ConvResultSourceIllegal;
            break;
        }
        // Counted after the replacement, since U+FFFD takes one unit. A lenient surrogate also
        // counts as one unit and is copied unchanged.
        const std::ptrdiff_t needed = c > 0xFFFF ? 2 : 1;
        if (targetEnd - target < needed) {
            result = ConvResultTargetExhausted;
            break;
        }
        if (needed == 1) {
            *target++ = static_cast<UTF16>(c);
        } else {
            // The 20 bits left are split into two halves of ten. For 1F600, c becomes F600, which
            // gives D83D and DE00.
            c -= 0x10000;
            *target++ = static_cast<UTF16>(kHighFirst + (c >> 10));
            *target++ = static_cast<UTF16>(kLowFirst + (c & 0x3FF));
        }
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

// Reads one UTF-16 character: its value and how many units it takes, or 0
// units when an unpaired surrogate stops a strict conversion. `toUTF8` makes
// lenient unpaired surrogates U+FFFD, as UTF-8 cannot hold them.
int ReadUTF16(const UTF16* source, const UTF16* sourceEnd, ConversionFlags flags, bool toUTF8, char32_t& value)
{
    // Reads a unit at once, so source must be below sourceEnd.
    const char32_t c = *source;
    if (c >= kHighFirst && c <= kHighLast) {
        if (source + 1 == sourceEnd) {
            // A pair cut off at the end of the text.
            value = (flags == ConvStrict || toUTF8) ? kReplacement : c;
            return 1;
        }
        const char32_t c2 = source[1];
        if (c2 >= kLowFirst && c2 <= kLowLast) {
            // The reverse of the split in UTF32toUTF16: D83D DE00 gives 10000 + F400 + 200 =
            // 1F600.
            value = 0x10000 + ((c - kHighFirst) << 10) + (c2 - kLowFirst);
            return 2;
        }
    } else if (c < kLowFirst || c > kLowLast) {
        value = c;
        return 1;
    }
    // Reached by a low surrogate with no high one before it, and by a high one followed by
    // something other than a low one.
    if (flags == ConvStrict)
        return 0;
    value = toUTF8 ? kReplacement : c;
    // Only the unpaired unit is consumed, so the unit after it is read on its own: a lenient D800
    // 0041 gives two characters.
    return 1;
}

template <typename Unit32>
ConversionResult UTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, Unit32** targetStart,
                              Unit32* targetEnd, ConversionFlags flags)
{
    ConversionResult result = ConvResultOk;
    const UTF16* source = *sourceStart;
    Unit32* target = *targetStart;
    while (source < sourceEnd) {
        char32_t c = 0;
        // With toUTF8 false, a lenient unpaired surrogate keeps its value, as a 32-bit unit can
        // hold it.
        const int units = ReadUTF16(source, sourceEnd, flags, false, c);
        if (units == 0) {
            result = ConvResultSourceIllegal;
            break;
        }
        // Tested after the read, so an illegal unit is reported even when the target is full. The
        // source has not moved yet, so a pair is never split between two calls.
        if (target >= targetEnd) {
            result = ConvResultTargetExhausted;
            break;
        }
        *target++ = static_cast<Unit32>(c);
        source += units;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

template <typename Unit32>
ConversionResult UTF32toUTF8(const Unit32** sourceStart, const Unit32* sourceEnd, UTF8** targetStart, UTF8* targetEnd,
                             ConversionFlags flags)
{
    ConversionResult result = ConvResultOk;
    const Unit32* source = *sourceStart;
    UTF8* target = *targetStart;
    while (source < sourceEnd) {
        char32_t c = Value32(*source);
        // EncodeUTF8 takes neither surrogates nor values above 10FFFF, so both must be dealt with
        // before PutUTF8.
        if (IsSurrogate(c)) {
            if (flags == ConvStrict) {
                result = ConvResultSourceIllegal;
                break;
            }
            c = kReplacement;
        } else if (c > kMaxCodePoint) {
            c = kReplacement;
        }
        if (!PutUTF8(c, target, targetEnd)) {
            result = ConvResultTargetExhausted;
            break;
        }
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

// UTF-8 to UTF-16 or UTF-32 (chosen by the target unit type).
template <typename Unit>
ConversionResult FromUTF8(const UTF8** sourceStart, const UTF8* sourceEnd, Unit** targetStart, Unit* targetEnd)
{
    ConversionResult result = ConvResultOk;
    // ScanUTF8 compares bytes as values from 0 to FF; as signed bytes, those from 80 up would
    // compare as negative.
    const unsigned char* source = reinterpret_cast<const unsigned char*>(*sourceStart);
    const unsigned char* end = reinterpret_cast<const unsigned char*>(sourceEnd);
    Unit* target = *targetStart;
    while (source < end) {
        char32_t c = 0;
        const int length = ScanUTF8(source, end, c);
        // The source stays at the start of the sequence that failed. For 41 E2 82 the 41 is
        // written and the source is left at E2, so a caller reading in blocks can put the missing
        // bytes behind it and go on.
        if (length <= 0) {
            result = length == 0 ? ConvResultSourceExhausted : ConvResultSourceIllegal;
            break;
        }
        // Chosen at compile time by unit size: two-byte units may need a surrogate pair, wider
        // ones take the code point as it is.
        if constexpr (sizeof(Unit) == 2) {
            const std::ptrdiff_t needed = c > 0xFFFF ? 2 : 1;
            if (targetEnd - target < needed) {
                result = ConvResultTargetExhausted;
                break;
            }
            if (needed == 1) {
                *target++ = static_cast<Unit>(c);
            } else {
                // The lowest value that needs a pair, 10000, becomes 0 here and gives D800 DC00.
                c -= 0x10000;
                *target++ = static_cast<Unit>(kHighFirst + (c >> 10));
                *target++ = static_cast<Unit>(kLowFirst + (c & 0x3FF));
            }
        } else {
            if (target >= targetEnd) {
                result = ConvResultTargetExhausted;
                break;
            }
            *target++ = static_cast<Unit>(c);
        }
        source += length;
    }
    *sourceStart = reinterpret_cast<const UTF8*>(source);
    *targetStart = target;
    return result;
}

} // namespace

// A target of two units per source unit is always enough.
ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd, UTF16** targetStart,
                                     UTF16* targetEnd, ConversionFlags flags)
{
    return UTF32toUTF16(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

// A separate overload is needed because a pointer to a wchar_t pointer does not convert to one for
// UTF32; each overload instantiates the template for its own unit type.
ConversionResult ConvertUTF32toUTF16(const wchar_t** sourceStart, const wchar_t* sourceEnd, UTF16** targetStart,
                                     UTF16* targetEnd, ConversionFlags flags)
{
    return UTF32toUTF16(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, UTF32** targetStart,
                                     UTF32* targetEnd, ConversionFlags flags)
{
    return UTF16toUTF32(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, wchar_t** targetStart,
                                     wchar_t* targetEnd, ConversionFlags flags)
{
    return UTF16toUTF32(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

// Three target bytes per source unit are always enough: a single unit needs at most three, and a
// pair takes four for its two units.
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags)
{
    ConversionResult result = ConvResultOk;
    const UTF16* source = *sourceStart;
    UTF8* target = *targetStart;
    while (source < sourceEnd) {
        char32_t c = 0;
        // With toUTF8 true, a lenient unpaired surrogate arrives as U+FFFD, so PutUTF8 never gets
        // a surrogate.
        const int units = ReadUTF16(source, sourceEnd, flags, true, c);
        if (units == 0) {
            result = ConvResultSourceIllegal;
            break;
        }
        if (!PutUTF8(c, target, targetEnd)) {
            result = ConvResultTargetExhausted;
            break;
        }
        source += units;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

// The flags are ignored. The target never needs more units than the source has bytes, as four
// bytes give at most two units.
ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags)
{
    return FromUTF8(sourceStart, sourceEnd, targetStart, targetEnd);
}

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags)
{
    return FromUTF8(sourceStart, sourceEnd, targetStart, targetEnd);
}

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, wchar_t** targetStart,
                                    wchar_t* targetEnd, ConversionFlags)
{
    return FromUTF8(sourceStart, sourceEnd, targetStart, targetEnd);
}

// Four target bytes per source unit are always enough.
ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags)
{
    return UTF32toUTF8(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

ConversionResult ConvertUTF32toUTF8(const wchar_t** sourceStart, const wchar_t* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags)
{
    return UTF32toUTF8(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

// Judges only the first sequence and ignores what follows it. A sequence cut off by the end counts
// as not legal, as does a null or empty range.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd)
{
    if (!source || source >= sourceEnd)
        return false;
    char32_t value = 0;
    return ScanUTF8(reinterpret_cast<const unsigned char*>(source), reinterpret_cast<const unsigned char*>(sourceEnd),
                    value) > 0;
}

// An empty range is legal here, unlike in isLegalUTF8Sequence. A zero byte is an ordinary
// character and does not end the text.
bool isLegalUTF8String(const UTF8* source, const UTF8* sourceEnd)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(source);
    const unsigned char* end = reinterpret_cast<const unsigned char*>(sourceEnd);
    while (p < end) {
        char32_t value = 0;
        const int length = ScanUTF8(p, end, value);
        // A sequence cut off at the end (0) fails just as an ill-formed one (-1) does; going on
        // with 0 would also never advance p.
        if (length <= 0)
            return false;
        p += length;
    }
    return true;
}

} // namespace Util
} // namespace DOD
} // namespace Corvanta
