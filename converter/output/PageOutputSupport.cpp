#include "converter/output/PageOutputSupport.h"

#include "converter/CharRemap.h"
#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Image/BufferPtr.h"
#include "converter/Image/EncodedOutput.h"
#include "converter/Image/ImageConverter.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/RightToLeftText.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/File.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/StringConv.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace Corvanta {
namespace VUD {

std::wstring GenerateBackgroundImageFilePath(const std::wstring& folder, unsigned int pageCount,
                                             unsigned int pageNumber)
{
    const std::size_t digits = std::to_wstring(pageCount).size();
    std::wstring number = std::to_wstring(pageNumber);
    if (number.size() < digits)
        number.insert(0, digits - number.size(), L'0');
    return folder + L"background" + number + L".jpg";
}

std::vector<std::vector<Token>> TurnedTextLines(const Document& doc, PageNumber page, const Tokenizer& tokenizer)
{
    std::vector<std::vector<Token>> lines;
    const auto entry = doc.Selections.find(page);
    if (entry == doc.Selections.end() || entry->second.empty())
        return lines;
    const Document::PageSelections& rects = entry->second;
    const auto selected = [&rects](const Token& t) {
        return std::any_of(rects.begin(), rects.end(), [&t](const Document::Selection& r) {
            return t.fXMin >= r.Left && t.fXMin <= r.Right && t.fYBottom >= r.Top && t.fYBottom <= r.Bottom;
        });
    };
    const Token* last = nullptr;
    for (const Token* t = tokenizer.pFirst; t; t = t->pNext) {
        if (!t->IsRotatedTextSetAside() || !selected(*t))
            continue;
        Token reading(*t);
        ArrangeRightToLeftText(reading);
        bool continues = false;
        if (last && std::abs(last->iRotation - t->iRotation) <= 1) {
            // The baseline runs along (cos a, -sin a) from the token's
            // origin, y growing downwards.
            const double a = last->iRotation * 3.14159265359 / 180.0;
            const double dx = static_cast<double>(t->fXMin) - last->fXMin;
            const double dy = static_cast<double>(t->fYBottom) - last->fYBottom;
            const double along = dx * std::cos(a) - dy * std::sin(a);
            const double across = dx * std::sin(a) + dy * std::cos(a);
            const double h = std::max(1.0, std::max(last->dFontSize, t->dFontSize));
            continues = along > 0.0 && std::fabs(across) < 0.3 * h;
        }
        if (!continues || lines.empty())
            lines.emplace_back();
        lines.back().push_back(std::move(reading));
        last = t;
    }
    return lines;
}

Options::FormConversionMethod PageWriterFormMethod(const Options& options)
{
    return options.GetFormConversionMethod1() == Options::FormConversionAppearance ||
                   (options.GetFormConversionMethod1() == Options::FormConversionControlTokens &&
                    options.GetFormConversionMethod2() == Options::FormConversionAppearance)
               ? Options::FormConversionAppearance
               : Options::FormConversionNothing;
}

void DrawSelectedPages(Document& doc, ProgressMonitor* monitor, Options::FormConversionMethod method)
{
    if (!doc.Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const unsigned int selected = doc.GetNumberOfSelectedPages();
    ProgressMonitorWrapper pass(selected > 1 ? monitor : nullptr, 0, static_cast<int>(selected), 0,
                                ProgressMonitor::MSG_PRE_CONVERSION);
    int i = 0;
    for (const auto& entry : doc.Selections) {
        doc.Drawer->DrawSelectedPage(entry.first, true, false, monitor, method);
        pass.SetProgress(i++);
    }
}

void DrawSelectedPageOnly(Document& doc, PageNumber page, ProgressMonitor* monitor,
                          Options::FormConversionMethod method)
{
    if (!doc.Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (!doc.Selections.count(page))
        return;
    doc.Drawer->DrawSelectedPage(page, true, false, monitor, method);
    doc.MarkAllSelectedTokens(page);
    if (const Page::Ptr drawn = doc.GetPage(page); drawn && drawn->PageTokenizer)
        UseFacesWithTheirLetters(doc, drawn->PageTokenizer->pFirst);
}

void UseFacesWithTheirLetters(Document& doc, Token* first)
{
    FontTrackers& fonts = doc.OutputFonts;
    for (Token* t = first; t; t = t->pNext) {
        if (t->vFontIds.size() != t->sText.size())
            continue;
        std::vector<FontID> ids(t->vFontIds.size());
        bool changed = false;
        for (std::size_t k = 0; k < t->sText.size(); ++k) {
            ids[k] = fonts.GetCoveringFontID(t->vFontIds[k], t->sText[k]);
            changed = changed || ids[k] != t->vFontIds[k];
        }
        if (!changed)
            continue;
        // The letters a token's face lacks take one face that has them all
        // where the letter-by-letter choice spread them over several: a
        // reader joins and spaces a word's letters within one face only.
        for (std::size_t k = 0; k < t->sText.size(); ++k) {
            const FontID source = t->vFontIds[k];
            if (ids[k] == source)
                continue;
            bool spread = false;
            for (std::size_t j = 0; j < t->sText.size() && !spread; ++j)
                spread = t->vFontIds[j] == source && ids[j] != source && ids[j] != ids[k];
            if (!spread)
                continue;
            std::u16string letters;
            for (std::size_t j = 0; j < t->sText.size(); ++j)
                if (t->vFontIds[j] == source)
                    letters += t->sText[j];
            const FontID word = fonts.GetWordCoveringFontID(source, letters);
            if (word == 0 || word == source)
                continue;
            for (std::size_t j = 0; j < t->sText.size(); ++j)
                if (t->vFontIds[j] == source && ids[j] != source)
                    ids[j] = word;
        }
        t->vFontIds.swap(ids);
        t->dLengthInWord = 0.0;
        t->uUniformFontId = t->vFontIds.empty() ? 0 : t->vFontIds.front();
        for (std::size_t k = 0; k < t->sText.size(); ++k)
            if (!IsSpace(t->sText[k]) && t->vFontIds[k] != t->vFontIds.front())
                t->uUniformFontId = 0;
    }
}

struct BodySpool::Store {
    TempFile file{L"spool", L".tmp", false, true};
};

BodySpool::BodySpool()
{
    InitStreamStdLocale(m_page);
}

BodySpool::~BodySpool() = default;

void BodySpool::Keep()
{
    std::string text = m_page.str();
    m_page.str("");
    if (text.empty())
        return;
    m_size += text.size();
    if (!m_store && m_memory.size() + text.size() <= kInMemory) {
        m_memory += text;
        return;
    }
    // The file takes 32-bit sizes: larger pieces go in parts.
    const auto write = [this](const std::string& piece) {
        const std::size_t kPart = std::size_t(1) << 30;
        for (std::size_t done = 0; done < piece.size(); done += kPart) {
            const std::size_t n = std::min(kPart, piece.size() - done);
            m_store->file.Write(piece.data() + done, static_cast<TempFile::Size>(n));
        }
    };
    if (!m_store) {
        // What memory held goes first, without a copy of it beside it.
        m_store = std::make_unique<Store>();
        write(m_memory);
        std::string().swap(m_memory);
    }
    write(text);
}

void BodySpool::CopyTo(const std::function<void(const char* bytes, std::size_t size)>& write)
{
    Keep();
    if (!m_store) {
        if (!m_memory.empty())
            write(m_memory.data(), m_memory.size());
        return;
    }
    m_store->file.Close();
    std::ifstream in(ToU8(m_store->file.GetFilePath()), std::ios::binary);
    if (!in.is_open())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO);
    std::vector<char> buffer(std::size_t(1) << 20);
    std::uint64_t copied = 0;
    while (copied < m_size) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0)
            break;
        write(buffer.data(), static_cast<std::size_t>(got));
        copied += static_cast<std::uint64_t>(got);
    }
    if (copied != m_size)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
}

