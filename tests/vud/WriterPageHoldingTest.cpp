// What the writers keep of a page once they have written it. While a page
// is drawn, the interpreter notes the baselines of its glyphs in each
// direction, which the automatic rotation weighs; a conversion that kept
// them on every page it had written held some 40 entries per page of text
// for the document's life, so that its memory grew with the page count.
// Every writer that draws the pages one after the other leaves no page
// holding them. (The OpenDocument text, PPTX and drawing writers draw every
// page of a shorter document in a first pass and keep the drawings until
// they have written the pages; they are not listed.) The fixture: twelve pages of a dozen lines each, made by the
// test.

#include "PDFSourceTestSupport.h"
#include "WordWriterFixture.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/GlyphObserver.h"
#include "converter/Page.h"
#include "converter/Util/TextHelpers.h"
#include "converter/input/PDF/Document.h"

#include "DOD/ADP/Document.h"
#include "DOD/ADP/StreamBase.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <minizip/unzip.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Corvanta;
using PDFSourceTest::PdfWriter;
using PDFSourceTest::TextAt;

// Fewer pages than the page workers take on: every page is drawn on the
// document the test looks at.
constexpr int kPages = 12;

std::string TwelvePages()
{
    std::vector<std::string> contents;
    for (int p = 1; p <= kPages; ++p) {
        std::string content;
        for (int line = 0; line < 12; ++line)
            content += TextAt(72, 720 - 18 * line,
                              "Line " + std::to_string(line + 1) + " of page " + std::to_string(p) + " in the text");
        contents.push_back(content);
    }
    return PDFSourceTest::PagesInStandardFont("Helvetica", contents);
}

// The typed objects of the document loaded now, streams left out: the
// library keeps a stream it has read (a page's content) until it swaps.
std::size_t LoadedBesideStreams(const DOD::ADP::Document& typed)
{
    std::size_t loaded = 0;
    for (const auto& entry : typed.GetObjects()) {
        const auto* record = entry.GetRef();
        if (record && record->object && !dynamic_cast<const DOD::ADP::StreamBase*>(record->object))
            ++loaded;
    }
    return loaded;
}

// Every member of the zip package at `path`, by name; empty when it cannot
// be read.
std::map<std::string, std::string> PackageMembers(const std::string& path)
{
    std::map<std::string, std::string> members;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return members;
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        std::string bytes(static_cast<std::size_t>(info.uncompressed_size), '\0');
        const int got = bytes.empty() ? 0 : unzReadCurrentFile(zip, &bytes[0], static_cast<unsigned>(bytes.size()));
        unzCloseCurrentFile(zip);
        if (got != static_cast<int>(bytes.size()))
            break;
        members[name] = bytes;
    }
    unzClose(zip);
    return members;
}

using Conversion = std::function<void(VUD::Document&, const std::wstring&)>;

struct Format {
    const char* name;
    const char* extension;
    Conversion convert;
};

