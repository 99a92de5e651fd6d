// Letting go of a finished page's typed objects: a reader walking many pages
// keeps a bounded number of objects loaded; what is changed, pinned or held
// by someone else stays; changes reach the saved file; an object read again
// after it went is the object it was, under the same references.

#include "DOD/ADP/Dictionary_Font.h"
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

} // namespace
