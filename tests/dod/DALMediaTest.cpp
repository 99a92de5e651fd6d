// Renditions, media clips, the rendition action and the screen, movie and
// sound annotations of the document access layer, over dictionaries written
// here.

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/EmbeddedFiles.h"
#include "DOD/DAL/MediaClip.h"
#include "DOD/DAL/Movie.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Rendition.h"
#include "DOD/DAL/RenditionAction.h"
#include "DOD/DAL/Screen.h"
#include "DOD/DAL/Sound.h"
#include "DOD/Util/StringConv.h"

#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// Page 3 lists the annotations 10 to 16.
//   10 screen 100 x 40, /C [1 0 0], /Border [0 0 2], /A 20 (a rendition
//      action whose /AN is this screen again)
//   11 screen without /P, last in /Annots
//   12 movie with an embedded file and an activation dictionary
//   13 movie with /A true, no /Movie; 14 sound with a full stream;
//   15 sound whose stream has /E /ULaw and nothing else; 16 bare sound
//   17 movie whose /Movie /F holds no /EF
// 20 action: /OP 3, /JS text, a private key; 21 media rendition (FullScreen)
// playing clip 22 (file spec 23, data 24); 25 clip section with /Alt;
// 26 selector rendition; 27-29 actions with /OP 5, /OP -1 and /JS stream 30;
// 40-43 media renditions with no /SP, /W 7, /SP without /BE, /W 2
std::string MediaPage()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // The tests pick annotations by their place within one subtype, so the order of /Annots
    // matters. Screens 0 and 1 are objects 10 and 11, movies 0 to 2 are 12, 13 and 17, sounds 0 to
    // 2 are 14, 15 and 16. A new entry put before these shifts the indexes the tests use.
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [10 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R 11 0 R] >>");
    b.Object(10, "<< /Type /Annot /Subtype /Screen /Rect [10 10 110 50] /P 3 0 R /T (Clip) /C [1 0 0] "
                 "/Border [0 0 2] /A 20 0 R /M (D:20200101) >>");
    b.Object(11, "<< /Type /Annot /Subtype /Screen /Rect [0 0 10 10] >>");
    // In a PDF name #20 is a space, so /Mode here is the word Repeat with a space on either side.
    // It is expected to read as Repeat, which shows that the getter ignores the padding.
    b.Object(12, "<< /Type /Annot /Subtype /Movie /Rect [0 0 10 10] /P 3 0 R /T (Film) "
                 "/Movie << /F << /Type /Filespec /F (m.mov) /EF << /F 31 0 R >> >> /Aspect [4 3] >> "
                 "/A << /Rate 2 /Volume 0.5 /ShowControls true /Mode /#20Repeat#20 /Synchronous false "
                 "/FWScale [1 1] >> >>");
    b.Object(13, "<< /Type /Annot /Subtype /Movie /Rect [0 0 10 10] /P 3 0 R /A true >>");
    b.Object(14, "<< /Type /Annot /Subtype /Sound /Rect [0 0 10 10] /P 3 0 R /Name /#20Mic#20 "
                 "/Sound 32 0 R /AP << /N 34 0 R >> >>");
    b.Object(15, "<< /Type /Annot /Subtype /Sound /Rect [0 0 10 10] /P 3 0 R /Sound 33 0 R >>");
    b.Object(16, "<< /Type /Annot /Subtype /Sound /Rect [0 0 10 10] /P 3 0 R >>");
    // Both activation values are wrong on purpose: /repeat differs from the accepted name only in
    // case, and volume 2 lies above the top of the range, 1.
    b.Object(17, "<< /Type /Annot /Subtype /Movie /Rect [0 0 10 10] /P 3 0 R /Movie << /F (x.mov) >> "
                 "/A << /Mode /repeat /Volume 2 >> >>");
    // The doubled backslashes leave play\(\) in the file, where PDF string escapes turn it into
    // the script play().
    b.Object(20, "<< /S /Rendition /R 21 0 R /AN 10 0 R /OP 3 /JS (play\\(\\)) /CorvPrivate 7 >>");
    b.Object(21, "<< /Type /Rendition /S /MR /N (Intro) /C 22 0 R /SP << /BE << /W 1 >> >> >>");
    b.Object(22, "<< /Type /MediaClip /S /MCD /N (Clip) /CT (video/mp4) /P << /TF (TEMPACCESS) >> /D 23 0 R >>");
    b.Object(23, "<< /Type /Filespec /F (a.mp4) /UF (movie.mp4) /EF << /F 24 0 R >> >>");
    b.Stream(24, "/Type /EmbeddedFile", "MP4DATA");
    // /Alt is a flat list of pairs, language first and text second. The pair with the empty
    // language is the default text.
    b.Object(25, "<< /Type /MediaClip /S /MCS /D 22 0 R /Alt [(en) (Hello) (de) (Hallo) () (Default)] >>");
    b.Object(26, "<< /Type /Rendition /S /SR /R [21 0 R] >>");
    b.Object(27, "<< /S /Rendition /OP 5 >>");
    b.Object(28, "<< /S /Rendition /OP -1 >>");
    b.Object(29, "<< /S /Rendition /JS 30 0 R >>");
    b.Stream(30, "", "stream();");
    b.Stream(31, "/Type /EmbeddedFile", "MOVIE");
    b.Stream(32, "/Type /Sound /R 22050.0 /C 2 /B 16 /E /#20Signed#20 /CO /MP3", "PCM");
    b.Stream(33, "/Type /Sound /E /ULaw", "");
    b.Stream(34, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "");
    b.Object(40, "<< /Type /Rendition /S /MR /C 22 0 R >>");
    b.Object(41, "<< /Type /Rendition /S /MR /SP << /BE << /W 7 >> >> >>");
    b.Object(42, "<< /Type /Rendition /S /MR /SP << /MH << /W 1 >> >> >>");
    b.Object(43, "<< /Type /Rendition /S /MR /SP << /BE << /W 2 >> >> >>");
    // /Size has to be one more than the highest object number, 43 here, so it must grow when an
    // object with a higher number is added.
    b.ClassicXRef("/Size 44 /Root 1 0 R");
    return b.data;
}

