#pragma once
// String conversions, character predicates and file helpers of the text layer.

#include "textlayer/Types.h"

#include <cstdio>
#include <ios>
#include <memory>
#include <string>

namespace Corvanta {
namespace TDL {

// Unicode conversions, by the system's one set of converters
// (DOD/Util/UnicodeConvert.h, whose rules they follow: ill-formed UTF-8,
// encoded surrogates included, and unpaired surrogates are refused, a high
// surrogate that ends UTF-16 becomes U+FFFD). Each replaces the target's
// content; illegal input raises ERR_WRONG_PARAM and leaves the target empty.
// A UTF-8 sequence cut short at the very end of a source is dropped without
// an error.
void U8ToU16(const U8String& source, U16String& target);
void U8ToU32(const U8String& source, U32String& target);
void U16ToU8(const U16String& source, U8String& target);
void U16ToU32(const U16String& source, U32String& target);
void U32ToU8(const U32String& source, U8String& target);
void U32ToU16(const U32String& source, U16String& target);

// Wide strings hold one code point per character.
void U8ToWStr(const U8String& source, std::wstring& target);
void U16ToWStr(const U16String& source, std::wstring& target);
void U32ToWStr(const U32String& source, std::wstring& target);
void WStrToU32(const std::wstring& source, U32String& target);
void WStrToU16(const std::wstring& source, U16String& target);
void WStrToU8(const std::wstring& source, U8String& target);

// `std::string` holds text in the multibyte encoding of the process's current
// locale. Decoding stops at a NUL character and raises ERR_WRONG_PARAM on bytes
// the locale cannot decode (keeping what was decoded before them); encoding
// writes "?" for characters the locale cannot encode.
void StrToWStr(const std::string& source, std::wstring& target);
void WStrToStr(const std::wstring& source, std::string& target);
void StrToU32(const std::string& source, U32String& target);
void StrToU16(const std::string& source, U16String& target);
void StrToU8(const std::string& source, U8String& target);
void U32ToStr(const U32String& source, std::string& target);
void U16ToStr(const U16String& source, std::string& target);
void U8ToStr(const U8String& source, std::string& target);

// Decodes locale text for display without ever failing: a NUL byte is kept as
// U+0000, and a byte the locale cannot decode is taken as its Windows-1252
// character (U+FFFD for the five bytes that code page leaves undefined).
void StrToU16Tolerant(const std::string& source, U16String& target);

U8String ToU8(const U16String& source);
U8String ToU8(const U32String& source);
U8String ToU8(const std::wstring& source);
U8String ToU8(const std::string& source);
U16String ToU16(const U8String& source);
U16String ToU16(const U32String& source);
U16String ToU16(const std::wstring& source);
U16String ToU16(const std::string& source);
U32String ToU32(const U8String& source);
U32String ToU32(const U16String& source);
U32String ToU32(const std::wstring& source);
U32String ToU32(const std::string& source);
std::wstring ToWStr(const U8String& source);
std::wstring ToWStr(const U16String& source);
std::wstring ToWStr(const U32String& source);
std::wstring ToWStr(const std::string& source);
std::string ToStr(const std::wstring& source);
std::string ToStr(const U32String& source);
std::string ToStr(const U16String& source);
std::string ToStr(const U8String& source);

// Whether the string begins with one complete, well-formed UTF-8 sequence.
bool IsLegalU8String(const U8String& text);

// Drops every unit before the first line feed; no line feed: unchanged.
void TrimString(U16String& text);

bool IsDelimiter(char c);
bool IsEOL(char c);
bool IsWhiteSpace(char c);

// Opens a file by a wide path; raises ERR_FILE_OPEN with errno and the path.
FILE* FileOpen(const std::wstring& path, const std::wstring& mode);

// Reads a whole, non-empty file. `sizeLimit` 0 means no limit. The buffer
// holds exactly the returned number of bytes.
uint32 FileGetContent(const std::wstring& path, uint32 sizeLimit, std::unique_ptr<unsigned char[]>& buffer);

void InitStreamStdLocale(std::basic_ios<char>& stream);
void InitStreamStdLocale(std::basic_ios<wchar_t>& stream);

} // namespace TDL
} // namespace Corvanta
