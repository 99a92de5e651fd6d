// Multimedia dictionaries of a real file: Ghostscript writes, from /ANN and
// /OBJ pdfmarks, screen annotations whose rendition actions hold media clip
// data (a file spec and a form XObject), media clip sections with
// offsets of each kind, play parameters with durations of each kind, screen
// parameters with floating-window parameters and media criteria, and movie
// annotations with movies and activations. Every such dictionary, reached
// from the annotations' raw objects, loads through its typed class and
// passes the round-trip check; with all of them marked changed, the file
// saved incrementally and rewritten whole passes qpdf --check, and qpdf shows
// the same objects (apart from a /Type a class writes). New objects made as
// the media layer makes them are saved and read back equal. Skipped when
// Ghostscript or qpdf is missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_MediaClip.h"
#include "DOD/ADP/Dictionary_Media_Criteria.h"
#include "DOD/ADP/Dictionary_Media_PlayParameters.h"
#include "DOD/ADP/Dictionary_Media_ScreenParameters.h"
#include "DOD/ADP/Dictionary_Movie.h"
#include "DOD/ADP/Dictionary_MovieActivation.h"
#include "DOD/ADP/Stream_File.h"
#include "DOD/IO/StringBuffer.h"

#include "QpdfJson.h"
#include "TypedObjectWalk.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using CorvantaTest::Qpdf::Json;
using TypedRoundTrip::WrittenAgainTheSame;

