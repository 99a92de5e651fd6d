#pragma once
// A page of annotations for the tests of the annotation classes of the
// document access layer, and small helpers around it.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/Util/Error.h"
#include "support/Ghostscript.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace CorvantaTest {

// Objects of AnnotatedPage.
constexpr unsigned kPage = 3;
constexpr unsigned kBarePage = 4;
constexpr unsigned kHighlight = 10;
constexpr unsigned kStickyNote = 11;
constexpr unsigned kNotePopup = 12;
constexpr unsigned kSquare = 13;
constexpr unsigned kOrphanPopup = 14;
constexpr unsigned kFileAttachment = 15;
constexpr unsigned kLink = 16;
constexpr unsigned kSelfDrawingCircle = 17;
constexpr unsigned kStrayPopup = 18;
constexpr unsigned kOtherPageSquare = 19;
constexpr unsigned kCaret = 23;
constexpr unsigned kTwoLineUnderline = 24;
constexpr unsigned kCaseStateNote = 25;
constexpr unsigned kOuterForm = 20;
constexpr unsigned kInnerForm = 21;
constexpr unsigned kCyclicForm = 22;

// Page 3 lists 10 to 17; page 4 has no /Annots.
//   10 highlight, /AP /N 20 (which draws 21), rich
//      text as a stream (30), a /Popup (18) that no page lists
//   11 sticky note "note" with pop-up 12; 13 square sharing /AP /N 20, /M a
//      string that is no date, /C of two numbers, a dash array of four
//   14 pop-up without parent; 15 file attachment; 16 link; 17 circle whose
//      form draws itself; 19 square of page 4
//   23 caret with /RD [2 3 4 5] in a 10 x 10 /Rect; 24 underline over two
//      lines; 25 sticky note with /State (accepted) (lower case)
inline std::string AnnotatedPage()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R] >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Highlight /Rect [10 10 110 30] /NM (h1) /C [1 0 0] /F 4 "
                 "/M (D:20200101120000Z) /CreationDate (D:20190101000000Z) /AP << /N 20 0 R >> /P 3 0 R "
                 "/RC 30 0 R /Popup 18 0 R /QuadPoints [10 30 110 30 10 10 110 10] >>");
    b.Object(11, "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Contents (note text) /NM (note) "
                 "/Popup 12 0 R /P 3 0 R /M (D:20200101) >>");
    b.Object(12, "<< /Type /Annot /Subtype /Popup /Rect [20 20 120 80] /Parent 11 0 R /P 3 0 R >>");
    b.Object(13, "<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /AP << /N 20 0 R >> /M (yesterday) "
                 "/Border [0 0 1 [3 2 1 2]] /C [1 0] /P 3 0 R >>");
    b.Object(14, "<< /Type /Annot /Subtype /Popup /Rect [0 0 10 10] /Contents (own) >>");
    b.Object(15, "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 10 10] /T (Attached) "
                 "/FS << /Type /Filespec /F (a.txt) >> /P 3 0 R >>");
    b.Object(16, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /P 3 0 R >>");
    b.Object(17, "<< /Type /Annot /Subtype /Circle /Rect [0 0 10 10] /AP << /N 22 0 R >> /P 3 0 R >>");
    b.Object(18, "<< /Type /Annot /Subtype /Popup /Rect [0 0 10 10] /Parent 10 0 R /P 3 0 R >>");
    b.Object(19, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /P 4 0 R >>");
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Inner 21 0 R >> >>",
             "/Inner Do");
    b.Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "q 1 0 0 rg 0 0 5 5 re f Q 0 g");
    b.Stream(22, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Me 22 0 R >> >>",
             "/Me Do");
    b.Object(23, "<< /Type /Annot /Subtype /Caret /Rect [0 0 10 10] /RD [2 3 4 5] /Sy /P /P 3 0 R "
                 "/AP << /N 21 0 R >> /M (D:20200101) >>");
    b.Object(24, "<< /Type /Annot /Subtype /Underline /Rect [0 0 100 40] /P 3 0 R /AP << /N 21 0 R >> "
                 "/QuadPoints [0 40 100 40 0 25 100 25 0 20 60 20 0 5 60 5] >>");
    b.Object(25, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /State (accepted) /StateModel (Review ) "
                 "/P 3 0 R >>");
    b.Stream(30, "", "<p>stream</p>");
    b.ClassicXRef("/Size 31 /Root 1 0 R");
    return b.data;
}

