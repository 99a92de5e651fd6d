// Renditions, timespans, software identifiers, requirements, permissions,
// reference dictionaries, related files, OPI dictionaries, 3D projections and
// render modes and the web-capture dictionaries: what each writes and in
// which order, the values it keeps as read, the references it binds unread
// or reads at once to learn their kind, and hostile values that end in a kept
// value or a clean error.

#include "DOD/ADP/Dictionary_Media_Duration.h"
#include "DOD/ADP/Dictionary_OPI_1_3.h"
#include "DOD/ADP/Dictionary_OPI_2_0.h"
#include "DOD/ADP/Dictionary_OPI_Version.h"
#include "DOD/ADP/Dictionary_Permissions.h"
#include "DOD/ADP/Dictionary_Projection.h"
#include "DOD/ADP/Dictionary_Reference.h"
#include "DOD/ADP/Dictionary_RelatedFiles.h"
#include "DOD/ADP/Dictionary_RenderMode.h"
#include "DOD/ADP/Dictionary_Rendition.h"
#include "DOD/ADP/Dictionary_Rendition_MH_BE.h"
#include "DOD/ADP/Dictionary_Requirement.h"
#include "DOD/ADP/Dictionary_RequirementHandler.h"
#include "DOD/ADP/Dictionary_SoftwareIdentifier.h"
#include "DOD/ADP/Dictionary_SourceInformation.h"
#include "DOD/ADP/Dictionary_Timespan.h"
#include "DOD/ADP/Dictionary_URL_Alias.h"
#include "DOD/ADP/Dictionary_WebCapture_Command.h"
#include "DOD/ADP/Dictionary_WebCapture_CommandSettings.h"
#include "DOD/ADP/Dictionary_WebCapture_ContentSet.h"
#include "DOD/ADP/Dictionary_WebCapture_Information.h"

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

// The cases are pairs of the text to read and the text expected after saving, and they share a
// pattern. Entries that a class took into a member come first, in the order of the class, and the
// rest follow in the order they were read. So an entry's place in the expected text tells whether
// its value was taken or merely kept.
class RenditionsWebCaptureTest : public TypedRoundTrip::CaseTest {
protected:
    // A direct dictionary refused: Create gives nothing, the reading
    // constructor throws `code`.
    template <typename C> void Refused(const char* text, ErrorCode code)
    {
        SCOPED_TRACE(text);
        // Both ways to load are tried because they report differently: Create answers with an
        // empty pointer and no exception, while the constructor throws and so tells the reason.
        // The code is checked through the second.
        EXPECT_TRUE(C::Create(Doc(), Parse(text), false).IsEmpty());
        EXPECT_EQ(CodeOf([&] { C(Doc(), Parse(text)); }), code);
    }
};

TEST_F(RenditionsWebCaptureTest, NewObjectsWriteOnlyWhatTheirClassAlwaysWrites)
{
    // Each entry builds an object with no document behind it and serializes it. A new rendition
    // starts as a media rendition and a new timespan with S already set, so these two have entries
    // to write at once; the other classes write an empty dictionary.
    const std::vector<std::pair<std::string, std::function<COS::ObjectPtr()>>> made = {
        {"<</Type/Rendition/S/MR>>", [] { return Dictionary_Rendition().SaveSerialize(); }},
        {"<</Type/Timespan/S/S>>", [] { return Dictionary_Timespan().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_Rendition_MH_BE().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_SoftwareIdentifier().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_Requirement().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_RequirementHandler().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_Permissions().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_Reference().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_RelatedFiles().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_OPI_Version().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_OPI_1_3().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_OPI_2_0().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_Projection().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_RenderMode().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_WebCapture_Information().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_WebCapture_Command().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_WebCapture_CommandSettings().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_WebCapture_ContentSet().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_SourceInformation().SaveSerialize(); }},
        {"<<>>", [] { return Dictionary_URL_Alias().SaveSerialize(); }},
    };
    for (const auto& m : made)
        EXPECT_EQ(Text(m.second()), m.first);

    // A selector made new writes its list; a subtype outside the two is
    // refused on writing rather than written without "S".
    Dictionary_Rendition selector;
    selector.m_Subtype = Dictionary_Rendition::SELECTOR;
    selector.m_R = RenditionArray::Create(Doc(), Parse("[5 0 R]"), false);
    EXPECT_EQ(Text(selector.SaveSerialize()), "<</Type/Rendition/S/SR/R[5 0 R]>>");
    // The value 7 is neither MEDIA nor SELECTOR. A bad subtype set in memory gives
    // ERR_INCONSISTENCY, whereas a bad S in a file, tested further down, gives ERR_PDF_SYNTAX, so
    // a caller can tell the two apart.
    selector.m_Subtype = static_cast<Dictionary_Rendition::Subtype>(7);
    EXPECT_EQ(CodeOf([&] { selector.SaveSerialize(); }), ERR_INCONSISTENCY);
}

// --- Renditions -----------------------------------------------------------------------------

