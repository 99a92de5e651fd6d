// The name/value form of the options, as the advanced options table shows and
// edits it.

#include "converter/Options.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/StringConv.h"

#include <sstream>

namespace Corvanta {
namespace VUD {

namespace {

template <typename T> std::wstring NumberText(T value)
{
    std::wostringstream out;
    InitStreamStdLocale(out);
    out << value;
    return out.str();
}

std::wstring TruthText(bool value)
{
    return value ? L"true" : L"false";
}

bool ReadTruth(const std::wstring& text, bool& value)
{
    if (CompareNoCaseASCII(text, std::wstring(L"true")))
        value = true;
    else if (CompareNoCaseASCII(text, std::wstring(L"false")))
        value = false;
    else
        return false;
    return true;
}

bool IsCSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

// A 32-bit unsigned setting: any signed 32-bit number (its bit pattern, so -1
// is 4294967295) and also the unsigned decimals above 2147483647 that the
// export writes.
bool ReadUint32(const std::wstring& text, std::uint32_t& value)
{
    std::int32_t number = 0;
    if (Str2Int(text, true, 10, number)) {
        value = static_cast<std::uint32_t>(number);
        return true;
    }
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    if (i < text.size() && text[i] == L'+')
        ++i;
    const std::size_t digits = text.size() - i;
    if (digits == 0 || digits > 10 || text.find_first_not_of(L"0123456789", i) != std::wstring::npos)
        return false;
    double real = 0; // exact: at most ten digits
    if (!Str2Double(text, true, real) || real > 4294967295.0)
        return false;
    value = static_cast<std::uint32_t>(real);
    return true;
}

} // namespace

void Options::Save(std::vector<std::wstring>& names, std::vector<std::wstring>& values, std::vector<bool>& enabled,
                   std::vector<bool>& isDefault, bool all) const
{
    names.clear();
    names.shrink_to_fit();
    values.clear();
    values.shrink_to_fit();
    enabled.clear();
    isDefault.clear();
    names.reserve(130);
    values.reserve(130);
    enabled.reserve(130);
    isDefault.reserve(130);

    auto add = [&](const std::wstring& name, const std::wstring& value, bool on, bool def) {
        names.push_back(name);
        values.push_back(value);
        enabled.push_back(on);
        isDefault.push_back(def);
    };

#define CORVANTA_OPT_EXPORT(N, TEXT)                                                                                   \
    {                                                                                                                  \
        const bool equal = m_##N == m_##N##_Def;                                                                       \
        if (all || !equal)                                                                                             \
            add(m_##N##_Name, TEXT, IsEnabled##N(), equal);                                                            \
    }
#define CORVANTA_OPT_EXPORT_BOOL(N, D, C) CORVANTA_OPT_EXPORT(N, TruthText(m_##N))
#define CORVANTA_OPT_EXPORT_REAL(N, ...) CORVANTA_OPT_EXPORT(N, NumberText(m_##N))
// Ligature expansion is a switch kept as a real: shown as a truth value.
#define CORVANTA_OPT_EXPORT_REALFREE(N, D, C) CORVANTA_OPT_EXPORT(N, TruthText(m_##N != 0))
#define CORVANTA_OPT_EXPORT_UNSIGNED(N, ...) CORVANTA_OPT_EXPORT(N, NumberText(static_cast<unsigned>(m_##N)))
#define CORVANTA_OPT_EXPORT_ENUM(N, ...) CORVANTA_OPT_EXPORT(N, NumberText(static_cast<std::int32_t>(m_##N)))
#define CORVANTA_OPT_EXPORT_PROPS(N, D)                                                                                \
    if (all || m_##N != m_##N##_Def) {                                                                                 \
        std::vector<std::wstring> fieldNames, fieldValues;                                                             \
        std::vector<bool> fieldEnabled, fieldDefault;                                                                  \
        m_##N.Save(fieldNames, fieldValues, fieldEnabled, fieldDefault, all);                                          \
        for (std::size_t i = 0; i < fieldNames.size(); ++i)                                                            \
            add(m_##N##_Name + L"." + fieldNames[i], fieldValues[i], fieldEnabled[i], fieldDefault[i]);                \
    }
    CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_EXPORT_BOOL, CORVANTA_OPT_EXPORT_REAL, CORVANTA_OPT_EXPORT_REALFREE,
                                  CORVANTA_OPT_EXPORT_UNSIGNED, CORVANTA_OPT_EXPORT_UNSIGNED, CORVANTA_OPT_EXPORT_ENUM,
                                  CORVANTA_OPT_EXPORT_ENUM, CORVANTA_OPT_EXPORT_PROPS)
#undef CORVANTA_OPT_EXPORT
#undef CORVANTA_OPT_EXPORT_BOOL
#undef CORVANTA_OPT_EXPORT_REAL
#undef CORVANTA_OPT_EXPORT_REALFREE
#undef CORVANTA_OPT_EXPORT_UNSIGNED
#undef CORVANTA_OPT_EXPORT_ENUM
#undef CORVANTA_OPT_EXPORT_PROPS
}

void Options::Load(const std::wstring& name, const std::wstring& value)
{
    if (name.empty() || value.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::wstring setting = name;
    std::wstring field;
    const std::size_t dot = name.find(L'.');
    if (dot != std::wstring::npos) {
        if (dot == 0 || dot + 1 == name.size())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        setting = name.substr(0, dot);
        field = name.substr(dot + 1);
    }

    // Each value is stored only after all its checks have passed; the ranged
    // setters make the range check and throw their own error.
#define CORVANTA_OPT_IMPORT(N, T, READ, STORE)                                                                         \
    if (setting == m_##N##_Name) {                                                                                     \
        T read{};                                                                                                      \
        if (!(READ))                                                                                                   \
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);                                                               \
        Set##N(STORE);                                                                                                 \
        return;                                                                                                        \
    }
#define CORVANTA_OPT_IMPORT_BOOL(N, D, C) CORVANTA_OPT_IMPORT(N, bool, ReadTruth(value, read), read)
#define CORVANTA_OPT_IMPORT_REAL(N, ...) CORVANTA_OPT_IMPORT(N, double, Str2Double(value, true, read), read)
#define CORVANTA_OPT_IMPORT_REALFREE(N, D, C) CORVANTA_OPT_IMPORT(N, bool, ReadTruth(value, read), read ? 1.0 : 0.0)
#define CORVANTA_OPT_IMPORT_UINT8(N, ...)                                                                              \
    CORVANTA_OPT_IMPORT(N, std::int32_t, Str2Int(value, true, 10, read), static_cast<uint8>(read))
#define CORVANTA_OPT_IMPORT_UINT32(N, ...) CORVANTA_OPT_IMPORT(N, std::uint32_t, ReadUint32(value, read), read)
#define CORVANTA_OPT_IMPORT_ENUM(N, ...)                                                                               \
    CORVANTA_OPT_IMPORT(N, std::int32_t, Str2Int(value, true, 10, read), static_cast<N>(static_cast<uint32>(read)))
#define CORVANTA_OPT_IMPORT_PROPS(N, D)                                                                                \
    if (setting == m_##N##_Name) {                                                                                     \
        m_##N.Load(field, value);                                                                                      \
        return;                                                                                                        \
    }
    CORVANTA_VUD_OPTIONS_SETTINGS(CORVANTA_OPT_IMPORT_BOOL, CORVANTA_OPT_IMPORT_REAL, CORVANTA_OPT_IMPORT_REALFREE,
                                  CORVANTA_OPT_IMPORT_UINT8, CORVANTA_OPT_IMPORT_UINT32, CORVANTA_OPT_IMPORT_ENUM,
                                  CORVANTA_OPT_IMPORT_ENUM, CORVANTA_OPT_IMPORT_PROPS)
#undef CORVANTA_OPT_IMPORT
#undef CORVANTA_OPT_IMPORT_BOOL
#undef CORVANTA_OPT_IMPORT_REAL
#undef CORVANTA_OPT_IMPORT_REALFREE
#undef CORVANTA_OPT_IMPORT_UINT8
#undef CORVANTA_OPT_IMPORT_UINT32
#undef CORVANTA_OPT_IMPORT_ENUM
#undef CORVANTA_OPT_IMPORT_PROPS
    throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

void Options::Load(const std::vector<std::wstring>& names, const std::vector<std::wstring>& values)
{
    if (names.size() != values.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (std::size_t i = 0; i < names.size(); ++i)
        Load(names[i], values[i]);
}

} // namespace VUD
} // namespace Corvanta