UnmarkTokensOnExit::~UnmarkTokensOnExit()
{
    try {
        m_doc.UnMarkAllSelectedTokens();
    } catch (...) {
        // Clearing the marks throws nothing in practice; the conversion's own
        // result stands.
    }
}

void SaveCompanionJPEG(ImageConverter& image, const std::wstring& path, ImageQuality quality)
{
    // The savers never write over a file; one of an earlier conversion to
    // the same companion folder makes way for the new picture.
    if (::unlink(ToU8(path).c_str()) != 0 && errno != ENOENT)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
    image.SaveJPEG(path, quality);
}

bool RepeatedPictureJPEG::SameAsLast(const ImageConverter& image, ImageQuality quality) const
{
    if (!m_last || quality != m_quality || !image.IsLoaded() || !m_last->IsLoaded())
        return false;
    const ImageConverter& last = *m_last;
    if (image.GetBitsPerPixel() != last.GetBitsPerPixel() || image.GetWidth() != last.GetWidth() ||
        image.GetHeight() != last.GetHeight() || image.GetRowLength() != last.GetRowLength() || !image.GetPixels() ||
        !last.GetPixels())
        return false;
    const std::size_t size = image.GetRowLength() * image.GetHeight();
    return image.GetPixels() == last.GetPixels() || std::memcmp(image.GetPixels(), last.GetPixels(), size) == 0;
}