class DALMediaTest : public DALAnnotationTestBase {
protected:
    // Serializes an object and drops line breaks, so that a search for text such as "/OP 3" does
    // not depend on where the writer starts a new line. Nothing is put in place of a break: tokens
    // parted only by one end up joined.
    static std::string Compact(const COS::ObjectPtr& object)
    {
        std::string text = Text(object);
        std::string out;
        for (char c : text)
            if (c != '\n' && c != '\r')
                out += c;
        return out;
    }
    // A null dictionary gives null, which lets lookups be nested. References are not resolved
    // here, so a value that may be indirect has to go through Follow before it is passed in.
    static COS::ObjectPtr Entry(const COS::ObjectPtr& dictionary, const char* key)
    {
        return dictionary ? dictionary->dictionary.Get(key) : nullptr;
    }
    // Callers append a bare file name to this string, so it serves as a ready prefix.
    std::string Dir() const { return m_temp.Path(); }
};

TEST_F(DALMediaTest, RenditionsAndClipsReadWhatTheFileHolds)
{
    auto core = OpenCore(MediaPage());
    auto rendition = DAL::Rendition::Create(Ref<ADP::Dictionary_RenditionPtr>(*core, 21), core);
    ASSERT_EQ(rendition->GetRenditionType(), ADP::Dictionary_Rendition::MEDIA);
    EXPECT_EQ(rendition->GetName(), u"Intro");
    // Create returns the base type and picks the concrete class by /S: /MR gives a MediaRendition,
    // /SR a SelectorRendition. The cast is therefore also a check of that choice.
    auto media = std::dynamic_pointer_cast<DAL::MediaRendition>(rendition);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->GetBestEffortWindowType(), DAL::MediaRendition::FullScreen);

    auto clip = std::dynamic_pointer_cast<DAL::MediaClipData>(media->GetMediaClip());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetName(), u"Clip");
    EXPECT_EQ(clip->GetMimeData(), "video/mp4");
    EXPECT_EQ(clip->GetMediaPermission(), ADP::Dictionary_Media_Permissions::TEMPACCESS);
    // File spec 23 holds two names, /F a.mp4 and /UF movie.mp4, and the Unicode one wins.
    EXPECT_EQ(clip->GetFileName(), u"movie.mp4");
    // The bytes are reached from the clip's /D 23 through /EF /F to stream 24.
    EXPECT_EQ(clip->GetEmbededFileStream(), "MP4DATA");

    // The window type of /SP /BE /W, Floating for anything else.
    const struct {
        unsigned object;
        DAL::MediaRendition::WindowType window;
        const char16_t* name;
    } windows[] = {
        {40, DAL::MediaRendition::Floating, u""},
        {41, DAL::MediaRendition::Floating, u""},
        {42, DAL::MediaRendition::Floating, u""},
        {43, DAL::MediaRendition::Hidden, u""},
    };
    // Object 42 holds /W 1, which means FullScreen under /BE in object 21, but it sits under /MH.
    // Floating as the answer shows that /MH is not consulted. None of the four has /N, which reads
    // as an empty name and not as an error.
    for (const auto& c : windows) {
        auto read = std::dynamic_pointer_cast<DAL::MediaRendition>(
            DAL::Rendition::Create(Ref<ADP::Dictionary_RenditionPtr>(*core, c.object), core));
        ASSERT_TRUE(read) << c.object;
        EXPECT_EQ(read->GetBestEffortWindowType(), c.window) << c.object;
        EXPECT_EQ(read->GetName(), c.name) << c.object;
    }

    auto selector = DAL::Rendition::Create(Ref<ADP::Dictionary_RenditionPtr>(*core, 26), core);
    EXPECT_TRUE(std::dynamic_pointer_cast<DAL::SelectorRendition>(selector));
    EXPECT_EQ(selector->GetRenditionType(), ADP::Dictionary_Rendition::SELECTOR);
    // A null dictionary and a null core are both refused when the object is made, with the same
    // code.
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Rendition::Create(ADP::Dictionary_RenditionPtr(), core); });
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::MediaRendition(Ref<ADP::Dictionary_RenditionPtr>(*core, 21), nullptr); });

    // A section's alternate texts: the language asked, else the default.
    auto section = std::dynamic_pointer_cast<DAL::MediaClipSection>(
        DAL::MediaClip::Create(Ref<ADP::Dictionary_MediaClipPtr>(*core, 25), core));
    ASSERT_TRUE(section);
    EXPECT_EQ(section->GetAlternateTextDesc("de"), "Hallo");
    EXPECT_EQ(section->GetAlternateTextDesc("en"), "Hello");
    // No pair is for "fr", so the text of the empty language answers.
    EXPECT_EQ(section->GetAlternateTextDesc("fr"), "Default");
}