// The writers by name, each with its output's extension and its entry
// point; `names` picks them, in that order.
std::vector<Format> Formats(std::initializer_list<const char*> names)
{
    static const std::vector<Format> all = {
        {"txt", "txt", [](VUD::Document& d, const std::wstring& out) { d.ConvertToText(out, nullptr); }},
        {"xml", "xml", [](VUD::Document& d, const std::wstring& out) { d.ConvertToXMLDocument(out, nullptr); }},
        {"html", "html", [](VUD::Document& d, const std::wstring& out) { d.ConvertToHTML(out, nullptr); }},
        {"rtf-simple", "rtf",
         [](VUD::Document& d, const std::wstring& out) { d.ConvertToRTF(out, nullptr, VUD::Document::RTF_Simple); }},
        {"rtf", "rtf",
         [](VUD::Document& d, const std::wstring& out) { d.ConvertToRTF(out, nullptr, VUD::Document::RTF_Standard); }},
        {"docx", "docx",
         [](VUD::Document& d, const std::wstring& out) {
             d.ConvertToMSWord2007(out, nullptr, VUD::Document::MSWord2007_Standard);
         }},
        {"odt", "odt", [](VUD::Document& d, const std::wstring& out) { d.ConvertToOOoWriter(out, nullptr); }},
        {"pptx", "pptx", [](VUD::Document& d, const std::wstring& out) { d.ConvertToMSPowerPoint2007(out, nullptr); }},
        {"odp", "odp", [](VUD::Document& d, const std::wstring& out) { d.ConvertToOOoImpress(out, nullptr); }},
        {"xlsx", "xlsx", [](VUD::Document& d, const std::wstring& out) { d.ConvertToMSExcel2007(out, nullptr); }},
        {"ods", "ods", [](VUD::Document& d, const std::wstring& out) { d.ConvertToOOoCalc(out, nullptr); }},
        {"csv", "csv", [](VUD::Document& d, const std::wstring& out) { d.ConvertToCSV(out, nullptr); }},
        {"xml2003", "xml", [](VUD::Document& d, const std::wstring& out) { d.ConvertToXMLSpreadsheet(out, nullptr); }},
        {"png", "png",
         [](VUD::Document& d, const std::wstring& out) {
             d.ConvertToImages(std::filesystem::path(out).parent_path().wstring(), L"page", nullptr,
                               VUD::PDF2Image::PNG, false, false, 36, 0, 0, 90, 0);
         }},
    };
    std::vector<Format> picked;
    for (const char* name : names) {
        const auto found = std::find_if(all.begin(), all.end(),
                                        [name](const Format& format) { return std::string(format.name) == name; });
        if (found == all.end())
            throw std::invalid_argument(std::string("no writer ") + name);
        picked.push_back(*found);
    }
    return picked;
}

// The pages whose glyphs went to a tokenizer while it watches.
class PagesDrawn : public VUD::GlyphObserver {
public:
    PagesDrawn() { VUD::Draw::SetGlyphObserver(this); }
    ~PagesDrawn() override { VUD::Draw::SetGlyphObserver(nullptr); }
    PagesDrawn(const PagesDrawn&) = delete;
    PagesDrawn& operator=(const PagesDrawn&) = delete;
    void OnTokenizerGlyph(VUD::PageNumber page, const VUD::TokenizerGlyph&) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        pages.insert(page);
    }
    std::set<VUD::PageNumber> pages;

private:
    std::mutex m_lock;
};

// The engine with the build's resources (the HTML script, the DOCX and
// PPTX templates), and a scratch folder.
class WriterPageHoldingTest : public ::testing::Test {
protected:
    VUDTest::StartedEngine engine{true};
    TestSupport::ScratchDir scratch;

    void SetUp() override
    {
        if (!engine.Started())
            GTEST_SKIP() << "the engine did not start";
    }

    // Converts `doc` as `format` into a scratch folder of its own, `name`;
    // false, with the failure added, where the conversion throws or writes
    // nothing there.
    bool ConvertInto(VUD::PDF::Document& doc, const Format& format, const std::string& name)
    {
        const std::filesystem::path folder = std::filesystem::path(scratch / name);
        std::filesystem::create_directories(folder);
        const std::string out = (folder / (std::string("out.") + format.extension)).string();
        try {
            format.convert(doc, VUDTest::StartedEngine::Wide(out));
        } catch (const VUD::Error& e) {
            ADD_FAILURE() << VUD::GetErrorCodeName(e.Code());
            return false;
        }
        EXPECT_FALSE(std::filesystem::is_empty(folder)) << name;
        return !std::filesystem::is_empty(folder);
    }
};

