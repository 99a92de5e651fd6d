// Letting go of a finished page's typed objects: a reader walking many pages
// keeps a bounded number of objects loaded; what is changed, pinned or held
// by someone else stays; changes reach the saved file; an object read again
// after it went is the object it was, under the same references.

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Release.h"

#include "DocumentTestFiles.h"
#include "OpenedPdf.h"
#include "TypedTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TypedTest;

namespace {

using ADP::Dictionary_FontPtr;
using ADP::Dictionary_PagePtr;
using ADP::Dictionary_ResourcePtr;
using ADP::ReleaseUnchanged;

// A document of `pages` pages, as a PDF writer makes them: object 1 the
// catalog, 2 the page tree, 3 a font all pages share; then for each page its
// dictionary (direct media box), its own resource dictionary and its
// contents.
constexpr ObjectNumber kFont = 3;
ObjectNumber PageObject(unsigned page)
{
    return 4 + 3 * page;
}

std::string PagesFile(unsigned pages)
{
    CorvantaTest::PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (unsigned p = 0; p < pages; ++p)
        kids += std::to_string(PageObject(p)) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    pdf.Object(kFont, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (unsigned p = 0; p < pages; ++p) {
        const ObjectNumber n = PageObject(p);
        pdf.Object(n, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + std::to_string(n + 1) +
                          " 0 R /Contents " + std::to_string(n + 2) + " 0 R >>");
        pdf.Object(n + 1, "<< /Font << /F1 3 0 R >> /ProcSet [/PDF /Text] >>");
        pdf.Stream(n + 2, "", "BT /F1 12 Tf 72 720 Td (page " + std::to_string(p + 1) + ") Tj ET");
    }
    pdf.ClassicXRef("/Size " + std::to_string(PageObject(pages)) + " /Root 1 0 R");
    return pdf.data;
}

Dictionary_PagePtr Page(ADP::Document& doc, unsigned page)
{
    return doc.GetObjectPtr(std::make_shared<COS::Object>(PageObject(page), 0));
}

bool Loaded(const ADP::Memory::RefPtr& reference)
{
    return reference.GetRef()->object != nullptr;
}

// What a page reads as: its dictionary and its resources, written out.
std::string PageText(Dictionary_PagePtr& page)
{
    Dictionary_ResourcePtr resources = page->m_Resources;
    return Serialize(*page->SaveSerialize()) + " " + Serialize(*resources->SaveSerialize());
}

class ReleaseUnchangedTest : public LayerTest {};

TEST_F(ReleaseUnchangedTest, AReaderWalkingManyPagesKeepsABoundedNumberOfObjects)
{
    constexpr unsigned kPages = 300;
    TypedRoundTrip::OpenedPdf file(PagesFile(kPages));
    // Held for the whole walk, as a page list and a font cache hold them.
    std::vector<Dictionary_PagePtr> pages;
    for (unsigned p = 0; p < kPages; ++p)
        pages.push_back(Page(*file.doc, p));
    const Dictionary_FontPtr font = file.doc->GetObjectPtr(std::make_shared<COS::Object>(kFont, 0));

    std::size_t afterFirst = 0;
    for (unsigned p = 0; p < kPages; ++p) {
        Dictionary_ResourcePtr resources = pages[p]->m_Resources;
        ASSERT_EQ(resources->m_Font.Entries.count("F1"), 1u) << p;
        EXPECT_EQ(resources->m_Font.Entries.at("F1").GetRef(), font.GetRef());
        EXPECT_EQ(font->baseFont, "Helvetica");
        resources = Dictionary_ResourcePtr();
        // The page and its resources go; the font the cache holds stays.
        EXPECT_EQ(ReleaseUnchanged(pages[p]), 2u) << p;
        EXPECT_FALSE(Loaded(pages[p]));
        EXPECT_TRUE(Loaded(font));
        if (p == 0)
            afterFirst = ADP::CountLoaded(*file.doc);
        EXPECT_LE(ADP::CountLoaded(*file.doc), afterFirst) << p;
    }

    // The walk again: each page reads back as it read the first time.
    TypedRoundTrip::OpenedPdf fresh(PagesFile(kPages));
    for (unsigned p = 0; p < kPages; p += 37) {
        Dictionary_PagePtr once = Page(*fresh.doc, p);
        EXPECT_EQ(PageText(pages[p]), PageText(once)) << p;
        EXPECT_EQ(Dictionary_ResourcePtr(pages[p]->m_Resources)->m_Font.Entries.at("F1").GetRef(), font.GetRef());
    }
}

TEST_F(ReleaseUnchangedTest, ChangedPinnedAndSharedObjectsStayAndChangesAreSaved)
{
    enum Hold { NOTHING, PAGE_CHANGED, RESOURCES_CHANGED, PAGE_PINNED, BOX_HELD, RESOURCES_HELD };
    const struct {
        Hold hold;
        std::size_t released;
        bool pageGoes;
        bool resourcesGo;
    } cases[] = {
        {NOTHING, 2, true, true},
        // The changed page keeps its change, and with it its resources.
        {PAGE_CHANGED, 0, false, false},
        // The page goes, its changed resources stay.
        {RESOURCES_CHANGED, 1, true, false},
        {PAGE_PINNED, 0, false, false},
        // A part of the page held outside it: reading the page again would
        // give a new box while the holder keeps the old one.
        {BOX_HELD, 0, false, false},
        // Someone else holds the resources: only the page goes.
        {RESOURCES_HELD, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hold));
        TypedRoundTrip::OpenedPdf file(PagesFile(3));
        Dictionary_PagePtr page = Page(*file.doc, 1);
        Dictionary_ResourcePtr resources = page->m_Resources;
        ASSERT_FALSE(resources.IsEmpty());
        const std::string before = PageText(page);

        std::unique_ptr<ADP::Memory::AutoLockPtr> pin;
        ADP::RectanglePtr box;
        if (c.hold == PAGE_CHANGED) {
            page.MarkModified();
            page->m_Rotate = ADP::IntegerPtr(new ADP::Integer(90));
        } else if (c.hold == RESOURCES_CHANGED) {
            resources.MarkModified();
            resources->m_ProcSet.push_back("ImageB");
        } else if (c.hold == PAGE_PINNED) {
            pin.reset(new ADP::Memory::AutoLockPtr(page));
        } else if (c.hold == BOX_HELD) {
            box = page->m_MediaBox;
        }
        const std::string changed = PageText(page);
        if (c.hold != RESOURCES_HELD)
            resources = Dictionary_ResourcePtr();

        EXPECT_EQ(ReleaseUnchanged(page), c.released);
        EXPECT_EQ(Loaded(page), !c.pageGoes);
        const ADP::Memory::SwapableRef* resourcesRecord =
            file.doc->GetObjectPtr(PageObject(1) + 1, 0).GetRef();
        EXPECT_EQ(resourcesRecord->object != nullptr, !c.resourcesGo);
        EXPECT_EQ(resourcesRecord->modified, c.hold == RESOURCES_CHANGED);
        EXPECT_EQ(page.GetRef()->modified, c.hold == PAGE_CHANGED);
        // Read again (or still loaded): what it was just before.
        EXPECT_EQ(PageText(page), changed);
        if (c.hold == BOX_HELD) {
            EXPECT_EQ(box.GetRef(), ADP::RectanglePtr(page->m_MediaBox).GetRef());
        }
        pin.reset();

        file.doc->Save();
        TypedRoundTrip::OpenedPdf saved(file.bytes);
        Dictionary_PagePtr again = Page(*saved.doc, 1);
        EXPECT_EQ(PageText(again), changed);
        if (c.hold == PAGE_CHANGED || c.hold == RESOURCES_CHANGED) {
            EXPECT_NE(changed, before);
        } else {
            EXPECT_EQ(changed, before);
        }
    }
}

// A page's annotations in the shapes files hold them: "Annots" an object of
// its own or a direct array; links whose actions, destinations and border
// styles are direct dictionaries; a widget with its appearance, its
// appearance characteristics and its additional actions; a markup with its
// popup; a link with a "PA" action and quadrilaterals. Once a reader is done
// with the page, the annotations that were read with it go with it, and
// each reads back as it read before.
TEST_F(ReleaseUnchangedTest, APagesAnnotationsGoWithThePage)
{
    // Object 4 the page, 5 its contents, 6 an indirect "Annots"; the
    // annotations from 10 on, their streams from 30 on.
    const struct {
        const char* name;
        bool directAnnots;
        std::vector<std::string> annotations;
    } cases[] = {
        {"URI links",
         false,
         {"<< /Type /Annot /Subtype /Link /Rect [72 700 300 712] /Border [0 0 0] /BS << /W 1 /S /D /D [3 2] >>"
          " /A << /S /URI /URI (https://example.com/a) >> /P 4 0 R >>",
          "<< /Type /Annot /Subtype /Link /Rect [72 680 300 692] /C [0 0 1] /H /P"
          " /A << /S /URI /URI (https://example.com/b) /Next << /S /Named /N /NextPage >> >> >>"}},
        {"go-to links in a direct array",
         true,
         {"<< /Type /Annot /Subtype /Link /Rect [72 700 300 712] /A << /S /GoTo /D [4 0 R /XYZ 0 792 0] >> >>",
          "<< /Type /Annot /Subtype /Link /Rect [72 680 300 692] /Dest [4 0 R /Fit] >>"}},
        {"a widget",
         false,
         {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (value) /DA (/Helv 12 Tf 0 g) /F 4"
          " /Rect [72 600 300 620] /P 4 0 R /AP << /N 30 0 R /D << /On 30 0 R >> >>"
          " /MK << /BG [1 1 1] /BC [0 0 0] /CA (x) >> /AA << /K << /S /JavaScript /JS (1;) >> >>"
          " /BS << /W 2 /S /S >> >>"}},
        {"a markup with its popup",
         true,
         {"<< /Type /Annot /Subtype /Text /Rect [72 500 92 520] /Contents (a note) /T (author) /Popup 11 0 R"
          " /C [1 1 0] /CA 0.5 >>",
          "<< /Type /Annot /Subtype /Popup /Rect [100 400 300 500] /Parent 10 0 R /Open false >>"}},
        {"a link with PA and quadrilaterals",
         false,
         {"<< /Type /Annot /Subtype /Link /Rect [72 300 300 312] /QuadPoints [72 312 300 312 72 300 300 300]"
          " /PA << /S /URI /URI (https://example.com/pa) >> /A << /S /URI /URI (https://example.com/a) >> >>",
          "<< /Type /Annot /Subtype /Highlight /Rect [72 200 300 212] /QuadPoints [72 212 300 212 72 200 300 200]"
          " /C [1 1 0] /T (reader) >>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CorvantaTest::PdfBuilder pdf;
        pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        pdf.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
        std::string refs;
        for (std::size_t i = 0; i < c.annotations.size(); ++i)
            refs += std::to_string(10 + i) + " 0 R ";
        pdf.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Annots " +
                          (c.directAnnots ? "[" + refs + "]" : std::string("6 0 R")) + " >>");
        pdf.Stream(5, "", "BT ET");
        pdf.Object(6, "[" + refs + "]");
        for (std::size_t i = 0; i < c.annotations.size(); ++i)
            pdf.Object(static_cast<ObjectNumber>(10 + i), c.annotations[i]);
        pdf.Stream(30, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
        pdf.ClassicXRef("/Size 31 /Root 1 0 R");
        TypedRoundTrip::OpenedPdf file(pdf.data);

        // Every annotation read, as a converter reads the page's links and
        // widgets, and written out.
        const auto readAll = [&]() {
            Dictionary_PagePtr page = Page(*file.doc, 0);
            std::string text;
            const ADP::Dictionary_Page::Annotations::Ptr annots = page->m_Annots;
            EXPECT_FALSE(annots.IsEmpty());
            if (annots.IsEmpty())
                return std::make_pair(page, text);
            std::size_t read = 0;
            for (const auto& item : *annots.operator->()) {
                if (!item.Value1.IsEmpty()) {
                    text += Serialize(*item.Value1->SaveSerialize()) + "\n";
                    ++read;
                }
                if (!item.Value2.IsEmpty()) {
                    text += Serialize(*item.Value2->SaveSerialize()) + "\n";
                    ++read;
                    // A markup's popup is read through it.
                    const ADP::Dictionary_Annotation::Markup* markup = item.Value2->MarkupPart();
                    if (markup && !markup->m_Popup.IsEmpty())
                        text += Serialize(*markup->m_Popup->SaveSerialize()) + "\n";
                }
            }
            EXPECT_EQ(read, c.annotations.size());
            return std::make_pair(page, text);
        };
        auto [page, before] = readAll();
        EXPECT_EQ(ADP::CountLoadedAnnotations(*file.doc), c.annotations.size());
        EXPECT_GT(ReleaseUnchanged(page), 0u);
        EXPECT_FALSE(Loaded(page));
        EXPECT_EQ(ADP::CountLoadedAnnotations(*file.doc), 0u) << "annotations kept after their page went";
        const std::string after = readAll().second;
        EXPECT_EQ(after, before);
    }
}

} // namespace
