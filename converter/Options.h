#pragma once
// The conversion options: every setting that steers a conversion, with its
// default, inclusive range and applicability rule, and its persistent forms
// (the "Options" XML element, the read-only 7.0 files and the name/value lists
// of the advanced options table).
//
// The settings themselves are listed once, in converter/Options/SettingsTable.h;
// everything here is generated from that list.

#include "converter/Error.h"
#include "converter/Options/SettingsTable.h"
#include "converter/PageRangeProps.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#define CORVANTA_OPT_LOWEST (-std::numeric_limits<double>::max())
#define CORVANTA_OPT_LARGEST (std::numeric_limits<double>::max())
#define CORVANTA_OPT_U32MAX (std::numeric_limits<std::uint32_t>::max())

namespace Corvanta {
namespace VUD {

namespace XML {
class Node;
}

namespace OptionsDetail {
// Both bounds inclusive. Written with the bounds as parameters so that an
// unsigned minimum of 0 needs no special case; a NaN passes both tests.
template <typename T> inline void CheckRange(T value, T min, T max, const char* function, unsigned line)
{
    if (value < min || value > max)
        throw Error(ERR_OUT_OF_RANGE, function, line);
}
} // namespace OptionsDetail

class Options {
public:
    using uint8 = std::uint8_t;
    using uint32 = std::uint32_t;

    // Which pages count as OCR pages.
    enum OCRMode : std::uint32_t {
        OCRModeAuto = 1,     // image pages of an OCR document, unless ConvertImagePages
        OCRModeAllPages = 2, // every page
        OCRModeNoPages = 3,  // no page
    };
    // What page drawing makes of form-field widgets.
    enum FormConversionMethod : std::uint32_t {
        FormConversionNothing = 1,       // nothing
        FormConversionControlTokens = 2, // a control token describing the field
        FormConversionAppearance = 3,    // the widget's normal appearance
    };
    enum PageMargins : std::uint32_t {
        PageMarginsCalculate = 1,
        PageMarginsDefault = 2,
        PageMarginsCustom = 3, // LeftMargin, RightMargin, TopMargin, BottomMargin
    };
    // Amount of line breaks in word-processor output.
    enum LineFeeds : std::uint32_t {
        LineFeedsBestLayout = 1,
        LineFeedsFewer = 2,
        LineFeedsMinimum = 3,
    };
    enum Conv2TextFileEncoding : std::uint32_t {
        Conv2TextASCII = 1,   // as Locale, then every byte above 127 becomes "?"
        Conv2TextLocale = 2,  // current locale's multibyte form, "?" for the rest
        Conv2TextUTF8 = 3,    // with EF BB BF
        Conv2TextUTF16LE = 4, // with FF FE
        Conv2TextUTF16BE = 5, // with FE FF
    };
    enum Conv2TextNewLineFormat : std::uint32_t {
        Conv2TextNewLineDefault = 1, // LF
        Conv2TextNewLineLF = 2,
        Conv2TextNewLineCRLF = 3,
    };

    // The type name of each ranged setting: the parameter type of its setter.
    typedef FormConversionMethod FormConversionMethod1;
    typedef FormConversionMethod FormConversionMethod2;
#define CORVANTA_OPT_TYPE_NONE(...)
#define CORVANTA_OPT_TYPE_REAL(N, D, MN, MX, C) typedef double N;
#define CORVANTA_OPT_TYPE_UINT8(N, D, MN, MX, C) typedef uint8 N;
#define CORVANTA_OPT_TYPE_UINT32(N, D, MN, MX, C) typedef uint32 N;
    CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_TYPE_NONE, CORVANTA_OPT_TYPE_REAL, CORVANTA_OPT_TYPE_NONE,
                                  CORVANTA_OPT_TYPE_UINT8, CORVANTA_OPT_TYPE_UINT32, CORVANTA_OPT_TYPE_NONE,
                                  CORVANTA_OPT_TYPE_NONE, CORVANTA_OPT_TYPE_NONE)
#undef CORVANTA_OPT_TYPE_NONE
#undef CORVANTA_OPT_TYPE_REAL
#undef CORVANTA_OPT_TYPE_UINT8
#undef CORVANTA_OPT_TYPE_UINT32

    // The element name of the XML form.
    static inline const std::wstring m_Name{L"Options"};

