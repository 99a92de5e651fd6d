// The multimedia dictionaries: media clips (data and sections) with their
// permissions, players and parameter sets, media offsets and durations,
// play and screen parameters, media criteria with minimum bit depth and
// screen size, movies and movie activations. What each reads and writes,
// the values it keeps as read, the kinds that decide which keys are read,
// and hostile values that end in a kept value or a clean error.

#include "DOD/ADP/Dictionary_MediaClip.h"
#include "DOD/ADP/Dictionary_MediaOffset.h"
#include "DOD/ADP/Dictionary_Media_Criteria.h"
#include "DOD/ADP/Dictionary_Media_Duration.h"
#include "DOD/ADP/Dictionary_Media_PlayParameters.h"
#include "DOD/ADP/Dictionary_Media_ScreenParameters.h"
#include "DOD/ADP/Dictionary_MinimumBitDepth.h"
#include "DOD/ADP/Dictionary_MinimumScreenSize.h"
#include "DOD/ADP/Dictionary_Movie.h"
#include "DOD/ADP/Dictionary_MovieActivation.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

class MediaDictionariesTest : public DocumentTest {
protected:
    // One row of a table: the class, the object read and what it writes.
    struct Case {
        std::function<COS::ObjectPtr(Document&, const COS::ObjectPtr&)> write;
        std::function<::testing::AssertionResult(Document&, const COS::ObjectPtr&)> roundTrip;
        const char* in;
        const char* out;
        // Written in another form than read (a name as a string, a real as
        // an integer): the round-trip check does not apply.
        bool converted = false;
    };

    template <typename C> static Case Row(const char* in, const char* out, bool converted = false)
    {
        return Case{[](Document& doc, const COS::ObjectPtr& raw) { return C(doc, raw).SaveSerialize(); },
                    [](Document& doc, const COS::ObjectPtr& raw) { return RoundTrips<C>(doc, raw); }, in, out,
                    converted};
    }

    void Check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.in);
            const COS::ObjectPtr raw = Parse(c.in);
            COS::ObjectPtr written;
            const ErrorCode code = CodeOf([&] { written = c.write(Doc(), raw); });
            ASSERT_EQ(code, ERR_SUCCESS);
            EXPECT_EQ(Text(written), Text(Parse(c.out)));
            if (!c.converted) {
                EXPECT_TRUE(c.roundTrip(Doc(), raw));
            }
        }
    }
};

// --- Minimum bit depth and screen size, media criteria -----------------------------------

