/*
 * Outgoing text is widened to code points by ToWide and then encoded by the engine that will
 * receive it; incoming text is cut at its first zero unit by one of two helpers before Qt decodes
 * it. Strings in the C library's encoding take a detour through the PDF library's UTF-8 on the way
 * out and its UTF-16 on the way in. The list forms repeat the single-string calls.
 */
#include "KWB/Util/Model/StringConversions.h"

#include "DOD/Util/StringConv.h"
#include "KWB/Model/Error.h"
#include "converter/Util/StringConv.h"

#include <QVector>

namespace Corvanta {
namespace KWB {
namespace Util {
namespace {

// With a 16-bit wchar_t, ToWide would cut U+1F600 down to 0xF600, so such a platform must not
// build.
static_assert(sizeof(wchar_t) == 4, "wide strings hold one code point per unit");

// The code points of a Qt string; Qt puts U+FFFD for an unpaired surrogate,
// so the engines' encoders never see ill-formed input.
std::wstring ToWide(const QString& text)
{
    // A surrogate pair becomes one element here: D83D DE00 yields the single value 1F600.
    const QVector<uint> ucs4 = text.toUcs4();
    return std::wstring(ucs4.begin(), ucs4.end());
}

QString FromUtf8ToFirstZero(const std::string& text)
{
    return QString::fromUtf8(text.c_str()); // stops at the first zero byte
}

QString FromUtf16ToFirstZero(const std::u16string& text)
{
    const std::u16string::size_type end = text.find(u'\0');
    // Without a zero the whole string counts; for "ab", zero, "c" the length is 2.
    const std::u16string::size_type length = end == std::u16string::npos ? text.size() : end;
    return QString::fromUtf16(text.data(), static_cast<int>(length));
}

} // namespace

DOD::Util::U8String ToPDLU8(const QString& text)
{
    return DOD::Util::ToU8(ToWide(text));
}

QString FromPDLU8(const DOD::Util::U8String& text)
{
    return FromUtf8ToFirstZero(text);
}

DOD::Util::U16String ToPDLU16(const QString& text)
{
    return DOD::Util::ToU16(ToWide(text));
}

QString FromPDLU16(const DOD::Util::U16String& text)
{
    return FromUtf16ToFirstZero(text);
}

std::string ToDODStdString(const QString& text)
{
    return DOD::Util::ToStr(ToPDLU8(text));
}

QString FromDODStdString(const std::string& text)
{
    DOD::Util::U16String utf16;
    try {
        // Only this call can meet a malformed byte sequence; translating its error here lets
        // callers handle the application's own type.
        DOD::Util::StrToU16(text, utf16);
    } catch (const DOD::Error& error) {
        throw Error(error);
    }
    return FromUtf16ToFirstZero(utf16);
}

VUD::U8String ToPCVU8(const QString& text)
{
    return VUD::ToU8(ToWide(text));
}

QString FromPCVU8(const VUD::U8String& text)
{
    return FromUtf8ToFirstZero(text);
}

VUD::U16String ToPCVU16(const QString& text)
{
    return VUD::ToU16(ToWide(text));
}

QString FromPCVU16(const VUD::U16String& text)
{
    return FromUtf16ToFirstZero(text);
}

void ToPDLU16Vector(const QStringList& texts, std::vector<DOD::Util::U16String>& out)
{
    out.reserve(out.size() + static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        out.push_back(ToPDLU16(text));
}

void FromPDLU16Vector(const std::vector<DOD::Util::U16String>& texts, QStringList& out)
{
    out.reserve(out.size() + static_cast<int>(texts.size()));
    for (const DOD::Util::U16String& text : texts)
        out.append(FromPDLU16(text));
}

} // namespace Util
} // namespace KWB
} // namespace Corvanta
