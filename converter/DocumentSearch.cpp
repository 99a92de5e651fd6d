// Text search over the tokens layout analysis builds from the pages.

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/ProgressMonitor.h"

#include <locale>
#include <utility>

namespace Corvanta {
namespace VUD {

namespace {

// The separators of whole-word matching.
bool IsWordSeparator(wchar_t c)
{
    static const std::wstring separators = L" ,.:;<>{}[]()-";
    return separators.find(c) != std::wstring::npos;
}

// A token's UTF-16 text as wide characters, with the UTF-16 index each one
// starts at (a surrogate pair gives one character; a lone surrogate stays as
// it is).
void Widen(const std::u16string& text, std::wstring& wide, std::vector<std::size_t>& starts)
{
    wide.clear();
    starts.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        starts.push_back(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            wide.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            ++i;
        } else {
            wide.push_back(static_cast<wchar_t>(c));
        }
    }
}

// Appends to `hits` every occurrence of `text` in the text token, overlapping
// ones included, in order of position.
void FindInToken(const Token& token, const std::wstring& text, bool matchCase, bool wholeWords,
                 std::vector<Page::SearchPOI>& hits)
{
    std::wstring s;
    std::vector<std::size_t> starts;
    Widen(token.sText, s, starts);
    const std::size_t n = text.size();
    if (n == 0 || s.size() < n)
        return;
    const std::ctype<wchar_t>& facet = std::use_facet<std::ctype<wchar_t>>(std::locale());
    const auto equal = [&](wchar_t a, wchar_t b) { return matchCase ? a == b : facet.toupper(a) == facet.toupper(b); };
    // The x position of a UTF-16 index; the right edge past the last.
    const auto charX = [&token](std::size_t index) -> double {
        if (index < token.vCharX.size())
            return token.vCharX[index];
        return token.fXMax;
    };
    for (std::size_t p = 0; p + n <= s.size(); ++p) {
        std::size_t k = 0;
        while (k < n && equal(s[p + k], text[k]))
            ++k;
        if (k < n)
            continue;
        if (wholeWords && ((p > 0 && !IsWordSeparator(s[p - 1])) || (p + n < s.size() && !IsWordSeparator(s[p + n]))))
            continue;
        Page::SearchPOI hit;
        hit.Left = charX(starts[p]);
        hit.Right = p + n == s.size() ? token.fXMax : charX(starts[p + n]);
        hit.Top = token.fYTop;
        hit.Bottom = token.fYBottom;
        hits.push_back(hit);
    }
}

} // namespace

void Document::ResetSearch()
{
    SearchText.clear();
    SearchMatchCase = false;
    SearchWholeWords = false;
    SearchStartPage = 1;
    SearchHitIndex = 0;
    for (const Page::Ptr& page : Pages)
        if (page)
            page->ClearSearchPOIs();
}

int Document::GetProgressValue(PageNumber page) const
{
    long long value = static_cast<long long>(page) - static_cast<long long>(SearchStartPage) + 1;
    if (page < SearchStartPage)
        value += GetPagesNum();
    return static_cast<int>(value);
}

void Document::LoadPagePOIs(PageNumber page, const std::wstring& text, bool matchCase, bool wholeWords,
                            ProgressMonitor* monitor)
{
    if (page == 0 || page > GetPagesNum())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, page);
    const Page::Ptr target = GetPage(page);
    if (target->SearchPOIsLoaded)
        return;
    if (!Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);

    target->Flush(false, true);
    // The pass runs with default options and sees this page alone, wholly
    // selected; options, selection map and the page's tokens come back
    // however it ends.
    struct Restore {
        Document& document;
        Page& page;
        Options options;
        ~Restore()
        {
            page.Flush(false, true);
            document.ConvOptions = options;
        }
    } restore{*this, *target, ConvOptions};
    ConvOptions.Reset();

    ProgressMonitorWrapper progress(monitor, 0, 3, 0, ProgressMonitor::MSG_DEFAULT);
    Drawer->DrawThePage(page, Draw::TokensOnly, false, true, true, Options::FormConversionNothing, monitor);
    progress.SetProgress(1);