TEST_F(MediaDictionariesTest, CriteriaAndMinimumRequirements)
{
    Check({
        // A monitor of 0 is written only when the file gave it.
        Row<Dictionary_MinimumBitDepth>("<< /V 8 >>", "<</Type/MinBitDepth/V 8>>"),
        Row<Dictionary_MinimumBitDepth>("<< /M 0 /V 8 >>", "<</Type/MinBitDepth/V 8/M 0>>"),
        Row<Dictionary_MinimumScreenSize>("<< /M 0 /V [1 2] >>", "<</Type/MinScreenSize/V[1 2]/M 0>>"),
        Row<Dictionary_MinimumBitDepth>("<< /M 2 /Type /MinBitDepth /V 4294967295 >>",
                                        "<</Type/MinBitDepth/V 4294967295/M 2>>"),
        // An integral real is that integer; another real is truncated.
        Row<Dictionary_MinimumBitDepth>("<< /V 8.0 >>", "<</Type/MinBitDepth/V 8>>", true),
        Row<Dictionary_MinimumBitDepth>("<< /V 8.5 >>", "<</Type/MinBitDepth/V 8>>", true),
        // A monitor that is no 32-bit integer, and unknown keys, kept.
        Row<Dictionary_MinimumBitDepth>("<< /V 8 /M /Two /X 1 >>", "<</Type/MinBitDepth/V 8/M/Two/X 1>>"),
        Row<Dictionary_MinimumBitDepth>("<< /V 8 /M 1099511627776 >>", "<</Type/MinBitDepth/V 8/M 1099511627776>>"),
        Row<Dictionary_MinimumScreenSize>("<< /M 1 /V [640 480] >>", "<</Type/MinScreenSize/V[640 480]/M 1>>"),
        Row<Dictionary_MinimumScreenSize>("<< /V [640] >>", "<</Type/MinScreenSize/V[640]>>"),
        // A size of another kind and a size element of another kind: kept.
        Row<Dictionary_MinimumScreenSize>("<< /V 640 >>", "<</Type/MinScreenSize/V 640>>"),
        Row<Dictionary_MinimumScreenSize>("<< /V [640 (x)] >>", "<</Type/MinScreenSize/V[640(x)]>>"),
        // The keys in their order, whatever the input's.
        Row<Dictionary_Media_Criteria>(
            "<< /L [(en) <FEFF00E9>] /P [/1.5 /1.7] /V [<< /U (x) >>] /Z << /V [1 2] >> /D << /V 8 >> /R 56000 /S "
            "true /O false /C true /A false >>",
            "<</Type/MediaCriteria/A false/C true/O false/S true/R 56000/D<</Type/MinBitDepth/V 8>>"
            "/Z<</Type/MinScreenSize/V[1 2]>>/V[<</U(x)>>]/P[/1.5/1.7]/L[(en)<E9>]>>"),
        // Values of another kind, and requirements their classes refuse (a
        // depth of -1 or 2^40 does not fit, a size without "V"): kept.
        Row<Dictionary_Media_Criteria>("<< /A 1 /R /fast /P /1.7 >>", "<</Type/MediaCriteria/A 1/R/fast/P/1.7>>"),
        Row<Dictionary_Media_Criteria>("<< /D << /V -1 >> /Z << /M 1 >> >>",
                                       "<</Type/MediaCriteria/D<</V -1>>/Z<</M 1>>>>"),
        Row<Dictionary_Media_Criteria>("<< /D << /V 1099511627776 >> >>",
                                       "<</Type/MediaCriteria/D<</V 1099511627776>>>>"),
        Row<Dictionary_Media_Criteria>("<< /D << /Type /MinScreenSize /V 8 >> >>",
                                       "<</Type/MediaCriteria/D<</Type/MinScreenSize/V 8>>>>"),
        // References are bound unread and written back as they are.
        Row<Dictionary_Media_Criteria>("<< /D 98 0 R /Z 99 0 R /V 97 0 R >>",
                                       "<</Type/MediaCriteria/D 98 0 R/Z 99 0 R/V 97 0 R>>"),
    });
    EXPECT_EQ(Text(Dictionary_Media_Criteria().SaveSerialize()), "<</Type/MediaCriteria>>");
    EXPECT_EQ(Text(Dictionary_MinimumBitDepth().SaveSerialize()), "<</Type/MinBitDepth/V 0>>");
    EXPECT_EQ(Text(Dictionary_MinimumScreenSize().SaveSerialize()), "<</Type/MinScreenSize>>");

    Dictionary_Media_Criteria criteria(Doc(), Parse("<< /D << /V 16 /M -2 >> /Z << /V [800 600] >> /A 1 >>"));
    EXPECT_EQ(criteria.m_D->m_V, 16u);
    EXPECT_EQ(criteria.m_D->m_M, -2);
    ASSERT_EQ(criteria.m_Z->m_V->size(), 2u);
    EXPECT_EQ(criteria.m_Z->m_V->at(1)->Value, 600);
    EXPECT_TRUE(criteria.m_A.IsEmpty());
}

// --- Offsets and durations: the kind decides the key ---------------------------------------