TEST_F(RenditionsWebCaptureTest, RenditionWritesTheKeysOfItsSubtypeAndKeepsTheOthers)
{
    // In the first case the input has N, BE, SP, P and C, and the output has C, P, SP, N and BE,
    // with a Type the input did not have. C, P and SP count as held for a media rendition and R
    // for a selector, so the same key moves to the end when S names the other subtype.
    Check<Dictionary_Rendition>({
        {"<< /S /MR /N (movie) /BE << /C 8 0 R >> /SP 6 0 R /P 7 0 R /C 5 0 R >>",
         "<< /Type /Rendition /S /MR /C 5 0 R /P 7 0 R /SP 6 0 R /N (movie) /BE << /C 8 0 R >> >>"},
        {"<< /Type /Rendition /S /MR /MH << /C << /Type /MediaCriteria /A true >> >> >>",
         "<< /Type /Rendition /S /MR /MH << /C << /Type /MediaCriteria /A true >> >> >>"},
        // The keys of the other subtype are kept after the held ones.
        {"<< /Type /Rendition /S /SR /C 7 0 R /R [5 0 R 6 0 R] /N (sel) >>",
         "<< /Type /Rendition /S /SR /R [5 0 R 6 0 R] /N (sel) /C 7 0 R >>"},
        {"<< /S /MR /R [5 0 R] /C 7 0 R >>", "<< /Type /Rendition /S /MR /C 7 0 R /R [5 0 R] >>"},
        // Values their classes refuse stay as read.
        {"<< /S /MR /C (clip) /N /name /MH 3 >>", "<< /Type /Rendition /S /MR /C (clip) /N /name /MH 3 >>"},
        {"<< /S /SR /R 5 >>", "<< /Type /Rendition /S /SR /R 5 >>"},
        {"<< /S /MR /C << /Type /MediaClip /S /MCD /D 9 0 R >> >>",
         "<< /Type /Rendition /S /MR /C << /Type /MediaClip /S /MCD /D 9 0 R >> >>"},
    });

    // The list keeps three places for three elements: a reference left as a reference, a direct
    // dictionary loaded as a media rendition, and the number 3 as an empty pointer. Dropping the
    // number would shift what follows it. C is present but belongs to the media subtype, so m_C
    // stays empty.
    Dictionary_Rendition selector(Doc(), Parse("<< /S /SR /R [5 0 R << /S /MR >> 3] /C 7 0 R >>"));
    EXPECT_EQ(selector.m_Subtype, Dictionary_Rendition::SELECTOR);
    EXPECT_TRUE(selector.m_C.IsEmpty());
    ASSERT_FALSE(selector.m_R.IsEmpty());
    ASSERT_EQ(selector.m_R->size(), 3u);
    EXPECT_TRUE(selector.m_R->at(0).IsIndirect());
    EXPECT_EQ(selector.m_R->at(1)->m_Subtype, Dictionary_Rendition::MEDIA);
    EXPECT_TRUE(selector.m_R->at(2).IsEmpty());

    // Type may be missing, as the cases above show, but when present it has to be the right name.
    // A string with the right letters is refused like a wrong name.
    Refused<Dictionary_Rendition>("<< /Type /Action /S /MR >>", ERR_PDF_SYNTAX);
    Refused<Dictionary_Rendition>("<< /Type (Rendition) /S /MR >>", ERR_PDF_SYNTAX);
    // The four are a missing S, an unknown name, a string where a name belongs, and a selector
    // without R. The last differs from /R 5 above, which loads and is kept: an entry that is
    // absent is an error, one of the wrong kind is not. Only the constructor is asked here.
    for (const char* damaged : {"<< /N (no subtype) >>", "<< /S /XR >>", "<< /S (MR) >>", "<< /S /SR /N (x) >>"}) {
        SCOPED_TRACE(damaged);
        EXPECT_EQ(CodeOf([&] { Dictionary_Rendition(Doc(), Parse(damaged)); }), ERR_PDF_SYNTAX);
    }
}

TEST_F(RenditionsWebCaptureTest, SelectorThatListsItselfLoadsAndSavesWithoutFollowingTheLoop)
{
    // Object 10 lists itself and object 11, and 11 lists 10, so there is a loop of one step and a
    // loop of two. Loading the elements as they are met would not end.
    Put(10, "<< /Type /Rendition /S /SR /R [10 0 R 11 0 R] /N (loop) >>");
    Put(11, "<< /S /SR /R [10 0 R] >>");
    {
        Dictionary_RenditionPtr outer = Dictionary_Rendition::Create(Doc(), Parse("10 0 R"), true);
        ASSERT_FALSE(outer.IsEmpty());
        ASSERT_EQ(outer->m_R->size(), 2u);
        // Both lists point at the records of the cache, bound unread.
        EXPECT_EQ(outer->m_R->at(0).GetRef(), outer.GetRef());
        // Binding the element does not read object 11; the use of inner-> on the next line does.
        // Its own first element then leads to the record of object 10 again rather than to a
        // second copy, which is what closes the loop.
        Dictionary_RenditionPtr inner = outer->m_R->at(1);
        EXPECT_EQ(inner->m_R->at(0).GetRef(), outer.GetRef());
        // Both objects are marked so that the save has to write both members of the loop. The text
        // expected for the outer one shows references in its list, not the contents of the
        // renditions they point to.
        outer.MarkModified();
        inner.MarkModified();
        EXPECT_EQ(Text(outer->SaveSerialize()), "<</Type/Rendition/S/SR/R[10 0 R 11 0 R]/N(loop)>>");
        Doc().SaveObjects(false);
    }
    // The block above has ended the typed pointers before their document is dropped. The next call
    // of Doc() then gives a fresh one, so object 11 is read from what was saved and not from the
    // old cache.
    m_document.reset();
    Dictionary_RenditionPtr again = Dictionary_Rendition::Create(Doc(), Parse("11 0 R"), false);
    EXPECT_EQ(Text(again->SaveSerialize()), "<</Type/Rendition/S/SR/R[10 0 R]>>");
}

