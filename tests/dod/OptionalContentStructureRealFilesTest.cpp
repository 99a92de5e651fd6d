// Optional content, a structure tree and soft masks in a file the test
// writes: every object loads through its class, and, marked changed, is
// saved incrementally and in a full rewrite; qpdf --check passes and every
// object reads back equal to the original, key for key (unknown keys
// included). Skipped without qpdf.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_OC_Membership.h"
#include "DOD/ADP/Dictionary_OC_Property.h"
#include "DOD/ADP/Dictionary_SoftMask.h"
#include "DOD/ADP/Dictionary_StructureElement.h"
#include "DOD/ADP/Dictionary_StructureTreeRoot.h"
#include "DOD/IO/StringBuffer.h"

#include "DocumentTestFiles.h"
#include "OpenedPdf.h"
#include "TypedObjectWalk.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;

// Builds one small PDF in memory and runs eleven of its objects through their typed classes. The
// raw objects are first read from an untouched copy as the reference. Each save mode then opens
// its own copy, loads and marks the objects through LoadAndMark, saves, lets the outside checker
// look at the file, and opens the result again to compare dictionaries. The object numbers in the
// PDF text, in the comparison list and in the loader list must stay in step.
std::string MadeFile()
{
    CorvantaTest::PdfBuilder b("1.7");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties 4 0 R /StructTreeRoot 10 0 R "
                "/MarkInfo << /Marked true >> >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // /StructParents 0 is the key under which object 10's /ParentTree lists this page's elements:
    // entry 0 is [15 0 R], so marked content 0 in the page's stream belongs to element 15.
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /StructParents 0 "
                "/Resources << /ExtGState << /GS1 12 0 R /GS2 17 0 R >> /Properties << /L1 5 0 R /M1 7 0 R >> >> "
                "/Contents 18 0 R >>");
    // /Private here, as in objects 5 and 15, is a key outside the PDF standard, there to show that
    // unknown entries survive a save.
    b.Object(4, "<< /OCGs [5 0 R 6 0 R] /D << /Name (Default) /Order [5 0 R [(Sub) 6 0 R]] /ON [5 0 R] "
                "/OFF [6 0 R] /AS [<< /Event /Print /Category [/Print] /OCGs [5 0 R] >>] >> "
                "/Configs [<< /Name (Other) /BaseState /OFF >>] /Private 1 >>");
    b.Object(5, "<< /Type /OCG /Name (Layer 1) /Intent /View /Usage << /Print << /PrintState /ON >> "
                "/Language << /Lang (en-GB) /Preferred /ON >> /CreatorInfo << /Creator (t) /Subtype /Artwork >> "
                "/User << /Type /Ind /Name [(a) (b)] >> >> /Private (kept) >>");
    // The intent is an array here and a single name in object 5, so both forms pass through the
    // group class.
    b.Object(6, "<< /Type /OCG /Name (Layer 2) /Intent [/View /Design] >>");
    b.Object(7, "<< /Type /OCMD /OCGs [5 0 R 6 0 R] /P /AnyOn /VE [/Or 5 0 R [/Not 6 0 R]] >>");
    b.Object(10, "<< /Type /StructTreeRoot /K 11 0 R /ParentTree << /Nums [0 [15 0 R]] >> /ParentTreeNextKey 1 "
                 "/RoleMap << /Para /P >> /ClassMap << /C1 << /O /Layout /Placement /Block >> >> /IDTree 19 0 R >>");
    b.Object(11, "<< /Type /StructElem /S /Document /P 10 0 R /K [15 0 R 16 0 R] /Lang (en) >>");
    b.Object(15, "<< /Type /StructElem /S /Para /P 11 0 R /Pg 3 0 R /K << /Type /MCR /Pg 3 0 R /MCID 0 >> "
                 "/A << /O /Layout /SpaceAfter 2 >> /C /C1 /ID (p1) /T (title) /Private (x) >>");
    // This element differs from 15 on purpose: no /Type, children as an array mixing an integer
    // with an object reference, attributes paired with a revision number, and two class names
    // instead of one.
    b.Object(16, "<< /S /Figure /P 11 0 R /Pg 3 0 R /K [1 << /Type /OBJR /Obj 12 0 R >>] /Alt (a figure) "
                 "/A [<< /O /Layout /BBox [0 0 1 1] >> 0] /C [/C1 /C2] >>");
    b.Object(19, "<< /Names [(p1) 15 0 R] >>");
    b.Object(12, "<< /Type /ExtGState /SMask 13 0 R /ca 1 >>");
    // /BC has one component because the group of form 14 uses DeviceGray; another colour space
    // there needs a matching count here.
    b.Object(13, "<< /Type /Mask /S /Luminosity /G 14 0 R /BC [0] /TR /Identity /Extra 1 >>");
    b.Stream(14, "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS /DeviceGray >>",
             "0 0 100 100 re f");
    // A mask its class refuses, inside a direct graphics state: kept.
    b.Object(17, "<< /Type /ExtGState /SMask << /S /alpha /G 14 0 R >> /CA 0.5 >>");
    b.Stream(18, "", "/GS1 gs /OC /L1 BDC /P << /MCID 0 >> BDC 0 0 10 10 re f EMC EMC");
    // /Size is one above the highest object number, 19, and has to grow with any higher-numbered
    // object.
    b.ClassicXRef("/Size 20 /Root 1 0 R");
    return b.data;
}