    // Per setting: its key text (_Name), default (_Def) and, when ranged, its
    // inclusive bounds (_Min, _Max).
#define CORVANTA_OPT_STATICS(N, T, D)                                                                                  \
    static inline const std::wstring m_##N##_Name{L"" #N};                                                             \
    static constexpr T m_##N##_Def = D;
#define CORVANTA_OPT_BOUNDS(N, T, MN, MX)                                                                              \
    static constexpr T m_##N##_Min = MN;                                                                               \
    static constexpr T m_##N##_Max = MX;
#define CORVANTA_OPT_S_BOOL(N, D, C) CORVANTA_OPT_STATICS(N, bool, D)
#define CORVANTA_OPT_S_REAL(N, D, MN, MX, C) CORVANTA_OPT_STATICS(N, double, D) CORVANTA_OPT_BOUNDS(N, double, MN, MX)
#define CORVANTA_OPT_S_REALFREE(N, D, C) CORVANTA_OPT_STATICS(N, double, D)
#define CORVANTA_OPT_S_UINT8(N, D, MN, MX, C) CORVANTA_OPT_STATICS(N, uint8, D) CORVANTA_OPT_BOUNDS(N, uint8, MN, MX)
#define CORVANTA_OPT_S_UINT32(N, D, MN, MX, C) CORVANTA_OPT_STATICS(N, uint32, D) CORVANTA_OPT_BOUNDS(N, uint32, MN, MX)
#define CORVANTA_OPT_S_ENUM(N, T, D, MN, MX, C) CORVANTA_OPT_STATICS(N, T, D) CORVANTA_OPT_BOUNDS(N, T, MN, MX)
#define CORVANTA_OPT_S_PROPS(N, D) CORVANTA_OPT_STATICS(N, PageRangeProps, D)
    CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_S_BOOL, CORVANTA_OPT_S_REAL, CORVANTA_OPT_S_REALFREE,
                                  CORVANTA_OPT_S_UINT8, CORVANTA_OPT_S_UINT32, CORVANTA_OPT_S_ENUM, CORVANTA_OPT_S_ENUM,
                                  CORVANTA_OPT_S_PROPS)
#undef CORVANTA_OPT_STATICS
#undef CORVANTA_OPT_BOUNDS
#undef CORVANTA_OPT_S_BOOL
#undef CORVANTA_OPT_S_REAL
#undef CORVANTA_OPT_S_REALFREE
#undef CORVANTA_OPT_S_UINT8
#undef CORVANTA_OPT_S_UINT32
#undef CORVANTA_OPT_S_ENUM
#undef CORVANTA_OPT_S_PROPS

    // Every setting at its default.
    Options();
    Options(const Options& other);
    Options& operator=(const Options& other);
    virtual ~Options();

    // Stores every default directly.
    void Reset();
    // All 139 settings equal; doubles compare numerically (a NaN never equals).
    bool operator==(const Options& other) const;
    bool operator!=(const Options& other) const
    {
        return !(*this == other);
    }

    // Accessors: GetX, SetX (ranged setters throw ERR_OUT_OF_RANGE and keep the
    // old value), IsEnabledX (whether X applies given the other settings) and,
    // for ranged settings other than LineFeeds, GetXMin and GetXMax.
#define CORVANTA_OPT_ACC(N, T)                                                                                         \
    T Get##N() const                                                                                                   \
    {                                                                                                                  \
        return m_##N;                                                                                                  \
    }
#define CORVANTA_OPT_ENABLED(N, C)                                                                                     \
    bool IsEnabled##N() const                                                                                          \
    {                                                                                                                  \
        return (C);                                                                                                    \
    }
#define CORVANTA_OPT_PLAINSET(N, T)                                                                                    \
    void Set##N(T value)                                                                                               \
    {                                                                                                                  \
        m_##N = value;                                                                                                 \
    }
#define CORVANTA_OPT_RANGEDSET(N)                                                                                      \
    void Set##N(N value)                                                                                               \
    {                                                                                                                  \
        OptionsDetail::CheckRange<N>(value, m_##N##_Min, m_##N##_Max, CORVANTA_HERE);                                  \
        m_##N = value;                                                                                                 \
    }
#define CORVANTA_OPT_MINMAX(N)                                                                                         \
    N Get##N##Min() const                                                                                              \
    {                                                                                                                  \
        return m_##N##_Min;                                                                                            \
    }                                                                                                                  \
    N Get##N##Max() const                                                                                              \
    {                                                                                                                  \
        return m_##N##_Max;                                                                                            \
    }
#define CORVANTA_OPT_A_BOOL(N, D, C) CORVANTA_OPT_ACC(N, bool) CORVANTA_OPT_PLAINSET(N, bool) CORVANTA_OPT_ENABLED(N, C)
#define CORVANTA_OPT_A_REALFREE(N, D, C)                                                                               \
    CORVANTA_OPT_ACC(N, double) CORVANTA_OPT_PLAINSET(N, double) CORVANTA_OPT_ENABLED(N, C)
#define CORVANTA_OPT_A_RANGED(N, D, MN, MX, C)                                                                         \
    CORVANTA_OPT_ACC(N, N) CORVANTA_OPT_RANGEDSET(N) CORVANTA_OPT_ENABLED(N, C) CORVANTA_OPT_MINMAX(N)
#define CORVANTA_OPT_A_ENUM(N, T, D, MN, MX, C)                                                                        \
    CORVANTA_OPT_ACC(N, N) CORVANTA_OPT_RANGEDSET(N) CORVANTA_OPT_ENABLED(N, C) CORVANTA_OPT_MINMAX(N)
#define CORVANTA_OPT_A_ENUMNB(N, T, D, MN, MX, C)                                                                      \
    CORVANTA_OPT_ACC(N, N) CORVANTA_OPT_RANGEDSET(N) CORVANTA_OPT_ENABLED(N, C)
#define CORVANTA_OPT_A_PROPS(N, D)                                                                                     \
    const PageRangeProps& Get##N() const                                                                               \
    {                                                                                                                  \
        return m_##N;                                                                                                  \
    }                                                                                                                  \
    void Set##N(const PageRangeProps& value)                                                                           \
    {                                                                                                                  \
        m_##N = value;                                                                                                 \
    }                                                                                                                  \
    bool IsEnabled##N() const                                                                                          \
    {                                                                                                                  \
        return true;                                                                                                   \
    }
    CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_A_BOOL, CORVANTA_OPT_A_RANGED, CORVANTA_OPT_A_REALFREE,
                                  CORVANTA_OPT_A_RANGED, CORVANTA_OPT_A_RANGED, CORVANTA_OPT_A_ENUM,
                                  CORVANTA_OPT_A_ENUMNB, CORVANTA_OPT_A_PROPS)
#undef CORVANTA_OPT_ACC
#undef CORVANTA_OPT_ENABLED
#undef CORVANTA_OPT_PLAINSET
#undef CORVANTA_OPT_RANGEDSET
#undef CORVANTA_OPT_MINMAX
#undef CORVANTA_OPT_A_BOOL
#undef CORVANTA_OPT_A_REALFREE
#undef CORVANTA_OPT_A_RANGED
#undef CORVANTA_OPT_A_ENUM
#undef CORVANTA_OPT_A_ENUMNB
#undef CORVANTA_OPT_A_PROPS