TEST_F(RenditionsWebCaptureTest, TimespanTestsItsNamesAndNeedsItsValue)
{
    // S and V are both needed, yet V need not be a number: (ten) loads and is written back. In the
    // second case V comes before S in the input and after it in the output, and the unknown X goes
    // last.
    Check<Dictionary_Timespan>({
        {"<< /Type /Timespan /S /S /V 10.5 >>", "<< /Type /Timespan /S /S /V 10.5 >>"},
        {"<< /V 3 /S /S /X 1 >>", "<< /Type /Timespan /S /S /V 3 /X 1 >>"},
        // A value of another kind is kept as read.
        {"<< /S /S /V (ten) >>", "<< /Type /Timespan /S /S /V (ten) >>"},
    });
    EXPECT_FALSE(Dictionary_Timespan::Create(Doc(), Parse("<< /S /S /V 1 >>"), false).IsEmpty());
    // The two codes separate two faults. A missing S gives ERR_PDF_OBJECT_DAMAGED, while an S or a
    // Type with the wrong value gives ERR_PDF_SYNTAX, the code that a missing V gives as well.
    Refused<Dictionary_Timespan>("<< /Type /Timespan /V 1 >>", ERR_PDF_OBJECT_DAMAGED);
    Refused<Dictionary_Timespan>("<< /S /T /V 1 >>", ERR_PDF_SYNTAX);
    Refused<Dictionary_Timespan>("<< /Type /Span /S /S /V 1 >>", ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Dictionary_Timespan(Doc(), Parse("<< /S /S >>")); }), ERR_PDF_SYNTAX);

    // Through a reference: checked, a timespan without "S" is not taken;
    // unchecked, it is bound and refused when first used.
    Put(20, "<< /Type /Timespan /V 1 >>");
    // The last argument of Create decides when a bad object shows. With true the target is looked
    // at now and the pointer comes back empty; with false the pointer looks valid, and code that
    // uses it has to expect the error later.
    EXPECT_TRUE(Dictionary_Timespan::Create(Doc(), Parse("20 0 R"), true).IsEmpty());
    Dictionary_TimespanPtr unchecked = Dictionary_Timespan::Create(Doc(), Parse("20 0 R"), false);
    ASSERT_FALSE(unchecked.IsEmpty());
    // Naming the member is enough to trigger the load, because operator-> has to produce the
    // object first. The cast only discards the value.
    EXPECT_EQ(CodeOf([&] { (void)unchecked->m_V; }), ERR_PDF_OBJECT_DAMAGED);

    // A damaged timespan inside a direct media duration: the duration loads
    // and keeps it as read.
    const char* duration = "<< /Type /MediaDuration /S /T /T << /Type /Timespan /V 5 >> >>";
    // The timespan lacks S and would be refused by itself, but the refusal stops at the member:
    // m_T is empty and the holder still loads. The text has to come out unchanged, so the damaged
    // dictionary is not lost when the duration is saved.
    Dictionary_Media_Duration holder(Doc(), Parse(duration));
    EXPECT_TRUE(holder.m_T.IsEmpty());
    EXPECT_EQ(Text(holder.SaveSerialize()), Text(Parse(duration)));
}

TEST_F(RenditionsWebCaptureTest, SoftwareIdentifiersAndMustHonourParts)
{
    // L, H and OS come after LI and HI in the output though L stood before LI in the input, which
    // shows that the three arrays have no member and are carried along. In the last case a name
    // for U and the number 1 for LI do not fit their members and stay as read.
    Check<Dictionary_SoftwareIdentifier>({
        {"<< /Type /SoftwareIdentifier /U (vnd.adobe.swname:ADBE_Acrobat) /L [5 0] /LI false /H [9] /HI true /OS "
         "[(Windows)] >>",
         "<< /Type /SoftwareIdentifier /U (vnd.adobe.swname:ADBE_Acrobat) /LI false /HI true /L [5 0] /H [9] /OS "
         "[(Windows)] >>"},
        {"<< /U (x) >>", "<< /U (x) >>"},
        {"<< /U /notastring /LI 1 >>", "<< /U /notastring /LI 1 >>"},
    });
    // C is expected to be media criteria. A reference is written back without a look at its
    // target, and a direct dictionary of another type is kept, not refused.
    Check<Dictionary_Rendition_MH_BE>({
        {"<< /C 12 0 R >>", "<< /C 12 0 R >>"},
        {"<< /C << /Type /MediaClip >> /X 1 >>", "<< /C << /Type /MediaClip >> /X 1 >>"},
    });
    Dictionary_Rendition_MH_BE mh(Doc(), Parse("<< /C 12 0 R >>"));
    // The two checks belong together: the member holds a reference, and the record behind that
    // reference has no object yet. Loading an MH part therefore costs no read of its criteria, and
    // a bad target would show only on use.
    EXPECT_TRUE(mh.m_C.IsIndirect());
    EXPECT_FALSE(mh.m_C.GetRef()->object) << "bound unread";
}

