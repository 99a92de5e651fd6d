#include "converter/output/PDF2Text.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/OCR.h"
#include "converter/Layout/RightToLeftText.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/PageParallel.h"
#include "converter/OutputStaging.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"
#include "converter/output/PageOutputSupport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwctype>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// UTF-16 token text as wide text; a surrogate without its partner becomes
// U+FFFD, so that one damaged character does not fail the page.
std::wstring TokenText(const std::u16string& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00)));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(L'\xFFFD');
        } else {
            out.push_back(static_cast<wchar_t>(c));
        }
    }
    return out;
}

// A Unicode scalar value for every wide character: surrogates and values
// beyond U+10FFFF become U+FFFD.
char32_t Scalar(wchar_t w)
{
    const auto c = static_cast<std::uint32_t>(w);
    return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? 0xFFFD : c;
}

std::string EncodeUTF8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        const char32_t c = Scalar(w);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string EncodeUTF16(const std::wstring& text, bool bigEndian)
{
    std::string out;
    out.reserve(text.size() * 2);
    const auto unit = [&](std::uint32_t u) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    };
    for (wchar_t w : text) {
        const char32_t c = Scalar(w);
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// Whether `next` goes on the line right after `before` as the glyph
// assembly read them: both are pieces of one of its words, one blank apart
// there (a word space or a thin one), which the layout cut into two
// columns. A gap of several blanks is a column's own.
bool OneBlankApartInWord(const Token& before, const Token& next, const std::vector<AssembledWord>& words)
{
    if (before.iRotation != 0 || next.iRotation != 0 || before.sText.empty() || next.sText.empty() ||
        before.vCharX.size() != before.sText.size() || next.vCharX.size() != next.sText.size())
        return false;
    std::size_t last = before.sText.size();
    while (last > 0 && before.sText[last - 1] == u' ')
        --last;
    if (last == 0 || next.sText[0] == u' ')
        return false;
    const char16_t end = before.sText[last - 1];
    const float endX = before.vCharX[last - 1];
    const auto from = std::lower_bound(words.begin(), words.end(), next.fYBottom - 0.5f,
                                       [](const AssembledWord& w, float v) { return w.fYBottom < v; });
    for (auto w = from; w != words.end() && w->fYBottom <= next.fYBottom + 0.5f; ++w) {
        if (!(w->fXMin <= before.fXMin + 0.5f && w->fXMax >= next.fXMin - 0.5f))
            continue;
        const std::size_t n = std::min(w->sText.size(), w->vCharX.size());
        for (std::size_t k = 2; k < n; ++k)
            if (w->sText[k] == next.sText[0] && std::fabs(w->vCharX[k] - next.vCharX[0]) < 0.3f &&
                w->sText[k - 1] == u' ' && w->sText[k - 2] == end && std::fabs(w->vCharX[k - 2] - endX) < 0.3f)
                return true;
    }
    return false;
}

} // namespace

PDF2Text::PDF2Text(const std::wstring& path, std::wstring& text, Document* doc, ProgressMonitor* monitor,
                   unsigned maxWorkers)
    : m_doc(doc), m_text(text)
{
    if (!doc)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    if (doc->Selections.empty())
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    RefuseSourceOutputs(*doc, OutputFormat::Text, path);
    switch (doc->ConvOptions.GetConv2TextNewLineFormat()) {
    case Options::Conv2TextNewLineDefault:
    case Options::Conv2TextNewLineLF:
        m_newLine = L"\n";
        break;
    case Options::Conv2TextNewLineCRLF:
        m_newLine = L"\r\n";
        break;
    default:
        break;
    }
    if (!path.empty()) {
        if (FileDirExists(path))
            throw Error(ERR_FILE_SAVE, CORVANTA_HERE);
        m_file = std::make_shared<File>(path, true, false, true, true);
    }
    Convert(path, monitor, maxWorkers);
}

PDF2Text::~PDF2Text() = default;