TEST_F(MediaDictionariesTest, OffsetsAndDurationsReadTheKeyOfTheirKind)
{
    Check({
        Row<Dictionary_MediaOffset>("<< /S /F /F 10 >>", "<</Type/MediaOffset/S/F/F 10>>"),
        Row<Dictionary_MediaOffset>("<< /M (chapter 2) /S /M /Type /MediaOffset >>",
                                    "<</Type/MediaOffset/S/M/M(chapter 2)>>"),
        Row<Dictionary_MediaOffset>("<< /S /T /T << /S /S /V 1.5 >> >>",
                                    "<</Type/MediaOffset/S/T/T<</Type/Timespan/S/S/V 1.5>>>>"),
        // The keys of the other kinds are kept, not read.
        Row<Dictionary_MediaOffset>("<< /S /F /F 10 /T << /S /S /V 1 >> /M (x) >>",
                                    "<</Type/MediaOffset/S/F/F 10/T<</S/S/V 1>>/M(x)>>"),
        // A value of the kind its class refuses (a time span without its
        // own "S", a marker that is no text, a frame that is no number):
        // kept, so the written offset reads again.
        Row<Dictionary_MediaOffset>("<< /S /T /T << /V 1 >> >>", "<</Type/MediaOffset/S/T/T<</V 1>>>>"),
        Row<Dictionary_MediaOffset>("<< /S /M /M 5 >>", "<</Type/MediaOffset/S/M/M 5>>"),
        Row<Dictionary_MediaOffset>("<< /S /F /F /ten >>", "<</Type/MediaOffset/S/F/F/ten>>"),
        Row<Dictionary_MediaOffset>("<< /S /T /T 40 0 R >>", "<</Type/MediaOffset/S/T/T 40 0 R>>"),
        Row<Dictionary_Media_Duration>("<< /S /F >>", "<</Type/MediaDuration/S/F>>"),
        Row<Dictionary_Media_Duration>("<< /T << /S /S /V 12 >> /S /T >>",
                                       "<</Type/MediaDuration/S/T/T<</Type/Timespan/S/S/V 12>>>>"),
        Row<Dictionary_Media_Duration>("<< /S /T /T 5 >>", "<</Type/MediaDuration/S/T/T 5>>"),
        Row<Dictionary_Media_Duration>("<< /S /T /T << /Type /Timespan /V 12 >> >>",
                                       "<</Type/MediaDuration/S/T/T<</Type/Timespan/V 12>>>>"),
        Row<Dictionary_Media_Duration>("<< /S /I /T << /S /S /V 3 >> >>", "<</Type/MediaDuration/S/I/T<</S/S/V 3>>>>"),
    });
    EXPECT_EQ(Text(Dictionary_MediaOffset().SaveSerialize()), "<</Type/MediaOffset/S/T>>");
    EXPECT_EQ(Text(Dictionary_Media_Duration().SaveSerialize()), "<</Type/MediaDuration/S/I>>");

    Dictionary_MediaOffset frame(Doc(), Parse("<< /S /F /F 10 /T << /S /S /V 1 >> >>"));
    EXPECT_EQ(frame.m_S, Dictionary_MediaOffset::FRAME);
    EXPECT_EQ(frame.m_F->Value, 10);
    EXPECT_TRUE(frame.m_T.IsEmpty());
    Dictionary_MediaOffset time(Doc(), Parse("<< /S /T /T << /V 1 >> >>"));
    EXPECT_TRUE(time.m_T.IsEmpty());
    Dictionary_Media_Duration intrinsic(Doc(), Parse("<< /S /I /T << /S /S /V 3 >> >>"));
    EXPECT_EQ(intrinsic.m_S, Dictionary_Media_Duration::INTRINSIC);
    EXPECT_TRUE(intrinsic.m_T.IsEmpty());

    // Only the member of the kind set is written; a frame set in code.
    Dictionary_MediaOffset made;
    made.m_S = Dictionary_MediaOffset::FRAME;
    made.m_F = IntegerPtr(new Integer(250));
    made.m_M = TextStringPtr(new TextString(u"ignored"));
    EXPECT_EQ(Text(made.SaveSerialize()), "<</Type/MediaOffset/S/F/F 250>>");
    Dictionary_Media_Duration span;
    span.m_S = Dictionary_Media_Duration::TIMESPAN;
    EXPECT_EQ(Text(span.SaveSerialize()), "<</Type/MediaDuration/S/T>>");
}

// --- Permissions, players, clip parameter sets ----------------------------------------------