// What a class holds no member for survives an object that is read, marked
// changed, saved and read again from the file.
TEST_F(RenditionsWebCaptureTest, EntriesWithoutMembersSurviveASaveOfTheChangedObject)
{
    // `change` hides the class behind a plain function, so that cases of different classes can
    // stand in one table and go through the same loop.
    struct Saved {
        const char* text;
        const char* written; // as saved: the held keys first, in member order
        std::function<void(Document&, const COS::ConstObjectPtr&)> change; // loads and marks the object
    };
    // Makes the loader for a class. The class is passed as the type of an empty std::common_type
    // tag, whose member `type` is that class, so no dictionary has to be built just to name it.
    // The assertion inside returns from the inner lambda only, which is why that lambda returns
    // nothing.
    const auto of = [](auto tag) {
        using C = typename decltype(tag)::type;
        return [](Document& doc, const COS::ConstObjectPtr& reference) {
            typename C::Ptr typed = C::Create(doc, reference, false);
            ASSERT_FALSE(typed.IsEmpty());
            typed.MarkModified();
            (void)typed->SaveSerialize();
        };
    };
    // Most inputs mix entries that have members with entries that have none. For the reference
    // dictionary the input is F, Page and the output Page, F: the file given as a string does not
    // fit its member and moves behind. The rendition cases gain a Type when saved.
    const std::vector<Saved> cases = {
        {"<< /U (x) /L [1 0] /LI true /H [2] /OS [(Linux) (Windows)] >>",
         "<</U(x)/LI true/L[1 0]/H[2]/OS[(Linux)(Windows)]>>", of(std::common_type<Dictionary_SoftwareIdentifier>())},
        {"<< /Type /OPI /Version 1.3 /F (hi.tif) /Size [640 480] /CropFixed [0 0 1 1] /Position [0 0 0 1 1 1 1 0] "
         "/Resolution [300 300] /Color [0 0 0 1 (Black)] /ImageType [1 8] /GrayMap [0 255] /Tags [270 (d)] >>",
         "<</Type/OPI/Version 1.3/F(hi.tif)/Size[640 480]/CropFixed[0 0 1 1]/Position[0 0 0 1 1 1 1 0]/Resolution[300 "
         "300]/Color[0 0 0 1(Black)]/ImageType[1 8]/GrayMap[0 255]/Tags[270(d)]>>",
         of(std::common_type<Dictionary_OPI_1_3>())},
        {"<< /Version 2.0 /Tags [1] /Size [10 20] /IncludedImageDimensions [5 10] /Inks [/monochrome /Black 0.5] >>",
         "<</Version 2./Tags[1]/Size[10 20]/IncludedImageDimensions[5 10]/Inks[/monochrome/Black 0.5]>>",
         of(std::common_type<Dictionary_OPI_2_0>())},
        {"<< /Subtype /Solid /AC [/DeviceRGB 1 0 0] /FC [/DeviceRGB 0 1 0] >>",
         "<</Subtype/Solid/AC[/DeviceRGB 1 0 0]/FC[/DeviceRGB 0 1 0]>>", of(std::common_type<Dictionary_RenderMode>())},
        {"<< /G << /X 1 >> /C << /Y [2] >> >>", "<</G<</X 1>>/C<</Y[2]>>>>",
         of(std::common_type<Dictionary_WebCapture_CommandSettings>())},
        {"<< /U (http://a.example/) /C [[(x) (y)]] >>", "<</U(http://a.example/)/C[[(x)(y)]]>>",
         of(std::common_type<Dictionary_URL_Alias>())},
        {"<< /F (other.pdf) /Page 1 >>", "<</Page 1/F(other.pdf)>>", of(std::common_type<Dictionary_Reference>())},
        {"<< /S /SR /R [5 0 R] /C 6 0 R /P << /X 1 >> /SP 7 0 R >>",
         "<</Type/Rendition/S/SR/R[5 0 R]/C 6 0 R/P<</X 1>>/SP 7 0 R>>", of(std::common_type<Dictionary_Rendition>())},
        {"<< /S /MR /C 6 0 R /R [5 0 R] >>", "<</Type/Rendition/S/MR/C 6 0 R/R[5 0 R]>>",
         of(std::common_type<Dictionary_Rendition>())},
    };
    // Each case gets a number of its own, from 200 on, so the saved object of one case is not
    // overwritten by the next.
    COS::ObjectNumber next = 200;
    for (const Saved& c : cases) {
        SCOPED_TRACE(c.text);
        const COS::ObjectNumber n = next++;
        Put(n, c.text);
        // The document is dropped after Put and again after the save. The first makes the new
        // object visible to the load, the second makes the comparison read the saved data and not
        // an object left in memory.
        m_document.reset();
        c.change(Doc(), Parse(std::to_string(n) + " 0 R"));
        Doc().SaveObjects(false);
        m_document.reset();
        COS::ObjectPtr reloaded;
        // The object is fetched raw, without its typed class. Loading it typed would put the keys
        // in member order again and could hide what really stands in the file.
        ASSERT_FALSE(Doc().GetCOSObject(COS::Object(n, 0), reloaded).Failed());
        // This is asked in one direction only, since saving may add entries, as it does with the
        // Type of a rendition. The exact text below covers additions and order, while this line
        // says more directly that an entry was lost.
        EXPECT_TRUE(TypedRoundTrip::NothingLost(*Parse(c.text), *reloaded)) << Text(reloaded);
        EXPECT_EQ(Text(reloaded), c.written);
    }
}

// --- Requirements, permissions, references, related files ----------------------------------

TEST_F(RenditionsWebCaptureTest, RequirementsAndHandlers)
{
    // RH is taken as an array or kept. The array with a 7 in it comes back whole, the 7 in its
    // place, and a reference under RH is written back as a reference.
    Check<Dictionary_Requirement>({
        {"<< /Type /Requirement /S /EnableJavaScripts /RH [12 0 R] >>",
         "<< /Type /Requirement /S /EnableJavaScripts /RH [12 0 R] >>"},
        {"<< /S /EnableJavaScripts /RH << /S /JS /Script (x) >> >>",
         "<< /S /EnableJavaScripts /RH << /S /JS /Script (x) >> >>"},
        {"<< /RH 14 0 R >>", "<< /RH 14 0 R >>"},
        {"<< /RH [12 0 R 7] >>", "<< /RH [12 0 R 7] >>"},
    });
    // A lone handler dictionary in place of the array leaves m_RH empty. Code that looks for
    // handlers through the member sees none here, though the dictionary is still written back by
    // the case above.
    Dictionary_Requirement requirement(Doc(), Parse("<< /RH << /S /JS >> >>"));
    EXPECT_TRUE(requirement.m_RH.IsEmpty());
    Check<Dictionary_RequirementHandler>({
        {"<< /S /JS /Script (app.viewerVersion > 8) >>", "<< /S /JS /Script (app.viewerVersion > 8) >>"},
        {"<< /Type /ReqHandler /Script /name >>", "<< /Type /ReqHandler /Script /name >>"},
    });
}