void RepeatedPictureJPEG::Save(const std::shared_ptr<ImageConverter>& image, const std::wstring& path,
                               ImageQuality quality)
{
    WritePictureFile(path, Encode(image, quality));
}

BufferPtr RepeatedPictureJPEG::Encode(const std::shared_ptr<ImageConverter>& image, ImageQuality quality)
{
    if (!image)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!SameAsLast(*image, quality)) {
        m_last.reset();
        m_bytes = BufferPtr();
        BufferPtr encoded;
        image->EncodeJPEG(encoded, quality);
        m_bytes = encoded;
        m_last = image;
        m_quality = quality;
    }
    return m_bytes;
}

void WritePictureFile(const std::wstring& path, const BufferPtr& bytes)
{
    if (::unlink(ToU8(path).c_str()) != 0 && errno != ENOENT)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
    WriteToNewFile(path, bytes.Data(), bytes.Size());
}

void WalkPageShapes(Iterator<ShapeRecords> from, const std::function<void(const Shape& line)>& line,
                    const std::function<void(const Shape& head, const std::vector<const Shape*>& vertices)>& polygon)
{
    const Shape* head = nullptr;
    std::vector<const Shape*> vertices;
    std::size_t count = 0;
    for (Iterator<ShapeRecords> it = from; !it.IsEndOrInvalid(); --it) {
        const Shape& s = *it;
        if (s.iType <= 0) {
            if (head)
                throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, s.iType);
            line(s);
        } else if (s.iType == 1) {
            if (head)
                throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, 1);
            // The count comes from the record: it is bounded by the records
            // the list holds before anything is reserved for it.
            if (s.uColor < 1 || s.uColor > it.GetContainer()->size())
                throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(s.uColor));
            head = &s;
            count = s.uColor;
            vertices.clear();
            vertices.reserve(count);
        } else {
            if (!head || vertices.size() >= count)
                throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, s.iType);
            vertices.push_back(&s);
            if (s.iType == 3) {
                if (vertices.size() != count)
                    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(vertices.size()));
                polygon(*head, vertices);
                head = nullptr;
                vertices.clear();
            }
        }
    }
    if (head)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(vertices.size()));
}

bool IsRectangle(int* x, int* y, int count)
{
    if (count <= 0 || !x || !y)
        return false;
    const int x0 = *std::min_element(x, x + count);
    const int x1 = *std::max_element(x, x + count);
    const int y0 = *std::min_element(y, y + count);
    const int y1 = *std::max_element(y, y + count);
    bool topLeft = false, topRight = false, bottomRight = false, bottomLeft = false;
    for (int i = 0; i < count; ++i) {
        const bool left = x[i] - x0 <= 1, right = x1 - x[i] <= 1;
        const bool top = y[i] - y0 <= 1, bottom = y1 - y[i] <= 1;
        topLeft = topLeft || (left && top);
        topRight = topRight || (right && top);
        bottomRight = bottomRight || (right && bottom);
        bottomLeft = bottomLeft || (left && bottom);
    }
    if (!topLeft || !topRight || !bottomRight || !bottomLeft)
        return false;
    for (int i = 0; i < count; ++i)
        if ((x[i] - x0 > 1 && x1 - x[i] > 1) || (y[i] - y0 > 1 && y1 - y[i] > 1))
            return false;
    x[0] = x0;
    x[1] = x1 - x0 + 1;
    y[0] = y0;
    y[1] = y1 - y0 + 1;
    return true;
}