TEST_F(DALMediaTest, ClipsBuiltFromValues)
{
    auto core = OpenCore(MediaPage());
    const struct {
        std::map<std::string, std::string> texts;
        const char* language;
        const char* answer; // null: ERR_OBJECT_NOT_FOUND
    } cases[] = {
        {{{"de", "Hallo"}, {"en", "Hello"}}, "de", "Hallo"},
        {{{"de", "Hallo"}, {"en", "Hello"}}, "fr", nullptr},
        {{{"", "Hi"}, {"de", "Hallo"}}, "fr", "Hi"},
        {{}, "de", nullptr},
        {{{"de", ""}}, "de", ""},
    };
    // The lookup tries the exact language, then the empty one, and fails if neither is there. An
    // empty text still counts as found: {"de", ""} answers "" for "de", while an empty map raises
    // the error.
    for (const auto& c : cases) {
        DAL::MediaClipSection section(u"s", c.texts);
        EXPECT_EQ(section.GetName(), u"s");
        EXPECT_EQ(section.GetMediaType(), ADP::Dictionary_MediaClip::SECTION);
        if (c.answer) {
            EXPECT_EQ(section.GetAlternateTextDesc(c.language), c.answer) << c.language;
        } else {
            ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { section.GetAlternateTextDesc(c.language); });
        }
    }

    // The clip built from values wraps the existing file spec 23, which is why it returns the same
    // MP4DATA as the clip read from the file.
    auto file = std::make_shared<DAL::EmbeddedFile>(Ref<ADP::Dictionary_FileSpecificationPtr>(*core, 23), core);
    auto clip =
        std::make_shared<DAL::MediaClipData>(u"mine", file, "video/mp4", ADP::Dictionary_Media_Permissions::TEMPALWAYS);
    EXPECT_EQ(clip->GetName(), u"mine");
    EXPECT_EQ(clip->GetEmbededFileStream(), "MP4DATA");
    // A clip needs its file and a rendition needs its clip; null is refused in the constructor for
    // both.
    ExpectCode(ERR_WRONG_PARAM,
               [&] { DAL::MediaClipData(u"x", nullptr, "video/mp4", ADP::Dictionary_Media_Permissions::TEMPNEVER); });
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::MediaRendition(u"r", DAL::MediaRendition::Floating, nullptr); });
    DAL::MediaRendition rendition(u"Intro", DAL::MediaRendition::Hidden, clip);
    EXPECT_EQ(rendition.GetName(), u"Intro");
    EXPECT_EQ(rendition.GetRenditionType(), ADP::Dictionary_Rendition::MEDIA);
    ExpectCode(ERR_WRONG_PARAM, [&] { rendition.GetMediaClip(); }); // no core
}

TEST_F(DALMediaTest, RenditionActionsReadAndWriteTheirEntries)
{
    auto core = OpenCore(MediaPage());
    auto action = DAL::Action::Create(Ref<ADP::Dictionary_ActionPtr>(*core, 20), core);
    ASSERT_EQ(action->GetType(), DAL::Action::Rendition);
    auto rendition = std::dynamic_pointer_cast<DAL::RenditionAction>(action);
    ASSERT_TRUE(rendition);
    EXPECT_EQ(rendition->GetOperation(), DAL::RenditionAction::Resume);
    EXPECT_EQ(rendition->GetJavaScriptCode(), u"play()");
    EXPECT_EQ(rendition->GetRendition()->GetName(), u"Intro");
    // /AN leads back to the screen whose /A is this action: read one step.
    auto screen = rendition->GetParentScreenAnnotation();
    EXPECT_EQ(screen->GetTitle(), u"Clip");
    // Writing the action back must keep what the class has no getter for, here /CorvPrivate. The
    // rendition and the screen must come out as references to 21 and 10, not as copies of their
    // dictionaries.
    const std::string written = Compact(rendition->MakeADPObject()->SaveSerialize());
    EXPECT_NE(written.find("/OP 3"), std::string::npos) << written;
    EXPECT_NE(written.find("/CorvPrivate 7"), std::string::npos) << written;
    EXPECT_NE(written.find("/R 21 0 R"), std::string::npos) << written;
    EXPECT_NE(written.find("/AN 10 0 R"), std::string::npos) << written;

    // An operation number outside the known ones is refused by Create itself, not by a later
    // getter. The first entry of the error carries the offending number in sec, so 5 and -1 are
    // compared with what objects 27 and 28 hold.
    for (const auto& c : {std::make_pair(27u, std::int64_t(5)), std::make_pair(28u, std::int64_t(-1))}) {
        try {
            DAL::Action::Create(Ref<ADP::Dictionary_ActionPtr>(*core, c.first), core);
            ADD_FAILURE() << c.first;
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_PDF_STRUCTURE);
            EXPECT_EQ(e.entries[0].sec, c.second);
        }
    }
    // Object 29 has its script in a stream, which reads like a string, and it has no /OP. The
    // missing operation reads as Play, but writing must not add the default to an action that
    // never had it.
    auto streamed = std::dynamic_pointer_cast<DAL::RenditionAction>(
        DAL::Action::Create(Ref<ADP::Dictionary_ActionPtr>(*core, 29), core));
    EXPECT_EQ(streamed->GetJavaScriptCode(), u"stream();");
    EXPECT_EQ(streamed->GetOperation(), DAL::RenditionAction::Play);
    EXPECT_EQ(Compact(streamed->MakeADPObject()->SaveSerialize()).find("/OP"), std::string::npos);
    // Without /R there is no rendition to return, and the getter raises an error instead of giving
    // null.
    ExpectCode(ERR_WRONG_PARAM, [&] { streamed->GetRendition(); });
}