TEST_F(RenditionsWebCaptureTest, PermissionsAndReferenceDictionaries)
{
    // DocMDP comes before UR3 in the output whatever the input order, and the unknown X goes last.
    // An empty dictionary is valid and stays empty.
    Check<Dictionary_Permissions>({
        {"<< >>", "<< >>"},
        {"<< /UR3 << /Type /Sig /Filter /Adobe.PPKLite >> /DocMDP 5 0 R /X 1 >>",
         "<< /DocMDP 5 0 R /UR3 << /Type /Sig /Filter /Adobe.PPKLite >> /X 1 >>"},
    });
    Dictionary_Permissions perms(Doc(), Parse("<< /DocMDP 5 0 R >>"));
    EXPECT_FALSE(perms.m_DocMDP.GetRef()->object) << "bound unread";

    // Object 20 is a page number and object 21 a page label, so that the kind of a Page given by
    // reference can be learned only by reading the target.
    Put(20, "7");
    Put(21, "(label)");
    // The file specification in the first case comes back with a /V false it did not have. So a
    // typed member that was loaded from a direct dictionary may add entries, while a value kept as
    // read, such as the string F in the last case, comes back exactly.
    Check<Dictionary_Reference>({
        {"<< /Page 0 /F << /Type /Filespec /F (other.pdf) >> /ID [<01> <02>] >>",
         "<< /F << /Type /Filespec /F (other.pdf) /V false >> /Page 0 /ID [<01> <02>] >>"},
        {"<< /Page (iv) >>", "<< /Page (iv) >>"},
        {"<< /Page 20 0 R >>", "<< /Page 20 0 R >>"},
        {"<< /Page 21 0 R >>", "<< /Page 21 0 R >>"},
        // A page given as a name, and a file given as a string, stay as read.
        {"<< /F (other.pdf) /Page /Five >>", "<< /F (other.pdf) /Page /Five >>"},
    });
    // Page has one member for a number and one for a string, and at most one of them is filled. 20
    // 0 R resolves to 7 and fills the number, 21 0 R to (label) and fills the label. A name, an
    // array and object 99, which this test does not define, fill neither and still load.
    const struct {
        const char* in;
        bool number;
        bool label;
    } pages[] = {
        {"<< /Page 0 >>", true, false},      {"<< /Page (iv) >>", false, true},   {"<< /Page /Five >>", false, false},
        {"<< /Page 20 0 R >>", true, false}, {"<< /Page 21 0 R >>", false, true}, {"<< /Page 99 0 R >>", false, false},
        {"<< /Page [1] >>", false, false},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.in);
        Dictionary_Reference reference(Doc(), Parse(p.in));
        EXPECT_EQ(!reference.m_PageNumber.IsEmpty(), p.number);
        EXPECT_EQ(!reference.m_PageLabel.IsEmpty(), p.label);
    }
}

TEST_F(RenditionsWebCaptureTest, RelatedFilesHoldTheirElementsInFileOrder)
{
    // The three streams differ in Type: the first says EmbeddedFile, the second says nothing, the
    // third is an image XObject. The first two are taken as embedded files below and the third is
    // not.
    Put(5, Stream("<< /Type /EmbeddedFile >>", "a"));
    Put(7, Stream("<< >>", "b"));
    Put(8, Stream("<< /Type /XObject /Subtype /Image >>", "c"));
    // The keys come out as DOS, then Unix, though the input has Unix first. In the last case F is
    // a string and not a list, so it goes behind UF and Mac, and the empty UF list is written
    // rather than dropped.
    Check<Dictionary_RelatedFiles>({
        {"<< /F [(a.txt) 5 0 R (b.txt) 7 0 R] >>", "<< /F [(a.txt) 5 0 R (b.txt) 7 0 R] >>"},
        // A lone string, a number and a stream of another type stay in their
        // places.
        {"<< /Unix [(lone) 3] /DOS [(c) 8 0 R 42] >>", "<< /DOS [(c) 8 0 R 42] /Unix [(lone) 3] >>"},
        {"<< /F (a.txt) /UF [] /Mac 12 0 R >>", "<< /UF [] /Mac 12 0 R /F (a.txt) >>"},
    });
    // The array is held as single elements, not as pairs of name and file. The places 0 to 3
    // alternate between a string in Value1 and a stream in Value2; 8 0 R and 42 fit neither and
    // leave both values empty, but they still count towards the size of 6. Code that pairs them up
    // has to test both halves.
    Dictionary_RelatedFiles files(Doc(), Parse("<< /F [(a.txt) 5 0 R (b.txt) 7 0 R 8 0 R 42] >>"));
    ASSERT_FALSE(files.m_F.IsEmpty());
    const RelatedFilesArray& f = *files.m_F.operator->();
    ASSERT_EQ(f.size(), 6u);
    EXPECT_FALSE(f[0].Value1.IsEmpty());
    EXPECT_FALSE(f[1].Value2.IsEmpty());
    EXPECT_FALSE(f[2].Value1.IsEmpty());
    EXPECT_FALSE(f[3].Value2.IsEmpty());
    EXPECT_TRUE(f[4].Value1.IsEmpty() && f[4].Value2.IsEmpty()) << "an image is no embedded file";
    EXPECT_TRUE(f[5].Value1.IsEmpty() && f[5].Value2.IsEmpty());
}

