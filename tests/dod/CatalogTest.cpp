// The document catalog and the standard-fonts dictionary: what they read and
// write, what they keep as read, the errors that remain, loading the catalog
// alone through the typed document, and a catalog made up for one the file
// could not read, which no save writes.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_CorvStdFonts.h"
#include "DOD/IO/StringBuffer.h"

#include "DocumentTestFiles.h"
#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

class CatalogTest : public DocumentTest {};

TEST_F(CatalogTest, ReadAndWrittenInTableOrderKeepingWhatItDoesNotModel)
{
    EXPECT_EQ(Text(Dictionary_Catalog().SaveSerialize()), "<</Type/Catalog>>");
    Put(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    Put(5, "<< /Type /Action /S /JavaScript /JS (x) >>");
    Put(6, "[2 0 R /Fit]");
    Put(7, "<< /Type /Annot >>");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // Written in table order, /Type first (added when absent).
        {"<< /Private 1 /PageMode /UseOutlines /Pages 2 0 R /Version /1.7 >>",
         "<</Type/Catalog/Version/1.7/Pages 2 0 R/PageMode/UseOutlines/Private 1>>"},
        // Open action: a destination array, an action by reference (written
        // as that reference), neither form (kept).
        {"<< /Type /Catalog /Pages 2 0 R /OpenAction [2 0 R /Fit] >>",
         "<</Type/Catalog/Pages 2 0 R/OpenAction[2 0 R/Fit]>>"},
        {"<< /Pages 2 0 R /OpenAction 5 0 R >>", "<</Type/Catalog/Pages 2 0 R/OpenAction 5 0 R>>"},
        {"<< /Pages 2 0 R /OpenAction 6 0 R >>", "<</Type/Catalog/Pages 2 0 R/OpenAction 6 0 R>>"},
        {"<< /Pages 2 0 R /OpenAction 7 0 R >>", "<</Type/Catalog/Pages 2 0 R/OpenAction 7 0 R>>"},
        {"<< /Pages 2 0 R /OpenAction 99 0 R >>", "<</Type/Catalog/Pages 2 0 R/OpenAction 99 0 R>>"},
        // Kept as read: a "Version" string, layout and mode names outside
        // the table and the defaults' own names, an array or a number as
        // "Pages", a direct structure tree without its /Type, the keys of
        // later standards.
        {"<< /Version (1.7) /Pages 5 /PageLayout /SinglePage /PageMode /Custom >>",
         "<</Type/Catalog/Version(1.7)/Pages 5/PageLayout/SinglePage/PageMode/Custom>>"},
        {"<< /Pages [1 2] /PageLayout (OneColumn) /PageMode /UseNone /StructTreeRoot << /K [] >> >>",
         "<</Type/Catalog/Pages[1 2]/PageLayout(OneColumn)/PageMode/UseNone/StructTreeRoot<</K[]>>>>"},
        {"<< /Pages 2 0 R /Extensions << /ADBE << /BaseVersion /1.7 /ExtensionLevel 3 >> >> /AF [8 0 R] "
         "/DSS 9 0 R /PageLayout /TwoPageRight /CorvStdFonts << /Type /CorvStdFonts >> >>",
         "<</Type/Catalog/Pages 2 0 R/PageLayout/TwoPageRight/CorvStdFonts<</Type/CorvStdFonts>>"
         "/Extensions<</ADBE<</BaseVersion/1.7/ExtensionLevel 3>>>>/AF[8 0 R]/DSS 9 0 R>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Dictionary_Catalog catalog(Doc(), Parse(c.in));
        EXPECT_EQ(Text(catalog.SaveSerialize()), c.out);
        EXPECT_TRUE(RoundTrips<Dictionary_Catalog>(Doc(), Parse(c.in)));
    }

    Dictionary_Catalog read(Doc(), Parse("<< /Pages 2 0 R /PageLayout /TwoPageRight /PageMode /UseAttachments "
                                         "/OpenAction 5 0 R /Names 10 0 R >>"));
    EXPECT_EQ(read.m_PageLayout, Dictionary_Catalog::LAYOUT_TWO_PAGE_RIGHT);
    EXPECT_EQ(read.m_PageMode, Dictionary_Catalog::MODE_USE_ATTACHMENTS);
    EXPECT_TRUE(read.m_OpenActionDestination.IsEmpty());
    EXPECT_TRUE(read.m_OpenActionAction.IsIndirect());
    EXPECT_TRUE(read.m_Names.IsIndirect());
    // Back to the defaults: nothing written for them.
    read.m_PageLayout = Dictionary_Catalog::LAYOUT_SINGLE_PAGE;
    read.m_PageMode = Dictionary_Catalog::MODE_USE_NONE;
    EXPECT_EQ(Text(read.SaveSerialize()), "<</Type/Catalog/Pages 2 0 R/Names 10 0 R/OpenAction 5 0 R>>");
}

TEST_F(CatalogTest, ErrorsThatRemain)
{
    const struct {
        const char* in;
        ErrorCode code;
    } cases[] = {
        {"<< /Type /Pages /Pages 2 0 R >>", ERR_PDF_SYNTAX},
        {"<< /Type (Catalog) /Pages 2 0 R >>", ERR_PDF_SYNTAX},
        {"<< /Type /Catalog /Outlines 3 0 R >>", ERR_PDF_STRUCTURE},
        // A null value is no value: the reader drops the entry.
        {"<< /Type /Catalog /Pages null >>", ERR_PDF_STRUCTURE},
        {"[/Catalog]", ERR_PDF_SYNTAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CodeOf([&] { Dictionary_Catalog(Doc(), Parse(c.in)); }), c.code);
    }
    EXPECT_EQ(CodeOf([&] { Dictionary_Catalog(Doc(), Stream("<< /Type /Catalog /Pages 2 0 R >>", "x")); }),
              ERR_PDF_SYNTAX);
    EXPECT_TRUE(Dictionary_Catalog::Create(Doc(), Parse("<< /Type /Pages /Pages 2 0 R >>"), false).IsEmpty());
    EXPECT_FALSE(Dictionary_Catalog::Create(Doc(), Parse("<< /Pages 2 0 R >>"), false).IsEmpty());
    // A direct member damaged beyond reading is kept, not fatal.
    Dictionary_Catalog damaged(Doc(), Parse("<< /Pages << /Type /Pages /Kids [] /Count 0 >> /MarkInfo << /Marked (x) >> "
                                            "/Names << /Dests << /Names [(a) 5] >> >> /Collection << /Schema 5 >> >>"));
    EXPECT_TRUE(RoundTrips<Dictionary_Catalog>(Doc(), Parse("<< /Pages << /Type /Pages /Kids [] /Count 0 >> "
                                                            "/Names << /Dests << /Names [(a) 5] >> >> >>")));
    EXPECT_FALSE(damaged.m_Pages.IsEmpty());

    // "Pages" naming a stream: bound unread, a clean error where it is used.
    Put(9, Stream("<< /Type /Pages >>", "x"));
    m_document.reset();
    Dictionary_Catalog streamPages(Doc(), Parse("<< /Pages 9 0 R >>"));
    EXPECT_EQ(CodeOf([&] { streamPages.m_Pages->Unmodelled.Empty(); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(Text(streamPages.SaveSerialize()), "<</Type/Catalog/Pages 9 0 R>>");
}

TEST_F(CatalogTest, TheDocumentLoadsItsCatalogAloneAndKeepsItThroughASave)
{
    Put(1, "<< /Type /Catalog /Pages 2 0 R /Names 3 0 R /Outlines 4 0 R /OpenAction [2 0 R /Fit] /PageLabels 5 0 R "
           "/Private (kept) >>");
    Put(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    Put(3, "<< /EmbeddedFiles << >> >>");
    Put(4, "<< /Count 0 >>");
    Put(5, "<< /Nums [0 << /S /D >>] >>");
    m_engine->catalogNum = 1;
    m_engine->WriteFile();
    Document& doc = Doc();
    EXPECT_TRUE(doc.catalog.IsIndirect());
    EXPECT_EQ(doc.catalog->m_Pages.GetObjNum(), 2u);
    std::size_t loaded = 0;
    for (const auto& entry : doc.GetObjects())
        loaded += entry.GetRef() && entry.GetRef()->object ? 1 : 0;
    EXPECT_EQ(loaded, 1u);
    EXPECT_FALSE(doc.catalog->IsStandIn());

    doc.catalog.MarkModified();
    doc.catalog->m_PageMode = Dictionary_Catalog::MODE_USE_OUTLINES;
    doc.Save();
    m_document.reset();
    COS::ObjectPtr saved;
    ASSERT_FALSE(Doc().GetCOSObject(COS::Object(1, 0), saved).Failed());
    EXPECT_EQ(Text(saved), "<</Type/Catalog/Pages 2 0 R/PageLabels 5 0 R/Names 3 0 R/PageMode/UseOutlines/Outlines 4 0 "
                           "R/OpenAction[2 0 R/Fit]/Private(kept)>>");
}

TEST_F(CatalogTest, AMadeUpCatalogIsNeverWrittenBack)
{
    // The catalog does not parse: the file engine hands over its default.
    CorvantaTest::PdfBuilder b("1.3");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.Object(3, "<< /Producer (test) >>");
    b.ClassicXRef("/Size 4 /Root 1 0 R /Info 3 0 R");
    const std::string original = b.data;
    std::string bytes = original;
    IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
    FileEngine::Ptr engine = COSFileEngine::Open(stream, nullptr, 0, COS::Options());
    Document doc(engine, stream, nullptr, nullptr, 0);
    EXPECT_TRUE(doc.catalog->IsStandIn());
    EXPECT_TRUE(doc.catalog->m_Pages.IsEmpty());
    EXPECT_EQ(CodeOf([&] { doc.catalog->SaveSerialize(); }), ERR_PDF_OBJECT_DAMAGED);

    std::string target;
    EXPECT_EQ(CodeOf([&] { doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(target)); }), ERR_PDF_OBJECT_DAMAGED);
    doc.catalog.MarkModified();
    EXPECT_EQ(CodeOf([&] { doc.Save(); }), ERR_PDF_OBJECT_DAMAGED);
    EXPECT_EQ(bytes, original);
}

TEST_F(CatalogTest, StandardFontsBySlot)
{
    Put(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    const char* in = "<< /Type /CorvStdFonts /ZapfDingbats 7 0 R /Times-Roman 7 0 R /TimesRoman 7 0 R /Symbol 5 "
                     "/Courier << /Subtype /Type1 >> >>";
    Dictionary_CorvStdFonts fonts(Doc(), Parse(in));
    EXPECT_TRUE(fonts.Slot(0).IsIndirect());
    EXPECT_TRUE(fonts.Slot(13).IsIndirect());
    EXPECT_TRUE(fonts.Slot(12).IsEmpty());
    EXPECT_TRUE(fonts.Slot(8).IsEmpty());
    // What no slot takes follows the slots.
    EXPECT_EQ(Text(fonts.SaveSerialize()), "<</Type/CorvStdFonts/TimesRoman 7 0 R/ZapfDingbats 7 0 R/Times-Roman 7 0 R"
                                           "/Symbol 5/Courier<</Subtype/Type1>>>>");
    EXPECT_TRUE(RoundTrips<Dictionary_CorvStdFonts>(Doc(), Parse(in)));
    EXPECT_EQ(CodeOf([&] { fonts.Slot(14); }), ERR_OUT_OF_RANGE);

    // A new one as the access layer makes it, and a slot set by number.
    Dictionary_CorvStdFonts made;
    EXPECT_EQ(Text(made.SaveSerialize()), "<</Type/CorvStdFonts>>");
    Dictionary_FontPtr font(new Dictionary_Font);
    font->baseFont = Dictionary_CorvStdFonts::Standard(5).baseFont;
    made.Slot(5) = font;
    const COS::ObjectPtr written = made.SaveSerialize();
    ASSERT_TRUE(written->dictionary.Get("HelveticaBold"));
    EXPECT_EQ(Text(written->dictionary.Get("HelveticaBold")->dictionary.Get("BaseFont")), "/Helvetica-Bold");
    // Every slot's key is the one its member is read from.
    for (std::size_t i = 0; i < Dictionary_CorvStdFonts::kCount; ++i) {
        Dictionary_CorvStdFonts one(Doc(), Parse(std::string("<< /Type /CorvStdFonts /") +
                                                 Dictionary_CorvStdFonts::Standard(i).key + " 7 0 R >>"));
        EXPECT_TRUE(one.Slot(i).IsIndirect()) << i;
    }

    const struct {
        const char* in;
        ErrorCode code;
    } errors[] = {{"<< /TimesRoman 7 0 R >>", ERR_PDF_OBJECT_DAMAGED}, {"<< /Type /Font >>", ERR_PDF_SYNTAX}};
    for (const auto& e : errors) {
        EXPECT_EQ(CodeOf([&] { Dictionary_CorvStdFonts(Doc(), Parse(e.in)); }), e.code) << e.in;
        EXPECT_TRUE(Dictionary_CorvStdFonts::Create(Doc(), Parse(e.in), false).IsEmpty()) << e.in;
    }
}

} // namespace
} // namespace TypedValuesTest