TEST_F(WriterPageHoldingTest, NoWrittenPageKeepsItsGlyphBaselines)
{
    const std::string pdf = scratch / "pages.pdf";
    TestSupport::WriteFile(pdf, TwelvePages());
    const std::vector<Format> formats =
        Formats({"txt", "xml", "html", "rtf-simple", "rtf", "docx", "odp", "xlsx", "ods", "csv", "xml2003"});
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        auto doc =
            std::make_unique<VUD::PDF::Document>(VUD::Options(), VUDTest::StartedEngine::Wide(pdf), false, nullptr, "");
        ASSERT_EQ(doc->GetPagesNum(), static_cast<VUD::PageNumber>(kPages));
        doc->SelectAllPages();
        const std::string out = scratch / (std::string(format.name) + "." + format.extension);
        PagesDrawn watch;
        try {
            format.convert(*doc, VUDTest::StartedEngine::Wide(out));
        } catch (const VUD::Error& e) {
            FAIL() << VUD::GetErrorCodeName(e.Code());
        }
        // A page the document let go holds nothing; one it keeps was drawn
        // by the writer, and let go of what only the drawing needed.
        std::size_t drawn = 0, holding = 0;
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n) {
            const VUD::Page::Ptr& page = doc->Pages[n - 1];
            if (!page)
                continue;
            drawn += page->GlyphsUpright > 0;
            for (const std::set<std::int32_t>& baselines : page->GlyphBaselines)
                holding += !baselines.empty();
        }
        EXPECT_EQ(watch.pages.size(), static_cast<std::size_t>(kPages));
        EXPECT_EQ(holding, 0u) << "of " << drawn << " pages drawn and kept";
    }
}

// Once a writer has written a page, the page lets go of what it read of the
// file to draw it (its dictionary, resources and their fonts): a document
// converted page after page would otherwise hold the typed objects of every
// page it has written. Left afterwards: what the open read, and what the
// pages share (the font).
TEST_F(WriterPageHoldingTest, NoWrittenPageKeepsWhatItReadOfTheFile)
{
    const std::string pdf = scratch / "pages.pdf";
    TestSupport::WriteFile(pdf, TwelvePages());
    const std::vector<Format> formats =
        Formats({"txt", "xml", "html", "rtf-simple", "rtf", "docx", "odt", "pptx", "odp", "png"});
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        auto doc =
            std::make_unique<VUD::PDF::Document>(VUD::Options(), VUDTest::StartedEngine::Wide(pdf), false, nullptr, "");
        ASSERT_EQ(doc->GetPagesNum(), static_cast<VUD::PageNumber>(kPages));
        doc->SelectAllPages();
        // What the open read: the catalog, the page tree and its pages.
        const std::size_t opened = LoadedBesideStreams(doc->GetCore()->TypedDocument);
        ASSERT_TRUE(ConvertInto(*doc, format, format.name));
        // Besides, what the pages share (the font); a page that kept what it
        // drew with holds its resources too, twelve more.
        EXPECT_LE(LoadedBesideStreams(doc->GetCore()->TypedDocument), opened + 2)
            << "typed objects loaded after the conversion, " << opened << " after the open";
    }
}

// The document a conversion opens from its file builds a page when the
// writer asks for it and lets it go once it is written: after the
// conversion no page of it is held built, where it held every page before.
// (The other writers keep the pages they have drawn.)
TEST_F(WriterPageHoldingTest, AWrittenPageIsLetGo)
{
    const std::string pdf = scratch / "pages.pdf";
    TestSupport::WriteFile(pdf, TwelvePages());
    for (const Format& format : Formats({"txt", "xml", "html", "rtf-simple", "rtf", "docx", "png"})) {
        SCOPED_TRACE(format.name);
        auto doc =
            std::make_unique<VUD::PDF::Document>(VUD::Options(), VUDTest::StartedEngine::Wide(pdf), false, nullptr, "");
        doc->SelectAllPages();
        ASSERT_TRUE(ConvertInto(*doc, format, "let-go-" + std::string(format.name)));
        const auto built = std::count_if(doc->Pages.begin(), doc->Pages.end(),
                                         [](const VUD::Page::Ptr& page) { return page != nullptr; });
        EXPECT_EQ(built, 0) << "pages held built after the conversion";
        // Built again when asked, each page is the page it was.
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n) {
            EXPECT_EQ(doc->GetPage(n)->GetPageWidth(true), 612u) << n;
            EXPECT_EQ(doc->GetPage(n)->GetPageLength(true), 792u) << n;
        }
    }
}