// --- OPI, 3D ---------------------------------------------------------------------------------

TEST_F(RenditionsWebCaptureTest, OpiDictionariesKeepTheKeysTheyHoldNoMemberFor)
{
    // The versions are written with 1.3 first. An array under 2.0 does not fit and is kept,
    // without any effect on the 1.3 entry beside it.
    Check<Dictionary_OPI_Version>({
        {"<< /2.0 << /Version 2 >> /1.3 << /Version 1.3 >> >>", "<< /1.3 << /Version 1.3 >> /2.0 << /Version 2 >> >>"},
        {"<< /2.0 6 0 R >>", "<< /2.0 6 0 R >>"},
        {"<< /1.3 5 0 R /2.0 [1] >>", "<< /1.3 5 0 R /2.0 [1] >>"},
    });
    Dictionary_OPI_Version version(Doc(), Parse("<< /1.3 5 0 R >>"));
    EXPECT_FALSE(version.m_OPI_1_3.GetRef()->object) << "bound unread";

    // Size, CropFixed, Position and the other arrays without a member follow Transparency in the
    // output, in the order they were read. CropRect is the exception among the arrays: with four
    // numbers it is held and comes before ColorType, with three it is kept as read.
    Check<Dictionary_OPI_1_3>({
        {"<< /Type /OPI /Version 1.3 /F << /Type /Filespec /F (hi.tif) >> /ID (id) /Comments (c) /Size [640 480] "
         "/CropRect [0 0 640 480] /CropFixed [0 0 640 480] /Position [0 0 0 480 640 480 640 0] /Resolution [300 300] "
         "/ColorType /Process /Color [0 0 0 1 (Black)] /Tint 0.5 /Overprint true /ImageType [1 8] /GrayMap [0 255] "
         "/Transparency false /Tags [270 (desc)] >>",
         "<< /Type /OPI /Version 1.3 /F << /Type /Filespec /F (hi.tif) /V false >> /ID (id) /Comments (c) /CropRect [0 "
         "0 640 "
         "480] /ColorType /Process /Tint 0.5 /Overprint true /Transparency false /Size [640 480] /CropFixed [0 0 640 "
         "480] /Position [0 0 0 480 640 480 640 0] /Resolution [300 300] /Color [0 0 0 1 (Black)] /ImageType [1 8] "
         "/GrayMap [0 255] /Tags [270 (desc)] >>"},
        // A file given as a string and a crop of three numbers stay as read.
        {"<< /Version 2 /F (hi.tif) /CropRect [0 0 640] >>", "<< /Version 2 /F (hi.tif) /CropRect [0 0 640] >>"},
    });
    // Inks is held when it is a name. Object 30 is a name and object 31 an array, so the two
    // references look alike until their targets are read.
    Put(30, "/Black");
    Put(31, "[/Cyan /Black]");
    Check<Dictionary_OPI_2_0>({
        {"<< /Type /OPI /Version 2.0 /F (hi.tif) /MainImage (main) /Tags [1] /Size [10 20] /CropRect [0 0 10 20] "
         "/IncludedImageDimensions [5 10] /IncludedImageQuality 2 /Overprint false /Inks /full_color >>",
         "<< /Type /OPI /Version 2. /MainImage (main) /CropRect [0 0 10 20] /Overprint false /Inks /full_color "
         "/IncludedImageQuality 2 /F (hi.tif) /Tags [1] /Size [10 20] /IncludedImageDimensions [5 10] >>"},
        {"<< /Inks 30 0 R >>", "<< /Inks 30 0 R >>"},
        {"<< /Inks [/monochrome /Black 0.5] >>", "<< /Inks [/monochrome /Black 0.5] >>"},
        {"<< /Inks 31 0 R >>", "<< /Inks 31 0 R >>"},
    });
    // Both references are written back the same way by the cases above, so the saved text cannot
    // show the difference. These lines look at the member: it is filled for the name and empty for
    // the array.
    EXPECT_FALSE(Dictionary_OPI_2_0(Doc(), Parse("<< /Inks 30 0 R >>")).m_Inks.IsEmpty());
    EXPECT_TRUE(Dictionary_OPI_2_0(Doc(), Parse("<< /Inks 31 0 R >>")).m_Inks.IsEmpty());
}

