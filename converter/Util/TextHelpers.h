#pragma once
// Small text operations shared by the conversion engine's layout analysis and
// its writers: web-address starts, wide search and replace, taking back bytes
// just written to a stream, font style words, XML text, and the visual order
// of right-to-left text.

#include "converter/StringTypes.h"

#include <cstddef>
#include <iosfwd>
#include <string>

namespace Corvanta {
namespace VUD {

// Position of "www.", else "http:", else "https:" at or after `start`; -1.
// The order is one of preference, not of position.
int HyperPos(const std::wstring& text, const int& start);
// Position of the first occurrence at or after `start`, or -1.
int WStrFind(const std::wstring& text, const std::wstring& search, int start);
// Replaces every occurrence; the search goes on behind each inserted text.
// An empty search text changes nothing.
void WStrReplace(std::wstring& text, const std::wstring& search, const std::wstring& replacement);

// Up to `count` bytes from `offset` (from the start when >= 0, from the end
// when < 0); the write position is kept and the error state cleared.
std::string StreamRead(std::iostream& stream, long offset, unsigned count);
// True when the bytes just before the write position equal `text`.
bool StreamIsLastWritten(std::iostream& stream, const std::string& text);
// True when anything was written.
bool StreamIsLastWritten(std::ostream& stream);
// Writes `newText` in place of the just written `oldText`; false, with
// nothing changed, when `oldText` was not the last thing written. The stream
// is not shortened.
bool StreamReplaceLastWritten(std::iostream& stream, const std::string& oldText, const std::string& newText);
// Moves the write position back by `count` (never below 0).
void StreamRemoveLastWritten(std::ostream& stream, unsigned count);
// The text written so far; the stream is emptied, its error state cleared and
// its number format set to decimal integers and fixed-point reals.
std::string SStreamReset(std::ostringstream& stream);
std::string SStreamReset(std::stringstream& stream);

// True when every style word of `style` ends the font name.
bool FontStyleExits(const std::string& fontName, const std::string& style);
// The font name without the style words given in `style`.
std::string RemoveFontStyles(const std::string& fontName, const std::string& style);

// The one routine that turns outside text into XML text or attribute values:
// escapes & < > and both quotation marks, drops the characters XML 1.0
// forbids (C0 controls other than tab, line feed and carriage return,
// U+FFFE and U+FFFF), writes a surrogate without its pair as U+FFFD and
// converts to UTF-8 into `out`.
void AdjustUnicodeTextForXML(const U16String& in, U8String& out);
// The same for the `count` units from `in`, appended to `out`.
void AppendUnicodeTextForXML(const char16_t* in, std::size_t count, U8String& out);
// `text` with every surrogate that lacks its pair (a damaged source's)
// replaced by U+FFFD, so that it converts to UTF-8 and UTF-32.
U16String WholeChars(const U16String& text);
// Turns logical order into drawing order: right-to-left units (U+0591 to
// U+06FF) reversed one by one, each with the combining marks that follow it,
// other runs kept in their own order.
void ReverseArabic(U16String& text);

} // namespace VUD
} // namespace Corvanta
