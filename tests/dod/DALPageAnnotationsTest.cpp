// A page's annotations through the page handle: positions by subtype and by
// entry with a widget among the annotations, names with unnamed notes in
// between, the top-level list, new annotations, and removals with pop-ups,
// nested replies, direct dictionaries and reply loops; each checked in the
// page's "Annots" and the document's objects, and a save checked by qpdf.

#include "DALCoreTestSupport.h"
#include "TypedTestSupport.h"

#include "DOD/DAL/Caret.h"
#include "DOD/DAL/Link.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Popup.h"
#include "DOD/DAL/StickyNote.h"

#include <algorithm>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using TypedTest::CodeOf;
using A = ADP::Dictionary_Annotation;

namespace {

// Page 4, entries of "Annots":
//   0 widget 20 | 1 note A "a" (10) | 2 link (11) | 3 note B "b" (12)
//   4 pop-up of A (13) | 5 reply R1 to A (14) | 6 note grouped with A (15)
//   7 reply to R1 (16) | 8 3D (17) | 9 direct square | 10 note C without NM (18)
// Page 5: no "Annots". Page 6: notes 30 and 31 in reply to each other.
std::string AnnotationFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [20 0 R] >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [20 0 R 10 0 R 11 0 R 12 0 R 13 0 R "
                "14 0 R 15 0 R 16 0 R 17 0 R << /Type /Annot /Subtype /Square /Rect [0 0 5 5] >> 18 0 R] >>");
    b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.Object(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [30 0 R 31 0 R] >>");
    const std::string note = "/Type /Annot /Subtype /Text /Rect [0 0 9 9] ";
    b.Object(10, "<< " + note + "/NM (a) /Popup 13 0 R >>");
    b.Object(11, "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /NM (link) >>");
    b.Object(12, "<< " + note + "/NM (b) >>");
    b.Object(13, "<< /Type /Annot /Subtype /Popup /Rect [0 0 9 9] /Parent 10 0 R >>");
    b.Object(14, "<< " + note + "/NM (r1) /IRT 10 0 R >>");
    b.Object(15, "<< " + note + "/NM (g) /IRT 10 0 R /RT /Group >>");
    b.Object(16, "<< " + note + "/NM (r11) /IRT 14 0 R >>");
    b.Object(17, "<< /Type /Annot /Subtype /3D /Rect [0 0 9 9] >>");
    b.Object(18, "<< " + note + ">>");
    b.Object(20, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (w) /Rect [0 0 9 9] >>");
    b.Object(30, "<< " + note + "/IRT 31 0 R >>");
    b.Object(31, "<< " + note + "/IRT 30 0 R >>");
    b.ClassicXRef("/Size 32 /Root 1 0 R");
    return b.data;
}

class PageAnnotationsTest : public DALCoreTest {
protected:
    void SetUp() override
    {
        DALCoreTest::SetUp();
        m_core = OpenCore(AnnotationFile());
    }
    void TearDown() override
    {
        m_core.reset();
        DALCoreTest::TearDown();
    }
    DAL::Page PageOf(unsigned n) { return DAL::Page(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, n)); }
    ADP::Dictionary_AnnotationPtr Annot(unsigned n) { return Ref<ADP::Dictionary_AnnotationPtr>(*m_core, n); }
    // The objects of page n's "Annots" as written: numbers, "d" for a direct
    // dictionary.
    std::string Annots(unsigned n)
    {
        const COS::ObjectPtr annots = Follow(*m_core, Raw(*m_core, n)->dictionary.Get("Annots"));
        if (!annots)
            return "none";
        std::string out;
        for (std::size_t i = 0; i < annots->array.Size(); ++i)
            out += (out.empty() ? "" : " ") +
                   (annots->array[i]->type == COS::OBJ_REFERENCE ? std::to_string(annots->array[i]->objNum) : "d");
        return out;
    }
    bool Exists(unsigned n) { return DAL::IsObjectOfDocument(m_core->TypedDocument, Annot(n)); }
    static std::string Numbers(const DAL::Page::Annotations& list)
    {
        std::string out;
        for (const auto& a : list)
            out += (out.empty() ? "" : " ") + std::to_string(a->GetAnnotationDictionary().GetObjNum());
        return out;
    }

    DAL::Core::Ptr m_core;
};

TEST_F(PageAnnotationsTest, PositionsByEntryAndBySubtypeWithAWidgetFirst)
{
    DAL::Page page = PageOf(4);
    EXPECT_EQ(page.GetStickyNote(1)->GetAnnotationDictionary().GetObjNum(), 12u);
    EXPECT_EQ(page.GetStickyNoteIndex(page.GetStickyNote(1)), 1u);
    EXPECT_EQ(page.GetAnnotationIndex(page.GetStickyNote(1)), 3u);
    EXPECT_FALSE(page.GetAnnotation(0u));
    EXPECT_TRUE(std::dynamic_pointer_cast<DAL::StickyNote>(page.GetAnnotation(1u)));
    EXPECT_FALSE(page.GetAnnotation(8u)); // 3D has no class
    EXPECT_FALSE(page.GetAnnotation(9u)); // no object for a direct dictionary
    EXPECT_EQ(CodeOf([&] { page.GetAnnotation(11u); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(Numbers(page.EnumerateAnnotations()), "10 11 12 18");
    EXPECT_EQ(page.EnumerateStickyNotes().size(), 6u);
    EXPECT_EQ(page.EnumeratePopup().size(), 1u);
    EXPECT_EQ(page.EnumerateMarkupAnnotations().size(), 8u); // six notes, the pop-up, the square

    // By name: the unnamed note is passed over; other subtypes never match.
    EXPECT_EQ(page.GetStickyNote(u"r11")->GetAnnotationDictionary().GetObjNum(), 16u);
    const struct {
        const char16_t* name;
        A::Subtype subtype;
        ErrorCode code;
    } names[] = {
        {u"b", A::SUBTYPE_TEXT, ERR_SUCCESS},    {u"link", A::SUBTYPE_TEXT, ERR_OBJECT_NOT_FOUND},
        {u"link", A::SUBTYPE_LINK, ERR_SUCCESS}, {u"B", A::SUBTYPE_TEXT, ERR_OBJECT_NOT_FOUND},
        {u"", A::SUBTYPE_TEXT, ERR_WRONG_PARAM},
    };
    for (const auto& n : names)
        EXPECT_EQ(CodeOf([&] { page.GetAnnotation(n.subtype, Corvanta::DOD::Util::U16String(n.name)); }), n.code);
    EXPECT_EQ(CodeOf([&] { page.GetStickyNote(6u); }), ERR_OUT_OF_RANGE);

    // Related annotations.
    const auto a = page.GetStickyNote(0u);
    EXPECT_EQ(page.FindPopUp(a)->GetAnnotationDictionary().GetObjNum(), 13u);
    EXPECT_EQ(Numbers(page.FindReplays(a)), "14");
    EXPECT_EQ(Numbers(page.FindGroup(a)), "15");
    // Groups on the page at all: page 4 has one, page 6 only replies, page 5
    // no "Annots".
    EXPECT_TRUE(page.HasGroupedAnnotations());
    EXPECT_FALSE(PageOf(6).HasGroupedAnnotations());
    EXPECT_FALSE(PageOf(5).HasGroupedAnnotations());
    EXPECT_EQ(std::dynamic_pointer_cast<DAL::MarkupAnnotation>(page.GetStickyNote(u"r11"))
                  ->GetRelatedTo()
                  ->GetAnnotationDictionary()
                  .GetObjNum(),
              14u);
    EXPECT_EQ(page.GetPopup(0u)->GetParentAnnotation()->GetAnnotationDictionary().GetObjNum(), 10u);

    // A page without "Annots".
    DAL::Page empty = PageOf(5);
    EXPECT_TRUE(empty.EnumerateAnnotations().empty());
    EXPECT_TRUE(empty.EnumerateStickyNotes().empty());
    EXPECT_EQ(CodeOf([&] { empty.GetAnnotation(0u); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { empty.GetAnnotationIndex(a); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { empty.GetStickyNote(0u); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { empty.FindReplays(a); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { empty.RemoveAnnotation(a); }), ERR_ABORTED);
    EXPECT_EQ(CodeOf([&] { PageOf(6).RemoveAnnotation(a); }), ERR_OBJECT_NOT_FOUND);
}

TEST_F(PageAnnotationsTest, RemovalsTakeWhatHangsOnThemAndKeepTheRestInOrder)
{
    const std::string all = "20 10 11 12 13 14 15 16 17 d 18";
    const struct {
        const char* what;
        void (*remove)(DAL::Page&);
        const char* left;
        std::vector<unsigned> gone;
    } cases[] = {
        {"note with pop-up and replies",
         [](DAL::Page& p) { p.RemoveAnnotation(p.GetStickyNote(0u)); },
         "20 11 12 15 17 d 18",
         {10, 13, 14, 16}},
        {"by entry: replies, not the pop-up",
         [](DAL::Page& p) { p.RemoveAnnotation(1u); },
         "20 11 12 13 15 17 d 18",
         {10, 14, 16}},
        {"by subtype position: the note alone",
         [](DAL::Page& p) { p.RemoveStickyNote(0u); },
         "20 11 12 13 14 15 16 17 d 18",
         {10}},
        {"by name", [](DAL::Page& p) { p.RemoveStickyNote(u"r1"); }, "20 10 11 12 13 15 16 17 d 18", {14}},
        {"a widget entry", [](DAL::Page& p) { p.RemoveAnnotation(0u); }, all.c_str(), {}},
        {"a 3D entry", [](DAL::Page& p) { p.RemoveAnnotation(8u); }, all.c_str(), {}},
        {"a direct dictionary", [](DAL::Page& p) { p.RemoveAnnotation(9u); }, "20 10 11 12 13 14 15 16 17 18", {}},
        {"a direct dictionary by subtype",
         [](DAL::Page& p) { p.RemoveAnnotation(A::SUBTYPE_SQUARE, 0u); },
         "20 10 11 12 13 14 15 16 17 18",
         {}},
        {"the pop-up", [](DAL::Page& p) { p.RemoveAnnotation(p.GetPopup(0u)); }, "20 10 11 12 14 15 16 17 d 18", {13}},
    };
    for (const auto& c : cases) {
        m_core = OpenCore(AnnotationFile());
        DAL::Page page = PageOf(4);
        c.remove(page);
        EXPECT_EQ(Annots(4), c.left) << c.what;
        for (unsigned n : c.gone)
            EXPECT_FALSE(Exists(n)) << c.what << " " << n;
    }
    m_core = OpenCore(AnnotationFile());
    DAL::Page page = PageOf(4);
    EXPECT_EQ(CodeOf([&] { page.RemoveAnnotation(11u); }), ERR_OUT_OF_RANGE);
    EXPECT_EQ(Annots(4), all);
    // Notes replying to each other are damage, found before anything goes.
    DAL::Page loop = PageOf(6);
    EXPECT_EQ(CodeOf([&] { loop.RemoveAnnotation(0u); }), ERR_PDF_STRUCTURE);
    EXPECT_EQ(Annots(6), "30 31");

    page.RemoveAnnotation(page.GetStickyNote(0u));
    std::string& out = NewFile();
    m_core->SaveTo(Over(out));
    ExpectQpdfClean(out, m_temp);
}

TEST_F(PageAnnotationsTest, NewAnnotations)
{
    DAL::Page page = PageOf(5);
    const auto first = page.AddStickyNote(u"");
    const auto second = page.AddStickyNote(u"");
    const auto named = page.AddCaret(u"n");
    EXPECT_EQ(CodeOf([&] { page.AddStickyNote(u"n"); }), ERR_WRONG_PARAM);
    EXPECT_EQ(page.EnumerateStickyNotes().size(), 2u);
    EXPECT_TRUE(first->GetName().empty());
    EXPECT_EQ(page.GetCaret(u"n")->GetAnnotationDictionary().GetRef(), named->GetAnnotationDictionary().GetRef());
    EXPECT_EQ(page.GetCaretIndex(named), 0u);
    EXPECT_EQ(CodeOf([&] {
                  page.GetCaretIndex(
                      std::make_shared<DAL::Caret>(Annot(12), Ref<ADP::Dictionary_PagePtr>(*m_core, 4), m_core));
              }),
              ERR_OBJECT_NOT_FOUND);

    const ADP::Dictionary_AnnotationPtr free = page.AddAnnotation(A::SUBTYPE_FREE_TEXT, u"");
    const ADP::Dictionary_AnnotationPtr link = page.AddAnnotation(A::SUBTYPE_LINK, u"");
    const ADP::Dictionary_AnnotationPtr popup = page.AddAnnotation(A::SUBTYPE_POPUP, u"");
    const COS::ObjectPtr f = Raw(*m_core, free.GetObjNum());
    EXPECT_EQ(f->dictionary.Get("DA")->value, "0 0 0 rg /Helv 12 Tf");
    EXPECT_TRUE(f->dictionary.Get("CreationDate"));
    EXPECT_EQ(f->dictionary.Get("P")->objNum, 5u);
    for (const auto& none : {link, popup}) {
        const COS::ObjectPtr o = Raw(*m_core, none.GetObjNum());
        EXPECT_FALSE(o->dictionary.Get("CreationDate"));
        EXPECT_FALSE(o->dictionary.Get("DA"));
    }
    const std::string items = Annots(5);
    EXPECT_EQ(std::count(items.begin(), items.end(), ' '), 5);

    page.RemoveStickyNote(1u);
    EXPECT_EQ(page.EnumerateStickyNotes().size(), 1u);
    std::string& out = NewFile();
    m_core->SaveTo(Over(out));
    ExpectQpdfClean(out, m_temp);
}

} // namespace

// One damaged annotation (an ink list with a number where a stroke belongs,
// as in a hostile file the sweep of real files met): the page's lists pass
// over it and keep the others, positions by entry still count every item,
// and an edit of the page keeps the damaged entry for the save.
TEST_F(PageAnnotationsTest, ADamagedEntryHidesNoOtherAnnotation)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 11 0 R 12 0 R 14 0 R] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /NM (a) >>");
    b.Object(11, "<< /Type /Annot /Subtype /Ink /Rect [0 0 9 9] /InkList [[1 2 3 4] 5] >>");
    b.Object(12, "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] >>");
    b.Object(14, "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /NM (b) >>");
    b.ClassicXRef("/Size 15 /Root 1 0 R");
    m_core = OpenCore(b.data);
    DAL::Page page = PageOf(3);

    EXPECT_EQ(Numbers(page.EnumerateAnnotations()), "10 12 14");
    EXPECT_EQ(page.EnumerateStickyNotes().size(), 2u);
    EXPECT_EQ(page.EnumerateLinks().size(), 1u);
    EXPECT_TRUE(page.EnumerateInk().empty());
    EXPECT_EQ(page.EnumerateMarkupAnnotations().size(), 2u);
    EXPECT_EQ(page.GetStickyNote(1u)->GetAnnotationDictionary().GetObjNum(), 14u);
    EXPECT_EQ(page.GetStickyNote(u"b")->GetAnnotationDictionary().GetObjNum(), 14u);
    EXPECT_EQ(page.GetAnnotationIndex(page.GetStickyNote(1u)), 3u);
    EXPECT_EQ(page.GetAnnotationIndex(page.GetLink(0u)), 2u);

    page.RemoveStickyNote(u"a");
    EXPECT_EQ(Annots(3), "11 12 14");
    EXPECT_EQ(Numbers(page.EnumerateAnnotations()), "12 14");
    std::string& out = NewFile();
    m_core->SaveTo(Over(out));
    EXPECT_NE(out.find("/InkList [[1 2 3 4] 5]"), std::string::npos);
}