TEST_F(RenditionsWebCaptureTest, ProjectionsAndRenderModes)
{
    // Object 40 is a number that fits PS and F, object 41 an array that the face colour does not
    // take.
    Put(40, "2.5");
    Put(41, "[1 0 0]");
    // The first input gives its keys in the reverse of the order they are written in, so the case
    // fixes the whole order. PS 1.5 and PS /W both go back under the one key PS, although they are
    // held in different members.
    Check<Dictionary_Projection>({
        {"<< /OB /W /OS 1 /PS 1.5 /FOV 90 /N 0.1 /F 40 0 R /CS /XNF /Subtype /P >>",
         "<< /Subtype /P /CS /XNF /F 40 0 R /N 0.1 /FOV 90 /PS 1.5 /OS 1 /OB /W >>"},
        {"<< /Subtype /O /PS /W >>", "<< /Subtype /O /PS /W >>"},
        {"<< /PS (1.5) /Subtype 3 >>", "<< /PS (1.5) /Subtype 3 >>"},
        {"<< /PS 40 0 R >>", "<< /PS 40 0 R >>"},
    });
    // The same reference is used for two entries with different results. PS may be a number or a
    // name, so its target has to be read to choose the member, and m_PSNumber is filled. F is
    // expected to be a number only, so it can stay an unread reference.
    Dictionary_Projection projection(Doc(), Parse("<< /PS 40 0 R /F 40 0 R >>"));
    EXPECT_FALSE(projection.m_PSNumber.IsEmpty());
    EXPECT_TRUE(projection.m_PSName.IsEmpty());
    EXPECT_TRUE(projection.m_F.IsIndirect());

    Check<Dictionary_RenderMode>({
        {"<< /Type /3DRenderMode /Subtype /Wireframe /FC /BG /O 0.5 /CV 45 >>",
         "<< /Type /3DRenderMode /Subtype /Wireframe /FC /BG /O 0.5 /CV 45 >>"},
        // The auxiliary colour and a face colour given as an array stay as
        // read, in their places.
        {"<< /Subtype /Solid /AC [/DeviceRGB 1 0 0] /FC [/DeviceRGB 0 1 0] /O (half) >>",
         "<< /Subtype /Solid /AC [/DeviceRGB 1 0 0] /FC [/DeviceRGB 0 1 0] /O (half) >>"},
        {"<< /FC 41 0 R >>", "<< /FC 41 0 R >>"},
    });
    // The array behind the reference is no name, so the member stays empty, while the case above
    // shows that 41 0 R itself is written back and not replaced by the array.
    EXPECT_TRUE(Dictionary_RenderMode(Doc(), Parse("<< /FC 41 0 R >>")).m_FC.IsEmpty());
}

// --- Web capture -------------------------------------------------------------------------------

TEST_F(RenditionsWebCaptureTest, WebCaptureInformationAndCommands)
{
    // P can be a string or a stream, and each object gives one of the two. Neither kind can be
    // told from the reference itself.
    Put(50, Stream("<< >>", "q=1"));
    Put(51, "(posted)");
    Check<Dictionary_WebCapture_Information>({
        {"<< /V 1.0 /C [<< /URL (http://a.example/) /L 1 >> << /URL (http://b.example/) /F 2 >>] >>",
         "<< /V 1. /C [<< /URL (http://a.example/) /L 1 >> << /URL (http://b.example/) /F 2 >>] >>"},
        {"<< /C [60 0 R 61 0 R] >>", "<< /C [60 0 R 61 0 R] >>"},
    });
    // The first case gives URL last and expects it first, so it fixes the order of all seven keys.
    // The settings under S pass through with their inner dictionaries unchanged. A name for P and
    // a string for L fit no member and are kept.
    Check<Dictionary_WebCapture_Command>({
        {"<< /S << /G << /AP << /N 1 0 R >> >> /C << /T (x) >> >> /H (Accept: */*) /CT (text/plain) /P (q=1) /F 2 "
         "/L 3 /URL (http://a.example/) >>",
         "<< /URL (http://a.example/) /L 3 /F 2 /P (q=1) /CT (text/plain) /H (Accept: */*) /S << /G << /AP << /N 1 0 "
         "R >> >> /C << /T (x) >> >> >>"},
        {"<< /P 50 0 R >>", "<< /P 50 0 R >>"},
        {"<< /P 51 0 R >>", "<< /P 51 0 R >>"},
        {"<< /P /name /L (x) >>", "<< /P /name /L (x) >>"},
    });
    // Each reference fills the member that fits its target and leaves the other one empty, so a
    // caller can test the two members to learn which form the posted data has.
    Dictionary_WebCapture_Command stream(Doc(), Parse("<< /P 50 0 R >>"));
    EXPECT_TRUE(stream.m_PString.IsEmpty());
    EXPECT_FALSE(stream.m_PStream.IsEmpty());
    Dictionary_WebCapture_Command string(Doc(), Parse("<< /P 51 0 R >>"));
    EXPECT_FALSE(string.m_PString.IsEmpty());
    EXPECT_TRUE(string.m_PStream.IsEmpty());
    // One list may mix direct commands and references. The direct one is loaded with the list, the
    // reference only bound, so a long list of references does not cause a read for each command.
    Dictionary_WebCapture_Information info(Doc(), Parse("<< /C [<< /L 1 >> 60 0 R] >>"));
    ASSERT_EQ(info.m_C->size(), 2u);
    EXPECT_FALSE(info.m_C->at(0).IsIndirect());
    EXPECT_FALSE(info.m_C->at(1).GetRef()->object) << "bound unread";
}

