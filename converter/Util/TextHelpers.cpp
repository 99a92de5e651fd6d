#include "converter/Util/TextHelpers.h"

#include "converter/CharRemap.h"
#include "converter/Error.h"
#include "converter/Util/StringConv.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace Corvanta {
namespace VUD {

int HyperPos(const std::wstring& text, const int& start)
{
    for (const wchar_t* prefix : {L"www.", L"http:", L"https:"}) {
        const int pos = WStrFind(text, prefix, start);
        if (pos >= 0)
            return pos;
    }
    return -1;
}

int WStrFind(const std::wstring& text, const std::wstring& search, int start)
{
    if (start < 0)
        start = 0;
    const std::size_t pos = text.find(search, static_cast<std::size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

void WStrReplace(std::wstring& text, const std::wstring& search, const std::wstring& replacement)
{
    if (search.empty())
        return;
    std::size_t pos = text.find(search);
    while (pos != std::wstring::npos) {
        text.replace(pos, search.size(), replacement);
        pos = text.find(search, pos + replacement.size());
    }
}

std::string StreamRead(std::iostream& stream, long offset, unsigned count)
{
    if (count == 0)
        return std::string();
    const std::streampos writePos = stream.tellp();
    stream.clear();
    if (offset >= 0)
        stream.seekg(offset, std::ios::beg);
    else
        stream.seekg(offset, std::ios::end);
    std::string result(count, '\0');
    std::streamsize got = 0;
    if (stream) {
        stream.read(&result[0], static_cast<std::streamsize>(count));
        got = stream.gcount();
    }
    result.resize(static_cast<std::size_t>(got));
    stream.clear();
    if (writePos != std::streampos(-1))
        stream.seekp(writePos);
    return result;
}

bool StreamIsLastWritten(std::iostream& stream, const std::string& text)
{
    const std::streamoff pos = stream.tellp();
    if (pos < 0 || pos < static_cast<std::streamoff>(text.size()))
        return false;
    return StreamRead(stream, static_cast<long>(pos - static_cast<std::streamoff>(text.size())),
                      static_cast<unsigned>(text.size())) == text;
}

bool StreamIsLastWritten(std::ostream& stream)
{
    return stream.tellp() > 0;
}

bool StreamReplaceLastWritten(std::iostream& stream, const std::string& oldText, const std::string& newText)
{
    if (!StreamIsLastWritten(stream, oldText))
        return false;
    const std::streamoff pos = stream.tellp();
    const std::streamoff back = std::max<std::streamoff>(0, pos - static_cast<std::streamoff>(oldText.size()));
    stream.seekp(back);
    stream.clear();
    stream.write(newText.data(), static_cast<std::streamsize>(newText.size()));
    return true;
}

void StreamRemoveLastWritten(std::ostream& stream, unsigned count)
{
    stream.clear();
    const std::streamoff pos = stream.tellp();
    if (pos >= 0)
        stream.seekp(std::max<std::streamoff>(0, pos - static_cast<std::streamoff>(count)));
    stream.clear();
}

namespace {
template <typename StringStream> std::string ResetStringStream(StringStream& stream)
{
    std::string text = stream.str();
    stream.str(std::string());
    stream.clear();
    stream.unsetf(std::ios::basefield | std::ios::floatfield);
    stream.setf(std::ios::dec, std::ios::basefield);
    stream.setf(std::ios::fixed, std::ios::floatfield);
    return text;
}
} // namespace

std::string SStreamReset(std::ostringstream& stream)
{
    return ResetStringStream(stream);
}

std::string SStreamReset(std::stringstream& stream)
{
    return ResetStringStream(stream);
}

// ---- Font style words ------------------------------------------------------

namespace {
using StyleList = std::vector<std::string>;

// "Extra Bold" stands before "Bold" so that it is taken whole first.
StyleList CreateStylesList()
{
    return {"Regular", "Italic", "Inclined", "Oblique", "Extra Bold", "Bold"};
}

void TrimTrailingBlanks(std::string& s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

StyleList StylesStrToStylesList(const std::string& style)
{
    StyleList result;
    std::string work = " " + style;
    for (const std::string& word : CreateStylesList()) {
        const std::size_t pos = work.find(" " + word);
        if (pos != std::string::npos) {
            result.push_back(word);
            work.erase(pos + 1, word.size());
        }
    }
    return result;
}

// One pass over the list: a word is found only when every recognised word
// behind it in the name comes later in the list.
StyleList FontNameToStylesList(const std::string& fontName)
{
    StyleList result;
    std::string copy = fontName;
    TrimTrailingBlanks(copy);
    for (const std::string& word : CreateStylesList()) {
        if (word.size() < copy.size() && EndsWith(copy, " " + word)) {
            result.push_back(word);
            copy.erase(copy.size() - word.size());
            TrimTrailingBlanks(copy);
        }
    }
    return result;
}

std::string RemoveStylesFromFontName(const std::string& fontName, const std::string& style, StyleList found)
{
    const std::size_t pos = fontName.rfind(found.back());
    if (pos == std::string::npos)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    std::string result = fontName.substr(0, pos);

    for (const std::string& word : StylesStrToStylesList(style))
        found.erase(std::remove(found.begin(), found.end(), word), found.end());

    std::string joined;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (!joined.empty())
            joined += ' ';
        joined += *it;
    }
    TrimTrailingBlanks(result);
    if (!joined.empty())
        result += " " + joined;
    return result;
}
} // namespace

bool FontStyleExits(const std::string& fontName, const std::string& style)
{
    if (style.empty())
        return false;
    const StyleList atEnd = FontNameToStylesList(fontName);
    for (const std::string& word : StylesStrToStylesList(style))
        if (std::find(atEnd.begin(), atEnd.end(), word) == atEnd.end())
            return false;
    return true;
}

std::string RemoveFontStyles(const std::string& fontName, const std::string& style)
{
    if (style.empty())
        return fontName;
    StyleList found = FontNameToStylesList(fontName);
    if (found.empty())
        return fontName;
    return RemoveStylesFromFontName(fontName, style, std::move(found));
}

// ---- XML text and right-to-left order ---------------------------------------

void AdjustUnicodeTextForXML(const U16String& in, U8String& out)
{
    out.clear();
    AppendUnicodeTextForXML(in.data(), in.size(), out);
}

void AppendUnicodeTextForXML(const char16_t* in, std::size_t count, U8String& out)
{
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            // Characters XML 1.0 forbids: C0 controls but tab, line feed and
            // carriage return (U+FFFE, U+FFFF and surrogates without their
            // pair below).
            if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
                continue;
            switch (c) {
            case u'&':
                out += "&amp;";
                break;
            case u'<':
                out += "&lt;";
                break;
            case u'>':
                out += "&gt;";
                break;
            case u'"':
                out += "&quot;";
                break;
            case u'\'':
                out += "&apos;";
                break;
            default:
                out += static_cast<char>(c);
            }
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < count && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                const std::uint32_t v = 0x10000 + ((std::uint32_t(c) - 0xD800) << 10) + (std::uint32_t(in[++i]) - 0xDC00);
                out += static_cast<char>(0xF0 | (v >> 18));
                out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (v & 0x3F));
            } else {
                out += "\xEF\xBF\xBD"; // a surrogate without its pair: U+FFFD
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            out += "\xEF\xBF\xBD";
        } else if (c == 0xFFFE || c == 0xFFFF) {
            continue;
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

U16String WholeChars(const U16String& text)
{
    U16String out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char16_t c = out[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            out[i] = 0xFFFD;
    }
    return out;
}

namespace {
bool IsRightToLeft(char16_t c)
{
    return c >= 0x0591 && c <= 0x06FF;
}

// Appends the run text[from, to) in drawing order: its leading blanks (not
// counting its last unit), a final ":" taken out, its middle, its trailing
// blanks.
void PlaceRun(const U16String& text, std::size_t from, std::size_t to, U16String& out)
{
    if (from >= to)
        return;
    std::size_t leading = 0;
    while (from + leading < to - 1 && text[from + leading] == u' ')
        ++leading;
    // Last non-blank unit of the run; `to` when there is none.
    std::size_t last = to;
    for (std::size_t i = to; i > from; --i) {
        if (text[i - 1] != u' ') {
            last = i - 1;
            break;
        }
    }
    out.append(leading, u' ');
    const std::size_t middleFrom = from + leading;
    if (last == to) {
        // All blanks: what the leading count left.
        out.append(to - middleFrom, u' ');
        return;
    }
    std::size_t middleTo = last + 1;
    if (text[last] == u':') {
        out.push_back(u':');
        middleTo = last;
    }
    if (middleTo > middleFrom)
        out.append(text, middleFrom, middleTo - middleFrom);
    const std::size_t trailingFrom = std::max(last + 1, middleFrom);
    out.append(to - trailingFrom, u' ');
}
} // namespace

void ReverseArabic(U16String& text)
{
    if (std::none_of(text.begin(), text.end(), IsRightToLeft))
        return;
    U16String result;
    result.reserve(text.size());
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t p = end;
        while (p > 0 && !IsRightToLeft(text[p - 1]))
            --p;
        if (p == 0) {
            PlaceRun(text, 0, end, result);
            break;
        }
        --p; // the right-to-left unit
        // A point or other mark goes with its base character: the pair is
        // placed as one unit, the mark after the base.
        std::size_t base = p;
        while (base > 0 && IsCombiningMark(text[base]))
            --base;
        PlaceRun(text, p + 1, end, result);
        result.append(text, base, p + 1 - base);
        end = base;
    }
    text.swap(result);
}

} // namespace VUD
} // namespace Corvanta