void PDF2Text::Convert(const std::wstring& path, ProgressMonitor* monitor, unsigned maxWorkers)
{
    const UnmarkTokensOnExit unmark(*m_doc);
    ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(m_doc->GetNumberOfSelectedPages()), 0,
                                    ProgressMonitor::MSG_DEFAULT);
    if (!m_doc->Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    bool previousWrote = false;
    // A copy of the page numbers: drawing a page may not change the
    // selection, but the walk must not depend on it.
    std::vector<PageNumber> pages;
    for (const auto& entry : m_doc->Selections)
        pages.push_back(entry.first);
    PageParallel::Hooks hooks;
    hooks.makeResult = [] { return std::make_shared<PageText>(); };
    hooks.convertHere = [&](PageNumber number, ProgressMonitor* m, void* out) {
        ConvertPage(*m_doc, number, m, &progress, m_newLine, *static_cast<PageText*>(out));
    };
    const std::wstring newLine = m_newLine;
    hooks.makeWorker = [newLine](Document& doc) -> PageParallel::Convert {
        if (!doc.Drawer)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        return [&doc, newLine](PageNumber number, ProgressMonitor*, void* out) {
            ConvertPage(doc, number, nullptr, nullptr, newLine, *static_cast<PageText*>(out));
            doc.GetPage(number)->Flush(true, true);
            doc.GetPage(number)->Release();
        };
    };
    hooks.emit = [&](std::size_t, PageNumber, void* out) {
        const PageText& page = *static_cast<const PageText*>(out);
        // The break between pages comes before the page is drawn.
        if (previousWrote)
            WriteNewLines(2);
        for (const std::wstring& piece : page.pieces)
            Write(piece);
        previousWrote = page.wrote;
    };
    hooks.done = [&](std::size_t k, PageNumber number) {
        // A full disk shows here, page by page, not only at the close.
        if (m_file && std::fflush(m_file->GetHandle()) != 0)
            throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO, ToU8(path));
        progress.SetProgress(static_cast<int>(k));
        m_doc->GetPage(number)->Flush(true, true);
        m_doc->GetPage(number)->Release();
    };
    // Left to itself, the conversion is held to its peer's memory.
    if (maxWorkers == kDefaultWorkers)
        hooks.budget = PageParallel::TextBudget();
    PageParallel::Run(*m_doc, pages, maxWorkers, monitor, progress, hooks);
    WriteNewLines(1);
    if (m_file) {
        m_file->Close();
        m_file.reset();
    }
}

void PDF2Text::ConvertPage(Document& doc, PageNumber number, ProgressMonitor* monitor,
                           ProgressMonitorWrapper* progress, const std::wstring& newLine, PageText& out)
{
    const Page::Ptr page = doc.GetPage(number);
    doc.Drawer->DrawSelectedPage(number, true, false, monitor, Options::FormConversionMethod(1));
    doc.MarkAllSelectedTokens(number);
    if (progress && OCR::IsEngineAvailable() && page->IsForOCR())
        progress->SetMessage(ProgressMonitor::MSG_OCR);
    if (const std::shared_ptr<Tokenizer> tokenizer = page->PageTokenizer) {
        const std::vector<AssembledWord> words = AssembledWords(tokenizer->pFirst);
        tokenizer->CalculateConversion(false, false);
        tokenizer->CalculateTokenPositions(nullptr, false);
        Token* chain = tokenizer->ReadColumnParagraphsInOrder();
        RejoinCutWords(chain, words);
        if (!doc.ConvOptions.GetKeepHyphens())
            JoinHyphenatedWords(chain);
        AppendDrawnLeaders(chain);
        ArrangeRightToLeftTextOfChain(chain);
        SeparateStackedIndices(chain);
        out.wrote = WritePageTokens(chain, *tokenizer, newLine, words, out);
        // Turned text has no place in the lines of the page: each of its
        // lines follows the page's own.
        for (const std::vector<Token>& line : TurnedTextLines(doc, number, *tokenizer)) {
            if (out.wrote)
                out.pieces.push_back(newLine);
            std::u16string text;
            for (const Token& token : line)
                text += (text.empty() ? u"" : u" ") + token.sText;
            out.pieces.push_back(TokenText(text));
            out.wrote = true;
        }
    }
}