TEST_F(DALMediaTest, RenditionActionsBuiltFromValues)
{
    auto core = OpenCore(MediaPage());
    auto screen = Make<DAL::Screen>(*core, core, 10);
    auto file = std::make_shared<DAL::EmbeddedFile>(Ref<ADP::Dictionary_FileSpecificationPtr>(*core, 23), core);
    auto clip =
        std::make_shared<DAL::MediaClipData>(u"c", file, "video/mp4", ADP::Dictionary_Media_Permissions::TEMPEXTRACT);
    // Unspecified leaves /SP out altogether, while FullScreen writes it with /W 1.
    const struct {
        DAL::MediaRendition::WindowType window;
        bool hasScreenParameters;
    } windows[] = {{DAL::MediaRendition::FullScreen, true}, {DAL::MediaRendition::Unspecified, false}};
    for (const auto& c : windows) {
        auto media = std::make_shared<DAL::MediaRendition>(u"r", c.window, clip);
        DAL::RenditionAction action(media, screen, DAL::RenditionAction::Play, u"");
        EXPECT_EQ(action.GetJavaScriptCode(), u"");
        const std::string text = Compact(action.MakeADPObject()->SaveSerialize());
        EXPECT_NE(text.find("/S /MR"), std::string::npos) << text;
        // Compares presence with the expected flag, so one line checks both that /SP is written
        // for FullScreen and that it is absent for Unspecified.
        EXPECT_EQ(text.find("/SP") != std::string::npos, c.hasScreenParameters) << text;
        if (c.hasScreenParameters) {
            EXPECT_NE(text.find("/W 1"), std::string::npos) << text;
        }
        EXPECT_NE(text.find("/CT (video/mp4)"), std::string::npos) << text;
        EXPECT_NE(text.find("/TF (TEMPEXTRACT)"), std::string::npos) << text;
        // The file spec came from object 23, so the new clip refers to it and does not embed a
        // second copy.
        EXPECT_NE(text.find("/D 23 0 R"), std::string::npos) << text;
        // No script: no /JS, and the operation written, play (0) included.
        EXPECT_EQ(text.find("/JS"), std::string::npos) << text;
        EXPECT_NE(text.find("/OP 0"), std::string::npos) << text;
    }
    // With a script, a play operation is left to it; any other is written.
    const struct {
        DAL::RenditionAction::Operation operation;
        const char16_t* script;
        const char* op; // expected /OP text, nullptr for none
        bool js;
    } ops[] = {{DAL::RenditionAction::Play, u"", "/OP 0", false},
               {DAL::RenditionAction::Play, u"play()", nullptr, true},
               {DAL::RenditionAction::Stop, u"", "/OP 1", false},
               {DAL::RenditionAction::Resume, u"go()", "/OP 3", true}};
    // The rendition is null throughout, so only the operation and the script vary. Play with
    // play() gives /JS and no /OP, Play without a script gives /OP 0, and Resume with go() gives
    // both /OP 3 and /JS.
    for (const auto& c : ops) {
        const std::string text = Compact(
            DAL::RenditionAction(nullptr, screen, c.operation, c.script).MakeADPObject()->SaveSerialize());
        EXPECT_EQ(text.find("/JS") != std::string::npos, c.js) << text;
        if (c.op) {
            EXPECT_NE(text.find(c.op), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("/OP"), std::string::npos) << text;
        }
    }
    // A rendition read from the file is written as it was read.
    auto selector = DAL::Rendition::Create(Ref<ADP::Dictionary_RenditionPtr>(*core, 26), core);
    const std::string kept = Compact(
        DAL::RenditionAction(selector, screen, DAL::RenditionAction::Stop, u"x").MakeADPObject()->SaveSerialize());
    EXPECT_NE(kept.find("/R 26 0 R"), std::string::npos) << kept;
    EXPECT_NE(kept.find("/OP 1"), std::string::npos) << kept;
    const std::string bare = Compact(
        DAL::RenditionAction(nullptr, screen, DAL::RenditionAction::Pause, u"").MakeADPObject()->SaveSerialize());
    // The space after /R is needed: "/S /Rendition" also contains "/R", and a search without the
    // space would match it in every rendition action.
    EXPECT_EQ(bare.find("/R "), std::string::npos) << bare;

    // The script may have up to 0x7FFF, that is 32,767, UTF-16 units. One more, 0x8000, is refused
    // by the constructor, before anything is written.
    EXPECT_NO_THROW(DAL::RenditionAction(nullptr, screen, DAL::RenditionAction::Play, Util::U16String(0x7FFF, u'a')));
    ExpectCode(ERR_NOT_IMPLEMENTED, [&] {
        DAL::RenditionAction(nullptr, screen, DAL::RenditionAction::Play, Util::U16String(0x8000, u'a'));
    });
    // The rendition may be null, as in the calls above, but the screen may not.
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::RenditionAction(nullptr, nullptr, DAL::RenditionAction::Play, u""); });
}

TEST_F(DALMediaTest, ScreenTitleActionAndBorder)
{
    auto core = OpenCore(MediaPage());
    // A screen without /P belongs to the page it is found on.
    EXPECT_EQ(Make<DAL::Screen>(*core, core, 11)->GetCoordinates().x2, 10.0);
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));
    ASSERT_EQ(page.EnumerateScreens().size(), 2u); // the one without /P too
    // Screens are counted in the order of /Annots, so index 0 is object 10. The raw checks below
    // look at that object to see what the setters really stored.
    auto screen = page.GetScreen(0);
    EXPECT_EQ(screen->GetTitle(), u"Clip");
    screen->SetTitle(u"Neu");
    EXPECT_EQ(screen->GetTitle(), u"Neu");
    EXPECT_EQ(RawM(*core, 10), "D:20200101"); // the title keeps /M

    auto action = screen->GetAction();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->GetType(), DAL::Action::Rendition);

    // Border: width, style and dash, with /BS created on the first edit.
    EXPECT_EQ(screen->GetBorderLineWidth(), 2.0);
    EXPECT_EQ(screen->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_SOLID);
    EXPECT_EQ(screen->GetLineDashPattern().dashArray, (std::vector<double>{1.0, 0.0}));
    ExpectCode(ERR_WRONG_PARAM, [&] { screen->SetBorderStyle(static_cast<ADP::Dictionary_BorderStyle::S>(5)); });
    ExpectCode(ERR_WRONG_PARAM, [&] { screen->SetBorderLineWidth(-1); });
    ExpectCode(ERR_WRONG_FORMAT, [&] { screen->SetLineDashPattern({{3, 2}, 0.5}); });
    // /BS is made by the first accepted edit. That it is still absent shows that the three refused
    // calls failed before they touched the dictionary.
    EXPECT_FALSE(Raw(*core, 10)->dictionary.Get("BS"));
    screen->SetBorderStyle(ADP::Dictionary_BorderStyle::S_DASHED);
    EXPECT_EQ(screen->GetBorderLineWidth(), 1.0); // the new /BS has width 1
    // Once /BS exists it is the source for the dashes as well: without a dash array of its own it
    // gives an empty one, no longer the {1, 0} read before.
    EXPECT_EQ(screen->GetLineDashPattern().dashArray, std::vector<double>());
    // The screen needs a look before the dashes change, because an edit redraws an existing /AP
    // but does not create one.
    screen->SaveAppearanceStream();
    ASSERT_TRUE(Raw(*core, 10)->dictionary.Get("AP"));
    screen->SetLineDashPattern({{3, 2}, 0});
    // The look is drawn again with the new dashes.
    ASSERT_TRUE(Raw(*core, 10)->dictionary.Get("AP"));
    EXPECT_NE(Ref<ADP::Dictionary_AnnotationPtr>(*core, 10)->m_AP->m_N->Data.find("3. 2."), std::string::npos);
    EXPECT_EQ(screen->GetLineDashPattern().dashArray, (std::vector<double>{3, 2}));
    // The dashes are also added to /Border as its fourth element. Its width stays 2 although the
    // border now reads as 1 from /BS, so the two entries may differ and /Border must not be taken
    // for the current width.
    EXPECT_EQ(Text(Raw(*core, 10)->dictionary.Get("Border")), "[ 0. 0. 2. [ 3. 2. ] ] ");
    screen->SaveAppearanceStream();
    // A border of zero width has nothing to stroke, so the existing look is removed; left in place
    // it would go on showing the old line.
    screen->SetBorderLineWidth(0);
    EXPECT_FALSE(Raw(*core, 10)->dictionary.Get("AP"));
    screen->SaveAppearanceStream(); // zero width: nothing is drawn
    EXPECT_FALSE(Raw(*core, 10)->dictionary.Get("AP"));

    screen->SetAction(nullptr);
    EXPECT_FALSE(screen->GetAction());
    // Read after the first removal, which is a real change. Only the second call, with no action
    // left, is required to leave /M alone.
    const std::string stamped = RawM(*core, 10);
    screen->SetAction(nullptr); // nothing to remove: /M stays
    EXPECT_EQ(RawM(*core, 10), stamped);
}