    // XML form: appends an "Options" element to `parent` holding every setting
    // (all == true) or only those that differ from their defaults.
    bool Save(XML::Node& parent, bool all) const;
    // Fills the record from the root element of a settings document: the
    // current "VUD" 8.0 form, or a 7.0 "Template" or "Quorlan" document.
    bool Load(const XML::Node& root);

    // The defaults the 7.0 files assume.
    void Reset_7_0();
    // 7.0 client form: root "Template", settings in its child "Options".
    bool Load_7_0_CL(const XML::Node& root);
    // 7.0 server form: root "Quorlan", settings in its child "Parameters".
    bool Load_7_0_Server(const XML::Node& root);

    // Name/value form: parallel lists of keys, value texts, applicability flags
    // and default flags. The page-range settings give nine entries each, keyed
    // "<setting>.<field>".
    void Save(std::vector<std::wstring>& names, std::vector<std::wstring>& values, std::vector<bool>& enabled,
              std::vector<bool>& isDefault, bool all) const;
    // Sets one setting from its key and value text; throws and changes nothing
    // when the pair does not apply.
    void Load(const std::wstring& name, const std::wstring& value);
    // Applies the pairs in order; stops at the first failing pair.
    void Load(const std::vector<std::wstring>& names, const std::vector<std::wstring>& values);

private:
    enum class LegacyForm { Client, Server };
    bool Load_7_0(const XML::Node& settings, LegacyForm form, const char* function, unsigned line);

#define CORVANTA_OPT_M(N, T) T m_##N;
#define CORVANTA_OPT_M_BOOL(N, D, C) CORVANTA_OPT_M(N, bool)
#define CORVANTA_OPT_M_REALFREE(N, D, C) CORVANTA_OPT_M(N, double)
#define CORVANTA_OPT_M_RANGED(N, D, MN, MX, C) CORVANTA_OPT_M(N, N)
#define CORVANTA_OPT_M_ENUM(N, T, D, MN, MX, C) CORVANTA_OPT_M(N, N)
#define CORVANTA_OPT_M_PROPS(N, D) CORVANTA_OPT_M(N, PageRangeProps)
    CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_M_BOOL, CORVANTA_OPT_M_RANGED, CORVANTA_OPT_M_REALFREE,
                                  CORVANTA_OPT_M_RANGED, CORVANTA_OPT_M_RANGED, CORVANTA_OPT_M_ENUM,
                                  CORVANTA_OPT_M_ENUM, CORVANTA_OPT_M_PROPS)
#undef CORVANTA_OPT_M
#undef CORVANTA_OPT_M_BOOL
#undef CORVANTA_OPT_M_REALFREE
#undef CORVANTA_OPT_M_RANGED
#undef CORVANTA_OPT_M_ENUM
#undef CORVANTA_OPT_M_PROPS
};

} // namespace VUD
} // namespace Corvanta
