// RTF document assembly of the word-processor writer: the document settings
// at the start of the body, and at the end the header with its font and
// colour tables, joined with the body into the output file.

#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Util/File.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/TextHelpers.h"
#include "converter/Util/Windows1252.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

void AppendHexEscape(std::string& out, int byte)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[(byte >> 4) & 15];
    out += digits[byte & 15];
}

void AppendUnicodeEscape(std::string& out, char16_t unit)
{
    out += "\\u";
    out += std::to_string(static_cast<int>(static_cast<std::int16_t>(unit)));
    out += '?';
}

// Copy granule of the body into the output file.
constexpr unsigned kCopyBlock = 4096;

// Whether the blank at `at` is text, not the blank that ends a control word
// (a backslash, letters and an optional signed number).
bool IsTextBlank(const std::string& s, std::size_t at)
{
    std::size_t q = at;
    while (q > 0 && s[q - 1] >= '0' && s[q - 1] <= '9')
        --q;
    if (q > 0 && s[q - 1] == '-')
        --q;
    const std::size_t letters = q;
    while (q > 0 && ((s[q - 1] >= 'a' && s[q - 1] <= 'z') || (s[q - 1] >= 'A' && s[q - 1] <= 'Z')))
        --q;
    if (q == letters || q == 0 || s[q - 1] != '\\')
        return true;
    // An odd run of backslashes starts the control word; an even one is
    // escaped backslashes followed by text.
    std::size_t slashes = 0;
    while (q > slashes && s[q - 1 - slashes] == '\\')
        ++slashes;
    return slashes % 2 == 0;
}

// The blank that ends a line before a line break is written one point high,
// without the run's width scale and letter spacing: LibreOffice wraps a
// full-size blank that does not fit before the line's end onto a line of
// its own, and a page of such lines runs on onto the next. The blank stays, for readers
// that do not read a line break as a space. Rewrites what lies in
// [from, to) of `s`; the text around it is read for context.
std::string NarrowBlanksBeforeLineBreaks(const std::string& s, std::size_t from, std::size_t to)
{
    static const std::string kBreak = " \\line";
    std::string out;
    out.reserve(to - from + 64);
    for (std::size_t i = from; i < to; ++i) {
        const std::size_t after = i + kBreak.size();
        if (s[i] == ' ' && s.compare(i, kBreak.size(), kBreak) == 0 &&
            (after >= s.size() || !((s[after] >= 'a' && s[after] <= 'z') || (s[after] >= 'A' && s[after] <= 'Z'))) &&
            IsTextBlank(s, i)) {
            out += "{\\fs2\\expndtw0\\charscalex100  }";
            continue;
        }
        out += s[i];
    }
    return out;
}