TEST_F(MediaDictionariesTest, PermissionsAndPlayers)
{
    Check({
        Row<Dictionary_Media_Permissions>("<< /TF (TEMPACCESS) >>", "<</Type/MediaPermissions/TF(TEMPACCESS)>>"),
        Row<Dictionary_Media_Permissions>("<< >>", "<</Type/MediaPermissions/TF(TEMPNEVER)>>"),
        // Real files write the code as a name: read, written as the string.
        Row<Dictionary_Media_Permissions>("<< /TF /TEMPALWAYS >>", "<</Type/MediaPermissions/TF(TEMPALWAYS)>>", true),
        // Any other value is kept, never rewritten as "TEMPNEVER".
        Row<Dictionary_Media_Permissions>("<< /TF 5 >>", "<</Type/MediaPermissions/TF 5>>"),
        Row<Dictionary_Media_Permissions>("<< /TF (SOMETIMES) /X 1 >>", "<</Type/MediaPermissions/TF(SOMETIMES)/X 1>>"),
        Row<Dictionary_Media_Permissions>("<< /TF 77 0 R >>", "<</Type/MediaPermissions/TF 77 0 R>>"),
        Row<Dictionary_Media_PlayerInfo>("<< /BE [1] /MH << /V true >> /PID << /U (x) >> >>",
                                         "<</Type/MediaPlayerInfo/PID<</U(x)>>/MH<</V true>>/BE[1]>>"),
        Row<Dictionary_Media_PlayerInfo>("<< /PID 5 >>", "<</Type/MediaPlayerInfo/PID 5>>"),
        // A number between two players, a direct player without "PID", one
        // of another /Type and a list that is a number: kept in place.
        Row<Dictionary_Media_Players>(
            "<< /MU [<< /PID << /U (a) >> >> 5 << /PID 7 0 R >>] /A [<< /Type /MediaPlayerInfo >>] "
            "/NU [<< /Type /Other /PID << >> >> 6 0 R] >>",
            "<</Type/MediaPlayers/MU[<</Type/MediaPlayerInfo/PID<</U(a)>>>>5<</Type/MediaPlayerInfo/PID 7 0 R>>]"
            "/A[<</Type/MediaPlayerInfo>>]/NU[<</Type/Other/PID<<>>>>6 0 R]>>"),
        Row<Dictionary_Media_Players>("<< /MU 3 /A (x) >>", "<</Type/MediaPlayers/MU 3/A(x)>>"),
        // The parameter sets have no /Type: one present is kept as read.
        Row<Dictionary_Media_ClipData_MH_BE>("<< /Type /Anything /BU /name >>", "<</Type/Anything/BU/name>>"),
        Row<Dictionary_Media_ClipData_MH_BE>("<< /BU (http://example.com/) >>", "<</BU(http://example.com/)>>"),
        Row<Dictionary_Media_ClipSection_MH_BE>(
            "<< /E << /S /M /M (end) >> /B << /S /F /F 1 >> >>",
            "<</B<</Type/MediaOffset/S/F/F 1>>/E<</Type/MediaOffset/S/M/M(end)>>>>"),
        Row<Dictionary_Media_ClipSection_MH_BE>("<< /B << /S /F >> /E 8 0 R >>", "<</E 8 0 R/B<</S/F>>>>"),
    });
    EXPECT_EQ(Text(Dictionary_Media_Permissions().SaveSerialize()), "<</Type/MediaPermissions/TF(TEMPNEVER)>>");
    EXPECT_EQ(Text(Dictionary_Media_Players().SaveSerialize()), "<</Type/MediaPlayers>>");
    EXPECT_EQ(Text(Dictionary_Media_ClipSection_MH_BE().SaveSerialize()), "<<>>");

    const struct {
        const char* in;
        Dictionary_Media_Permissions::TempFile code;
    } codes[] = {
        {"<< /TF (TEMPNEVER) >>", Dictionary_Media_Permissions::TEMPNEVER},
        {"<< /TF (TEMPEXTRACT) >>", Dictionary_Media_Permissions::TEMPEXTRACT},
        {"<< /TF (TEMPACCESS) >>", Dictionary_Media_Permissions::TEMPACCESS},
        {"<< /TF /TEMPALWAYS >>", Dictionary_Media_Permissions::TEMPALWAYS},
        {"<< /TF 5 >>", Dictionary_Media_Permissions::TEMPNEVER},
    };
    for (const auto& c : codes) {
        EXPECT_EQ(Dictionary_Media_Permissions(Doc(), Parse(c.in)).m_TF, c.code) << c.in;
    }
    // A kept value gives way to a code set since.
    Dictionary_Media_Permissions kept(Doc(), Parse("<< /TF 5 >>"));
    kept.m_TF = Dictionary_Media_Permissions::TEMPEXTRACT;
    EXPECT_EQ(Text(kept.SaveSerialize()), "<</Type/MediaPermissions/TF(TEMPEXTRACT)>>");

    Dictionary_Media_Players players(Doc(),
                                     Parse("<< /MU [<< /PID << /U (a) >> >> 5 << /Type /MediaPlayerInfo >>] >>"));
    ASSERT_EQ(players.m_MU->size(), 3u);
    EXPECT_FALSE(players.m_MU->at(0).IsEmpty());
    EXPECT_TRUE(players.m_MU->at(1).IsEmpty());
    EXPECT_TRUE(players.m_MU->at(2).IsEmpty());
}

// --- Play and screen parameters ------------------------------------------------------------