// The walk checks eight of the objects named with /_objdef as typed dictionaries of their own:
// clip1, clip2, sec1, sec2, play1, play2, screen1 and crit1. The first test counts exactly these,
// so a new named dictionary that the walk reaches changes that number. Several kinds appear both
// with and without their /Type, such as the four offsets of sec1, so that reading does not depend
// on it. The raw string begins right after its opening parenthesis to make %!PS the first bytes of
// the file, and the program must not contain a parenthesis followed by a double quote, which would
// end the string.
const char kProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/_objdef {movfile} /type /dict /OBJ pdfmark
[{movfile} << /Type /Filespec /F (clip.mp4) /UF (clip.mp4) >> /PUT pdfmark
[/_objdef {form1} /BBox [0 0 20 20] /BP pdfmark
0 0 moveto 20 20 lineto stroke
[/EP pdfmark
[/_objdef {poster} /type /stream /OBJ pdfmark
[{poster} (0 0 1 rg 0 0 10 10 re f) /PUT pdfmark
[{poster} << /Type /XObject /Subtype /Form /BBox [0 0 10 10] >> /PUT pdfmark
[/_objdef {clip1} /type /dict /OBJ pdfmark
[{clip1} << /Type /MediaClip /S /MCD /N (the clip) /D {movfile} /CT (video/mp4)
  /P << /Type /MediaPermissions /TF (TEMPACCESS) >> /Alt [(en) (A clip) (de) (Ein Clip)]
  /PL << /Type /MediaPlayers
        /MU [<< /Type /MediaPlayerInfo /PID << /Type /SoftwareIdentifier /U (vnd.adobe.swname:ADBE_MCI) >> >>]
        /A [<< /PID << /U (vnd.adobe.swname:AAPL_QuickTime) /L [0] /H [7] >> /MH << /V true >> >>]
        /NU [<< /Type /MediaPlayerInfo /PID << /U (vnd.adobe.swname:RNWK_RealPlayer) >> /BE << /X 1 >> >>] >>
  /MH << /BU (http://example.com/media/) >> /BE << /BU (http://example.org/) >> >> /PUT pdfmark
[/_objdef {clip2} /type /dict /OBJ pdfmark
[{clip2} << /Type /MediaClip /S /MCD /D {form1} /CT (application/x-form) /P << /TF /TEMPALWAYS >> >> /PUT pdfmark
[/_objdef {sec1} /type /dict /OBJ pdfmark
[{sec1} << /Type /MediaClip /S /MCS /N (a section) /D {clip1} /Alt [(en) (part)]
  /MH << /B << /Type /MediaOffset /S /T /T << /Type /Timespan /S /S /V 1.5 >> >> /E << /S /F /F 250 >> >>
  /BE << /B << /S /M /M (chapter 2) >> /E << /Type /MediaOffset /S /T /T << /S /S /V 30 >> >> >> >> /PUT pdfmark
[/_objdef {sec2} /type /dict /OBJ pdfmark
[{sec2} << /Type /MediaClip /S /MCS /D {sec1} >> /PUT pdfmark
[/_objdef {play1} /type /dict /OBJ pdfmark
[{play1} << /Type /MediaPlayParams
  /PL << /MU [<< /PID << /U (vnd.adobe.swname:ADBE_MCI) >> >>] >>
  /MH << /V 80 /C true /F 2 /D << /Type /MediaDuration /S /T /T << /S /S /V 12.5 >> >> /A false /RC 2.5 >>
  /BE << /V 50 /C false /F 0 /D << /S /F >> /A true /RC 0 >> >> /PUT pdfmark
[/_objdef {play2} /type /dict /OBJ pdfmark
[{play2} << /MH << /D << /Type /MediaDuration /S /I >> >> >> /PUT pdfmark
[/_objdef {screen1} /type /dict /OBJ pdfmark
[{screen1} << /Type /MediaScreenParams
  /MH << /W 0 /B [1 0 0] /O 0.5 /M 1
         /F << /Type /FWParams /D [320 240] /RT 0 /P 4 /O 1 /T true /UC true /R 2 /TT [(en) (Window)] >> >>
  /BE << /W 3 /B [0.2 0.4 0.6] >> >> /PUT pdfmark
[/_objdef {crit1} /type /dict /OBJ pdfmark
[{crit1} << /Type /MediaCriteria /A true /C false /O false /S true /R 56000
  /D << /Type /MinBitDepth /V 8 /M 1 >> /Z << /Type /MinScreenSize /V [640 480] /M 0 >>
  /V [<< /U (vnd.adobe.swname:ADBE_Acrobat) >>] /P [/1.5 /1.7] /L [(en-US) (de)] >> /PUT pdfmark
[/Rect [10 10 100 100] /Subtype /Screen /T (screen one)
  /A << /S /Rendition /OP 0 /R << /Type /Rendition /S /MR /N (first) /C {clip1} /P {play1} /SP {screen1}
        /MH << /C {crit1} >> /BE << /C << /Type /MediaCriteria /D << /V 16 >> /Z << /V [800 600] /M 2 >> >> >> >> >>
  /ANN pdfmark
[/Rect [110 10 200 100] /Subtype /Screen /T (screen two)
  /A << /S /Rendition /OP 0 /R << /Type /Rendition /S /MR /C {clip2} /P {play2} >> >> /ANN pdfmark
[/Rect [10 110 100 200] /Subtype /Screen /T (screen three)
  /A << /S /Rendition /OP 0 /R << /Type /Rendition /S /MR /C {sec2}
        /P << /MH << /D << /S /T /T << /S /S /V 3 >> >> >> >> >> >> /ANN pdfmark
[/Rect [110 110 200 200] /Subtype /Movie /T (movie one)
  /Movie << /F {movfile} /Aspect [320 240] /Rotate 90 /Poster true >>
  /A << /Rate 1.5 /Volume 0.8 /ShowControls true /Mode /Palindrome /Synchronous false
        /FWScale [1 2] /FWPosition [0.5 0.5] /Start 10 /Duration 20 >>
  /ANN pdfmark
[/Rect [210 110 290 200] /Subtype /Movie /T (movie two)
  /Movie << /F (other.mov) /Rotate 180 /Poster {poster} >> /A << /Mode /Repeat /Rate 1 >>
  /ANN pdfmark
showpage
)";

// A temporary-file code given as a name (/TEMPALWAYS) is written as the
// string the format asks for: what the classes are meant to keep of `object`.
void CodesAsStrings(COS::Object& object)
{
    // Only arrays and dictionaries held directly are searched. A reference is left alone, so an
    // object behind it has to be passed in by its own call.
    if (object.type == COS::OBJ_ARRAY) {
        for (std::size_t i = 0; i < object.array.Size(); ++i)
            CodesAsStrings(*object.array[i]);
        return;
    }
    if (object.type != COS::OBJ_DICTIONARY)
        return;
    // The walk goes by index because Set puts a new value under a key that is already there, while
    // the loop is still running over the same dictionary.
    for (std::size_t i = 0; i < object.dictionary.Size(); ++i) {
        const COS::ObjectPtr& value = object.dictionary[i].object;
        // In clip2 the name /TEMPALWAYS becomes the string (TEMPALWAYS). The code of clip1 is
        // already a string, so it takes the other branch, where the recursion returns at once and
        // changes nothing.
        if (object.dictionary[i].key == "TF" && value->type == COS::OBJ_NAME)
            object.dictionary.Set("TF", std::make_shared<COS::Object>(value->value, false));
        else
            CodesAsStrings(*value);
    }
}

// Every multimedia dictionary reached from the pages' annotations, checked
// as it is found.
class Walk : public TypedRoundTrip::TypedObjectWalk {
public:
    using TypedObjectWalk::TypedObjectWalk;

    // ASSERT_TRUE leaves only this method when the catalog is not a dictionary. The caller goes
    // on, and its test of the counts then fails for each kind that was not found.
    void FromCatalog(COS::ObjectNumber catalog)
    {
        const COS::ObjectPtr root = Resolve(Ref(catalog));
        ASSERT_TRUE(root && root->type == COS::OBJ_DICTIONARY);
        PageTree(root->dictionary.Get("Pages"), 0);
    }

private:
    // The dictionary of `value`, null when it is none or was seen already.
    COS::ObjectPtr Enter(const COS::ConstObjectPtr& value)
    {
        // The number is recorded before the object is resolved, so a second visit through the same
        // reference gives null, whatever role the object had the first time. This ends cycles and
        // keeps shared objects from being walked twice. A caller must therefore enter a value once
        // and keep the result. Direct dictionaries have no number and pass each time.
        if (value && value->type == COS::OBJ_REFERENCE && !m_visited.insert(value->objNum).second)
            return COS::ObjectPtr();
        const COS::ObjectPtr raw = Resolve(value);
        return raw && raw->type == COS::OBJ_DICTIONARY ? raw : COS::ObjectPtr();
    }

    // Checks the value under each key that is present.
    template <typename C>
    void Each(const COS::Object& holder, std::initializer_list<const char*> keys, const std::string& what,
              const std::function<void(const COS::ConstObjectPtr&)>& then = nullptr)
    {
        // An absent key is no failure here, since most of these entries are optional. That each
        // kind did occur is proved later by the counts, which use the text in `what` as their key.
        for (const char* key : keys) {
            const COS::ConstObjectPtr value = holder.dictionary.Get(key);
            if (!value)
                continue;
            // The check comes before `then`, and `then` gets the value as it stands in the holder,
            // still a reference if it was one, because Enter needs the object number. A shared
            // value is thus checked at each place that holds it, but its contents are entered
            // once.
            Check<C>(value, what, CodesAsStrings);
            if (then)
                then(value);
        }
    }

    // One method serves page tree nodes and pages alike: a node with /Kids recurses, one with
    // /Annots hands over its annotations. References that lead back to an earlier node are stopped
    // by Enter, and the depth limit bounds the recursion besides.
    void PageTree(const COS::ConstObjectPtr& value, int depth)
    {
        const COS::ObjectPtr node = Enter(value);
        if (!node || depth > 32)
            return;
        // The type is tested in the loop condition, so a /Kids that is not an array gives no
        // rounds instead of an error. The loop over /Annots works the same way.
        if (const COS::ObjectPtr kids = Resolve(node->dictionary.Get("Kids")))
            for (std::size_t i = 0; kids->type == COS::OBJ_ARRAY && i < kids->array.Size(); ++i)
                PageTree(kids->array[i], depth + 1);
        if (const COS::ObjectPtr annots = Resolve(node->dictionary.Get("Annots")))
            for (std::size_t i = 0; annots->type == COS::OBJ_ARRAY && i < annots->array.Size(); ++i)
                Annotation(annots->array[i]);
    }

    void Annotation(const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr annot = Enter(value);
        if (!annot)
            return;
        const COS::ConstObjectPtr subtype = annot->dictionary.Get("Subtype");
        // A movie annotation has its activation dictionary directly under /A, while for the screen
        // annotations /A is an action whose /R holds the rendition. The same key must therefore be
        // read in two ways, and the subtype decides which.
        if (subtype && subtype->value == "Movie") {
            Each<Dictionary_Movie>(*annot, {"Movie"}, "movie");
            Each<Dictionary_MovieActivation>(*annot, {"A"}, "activation");
            return;
        }
        const COS::ObjectPtr action = Enter(annot->dictionary.Get("A"));
        if (!action)
            return;
        const COS::ObjectPtr rendition = Enter(action->dictionary.Get("R"));
        if (!rendition)
            return;
        // The clip goes through Clip rather than Each, because a clip may be a section that leads
        // to a further clip.
        Clip(rendition->dictionary.Get("C"));
        Each<Dictionary_Media_PlayParameters>(*rendition, {"P"}, "play parameters",
                                              [&](const COS::ConstObjectPtr& v) { PlayParameters(v); });
        Each<Dictionary_Media_ScreenParameters>(*rendition, {"SP"}, "screen parameters", [&](const auto& v) {
            if (const COS::ObjectPtr screen = Enter(v))
                Each<Dictionary_Media_ScreenParameters_MH_BE>(*screen, {"MH", "BE"}, "screen settings");
        });
        // The rendition's own /MH and /BE are plain holders of criteria and are not checked
        // themselves. In the first annotation /MH refers to crit1 and /BE holds its criteria
        // directly, so both ways of storing them are met.
        for (const char* key : {"MH", "BE"}) {
            const COS::ObjectPtr set = Enter(rendition->dictionary.Get(key));
            if (set)
                Each<Dictionary_Media_Criteria>(*set, {"C"}, "criteria", [&](const COS::ConstObjectPtr& v) {
                    if (const COS::ObjectPtr criteria = Enter(v)) {
                        Each<Dictionary_MinimumBitDepth>(*criteria, {"D"}, "minimum bit depth");
                        Each<Dictionary_MinimumScreenSize>(*criteria, {"Z"}, "minimum screen size");
                    }
                });
        }
    }

    // Follows a chain of clips down to the media data. The third annotation gives sec2, then sec1,
    // then clip1; clip1 was already entered from the first annotation, so Enter returns null and
    // the chain ends there without a second check.
    void Clip(const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr clip = Enter(value);
        if (!clip)
            return;
        const COS::ConstObjectPtr kind = clip->dictionary.Get("S");
        // Without an /S the clip counts as clip data. Both kinds load through the same class, and
        // only the label and the entries checked below differ.
        const bool section = kind && kind->value == "MCS";
        Check<Dictionary_MediaClip>(value, section ? "clip section" : "clip data", CodesAsStrings);
        if (section) {
            Each<Dictionary_Media_ClipSection_MH_BE>(*clip, {"MH", "BE"}, "section settings", [&](const auto& v) {
                if (const COS::ObjectPtr set = Enter(v))
                    Each<Dictionary_MediaOffset>(*set, {"B", "E"}, "offset", [&](const auto& offset) {
                        // Counts each kind of offset by its /S value. sec1 gives T and F under
                        // /MH, and M and T under /BE, so T is counted twice and F and M once.
                        // Every offset in the program must have an /S, because its value is read
                        // directly.
                        if (const COS::ObjectPtr o = Resolve(offset))
                            ++counts["offset " + o->dictionary.Get("S")->value];
                    });
            });
            // A section's /D is another clip, not a file, so it is followed by recursion, and the
            // entries of clip data below are left to the clip at the end of the chain.
            Clip(clip->dictionary.Get("D"));
            return;
        }
        Each<Dictionary_Media_Permissions>(*clip, {"P"}, "permissions");
        Each<Dictionary_Media_Players>(*clip, {"PL"}, "players", [&](const auto& v) { Players(v); });
        Each<Dictionary_Media_ClipData_MH_BE>(*clip, {"MH", "BE"}, "clip data settings");
        // The resolved type tells the two sources apart: form1 in clip2 is a stream, while the
        // file specification in clip1 is a dictionary.
        if (const COS::ObjectPtr d = Resolve(clip->dictionary.Get("D")))
            ++counts[d->type == COS::OBJ_STREAM ? "clip of a form" : "clip of a file"];
    }

    // Called for the players of a clip and for those of play parameters. If they were entered
    // before, `players` is null, each list is null too, and the loops do nothing.
    void Players(const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr players = Enter(value);
        for (const char* key : {"MU", "A", "NU"}) {
            const COS::ObjectPtr list = players ? Resolve(players->dictionary.Get(key)) : nullptr;
            // The key is part of the label, so the test can ask for each of the three lists by
            // itself; a player found only under MU would not hide a missing NU.
            for (std::size_t i = 0; list && list->type == COS::OBJ_ARRAY && i < list->array.Size(); ++i)
                Check<Dictionary_Media_PlayerInfo>(list->array[i], std::string("player info ") + key, CodesAsStrings);
        }
    }

    // Checks what lies inside the play parameters; the dictionary itself was checked by Each
    // before this call.
    void PlayParameters(const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr play = Enter(value);
        if (!play)
            return;
        Each<Dictionary_Media_Players>(*play, {"PL"}, "players", [&](const auto& v) { Players(v); });
        Each<Dictionary_Media_PlayParameters_MH_BE>(*play, {"MH", "BE"}, "play settings", [&](const auto& v) {
            if (const COS::ObjectPtr set = Enter(v))
                Each<Dictionary_Media_Duration>(*set, {"D"}, "duration", [&](const auto& duration) {
                    // The durations are counted by /S like the offsets: play1 gives T and F, play2
                    // gives I, and the direct parameters of the third annotation give a second T.
                    // Here too each duration needs its /S.
                    if (const COS::ObjectPtr d = Resolve(duration))
                        ++counts["duration " + d->dictionary.Get("S")->value];
                });
        });
    }

    // One set for all kinds of dictionary, filled by Enter alone. Each Walk has its own, so a walk
    // begins with nothing seen.
    std::set<COS::ObjectNumber> m_visited;
};

// qpdf's view of two files agrees: every object of the first is in the
// second with the same value, where a dictionary may have gained a /Type, a
// temporary-file code given as a name is now a string, a stream's storage
// keys may differ, and the catalog of a rewritten file names its version.
class SameObjects {
public:
    // Filled by the constructor, which does the whole comparison; an empty list means that the
    // files agree.
    std::vector<std::string> differences;

    // Compare builds a path by joining member names without a separator. For a catalog named
    // "obj:1 0 R", its member "value" and the key "/Version" give "obj:1 0 Rvalue/Version", which
    // is the form that m_versionPath must have to match.
    SameObjects(const Json& before, const Json& after, const std::set<std::string>& skipped, const std::string& catalog)
        : m_versionPath(catalog + "value/Version")
    {
        const Json* a = Objects(before);
        const Json* b = Objects(after);
        // Missing output is recorded as a difference, since otherwise a failed qpdf run would
        // compare nothing and look like agreement.
        if (!a || !b) {
            differences.push_back("no objects in qpdf's output");
            return;
        }
        for (const auto& member : a->members) {
            // Members without the "obj:" prefix, such as the trailer, are passed over, because
            // saving may change them. The loop runs over the first file only, so objects that
            // exist just in the second are not reported.
            if (member.first.compare(0, 4, "obj:") != 0 || skipped.count(member.first))
                continue;
            // Objects are matched by their number, so this comparison holds only while saving and
            // rewriting keep the object numbers.
            const Json* other = b->Find(member.first);
            if (!other)
                differences.push_back(member.first + " is gone");
            else
                Compare(member.second, *other, member.first);
        }
    }

private:
    static const Json* Objects(const Json& root)
    {
        const Json* qpdf = root.Find("qpdf");
        // In version 2 of qpdf's JSON the "qpdf" entry is an array of two: a header first, then
        // the map of objects.
        return qpdf && qpdf->items.size() == 2 ? &qpdf->items[1] : nullptr;
    }

    static bool EndsWith(const std::string& text, const std::string& end)
    {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    // These keys tell how the bytes of a stream are packed, and they may change when the stream is
    // written again with the same content.
    static bool StorageKey(const std::string& key)
    {
        return key == "/Length" || key == "/Filter" || key == "/DecodeParms";
    }

    void Compare(const Json& a, const Json& b, const std::string& path)
    {
        // Values of different kinds cannot be compared further, so the walk stops at this path.
        // The switch below can then rely on both sides having the kind of `a`.
        if (a.kind != b.kind) {
            differences.push_back(path + ": of another kind");
            return;
        }
        switch (a.kind) {
        case Json::Number:
            // A small tolerance is allowed because a real number may be written with other digits,
            // and parsing it may then give a slightly different double.
            if (std::fabs(a.number - b.number) > 1e-9)
                differences.push_back(path + ": " + std::to_string(a.number) + " became " + std::to_string(b.number));
            return;
        case Json::Bool:
        case Json::String:
            // qpdf writes a name with a leading slash and a text string with the prefix "u:". The
            // name "/TEMPALWAYS" loses its first character and becomes "u:TEMPALWAYS", which is
            // accepted under /TF alone. A code that was a string from the start fails this test
            // and must be equal below.
            if (EndsWith(path, "/TF") && a.text.size() > 1 && b.text == "u:" + a.text.substr(1))
                return;
            if (a.boolean != b.boolean || a.text != b.text)
                differences.push_back(path + ": " + a.text + " became " + b.text);
            return;
        case Json::Array:
            // With different sizes the items no longer pair up, so a single difference is recorded
            // instead of one for each shifted item.
            if (a.items.size() != b.items.size()) {
                differences.push_back(path + ": another size");
                return;
            }
            for (std::size_t i = 0; i < a.items.size(); ++i)
                Compare(a.items[i], b.items[i], path + "[" + std::to_string(i) + "]");
            return;
        case Json::Object:
            for (const auto& member : a.members) {
                const Json* other = b.Find(member.first);
                if (StorageKey(member.first))
                    continue;
                // A key of the first file must still be there, /Type included. Only a /Type that
                // was absent before is let through, by the loop that follows.
                if (other)
                    Compare(member.second, *other, path + member.first);
                else
                    differences.push_back(path + member.first + " is lost");
            }
            // The second pass looks for keys that only the later file has. Keys found in both were
            // compared above and are skipped here.
            for (const auto& member : b.members)
                if (!a.Find(member.first) && member.first != "/Type" && !StorageKey(member.first) &&
                    path + member.first != m_versionPath)
                    differences.push_back(path + member.first + " was added");
            return;
        case Json::Null:
            return;
        }
    }

    std::string m_versionPath;
};

class MediaRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {
protected:
    std::string MakeFile()
    {
        const std::string ps = Path("media.ps");
        const std::string pdf = Path("media.pdf");
        Corvanta::TestSupport::WriteFile(ps, kProgram);
        const TestTools::Result gs = TestTools::PdfFromPostScript(ps, pdf);
        // EXPECT rather than ASSERT, since a method that returns a value cannot use the latter.
        // The path is returned even after a failure, and the caller goes on with it.
        EXPECT_TRUE(gs.started && gs.status == 0) << gs.output;
        return pdf;
    }

    static Json QpdfObjects(const std::string& path)
    {
        const TestTools::Result r =
            TestTools::Run({"qpdf", "--json=2", "--json-key=qpdf", "--no-warn", path}, TestTools::ErrorOutput::Passed);
        // qpdf ends with status 3 when it has only warnings, and the JSON is still complete then,
        // so this status is accepted as well as 0.
        EXPECT_TRUE(r.started && (r.status == 0 || r.status == 3)) << r.status;
        return CorvantaTest::Qpdf::JsonReader(r.output).Read();
    }

    static void ExpectSameObjects(const Json& before, const std::string& path, const std::set<std::string>& skipped,
                                  const std::string& catalog)
    {
        // Names the file in the failure message, because the same comparison is made for the
        // incremental and for the rewritten file.
        SCOPED_TRACE(path);
        const SameObjects same(before, QpdfObjects(path), skipped, catalog);
        std::string listed;
        for (const std::string& difference : same.differences)
            listed += "\n" + difference;
        EXPECT_TRUE(same.differences.empty()) << listed;
    }

    // The stream works on `bytes` itself, so after a save the string holds the saved file. Members
    // are destroyed in reverse order, which lets the engine and the stream go before the string
    // they use.
    struct Opened {
        std::string bytes;
        IO::Stream::Ptr stream;
        FileEngine::Ptr engine;
    };
    static std::unique_ptr<Opened> Open(const std::string& path)
    {
        // Allocated on the heap so that the string keeps its address when the result is handed to
        // the caller; the stream made from it depends on that.
        auto opened = std::make_unique<Opened>();
        opened->bytes = Corvanta::TestSupport::ReadFile(path);
        opened->stream = std::make_shared<IO::StringBuffer>(opened->bytes);
        opened->engine = COSFileEngine::Open(opened->stream, nullptr, 0, COS::Options());
        return opened;
    }
};

TEST_F(MediaRealFiles, GhostscriptPdfmarksLoadSaveAndKeepTheirObjects)
{
    const std::string pdf = MakeFile();
    // Taken from the file as Ghostscript wrote it, before the library opens it, so both later
    // comparisons go back to the same untouched state.
    const Json before = QpdfObjects(pdf);
    std::unique_ptr<Opened> file = Open(pdf);
    // The information dictionary gets the producer and the time on saving.
    std::set<std::string> skipped;
    // The key has the form qpdf gives its objects, number and generation, with generation 0 taken
    // for granted. The same holds for the information dictionary below.
    const std::string catalog = "obj:" + std::to_string(file->engine->GetCatalogObjNum()) + " 0 R";
    if (file->engine->GetDocInfoObjNum() != 0)
        skipped.insert("obj:" + std::to_string(file->engine->GetDocInfoObjNum()) + " 0 R");

    // Declared outside the block, because the written forms are needed after the first document is
    // gone.
    std::map<COS::ObjectNumber, COS::ObjectPtr> written;
    {
        Document doc(file->engine, file->stream, nullptr, nullptr, 0);
        Walk walk(doc);
        walk.FromCatalog(file->engine->GetCatalogObjNum());
        for (const char* kind : {"clip data",
                                 "clip section",
                                 "clip of a file",
                                 "clip of a form",
                                 "permissions",
                                 "players",
                                 "player info MU",
                                 "player info A",
                                 "player info NU",
                                 "clip data settings",
                                 "section settings",
                                 "offset T",
                                 "offset F",
                                 "offset M",
                                 "play parameters",
                                 "players",
                                 "play settings",
                                 "duration T",
                                 "duration F",
                                 "duration I",
                                 "screen parameters",
                                 "screen settings",
                                 "criteria",
                                 "minimum bit depth",
                                 "minimum screen size",
                                 "movie",
                                 "activation"})
            EXPECT_GT(walk.counts[kind], 0) << "no " << kind;
        walk.MarkAllChanged();
        written = walk.written;
        // One entry for each named dictionary that the walk checked: two clips, two sections, two
        // play parameters, one set of screen parameters and one of criteria. The map is keyed by
        // object number, so sharing an object does not raise the count.
        EXPECT_EQ(written.size(), 8u);

        // Save puts its result into file->bytes, which is why the next lines write that string to
        // disk. It has to come before the full rewrite for this string to hold just the
        // incremental save.
        ASSERT_EQ(CodeOf([&] { doc.Save(); }), ERR_SUCCESS);
        const std::string incremental = Path("incremental.pdf");
        Corvanta::TestSupport::WriteFile(incremental, file->bytes);
        // The objects are compared only in a file that Clean accepts, as the JSON of a damaged
        // file would add differences that say little.
        if (Clean(incremental))
            ExpectSameObjects(before, incremental, skipped, catalog);

        // A separate string receives the rewritten file, so that the incremental one in
        // file->bytes is not touched.
        std::string whole;
        ASSERT_EQ(CodeOf([&] { doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole)); }), ERR_SUCCESS);
        Corvanta::TestSupport::WriteFile(Path("rewritten.pdf"), whole);
        if (Clean(Path("rewritten.pdf")))
            ExpectSameObjects(before, Path("rewritten.pdf"), skipped, catalog);
    }
    // The rewritten file gives back what the typed classes wrote.
    std::unique_ptr<Opened> again = Open(Path("rewritten.pdf"));
    Document doc(again->engine, again->stream, nullptr, nullptr, 0);
    for (const auto& entry : written) {
        COS::ObjectPtr raw;
        // Looks up each object by its old number with generation 0, so the rewrite must have kept
        // the numbers. A failed lookup ends the test, since `raw` could not be read after it.
        ASSERT_FALSE(doc.GetCOSObject(COS::Object(entry.first, 0), raw).Failed());
        EXPECT_TRUE(TypedRoundTrip::NothingLost(*entry.second, *raw)) << entry.first;
    }
}

TEST_F(MediaRealFiles, NewObjectsAreSavedAndReadBackEqual)
{
    // The Ghostscript file serves only as an existing document to add to; its own media objects
    // are not examined in this test.
    std::unique_ptr<Opened> file = Open(MakeFile());
    std::map<COS::ObjectNumber, COS::ObjectPtr> made;
    {
        Document doc(file->engine, file->stream, nullptr, nullptr, 0);

        // A media clip of an embedded file, with its permissions.
        Stream_File::Ptr data(new Stream_File());
        // The length is given because the data holds zero bytes: 4 letters, 4 zeros and 4 letters
        // make 12. Without it the string would end after "RIFF".
        data->Data = std::string("RIFF\0\0\0\0WAVE", 12);
        // An added object gets a number of its own and can be referred to. `streams` and
        // `permissions` are not added, so they have no number and belong to the dictionary that
        // holds them.
        doc.AddNewObject(data);
        Dictionary_EmbeddedFileStreams::Ptr streams(new Dictionary_EmbeddedFileStreams());
        streams->m_F = data;
        Dictionary_FileSpecification::Ptr spec(new Dictionary_FileSpecification());
        spec->m_F = StringPtr(new String("sound.wav"));
        spec->m_UF = TextStringPtr(new TextString(u"sound.wav"));
        spec->m_EF = streams;
        doc.AddNewObject(spec);
        Dictionary_Media_Permissions::Ptr permissions(new Dictionary_Media_Permissions());
        permissions->m_TF = Dictionary_Media_Permissions::TEMPACCESS;
        Dictionary_MediaClip::Ptr clip(new Dictionary_MediaClip());
        // The accented letter lies outside ASCII, so the name also tests the encoding of text
        // strings in both directions.
        clip->m_N = TextStringPtr(new TextString(u"Sound \u00e9"));
        clip->m_MCD.m_D = spec;
        clip->m_MCD.m_CT = StringPtr(new String("audio/wav"));
        clip->m_MCD.m_P = permissions;
        doc.AddNewObject(clip);

        // A movie with its file, and an activation.
        Dictionary_Movie::Ptr movie(new Dictionary_Movie());
        // The same file specification is used by the clip and the movie, so two new dictionaries
        // point to one new object.
        movie->m_F = spec;
        movie->m_Rotate = IntegerPtr(new Integer(270));
        doc.AddNewObject(movie);
        Dictionary_MovieActivation::Ptr activation(new Dictionary_MovieActivation());
        activation->m_Mode = NamePtr(new Name("Repeat"));
        activation->m_Volume = NumberPtr(new Number(0.25));
        doc.AddNewObject(activation);

        // Screen parameters with a window type.
        Dictionary_Media_ScreenParameters::Ptr screen(new Dictionary_Media_ScreenParameters());
        screen->m_BE = Dictionary_Media_ScreenParameters_MH_BEPtr(new Dictionary_Media_ScreenParameters_MH_BE());
        screen->m_BE->m_W = IntegerPtr(new Integer(3));
        doc.AddNewObject(screen);

        // The expected forms are taken before saving and kept under their object numbers, which
        // AddNewObject must have given already. The data stream is left out here; its bytes are
        // compared at the end of the test.
        made[spec.GetObjNum()] = spec->SaveSerialize();
        made[clip.GetObjNum()] = clip->SaveSerialize();
        made[movie.GetObjNum()] = movie->SaveSerialize();
        made[activation.GetObjNum()] = activation->SaveSerialize();
        made[screen.GetObjNum()] = screen->SaveSerialize();
        // Shows two things at once: the permissions are written inside the clip and not as a
        // reference, and the code is a string in parentheses, not a name.
        EXPECT_EQ(Text(made[clip.GetObjNum()]->dictionary.Get("P")), "<</Type/MediaPermissions/TF(TEMPACCESS)>>");
        ASSERT_EQ(CodeOf([&] { doc.Save(); }), ERR_SUCCESS);
    }
    const std::string saved = Path("new.pdf");
    Corvanta::TestSupport::WriteFile(saved, file->bytes);
    EXPECT_TRUE(Clean(saved));

    std::unique_ptr<Opened> again = Open(saved);
    Document doc(again->engine, again->stream, nullptr, nullptr, 0);
    for (const auto& entry : made) {
        SCOPED_TRACE(Text(entry.second));
        COS::ObjectPtr raw;
        ASSERT_FALSE(doc.GetCOSObject(COS::Object(entry.first, 0), raw).Failed());
        // Full equality is asked for here, unlike in the first test, because these objects were
        // written by the classes from the start and there is no foreign form to allow for.
        EXPECT_TRUE(raw->IsEqual(*entry.second)) << Text(raw);
    }
    Dictionary_MediaClip::Ptr clip;
    // Of the five dictionaries made, the clip is the one with an /S at its top level, so this key
    // finds it without its number being kept. If none had it, `clip` would stay empty and the
    // assertion below would stop the test.
    for (const auto& entry : made)
        if (entry.second->dictionary.Get("S"))
            clip = Dictionary_MediaClip::Create(doc, std::make_shared<COS::Object>(entry.first, 0), true);
    ASSERT_FALSE(clip.IsEmpty());
    EXPECT_EQ(clip->m_MCD.m_P->m_TF, Dictionary_Media_Permissions::TEMPACCESS);
    EXPECT_EQ(clip->m_N->Value, u"Sound \u00e9");
    // Follows the references from the clip through the file specification to the embedded stream.
    // Comparing all 12 bytes shows that the zeros survived saving and loading.
    EXPECT_EQ(clip->m_MCD.m_D->m_EF->m_F->Data, std::string("RIFF\0\0\0\0WAVE", 12));
}

} // namespace
} // namespace TypedValuesTest