TEST_F(DALMediaTest, ScreenAppearanceStrokesInTheColourOfC)
{
    const struct {
        std::vector<double> color; // DeviceGray, RGB or CMYK by count
        const char* op;
    } cases[] = {
        {{}, "0. G"},
        {{0.5}, "0.5 G"},
        {{1, 0, 0}, "1. 0. 0. RG"},
        {{0, 1, 0, 0}, "0. 1. 0. 0. K"},
    };
    // Each colour gets a freshly opened document, so no form or border from the case before can
    // satisfy a check.
    for (const auto& c : cases) {
        auto core = OpenCore(MediaPage());
        auto screen = Make<DAL::Screen>(*core, core, 10);
        auto raw = Ref<ADP::Dictionary_AnnotationPtr>(*core, 10);
        // The colour is put straight into the typed dictionary and not through a setter of the
        // screen, so the object has to be marked as changed by hand.
        raw.MarkModified();
        raw->m_C = c.color;
        screen->SaveAppearanceStream();
        screen->SaveAppearanceStream(); // the first form is deleted
        auto ap = Raw(*core, 10)->dictionary.Get("AP");
        ASSERT_TRUE(ap);
        // /N is followed to the form dictionary itself, whose /BBox is then read raw.
        auto n = Follow(*core, ap->dictionary.Get("N"));
        ASSERT_TRUE(n);
        ADP::Dictionary_AnnotationPtr typed = Ref<ADP::Dictionary_AnnotationPtr>(*core, 10);
        const std::string content = typed->m_AP->m_N->Data;
        // The form has its own origin: /Rect [10 10 110 50] becomes a box from 0 0 to 100 40.
        EXPECT_EQ(Text(n->dictionary.Get("BBox")), "[ 0. 0. 100. 40. ] ");
        EXPECT_NE(content.find(c.op), std::string::npos) << content;
        EXPECT_NE(content.find("2. w"), std::string::npos) << content;
        // A stroke lies half on each side of its path, so the rectangle is moved in by half the
        // width to stay inside the box. With width 2 it starts at 1 1 and measures 100 - 2 = 98 by
        // 40 - 2 = 38.
        EXPECT_NE(content.find("1. 1. 98. 38. re s"), std::string::npos) << content;
        // The line colour reads back as /C.
        if (!c.color.empty()) {
            const std::vector<double> fromC = screen->GetColor(DAL::CM_RGB, DAL::CS_SRGB);
            const std::vector<double> line = screen->GetLineColor(DAL::CM_RGB, DAL::CS_SRGB);
            ASSERT_EQ(line.size(), fromC.size());
            for (std::size_t i = 0; i < line.size(); ++i)
                EXPECT_NEAR(line[i], fromC[i], 1e-6);
        }
        // Moved and resized, the screen is drawn again for its new
        // rectangle; one without a look of its own gets none.
        screen->SetCoordinates({10, 10, 70, 30});
        auto moved = Raw(*core, 10)->dictionary.Get("AP");
        ASSERT_TRUE(moved);
        auto movedForm = Follow(*core, moved->dictionary.Get("N"));
        ASSERT_TRUE(movedForm);
        EXPECT_EQ(Text(movedForm->dictionary.Get("BBox")), "[ 0. 0. 60. 20. ] ");
        EXPECT_NE(Ref<ADP::Dictionary_AnnotationPtr>(*core, 10)->m_AP->m_N->Data.find("1. 1. 58. 18. re s"),
                  std::string::npos);
    }
    auto core = OpenCore(MediaPage());
    auto plain = Make<DAL::Screen>(*core, core, 11);
    plain->SetCoordinates({0, 0, 50, 50});
    EXPECT_FALSE(Raw(*core, 11)->dictionary.Get("AP"));
}

