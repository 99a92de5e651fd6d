#include "DOD/Util/StringConv.h"

#include <climits>
#include <cstdint>
#include <cwchar>

namespace Corvanta {
namespace DOD {
namespace Util {
namespace Detail {

namespace {

// Runs one converter over the whole source into a target sized for the
// largest output the source can give (`perUnit` target units per source
// unit), so a single pass suffices; the loop on a full target only guards
// against a wrong bound.
template <typename In, typename Out, typename Converter>
ConvStatus Run(const std::basic_string<In>& in, std::basic_string<Out>& out, std::size_t perUnit, Converter convert)
{
    out.clear();
    if (in.empty())
        return ConvStatus::Ok;
    std::size_t capacity = in.size() * perUnit + 1;
    for (;;) {
        out.resize(capacity);
        const In* source = in.data();
        Out* target = &out[0];
        const ConversionResult result = convert(&source, in.data() + in.size(), &target, target + capacity);
        if (result == ConvResultOk || result == ConvResultSourceExhausted) {
            out.resize(static_cast<std::size_t>(target - out.data()));
            if (out.capacity() > 2 * out.size() + 64)
                out.shrink_to_fit();
            return ConvStatus::Ok;
        }
        if (result == ConvResultSourceIllegal) {
            out.clear();
            return ConvStatus::IllegalUnicode;
        }
        capacity *= 2;
    }
}

template <typename In, typename Out>
ConversionResult Strict(const In** source, const In* sourceEnd, Out** target, Out* targetEnd);

#define CORVANTA_STRICT_(In, Out, Fn)                                                                                  \
    template <> ConversionResult Strict<In, Out>(const In** s, const In* se, Out** t, Out* te)                         \
    {                                                                                                                  \
        return Fn(s, se, t, te, ConvStrict);                                                                           \
    }
CORVANTA_STRICT_(wchar_t, char, ConvertUTF32toUTF8)
CORVANTA_STRICT_(char32_t, char, ConvertUTF32toUTF8)
CORVANTA_STRICT_(wchar_t, char16_t, ConvertUTF32toUTF16)
CORVANTA_STRICT_(char32_t, char16_t, ConvertUTF32toUTF16)
CORVANTA_STRICT_(char16_t, char, ConvertUTF16toUTF8)
CORVANTA_STRICT_(char16_t, wchar_t, ConvertUTF16toUTF32)
CORVANTA_STRICT_(char16_t, char32_t, ConvertUTF16toUTF32)
CORVANTA_STRICT_(char, wchar_t, ConvertUTF8toUTF32)
CORVANTA_STRICT_(char, char32_t, ConvertUTF8toUTF32)
CORVANTA_STRICT_(char, char16_t, ConvertUTF8toUTF16)
#undef CORVANTA_STRICT_

// The most target units one source unit can give.
template <typename In, typename Out> constexpr std::size_t MaxUnitsPerUnit()
{
    if constexpr (sizeof(Out) == 1)
        return sizeof(In) == 2 ? 3 : 4; // one UTF-16 unit: 3 bytes; a pair: 4 bytes for 2 units
    else if constexpr (sizeof(Out) == 2)
        return sizeof(In) == 1 ? 1 : 2;
    else
        return 1;
}

template <typename In, typename Out>
ConvStatus TranscodeImpl(const std::basic_string<In>& in, std::basic_string<Out>& out)
{
    return Run(in, out, MaxUnitsPerUnit<In, Out>(), &Strict<In, Out>);
}

template <typename Unit32>
ConvStatus WideToNarrowImpl(const std::basic_string<Unit32>& text, std::string& out, bool replace)
{
    out.clear();
    out.reserve(text.size());
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (const Unit32 unit : text) {
        const std::uint32_t value = static_cast<std::uint32_t>(unit);
        std::size_t length = static_cast<std::size_t>(-1);
        // No encoding holds a surrogate or a value beyond Unicode; refusing
        // them here keeps a UTF-8 locale's output well-formed.
        if (value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
            length = std::wcrtomb(bytes, static_cast<wchar_t>(value), &state);
        if (length == static_cast<std::size_t>(-1)) {
            if (!replace)
                return ConvStatus::Unencodable;
            out.push_back('?');
            state = std::mbstate_t{};
            continue;
        }
        out.append(bytes, length);
    }
    return ConvStatus::Ok;
}

} // namespace

ConvStatus NarrowToWide(const std::string& text, std::wstring& out)
{
    out.clear();
    out.reserve(text.size());
    std::mbstate_t state{};
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        wchar_t wc = 0;
        const std::size_t length = std::mbrtowc(&wc, p, left, &state);
        if (length == 0)
            break; // a NUL byte ends the text
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2))
            return ConvStatus::InvalidNarrow; // invalid, or cut off at the end
        out.push_back(wc);
        p += length;
        left -= length;
    }
    return ConvStatus::Ok;
}

ConvStatus WideToNarrow(const std::wstring& text, std::string& out, bool replace)
{
    return WideToNarrowImpl(text, out, replace);
}

ConvStatus WideToNarrow(const std::u32string& text, std::string& out, bool replace)
{
    return WideToNarrowImpl(text, out, replace);
}

ConvStatus Transcode(const std::wstring& in, std::string& out)
{
    return TranscodeImpl(in, out);
}

ConvStatus Transcode(const std::wstring& in, std::u16string& out)
{
    return TranscodeImpl(in, out);
}

ConvStatus Transcode(const std::u32string& in, std::string& out)
{
    return TranscodeImpl(in, out);
}

ConvStatus Transcode(const std::u32string& in, std::u16string& out)
{
    return TranscodeImpl(in, out);
}

ConvStatus Transcode(const std::u16string& in, std::string& out)
{
    return TranscodeImpl(in, out);
}

ConvStatus Transcode(const std::u16string& in, std::wstring& out)
{
    return TranscodeImpl(in, out);
}

ConvStatus Transcode(const std::u16string& in, std::u32string& out)
{
    return TranscodeImpl(in, out);
}

ConvStatus Transcode(const std::string& in, std::wstring& out)
{
    return TranscodeImpl(in, out);
}

ConvStatus Transcode(const std::string& in, std::u32string& out)
{
    return TranscodeImpl(in, out);
}

ConvStatus Transcode(const std::string& in, std::u16string& out)
{
    return TranscodeImpl(in, out);
}

} // namespace Detail
} // namespace Util
} // namespace DOD
} // namespace Corvanta