TEST_F(RenditionsWebCaptureTest, ContentSetsTellPagesFromImagesWithoutDecodingThem)
{
    // Object 70 is a page, 72 a source information, 73 an array with a reference to 72, 74 an
    // array of numbers and 75 a single number. SI and R can thus be given by reference in both of
    // their forms.
    Put(70, "<< /Type /Page /Parent 3 0 R >>");
    // Data that no filter can decode: the image is still told by its
    // dictionary.
    Put(71, Stream("<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /Filter /FlateDecode >>", "not zlib"));
    Put(72, "<< /AU (http://a.example/) >>");
    Put(73, "[72 0 R]");
    Put(74, "[1 2]");
    Put(75, "2");
    // Both forms of SI and R come back as they were, a reference as a reference and an array as an
    // array. O [5] is held even though its element fits nothing, while the date (yesterday) does
    // not fit and moves behind the held keys.
    Check<Dictionary_WebCapture_ContentSet>({
        {"<< /Type /SpiderContentSet /S /SPS /ID <0102> /O [70 0 R 71 0 R] /SI 72 0 R /CT (text/html) /TS "
         "(D:20200101120000Z) /T (Title) /TID <03> /R 3 >>",
         "<< /Type /SpiderContentSet /S /SPS /ID <0102> /O [70 0 R 71 0 R] /SI 72 0 R /CT (text/html) /TS "
         "(D:20200101120000Z) /T (Title) /TID <03> /R 3 >>"},
        {"<< /Type /Other /SI [72 0 R << /AU (x) >>] /R [1 2] >>",
         "<< /Type /Other /SI [72 0 R << /AU (x) >>] /R [1 2] >>"},
        {"<< /SI 73 0 R /R 74 0 R >>", "<< /SI 73 0 R /R 74 0 R >>"},
        // Values no form takes stay as read, after the held keys.
        {"<< /SI /x /R /y /O [5] /TS (yesterday) >>", "<< /O [5] /SI /x /R /y /TS (yesterday) >>"},
    });
    // For SI and for R at most one of the two members is filled. The third row shows that empty
    // values still have a kind: << >> counts as a dictionary and [] as an array. Object 99 is not
    // defined in this test, so there is no kind to learn and all four stay empty.
    const struct {
        const char* in;
        bool siDictionary, siArray, rNumber, rArray;
    } forms[] = {
        {"<< /SI 72 0 R /R 75 0 R >>", true, false, true, false},
        {"<< /SI 73 0 R /R 74 0 R >>", false, true, false, true},
        {"<< /SI << >> /R [] >>", true, false, false, true},
        {"<< /SI 99 0 R /R 99 0 R >>", false, false, false, false},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.in);
        Dictionary_WebCapture_ContentSet set(Doc(), Parse(f.in));
        EXPECT_EQ(!set.m_SIDictionary.IsEmpty(), f.siDictionary);
        EXPECT_EQ(!set.m_SIArray.IsEmpty(), f.siArray);
        EXPECT_EQ(!set.m_RNumber.IsEmpty(), f.rNumber);
        EXPECT_EQ(!set.m_RArray.IsEmpty(), f.rArray);
    }

    Put(76, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    // Value1 stands for a page and Value2 for an image. The list gives, in turn, a page, an image,
    // a font and a dictionary without Type, and keeps four places though the font fills neither
    // value.
    Dictionary_WebCapture_ContentSet set(Doc(), Parse("<< /O [70 0 R 71 0 R 76 0 R 72 0 R] >>"));
    ASSERT_EQ(set.m_O->size(), 4u);
    EXPECT_FALSE(set.m_O->at(0).Value1.IsEmpty());
    EXPECT_FALSE(set.m_O->at(1).Value2.IsEmpty()) << "the damaged image is an image";
    EXPECT_TRUE(set.m_O->at(2).Value1.IsEmpty() && set.m_O->at(2).Value2.IsEmpty()) << "a font is neither";
    // An untyped dictionary where pages belong reads as a page, as readers
    // take an untyped page-tree kid.
    EXPECT_FALSE(set.m_O->at(3).Value1.IsEmpty());
    // To classify an element its raw dictionary has to be read, but the typed page is not made:
    // the record's object is still empty. A content set with many pages therefore loads without
    // building them.
    EXPECT_FALSE(set.m_O->at(0).Value1.GetRef()->object) << "classified, not built";
}

TEST_F(RenditionsWebCaptureTest, SourceInformationAndUrlAliases)
{
    Put(80, "<< /U (http://a.example/) /C [[(http://a.example/) (http://b.example/)]] >>");
    // The first input has its keys in reverse order. Its TS starts with a small d and comes out
    // with a capital D, so a date that is understood is written anew in the standard form. (2020)
    // lacks the prefix, is not taken as a date and comes back exactly as it was.
    Check<Dictionary_SourceInformation>({
        {"<< /C 81 0 R /S 1 /E (D:20300101000000Z) /TS (d:20200101120000Z) /AU (http://a.example/) >>",
         "<< /AU (http://a.example/) /TS (D:20200101120000Z) /E (D:20300101000000Z) /S 1 /C 81 0 R >>"},
        {"<< /AU << /U (http://a.example/) /C [[(x) (y)]] >> >>",
         "<< /AU << /U (http://a.example/) /C [[(x) (y)]] >> >>"},
        {"<< /AU 80 0 R >>", "<< /AU 80 0 R >>"},
        // Not a URL, not a date: kept as read.
        {"<< /AU /name /TS (2020) /E 5 >>", "<< /AU /name /TS (2020) /E 5 >>"},
    });
    // The target of AU is a dictionary, so the alias member is filled and the string member is
    // not. C allows just one kind, so its reference is left unread, and object 81 need not exist
    // for this to load.
    Dictionary_SourceInformation alias(Doc(), Parse("<< /AU 80 0 R /C 81 0 R >>"));
    EXPECT_TRUE(alias.m_AUString.IsEmpty());
    EXPECT_FALSE(alias.m_AUAlias.IsEmpty());
    EXPECT_FALSE(alias.m_C.GetRef()->object) << "bound unread";
    // The nested arrays under C have no member in the class and are carried through with their
    // structure intact. An empty dictionary loads and gains no entries.
    Check<Dictionary_URL_Alias>({
        {"<< /U (http://a.example/) /C [[(x)]] >>", "<< /U (http://a.example/) /C [[(x)]] >>"},
        {"<< >>", "<< >>"},
    });
}

} // namespace
} // namespace TypedValuesTest
