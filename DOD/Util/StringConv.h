#pragma once
// Conversions between the string kinds: narrow (the process's C locale
// encoding), wide (one code point per wchar_t), UTF-8 (in std::string),
// UTF-16 and UTF-32.
//
// One implementation serves the three libraries. The conversions themselves
// live in `Detail` and report a status; the family of named members
// (StrToWStr, WStrToU8, ..., ToStr, ToWStr, ToU8, ToU16, ToU32,
// IsLegalU8String) is expanded by the macros below into each library's
// namespace, where it throws that library's `Error`:
// - ERR_WRONG_PARAM for an invalid narrow character and for ill-formed
//   Unicode (a Unicode conversion then leaves its target empty; a narrow one
//   keeps the characters converted before the bad one);
// - ERR_WRONG_FORMAT, in the engines only, for a wide character the locale
//   cannot encode when the caller asks for no replacement (otherwise it
//   becomes "?").
// An out argument is replaced, never appended to. A UTF-8 text that ends in
// the middle of a sequence loses that sequence without an error. A narrow
// text ends at its first NUL byte.
//
// `std::string` is both the narrow kind and the UTF-8 kind. Members named by
// their kinds (StrToWStr, U8ToWStr, ...) say which is meant. Of the returning
// forms, ToStr and ToU8 take a std::string as UTF-8 and narrow text
// respectively (the only useful reading), and ToWStr, ToU16 and ToU32 take it
// as UTF-8: paths and texts inside the system are UTF-8; convert locale text
// with StrToWStr, StrToU16 and StrToU32.

#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"
#include "DOD/Util/UnicodeConvert.h"

#include <cstddef>
#include <string>

namespace Corvanta {
namespace DOD {
namespace Util {
namespace Detail {

enum class ConvStatus { Ok, InvalidNarrow, IllegalUnicode, Unencodable };

ConvStatus NarrowToWide(const std::string& text, std::wstring& out);
// `replace` puts "?" for a character the locale cannot encode (surrogates and
// values above 10FFFF are never encodable) instead of failing.
ConvStatus WideToNarrow(const std::wstring& text, std::string& out, bool replace);
ConvStatus WideToNarrow(const std::u32string& text, std::string& out, bool replace);

// Unicode transcoding between the kinds given by the argument types
// (std::string is UTF-8 here).
ConvStatus Transcode(const std::wstring& in, std::string& out);
ConvStatus Transcode(const std::wstring& in, std::u16string& out);
ConvStatus Transcode(const std::u32string& in, std::string& out);
ConvStatus Transcode(const std::u32string& in, std::u16string& out);
ConvStatus Transcode(const std::u16string& in, std::string& out);
ConvStatus Transcode(const std::u16string& in, std::wstring& out);
ConvStatus Transcode(const std::u16string& in, std::u32string& out);
ConvStatus Transcode(const std::string& in, std::wstring& out);
ConvStatus Transcode(const std::string& in, std::u32string& out);
ConvStatus Transcode(const std::string& in, std::u16string& out);

template <typename ErrorT> void CheckConversion(ConvStatus status, const char* function, unsigned line)
{
    using Code = decltype(ErrorT::Entry::code);
    if (status == ConvStatus::Ok)
        return;
    throw ErrorT(status == ConvStatus::Unencodable ? Code::ERR_WRONG_FORMAT : Code::ERR_WRONG_PARAM, function, line);
}

template <typename To, typename From> To CopyUnits(const From& text)
{
    return To(text.begin(), text.end());
}

} // namespace Detail
} // namespace Util
} // namespace DOD
} // namespace Corvanta

#define CORVANTA_CONV_CHECK_(status) ::Corvanta::DOD::Util::Detail::CheckConversion<Error>((status), CORVANTA_HERE)

