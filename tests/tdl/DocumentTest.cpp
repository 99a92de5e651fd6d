/*
 * Checks how Document turns the bytes of a text file into pages: decoding, line ends, tabs,
 * pagination, page widths, errors, locking and rendering. Most tests write bytes to a file in the
 * fixture's folder, open it through Open or OpenBytes and compare page texts or error codes with
 * literal values. Those values rest on the page geometry set in Open and on the fonts pinned in
 * SetUp, so a change to either shifts line counts, widths and pixel rows together.
 */
#include "textlayer/Document.h"
#include "textlayer/Error.h"
#include "textlayer/StringUtils.h"

#include "TdlTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace Corvanta {
namespace TDL {
namespace {

class TdlDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fonts must be pinned before a test opens a Document, since widths and pixel
        // positions depend on them. A skip in SetUp also keeps the test body from running.
        if (!TdlTest::PinFonts())
            GTEST_SKIP() << "the Debian fonts are missing";
    }

    std::wstring Write(const std::string& bytes, const std::string& name = "text.txt")
    {
        TdlTest::WriteBytes(m_Dir.File(name), bytes);
        return TdlTest::Wide(m_Dir.File(name));
    }

    // The settings both callers of the layer use.
    static std::unique_ptr<Document> Open(const std::wstring& path, std::size_t tabSize = 4, bool adjust = true,
                                          bool uniform = true, Point fontSize = 10)
    {
        // The margins of 36 leave 540 x 720 points of the 612 x 792 page. With no extra line
        // spacing a 10 point font fits 720 / 10 = 72 lines, the number the pagination tests count
        // on.
        return std::make_unique<Document>(path, "Courier New", tabSize, 612, 792, adjust, uniform, 36, 36, 36, 36, 0,
                                          fontSize);
    }

    std::unique_ptr<Document> OpenBytes(const std::string& bytes, std::size_t tabSize = 4)
    {
        return Open(Write(bytes), tabSize);
    }

    // The text of each page in order; page numbers start at 1, so a document without pages gives
    // an empty vector.
    static std::vector<U16String> Pages(Document& doc)
    {
        std::vector<U16String> pages;
        for (PageNo n = 1; n <= doc.GetPageCount(); ++n)
            pages.push_back(doc.GetContentOfPage(n));
        return pages;
    }

    // Each line, the last included, ends with a line feed, so the number of line feeds equals
    // `count`.
    static std::string Lines(int count)
    {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += "line " + std::to_string(i) + "\n";
        return text;
    }

    // Runs `f` and hands back the Error it throws. When nothing is thrown the result is a default
    // Error, so callers must compare its code with the one they expect. Exceptions of other types
    // pass through and fail the test.
    template <typename F> static Error ErrorOf(F f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e;
        }
        return Error();
    }

    TdlTest::TempDir m_Dir;
};