namespace {

bool InColumnParagraphRun(const Token* t, int block)
{
    return t->bActive && t->iType == Token::Text && !t->bSetAside && !t->bInParagraph && t->bInColumnParagraph &&
           t->iBlock == block;
}

} // namespace

void BreakColumnParagraphs(Token* first, int column)
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Token* l1 = nullptr;
    Token* l2 = nullptr;
    int y1 = 0, y2 = 0;
    int previousGap = 100000;
    for (Token* t = first; t && InColumnParagraphRun(t, first->iBlock); t = t->pNext) {
        if (t->iColumn != column)
            continue;
        const int y = static_cast<int>(t->fYBottom);
        if (!l1) {
            l1 = t;
            y1 = y;
            continue;
        }
        if (!l2) {
            l2 = t;
            y2 = y;
            continue;
        }
        if (l2->dFontSize - t->dFontSize > 1.5)
            l2->bColParBreak = true;
        if (l2->uUniformFontId != 0 && t->uUniformFontId != 0 && l2->uUniformFontId != t->uUniformFontId)
            l2->bColParBreak = true;
        const double w2 = static_cast<double>(l2->fXMaxRaw) - l2->fXMin;
        const double wt = static_cast<double>(t->fXMaxRaw) - t->fXMin;
        if (0.75 * wt > w2)
            l2->bColParBreak = true;
        if (0.75 * w2 > wt)
            t->bColParBreak = true;
        const int gap = y2 - y1;
        if (gap > (y - y2) * 1.44 || gap > previousGap * 1.44)
            l1->bColParBreak = true;
        l1 = l2;
        l2 = t;
        y1 = y2;
        y2 = y;
        previousGap = gap;
    }
}

bool FontNameIsBold(const wchar_t* name)
{
    if (!name)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return std::wcsstr(name, L"Bold") != nullptr;
}

std::wstring FontNameStyle(const wchar_t* name)
{
    if (!name)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (std::wcsstr(name, L"Italic"))
        return L"italic";
    if (std::wcsstr(name, L"Oblique"))
        return L"oblique";
    return L"normal";
}

void AppendDrawnLeaders(Token* first)
{
    for (Token* t = first; t; t = t->pNext) {
        if (t->iType != Token::Text || t->sLeaderText.empty())
            continue;
        t->AppendDrawnLeader();
        // The token reaches as far as its characters now do.
        t->fXMax = t->fXMaxRaw = std::max({t->fXMax, t->fXMaxRaw, t->fDotsEndX});
        // A word drawn right after the last dot (LibreOffice sets a tab's
        // leader up to the page number) is one run of characters with the
        // leader, as the page shows it: it joins the token.
        Token* u = t->pNext;
        while (u && !u->bActive)
            u = u->pNext;
        const float height = t->fYBottom - t->fYTop;
        if (!u || u->iType != Token::Text || u->iRow != t->iRow || u->sText.empty() || u->iRotation != 0 ||
            u->fXMin < t->fDotsEndX - 0.1f * height || u->fXMin - t->fDotsEndX > 0.1f * height ||
            std::fabs(u->fYBottom - t->fYBottom) > 0.2f * height)
            continue;
        const std::size_t n = std::min({u->sText.size(), u->vFontIds.size(), u->vCharX.size()});
        for (std::size_t k = 0; k < n; ++k)
            t->PushBackChar(u->sText[k], u->vFontIds[k], u->vCharX[k], false);
        t->fXMax = t->fXMaxRaw = std::max({t->fXMax, t->fXMaxRaw, u->fXMax, u->fXMaxRaw});
        // Nothing of it is written again.
        u->sText.clear();
        u->vFontIds.clear();
        u->vCharX.clear();
        u->vCharInk.clear();
        u->bActive = false;
        u->bEmpty = true;
    }
}

