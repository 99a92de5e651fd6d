// The small document-level dictionaries (beads, box colours and styles,
// floating windows, alternate images, application data, marked-content and
// object references, measures, the 3D dictionaries, navigation nodes and
// optional-content configurations): what each writes, the values it keeps as
// read, the chains it binds unread, and hostile values that end in a kept
// value or a clean error.

#include "DOD/ADP/Dictionary_3D_Activation.h"
#include "DOD/ADP/Dictionary_3D_AnnotationsMarkupExternalData.h"
#include "DOD/ADP/Dictionary_3D_Background.h"
#include "DOD/ADP/Dictionary_3D_LightingScheme.h"
#include "DOD/ADP/Dictionary_3D_Reference.h"
#include "DOD/ADP/Dictionary_3D_View.h"
#include "DOD/ADP/Dictionary_AlternateImage.h"
#include "DOD/ADP/Dictionary_ApplicationData.h"
#include "DOD/ADP/Dictionary_Bead.h"
#include "DOD/ADP/Dictionary_BoxColorInformation.h"
#include "DOD/ADP/Dictionary_BoxStyle.h"
#include "DOD/ADP/Dictionary_FloatingWindowParameters.h"
#include "DOD/ADP/Dictionary_MarkedContentReference.h"
#include "DOD/ADP/Dictionary_Measure.h"
#include "DOD/ADP/Dictionary_NavigationNode.h"
#include "DOD/ADP/Dictionary_OC_Configuration.h"
#include "DOD/ADP/Dictionary_ObjectReference.h"
#include "DOD/ADP/Stream_XObject_Image.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

class SmallDictionariesTest : public TypedRoundTrip::CaseTest {};

// --- New objects --------------------------------------------------------------------------

TEST_F(SmallDictionariesTest, NewObjectsWriteOnlyWhatTheirClassAlwaysWrites)
{
    const std::vector<std::pair<std::string, std::function<COS::ObjectPtr()>>> made = {
        {"<</Type/Bead/R[0. 0. 0. 0.]>>", [] { return Dictionary_Bead().SaveSerialize(); }},
        {"<</Type/FWParams>>", [] { return Dictionary_FloatingWindowParameters().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_AlternateImage().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_ApplicationData().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_BoxColorInformation().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_MarkedContentReference().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_3D_View().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_NavigationNode().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_ObjectReference().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_OC_Configuration().SaveSerialize(); }},
    };
    for (const auto& m : made)
        EXPECT_EQ(Text(m.second()), m.first);

    // A new bead writes the rectangle it is given.
    Dictionary_Bead bead;
    bead.m_R = {1, 2, 3.5, 4};
    EXPECT_EQ(Text(bead.SaveSerialize()), "<</Type/Bead/R[1. 2. 3.5 4.]>>");
}

// --- Beads ----------------------------------------------------------------------------------