// The OpenDocument text writes its automatic styles before the body, but
// every page adds its own (a paragraph and a text style or more for each
// paragraph, a page layout, column sections): a long document keeps them in
// disk buffers beside the body, not in memory, and the package holds what it
// holds when they stay in memory.
TEST_F(WriterPageHoldingTest, TheOpenDocumentTextsStylesWaitOnDisk)
{
    if (!std::filesystem::exists(WordWriterTest::kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    WordWriterTest::Fixture f(VUD::PDF2Document::CT_ODT);
    VUD::PDF2Document& writer = *f.writer;
    writer.BufferODTStylesOnDisk();
    writer.iCurPageNo = 1;
    writer.AddOOParStyle("fo:margin-top=\"1.00pt\"", false);
    writer.InsertOOStyleProperties("fo:text-align=\"start\"", true);
    writer.AddOOTextStyle();
    writer.AddOOPageLayout(1, 612, 792);
    // Nothing of them in the memory streams...
    EXPECT_EQ(writer.odtStylesStream.tellp(), 0);
    EXPECT_EQ(writer.odtTextStylesStream.tellp(), 0);
    EXPECT_EQ(writer.odtAutoStylesStream.tellp(), 0);
    EXPECT_EQ(writer.odtSectionStylesStream.tellp(), 0);
    // ...all of them in the streams the writer writes them to.
    const auto text = [](std::iostream& stream) {
        const std::streamoff end = stream.tellp();
        return end > 0 ? VUD::StreamRead(stream, 0, static_cast<unsigned>(end)) : std::string();
    };
    const std::string paragraphs = text(writer.GetODTStylesStream());
    EXPECT_NE(paragraphs.find("style:name=\"P1_1\""), std::string::npos) << paragraphs;
    EXPECT_NE(paragraphs.find("fo:margin-top=\"1.00pt\" fo:text-align=\"start\""), std::string::npos) << paragraphs;
    EXPECT_NE(text(writer.GetODTTextStylesStream()).find("style:name=\"T1_1\""), std::string::npos);
    EXPECT_NE(text(writer.GetODTAutoStylesStream()).find("style:name=\"pm1\""), std::string::npos);
}

TEST_F(WriterPageHoldingTest, AnOpenDocumentTextWithItsStylesOnDiskIsTheOneWithThemInMemory)
{
    const std::string pdf = scratch / "pages.pdf";
    TestSupport::WriteFile(pdf, TwelvePages());
    std::map<std::string, std::string> packages[2];
    for (int disk = 0; disk < 2; ++disk) {
        auto doc =
            std::make_unique<VUD::PDF::Document>(VUD::Options(), VUDTest::StartedEngine::Wide(pdf), false, nullptr, "");
        // From one page on the body and the styles go to disk; the default
        // keeps twelve pages in memory.
        if (disk)
            doc->ConvOptions.SetNumOfPagesToUseDiskBuf(1);
        doc->SelectAllPages();
        const std::string out = scratch / (disk ? "disk.odt" : "memory.odt");
        try {
            doc->ConvertToOOoWriter(VUDTest::StartedEngine::Wide(out), nullptr);
        } catch (const VUD::Error& e) {
            FAIL() << VUD::GetErrorCodeName(e.Code());
        }
        packages[disk] = PackageMembers(out);
    }
    ASSERT_GT(packages[0].count("content.xml"), 0u);
    const std::string& content = packages[0]["content.xml"];
    EXPECT_NE(content.find("style:name=\"T12_1\""), std::string::npos);
    EXPECT_NE(content.find("Line 12 of page 12"), std::string::npos);
    EXPECT_EQ(packages[0].size(), packages[1].size());
    for (const auto& [name, bytes] : packages[0])
        EXPECT_TRUE(packages[1].count(name) && packages[1][name] == bytes) << name << " differs";
}

} // namespace