TEST_F(MediaDictionariesTest, PlayAndScreenParameters)
{
    Check({
        Row<Dictionary_Media_PlayParameters>(
            "<< /BE << /RC 2.5 /A true /D << /S /F >> /F 9 /C false /V 150 >> /PL << /MU [] >> >>",
            "<</Type/MediaPlayParams/PL<</Type/MediaPlayers/MU[]>>"
            "/BE<</V 150/C false/F 9/D<</Type/MediaDuration/S/F>>/A true/RC 2.5>>>>"),
        // A direct duration with a bad "S" and a direct player without
        // "PID" are kept; the parameters stay readable.
        Row<Dictionary_Media_PlayParameters>("<< /MH << /D << /S (I) >> /V 80 >> /PL << /A [<< /X 1 >>] >> >>",
                                             "<</Type/MediaPlayParams/PL<</Type/MediaPlayers/A[<</X 1>>]>>"
                                             "/MH<</V 80/D<</S(I)>>>>>>"),
        Row<Dictionary_Media_PlayParameters>("<< /MH << /D << /S /T >> /Z 1 >> >>",
                                             "<</Type/MediaPlayParams/MH<</D<</S/T>>/Z 1>>>>"),
        // A volume of 50.5 is 50.
        Row<Dictionary_Media_PlayParameters_MH_BE>("<< /V 50.5 >>", "<</V 50>>", true),
        Row<Dictionary_Media_ScreenParameters>(
            "<< /MH << /F << /D [320 240] /T true >> /M 1 /O 0.5 /B [1 0] /W 0 >> /BE << /B [0.2 0.4 0.6 0.8] >> >>",
            "<</Type/MediaScreenParams/MH<</W 0/B[1 0]/O 0.5/M 1/F<</Type/FWParams/D[320 240]/T true>>>>"
            "/BE<</B[0.2 0.4 0.6 0.8]>>>>"),
        // A colour element that is no number, a colour that is a number.
        Row<Dictionary_Media_ScreenParameters_MH_BE>("<< /B [1 /red 0] >>", "<</B[1/red 0]>>"),
        Row<Dictionary_Media_ScreenParameters_MH_BE>("<< /B 5 /W (x) >>", "<</B 5/W(x)>>"),
    });
    EXPECT_EQ(Text(Dictionary_Media_PlayParameters().SaveSerialize()), "<</Type/MediaPlayParams>>");
    EXPECT_EQ(Text(Dictionary_Media_PlayParameters_MH_BE().SaveSerialize()), "<<>>");

    Dictionary_Media_PlayParameters_MH_BE set(Doc(),
                                              Parse("<< /V 150 /F 9 /RC 2.5 /D << /S /T /T << /S /S /V 4 >> >> >>"));
    EXPECT_EQ(set.m_V->Value, 150);
    EXPECT_EQ(set.m_F->Value, 9);
    EXPECT_TRUE(set.m_RC->IsReal);
    EXPECT_EQ(set.m_RC->GetAsDouble(), 2.5);
    EXPECT_EQ(set.m_D->m_S, Dictionary_Media_Duration::TIMESPAN);
    EXPECT_FALSE(set.m_D->m_T.IsEmpty());

    // A rendition's screen parameters as the media layer makes them.
    Dictionary_Media_ScreenParameters screen;
    screen.m_BE = Dictionary_Media_ScreenParameters_MH_BEPtr(new Dictionary_Media_ScreenParameters_MH_BE());
    screen.m_BE->m_W = IntegerPtr(new Integer(3));
    EXPECT_EQ(Text(screen.SaveSerialize()), "<</Type/MediaScreenParams/BE<</W 3>>>>");
    Dictionary_Media_ScreenParameters back(Doc(), screen.SaveSerialize());
    EXPECT_EQ(back.m_BE->m_W->Value, 3);
}

// --- Media clips ----------------------------------------------------------------------------