TEST_F(SmallDictionariesTest, BeadRectangleAndType)
{
    Check<Dictionary_Bead>({
        {"<< /R [10 20 300 400] /P 5 0 R >>", "<< /Type /Bead /P 5 0 R /R [10. 20. 300. 400.] >>"},
        {"<< /Type /Bead >>", "<< /Type /Bead /R [0. 0. 0. 0.] >>"},
        // Not four numbers: written back as read, not as zeros nor as the
        // numbers before the bad entry.
        {"<< /R [1 2 3] >>", "<< /Type /Bead /R [1 2 3] >>"},
        {"<< /R /Name >>", "<< /Type /Bead /R /Name >>"},
        {"<< /R [10 20 (x) 40] /T 7 0 R >>", "<< /Type /Bead /T 7 0 R /R [10 20 (x) 40] >>"},
        {"<< /V 3 0 R /N 2 0 R /Type /Bead /X 1 >>", "<< /Type /Bead /N 2 0 R /V 3 0 R /R [0. 0. 0. 0.] /X 1 >>"},
        // Direct neighbours and pages their classes refuse are kept as read.
        {"<< /N << /Type /Thread >> /T << /Type /Bead >> /P << /Type /Pages /Kids [] >> /R [1 2 3 4] >>",
         "<< /Type /Bead /R [1. 2. 3. 4.] /N << /Type /Thread >> /T << /Type /Bead >> /P << /Type /Pages /Kids [] >> "
         ">>"},
    });

    // A rectangle set after reading a bad one replaces it.
    Dictionary_Bead bead(Doc(), Parse("<< /R [10 20 (x) 40] >>"));
    EXPECT_EQ(bead.m_R[0], 0);
    bead.m_R = {1, 2, 3, 4};
    EXPECT_EQ(Text(bead.SaveSerialize()), "<</Type/Bead/R[1. 2. 3. 4.]>>");

    // Another /Type: the constructor refuses it, Create gives nothing,
    // except for an unchecked reference, which is bound unread.
    const COS::ObjectPtr thread = Parse("<< /Type /Thread /R [1 2 3 4] >>");
    EXPECT_EQ(CodeOf([&] { Dictionary_Bead(Doc(), thread); }), ERR_PDF_SYNTAX);
    EXPECT_TRUE(Dictionary_Bead::Create(Doc(), thread, false).IsEmpty());
    m_document.reset();
    Put(20, thread);
    EXPECT_TRUE(Dictionary_Bead::Create(Doc(), Parse("20 0 R"), true).IsEmpty());
    EXPECT_FALSE(Dictionary_Bead::Create(Doc(), Parse("20 0 R"), false).IsEmpty());
}

TEST_F(SmallDictionariesTest, FloatingWindowParameters)
{
    Check<Dictionary_FloatingWindowParameters>({
        {"<< /D [640 480] /TT [(en) (Title)] /R 1 >>", "<< /Type /FWParams /D [640 480] /R 1 /TT [(en) (Title)] >>"},
        // A size element that is no integer and a title without its pair
        // stay in their places.
        {"<< /D [640 /x] /TT [(en) (a) (de)] >>", "<< /Type /FWParams /D [640 /x] /TT [(en) (a) (de)] >>"},
        {"<< /UC true /T false /O 2 /P 4 /RT 3 >>", "<< /Type /FWParams /RT 3 /P 4 /O 2 /T false /UC true >>"},
        // A size of 90.0 is the integer 90.
        {"<< /Type /FWParams /D [90.0 10] >>", "<< /Type /FWParams /D [90 10] >>"},
    });
    EXPECT_TRUE(Dictionary_FloatingWindowParameters::Create(Doc(), Parse("<< /Type /Bead >>"), true).IsEmpty());
}

// --- Alternate images, application data, boxes, references, measures ----------------------