namespace {

// Whether the character that unit i of `text` belongs to is a letter: a
// surrogate pair stands for its character (a mathematical letter is as much
// a letter as its twin in the basic plane), a lone half for none.
bool IsLetterAt(const std::u16string& text, std::size_t i)
{
    const char32_t c = CodePointAt(text, i);
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return IsMathLetter(c) || CIsAlpha(static_cast<wint_t>(c)) != 0;
}

// Whether a word of `words` on the line at y, reaching from `left` to
// `right`, has a character (not its first) that starts at `x` with no blank
// before it, and `first` is one of its characters drawn at x: the
// characters at either side of x are one word. A word of another layer
// drawn over the place (a grid over its marks) holds other characters
// there.
bool JoinedAt(const std::vector<AssembledWord>& words, float y, float left, float right, float x, char16_t first)
{
    const auto from = std::lower_bound(words.begin(), words.end(), y - 0.5f,
                                       [](const AssembledWord& w, float v) { return w.fYBottom < v; });
    for (auto w = from; w != words.end() && w->fYBottom <= y + 0.5f; ++w) {
        if (!(w->fXMin <= left + 0.5f && w->fXMax >= right - 0.5f))
            continue;
        // The first character at x (not the word's first) says whether the
        // word is joined there: a blank before it settles the word at once,
        // and a joined one as soon as a character at x is `first`.
        int joined = -1;
        bool same = false;
        // The characters before `k` all start 0.3 or more left of x.
        const std::size_t n = std::min(w->sText.size(), w->vCharX.size());
        std::size_t k = 0;
        if (w->vReach.size() == w->vCharX.size())
            k = static_cast<std::size_t>(
                std::partition_point(w->vReach.begin(), w->vReach.begin() + static_cast<std::ptrdiff_t>(n),
                                     [x](float most) { return most <= x && x - most >= 0.3f; }) -
                w->vReach.begin());
        for (; k < n; ++k) {
            if (!(std::fabs(w->vCharX[k] - x) < 0.3f))
                continue;
            if (k > 0 && joined < 0) {
                joined = w->sText[k] != u' ' && w->sText[k - 1] != u' ' ? 1 : 0;
                if (joined == 0)
                    break;
            }
            same = same || w->sText[k] == first;
            if (joined == 1 && same)
                return true;
        }
    }
    return false;
}

} // namespace

std::vector<AssembledWord> AssembledWords(const Token* first)
{
    std::vector<AssembledWord> words;
    for (const Token* t = first; t; t = t->pNext)
        if (t->bActive && t->iType == Token::Text && t->iRotation == 0 && t->sText.size() > 1 &&
            t->vCharX.size() == t->sText.size()) {
            words.push_back({t->fYBottom, t->fXMin, t->fXMax, t->sText, t->vCharX, {}});
            std::vector<float>& reach = words.back().vReach;
            reach.reserve(t->vCharX.size());
            float most = -std::numeric_limits<float>::infinity();
            for (const float x : t->vCharX) {
                if (!std::isnan(x))
                    most = std::max(most, x);
                reach.push_back(most);
            }
        }
    std::sort(words.begin(), words.end(),
              [](const AssembledWord& a, const AssembledWord& b) { return a.fYBottom < b.fYBottom; });
    return words;
}

bool ContinuesWord(const Token& before, const Token& next, const std::vector<AssembledWord>& words)
{
    if (before.iType != Token::Text || next.iType != Token::Text || before.sText.empty() || next.sText.empty() ||
        !IsLetterAt(before.sText, before.sText.size() - 1) || !IsLetterAt(next.sText, 0) || before.iRotation != 0 ||
        next.iRotation != 0 || next.fXMin < before.fXMin || std::fabs(next.fYBottom - before.fYBottom) > 0.5f)
        return false;
    return JoinedAt(words, next.fYBottom, before.fXMin, next.fXMax, next.fXMin, next.sText[0]);
}

