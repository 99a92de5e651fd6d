#include "textlayer/ConvertUTF.h"

#include <cstddef>

namespace Corvanta {
namespace TDL {

namespace {

constexpr UTF32 kReplacement = 0xFFFD;
constexpr UTF32 kMaxCodePoint = 0x10FFFF;

bool IsHighSurrogate(UTF32 c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(UTF32 c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
bool IsSurrogate(UTF32 c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Length of the sequence that a lead byte announces (1 for stray continuation
// bytes, which are then found illegal).
unsigned SequenceLength(UTF8 lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    return 6;
}

bool IsContinuation(UTF8 b)
{
    return b >= 0x80 && b <= 0xBF;
}

bool IsLegal(const UTF8* s, unsigned length)
{
    const UTF8 lead = s[0];
    switch (length) {
    case 1:
        return lead <= 0x7F;
    case 2:
        return lead >= 0xC2 && lead <= 0xDF && IsContinuation(s[1]);
    case 3:
        if (!IsContinuation(s[1]) || !IsContinuation(s[2]))
            return false;
        return lead != 0xE0 || s[1] >= 0xA0;
    case 4:
        if (lead > 0xF4 || !IsContinuation(s[1]) || !IsContinuation(s[2]) || !IsContinuation(s[3]))
            return false;
        if (lead == 0xF0)
            return s[1] >= 0x90;
        if (lead == 0xF4)
            return s[1] <= 0x8F;
        return true;
    default:
        return false;
    }
}

// Whether the first `available` bytes of a sequence of `length` bytes can
// still begin a well-formed sequence; a source that ends inside a sequence
// is only "cut short" when what it holds is not already illegal.
bool IsLegalPrefix(const UTF8* s, unsigned length, unsigned available)
{
    const UTF8 lead = s[0];
    if (length < 2 || length > 4 || lead < 0xC2 || lead > 0xF4)
        return false;
    for (unsigned i = 1; i < available; ++i)
        if (!IsContinuation(s[i]))
            return false;
    if (available >= 2) {
        if (lead == 0xE0 && s[1] < 0xA0)
            return false;
        if (lead == 0xF0 && s[1] < 0x90)
            return false;
        if (lead == 0xF4 && s[1] > 0x8F)
            return false;
    }
    return true;
}

// Decodes a sequence already found legal.
UTF32 Decode(const UTF8* s, unsigned length)
{
    switch (length) {
    case 1:
        return s[0];
    case 2:
        return (UTF32(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    case 3:
        return (UTF32(s[0] & 0x0F) << 12) | (UTF32(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    default:
        return (UTF32(s[0] & 0x07) << 18) | (UTF32(s[1] & 0x3F) << 12) | (UTF32(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    }
}

unsigned EncodedLength(UTF32 c)
{
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (c < 0x10000)
        return 3;
    return 4;
}

void Encode(UTF32 c, unsigned length, UTF8* out)
{
    switch (length) {
    case 1:
        out[0] = UTF8(c);
        break;
    case 2:
        out[0] = UTF8(0xC0 | (c >> 6));
        out[1] = UTF8(0x80 | (c & 0x3F));
        break;
    case 3:
        out[0] = UTF8(0xE0 | (c >> 12));
        out[1] = UTF8(0x80 | ((c >> 6) & 0x3F));
        out[2] = UTF8(0x80 | (c & 0x3F));
        break;
    default:
        out[0] = UTF8(0xF0 | (c >> 18));
        out[1] = UTF8(0x80 | ((c >> 12) & 0x3F));
        out[2] = UTF8(0x80 | ((c >> 6) & 0x3F));
        out[3] = UTF8(0x80 | (c & 0x3F));
        break;
    }
}

// Shared walk of UTF-8 sources. `put` writes one code point and returns false
// when the target has no room for it.
template <typename Put>
ConversionResult FromUTF8(const UTF8** sourceStart, const UTF8* sourceEnd, Put put, bool rejectSurrogates,
                          ConversionFlags flags)
{
    const UTF8* s = *sourceStart;
    ConversionResult result = conversionOK;
    while (s < sourceEnd) {
        const unsigned length = SequenceLength(*s);
        if (std::ptrdiff_t(length) > sourceEnd - s) {
            result = IsLegalPrefix(s, length, unsigned(sourceEnd - s)) ? sourceExhausted : sourceIllegal;
            break;
        }
        if (!IsLegal(s, length)) {
            result = sourceIllegal;
            break;
        }
        UTF32 c = Decode(s, length);
        if (rejectSurrogates && IsSurrogate(c)) {
            if (flags == strictConversion) {
                result = sourceIllegal;
                break;
            }
            c = kReplacement;
        }
        if (!put(c)) {
            result = targetExhausted;
            break;
        }
        s += length;
    }
    *sourceStart = s;
    return result;
}

// Shared walk of UTF-16 sources: pairs surrogates; `put` as above.
// `loneHighAtEndIllegal` refuses a high surrogate that ends the source in
// strict mode (a UTF-8 target must never receive a surrogate).
template <typename Put>
ConversionResult FromUTF16(const UTF16** sourceStart, const UTF16* sourceEnd, Put put, ConversionFlags flags,
                           bool loneHighAtEndIllegal)
{
    const UTF16* s = *sourceStart;
    ConversionResult result = conversionOK;
    while (s < sourceEnd) {
        UTF32 c = *s;
        unsigned used = 1;
        if (IsHighSurrogate(c)) {
            if (s + 1 < sourceEnd) {
                const UTF32 low = s[1];
                if (IsLowSurrogate(low)) {
                    c = ((c - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
                    used = 2;
                } else if (flags == strictConversion) {
                    result = sourceIllegal;
                    break;
                }
            } else if (loneHighAtEndIllegal && flags == strictConversion) {
                result = sourceIllegal;
                break;
            }
        } else if (IsLowSurrogate(c) && flags == strictConversion) {
            result = sourceIllegal;
            break;
        }
        if (!put(c)) {
            result = targetExhausted;
            break;
        }
        s += used;
    }
    *sourceStart = s;
    return result;
}

// Writers of one code point into a target; false when it does not fit.
struct Put8 {
    UTF8*& t;
    UTF8* end;
    bool operator()(UTF32 c) const
    {
        if (c >= 0x200000)
            c = kReplacement;
        const unsigned length = EncodedLength(c);
        if (end - t < std::ptrdiff_t(length))
            return false;
        Encode(c, length, t);
        t += length;
        return true;
    }
};

struct Put16 {
    UTF16*& t;
    UTF16* end;
    bool operator()(UTF32 c) const
    {
        if (c <= 0xFFFF) {
            if (t >= end)
                return false;
            *t++ = UTF16(c);
            return true;
        }
        if (end - t < 2)
            return false;
        c -= 0x10000;
        *t++ = UTF16(0xD800 + (c >> 10));
        *t++ = UTF16(0xDC00 + (c & 0x3FF));
        return true;
    }
};

struct Put32 {
    UTF32*& t;
    UTF32* end;
    bool operator()(UTF32 c) const
    {
        if (t >= end)
            return false;
        *t++ = c;
        return true;
    }
};

// Shared walk of UTF-32 sources. Beyond U+10FFFF: a UTF-16 target skips the
// value in strict mode (reporting the source illegal at the end) and writes
// U+FFFD in lenient mode; a UTF-8 target refuses it in strict mode, since
// there is no well-formed UTF-8 for it.
template <typename Put>
ConversionResult FromUTF32(const UTF32** sourceStart, const UTF32* sourceEnd, Put put, ConversionFlags flags,
                           bool toUTF8)
{
    const UTF32* s = *sourceStart;
    ConversionResult result = conversionOK;
    while (s < sourceEnd) {
        UTF32 c = *s;
        if (c > kMaxCodePoint) {
            if (flags == strictConversion) {
                result = sourceIllegal;
                if (toUTF8)
                    break;
                ++s;
                continue;
            }
            if (!toUTF8)
                c = kReplacement;
        } else if (IsSurrogate(c) && flags == strictConversion) {
            result = sourceIllegal;
            break;
        }
        if (!put(c)) {
            result = targetExhausted;
            break;
        }
        ++s;
    }
    *sourceStart = s;
    return result;
}

} // namespace

bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd)
{
    if (source == nullptr || source >= sourceEnd)
        return false;
    const unsigned length = SequenceLength(*source);
    if (std::ptrdiff_t(length) > sourceEnd - source)
        return false;
    return IsLegal(source, length);
}

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags)
{
    UTF16* t = *targetStart;
    const ConversionResult result = FromUTF8(sourceStart, sourceEnd, Put16{t, targetEnd}, true, flags);
    *targetStart = t;
    return result;
}

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags)
{
    UTF32* t = *targetStart;
    const ConversionResult result = FromUTF8(sourceStart, sourceEnd, Put32{t, targetEnd}, false, flags);
    *targetStart = t;
    return result;
}

ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags)
{
    UTF8* t = *targetStart;
    const ConversionResult result = FromUTF16(sourceStart, sourceEnd, Put8{t, targetEnd}, flags, true);
    *targetStart = t;
    return result;
}

ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, UTF32** targetStart,
                                     UTF32* targetEnd, ConversionFlags flags)
{
    UTF32* t = *targetStart;
    const ConversionResult result = FromUTF16(sourceStart, sourceEnd, Put32{t, targetEnd}, flags, false);
    *targetStart = t;
    return result;
}

ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd, UTF16** targetStart,
                                     UTF16* targetEnd, ConversionFlags flags)
{
    UTF16* t = *targetStart;
    const ConversionResult result = FromUTF32(sourceStart, sourceEnd, Put16{t, targetEnd}, flags, false);
    *targetStart = t;
    return result;
}

ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags)
{
    UTF8* t = *targetStart;
    const ConversionResult result = FromUTF32(sourceStart, sourceEnd, Put8{t, targetEnd}, flags, true);
    *targetStart = t;
    return result;
}

} // namespace TDL
} // namespace Corvanta