    Token* first = nullptr;
    Token* positioned = nullptr;
    {
        std::map<PageNumber, PageSelections> saved;
        saved.swap(Selections);
        struct RestoreSelections {
            std::map<PageNumber, PageSelections>& current;
            std::map<PageNumber, PageSelections>& saved;
            ~RestoreSelections() { current.swap(saved); }
        } restoreSelections{Selections, saved};
        Selections[page] = {Selection{0.0, static_cast<double>(target->GetPageLength(true)), 0.0,
                                      static_cast<double>(target->GetPageWidth(true))}};
        if (target->PageTokenizer) {
            target->PageTokenizer->CalculateConversion(false, false);
            positioned = target->PageTokenizer->CalculateTokenPositions(nullptr, false);
            // Read after the analysis, which may rebuild the main chain.
            first = target->PageTokenizer->pFirst;
        }
    }
    progress.SetProgress(2);

    std::vector<Page::SearchPOI> hits;
    for (const Token* token = positioned ? positioned : first; token; token = token->pNext)
        if (token->iType == Token::Text)
            FindInToken(*token, text, matchCase, wholeWords, hits);
    progress.SetProgress(3);
    target->SearchPOIs = std::move(hits);
    target->SearchPOIsLoaded = true;
}

bool Document::Search(PageNumber& page, const std::wstring& text, bool matchCase, bool wholeWords,
                      ProgressMonitor* monitor, double& left, double& top, double& right, double& bottom)
{
    if (text.empty())
        return false;
    const PageNumber count = GetPagesNum();
    if (page == 0 || page > count)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, page);

    const auto answer = [&](const Page::SearchPOI& hit) {
        left = hit.Left;
        top = hit.Top;
        right = hit.Right;
        bottom = hit.Bottom;
    };
    const auto next = [count](PageNumber p) { return p >= count ? 1 : p + 1; };

    // A failure leaves `page` as it was given, so that calling again with it
    // retries the page that failed instead of passing over it.
    const PageNumber given = page;
    const bool fresh = text != SearchText || matchCase != SearchMatchCase || wholeWords != SearchWholeWords;
    try {
        if (fresh) {
            ResetSearch();
            SearchStartPage = page;
            SearchText = text;
            SearchMatchCase = matchCase;
            SearchWholeWords = wholeWords;
            ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(count), 0,
                                            ProgressMonitor::MSG_DOCUMENT_ANALYSIS);
            do {
                LoadPagePOIs(page, text, matchCase, wholeWords, monitor);
                const Page::Ptr current = GetPage(page);
                if (!current->SearchPOIs.empty()) {
                    answer(current->SearchPOIs.front());
                    SearchHitIndex = 0;
                    return true;
                }
                page = next(page);
                progress.SetProgress(GetProgressValue(page));
            } while (page != SearchStartPage);
        } else {
            ++SearchHitIndex;
            const Page::Ptr current = GetPage(page);
            if (SearchHitIndex < current->SearchPOIs.size()) {
                answer(current->SearchPOIs[SearchHitIndex]);
                return true;
            }
            ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(count), GetProgressValue(page),
                                            ProgressMonitor::MSG_DOCUMENT_ANALYSIS);
            page = next(page);
            while (page != SearchStartPage) {
                LoadPagePOIs(page, text, matchCase, wholeWords, monitor);
                const Page::Ptr candidate = GetPage(page);
                if (!candidate->SearchPOIs.empty()) {
                    answer(candidate->SearchPOIs.front());
                    SearchHitIndex = 0;
                    return true;
                }
                page = next(page);
                progress.SetProgress(GetProgressValue(page));
            }
        }
    } catch (...) {
        page = given;
        // Before its first hit a search starts anew on the next call: one
        // continued behind the start page would never read that page.
        if (fresh)
            SearchText.clear();
        throw;
    }
    ResetSearch();
    return false;
}

} // namespace VUD
} // namespace Corvanta
