#pragma once
// Step-wise converters between the Unicode encoding forms. Each converts from
// *source up to sourceEnd into *target up to targetEnd, and leaves both
// pointers where it stopped, so that a caller can resume or enlarge its
// buffer. Used by the string conversions of the text layer.

namespace Corvanta {
namespace TDL {

enum ConversionResult {
    conversionOK = 0,    // the whole source was converted
    sourceExhausted = 1, // the last UTF-8 sequence, well formed so far, is cut short by the source end
    targetExhausted = 2, // the next code point does not fit into the target
    sourceIllegal = 3,   // the next unit or sequence is not well formed
};

enum ConversionFlags {
    strictConversion = 0,
    lenientConversion = 1,
};

using UTF8 = unsigned char;
using UTF16 = char16_t;
using UTF32 = char32_t;

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, UTF32** targetStart,
                                     UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd, UTF16** targetStart,
                                     UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);

// True when the bytes from `source` hold one complete, well-formed UTF-8
// sequence at the length its lead byte announces.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd);

} // namespace TDL
} // namespace Corvanta
