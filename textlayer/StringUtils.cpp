/*
 * Moves text between UTF-8, UTF-16, UTF-32, wide strings and the locale's multibyte encoding, and
 * adds character tests and file reading. Unicode forms go through the Conv converters, with UTF-8
 * copied into a plain char string on the way. Locale text passes through a wide string in both
 * directions, except in the tolerant decoder, which walks the bytes itself. The workers fill a
 * caller's target, and the functions generated by macro wrap them to return by value.
 */
#include "textlayer/StringUtils.h"

#include "textlayer/Error.h"

#include "DOD/Util/StringConv.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <locale>
#include <new>
#include <vector>

namespace Corvanta {
namespace TDL {

namespace {

namespace Conv = ::Corvanta::DOD::Util::Detail;

// The system's one set of converters works on UTF-8 in plain char strings;
// the layer keeps UTF-8 in strings of its own type.
std::string Chars(const U8String& text)
{
    return std::string(text.begin(), text.end());
}

// Converts into `target` through a char string; on failure the target is
// left empty, as the other conversions leave theirs.
template <typename Source> void ToU8Units(const Source& source, U8String& target, const char* function, unsigned line)
{
    // Emptied before the conversion, because a raised error skips the assign below and would leave
    // the caller's old text in place.
    target.clear();
    std::string bytes;
    Conv::CheckConversion<Error>(Conv::Transcode(source, bytes), function, line);
    target.assign(bytes.begin(), bytes.end());
}

// Copies unit by unit without checking. This serves wide and UTF-32 strings, which both hold one
// code point per element; surrogates and values above 0x10FFFF pass through unchanged.
template <typename Target, typename Source> void CopyUnits(const Source& source, Target& target)
{
    target.assign(source.begin(), source.end());
}

// Windows-1252 characters of the bytes 0x80 to 0x9F.
const char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Writes one code point as UTF-16. U+1F600 minus 0x10000 is 0xF600, whose upper ten bits give
// 0xD83D and lower ten 0xDE00. Surrogates and values past 0x10FFFF become U+FFFD.
void AppendCodePoint(U16String& target, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        target.push_back(0xFFFD);
    } else if (c > 0xFFFF) {
        c -= 0x10000;
        target.push_back(char16_t(0xD800 + (c >> 10)));
        target.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    } else {
        target.push_back(char16_t(c));
    }
}

// Closes the file on every way out of the scope, thrown errors included. A copy would close the
// same FILE twice.
struct FileCloser {
    FILE* file;
    ~FileCloser()
    {
        if (file)
            std::fclose(file);
    }
};

} // namespace

#define CORVANTA_TDL_CHECK(status) Conv::CheckConversion<Error>((status), CORVANTA_HERE)

void U8ToU16(const U8String& source, U16String& target)
{
    CORVANTA_TDL_CHECK(Conv::Transcode(Chars(source), target));
}

void U8ToU32(const U8String& source, U32String& target)
{
    CORVANTA_TDL_CHECK(Conv::Transcode(Chars(source), target));
}

void U16ToU8(const U16String& source, U8String& target)
{
    ToU8Units(source, target, CORVANTA_HERE);
}

void U16ToU32(const U16String& source, U32String& target)
{
    CORVANTA_TDL_CHECK(Conv::Transcode(source, target));
}

void U32ToU8(const U32String& source, U8String& target)
{
    ToU8Units(source, target, CORVANTA_HERE);
}

void U32ToU16(const U32String& source, U16String& target)
{
    CORVANTA_TDL_CHECK(Conv::Transcode(source, target));
}

void U8ToWStr(const U8String& source, std::wstring& target)
{
    CORVANTA_TDL_CHECK(Conv::Transcode(Chars(source), target));
}

void U16ToWStr(const U16String& source, std::wstring& target)
{
    CORVANTA_TDL_CHECK(Conv::Transcode(source, target));
}

void U32ToWStr(const U32String& source, std::wstring& target)
{
    CopyUnits(source, target);
}

void WStrToU32(const std::wstring& source, U32String& target)
{
    CopyUnits(source, target);
}

void WStrToU16(const std::wstring& source, U16String& target)
{
    CORVANTA_TDL_CHECK(Conv::Transcode(source, target));
}

void WStrToU8(const std::wstring& source, U8String& target)
{
    ToU8Units(source, target, CORVANTA_HERE);
}

void StrToWStr(const std::string& source, std::wstring& target)
{
    CORVANTA_TDL_CHECK(Conv::NarrowToWide(source, target));
}

// Decodes one character per pass. When that fails, a single byte is replaced and decoding resumes
// at the next one, so a bad byte does not swallow the valid text after it.
void StrToU16Tolerant(const std::string& source, U16String& target)
{
    target.clear();
    target.reserve(source.size());
    std::mbstate_t state{};
    const char* p = source.data();
    std::size_t left = source.size();
    const std::size_t maxLength = MB_CUR_MAX;
    while (left > 0) {
        wchar_t c = 0;
        std::size_t used = std::mbrtowc(&c, p, left < maxLength ? left : maxLength, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
            // A failed or incomplete decode leaves the state unfit for a fresh start, so it is
            // reset before the next byte is tried.
            state = std::mbstate_t{};
            const unsigned char byte = static_cast<unsigned char>(*p);
            // The table starts at 0x80: byte 0x93 reads entry 19, U+201C. Other bytes equal their
            // code point in Windows-1252, so 0xE9 stays U+00E9.
            target.push_back(byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t(byte));
            used = 1;
        } else {
            // mbrtowc reports a length of 0 for NUL; without a step of one the loop would never
            // end.
            if (used == 0)
                used = 1; // a NUL byte, kept like any other control character
            AppendCodePoint(target, static_cast<char32_t>(c));
        }
        p += used;
        left -= used;
    }
}

void WStrToStr(const std::wstring& source, std::string& target)
{
    CORVANTA_TDL_CHECK(Conv::WideToNarrow(source, target, true));
}

void StrToU32(const std::string& source, U32String& target)
{
    std::wstring temp;
    StrToWStr(source, temp);
    CopyUnits(temp, target);
}

// The wide string holds each character as one element; the second step then splits those above
// U+FFFF into surrogate pairs.
void StrToU16(const std::string& source, U16String& target)
{
    std::wstring temp;
    StrToWStr(source, temp);
    WStrToU16(temp, target);
}

void StrToU8(const std::string& source, U8String& target)
{
    std::wstring temp;
    StrToWStr(source, temp);
    WStrToU8(temp, target);
}

void U32ToStr(const U32String& source, std::string& target)
{
    std::wstring temp;
    CopyUnits(source, temp);
    WStrToStr(temp, target);
}

void U16ToStr(const U16String& source, std::string& target)
{
    std::wstring temp;
    U16ToWStr(source, temp);
    WStrToStr(temp, target);
}

void U8ToStr(const U8String& source, std::string& target)
{
    std::wstring temp;
    U8ToWStr(source, temp);
    WStrToStr(temp, target);
}

#define CORVANTA_TDL_RETURNING(Result, Name, Source, Worker)                                                           \
    Result Name(const Source& source)                                                                                  \
    {                                                                                                                  \
        Result target;                                                                                                 \
        Worker(source, target);                                                                                        \
        return target;                                                                                                 \
    }

// The argument type alone picks the worker: a U8String is read as UTF-8, a std::string as locale
// text.
CORVANTA_TDL_RETURNING(U8String, ToU8, U16String, U16ToU8)
CORVANTA_TDL_RETURNING(U8String, ToU8, U32String, U32ToU8)
CORVANTA_TDL_RETURNING(U8String, ToU8, std::wstring, WStrToU8)
CORVANTA_TDL_RETURNING(U8String, ToU8, std::string, StrToU8)
CORVANTA_TDL_RETURNING(U16String, ToU16, U8String, U8ToU16)
CORVANTA_TDL_RETURNING(U16String, ToU16, U32String, U32ToU16)
CORVANTA_TDL_RETURNING(U16String, ToU16, std::wstring, WStrToU16)
CORVANTA_TDL_RETURNING(U16String, ToU16, std::string, StrToU16)
CORVANTA_TDL_RETURNING(U32String, ToU32, U8String, U8ToU32)
CORVANTA_TDL_RETURNING(U32String, ToU32, U16String, U16ToU32)
CORVANTA_TDL_RETURNING(U32String, ToU32, std::wstring, WStrToU32)
CORVANTA_TDL_RETURNING(U32String, ToU32, std::string, StrToU32)
CORVANTA_TDL_RETURNING(std::wstring, ToWStr, U8String, U8ToWStr)
CORVANTA_TDL_RETURNING(std::wstring, ToWStr, U16String, U16ToWStr)
CORVANTA_TDL_RETURNING(std::wstring, ToWStr, U32String, U32ToWStr)
CORVANTA_TDL_RETURNING(std::wstring, ToWStr, std::string, StrToWStr)
CORVANTA_TDL_RETURNING(std::string, ToStr, std::wstring, WStrToStr)
CORVANTA_TDL_RETURNING(std::string, ToStr, U32String, U32ToStr)
CORVANTA_TDL_RETURNING(std::string, ToStr, U16String, U16ToStr)
CORVANTA_TDL_RETURNING(std::string, ToStr, U8String, U8ToStr)

#undef CORVANTA_TDL_RETURNING
#undef CORVANTA_TDL_CHECK

bool IsLegalU8String(const U8String& text)
{
    const char* begin = reinterpret_cast<const char*>(text.data());
    return ::Corvanta::DOD::Util::isLegalUTF8Sequence(begin, begin + text.size());
}

// The line feed itself stays: "ab\ncd" becomes "\ncd", and text that starts with a line feed is
// unchanged.
void TrimString(U16String& text)
{
    const std::size_t lineFeed = text.find(u'\n');
    if (lineFeed != U16String::npos)
        text.erase(0, lineFeed);
}

bool IsDelimiter(char c)
{
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
        return true;
    default:
        return false;
    }
}