bool PDF2Text::WritePageTokens(const Token* first, const Tokenizer& tokenizer, const std::wstring& newLine,
                               const std::vector<AssembledWord>& words, PageText& out)
{
    // Column starts, for each block of the page (a table, a paragraph)
    // within each run of lines read down the page (a column of an index
    // read after the one before it starts a run of its own) on its own: the
    // first column at 0, each further column three characters after the
    // widest entry of the one before it. Only the lines that go on into a
    // later column count for a column's width: a line of the first column
    // alone across the page (a heading over an index's columns) does not
    // push the columns beside it apart, and the columns of other blocks and
    // runs take no room.
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    std::map<const Token*, std::int32_t> runOf;
    {
        std::int32_t run = 0;
        bool any = false;
        std::int32_t row = 0;
        for (const Token* token = first; token; token = token->pNext) {
            if (!token->bActive || token->iType != Token::Text)
                continue;
            if (any && token->iRow < row)
                ++run;
            row = token->iRow;
            any = true;
            runOf[token] = run;
        }
    }
    const auto keyOf = [&](const Token* token, std::int32_t column) {
        return Key{runOf[token], token->iBlock, column};
    };
    std::map<Key, std::int32_t> lastColumnOfRow;
    for (const Token* token = first; token; token = token->pNext)
        if (token->bActive && token->iType == Token::Text) {
            std::int32_t& last = lastColumnOfRow[keyOf(token, token->iRow)];
            last = std::max(last, token->iColumn);
        }
    // Per run, block and column the width; every column of a block is
    // listed.
    std::map<Key, std::uint64_t> widths;
    for (const Token* token = first; token; token = token->pNext) {
        if (!token->bActive || token->iType != Token::Text || token->iColumn < 1)
            continue;
        std::uint64_t& width = widths[keyOf(token, token->iColumn)];
        // Pieces of a dot leader that the layout set into columns of their
        // own run on up to the next column's word as they are.
        const bool leader = token->sText.find_first_not_of(u". \u00B7\u2026") == std::u16string::npos;
        if (leader || lastColumnOfRow[keyOf(token, token->iRow)] <= token->iColumn)
            continue;
        // The width the layout gave the column, before any leader was
        // written out into its entries. Widths and positions count
        // characters, as the line is written: a character beyond U+FFFF
        // (two UTF-16 units) is one, a combining mark is one.
        const std::size_t c = static_cast<std::size_t>(token->iColumn);
        const std::uint64_t most = c < tokenizer.vColumnTextLength.size() ? tokenizer.vColumnTextLength[c] : 0;
        width = std::max<std::uint64_t>(width, std::min<std::uint64_t>(CharCount(token->sText), most));
    }
    std::map<Key, std::uint64_t> starts;
    {
        std::pair<std::int32_t, std::int32_t> group{0, 0};
        std::uint64_t next = 0;
        bool any = false;
        for (const auto& entry : widths) {
            const std::pair<std::int32_t, std::int32_t> here{std::get<0>(entry.first), std::get<1>(entry.first)};
            if (!any || here != group) {
                group = here;
                next = 0;
                any = true;
            }
            starts[entry.first] = next;
            next += entry.second + 3;
        }
    }
    const auto columnStart = [&](const Token& token) -> std::uint64_t {
        const auto found = starts.find(keyOf(&token, token.iColumn));
        return found == starts.end() ? 0 : found->second;
    };
    bool wrote = false;
    bool haveLine = false;
    std::int32_t line = 0;
    std::uint64_t position = 0;
    const Token* before = nullptr;
    for (const Token* token = first; token; token = token->pNext) {
        if (!token->bActive || token->iType != Token::Text)
            continue;
        if (haveLine && token->iRow != line) {
            out.pieces.push_back(newLine);
            position = 0;
            before = nullptr;
        }
        const std::uint64_t start = columnStart(*token);
        if (before && position > 0 && OneBlankApartInWord(*before, *token, words)) {
            // The blank inside the word stays one blank: the column start
            // is the rest of the line's.
            out.pieces.emplace_back(1, L' ');
            ++position;
        } else if (position < start) {
            out.pieces.emplace_back(static_cast<std::size_t>(start - position), L' ');
            position = start;
        } else if (position > 0) {
            // A word that reaches past the next column's start (its leader
            // written out) stays apart from that column's word.
            out.pieces.emplace_back(1, L' ');
            ++position;
        }
        out.pieces.push_back(TokenText(WholeWordsText(*token, words)));
        position += out.pieces.back().size();
        line = token->iRow;
        haveLine = true;
        wrote = true;
        before = token;
    }
    return wrote;
}

void PDF2Text::Write(const std::wstring& text)
{
    if (!m_file) {
        m_text += text;
        return;
    }
    std::string bytes;
    const char* mark = "";
    switch (m_doc->ConvOptions.GetConv2TextFileEncoding()) {
    case Options::Conv2TextASCII:
        WStrToStr(text, bytes, true);
        for (char& c : bytes)
            if (static_cast<unsigned char>(c) >= 128)
                c = '?';
        break;
    case Options::Conv2TextLocale:
        WStrToStr(text, bytes, true);
        break;
    case Options::Conv2TextUTF8:
        mark = "\xEF\xBB\xBF";
        bytes = EncodeUTF8(text);
        break;
    case Options::Conv2TextUTF16LE:
        mark = "\xFF\xFE";
        bytes = EncodeUTF16(text, false);
        break;
    case Options::Conv2TextUTF16BE:
        mark = "\xFE\xFF";
        bytes = EncodeUTF16(text, true);
        break;
    default:
        return;
    }
    if (!m_markWritten) {
        m_markWritten = true;
        WriteBytes(mark);
    }
    WriteBytes(bytes);
}

void PDF2Text::WriteBytes(const std::string& bytes)
{
    // File::Write takes 32-bit sizes: larger pieces go in parts.
    const std::size_t kPart = std::size_t(1) << 30;
    for (std::size_t done = 0; done < bytes.size(); done += kPart) {
        const std::size_t n = std::min(kPart, bytes.size() - done);
        m_file->Write(bytes.data() + done, static_cast<File::Size>(n));
    }
}

void PDF2Text::WriteNewLines(unsigned long count)
{
    std::wstring lines;
    for (unsigned long i = 0; i < count; ++i)
        lines += m_newLine;
    Write(lines);
}

} // namespace VUD
} // namespace Corvanta