TEST_F(SmallDictionariesTest, AlternateImageOptionalContentFillsOneMember)
{
    Put(30, "<< /Type /OCG /Name (Print) >>");
    Put(31, "<< /OCGs [30 0 R] /P /AllOn >>");
    Put(32, "<< /Name (No type) >>");
    Put(33, Stream("<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                   "/BitsPerComponent 8 /Length 2 >>",
                   "ab"));
    const struct {
        const char* in;
        bool group;
        bool membership;
        const char* out;
    } cases[] = {
        {"<< /OC << /Type /OCG /Name (Layer) /Usage << /Print << /PrintState /ON >> >> >> >>", true, false,
         "<< /OC << /Type /OCG /Name (Layer) /Usage << /Print << /PrintState /ON >> >> >> >>"},
        {"<< /OC << /OCGs [30 0 R] /VE [/And 30 0 R] >> >>", false, true,
         "<< /OC << /OCGs [30 0 R] /VE [/And 30 0 R] >> >>"},
        {"<< /OC 30 0 R /DefaultForPrinting true /Image 33 0 R >>", true, false,
         "<< /Image 33 0 R /DefaultForPrinting true /OC 30 0 R >>"},
        {"<< /OC 31 0 R >>", false, true, "<< /OC 31 0 R >>"},
        {"<< /OC 32 0 R >>", true, false, "<< /OC 32 0 R >>"},
        // Kept as read: a flag given as a number, an "OC" no class takes.
        {"<< /DefaultForPrinting 1 /OC << /Type /Other >> /Image << /Subtype /Image >> >>", false, false,
         "<< /DefaultForPrinting 1 /OC << /Type /Other >> /Image << /Subtype /Image >> >>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Dictionary_AlternateImage alternate(Doc(), Parse(c.in));
        EXPECT_EQ(!alternate.m_OC_Group.IsEmpty(), c.group);
        EXPECT_EQ(!alternate.m_OC_Membership.IsEmpty(), c.membership);
        EXPECT_EQ(Text(alternate.SaveSerialize()), Text(Parse(c.out)));
        EXPECT_TRUE(RoundTrips<Dictionary_AlternateImage>(Doc(), Parse(c.in)));
    }
    Dictionary_AlternateImage printing(Doc(), Parse("<< /DefaultForPrinting 1 >>"));
    EXPECT_TRUE(printing.m_DefaultForPrinting.IsEmpty());
    // The image is bound unread, and is an image when used.
    Dictionary_AlternateImage alternate(Doc(), Parse("<< /Image 33 0 R >>"));
    ASSERT_TRUE(alternate.m_Image.IsIndirect());
    EXPECT_EQ(alternate.m_Image->width, 2u);
}

TEST_F(SmallDictionariesTest, SmallDictionariesKeepWhatTheyDoNotHold)
{
    Check<Dictionary_ApplicationData>({
        {"<< /Private << /A [1 2] >> /LastModified (D:20240101120000Z) >>",
         "<< /LastModified (D:20240101120000Z) /Private << /A [1 2] >> >>"},
        {"<< /LastModified (not a date) /Private 12.5 >>", "<< /Private 12.5 /LastModified (not a date) >>"},
        {"<< /Private [(x) /y] >>", "<< /Private [(x) /y] >>"},
        {"<< /Private (text) /App:Key 1 >>", "<< /Private (text) /App:Key 1 >>"},
    });
    Check<Dictionary_BoxColorInformation>({
        {"<< /TrimBox << /S /D /W 2 /D [3 2] /C [1 0 0] >> /CropBox 9 0 R >>",
         "<< /CropBox 9 0 R /TrimBox << /W 2 /S /D /D [3 2] /C [1 0 0] >> >>"},
        {"<< /ArtBox 5 /BleedBox << /W /thick >> >>", "<< /BleedBox << /W /thick >> /ArtBox 5 >>"},
    });
    Check<Dictionary_MarkedContentReference>({
        {"<< /MCID 3 /Pg 4 0 R /Type /MCR /StmOwn 8 0 R >>", "<< /Type /MCR /Pg 4 0 R /MCID 3 /StmOwn 8 0 R >>"},
        {"<< /Type /Anything /Stm 9 0 R /MCID 2.0 >>", "<< /Type /Anything /Stm 9 0 R /MCID 2 >>"},
        {"<< /Pg 3 /MCID (x) >>", "<< /Pg 3 /MCID (x) >>"},
    });
    Check<Dictionary_Measure>({
        {"<< /Subtype /RL /Type /Measure /R (1 in = 1 in) /X [<< /U (in) /C 1 >>] >>",
         "<< /Type /Measure /Subtype /RL /R (1 in = 1 in) /X [<< /U (in) /C 1 >>] >>"},
    });
    // The entry naming the referenced object is kept as read after the
    // page, whatever it is; it is bound to no class.
    Check<Dictionary_ObjectReference>({
        {"<< /Obj 12 0 R /Pg 4 0 R /Type /OBJR >>", "<< /Type /OBJR /Pg 4 0 R /Obj 12 0 R >>"},
        {"<< /Type /OBJR /Obj [1 2 3] >>", "<< /Type /OBJR /Obj [1 2 3] >>"},
        {"<< /Pg 3 /Type (OBJR) >>", "<< /Pg 3 /Type (OBJR) >>"},
    });
    Dictionary_ObjectReference reference(Doc(), Parse("<< /Pg 3 /Type /OBJR /Obj 40 0 R >>"));
    EXPECT_TRUE(reference.m_Pg.IsEmpty());
    EXPECT_EQ(reference.m_Type->Value, "OBJR");
    EXPECT_EQ(Text(reference.Unmodelled.entries.Get("Obj")), "40 0 R");
}

// --- 3D -------------------------------------------------------------------------------------

TEST_F(SmallDictionariesTest, ThreeDimensionalDictionaries)
{
    Put(50, "(path/to/node)");
    Put(51, "<< /Not /AStream >>");
    Put(52, "<< /Type /Annot /Subtype /3D >>");
    Check<Dictionary_3D_Activation>({
        {"<< /NP false /TB true /DIS /H /D /XD /AIS /L /A /PV >>",
         "<< /A /PV /AIS /L /D /XD /DIS /H /TB true /NP false >>"},
        {"<< /TB 1 /A /Unknown >>", "<< /A /Unknown /TB 1 >>"},
    });
    Check<Dictionary_3D_View>({
        {"<< /NR true /LS << /Subtype /CAD >> /BG << /Type /3DBG /C [1 1 1] /EA true /CS /DeviceRGB >> /Type /3DView "
         "/XN (Default) /U3DPath 50 0 R /CO 12.5 /O 51 0 R /C2W [1 0 0 0 1 0 0 0 1 0 0 0] /SA [] /NA [<< /N (n) >>] "
         "/MS /M /P 53 0 R /RM << /Subtype /Solid >> >>",
         "<< /Type /3DView /XN (Default) /MS /M /U3DPath 50 0 R /CO 12.5 /P 53 0 R /O 51 0 R "
         "/BG << /Type /3DBG /CS /DeviceRGB /C [1 1 1] /EA true >> /RM << /Subtype /Solid >> "
         "/LS << /Subtype /CAD >> /NR true /C2W [1 0 0 0 1 0 0 0 1 0 0 0] /SA [] /NA [<< /N (n) >>] >>"},
        // Kept as read: a node path given as an array, a background that is
        // a number.
        {"<< /U3DPath [(a) (b)] /BG 5 /IN (inner) >>", "<< /IN (inner) /U3DPath [(a) (b)] /BG 5 >>"},
        {"<< /U3DPath 51 0 R >>", "<< /U3DPath 51 0 R >>"},
    });
    Dictionary_3D_View view(Doc(), Parse("<< /U3DPath 50 0 R /O 51 0 R /BG 5 >>"));
    EXPECT_EQ(view.m_U3DPath->Value, "path/to/node");
    EXPECT_TRUE(view.m_O.IsIndirect());
    EXPECT_TRUE(view.m_BG.IsEmpty());

    Check<Dictionary_3D_Background>({
        // A colour space that cannot be read is kept as the reference read
        // (after the held keys, as every value no member takes).
        {"<< /CS 99 0 R /C 51 0 R >>", "<< /C 51 0 R /CS 99 0 R >>"},
        {"<< /Subtype /SC /CS [/ICCBased 60 0 R] /C [0.5 0.5 0.5] >>",
         "<< /Subtype /SC /CS [/ICCBased 60 0 R] /C [0.5 0.5 0.5] >>"},
    });
    Check<Dictionary_3D_AnnotationsMarkupExternalData>({
        {"<< /MD5 <0011> /3DV << /XN (v) /Private 1 >> /3DA (The annotation) /Subtype /Markup3D /Type /ExData >>",
         "<< /Type /ExData /Subtype /Markup3D /3DA (The annotation) /3DV << /XN (v) /Private 1 >> /MD5 <0011> >>"},
        // "3DA" that is no string is kept as read.
        {"<< /3DA 52 0 R /3DV 7 0 R >>", "<< /3DV 7 0 R /3DA 52 0 R >>"},
        {"<< /3DA << /Subtype /3D >> >>", "<< /3DA << /Subtype /3D >> >>"},
    });
    Dictionary_3D_AnnotationsMarkupExternalData external(Doc(), Parse("<< /3DA 52 0 R /3DV 7 0 R >>"));
    EXPECT_TRUE(external.m_3DA.IsEmpty());
    EXPECT_TRUE(external.m_3DV.IsIndirect());
    Check<Dictionary_3D_Reference>({{"<< /3DD 51 0 R /Type /3DRef >>", "<< /Type /3DRef /3DD 51 0 R >>"}});
    Check<Dictionary_3D_LightingScheme>(
        {{"<< /Subtype /Night /Type /3DLightingScheme >>", "<< /Type /3DLightingScheme /Subtype /Night >>"}});
}

// --- Navigation nodes -----------------------------------------------------------------------

TEST_F(SmallDictionariesTest, NavigationNodes)
{
    Check<Dictionary_NavigationNode>({
        {"<< /Dur 2.5 /PA << /S /Named /N /PrevPage >> /Next 4 0 R /NA 6 0 R /Prev 5 0 R /Type /NavNode >>",
         "<< /Type /NavNode /Next 4 0 R /Prev 5 0 R /Dur 2.5 /NA 6 0 R /PA << /Type /Action /S /Named /N /PrevPage >> >>"},
        // Kept as read: a /Type given as a string, a duration that is a name.
        {"<< /Type (NavNode) /Dur /Long >>", "<< /Type (NavNode) /Dur /Long >>"},
        // A direct next node that is no action-free node still loads.
        {"<< /Next << /Type /NavNode /Dur 1 >> /NA << /Type /NotAnAction >> >>",
         "<< /Next << /Type /NavNode /Dur 1 >> /NA << /Type /NotAnAction >> >>"},
    });
}

// Chains that lead back to their start are bound unread: reading a node or
// a bead and following the chain a few times round reads each object once.
TEST_F(SmallDictionariesTest, ChainsThatLeadBackToTheirStart)
{
    Put(60, "<< /Type /NavNode /Next 61 0 R /Prev 61 0 R /Dur 1 >>");
    Put(61, "<< /Type /NavNode /Next 60 0 R /Prev 60 0 R /Dur 2 >>");
    Put(62, "<< /Type /NavNode /Next 62 0 R >>");
    Put(70, "<< /Type /Bead /N 71 0 R /V 71 0 R /R [0 0 10 10] >>");
    Put(71, "<< /Type /Bead /N 70 0 R /V 70 0 R /R [10 10 20 20] >>");

    Dictionary_NavigationNode::Ptr node = Dictionary_NavigationNode::Create(Doc(), Parse("60 0 R"), true);
    ASSERT_FALSE(node.IsEmpty());
    Dictionary_NavigationNode::Ptr at = node;
    for (int i = 0; i < 5; ++i)
        at = at->m_Next;
    EXPECT_EQ(at.GetObjNum(), 61u);
    EXPECT_EQ(at->m_Prev.GetObjNum(), 60u);
    EXPECT_EQ(Text(node->SaveSerialize()), "<</Type/NavNode/Next 61 0 R/Prev 61 0 R/Dur 1>>");
    Dictionary_NavigationNode::Ptr self = Dictionary_NavigationNode::Create(Doc(), Parse("62 0 R"), false);
    EXPECT_EQ(self->m_Next->m_Next.GetObjNum(), 62u);

    Dictionary_Bead::Ptr bead = Dictionary_Bead::Create(Doc(), Parse("70 0 R"), true);
    Dictionary_Bead::Ptr next = bead->m_N;
    EXPECT_EQ(next->m_R[2], 20);
    EXPECT_EQ(next->m_N->m_V->m_N.GetObjNum(), 70u);
    EXPECT_EQ(Text(bead->SaveSerialize()), "<</Type/Bead/N 71 0 R/V 71 0 R/R[0. 0. 10. 10.]>>");
}

// --- Optional-content configurations -------------------------------------------------------

TEST_F(SmallDictionariesTest, OptionalContentConfiguration)
{
    for (int n = 1; n <= 4; ++n)
        Put(n + 80, "<< /Type /OCG /Name (G" + std::to_string(n) + ") >>");
    Check<Dictionary_OC_Configuration>({
        {"<< /Locked [83 0 R] /ListMode /Bar /Order [81 0 R] /Intent /View /BaseState /Foo /Creator (c) /Name (n) "
         "/RBGroups [[81 0 R 82 0 R]] /AS [<< /Event /View /OCGs [81 0 R] /Category [/Zoom] >>] /OFF [82 0 R] "
         "/ON [81 0 R] >>",
         "<< /Name (n) /Creator (c) /BaseState /Foo /ON [81 0 R] /OFF [82 0 R] /Intent /View "
         "/AS [<< /Event /View /OCGs [81 0 R] /Category [/Zoom] >>] /Order [81 0 R] /ListMode /Bar "
         "/RBGroups [[81 0 R 82 0 R]] /Locked [83 0 R] >>"},
        {"<< /Intent [/View /Design] >>", "<< /Intent [/View /Design] >>"},
        // Elements no class takes stay in their places.
        {"<< /ON [81 0 R 5 82 0 R] /RBGroups [[81 0 R /x] 7] >>",
         "<< /ON [81 0 R 5 82 0 R] /RBGroups [[81 0 R /x] 7] >>"},
        // Every level of the order is kept, the third and the fourth too.
        {"<< /Order [81 0 R [(Label) 82 0 R [83 0 R [84 0 R (deep)]]] /Name] >>",
         "<< /Order [81 0 R [(Label) 82 0 R [83 0 R [84 0 R (deep)]]] /Name] >>"},
        {"<< /Order /Name /AS << /Event /View >> /Intent 5 >>", "<< /Order /Name /AS << /Event /View >> /Intent 5 >>"},
    });

    Dictionary_OC_Configuration name(Doc(), Parse("<< /Intent /View >>"));
    EXPECT_FALSE(name.m_Intent.IsEmpty());
    EXPECT_TRUE(name.m_Intents.IsEmpty());
    Dictionary_OC_Configuration names(Doc(), Parse("<< /Intent [/View /Design] >>"));
    EXPECT_TRUE(names.m_Intent.IsEmpty());
    ASSERT_EQ(names.m_Intents->size(), 2u);

    Dictionary_OC_Configuration order(Doc(), Parse("<< /Order [81 0 R [(Label) 82 0 R [83 0 R]]] >>"));
    ASSERT_EQ(order.m_Order->size(), 2u);
    EXPECT_TRUE(order.m_Order->at(0).Value1.IsIndirect());
    const OC_OrderNesting::Ptr nested = order.m_Order->at(1).Value2;
    ASSERT_EQ(nested->size(), 3u);
    EXPECT_EQ(TextString::Encode(nested->at(0).Value1->Value), "Label");
    EXPECT_EQ(nested->at(1).Value2.GetObjNum(), 82u);
    EXPECT_TRUE(nested->at(2).Value1.IsEmpty() && nested->at(2).Value2.IsEmpty());
}

TEST_F(SmallDictionariesTest, DeepOrders)
{
    // A thousand levels through references: each level is read only when
    // used, and what lies below the second is kept as read.
    const int levels = 1000;
    for (int i = 0; i < levels; ++i)
        m_engine->Put(100 + i, *Parse(i + 1 < levels ? "[" + std::to_string(101 + i) + " 0 R]" : "[(bottom)]"));
    m_engine->WriteFile();
    Dictionary_OC_Configuration::Ptr config =
        Dictionary_OC_Configuration::Create(Doc(), Parse("<< /Order 100 0 R >>"), false);
    ASSERT_EQ(config->m_Order->size(), 1u);
    EXPECT_EQ(config->m_Order->at(0).Value2->size(), 1u);
    EXPECT_EQ(Text(config->SaveSerialize()), "<</Order 100 0 R>>");
    EXPECT_EQ(Text(config->m_Order->SaveSerialize()), "[101 0 R]");
    EXPECT_EQ(Text(config->m_Order->at(0).Value2->SaveSerialize()), "[102 0 R]");

    // As deep as the reader nests directly.
    std::string deep = "(bottom)";
    int depth = 0;
    for (; depth < 1000; ++depth) {
        const std::string deeper = "[" + deep + "]";
        if (CodeOf([&] { Parse("<< /Order " + deeper + " >>"); }) != ERR_SUCCESS)
            break;
        deep = deeper;
    }
    EXPECT_GT(depth, 10);
    const std::string text = "<< /Order " + deep + " >>";
    EXPECT_EQ(Written<Dictionary_OC_Configuration>(text), Text(Parse(text)));
}

} // namespace
} // namespace TypedValuesTest