std::u16string WholeWordsText(const Token& token, const std::vector<AssembledWord>& words)
{
    const std::u16string& text = token.sText;
    if (token.iRotation != 0 || token.vCharX.size() != text.size() || text.find(u' ') == std::u16string::npos)
        return text;
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u' ' && i > 0 && IsLetterAt(text, i - 1)) {
            std::size_t end = i;
            while (end < text.size() && text[end] == u' ')
                ++end;
            if (end < text.size() && IsLetterAt(text, end)) {
                if (JoinedAt(words, token.fYBottom, token.vCharX[i - 1], token.vCharX[end], token.vCharX[end],
                             text[end])) {
                    i = end - 1;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

namespace {

// After `rest`, the rest of a word, has given `word` its characters: the
// dot leader after it follows the word now, and nothing of it is written
// again.
void UseUpRestOfWord(Token& word, Token& rest)
{
    if (word.sLeaderText.empty() && !rest.sLeaderText.empty()) {
        word.sLeaderText = rest.sLeaderText;
        word.vLeaderX = rest.vLeaderX;
        word.vLeaderFontIds = rest.vLeaderFontIds;
        word.fDotsEndX = rest.fDotsEndX;
    }
    rest.vCharInk.clear();
    rest.bActive = false;
    rest.bEmpty = true;
}

} // namespace

void RejoinCutWords(Token* first, const std::vector<AssembledWord>& words)
{
    for (Token* t = first; t; t = t->pNext) {
        if (!t->bActive || t->iType != Token::Text || t->vFontIds.size() != t->sText.size() ||
            t->vCharX.size() != t->sText.size())
            continue;
        for (;;) {
            Token* u = t->pNext;
            while (u && !u->bActive)
                u = u->pNext;
            if (!u || !ContinuesWord(*t, *u, words))
                break;
            const std::size_t n = std::min({u->sText.size(), u->vFontIds.size(), u->vCharX.size()});
            for (std::size_t k = 0; k < n; ++k)
                t->PushBackChar(u->sText[k], u->vFontIds[k], u->vCharX[k], false);
            t->fXMax = t->fXMaxRaw = std::max({t->fXMax, t->fXMaxRaw, u->fXMax, u->fXMaxRaw});
            t->fXMaxClosed = std::max(t->fXMaxClosed, t->fXMax);
            u->sText.clear();
            u->vFontIds.clear();
            u->vCharX.clear();
            UseUpRestOfWord(*t, *u);
        }
    }
}

namespace {

bool IsHyphen(char16_t c)
{
    return c == u'-' || c == u'\u00AD' || c == u'\u2010';
}

// Whether `c` is a lowercase letter of the Latin, Greek or Cyrillic
// alphabets (the classification of the C library answers for ASCII only in
// the "C" locale the engine runs in).
bool IsLowercaseLetter(char16_t c)
{
    if (c < 0x80)
        return c >= u'a' && c <= u'z';
    if (c >= 0xDF && c <= 0xFF)
        return c != 0xF7;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capitals and small letters, the small one
        // odd up to U+0137 and from U+014A, even between.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return c % 2 == 0;
        return c % 2 == 1 || c == 0x138 || c == 0x17F;
    }
    return (c >= 0x3AC && c <= 0x3CE) || (c >= 0x430 && c <= 0x45F);
}

bool IsWordLetter(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x386 && c <= 0x3FF) ||
           (c >= 0x400 && c <= 0x52F);
}

} // namespace

namespace {

// Joins the hyphenated word that `t` ends with and the token after it
// (JoinHyphenatedWords), `t`'s text ending on row `row` at `bottom`; true
// when that token is used up, its row and bottom then those of `t`'s end,
// so that `t` may end with a hyphen again (a word broken over three lines).
bool JoinHyphenatedWord(Token* t, std::int32_t& row, float& bottom)
{
    const std::size_t n = t->sText.size();
    if (!t->bActive || t->iType != Token::Text || t->iRotation != 0 || n < 3 || !IsHyphen(t->sText[n - 1]) ||
        !IsWordLetter(t->sText[n - 2]) || t->vFontIds.size() != n || t->vCharX.size() != n)
        return false;
    Token* u = t->pNext;
    while (u && !u->bActive)
        u = u->pNext;
    if (!u || u->iType != Token::Text || u->iRotation != 0 || u->sText.empty() || !IsLowercaseLetter(u->sText[0]) ||
        u->vFontIds.size() != u->sText.size() || u->vCharX.size() != u->sText.size())
        return false;
    // The next line of the same column, the line below (the layout may
    // start a paragraph there, a narrow column's lines each its own).
    const float height = std::max({t->fYBottom - t->fYTop, u->fYBottom - u->fYTop, 1.0f});
    if (u->iRow <= row || u->iColumn != t->iColumn || u->iColParCount != t->iColParCount ||
        u->iColParColumn != t->iColParColumn || u->fYBottom <= bottom || u->fYBottom - bottom > 2.5f * height ||
        u->fXMin >= t->fXMax)
        return false;
    std::size_t end = 0;
    while (end < u->sText.size() && u->sText[end] != u' ')
        ++end;
    // The rest of the word follows the first part on its line.
    const float hyphenX = t->vCharX.back();
    t->RemoveLastChar();
    const float shift = hyphenX - u->vCharX[0];
    const float rest = end < u->sText.size() ? u->vCharX[end] : u->fXMax;
    for (std::size_t k = 0; k < end; ++k)
        t->PushBackChar(u->sText[k], u->vFontIds[k], u->vCharX[k] + shift, false);
    t->fXMax = t->fXMaxRaw = t->fXMaxClosed = rest + shift;
    for (std::size_t k = 0; k < end; ++k)
        u->RemoveFirstChar();
    while (!u->sText.empty() && u->sText[0] == u' ')
        u->RemoveFirstChar();
    if (!u->sText.empty()) {
        u->fXMin = u->vCharX[0];
        return false;
    }
    UseUpRestOfWord(*t, *u);
    row = u->iRow;
    bottom = u->fYBottom;
    return true;
}

} // namespace

void JoinHyphenatedWords(Token* first)
{
    for (Token* t = first; t; t = t->pNext) {
        std::int32_t row = t->iRow;
        float bottom = t->fYBottom;
        while (JoinHyphenatedWord(t, row, bottom)) {
        }
    }
}

bool StartsOverLastIndex(const Token& t, const Token& next)
{
    if (t.sText.empty() || t.vCharX.size() != t.sText.size() || next.sText.empty())
        return false;
    const auto last = static_cast<std::int32_t>(t.sText.size() - 1);
    bool index = false;
    for (const Token::SubSupScript& r : t.vSubSupScripts)
        index = index || (r.iFirst <= last && last <= r.iLast);
    return index && next.fXMin <= t.vCharX.back() + 0.01f;
}

bool StartsOverToken(const Token& t, const Token& next)
{
    if (t.sText.empty() || next.sText.empty() || t.iRotation != 0 || next.iRotation != 0)
        return false;
    const double size = std::min(t.dFontSize, next.dFontSize);
    if (!(size > 0.0))
        return false;
    if (next.fXMin <= t.fXMin + 0.1 * size)
        return true;
    // Text of t's size drawn over its characters, up to its last one (marks
    // over some cells of a word), is no continuation of t, which would
    // start after it; a smaller sign over it (a mark, an index) is read
    // with it.
    if (std::fabs(t.dFontSize - next.dFontSize) >= 1.0 || t.vCharX.size() != t.sText.size())
        return false;
    std::size_t last = t.sText.size();
    while (last > 0 && t.sText[last - 1] == u' ')
        --last;
    return last > 0 && next.fXMin <= t.vCharX[last - 1] + 0.1 * size;
}

void SeparateStackedIndices(Token* first)
{
    for (Token* t = first; t; t = t->pNext) {
        const std::size_t n = t->sText.size();
        if (t->iType != Token::Text || t->vSubSupScripts.empty() || t->vCharX.size() != n ||
            t->vFontIds.size() != n)
            continue;
        std::vector<char> index(n, 0);
        for (const Token::SubSupScript& r : t->vSubSupScripts)
            for (std::int32_t i = std::max(r.iFirst, 0); i <= r.iLast && static_cast<std::size_t>(i) < n; ++i)
                index[static_cast<std::size_t>(i)] = 1;
        // The font of the token's own text, for the blanks set between the
        // indices; the index font when every character is an index.
        FontID base = 0;
        for (std::size_t i = 0; i < n && !base; ++i)
            if (!index[i] && t->sText[i] != u' ')
                base = t->vFontIds[i];
        // An index character drawn back at or left of the one before it
        // starts the second index of a stack; after the stack's last index
        // character the text goes on as a word of its own. A combining mark
        // shares its base's place and stays on it.
        std::vector<std::size_t> blanks;
        for (std::size_t i = 1; i < n; ++i) {
            if (!index[i] || !index[i - 1] || t->sText[i] == u' ' || t->sText[i - 1] == u' ' ||
                t->vCharX[i] > t->vCharX[i - 1] + 0.01f || IsCombiningMark(t->sText[i]))
                continue;
            blanks.push_back(i);
            std::size_t end = i;
            while (end < n && index[end] && t->sText[end] != u' ')
                ++end;
            if (end < n && t->sText[end] != u' ')
                blanks.push_back(end);
            i = end;
        }
        if (blanks.empty())
            continue;
        // Which characters are raised (1), lowered (0) or neither (-1). The
        // layout records an index that follows another directly as part of
        // the same range, so a stack's second index would take the first's
        // kind: two indices drawn one over the other are one raised and one
        // lowered, and the second takes the other kind.
        std::vector<int> kind(n, -1);
        for (const Token::SubSupScript& r : t->vSubSupScripts)
            for (std::int32_t i = std::max(r.iFirst, 0); i <= r.iLast && static_cast<std::size_t>(i) < n; ++i)
                kind[static_cast<std::size_t>(i)] = r.uKind == 1 ? 1 : 0;
        for (const std::size_t second : blanks) {
            if (!index[second] || kind[second] != kind[second - 1])
                continue;
            const int other = kind[second - 1] == 1 ? 0 : 1;
            for (std::size_t i = second; i < n && index[i] && t->sText[i] != u' '; ++i)
                kind[i] = other;
        }
        // From the last, so that the earlier places stay where they are.
        for (auto it = blanks.rbegin(); it != blanks.rend(); ++it) {
            const std::size_t at = *it;
            kind.insert(kind.begin() + static_cast<std::ptrdiff_t>(at), -1);
            t->InsertChar(at, u' ', base ? base : t->vFontIds[at - 1], t->vCharX[at]);
            const int links = t->GetLinkCount();
            for (int l = 0; l < links; ++l) {
                Token::HyperLink& link = t->aLinks[static_cast<std::size_t>(l)];
                if (link.iFirst > static_cast<std::int32_t>(at))
                    ++link.iFirst;
                if (link.iLast > static_cast<std::int32_t>(at))
                    ++link.iLast;
            }
        }
        // The ranges again from the kinds: each index a range of its own
        // kind, no blank inside one.
        t->vSubSupScripts.clear();
        for (std::size_t i = 0; i < kind.size();) {
            std::size_t end = i;
            while (end + 1 < kind.size() && kind[end + 1] == kind[i])
                ++end;
            if (kind[i] >= 0) {
                Token::SubSupScript range;
                range.iFirst = static_cast<std::int32_t>(i);
                range.iLast = static_cast<std::int32_t>(end);
                range.uKind = static_cast<std::uint8_t>(kind[i]);
                t->vSubSupScripts.push_back(range);
            }
            i = end + 1;
        }
    }
}

PagesFittedWithin::PagesFittedWithin(Document& doc, double largest) : m_doc(doc)
{
    if (doc.IsCustSpreadsheetModeEnabled() || !(largest >= 1.0))
        return;
    try {
        for (auto& entry : doc.Selections) {
            const Page::Ptr page = doc.GetPage(entry.first);
            if (!page)
                continue;
            const double side = std::max(page->GetPageWidth(false), page->GetPageLength(false));
            if (side <= largest)
                continue;
            const double scale = largest / side;
            Scaled saved{entry.first, {}};
            for (const Document::Selection& r : entry.second)
                saved.rects.insert(saved.rects.end(), {r.Top, r.Bottom, r.Left, r.Right});
            if (!page->SetOutputScale(scale))
                continue;
            m_scaled.push_back(std::move(saved));
            for (Document::Selection& r : entry.second) {
                r.Top *= scale;
                r.Bottom *= scale;
                r.Left *= scale;
                r.Right *= scale;
            }
        }
    } catch (...) {
        Restore();
        throw;
    }
}

PagesFittedWithin::~PagesFittedWithin()
{
    Restore();
}

void PagesFittedWithin::Restore() noexcept
{
    for (const Scaled& saved : m_scaled) {
        try {
            if (const Page::Ptr page = m_doc.GetPage(saved.page))
                page->SetOutputScale(1.0);
            const auto entry = m_doc.Selections.find(saved.page);
            if (entry != m_doc.Selections.end()) {
                Document::PageSelections rects;
                for (std::size_t i = 0; i + 3 < saved.rects.size(); i += 4)
                    rects.push_back({saved.rects[i], saved.rects[i + 1], saved.rects[i + 2], saved.rects[i + 3]});
                entry->second = std::move(rects);
            }
        } catch (...) {
            // The page keeps its scale; nothing is left to report it to.
        }
    }
    m_scaled.clear();
}

} // namespace VUD
} // namespace Corvanta