// Works on code units, so a supplementary character arrives as two surrogates and each is written
// in the chosen byte order. The byte order mark comes first.
std::string Encode16(const U16String& text, bool bigEndian)
{
    std::string out = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
    for (char16_t u : text) {
        const char hi = char(u >> 8), lo = char(u & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

std::string Encode32(const U32String& text, bool bigEndian)
{
    // The explicit length is needed because both marks contain zero bytes; without it the
    // big-endian one would end up empty.
    std::string out = bigEndian ? std::string("\x00\x00\xFE\xFF", 4) : std::string("\xFF\xFE\x00\x00", 4);
    for (char32_t c : text) {
        const char b[4] = {char(c >> 24), char((c >> 16) & 0xFF), char((c >> 8) & 0xFF), char(c & 0xFF)};
        out += bigEndian ? std::string(b, 4) : std::string{b[3], b[2], b[1], b[0]};
    }
    return out;
}

TEST_F(TdlDocument, EveryByteOrderMarkGivesTheSamePages)
{
    // Enough lines for three pages, with tabs, CR LF, a non-Latin and a
    // supplementary character, and no line end at the very end.
    U32String text;
    // Even lines end in LF and odd ones in CR LF. 150 lines and the final "last" make 151, which
    // fill pages of 72, 72 and 7 lines.
    for (int i = 0; i < 150; ++i)
        text += U"Zeile\t" + ToU32(ToU8(std::to_string(i))) + U" \u00E9\u4E2D\U0001F600" + (i % 2 ? U"\r\n" : U"\n");
    text += U"last";
    const U8String utf8 = ToU8(text);
    const std::string forms[] = {
        std::string("\xEF\xBB\xBF") + std::string(utf8.begin(), utf8.end()),
        Encode16(ToU16(text), false),
        Encode16(ToU16(text), true),
        Encode32(text, false),
        Encode32(text, true),
    };
    // Runs parallel to `forms`: entry i is the encoding expected for form i, so both lists must
    // keep the same order.
    const Document::Encoding encodings[] = {Document::EncodingUTF8, Document::EncodingUTF16LE,
                                            Document::EncodingUTF16BE, Document::EncodingUTF32LE,
                                            Document::EncodingUTF32BE};
    std::vector<U16String> reference;
    for (int i = 0; i < 5; ++i) {
        auto doc = Open(Write(forms[i], "form" + std::to_string(i)));
        EXPECT_EQ(doc->GetEncoding(), encodings[i]);
        const std::vector<U16String> pages = Pages(*doc);
        if (i == 0) {
            reference = pages;
            ASSERT_EQ(pages.size(), 3u);
            // The 16 units are "Zeile" (5), the tab as four spaces (4), "0" and a space (2), two
            // single-unit characters (2), a surrogate pair (2) and the line feed (1).
            EXPECT_EQ(pages[0].substr(0, 16), u"Zeile    0 \u00E9\u4E2D\U0001F600\n");
            // The last line had no line end in the file; the page text gets one all the same.
            EXPECT_EQ(pages[2].substr(pages[2].size() - 5), u"last\n");
            EXPECT_EQ(pages[0].find(u'\r'), U16String::npos);
        } else {
            EXPECT_EQ(pages, reference) << "form " << i;
        }
    }
}

TEST_F(TdlDocument, PaginationWithTheCallersSettings)
{
    struct Case {
        int lines;
        std::vector<std::size_t> linesPerPage;
    };
    // The counts sit on both sides of a page break: 72 lines fill one page without an empty second
    // one, and the 73rd starts a new page.
    const Case cases[] = {{1, {1}}, {72, {72}}, {73, {72, 1}}, {144, {72, 72}}, {145, {72, 72, 1}}};
    for (const Case& c : cases) {
        auto doc = OpenBytes(Lines(c.lines));
        // Must stop the test on a mismatch, because the loop below indexes linesPerPage by page
        // number.
        ASSERT_EQ(doc->GetPageCount(), c.linesPerPage.size()) << c.lines;
        for (PageNo n = 1; n <= doc->GetPageCount(); ++n) {
            const U16String& text = doc->GetContentOfPage(n);
            EXPECT_EQ(std::size_t(std::count(text.begin(), text.end(), u'\n')), c.linesPerPage[n - 1]);
            EXPECT_EQ(text.back(), u'\n');
            EXPECT_EQ(doc->GetPage(n)->GetPageNo(), n);
            EXPECT_EQ(doc->GetPage(n)->GetHeight(), 792);
        }
    }
    // Lines that cannot fit once: everything on one page.
    auto huge = Open(Write(Lines(200)), 4, true, true, 800);
    // A line of 800 points is taller than the 792 point page, so no page could hold even one; the
    // 200 lines stay together instead of being split for ever.
    EXPECT_EQ(huge->GetPageCount(), 1u);
}

TEST_F(TdlDocument, EmptyFilesHaveNoPages)
{
    for (const std::string& bytes : {std::string(), std::string("\xEF\xBB\xBF"), std::string("\xFF\xFE")}) {
        auto doc = OpenBytes(bytes);
        EXPECT_EQ(doc->GetPageCount(), 0u);
        const Error error = ErrorOf([&] { doc->GetPage(1); });
        EXPECT_EQ(error.Code(), ERR_OUT_OF_RANGE);
        // The first entry's `sec` is expected to hold the page number asked for.
        EXPECT_EQ(error.entries[0].sec, 1);
    }
}

TEST_F(TdlDocument, LineEndsAndTabs)
{
    struct Case {
        std::string bytes;
        std::size_t tabSize;
        U16String page;
    };
    // A CR directly before an LF belongs to the line end, a lone CR inside a line is kept, and CRs
    // at the end of the file are dropped. A tab becomes exactly tabSize spaces whatever its
    // column: "abc\tx" gets four, where a tab stop would give one. The last case passes its length
    // because the text contains a zero character, which must survive.
    const Case cases[] = {
        {"abc", 4, u"abc\n"},
        {"a\r\nb\nc", 4, u"a\nb\nc\n"},
        {"a\rb\n", 4, u"a\rb\n"},
        {"a\r", 4, u"a\n"},
        {"a\r\r", 4, u"a\n"},
        {"\tx", 4, u"    x\n"},
        {"abc\tx", 4, u"abc    x\n"},
        {"a\tb", 0, u"ab\n"},
        {"\t", Document::kMaxTabSize, U16String(Document::kMaxTabSize, u' ') + u"\n"},
        {std::string("a\0b\n", 4), 4, U16String(u"a\0b\n", 4)},
    };
    for (const Case& c : cases) {
        auto doc = OpenBytes(c.bytes, c.tabSize);
        ASSERT_EQ(doc->GetPageCount(), 1u) << c.bytes;
        EXPECT_EQ(doc->GetContentOfPage(1), c.page) << c.bytes;
    }
}

// Every tab of a file costs tabSize units in memory: a size beyond the bound
// is refused before the file is read, instead of multiplying a small file of
// tabs into gigabytes.
TEST_F(TdlDocument, TabSizeIsBounded)
{
    const std::wstring path = Write(std::string(1000, '\t'));
    // One size just past the bound, one far too large to allocate for 1000 tabs, and one whose
    // product with 1000 would wrap round in std::size_t.
    for (const std::size_t tabSize : {Document::kMaxTabSize + 1, std::size_t(1) << 40, SIZE_MAX})
        EXPECT_EQ(ErrorOf([&] { Open(path, tabSize); }).Code(), ERR_WRONG_PARAM) << tabSize;
}

TEST_F(TdlDocument, CarriageReturnLineFeedAcrossReadBlocks)
{
    // The CR ends one 32,768-byte block, the LF begins the next.
    std::string bytes(32767, 'x');
    bytes += "\r\nnext\n";
    auto doc = OpenBytes(bytes);
    const U16String& text = doc->GetContentOfPage(1);
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 2);
    EXPECT_EQ(text.find(u'\r'), U16String::npos);
    // The line feed right after 32,767 letters shows that nothing was lost or added where the
    // blocks meet.
    EXPECT_EQ(text.substr(32767), u"\nnext\n");
}

TEST_F(TdlDocument, ByteOrderMarks)
{
    struct Case {
        std::string bytes;
        Document::Encoding encoding;
        U16String page;
    };
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one has to
    // be recognised first; the first two cases tell them apart. Two bytes of the UTF-8 mark are no
    // mark: they stay in the text and the file is read as locale text.
    const Case cases[] = {
        {std::string("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8), Document::EncodingUTF32LE, u"A\n"},
        {std::string("\xFF\xFE\x41\x00", 4), Document::EncodingUTF16LE, u"A\n"},
        {std::string("\xFE\xFF\x00\x41\x00", 5), Document::EncodingUTF16BE, u"A\n"}, // odd byte lost
        {"\xEF\xBB\xBF\x41", Document::EncodingUTF8, u"A\n"},
        {"\xEF\xBB\x41", Document::EncodingLocale, U16String{0xEF, 0xBB, u'A', u'\n'}},
        {"AB", Document::EncodingLocale, u"AB\n"},
    };
    for (const Case& c : cases) {
        auto doc = OpenBytes(c.bytes);
        EXPECT_EQ(doc->GetEncoding(), c.encoding);
        ASSERT_EQ(doc->GetPageCount(), 1u);
        EXPECT_EQ(doc->GetContentOfPage(1), c.page);
    }
}

TEST_F(TdlDocument, IllegalTextFailsTheDocument)
{
    // In turn: C0 80, an overlong form that UTF-8 forbids; 0x110000, one past the last code point;
    // and D800, a surrogate, which UTF-32 may not hold. The first literal is split so that "ab"
    // and "c" are not read as further digits of the hexadecimal escapes before them.
    const std::string bad[] = {
        "\xEF\xBB\xBF"
        "ab\xC0\x80"
        "c\n",
        std::string("\xFF\xFE\x00\x00\x00\x00\x11\x00", 8),
        std::string("\xFF\xFE\x00\x00\x00\xD8\x00\x00", 8),
    };
    for (const std::string& bytes : bad)
        EXPECT_EQ(ErrorOf([&] { OpenBytes(bytes); }).Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(ErrorOf([&] { Open(L""); }).Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(ErrorOf([&] { Open(TdlTest::Wide(m_Dir.File("missing"))); }).Code(), ERR_FILE_OPEN);
    EXPECT_EQ(ErrorOf([&] { Open(Write("x"), 4, true, true, -1); }).Code(), ERR_WRONG_PARAM);
    // A folder opens for reading but cannot be read: an error, not an empty document.
    EXPECT_EQ(ErrorOf([&] { Open(TdlTest::Wide(m_Dir.Path())); }).Code(), ERR_FILE_IO);
}

TEST_F(TdlDocument, UndecodableEightBitTextStillOpens)
{
    // Latin-1 text in a locale that cannot decode it.
    auto doc = OpenBytes("caf\xE9 \x80\n");
    // The fallback keeps E9 as U+00E9 but reads 80 as the euro sign U+20AC, as Windows-1252 does.
    EXPECT_EQ(doc->GetContentOfPage(1), (U16String{u'c', u'a', u'f', 0xE9, u' ', 0x20AC, u'\n'}));
}

TEST_F(TdlDocument, PageWidths)
{
    // One page of short lines, one whose widest line is 100 characters.
    std::string text = Lines(72) + std::string(100, 'W') + "\nshort\n";
    const std::wstring path = Write(text);
    // `fixed` keeps the given width, `each` widens just the pages that need it, and `uniform`
    // gives all pages the width of the widest.
    auto fixed = Open(path, 4, false, false);
    auto each = Open(path, 4, true, false);
    auto uniform = Open(path, 4, true, true);
    // GetWidth is for font size 1, hence the factor 10; 72 is the left and right margin together.
    const double wide = 100 * each->GetFont()->GetWidth('W') * 10 + 72;
    // Without this the wide line would fit the page and the checks below would prove nothing; it
    // takes a character wider than 0.54 of the font size.
    ASSERT_GT(wide, 612);
    for (PageNo n : {1u, 2u})
        EXPECT_EQ(fixed->GetPage(n)->GetWidth(), 612);
    EXPECT_EQ(each->GetPage(1)->GetWidth(), 612);
    EXPECT_DOUBLE_EQ(each->GetPage(2)->GetWidth(), wide);
    EXPECT_DOUBLE_EQ(each->GetAdjustedPageWidth(2), wide);
    EXPECT_EQ(each->GetAdjustedPageWidth(1), 612);
    EXPECT_DOUBLE_EQ(uniform->GetPage(1)->GetWidth(), wide);
    EXPECT_DOUBLE_EQ(uniform->GetPage(2)->GetWidth(), wide);

    EXPECT_EQ(uniform->GetFontSize(), 10);
    EXPECT_EQ(uniform->GetPageLeftMargin(), 36);
    EXPECT_EQ(uniform->GetLineSpacing(), 0);
    EXPECT_EQ(uniform->GetFont()->GetMatchedFontName(), "Liberation Mono");
}

TEST_F(TdlDocument, PageNumberErrors)
{
    auto doc = OpenBytes("a\n");
    // Page 0 is a wrong parameter to GetContentOfPage but out of range to GetPage and
    // GetAdjustedPageWidth.
    const Error content = ErrorOf([&] { doc->GetContentOfPage(0); });
    EXPECT_EQ(content.Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(content.entries[0].sec, 0);
    EXPECT_EQ(ErrorOf([&] { doc->GetPage(0); }).Code(), ERR_OUT_OF_RANGE);
    EXPECT_EQ(ErrorOf([&] { doc->GetAdjustedPageWidth(0); }).Code(), ERR_OUT_OF_RANGE);
    const Error beyond = ErrorOf([&] { doc->GetContentOfPage(2); });
    EXPECT_EQ(beyond.entries[0].sec, 2);
    EXPECT_EQ(Document::ByteOrderOfPlatform(), 7);
}

TEST_F(TdlDocument, TryLockAcrossThreads)
{
    auto doc = OpenBytes("a\n");
    doc->Lock();
    EXPECT_TRUE(doc->TryLock()); // recursive for the holder
    doc->Unlock();
    // The lock was taken twice and given back once, so it is still held. The attempt must come
    // from another thread, as the holder's own would succeed.
    EXPECT_FALSE(std::async(std::launch::async, [&] { return doc->TryLock(); }).get());
    doc->Unlock();
    bool taken = std::async(std::launch::async, [&] {
                     const bool ok = doc->TryLock();
                     // The thread that took the lock has to release it before it ends.
                     if (ok)
                         doc->Unlock();
                     return ok;
                 }).get();
    EXPECT_TRUE(taken);
}

TEST_F(TdlDocument, RenderedPagePutsItsLinesWhereTheGeometrySays)
{
    // Second page, first line: a baseline 46 points below the top.
    auto doc = OpenBytes(Lines(72) + "H\n");
    const Page::Ptr page = doc->GetPage(2);
    // Starts black, so rendering has to paint the background white too; pixels left untouched
    // would count as ink in the scan below.
    std::vector<uint8> pixels(612 * 3 * 792, 0);
    page->Render(PixArray(pixels.data(), 612, 792, ColorModelRGB, {}, PixArray::BitsPerComponent8,
                          PixArray::ColorComponentOrderDefault, 0),
                 0, 612, 0, 792, 0, 612, 0, 792, 0, BoxAdjustmentOutward, nullptr, 10, RenderingOptions(2.0));
    // Rows lie bottom-up: memory row 791 - r holds page row r.
    int lowestInkRow = 792, leftmost = 612;
    // The starting values 792 and 612 lie outside the page, so a page without ink fails the checks
    // instead of passing them.
    for (int r = 0; r < 792; ++r)
        for (int x = 0; x < 612; ++x)
            if (pixels[(791 - r) * 612 * 3 + x * 3] != 255) {
                lowestInkRow = std::min(lowestInkRow, r);
                leftmost = std::min(leftmost, x);
            }
    // The baseline is the top margin 36 plus one line of 10 below the top, and 792 - 46 = 746. "H"
    // has no part below the baseline, so its lowest ink lies in that row.
    EXPECT_EQ(lowestInkRow, 746);
    EXPECT_GE(leftmost, 36);
    EXPECT_LT(leftmost, 40);
}

} // namespace
} // namespace TDL
} // namespace Corvanta
