#pragma once
// Converters between the Unicode encoding forms UTF-8, UTF-16 and UTF-32, the
// one set in the system under every string conversion of the three
// libraries.
//
// Each converter takes the address of the source start pointer (advanced to
// the first character not converted), the source end, the address of the
// target start pointer (advanced past the last unit written), the target end
// (one past the last writable unit) and a flag. A character that does not fit
// completely into the target is not written.
//
// The converters never write ill-formed UTF-8: a UTF-32 value above 10FFFF
// and, in lenient mode, a surrogate become U+FFFD. Well-formed UTF-8 is the
// Unicode Standard's: encoded surrogates (ED A0 80 to ED BF BF), overlong and
// five- or six-byte forms are refused. A UTF-8 source that ends inside a
// sequence whose present bytes are all plausible reports SourceExhausted; any
// other bad byte is SourceIllegal.

#include "DOD/Util/Error.h"

#include <cstddef>

namespace Corvanta {
namespace DOD {
namespace Util {

using UTF8 = char; // UTF-8 is kept in plain char strings
using UTF16 = char16_t;
using UTF32 = char32_t;

enum ConversionFlags { ConvStrict = 0, ConvLenient = 1 };

enum ConversionResult {
    ConvResultOk = 0,              // the whole source was converted
    ConvResultSourceExhausted = 1, // the source ends inside a UTF-8 sequence
    ConvResultTargetExhausted = 2, // the next character did not fit
    ConvResultSourceIllegal = 3,   // the source holds a value the conversion refuses
};

// Strict UTF-32 to UTF-16: a surrogate value stops with SourceIllegal; a value
// above 10FFFF is skipped and makes the result SourceIllegal unless the
// conversion stops later for another reason. Lenient: surrogates pass as one
// unit, values above 10FFFF become U+FFFD.
ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd, UTF16** targetStart,
                                     UTF16* targetEnd, ConversionFlags flags);

// Strict UTF-16 to UTF-32/UTF-8: an unpaired surrogate stops with
// SourceIllegal, except a high surrogate as the source's last unit, which is
// a cut-off pair and becomes U+FFFD. Lenient: unpaired surrogates pass as
// their values into UTF-32 and as U+FFFD into UTF-8.
ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, UTF32** targetStart,
                                     UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);

// UTF-8 to UTF-16/UTF-32; the flag makes no difference, as every ill-formed
// sequence (encoded surrogates included) is refused.
ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags);

// Strict UTF-32 to UTF-8: a surrogate value stops with SourceIllegal; a value
// above 10FFFF becomes U+FFFD. Lenient: surrogates become U+FFFD too.
ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);

// The same conversions with wide strings (one code point per wchar_t) on the
// UTF-32 side, so that wide text needs no copy.
ConversionResult ConvertUTF32toUTF16(const wchar_t** sourceStart, const wchar_t* sourceEnd, UTF16** targetStart,
                                     UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, wchar_t** targetStart,
                                     wchar_t* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, wchar_t** targetStart,
                                    wchar_t* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF8(const wchar_t** sourceStart, const wchar_t* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);

// True when the bytes at `source` begin with one well-formed UTF-8 sequence
// that ends at or before `sourceEnd`.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd);

// True when the whole range is well-formed UTF-8 (an empty range is).
bool isLegalUTF8String(const UTF8* source, const UTF8* sourceEnd);

} // namespace Util
} // namespace DOD
} // namespace Corvanta
