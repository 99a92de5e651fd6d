// The media classes of the document access layer over real files.
//
// Ghostscript writes, from /ANN and /OBJ pdfmarks, screen annotations whose
// rendition actions play a media rendition of clip data with an embedded
// file, a selector rendition and a rendition of a clip section with
// alternate texts in two languages (the screens name their page in /P, as
// screens played by rendition actions must); movie annotations with /Movie /F and an
// activation dictionary (and /A true); sound annotations with sound streams.
// Every one is found through its page family and reads what qpdf's JSON
// dump shows of it. Skipped without Ghostscript or qpdf.
//
// The border appearance a screen annotation writes is drawn by pdftoppm and
// mutool in the colour of /C (gray, RGB, CMYK), each compared with its own
// drawing of a page stroked in the same colour. Skipped without them.

#include "DALAnnotationTestSupport.h"
#include "QpdfJson.h"

#include "DOD/DAL/MediaClip.h"
#include "DOD/DAL/Movie.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/DAL/Rendition.h"
#include "DOD/DAL/RenditionAction.h"
#include "DOD/DAL/Screen.h"
#include "DOD/DAL/Sound.h"
#include "DOD/Util/StringConv.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;
using Qpdf::Json;

// The order matters: _objdef creates a named object before /PUT fills it or another object refers
// to it. Each screen gets its /A in a later /PUT because the action names that same screen in /AN.
// The raw string passes backslashes to Ghostscript unchanged and ends at the first closing
// parenthesis followed by a double quote, so the program must not contain that pair.
const char kProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/_objdef {clipdata} /type /stream /OBJ pdfmark
[{clipdata} (MP4 bytes of the clip) /PUT pdfmark
[{clipdata} << /Type /EmbeddedFile >> /PUT pdfmark
[/_objdef {clipfile} /type /dict /OBJ pdfmark
[{clipfile} << /Type /Filespec /F (clip.mp4) /UF (clip.mp4) /EF << /F {clipdata} >> >> /PUT pdfmark
[/_objdef {clip} /type /dict /OBJ pdfmark
[{clip} << /Type /MediaClip /S /MCD /N (the clip) /D {clipfile} /CT (video/mp4)
  /P << /Type /MediaPermissions /TF (TEMPACCESS) >> >> /PUT pdfmark
[/_objdef {section} /type /dict /OBJ pdfmark
[{section} << /Type /MediaClip /S /MCS /N (a section) /D {clip} /Alt [(en) (Part one) (de) (Teil eins)] >> /PUT pdfmark
[/_objdef {full} /type /dict /OBJ pdfmark
[{full} << /Type /Rendition /S /MR /N (full screen) /C {clip} /SP << /BE << /W 1 >> >> >> /PUT pdfmark
[/_objdef {part} /type /dict /OBJ pdfmark
[{part} << /Type /Rendition /S /MR /N (part) /C {section} /SP << /BE << /W 3 >> >> >> /PUT pdfmark
[/_objdef {choice} /type /dict /OBJ pdfmark
[{choice} << /Type /Rendition /S /SR /N (choice) /R [{full} {part}] >> /PUT pdfmark
[/_objdef {moviedata} /type /stream /OBJ pdfmark
[{moviedata} (MOV bytes) /PUT pdfmark
[{moviedata} << /Type /EmbeddedFile >> /PUT pdfmark
[/_objdef {sound1} /type /stream /OBJ pdfmark
[{sound1} (\000\001\002\003\004\005\006\007) /PUT pdfmark
[{sound1} << /Type /Sound /R 8000 /C 1 /B 8 /E /muLaw >> /PUT pdfmark
[/_objdef {sound2} /type /stream /OBJ pdfmark
[{sound2} (\020\021\022\023) /PUT pdfmark
[{sound2} << /Type /Sound /R 44100 /C 2 /B 16 /E /Signed >> /PUT pdfmark
[/_objdef {screen1} /Rect [10 10 100 100] /Subtype /Screen /P {ThisPage} /T (screen one) /C [0 0 1] /Border [0 0 2] /ANN pdfmark
[{screen1} << /A << /S /Rendition /OP 0 /R {full} /AN {screen1} >> >> /PUT pdfmark
[/_objdef {screen2} /Rect [110 10 200 100] /Subtype /Screen /P {ThisPage} /T (screen two) /ANN pdfmark
[{screen2} << /A << /S /Rendition /OP 4 /R {choice} /AN {screen2} /JS (play\(\)) >> >> /PUT pdfmark
[/_objdef {screen3} /Rect [210 10 290 100] /Subtype /Screen /P {ThisPage} /T (screen three) /ANN pdfmark
[{screen3} << /A << /S /Rendition /OP 0 /R {part} /AN {screen3} >> >> /PUT pdfmark
[/Rect [10 110 100 200] /Subtype /Movie /T (movie one)
  /Movie << /F << /Type /Filespec /F (film.mov) /UF (film.mov) /EF << /F {moviedata} >> >> /Aspect [320 240] >>
  /A << /Rate 1.5 /Volume 0.75 /ShowControls true /Mode /Palindrome /Synchronous true >> /ANN pdfmark
[/Rect [110 110 200 200] /Subtype /Movie /T (movie two) /Movie << /F (other.mov) >> /A true /ANN pdfmark
[/Rect [10 210 30 230] /Subtype /Sound /Name /Speaker /Sound {sound1} /ANN pdfmark
[/Rect [40 210 60 230] /Subtype /Sound /Name /Mic /Sound {sound2} /ANN pdfmark
showpage
)";

// What qpdf's dump shows of the file's objects.
class Dump {
public:
    // Stream data is asked for inline and decoded, so Data() can be compared with decoded bytes
    // from the layer. The JSON has to be parsed into m_root first, since m_objects points into it.
    explicit Dump(const std::string& path)
    {
        const TestTools::Result r = TestTools::Run({"qpdf", "--json=2", "--json-key=qpdf", "--json-stream-data=inline",
                                                    "--decode-level=generalized", "--no-warn", path},
                                                   TestTools::ErrorOutput::Passed);
        // qpdf ends with 3 when it finished with warnings; the dump is complete then and is
        // accepted.
        EXPECT_TRUE(r.started && (r.status == 0 || r.status == 3)) << r.status;
        m_root = Qpdf::JsonReader(r.output).Read();
        // Version 2 of the JSON holds an array of two under "qpdf": a header and then the map of
        // objects. In any other shape m_objects stays null and the lookups give null or an empty
        // text.
        const Json* qpdf = m_root.Find("qpdf");
        if (qpdf && qpdf->items.size() == 2)
            m_objects = &qpdf->items[1];
    }

    // The dictionary of object `n` (a stream's dictionary).
    const Json* Object(unsigned n) const { return Object(std::to_string(n) + " 0 R"); }
    // The entry's value, a reference followed.
    const Json* Get(const Json* dictionary, const char* key) const
    {
        // A null dictionary gives null, so calls can be nested, as in /SP and then /BE, without a
        // check at each step.
        const Json* value = dictionary ? dictionary->Find(key) : nullptr;
        // The dump writes a reference as a plain string such as "12 0 R", so its ending tells it
        // from a direct value. One reference is followed, not a chain.
        if (value && value->kind == Json::String && value->text.size() > 2 &&
            value->text.compare(value->text.size() - 2, 2, " R") == 0)
            return Object(value->text);
        return value;
    }
    // The decoded data of the stream the entry refers to.
    std::string Data(const Json* dictionary, const char* key) const
    {
        // The entry is read with Find and not Get: the reference text itself is needed to reach
        // the stream object, as Get would return only the stream's dictionary. "12 0 R" leads to
        // the key "obj:12 0 R", whose data is base64.
        const Json* value = dictionary ? dictionary->Find(key) : nullptr;
        if (!m_objects || !value)
            return std::string();
        const Json* object = m_objects->Find("obj:" + value->text);
        const Json* stream = object ? object->Find("stream") : nullptr;
        const Json* data = stream ? stream->Find("data") : nullptr;
        return data ? Qpdf::Base64Decode(data->text) : std::string();
    }
    // The object number the entry refers to.
    static unsigned Number(const Json* dictionary, const char* key)
    {
        // The conversion stops at the first blank, so "12 0 R" gives 12. A missing entry gives 0,
        // which no real object has.
        const Json* value = dictionary ? dictionary->Find(key) : nullptr;
        return value ? static_cast<unsigned>(std::strtoul(value->text.c_str(), nullptr, 10)) : 0;
    }
    // A string's text (qpdf gives "u:" text; these files hold no binary
    // strings) or a name without its slash.
    static std::string Text(const Json* value)
    {
        // A missing entry reads as an empty text, so it compares equal to the empty string the
        // layer gives for an entry that is not there.
        if (!value)
            return std::string();
        const std::string& t = value->text;
        if (t.compare(0, 2, "u:") == 0)
            return t.substr(2);
        // A name such as "/MCD" becomes "MCD", with its escapes undone; other text is returned
        // unchanged.
        return t.compare(0, 1, "/") == 0 ? Qpdf::UnescapeName(t.substr(1)) : t;
    }

private:
    const Json* Object(const std::string& reference) const
    {
        const Json* object = m_objects ? m_objects->Find("obj:" + reference) : nullptr;
        if (!object)
            return nullptr;
        // An ordinary object has its content under "value". A stream has "stream" instead, and its
        // dictionary under "dict" stands for it.
        if (const Json* value = object->Find("value"))
            return value;
        const Json* stream = object->Find("stream");
        return stream ? stream->Find("dict") : nullptr;
    }

    Json m_root;
    // Points into m_root and is valid only as long as that is neither replaced nor destroyed.
    // Pointers handed out by the lookups have the same lifetime.
    const Json* m_objects = nullptr;
};

std::string Narrow(const Util::U16String& text)
{
    // The dump's text is UTF-8, so the layer's UTF-16 strings are converted before they are
    // compared.
    return Util::ToU8(text);
}

class DALMediaRealFiles : public DALAnnotationTestBase {
protected:
    // The base class is set up first, also when the test is then skipped. A skip in SetUp keeps
    // the test body from running.
    void SetUp() override
    {
        DALAnnotationTestBase::SetUp();
        if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "Ghostscript or qpdf is not installed";
    }
};

// The clip of a media rendition against the dump's clip dictionary.
void ExpectClip(const Dump& dump, const DAL::MediaClip::Ptr& clip, const Json* dictionary)
{
    // A failed ASSERT leaves only this function; the caller goes on with its next screen.
    ASSERT_TRUE(clip && dictionary);
    EXPECT_EQ(Narrow(clip->GetName()), Dump::Text(dictionary->Find("/N")));
    // The class the layer chose is found first and then checked against /S in the dump, so a clip
    // of the wrong class fails in either branch.
    if (const auto data = std::dynamic_pointer_cast<DAL::MediaClipData>(clip)) {
        ASSERT_EQ(Dump::Text(dictionary->Find("/S")), "MCD");
        EXPECT_EQ(data->GetMimeData(), Dump::Text(dictionary->Find("/CT")));
        // The dump is checked for TEMPACCESS first, so the constant in the next comparison rests
        // on what the file really holds.
        EXPECT_EQ(Dump::Text(dump.Get(dump.Get(dictionary, "/P"), "/TF")), "TEMPACCESS");
        EXPECT_EQ(data->GetMediaPermission(), ADP::Dictionary_Media_Permissions::TEMPACCESS);
        const Json* spec = dump.Get(dictionary, "/D");
        EXPECT_EQ(Narrow(data->GetFileName()), Dump::Text(spec->Find("/UF")));
        const std::string bytes = dump.Data(dump.Get(spec, "/EF"), "/F");
        // Two empty strings would compare equal, so the dump must show some data before the
        // contents are compared.
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(data->GetEmbededFileStream(), bytes);
        return;
    }
    const auto section = std::dynamic_pointer_cast<DAL::MediaClipSection>(clip);
    ASSERT_TRUE(section);
    ASSERT_EQ(Dump::Text(dictionary->Find("/S")), "MCS");
    const Json* alt = dictionary->Find("/Alt");
    ASSERT_TRUE(alt && alt->items.size() == 4);
    // /Alt alternates language and text. With four items i takes 0 and 2, which compares "Part
    // one" for en and "Teil eins" for de.
    for (std::size_t i = 0; i + 1 < alt->items.size(); i += 2)
        EXPECT_EQ(section->GetAlternateTextDesc(Dump::Text(&alt->items[i])), Dump::Text(&alt->items[i + 1]));
}

TEST_F(DALMediaRealFiles, GhostscriptMediaReadWhatQpdfShows)
{
    // The file name has to match the "media" passed to GhostscriptPdf: the dump reads the file at
    // this path, while the core opens the returned bytes.
    const std::string pdf = m_temp.Path() + "media.pdf";
    const std::string written = GhostscriptPdf(kProgram, "media");
    ASSERT_FALSE(written.empty());
    const Dump dump(pdf);
    auto core = OpenCore(written);
    DAL::Page page(core, DAL::FindPage(core->Catalog->m_Pages, 1));

    const auto screens = page.EnumerateScreens();
    ASSERT_EQ(screens.size(), 3u);
    // Collects the kinds that were met, so the check after the loop proves that both the media and
    // the selector branch ran.
    std::set<std::string> kinds;
    for (const auto& screen : screens) {
        // The object number ties the two views together: the same annotation is looked up in the
        // dump by it, whatever the order of enumeration.
        const unsigned n = screen->GetAnnotationDictionary().GetObjNum();
        SCOPED_TRACE(n);
        const Json* annotation = dump.Object(n);
        ASSERT_TRUE(annotation);
        EXPECT_EQ(Narrow(screen->GetTitle()), Dump::Text(annotation->Find("/T")));
        const Json* a = dump.Get(annotation, "/A");
        auto action = std::dynamic_pointer_cast<DAL::RenditionAction>(screen->GetAction());
        ASSERT_TRUE(action && a);
        EXPECT_EQ(static_cast<double>(action->GetOperation()), a->Find("/OP")->number);
        // Only the second screen has /JS. For the other two both sides are empty.
        EXPECT_EQ(Narrow(action->GetJavaScriptCode()), Dump::Text(a->Find("/JS")));
        // Number is used here because the reference itself is compared. Get would follow it to the
        // screen's dictionary.
        EXPECT_EQ(action->GetParentScreenAnnotation()->GetAnnotationDictionary().GetObjNum(), Dump::Number(a, "/AN"));
        const Json* r = dump.Get(a, "/R");
        ASSERT_TRUE(r);
        auto rendition = action->GetRendition();
        ASSERT_TRUE(rendition);
        EXPECT_EQ(Narrow(rendition->GetName()), Dump::Text(r->Find("/N")));
        const std::string kind = Dump::Text(r->Find("/S"));
        kinds.insert(kind);
        // A selector has a list of renditions in /R and no clip of its own, so the checks of
        // window and clip below do not apply.
        if (kind == "SR") {
            EXPECT_TRUE(std::dynamic_pointer_cast<DAL::SelectorRendition>(rendition));
            EXPECT_EQ(r->Find("/R")->items.size(), 2u);
            continue;
        }
        auto media = std::dynamic_pointer_cast<DAL::MediaRendition>(rendition);
        ASSERT_TRUE(media);
        // The enumerators are compared as numbers with /W, 1 for the full screen rendition and 3
        // for the part, so they must keep the values of the PDF entry.
        EXPECT_EQ(static_cast<double>(media->GetBestEffortWindowType()),
                  dump.Get(dump.Get(r, "/SP"), "/BE")->Find("/W")->number);
        ExpectClip(dump, media->GetMediaClip(), dump.Get(r, "/C"));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"MR", "SR"}));
    // Colour and border of the first screen.
    const Json* first = dump.Object(screens[0]->GetAnnotationDictionary().GetObjNum());
    const std::vector<double> color = screens[0]->GetColor(DAL::CM_RGB, DAL::CS_SRGB);
    ASSERT_EQ(color.size(), 3u);
    // The layer's colour may have been through a conversion, so a small tolerance is allowed.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(color[i], first->Find("/C")->items[i].number, 1e-6);
    // The third element of /Border is the width, 2 here.
    EXPECT_EQ(screens[0]->GetBorderLineWidth(), first->Find("/Border")->items[2].number);

    const auto movies = page.EnumerateMovies();
    ASSERT_EQ(movies.size(), 2u);
    for (const auto& movie : movies) {
        const unsigned n = movie->GetAnnotationDictionary().GetObjNum();
        SCOPED_TRACE(n);
        const Json* annotation = dump.Object(n);
        ASSERT_TRUE(annotation);
        EXPECT_EQ(Narrow(movie->GetMovieTitle()), Dump::Text(annotation->Find("/T")));
        const Json* a = annotation->Find("/A");
        // An absent /A is its own case: asking for the boolean throws, because there is none to
        // read.
        if (!a) {
            // Ghostscript drops a boolean /A: neither form is there.
            EXPECT_FALSE(movie->IsActivationDictionaryPresent());
            ExpectCode(ERR_INCONSISTENCY, [&] { movie->IsBooleanActivated(); });
            continue;
        }
        // A boolean /A and an activation dictionary exclude each other, so this branch also
        // expects the dictionary to be reported as absent.
        if (a->kind == Json::Bool) {
            EXPECT_EQ(movie->IsBooleanActivated(), a->boolean);
            EXPECT_FALSE(movie->IsActivationDictionaryPresent());
            continue;
        }
        ASSERT_TRUE(movie->IsActivationDictionaryPresent());
        EXPECT_EQ(movie->GetRate(), a->Find("/Rate")->number);
        EXPECT_EQ(movie->GetVolume(), a->Find("/Volume")->number);
        EXPECT_EQ(movie->GetShowControls(), a->Find("/ShowControls")->boolean);
        EXPECT_EQ(movie->IsSynchronous(), a->Find("/Synchronous")->boolean);
        // The play mode is used as an index, so this order must follow the enumerators.
        // /Palindrome in the program has to come back as 3.
        const char* modes[] = {"Once", "Open", "Repeat", "Palindrome"};
        EXPECT_EQ(modes[movie->GetPlayMode()], Dump::Text(a->Find("/Mode")));
        // The way to the bytes is /Movie, its file specification /F, the /EF in that, and the
        // stream under /F again. Any step that is missing ends in an empty string, which the next
        // check catches.
        const Json* spec = dump.Get(dump.Get(annotation, "/Movie"), "/F");
        const std::string bytes = dump.Data(dump.Get(spec, "/EF"), "/F");
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(movie->GetMovieStreamContent(), bytes);
    }

    const auto sounds = page.EnumerateSounds();
    ASSERT_EQ(sounds.size(), 2u);
    for (const auto& sound : sounds) {
        const unsigned n = sound->GetAnnotationDictionary().GetObjNum();
        SCOPED_TRACE(n);
        const Json* annotation = dump.Object(n);
        ASSERT_TRUE(annotation);
        EXPECT_EQ(sound->GetIcon(), Dump::Text(annotation->Find("/Name")));
        const Json* stream = dump.Get(annotation, "/Sound");
        ASSERT_TRUE(stream);
        EXPECT_EQ(static_cast<double>(sound->GetSampleRate()), stream->Find("/R")->number);
        EXPECT_EQ(static_cast<double>(sound->GetNumberOfSoundChannels()), stream->Find("/C")->number);
        EXPECT_EQ(static_cast<double>(sound->GetBitRate()), stream->Find("/B")->number);
        // Indexed by the enumerator like the play modes: /muLaw of the first sound is 2 and
        // /Signed of the second is 1.
        const char* encodings[] = {"Raw", "Signed", "muLaw", "ALaw"};
        EXPECT_EQ(encodings[sound->GetEncodingFormat()], Dump::Text(stream->Find("/E")));
        const std::string bytes = dump.Data(annotation, "/Sound");
        EXPECT_FALSE(bytes.empty());
        // The first sound begins with a zero byte. Both sides are std::string with their own
        // length, so the comparison covers all eight bytes.
        EXPECT_EQ(sound->GetSoundStreamContent(), bytes);
    }
}

class DALScreenBorderRender : public DALAnnotationTestBase {
protected:
    // Both renderers are needed, as each case draws with the two of them.
    void SetUp() override
    {
        DALAnnotationTestBase::SetUp();
        if (!TestTools::HaveProgram("pdftoppm") || !TestTools::HaveProgram("mutool"))
            GTEST_SKIP() << "pdftoppm or mutool is not installed";
    }

    // Page 3: a screen annotation on [10 10 90 90] with a border 6 wide in
    // the colour `c`; page 4: the same square stroked in the page content
    // with `op`, where the screen's appearance draws it.
    static std::string BorderPages(const std::string& c, const std::string& op)
    {
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [10 0 R] >>");
        b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 5 0 R >>");
        // The border lies inside the rectangle, so its centre line is half the width further in:
        // 10 + 3 = 13, and the side is 80 - 6 = 74. The stroke then covers 10 to 16 on the left
        // and its outer edge meets /Rect.
        b.Stream(5, "", "q " + op + " 6 w 13 13 74 74 re S Q");
        // The annotation has no /AP yet; the test has the layer write it. /C and the operator on
        // page 4 must name the same colour for the comparison to mean anything.
        b.Object(10, "<< /Type /Annot /Subtype /Screen /Rect [10 10 90 90] /F 4 /Border [0 0 6] /C [" + c +
                         "] /P 3 0 R >>");
        b.ClassicXRef("/Size 11 /Root 1 0 R");
        return b.data;
    }
};

TEST_F(DALScreenBorderRender, BorderIsDrawnInTheColourOfC)
{
    // A component of 0.5 is 127.5 of 255, and the tolerance of 1 takes either rounding, 127 or
    // 128. How CMYK turns into RGB is up to the renderer, so that row has no fixed values.
    const struct {
        const char* what;
        const char* c;
        const char* op;
        double expected[3]; // < 0: only against the stroked page
    } cases[] = {
        {"gray", "0.5", "0.5 G", {127.5, 127.5, 127.5}},
        {"RGB", "1 0.5 0", "1 0.5 0 RG", {255, 127.5, 0}},
        {"CMYK", "0 1 0 0", "0 1 0 0 K", {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string& file = NewFile(BorderPages(c.c, c.op));
        auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
        // The appearance has to be written before Save, which puts the changed document back into
        // the string that is then copied to disk.
        Make<DAL::Screen>(*core, core, 10)->SaveAppearanceStream();
        core->Save();
        // Each case uses the same file names again. The renderers' exit codes are therefore
        // asserted, or a failed run could leave the pictures of the previous case to be compared.
        const std::string pdf = m_temp.Path() + "border.pdf";
        WriteFile(pdf, file);

        const std::string poppler = m_temp.Path() + "poppler";
        const std::string mupdf = m_temp.Path() + "mupdf%d.ppm";
        // At 72 dpi a point is one pixel, so the pages become 100 by 100 pixels and PDF
        // coordinates can be used as pixel positions.
        ASSERT_EQ(TestTools::Run({"pdftoppm", "-r", "72", pdf, poppler}).status, 0);
        ASSERT_EQ(TestTools::Run({"mutool", "draw", "-q", "-r", "72", "-o", mupdf, pdf}).status, 0);
        // Each pair comes from one renderer, first the page with the annotation and then the
        // stroked one. pdftoppm adds "-1.ppm" to the prefix itself, while mutool puts the page
        // number in place of %d.
        const std::pair<std::string, std::string> renders[] = {
            {poppler + "-1.ppm", poppler + "-2.ppm"},
            {m_temp.Path() + "mupdf1.ppm", m_temp.Path() + "mupdf2.ppm"},
        };
        for (const auto& render : renders) {
            SCOPED_TRACE(render.first);
            const Picture annotation(Corvanta::TestSupport::ReadFile(render.first));
            const Picture stroked(Corvanta::TestSupport::ReadFile(render.second));
            ASSERT_FALSE(annotation.samples.empty());
            ASSERT_FALSE(stroked.samples.empty());
            // In the middle of the left border, and inside it (white).
            for (int channel = 0; channel < 3; ++channel) {
                // The left border covers 10 to 16, so x = 13 is away from its smoothed edges. At y
                // = 50, half the height, it makes no difference that picture rows run downwards.
                EXPECT_LE(std::abs(annotation.At(13, 50, channel) - stroked.At(13, 50, channel)), 1) << channel;
                if (c.expected[channel] >= 0) {
                    EXPECT_LE(std::fabs(annotation.At(13, 50, channel) - c.expected[channel]), 1.0) << channel;
                }
                // The inside runs from 16 to 84. White in its middle shows that the appearance
                // strokes the border and does not fill the rectangle.
                EXPECT_EQ(annotation.At(50, 50, channel), 255);
            }
        }
    }
}

} // namespace
} // namespace CorvantaTest