// Finds the justified paragraphs that hold line breaks: the positions of
// their "\qj" control words, for a body fed block by block. The writers end
// each line of such a paragraph themselves ("\line") and set its runs to
// the widths measured on the page; LibreOffice stretches every line that
// ends in a line break out to the paragraph's right edge, which lies a
// slack beyond the line's end, whatever the document asks ("\expshrtn",
// which Word reads, it does not): Chinese and Japanese letters stand apart
// until they read as words of their own, and a line stretched past a
// narrow right edge wraps its last word. Such a paragraph is left-aligned
// instead (DOCX and ODT keep "justified" and ask their readers not to
// stretch these lines). The alignment holds, over paragraph ends ("\par",
// a table cell's end), until "\pard", another alignment or the end of the
// group it was set in; a line break counts where it stands at that group's
// own level (one in a field's result or a shape's text belongs to them).
class JustifiedLineBreakScan {
public:
    void Feed(const std::string& block, long at)
    {
        for (std::size_t i = 0; i < block.size(); ++i)
            Feed(block[i], at + static_cast<long>(i));
    }
    // Ends the last control word (the body's end).
    void Finish()
    {
        if (m_state == Word || m_state == Number)
            EndWord();
        m_state = Text;
    }
    const std::vector<long>& Found() const { return m_found; }

private:
    enum State { Text, Backslash, Word, Number };
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    void Feed(char c, long at)
    {
        switch (m_state) {
        case Backslash:
            if (IsLetter(c)) {
                m_word.assign(1, c);
                m_state = Word;
            } else {
                // A control symbol: an escaped brace or backslash is text.
                m_state = Text;
            }
            return;
        case Word:
            if (IsLetter(c)) {
                m_word += c;
                return;
            }
            if (c == '-' || (c >= '0' && c <= '9')) {
                m_state = Number;
                return;
            }
            EndWord();
            m_state = Text;
            // The blank that ends a control word belongs to it.
            if (c == ' ')
                return;
            break;
        case Number:
            if (c >= '0' && c <= '9')
                return;
            EndWord();
            m_state = Text;
            if (c == ' ')
                return;
            break;
        case Text:
            break;
        }
        if (c == '\\') {
            m_state = Backslash;
            m_wordAt = at;
        } else if (c == '{') {
            ++m_depth;
        } else if (c == '}') {
            --m_depth;
            while (!m_open.empty() && m_open.back().depth > m_depth)
                m_open.pop_back();
        }
    }
    void EndWord()
    {
        const bool here = !m_open.empty() && m_open.back().depth == m_depth;
        if (m_word == "qj") {
            // A group's own alignment (a shape's text) leaves the one
            // around it standing.
            if (here)
                m_open.back().at = m_wordAt;
            else
                m_open.push_back({m_wordAt, m_depth});
        } else if (here && m_word == "line") {
            m_found.push_back(m_open.back().at);
            m_open.pop_back();
        } else if (here && (m_word == "pard" || m_word == "ql" || m_word == "qr" || m_word == "qc" || m_word == "qd")) {
            m_open.pop_back();
        }
    }
    struct Justified {
        long at;
        int depth;
    };
    State m_state = Text;
    std::string m_word;
    long m_wordAt = 0;
    int m_depth = 0;
    // The "\qj" in force at each group level that has one, innermost last.
    std::vector<Justified> m_open;
    std::vector<long> m_found;
};

} // namespace

void RTFControlWordEnd::Feed(char c)
{
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    switch (m_state) {
    case Text:
        m_state = c == '\\' ? Backslash : Text;
        break;
    case Backslash:
        // A control symbol ("\\", "\{", "\'", "\~") ends with its one
        // character.
        m_state = letter ? Letters : Text;
        break;
    case Letters:
        m_state = letter ? Letters : digit ? Digits : c == '-' ? Sign : c == '\\' ? Backslash : Text;
        break;
    case Sign:
    case Digits:
        m_state = digit ? Digits : c == '\\' ? Backslash : Text;
        break;
    }
}

void RTFControlWordEnd::Feed(const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        Feed(bytes[i]);
}