TEST_F(MediaDictionariesTest, MediaClipsReadTheKeysOfTheirKind)
{
    Put(30, Stream("<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>", "0 0 m 10 10 l S"));
    Put(31, "<< /Type /Filespec /F (clip.mp4) >>");
    Check({
        Row<Dictionary_MediaClip>(
            "<< /BE << /BU (v) >> /MH << /BU (u) >> /PL << /MU [] >> /Alt [(en) (x)] /P << /TF (TEMPEXTRACT) >> "
            "/CT (video/mp4) /D << /F (a.mp4) >> /N (n) /S /MCD >>",
            "<</Type/MediaClip/S/MCD/D<</Type/Filespec/F(a.mp4)/V false>>/CT(video/mp4)"
            "/P<</Type/MediaPermissions/TF(TEMPEXTRACT)>>/Alt[(en)(x)]/PL<</Type/MediaPlayers/MU[]>>"
            "/MH<</BU(u)>>/BE<</BU(v)>>/N(n)>>"),
        Row<Dictionary_MediaClip>("<< /S /MCD /D 30 0 R >>", "<</Type/MediaClip/S/MCD/D 30 0 R>>"),
        Row<Dictionary_MediaClip>("<< /S /MCD /D 31 0 R >>", "<</Type/MediaClip/S/MCD/D 31 0 R>>"),
        // A file given as a string, a "D" that is neither kind, an odd
        // alternate text: kept.
        Row<Dictionary_MediaClip>("<< /S /MCD /D (a.mp4) >>", "<</Type/MediaClip/S/MCD/D(a.mp4)>>"),
        Row<Dictionary_MediaClip>("<< /S /MCD /D 5 /Alt [(en)] >>", "<</Type/MediaClip/S/MCD/Alt[(en)]/D 5>>"),
        Row<Dictionary_MediaClip>("<< /S /MCD /D << /Type /Foo >> >>", "<</Type/MediaClip/S/MCD/D<</Type/Foo>>>>"),
        Row<Dictionary_MediaClip>("<< /S /MCS /N (part) /D 31 0 R /Alt [(de) (y)] /MH << /B << /S /F /F 1 >> >> /BE << "
                                  "/E << /S /F /F 9 >> >> "
                                  ">>",
                                  "<</Type/MediaClip/S/MCS/D 31 0 R/Alt[(de)(y)]/MH<</B<</Type/MediaOffset/S/F/F 1>>>>"
                                  "/BE<</E<</Type/MediaOffset/S/F/F 9>>>>/N(part)>>"),
        // The keys of clip data in a section are kept, not read.
        Row<Dictionary_MediaClip>("<< /S /MCS /D << /S /MCD >> /CT (x) /PL << /MU 1 >> >>",
                                  "<</Type/MediaClip/S/MCS/D<</Type/MediaClip/S/MCD>>/CT(x)/PL<</MU 1>>>>"),
        // A section's "D" of another kind, or a direct one that fails its
        // own reading: kept, the section stays readable.
        Row<Dictionary_MediaClip>("<< /S /MCS /D 5 >>", "<</Type/MediaClip/S/MCS/D 5>>"),
        Row<Dictionary_MediaClip>("<< /S /MCS /D << /S /Bad >> >>", "<</Type/MediaClip/S/MCS/D<</S/Bad>>>>"),
        Row<Dictionary_MediaClip>("<< /S /MCS /D << /S /MCS >> /N 7 >>", "<</Type/MediaClip/S/MCS/D<</S/MCS>>/N 7>>"),
    });

    Dictionary_MediaClip form(Doc(), Parse("<< /S /MCD /D 30 0 R >>"));
    EXPECT_TRUE(form.m_MCD.m_D.IsEmpty());
    EXPECT_TRUE(form.m_MCD.m_DForm.IsIndirect());
    Dictionary_MediaClip spec(Doc(), Parse("<< /S /MCD /D 31 0 R /CT (x) >>"));
    EXPECT_TRUE(spec.m_MCD.m_D.IsIndirect());
    EXPECT_TRUE(spec.m_MCD.m_DForm.IsEmpty());
    EXPECT_EQ(spec.m_MCD.m_CT->Value, "x");
    Dictionary_MediaClip section(Doc(), Parse("<< /S /MCS /D 31 0 R /CT (x) >>"));
    EXPECT_EQ(section.m_S, Dictionary_MediaClip::SECTION);
    EXPECT_TRUE(section.m_D.IsIndirect());
    EXPECT_TRUE(section.m_MCD.m_CT.IsEmpty());

    // New clips as the media layer makes them.
    Dictionary_MediaClip made;
    EXPECT_EQ(Text(made.SaveSerialize()), "<</Type/MediaClip/S/MCD>>");
    made.m_N = TextStringPtr(new TextString(u"name"));
    made.m_MCD.m_CT = StringPtr(new String("audio/wav"));
    made.m_Alt = MediaClipAlternateTexts::Ptr(new MediaClipAlternateTexts()); // a section's: not written
    EXPECT_EQ(Text(made.SaveSerialize()), "<</Type/MediaClip/S/MCD/CT(audio/wav)/N(name)>>");
    made.m_S = Dictionary_MediaClip::SECTION;
    made.m_D = Dictionary_MediaClipPtr(new Dictionary_MediaClip());
    EXPECT_EQ(Text(made.SaveSerialize()), "<</Type/MediaClip/S/MCS/D<</Type/MediaClip/S/MCD>>/Alt[]/N(name)>>");
}