// A binary PPM (P6, maximum 255) as pdftoppm and mutool write it; no
// samples when the bytes are no such picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::string samples;

    explicit Picture(const std::string& bytes)
    {
        std::istringstream in(bytes);
        std::string magic;
        int maximum = 0;
        in >> magic >> width >> height >> maximum;
        in.get();
        if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
            return;
        samples = bytes.substr(static_cast<std::size_t>(in.tellg()));
        if (samples.size() < static_cast<std::size_t>(width) * height * 3)
            samples.clear();
    }
    // Channel `c` of the pixel in column x, row y from the top.
    int At(int x, int y, int c) const
    {
        return static_cast<unsigned char>(samples[(static_cast<std::size_t>(y) * width + x) * 3 + c]);
    }
};

class DALAnnotationTestBase : public DALCoreTest {
protected:
    static Corvanta::DOD::ADP::Dictionary_AnnotationPtr AnnotRef(Corvanta::DOD::DAL::Core& core, unsigned n)
    {
        return Ref<Corvanta::DOD::ADP::Dictionary_AnnotationPtr>(core, n);
    }

    // An object of class T over annotation `n` of page `page`.
    template <typename T>
    static std::shared_ptr<T> Make(Corvanta::DOD::DAL::Core& core, const Corvanta::DOD::DAL::Core::Ptr& shared,
                                   unsigned n, unsigned page = kPage)
    {
        return std::make_shared<T>(AnnotRef(core, n), Ref<Corvanta::DOD::ADP::Dictionary_PagePtr>(core, page), shared);
    }

    // The raw /M of object `n`; empty when absent.
    static std::string RawM(Corvanta::DOD::DAL::Core& core, unsigned n)
    {
        auto raw = Raw(core, n);
        auto m = raw ? raw->dictionary.Get("M") : nullptr;
        return m ? m->value : std::string();
    }

    // The object written as PDF syntax.
    static std::string Text(const Corvanta::DOD::COS::ObjectPtr& object)
    {
        std::string bytes;
        if (!object)
            return bytes;
        auto buffer = std::make_shared<Corvanta::DOD::IO::StringBuffer>(bytes);
        Corvanta::DOD::COS::ReaderWriter writer(buffer, nullptr, Corvanta::DOD::PDF_VERSION_1_7, false);
        writer.WriteObject(*object);
        return bytes;
    }

    // The document over `file` (a string NewFile keeps, which its saves go
    // into), with ten undo steps.
    static std::shared_ptr<Corvanta::DOD::DAL::Core> OpenFile(std::string& file)
    {
        return std::make_shared<Corvanta::DOD::DAL::Core>(Over(file), nullptr,
                                                          Corvanta::DOD::DAL::DocumentOptions{10, false});
    }

    // The file Ghostscript's pdfwrite makes of the PostScript `program`
    // (pdfmarks and all); a failure is recorded and gives what was written.
    std::string GhostscriptPdf(const std::string& program, const std::string& name = "annots")
    {
        const std::string ps = m_temp.Path() + name + ".ps";
        const std::string pdf = m_temp.Path() + name + ".pdf";
        Corvanta::TestSupport::WriteFile(ps, program);
        const TestTools::Result r = TestTools::PdfFromPostScript(ps, pdf);
        EXPECT_TRUE(r.started && r.status == 0) << r.output;
        return Corvanta::TestSupport::ReadFile(pdf);
    }

    static void ExpectCode(Corvanta::DOD::ErrorCode code, const std::function<void()>& call)
    {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << code;
        } catch (const Corvanta::DOD::Error& e) {
            EXPECT_EQ(e.Code(), code);
        }
    }
};

// The annotation tests on files Ghostscript writes; skipped without it.
class GhostscriptAnnotationTest : public DALAnnotationTestBase {
protected:
    void SetUp() override
    {
        DALAnnotationTestBase::SetUp();
        if (!TestTools::HaveProgram("gs"))
            GTEST_SKIP() << "Ghostscript is not installed";
    }
};

} // namespace CorvantaTest