using Opened = TypedRoundTrip::OpenedPdf;

// Loads object `n` through class C (checked) and marks it changed.
template <typename C>::testing::AssertionResult LoadAndMark(Document& doc, COS::ObjectNumber n)
{
    // The typed pointer is made from an indirect reference, such as "15 0 R", so a later save
    // concerns the numbered object and not a loose copy of its dictionary.
    typename C::Ptr typed = C::Create(doc, Parse(std::to_string(n) + " 0 R"), true);
    if (typed.IsEmpty())
        return ::testing::AssertionFailure() << "object " << n << " not taken";
    // Create can hand back a pointer whose object is still unread; the arrow operator forces the
    // load. An error thrown there becomes a failed assertion naming the object, so the caller's
    // loop goes on to the rest.
    try {
        (void)typed.operator->();
        typed.MarkModified();
    } catch (const Error& e) {
        return ::testing::AssertionFailure() << "object " << n << ": error " << e.Code();
    }
    return ::testing::AssertionSuccess();
}

class OptionalContentStructureRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {};

TEST_F(OptionalContentStructureRealFiles, ObjectsSaveBothWaysAndReadBackEqual)
{
    const std::string original = MadeFile();
    // Only objects with an entry in the loader list belong here. Pages, the form, the content
    // stream and the name tree 19 are written to the file but not compared.
    const std::vector<COS::ObjectNumber> numbers = {4, 5, 6, 7, 10, 11, 15, 16, 12, 13, 17};
    std::map<COS::ObjectNumber, COS::ObjectPtr> raw;
    {
        // The reference values come from a separate document that no typed class has touched, and
        // the map keeps them after that document is gone.
        Opened file(original);
        for (COS::ObjectNumber n : numbers)
            ASSERT_FALSE(file.doc->GetCOSObject(COS::Object(n, 0), raw[n]).Failed()) << n;
    }

    const std::vector<std::function<::testing::AssertionResult(Document&)>> loads = {
        [](Document& d) { return LoadAndMark<Dictionary_OC_Property>(d, 4); },
        [](Document& d) { return LoadAndMark<Dictionary_OC_Group>(d, 5); },
        [](Document& d) { return LoadAndMark<Dictionary_OC_Group>(d, 6); },
        [](Document& d) { return LoadAndMark<Dictionary_OC_Membership>(d, 7); },
        [](Document& d) { return LoadAndMark<Dictionary_StructureTreeRoot>(d, 10); },
        [](Document& d) { return LoadAndMark<Dictionary_StructureElement>(d, 11); },
        [](Document& d) { return LoadAndMark<Dictionary_StructureElement>(d, 15); },
        [](Document& d) { return LoadAndMark<Dictionary_StructureElement>(d, 16); },
        [](Document& d) { return LoadAndMark<Dictionary_GraphicsStateParameter>(d, 12); },
        [](Document& d) { return LoadAndMark<Dictionary_SoftMask>(d, 13); },
        [](Document& d) { return LoadAndMark<Dictionary_GraphicsStateParameter>(d, 17); },
    };
    // The other class of an "OC" pair refuses each.
    {
        // Object 5 says /OCG and object 7 says /OCMD, so a checked Create of the opposite class
        // has to come back empty.
        Opened file(original);
        EXPECT_TRUE(Dictionary_OC_Membership::Create(*file.doc, Parse("5 0 R"), true).IsEmpty());
        EXPECT_TRUE(Dictionary_OC_Group::Create(*file.doc, Parse("7 0 R"), true).IsEmpty());
    }

    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "rewritten" : "incremental");
        // Opened afresh for each mode, because an incremental save appends to the bytes it was
        // opened on and marks from the first pass must not reach the second.
        Opened file(original);
        for (const auto& load : loads)
            EXPECT_TRUE(load(*file.doc));
        std::string saved;
        try {
            if (whole) {
                // The rewrite goes to its own buffer, while Save below extends file.bytes, which
                // is then copied so that both modes continue with the same variable.
                file.doc->ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(saved));
            } else {
                file.doc->Save();
                saved = file.bytes;
            }
        } catch (const Error& e) {
            // FAIL leaves the whole test, so an error in the incremental pass means the rewrite is
            // not tried.
            FAIL() << "saving: error " << e.Code();
        }
        const std::string path = Path(whole ? "rewritten.pdf" : "incremental.pdf");
        Corvanta::TestSupport::WriteFile(path, saved);
        EXPECT_TRUE(Clean(path));

        Opened again(saved);
        for (COS::ObjectNumber n : numbers) {
            SCOPED_TRACE(n);
            COS::ObjectPtr back;
            ASSERT_FALSE(again.doc->GetCOSObject(COS::Object(n, 0), back).Failed());
            // Key for key, both ways: nothing lost and nothing added but a
            // /Type the class always writes.
            EXPECT_TRUE(TypedRoundTrip::NothingLost(*raw[n], *back));
            // The second alternative covers dictionaries read without a /Type, such as object 16,
            // whose class may add one on saving.
            EXPECT_TRUE(TypedRoundTrip::NothingLost(*back, *raw[n]) ||
                        (!raw[n]->dictionary.Get("Type") && back->dictionary.Get("Type")));
        }
    }
}

} // namespace
} // namespace TypedValuesTest