TEST_F(MediaDictionariesTest, SectionsLeadingBackToThemselvesLoadAndSave)
{
    Put(10, "<< /Type /MediaClip /S /MCS /D 10 0 R >>");
    Put(11, "<< /S /MCS /D 12 0 R /MH << /B << /S /F /F 1 >> >> >>");
    Put(12, "<< /S /MCS /D 11 0 R >>");
    Dictionary_MediaClip::Ptr self = Dictionary_MediaClip::Create(Doc(), Parse("10 0 R"), true);
    ASSERT_FALSE(self.IsEmpty());
    EXPECT_EQ(Text(self->SaveSerialize()), "<</Type/MediaClip/S/MCS/D 10 0 R>>");
    EXPECT_EQ(self->m_D.GetObjNum(), 10u);
    EXPECT_EQ(Text(self->m_D->m_D->SaveSerialize()), "<</Type/MediaClip/S/MCS/D 10 0 R>>");

    Dictionary_MediaClip::Ptr first = Dictionary_MediaClip::Create(Doc(), Parse("11 0 R"), false);
    EXPECT_EQ(first->m_D->m_D.GetObjNum(), 11u);
    EXPECT_EQ(first->m_D->m_D->m_MH->m_B->m_F->Value, 1);
    EXPECT_EQ(Text(first->m_D->SaveSerialize()), "<</Type/MediaClip/S/MCS/D 11 0 R>>");
}

// --- Movies --------------------------------------------------------------------------------

TEST_F(MediaDictionariesTest, MoviesAndActivations)
{
    Put(40, Stream("<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace "
                   "/DeviceGray >>",
                   "x"));
    Check({
        Row<Dictionary_Movie>("<< /Poster true /Rotate 90 /F << /F (a.mov) >> >>",
                              "<</F<</Type/Filespec/F(a.mov)/V false>>/Rotate 90/Poster true>>"),
        // A file given as a string, the aspect and a poster of another kind.
        Row<Dictionary_Movie>("<< /F (a.mov) /Aspect [320 240] /Poster /Yes >>",
                              "<</F(a.mov)/Aspect[320 240]/Poster/Yes>>"),
        Row<Dictionary_Movie>("<< /Poster 40 0 R >>", "<</Poster 40 0 R>>"),
        Row<Dictionary_Movie>("<< /Rotate 90.0 >>", "<</Rotate 90>>", true),
        Row<Dictionary_MovieActivation>(
            "<< /Mode /Palindrome /Start 10 /Duration [1 2] /FWScale [1 2] /FWPosition [0.5 0.5] /Rate 1.5 "
            "/Synchronous false /ShowControls true /Volume -1 >>",
            "<</Rate 1.5/Volume -1/ShowControls true/Mode/Palindrome/Synchronous false/Start 10/Duration[1 2]"
            "/FWScale[1 2]/FWPosition[0.5 0.5]>>"),
    });
    Dictionary_Movie poster(Doc(), Parse("<< /Poster 40 0 R >>"));
    EXPECT_TRUE(poster.m_Poster.IsEmpty());
    EXPECT_TRUE(poster.m_PosterStream.IsIndirect());
    Dictionary_Movie first(Doc(), Parse("<< /Poster true >>"));
    EXPECT_TRUE(first.m_Poster->Get());
    EXPECT_TRUE(first.m_PosterStream.IsEmpty());

    EXPECT_EQ(Text(Dictionary_Movie().SaveSerialize()), "<<>>");
    Dictionary_MovieActivation activation;
    EXPECT_EQ(Text(activation.SaveSerialize()), "<<>>");
    activation.m_Rate = NumberPtr(new Number(2));
    EXPECT_EQ(Text(activation.SaveSerialize()), "<</Rate 2>>");
}

// --- Errors --------------------------------------------------------------------------------