TEST_F(DALMediaTest, MovieActivationTitleAndData)
{
    auto core = OpenCore(MediaPage());
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));
    ASSERT_EQ(page.EnumerateMovies().size(), 3u);
    auto movie = page.GetMovie(0);
    EXPECT_EQ(movie->GetMovieTitle(), u"Film");
    EXPECT_TRUE(movie->IsActivationDictionaryPresent());
    EXPECT_EQ(movie->GetRate(), 2.0);
    EXPECT_EQ(movie->GetVolume(), 0.5);
    EXPECT_TRUE(movie->GetShowControls());
    EXPECT_EQ(movie->GetPlayMode(), DAL::Movie::Repeat);
    EXPECT_FALSE(movie->IsSynchronous());
    EXPECT_EQ(movie->GetMovieStreamContent(), "MOVIE");
    // /A is either a boolean or a dictionary. Asking for the boolean when the dictionary is there
    // is an error, not false.
    ExpectCode(ERR_INCONSISTENCY, [&] { movie->IsBooleanActivated(); });

    auto plain = page.GetMovie(1);
    EXPECT_TRUE(plain->IsBooleanActivated());
    EXPECT_FALSE(plain->IsActivationDictionaryPresent());
    ExpectCode(ERR_INCONSISTENCY, [&] { plain->GetMovieTitle(); });
    ExpectCode(ERR_INCONSISTENCY, [&] { plain->GetMovieStreamContent(); });
    // With /A true none of these values exists, and each getter reports that instead of answering
    // with a default.
    const std::vector<std::function<void()>> missing = {
        [&] { plain->GetRate(); },     [&] { plain->GetVolume(); },     [&] { plain->GetShowControls(); },
        [&] { plain->GetPlayMode(); }, [&] { plain->IsSynchronous(); },
    };
    for (const auto& call : missing)
        ExpectCode(ERR_INCONSISTENCY, call);
    ExpectCode(ERR_WRONG_PARAM, [&] { plain->SetPlayMode(static_cast<DAL::Movie::PlayMode>(4)); });
    // The volume runs from -1 to 1 with both ends allowed; -1.0 is accepted below. NaN needs its
    // own care in the check, because it compares false with both limits and would pass a plain
    // "too small or too large" test.
    for (double refused : {2.0, -1.5, std::nan("")})
        ExpectCode(ERR_WRONG_PARAM, [&] { plain->SetVolume(refused); });
    EXPECT_FALSE(plain->IsActivationDictionaryPresent()); // nothing was created
    // The first activation value turns /A from the boolean true into a dictionary that holds just
    // this entry; no defaults are written beside it.
    plain->SetRate(1.5);
    EXPECT_EQ(Text(Raw(*core, 13)->dictionary.Get("A")), "<< /Rate 1.5 >> ");
    plain->SetVolume(-1.0);
    plain->SetPlayMode(DAL::Movie::Palindrome);
    plain->SetShowControls(false);
    plain->SetSynchronous(true);
    plain->SetBooleanActivation(false); // the dictionary stays what /A holds
    EXPECT_EQ(plain->GetRate(), 1.5);
    EXPECT_EQ(plain->GetVolume(), -1.0);
    EXPECT_EQ(plain->GetPlayMode(), DAL::Movie::Palindrome);
    EXPECT_FALSE(plain->GetShowControls());
    EXPECT_TRUE(plain->IsSynchronous());
    EXPECT_TRUE(plain->IsActivationDictionaryPresent());
    plain->SetMovieTitle(u"T");
    EXPECT_EQ(plain->GetMovieTitle(), u"T");

    // Stored values the getters refuse; /Movie /F as a bare string.
    auto odd = page.GetMovie(2);
    // A value that is present but not allowed gives a syntax error, unlike a missing one. The
    // stream is another matter: /F is a plain string here, so there is no /EF to take data from.
    ExpectCode(ERR_PDF_SYNTAX, [&] { odd->GetPlayMode(); });
    ExpectCode(ERR_PDF_SYNTAX, [&] { odd->GetVolume(); });
    ExpectCode(ERR_INCONSISTENCY, [&] { odd->GetMovieStreamContent(); });
}

TEST_F(DALMediaTest, SoundParametersAndIcon)
{
    auto core = OpenCore(MediaPage());
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));
    ASSERT_EQ(page.EnumerateSounds().size(), 3u);
    auto sound = page.GetSound(0);
    EXPECT_EQ(sound->GetIcon(), "Mic");
    EXPECT_EQ(sound->GetSampleRate(), 22050); // stored as 22050.0
    EXPECT_EQ(sound->GetNumberOfSoundChannels(), 2);
    EXPECT_EQ(sound->GetBitRate(), 16);
    EXPECT_EQ(sound->GetEncodingFormat(), DAL::Sound::Signed);
    EXPECT_EQ(sound->GetSoundCompressionFormat(), "MP3");
    EXPECT_EQ(sound->GetSoundStreamContent(), "PCM");
    sound->SetIcon("Speaker");
    // Its look is drawn again: the library's speaker (its cone) in place of
    // form 34.
    ASSERT_TRUE(Raw(*core, 14)->dictionary.Get("AP"));
    EXPECT_NE(Ref<ADP::Dictionary_AnnotationPtr>(*core, 14)->m_AP->m_N->Data.find("1.5 3.75 m"), std::string::npos);
    EXPECT_EQ(sound->GetIcon(), "Speaker");

    auto ulaw = page.GetSound(1);
    // Three states are told apart by code: an entry with an unknown value is a syntax error, an
    // entry absent from an existing stream is not initialized, and a sound with no /Sound at all,
    // like object 16 below, is inconsistent.
    ExpectCode(ERR_PDF_SYNTAX, [&] { ulaw->GetEncodingFormat(); });
    const std::vector<std::function<void()>> notSet = {
        [&] { ulaw->GetSampleRate(); }, [&] { ulaw->GetNumberOfSoundChannels(); }, [&] { ulaw->GetBitRate(); },
        [&] { ulaw->GetSoundCompressionFormat(); }, [&] { ulaw->GetIcon(); }};
    for (const auto& call : notSet)
        ExpectCode(ERR_NOT_INITIALIZED, call);

    auto bare = page.GetSound(2);
    ExpectCode(ERR_INCONSISTENCY, [&] { bare->GetSoundStreamContent(); });
    ExpectCode(ERR_INCONSISTENCY, [&] { bare->GetEncodingFormat(); });
    ExpectCode(ERR_WRONG_PARAM, [&] { bare->SetEncodingFormat(static_cast<DAL::Sound::Encoding>(7)); });
    // The invalid encoding must be refused before the stream is made, or a failed call would leave
    // an empty /Sound behind.
    EXPECT_FALSE(Raw(*core, 16)->dictionary.Get("Sound"));
    // The first valid parameter creates the missing stream. It has no data yet, so the content
    // reads as an empty string and no longer as an error.
    bare->SetSampleRate(8000);
    auto made = Raw(*core, 16)->dictionary.Get("Sound");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type, COS::OBJ_REFERENCE); // an indirect stream
    EXPECT_EQ(bare->GetSampleRate(), 8000);
    EXPECT_EQ(bare->GetSoundStreamContent(), "");
    bare->SetEncodingFormat(DAL::Sound::ALaw);
    EXPECT_EQ(bare->GetEncodingFormat(), DAL::Sound::ALaw);
}