bool RTFControlWordEnd::NeedsDelimiter(char next) const
{
    if (m_state != Letters && m_state != Sign && m_state != Digits)
        return false;
    return (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9') ||
           next == '-' || next == ' ';
}

bool RTFControlWordEnd::NeedsDelimiter(const std::string& written, char next)
{
    RTFControlWordEnd end;
    end.Feed(written.data(), written.size());
    return end.NeedsDelimiter(next);
}

std::string PDF2Document::RTFFontName(const std::wstring& name)
{
    std::string out;
    for (const wchar_t wc : name) {
        const char32_t c = static_cast<char32_t>(wc);
        if (c == 0)
            break;
        // ";" ends the entry; control characters mean nothing in a name.
        if (c == U';' || c < 0x20 || c == 0x7F)
            continue;
        if (c == U'\\' || c == U'{' || c == U'}') {
            out += '\\';
            out += static_cast<char>(c);
            continue;
        }
        const int byte = ToCp1252(c);
        if (byte >= 0x80)
            AppendHexEscape(out, byte);
        else if (byte >= 0)
            out += static_cast<char>(byte);
        else if (c >= 0x10000 && c < 0x110000) {
            const char32_t v = c - 0x10000;
            AppendUnicodeEscape(out, static_cast<char16_t>(0xD800 + (v >> 10)));
            AppendUnicodeEscape(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF))
            AppendUnicodeEscape(out, static_cast<char16_t>(c));
    }
    return out;
}

void PDF2Document::WriteRTFDocumentSettings(std::ostream& out)
{
    const Options& options = pDoc->ConvOptions;
    out << "\\viewkind1\\viewscale100";
    if (options.GetPageMargins() == Options::PageMarginsDefault && (options.GetAddHeader() || options.GetAddFooter()))
        out << "\\margl0\\margr0\\margt" << (options.GetAddHeader() ? -20 : 0) << "\\margb"
            << (options.GetAddFooter() ? -20 : 0);
    else
        out << "\\margl" << static_cast<int>(dMarginLeft * 20) << "\\margr" << static_cast<int>(dMarginRight * 20)
            << "\\margt-" << static_cast<int>(dMarginTop * 20) << "\\margb-" << static_cast<int>(dMarginBottom * 20);
    out << "\\deftab80";
    out << "\\dntblnsbdb\\expshrtn";
}

void PDF2Document::WriteRTFHeader(std::ostream& out)
{
    // The code page is named so that every reader takes the font names'
    // 8-bit escapes as Windows-1252.
    out << "{\\rtf1\\ansi\\ansicpg1252";
    out << "{\\fonttbl";
    for (unsigned id = 2;; ++id) {
        const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(id);
        if (!tracker)
            break;
        // The family: the runs carry the style the face name states.
        out << "\n{\\f" << id << " " << RTFFontName(FaceOf(*tracker).family) << ";}";
    }
    out << "\n{\\f" << 1000000 << " "
        << "Times New Roman"
        << ";}";
    out << "\n}";
    out << "{\\colortbl;";
    for (unsigned id = 2;; ++id) {
        const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(id);
        if (!tracker)
            break;
        const Color c = tracker->color;
        out << "\n\\red" << ((c >> 16) & 0xFF) << "\\green" << ((c >> 8) & 0xFF) << "\\blue" << (c & 0xFF) << ";";
    }
    out << "\n}";
}

void PDF2Document::LeftAlignJustifiedLinesWithBreaks(std::iostream& body, long end)
{
    JustifiedLineBreakScan scan;
    for (long at = 0; at < end;) {
        const std::string block = StreamRead(body, at, static_cast<unsigned>(std::min<long>(end - at, kCopyBlock)));
        if (block.empty())
            throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
        scan.Feed(block, at);
        at += static_cast<long>(block.size());
    }
    scan.Finish();
    for (const long at : scan.Found()) {
        if (StreamRead(body, at, 3) != "\\qj")
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        body.seekp(at);
        body.write("\\ql", 3);
    }
    body.clear();
    body.seekp(end);
    if (!body)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
}

void PDF2Document::CloseRTF(RunState& run)
{
    std::iostream& body = GetRTFStream();
    body << "}\n";
    body.flush();
    CheckDiskBuffers();
    File file(m_path, true, false, true, true);
    std::ostringstream header;
    InitStreamStdLocale(header);
    WriteRTFHeader(header);
    const std::string headerText = header.str();
    file.Write(headerText.data(), static_cast<File::Size>(headerText.size()));
    const std::streamoff end = body.tellp();
    if (end < 0)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
    LeftAlignJustifiedLinesWithBreaks(body, static_cast<long>(end));
    long position = 0;
    // The bytes already written that the next block's first blank may need
    // to be read (a control word before it), and the bytes held back for a
    // line break that the block's end cuts.
    std::string context, held;
    constexpr std::size_t kHeld = 16, kContext = 64;
    for (std::streamoff left = end; left > 0;) {
        const unsigned want = static_cast<unsigned>(std::min<std::streamoff>(left, kCopyBlock));
        const std::string block = StreamRead(body, position, want);
        // A read that brings nothing before the end is a damaged buffer: the
        // file would be short.
        if (block.empty())
            throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
        position += static_cast<long>(block.size());
        left -= static_cast<std::streamoff>(block.size());
        const std::string text = context + held + block;
        const std::size_t from = context.size();
        const std::size_t to = left > 0 ? std::max(from, text.size() - std::min(text.size(), kHeld)) : text.size();
        const std::string written = NarrowBlanksBeforeLineBreaks(text, from, to);
        file.Write(written.data(), static_cast<File::Size>(written.size()));
        const std::size_t keep = std::min(to, kContext);
        context = text.substr(to - keep, keep);
        held = text.substr(to);
    }
    SStreamReset(rtfBodyStream);
    if (run.useDiskBuf)
        rtfDiskBuf.Close();
    file.Close();
}

} // namespace VUD
} // namespace Corvanta