TEST_F(MediaDictionariesTest, RefusedDictionariesAndKindsOutsideTheirLists)
{
    Put(50, "<< /S 99 0 R >>");
    const struct {
        std::function<void(Document&, const COS::ObjectPtr&)> build;
        std::function<bool(Document&, const COS::ObjectPtr&)> created;
        const char* in;
        ErrorCode code;
    } cases[] = {
#define MEDIA_CASE(C, in, code)                                                                                        \
    {[](Document& d, const COS::ObjectPtr& o) { C(d, o); },                                                            \
     [](Document& d, const COS::ObjectPtr& o) { return !C::Create(d, o, false).IsEmpty(); }, in, code}
        MEDIA_CASE(Dictionary_MinimumBitDepth, "<< >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MinimumBitDepth, "<< /V /eight >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MinimumBitDepth, "<< /V -1 >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MinimumBitDepth, "<< /V 1099511627776 >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MinimumBitDepth, "<< /Type /MinScreenSize /V 8 >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MinimumScreenSize, "<< /M 1 >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MediaOffset, "<< /T << /S /S >> >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MediaOffset, "<< /S (T) /T << /S /S >> >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MediaOffset, "<< /S /X >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MediaOffset, "<< /S /F /T << /S /S >> >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MediaOffset, "<< /Type /Foo /S /F /F 1 >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_Media_Duration, "<< /S (I) >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_Media_Duration, "<< /S /T >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_Media_Duration, "<< /T << /S /S >> >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_Media_PlayerInfo, "<< /MH << >> >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_Media_Criteria, "<< /Type /MediaCriterion >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_Media_PlayParameters, "<< /Type /MediaScreenParams >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_Media_ScreenParameters, "<< /Type 5 >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MediaClip, "<< /D (x) >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MediaClip, "<< /S (MCD) >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MediaClip, "<< /S /MCX >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MediaClip, "<< /S /MCS /N (no D) >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MediaClip, "<< /Type /Foo /S /MCD >>", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_Movie, "[1 2]", ERR_PDF_SYNTAX),
        MEDIA_CASE(Dictionary_MovieActivation, "/Once", ERR_PDF_SYNTAX),
#undef MEDIA_CASE
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const COS::ObjectPtr raw = Parse(c.in);
        EXPECT_EQ(CodeOf([&] { c.build(Doc(), raw); }), c.code);
        // Create refuses a wrong /Type or kind quietly; a missing key is the
        // constructor's error.
        bool created = false;
        const ErrorCode code = CodeOf([&] { created = c.created(Doc(), raw); });
        EXPECT_FALSE(created);
        const COS::ConstObjectPtr type = raw->type == COS::OBJ_DICTIONARY ? raw->dictionary.Get("Type") : nullptr;
        if (type || raw->type != COS::OBJ_DICTIONARY) {
            EXPECT_EQ(code, ERR_SUCCESS);
        } else {
            EXPECT_EQ(code, c.code);
        }
    }
    // "S" behind a reference that cannot be read: the read's own error.
    EXPECT_NE(CodeOf([&] { Dictionary_MediaOffset(Doc(), Parse("<< /S 99 0 R /T 1 >>")); }), ERR_SUCCESS);
    // Bound unread, refused when first used.
    Dictionary_MediaOffset::Ptr bound = Dictionary_MediaOffset::Create(Doc(), Parse("50 0 R"), false);
    ASSERT_FALSE(bound.IsEmpty());
    EXPECT_NE(CodeOf([&] { (void)bound->m_S; }), ERR_SUCCESS);

    // A kind set in code outside its list is never written.
    Dictionary_MediaOffset offset;
    offset.m_S = static_cast<Dictionary_MediaOffset::Subtype>(5);
    Dictionary_Media_Duration duration;
    duration.m_S = static_cast<Dictionary_Media_Duration::Kind>(3);
    Dictionary_Media_Permissions permissions;
    permissions.m_TF = static_cast<Dictionary_Media_Permissions::TempFile>(5);
    Dictionary_MediaClip clip;
    clip.m_S = static_cast<Dictionary_MediaClip::Subtype>(2);
    EXPECT_EQ(CodeOf([&] { offset.SaveSerialize(); }), ERR_INCONSISTENCY);
    EXPECT_EQ(CodeOf([&] { duration.SaveSerialize(); }), ERR_INCONSISTENCY);
    EXPECT_EQ(CodeOf([&] { permissions.SaveSerialize(); }), ERR_INCONSISTENCY);
    EXPECT_EQ(CodeOf([&] { clip.SaveSerialize(); }), ERR_INCONSISTENCY);
}

} // namespace
} // namespace TypedValuesTest