bool IsEOL(char c)
{
    return c == '\r' || c == '\n';
}

// Unlike std::isspace in the C locale, this counts NUL and leaves out the vertical tab, and the
// current locale has no effect on it.
bool IsWhiteSpace(char c)
{
    switch (c) {
    case 0:
    case '\t':
    case '\n':
    case '\f':
    case '\r':
    case ' ':
        return true;
    default:
        return false;
    }
}

// The path reaches fopen as UTF-8 whatever the locale is. The returned FILE is never null and
// belongs to the caller, who must close it.
FILE* FileOpen(const std::wstring& path, const std::wstring& mode)
{
    const U8String modeU8 = ToU8(mode);
    const U8String pathU8 = ToU8(path);
    const std::string modeText(modeU8.begin(), modeU8.end());
    const std::string pathText(pathU8.begin(), pathU8.end());
    FILE* file = std::fopen(pathText.c_str(), modeText.c_str());
    if (file == nullptr) {
        // Saved first, because building the error may run library calls that change errno.
        const int error = errno;
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, static_cast<long long>(error), pathText);
    }
    return file;
}

// Measures the file by seeking to its end, then reads it in one call. The limit is inclusive: with
// sizeLimit 100, a file of 100 bytes is read and one of 101 refused.
uint32 FileGetContent(const std::wstring& path, uint32 sizeLimit, std::unique_ptr<unsigned char[]>& buffer)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Released before the file is opened, so that a failed open or size check leaves the buffer
    // null and not with earlier content.
    buffer.reset();
    FileCloser closer{FileOpen(path, L"rb")};
    if (fseeko(closer.file, 0, SEEK_END) != 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE);
    const off_t size = ftello(closer.file);
    if (size < 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE);
    if (size == 0)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    // The size is returned as 32 bits: a larger file is refused, never cut.
    if (static_cast<unsigned long long>(size) > UINT32_MAX || (sizeLimit != 0 && size > off_t(sizeLimit)))
        throw Error(ERR_NOT_ENOUGH_RESOURCES, CORVANTA_HERE);
    // Measuring left the position at the end; without this seek the read would get no bytes and
    // raise ERR_FILE_IO.
    if (fseeko(closer.file, 0, SEEK_SET) != 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE);
    const std::size_t count = static_cast<std::size_t>(size);
    buffer.reset(new unsigned char[count]());
    // A file that shrank since it was measured ends here as an error; bytes appended since then
    // are not read.
    if (std::fread(buffer.get(), 1, count, closer.file) != count)
        throw Error(ERR_FILE_IO, CORVANTA_HERE);
    return static_cast<uint32>(count);
}

// The classic locale gives numbers a decimal point and no digit grouping, whatever global locale
// the stream was created under.
void InitStreamStdLocale(std::basic_ios<char>& stream)
{
    stream.imbue(std::locale::classic());
}

void InitStreamStdLocale(std::basic_ios<wchar_t>& stream)
{
    stream.imbue(std::locale::classic());
}

} // namespace TDL
} // namespace Corvanta