// The members that produce no narrow text; needs `Error` in the namespace.
#define CORVANTA_STRING_CONV_COMMON                                                                                    \
    inline void StrToWStr(const std::string& text, std::wstring& out)                                                  \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::NarrowToWide(text, out));                                  \
    }                                                                                                                  \
    inline void WStrToU8(const std::wstring& text, std::string& out)                                                   \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::Transcode(text, out));                                     \
    }                                                                                                                  \
    inline void WStrToU16(const std::wstring& text, std::u16string& out)                                               \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::Transcode(text, out));                                     \
    }                                                                                                                  \
    inline void WStrToU32(const std::wstring& text, std::u32string& out)                                               \
    {                                                                                                                  \
        out.assign(text.begin(), text.end());                                                                          \
    }                                                                                                                  \
    inline void U32ToWStr(const std::u32string& text, std::wstring& out)                                               \
    {                                                                                                                  \
        out.assign(text.begin(), text.end());                                                                          \
    }                                                                                                                  \
    inline void U32ToU8(const std::u32string& text, std::string& out)                                                  \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::Transcode(text, out));                                     \
    }                                                                                                                  \
    inline void U32ToU16(const std::u32string& text, std::u16string& out)                                              \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::Transcode(text, out));                                     \
    }                                                                                                                  \
    inline void U8ToWStr(const std::string& text, std::wstring& out)                                                   \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::Transcode(text, out));                                     \
    }                                                                                                                  \
    inline void U8ToU32(const std::string& text, std::u32string& out)                                                  \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::Transcode(text, out));                                     \
    }                                                                                                                  \
    inline void U8ToU16(const std::string& text, std::u16string& out)                                                  \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::Transcode(text, out));                                     \
    }                                                                                                                  \
    inline void U16ToWStr(const std::u16string& text, std::wstring& out)                                               \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::Transcode(text, out));                                     \
    }                                                                                                                  \
    inline void U16ToU32(const std::u16string& text, std::u32string& out)                                              \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::Transcode(text, out));                                     \
    }                                                                                                                  \
    inline void U16ToU8(const std::u16string& text, std::string& out)                                                  \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::Transcode(text, out));                                     \
    }                                                                                                                  \
    inline void StrToU8(const std::string& text, std::string& out)                                                     \
    {                                                                                                                  \
        out.clear();                                                                                                   \
        std::wstring wide;                                                                                             \
        StrToWStr(text, wide);                                                                                         \
        WStrToU8(wide, out);                                                                                           \
    }                                                                                                                  \
    inline void StrToU16(const std::string& text, std::u16string& out)                                                 \
    {                                                                                                                  \
        out.clear();                                                                                                   \
        std::wstring wide;                                                                                             \
        StrToWStr(text, wide);                                                                                         \
        WStrToU16(wide, out);                                                                                          \
    }                                                                                                                  \
    inline void StrToU32(const std::string& text, std::u32string& out)                                                 \
    {                                                                                                                  \
        out.clear();                                                                                                   \
        std::wstring wide;                                                                                             \
        StrToWStr(text, wide);                                                                                         \
        out.assign(wide.begin(), wide.end());                                                                          \
    }                                                                                                                  \
    inline std::wstring ToWStr(const std::string& utf8)                                                                \
    {                                                                                                                  \
        std::wstring out;                                                                                              \
        U8ToWStr(utf8, out);                                                                                           \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::wstring ToWStr(const std::u16string& text)                                                             \
    {                                                                                                                  \
        std::wstring out;                                                                                              \
        U16ToWStr(text, out);                                                                                          \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::wstring ToWStr(const std::u32string& text)                                                             \
    {                                                                                                                  \
        return std::wstring(text.begin(), text.end());                                                                 \
    }                                                                                                                  \
    inline std::string ToU8(const std::string& narrow)                                                                 \
    {                                                                                                                  \
        std::string out;                                                                                               \
        StrToU8(narrow, out);                                                                                          \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::string ToU8(const std::wstring& text)                                                                  \
    {                                                                                                                  \
        std::string out;                                                                                               \
        WStrToU8(text, out);                                                                                           \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::string ToU8(const std::u16string& text)                                                                \
    {                                                                                                                  \
        std::string out;                                                                                               \
        U16ToU8(text, out);                                                                                            \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::string ToU8(const std::u32string& text)                                                                \
    {                                                                                                                  \
        std::string out;                                                                                               \
        U32ToU8(text, out);                                                                                            \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::u16string ToU16(const std::string& utf8)                                                               \
    {                                                                                                                  \
        std::u16string out;                                                                                            \
        U8ToU16(utf8, out);                                                                                            \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::u16string ToU16(const std::wstring& text)                                                              \
    {                                                                                                                  \
        std::u16string out;                                                                                            \
        WStrToU16(text, out);                                                                                          \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::u16string ToU16(const std::u32string& text)                                                            \
    {                                                                                                                  \
        std::u16string out;                                                                                            \
        U32ToU16(text, out);                                                                                           \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::u32string ToU32(const std::string& utf8)                                                               \
    {                                                                                                                  \
        std::u32string out;                                                                                            \
        U8ToU32(utf8, out);                                                                                            \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::u32string ToU32(const std::wstring& text)                                                              \
    {                                                                                                                  \
        return std::u32string(text.begin(), text.end());                                                               \
    }                                                                                                                  \
    inline std::u32string ToU32(const std::u16string& text)                                                            \
    {                                                                                                                  \
        std::u32string out;                                                                                            \
        U16ToU32(text, out);                                                                                           \
        return out;                                                                                                    \
    }                                                                                                                  \
    /* True when the whole text is well-formed UTF-8; false for an empty text. */                                      \
    inline bool IsLegalU8String(const std::string& text)                                                               \
    {                                                                                                                  \
        return !text.empty() && ::Corvanta::DOD::Util::isLegalUTF8String(text.data(), text.data() + text.size());      \
    }

// The members that produce narrow text. REPLACE_PARAM is empty or a trailing
// parameter declaration, REPLACE the replacement choice and REPLACE_ARG the
// trailing argument that passes it on (empty when there is no parameter).
#define CORVANTA_STRING_CONV_TO_NARROW(REPLACE_PARAM, REPLACE, REPLACE_ARG)                                            \
    inline void WStrToStr(const std::wstring& text, std::string& out REPLACE_PARAM)                                    \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::WideToNarrow(text, out, REPLACE));                         \
    }                                                                                                                  \
    inline void U32ToStr(const std::u32string& text, std::string& out REPLACE_PARAM)                                   \
    {                                                                                                                  \
        CORVANTA_CONV_CHECK_(::Corvanta::DOD::Util::Detail::WideToNarrow(text, out, REPLACE));                         \
    }                                                                                                                  \
    inline void U8ToStr(const std::string& text, std::string& out REPLACE_PARAM)                                       \
    {                                                                                                                  \
        out.clear();                                                                                                   \
        std::wstring wide;                                                                                             \
        U8ToWStr(text, wide);                                                                                          \
        WStrToStr(wide, out REPLACE_ARG);                                                                              \
    }                                                                                                                  \
    inline void U16ToStr(const std::u16string& text, std::string& out REPLACE_PARAM)                                   \
    {                                                                                                                  \
        out.clear();                                                                                                   \
        std::wstring wide;                                                                                             \
        U16ToWStr(text, wide);                                                                                         \
        WStrToStr(wide, out REPLACE_ARG);                                                                              \
    }                                                                                                                  \
    inline std::string ToStr(const std::wstring& text REPLACE_PARAM)                                                   \
    {                                                                                                                  \
        std::string out;                                                                                               \
        WStrToStr(text, out REPLACE_ARG);                                                                              \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::string ToStr(const std::string& utf8 REPLACE_PARAM)                                                    \
    {                                                                                                                  \
        std::string out;                                                                                               \
        U8ToStr(utf8, out REPLACE_ARG);                                                                                \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::string ToStr(const std::u16string& text REPLACE_PARAM)                                                 \
    {                                                                                                                  \
        std::string out;                                                                                               \
        U16ToStr(text, out REPLACE_ARG);                                                                               \
        return out;                                                                                                    \
    }                                                                                                                  \
    inline std::string ToStr(const std::u32string& text REPLACE_PARAM)                                                 \
    {                                                                                                                  \
        std::string out;                                                                                               \
        U32ToStr(text, out REPLACE_ARG);                                                                               \
        return out;                                                                                                    \
    }

// The engines' copy: the narrow members take a replace flag (true: "?" for a
// character the locale cannot encode; false: ERR_WRONG_FORMAT), and the ASCII
// case operations come with it.
#define CORVANTA_ENGINE_REPLACE_PARAM_ , bool replace = true
#define CORVANTA_ENGINE_REPLACE_ARG_ , replace
#define CORVANTA_ENGINE_STRING_CONVERSIONS                                                                             \
    CORVANTA_STRING_CONV_COMMON                                                                                        \
    CORVANTA_STRING_CONV_TO_NARROW(CORVANTA_ENGINE_REPLACE_PARAM_, replace, CORVANTA_ENGINE_REPLACE_ARG_)              \
    inline std::wstring ToLower(const std::wstring& text)                                                              \
    {                                                                                                                  \
        return ::Corvanta::DOD::Util::ToLowerASCII(text);                                                              \
    }                                                                                                                  \
    inline bool CompareNoCaseASCII(const std::string& a, const std::string& b)                                         \
    {                                                                                                                  \
        return ::Corvanta::DOD::Util::EqualNoCaseASCII(a, b);                                                          \
    }                                                                                                                  \
    inline bool CompareNoCaseASCII(const std::wstring& a, const std::wstring& b)                                       \
    {                                                                                                                  \
        return ::Corvanta::DOD::Util::EqualNoCaseASCII(a, b);                                                          \
    }

namespace Corvanta {
namespace DOD {
namespace Util {

// The PDF library's copy: a character the locale cannot encode always becomes
// "?".
CORVANTA_STRING_CONV_COMMON
CORVANTA_STRING_CONV_TO_NARROW(, true, )

} // namespace Util
} // namespace DOD
} // namespace Corvanta
