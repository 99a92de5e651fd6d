#pragma once
// Character classes and token tests of PDF syntax, and the colour-space and
// filter names (with the abbreviations of inline images). Every part of the
// library asks these instead of testing bytes or names itself.

#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstring>

namespace Corvanta {
namespace DOD {
namespace COS {

// Name texts as objects store them (no leading slash).
inline constexpr char CS_NAME_DEVICE_GRAY[] = "DeviceGray";
inline constexpr char CS_NAME_DEVICE_GRAY_SHORT[] = "G";
inline constexpr char CS_NAME_DEVICE_RGB[] = "DeviceRGB";
inline constexpr char CS_NAME_DEVICE_RGB_SHORT[] = "RGB";
inline constexpr char CS_NAME_DEVICE_CMYK[] = "DeviceCMYK";
inline constexpr char CS_NAME_DEVICE_CMYK_SHORT[] = "CMYK";
inline constexpr char CS_NAME_CAL_GRAY[] = "CalGray";
inline constexpr char CS_NAME_CAL_RGB[] = "CalRGB";
inline constexpr char CS_NAME_CAL_CMYK[] = "CalCMYK";
inline constexpr char CS_NAME_LAB[] = "Lab";
inline constexpr char CS_NAME_ICCBASED[] = "ICCBased";
inline constexpr char CS_NAME_INDEXED[] = "Indexed";
inline constexpr char CS_NAME_INDEXED_SHORT[] = "I";
inline constexpr char CS_NAME_PATTERN[] = "Pattern";
inline constexpr char CS_NAME_SEPARATION[] = "Separation";
inline constexpr char CS_NAME_DEVICE_N[] = "DeviceN";
inline constexpr char CS_NAME_ASCII_HEX[] = "ASCIIHexDecode";
inline constexpr char CS_NAME_ASCII_HEX_SHORT[] = "AHx";
inline constexpr char CS_NAME_ASCII_85[] = "ASCII85Decode";
inline constexpr char CS_NAME_ASCII_85_SHORT[] = "A85";
inline constexpr char CS_NAME_LZW[] = "LZWDecode";
inline constexpr char CS_NAME_LZW_SHORT[] = "LZW";
inline constexpr char CS_NAME_FLATE[] = "FlateDecode";
inline constexpr char CS_NAME_FLATE_SHORT[] = "Fl";
inline constexpr char CS_NAME_RUN_LENGTH[] = "RunLengthDecode";
inline constexpr char CS_NAME_RUN_LENGTH_SHORT[] = "RL";
inline constexpr char CS_NAME_CCITT_FAX[] = "CCITTFaxDecode";
inline constexpr char CS_NAME_CCITT_FAX_SHORT[] = "CCF";
inline constexpr char CS_NAME_JBIG2[] = "JBIG2Decode";
inline constexpr char CS_NAME_DCT[] = "DCTDecode";
inline constexpr char CS_NAME_DCT_SHORT[] = "DCT";
inline constexpr char CS_NAME_JPX[] = "JPXDecode";
inline constexpr char CS_NAME_CRYPT[] = "Crypt";

// Character classes (exact byte sets).
constexpr bool IsWhiteSpace(char c)
{
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}
constexpr bool IsEOL(char c)
{
    return c == 13 || c == 10;
}
constexpr bool IsDelimiter(char c)
{
    return c == '%' || c == '(' || c == ')' || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' ||
           c == '{' || c == '}';
}
constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}
constexpr bool IsHex(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whole-token tests (inline: the reader asks them for every token).
inline bool IsBoolean(const Std::String& token)
{
    const std::size_t n = token.size();
    return (n == 4 && std::memcmp(token.data(), "true", 4) == 0) ||
           (n == 5 && std::memcmp(token.data(), "false", 5) == 0);
}
// Only digits, signs and points, in any order and number (no exponent form).
inline bool IsNumeric(const Std::String& token)
{
    if (token.empty())
        return false;
    for (char c : token)
        if (!IsDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}
inline bool IsUnsignedInteger(const Std::String& token)
{
    if (token.empty())
        return false;
    for (char c : token)
        if (!IsDigit(c))
            return false;
    return true;
}

// Name tests: whole, case-sensitive; `abbreviations` also admits the short
// names of inline images.
bool IsCSName(const Std::String& name, bool abbreviations);
bool IsCSNameDeviceGray(const Std::String& name, bool abbreviations);
bool IsCSNameDeviceRGB(const Std::String& name, bool abbreviations);
bool IsCSNameDeviceCMYK(const Std::String& name, bool abbreviations); // CalCMYK counts as device CMYK
bool IsCSNameDevice(const Std::String& name, bool abbreviations);
bool IsCSNameGray(const Std::String& name, bool abbreviations);
bool IsCSNameRGB(const Std::String& name, bool abbreviations);
bool IsCSNameCMYK(const Std::String& name, bool abbreviations);
bool IsCSNameIndexed(const Std::String& name, bool abbreviations);
bool IsCSNameASCIIHex(const Std::String& name, bool abbreviations);
bool IsCSNameASCII85(const Std::String& name, bool abbreviations);
bool IsCSNameLZW(const Std::String& name, bool abbreviations);
bool IsCSNameFlate(const Std::String& name, bool abbreviations);
bool IsCSNameRunLength(const Std::String& name, bool abbreviations);
bool IsCSNameCCITTFax(const Std::String& name, bool abbreviations);
bool IsCSNameDCT(const Std::String& name, bool abbreviations);
bool IsCSNameJBIG2(const Std::String& name);
bool IsCSNameJPX(const Std::String& name);
bool IsCSNameCrypt(const Std::String& name);

} // namespace COS
} // namespace DOD
} // namespace Corvanta