// Runs `export` in a child whose files may grow to `limit` bytes; the
// child's exit code is the error code (0 for success).
int ExportLimited(const std::function<void()>& exportCall, rlim_t limit)
{
    // A lowered hard limit cannot be raised again by an ordinary process, so it is set in a child
    // and the test process keeps its own.
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // By default, passing the file size limit kills the process with SIGXFSZ. With the signal
        // ignored the write fails with an error instead, which is what lets the export report it.
        // The child leaves through _exit, so it runs none of the exit handlers inherited from the
        // test program.
        struct rlimit rl {};
        rl.rlim_cur = rl.rlim_max = limit;
        ::signal(SIGXFSZ, SIG_IGN);
        int code = 100;
        if (::setrlimit(RLIMIT_FSIZE, &rl) == 0) {
            try {
                exportCall();
                code = 0;
            } catch (const Error& e) {
                code = static_cast<int>(e.Code()) & 0xFF;
            } catch (...) {
                code = 101;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    // A child ended by a signal has no exit code, so it is reported as -1 and cannot be mistaken
    // for a result.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(DALMediaTest, MadeSavedReopenedAndExported)
{
    const std::string dir = Dir();
    std::string movieBytes;
    // Since 13 is odd, the low byte of i * 13 runs through all 256 values before it repeats. Zero
    // bytes and line ends are therefore in the data, and any text handling or stop at a zero would
    // show.
    for (int i = 0; i < 50000; ++i)
        movieBytes += static_cast<char>(i * 13);
    // The name has accented and Chinese letters and a space, so it also tests the conversion of
    // paths and the /UF entry read back below.
    const std::string moviePath = dir + "\u00e9t\u00e9 \u4e2d.mov";
    WriteFile(moviePath, movieBytes);
    // A WAVE file of 22,050 Hz, two channels, 16 bits: the stream holds the
    // data chunk's samples, most significant byte first.
    const std::string soundPath = dir + "voice.wav";
    // Gives the low n bytes of v, lowest first, as WAVE files store numbers: le(22050, 4) is 22 56
    // 00 00 in hex.
    auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const std::string samples("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    // The fields are chunk size 16, format 1 for PCM, 2 channels, 22,050 samples a second, 22050 *
    // 4 = 88,200 bytes a second, 4 bytes a frame and 16 bits a sample.
    const std::string fmt = "fmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(22050, 4) + le(88200, 4) + le(4, 2) + le(16, 2);
    // The chunk states 3 bytes but takes 4 in the file. A reader that steps on by the stated size
    // alone lands on the padding byte and misses the data chunk after it.
    const std::string list = "LIST" + le(3, 4) + std::string("abc\0", 4); // odd size, padded
    const std::string data = "data" + le(8, 4) + samples;
    // The RIFF size counts all that follows it: 4 for WAVE, 24 for fmt, 12 for LIST and 16 for
    // data, 56 in all.
    WriteFile(soundPath, "RIFF" + le(std::uint32_t(4 + fmt.size() + list.size() + data.size()), 4) + "WAVE" + fmt + list + data);

    // This must stay a reference: the document is saved into this same string, which is then
    // checked and opened again below.
    std::string& file = NewFile(MediaPage());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 3));

    auto screen = page.AddScreen(u"screen");
    screen->SetCoordinates({0, 0, 60, 30});
    screen->SetColor(DAL::CM_RGB, DAL::CS_SRGB, {0, 0, 1});
    auto file23 = std::make_shared<DAL::EmbeddedFile>(Ref<ADP::Dictionary_FileSpecificationPtr>(*core, 23), core);
    auto clip =
        std::make_shared<DAL::MediaClipData>(u"c", file23, "video/mp4", ADP::Dictionary_Media_Permissions::TEMPACCESS);
    auto rendition = std::make_shared<DAL::MediaRendition>(u"r", DAL::MediaRendition::FullScreen, clip);
    // The action takes the screen it is then set on, so /AN will point back to its own owner. The
    // object numbers compared after reopening rely on this.
    screen->SetAction(std::make_shared<DAL::RenditionAction>(rendition, screen, DAL::RenditionAction::Play, u""));
    screen->SaveAppearanceStream();

    auto movie = page.AddMovie(u"movie");
    ExpectCode(ERR_FILE_OPEN, [&] { movie->SetFile(Util::ToU16(dir + "missing.mov")); });
    // The failed call must not leave a /Movie entry without data.
    EXPECT_FALSE(Raw(*core, movie->GetAnnotationDictionary().GetObjNum())->dictionary.Get("Movie"));
    movie->SetFile(Util::ToU16(moviePath));
    movie->SetRate(1.5);
    auto sound = page.AddSound(u"sound");
    // Files that are no WAVE of a readable kind are refused, nothing changed.
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"raw.wav", std::string("\0\1\2\3raw", 7)},
        {"float.wav", "RIFF" + le(36, 4) + "WAVE" + "fmt " + le(16, 4) + le(3, 2) + le(1, 2) + le(8000, 4) +
                          le(32000, 4) + le(4, 2) + le(32, 2) + "data" + le(0, 4)},
        {"nodata.wav", "RIFF" + le(28, 4) + "WAVE" + fmt},
        {"short.wav", "RIFF" + le(20, 4) + "WAVE" + "fmt " + le(16, 4) + "abc"},
    };
    // In order: no RIFF header at all; format 3, floating point samples; a fmt chunk with no data
    // chunk; and a fmt chunk that states 16 bytes where the file has 3 left.
    for (const auto& c : refused) {
        WriteFile(dir + c.name, c.bytes);
        ExpectCode(ERR_WRONG_FORMAT, [&] { sound->SetFile(Util::ToU16(dir + c.name)); });
    }
    EXPECT_FALSE(Raw(*core, sound->GetAnnotationDictionary().GetObjNum())->dictionary.Get("Sound"));
    sound->SetFile(Util::ToU16(soundPath));
    EXPECT_EQ(sound->GetSampleRate(), 22050);
    EXPECT_EQ(sound->GetNumberOfSoundChannels(), 2);
    EXPECT_EQ(sound->GetBitRate(), 16);
    EXPECT_EQ(sound->GetEncodingFormat(), DAL::Sound::Signed);
    // These setters change only the description of the sound, not its samples. After SetFile has
    // filled in the values of the WAVE file, they replace them, and the export below still gives
    // all eight bytes.
    sound->SetNumberOfSoundChannels(1);
    sound->SetBitRate(8);
    sound->SetEncodingFormat(DAL::Sound::muLaw);
    sound->SetSoundCompressionFormat("None");

    core->Save();
    ExpectQpdfClean(file, m_temp);

    // From here on everything is read from the saved bytes through a new core, so no object still
    // in memory can hide an entry that was not written.
    auto reopened = OpenCore(file);
    DAL::Page again(reopened, Ref<ADP::Dictionary_PagePtr>(*reopened, 3));
    auto readScreen = again.GetScreen(u"screen");
    auto action = std::dynamic_pointer_cast<DAL::RenditionAction>(readScreen->GetAction());
    ASSERT_TRUE(action);
    auto readRendition = std::dynamic_pointer_cast<DAL::MediaRendition>(action->GetRendition());
    ASSERT_TRUE(readRendition);
    EXPECT_EQ(readRendition->GetBestEffortWindowType(), DAL::MediaRendition::FullScreen);
    auto readClip = std::dynamic_pointer_cast<DAL::MediaClipData>(readRendition->GetMediaClip());
    ASSERT_TRUE(readClip);
    EXPECT_EQ(readClip->GetMimeData(), "video/mp4");
    EXPECT_EQ(readClip->GetMediaPermission(), ADP::Dictionary_Media_Permissions::TEMPACCESS);
    // The same screen is recognized by its object number, not by comparing pointers.
    EXPECT_EQ(action->GetParentScreenAnnotation()->GetAnnotationDictionary().GetObjNum(),
              readScreen->GetAnnotationDictionary().GetObjNum());
    const std::vector<double> line = readScreen->GetLineColor(DAL::CM_RGB, DAL::CS_SRGB);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_NEAR(line[2], 1.0, 1e-6);

    auto readMovie = again.GetMovie(u"movie");
    EXPECT_EQ(readMovie->GetMovieStreamContent(), movieBytes);
    EXPECT_EQ(readMovie->GetRate(), 1.5);
    // Walks the raw dictionaries from /Movie to /F, the file spec, and on through its /EF /F to
    // the embedded stream, resolving a reference at each step.
    auto movieDict = Raw(*reopened, readMovie->GetAnnotationDictionary().GetObjNum());
    auto spec = Follow(*reopened, Entry(Follow(*reopened, movieDict->dictionary.Get("Movie")), "F"));
    ASSERT_TRUE(spec);
    Util::U16String uf;
    ASSERT_TRUE(ADP::TextString::Decode(Entry(spec, "UF")->value, uf));
    // Only the file name is stored; the directory it was read from stays out of the document.
    EXPECT_EQ(uf, u"\u00e9t\u00e9 \u4e2d.mov");
    auto embedded = Follow(*reopened, Entry(Follow(*reopened, Entry(spec, "EF")), "F"));
    EXPECT_EQ(Entry(Follow(*reopened, Entry(embedded, "Params")), "Size")->ToInt(),
              static_cast<long long>(movieBytes.size()));

    auto readSound = again.GetSound(u"sound");
    EXPECT_EQ(readSound->GetSampleRate(), 22050);
    EXPECT_EQ(readSound->GetNumberOfSoundChannels(), 1);
    EXPECT_EQ(readSound->GetBitRate(), 8);
    EXPECT_EQ(readSound->GetEncodingFormat(), DAL::Sound::muLaw);
    EXPECT_EQ(readSound->GetSoundCompressionFormat(), "None");

    // Exports: byte for byte, over a longer file, and never half-way.
    const std::string target = dir + "out.bin";
    // The target starts longer than the 50,000 bytes of the movie, so an export that did not
    // shorten it would leave a tail of x.
    WriteFile(target, std::string(100000, 'x'));
    readMovie->ExportMovie(target);
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(target), movieBytes);
    if (TestTools::HaveProgram("cmp")) {
        EXPECT_EQ(TestTools::Run({"cmp", moviePath, target}).status, 0);
    }
    readSound->ExportSound(target);
    // The export is the raw stream without a WAVE header. The file had its low byte first, so the
    // pair 01 02 was stored, and comes out, as 02 01.
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(target), std::string("\x02\x01\x04\x03\x06\x05\x08\x07", 8));
    readClip->ExportEmbededFileStream(target);
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(target), "MP4DATA");

    const std::string kept = std::string(100000, 'k');
    WriteFile(target, kept);
    // The movie is far larger than the 4,096 bytes allowed, so the write fails part of the way.
    // The target must then still hold its old content in full, neither cut short nor partly
    // replaced.
    EXPECT_EQ(ExportLimited([&] { readMovie->ExportMovie(target); }, 4096), ERR_FILE_IO & 0xFF);
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(target), kept);
    auto noData = again.GetMovie(2);
    ExpectCode(ERR_INCONSISTENCY, [&] { noData->ExportMovie(target); });
    ExpectCode(ERR_INCONSISTENCY, [&] { again.GetSound(2)->ExportSound(target); });
    // This clip has a file spec, so its constructor accepts it, but the dictionary is empty and
    // holds no embedded file. The lack shows only when the data is asked for.
    auto fileOnly = std::make_shared<DAL::MediaClipData>(
        u"n",
        std::make_shared<DAL::EmbeddedFile>(
            ADP::Dictionary_FileSpecificationPtr(new ADP::Dictionary_FileSpecification()), reopened),
        "", ADP::Dictionary_Media_Permissions::TEMPNEVER);
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { fileOnly->ExportEmbededFileStream(target); });
    // One check covers the three refused exports above: none of them may have opened the target
    // for writing and emptied it before finding that there is no data.
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(target), kept);
}

} // namespace
} // namespace CorvantaTest
