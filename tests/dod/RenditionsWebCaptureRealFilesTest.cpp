// Renditions, requirements, permissions, reference XObjects, related files,
// OPI dictionaries, 3D projections and render modes and web capture in a
// real file: Ghostscript writes, from /OBJ, /PUT and /ANN pdfmarks, a catalog
// with "Perms", "Requirements", "SpiderInfo" and name trees of renditions
// (a selector among them that lists itself) and of content sets, a rendition
// action, a form XObject with "Ref" and "OPI", an image with "OPI", a file
// spec with "RF" and a 3D view with a projection and a render mode.
// Every such dictionary, reached from the raw objects, loads through its
// typed class and passes the round-trip check, in Ghostscript's file and in
// qpdf's rewrite of it with object streams; so do the forms, images, file
// spec and 3D view that hold them. With all of them marked
// changed, the file saved incrementally and rewritten whole passes qpdf
// --check, and each object reads back as it was written (a stream its
// dictionary). Skipped when Ghostscript or qpdf is missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_3D_View.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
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
#include "DOD/ADP/Dictionary_Signature.h"
#include "DOD/ADP/Dictionary_SoftwareIdentifier.h"
#include "DOD/ADP/Dictionary_SourceInformation.h"
#include "DOD/ADP/Dictionary_URL_Alias.h"
#include "DOD/ADP/Dictionary_WebCapture_Command.h"
#include "DOD/ADP/Dictionary_WebCapture_CommandSettings.h"
#include "DOD/ADP/Dictionary_WebCapture_ContentSet.h"
#include "DOD/ADP/Dictionary_WebCapture_Information.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/IO/StringBuffer.h"

#include "TypedObjectWalk.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::NothingLost;

// Each /OBJ mark creates an object under a name in braces and later /PUT marks fill it, which is
// how {sel} can list itself: it exists before its /R is written. /NI gives {img1} to the next
// image painted, so it has to stand ahead of the image operator. The form is painted with /SP
// because the walk finds XObjects through the page's resources. {cs1}, {r1}, {sel} and {cmd} are
// each used in more than one place, so the walk meets them again.
const char kProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/_objdef {sig} /type /dict /OBJ pdfmark
[{sig} << /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /Contents <00> /ByteRange [0 0 0 0] >> /PUT pdfmark
[/_objdef {cmd} /type /dict /OBJ pdfmark
[{cmd} << /URL (http://a.example/) /L 1 /F 2 /P (q=1) /CT (application/x-www-form-urlencoded) /H (Accept: */*)
  /S << /G << /X 1 >> /C << /Y 2 >> >> >> /PUT pdfmark
[/_objdef {si} /type /dict /OBJ pdfmark
[{si} << /AU << /U (http://a.example/) /C [[(http://a.example/) (http://b.example/)]] >> /TS (D:20200101120000Z) /E (D:20300101120000Z) /S 1 /C {cmd} >> /PUT pdfmark
[/_objdef {cs1} /type /dict /OBJ pdfmark
[/_objdef {img1} /NI pdfmark
gsave 10 200 translate 50 50 scale 2 2 8 [2 0 0 -2 0 2] <00ff00ff> image grestore
[{img1} << /OPI << /2.0 << /Type /OPI /Version 2.0 /F (hi.tif) /MainImage (main) /Inks [/monochrome /Black 0.5] /Tags [1] /Size [10 20] /IncludedImageDimensions [5 10] /IncludedImageQuality 2 >> >> >> /PUT pdfmark
[{cs1} << /Type /SpiderContentSet /S /SPS /ID <0102> /O [{ThisPage}] /SI [{si}] /CT (text/html) /TS (D:20200101120000Z) /T (Title) /TID <03> /R [1] >> /PUT pdfmark
[/_objdef {cs2} /type /dict /OBJ pdfmark
[{cs2} << /Type /SpiderContentSet /S /SIS /ID <0405> /O [{img1}] /SI << /AU (http://a.example/i.png) /S 0 >> /R 1 >> /PUT pdfmark
[/_objdef {ef} /type /stream /OBJ pdfmark
[{ef} (related file) /PUT pdfmark
[{ef} << /Type /EmbeddedFile >> /PUT pdfmark
[/_objdef {fs} /type /dict /OBJ pdfmark
[{fs} << /Type /Filespec /F (main.pdf) /EF << /F {ef} >> /RF << /F [(b.txt) {ef}] >> >> /PUT pdfmark
[/_objdef {form1} /BBox [0 0 20 20] /BP pdfmark
0 0 moveto 20 20 lineto stroke
[/EP pdfmark
[{form1} << /Ref << /F {fs} /Page 0 /ID [<0102> <0304>] >> /OPI << /1.3 << /Type /OPI /Version 1.3 /F (hi.tif) /ID (id) /Size [640 480] /CropRect [0 0 640 480] /CropFixed [0 0 640 480] /Position [0 0 0 480 640 480 640 0] /Resolution [300 300] /ColorType /Process /Color [0 0 0 1 (Black)] /Tint 0.5 /ImageType [1 8] /GrayMap [0 255] /Tags [270 (desc)] >> >> >> /PUT pdfmark
[{form1} /SP pdfmark
[/_objdef {r1} /type /dict /OBJ pdfmark
[{r1} << /Type /Rendition /S /MR /N (media) /C << /Type /MediaClip /S /MCD /CT (video/mp4) /D << /Type /Filespec /F (clip.mp4) >> >> /MH << /C << /Type /MediaCriteria /A true >> >> >> /PUT pdfmark
[/_objdef {sel} /type /dict /OBJ pdfmark
[{sel} << /Type /Rendition /S /SR /N (selector) /R [{r1} {sel}] /BE << /C << /V [<< /Type /SoftwareIdentifier /U (vnd.adobe.swname:ADBE_Acrobat) /L [5] /LI true /H [9] /HI false /OS [(Linux)] >>] >> >> >> /PUT pdfmark
[/_objdef {perms} /type /dict /OBJ pdfmark
[{perms} << /DocMDP {sig} /UR3 << /Type /Sig /Filter /Adobe.PPKLite >> >> /PUT pdfmark
[/_objdef {req} /type /dict /OBJ pdfmark
[{req} << /Type /Requirement /S /EnableJavaScripts
  /RH [<< /Type /ReqHandler /S /JS /Script (app.viewerVersion > 8) >>] >> /PUT pdfmark
[/_objdef {spider} /type /dict /OBJ pdfmark
[{spider} << /V 1.0 /C [{cmd}] >> /PUT pdfmark
[{Catalog} << /Perms {perms} /Requirements [{req}] /SpiderInfo {spider}
  /Names << /Renditions << /Names [(first) {r1} (selector) {sel}] >>
            /IDS << /Names [<0102> {cs1} <0405> {cs2}] >> /URLS << /Names [(http://a.example/) {cs1}] >> >> >> /PUT pdfmark
[/Rect [10 10 100 100] /Subtype /Screen /T (screen) /A << /S /Rendition /OP 0 /R << /Type /Rendition /S /SR /R [{sel} {r1}] >> >> /ANN pdfmark
[/_objdef {view} /type /dict /OBJ pdfmark
[{view} << /Type /3DView /XN (Default) /P << /Subtype /P /CS /XNF /F 100 /N 0.1 /FOV 30 /PS /Min >>
  /RM << /Type /3DRenderMode /Subtype /Solid /FC /BG /O 0.5 /CV 45 /AC [/DeviceRGB 1 0 0] >> >> /PUT pdfmark
[/Rect [110 10 200 100] /Subtype /3D /Contents (model) /3DD << /Type /3D /Subtype /U3D >> /3DV {view}
  /ANN pdfmark
showpage
)";

// Goes down from the catalog through raw dictionaries and hands those of interest to Found, with
// the class to load them as and a kind name for the counts. Each step goes on from a raw object,
// not from a typed member, so an entry a typed class holds no member for still leads to the
// objects below it. An empty result ends that branch and leaves the others to run.
class Walk : public TypedRoundTrip::TypedObjectWalk {
public:
    using TypedObjectWalk::TypedObjectWalk;

    // The ASSERT macro returns from the function it stands in, so a catalog that does not resolve
    // ends the walk but not the caller. The caller then fails on its counts, which stay at zero.
    void FromCatalog(COS::ObjectNumber catalog)
    {
        const COS::ObjectPtr root = Resolve(Ref(catalog));
        ASSERT_TRUE(root && root->type == COS::OBJ_DICTIONARY);
        // The program writes DocMDP as a reference to {sig} and UR3 as a direct dictionary, so
        // both ways of holding a signature are met. It writes no UR, and that lookup adds nothing.
        if (const COS::ObjectPtr perms = Found<Dictionary_Permissions>(root->dictionary.Get("Perms"), "permissions"))
            for (const char* key : {"DocMDP", "UR", "UR3"})
                Found<Dictionary_Signature>(perms->dictionary.Get(key), "signature");
        ForElements(root->dictionary.Get("Requirements"), [&](const COS::ConstObjectPtr& value) {
            if (const COS::ObjectPtr requirement = Found<Dictionary_Requirement>(value, "requirement"))
                ForElements(requirement->dictionary.Get("RH"), [&](const COS::ConstObjectPtr& handler) {
                    Found<Dictionary_RequirementHandler>(handler, "requirement handler");
                });
        });
        // C of the web-capture information lists {cmd}, the same command that the source
        // information {si} names under its own C. Both paths go through Command, so neither needs
        // to know whether the other came first.
        if (const COS::ObjectPtr info =
                Found<Dictionary_WebCapture_Information>(root->dictionary.Get("SpiderInfo"), "web-capture information"))
            ForElements(info->dictionary.Get("C"), [&](const COS::ConstObjectPtr& c) { Command(c); });
        if (const COS::ObjectPtr names = Resolve(root->dictionary.Get("Names"))) {
            // Both trees start at depth 0. The pair (first) {r1} (selector) {sel} leads to two
            // calls of Rendition, and {sel} leads on to {r1} and to itself.
            NameTree(names->dictionary.Get("Renditions"), 0, [&](const COS::ConstObjectPtr& r) { Rendition(r); });
            // The two trees share content sets: IDS holds {cs1} and {cs2}, URLS holds {cs1} again.
            // The keys of the trees differ in kind, but the walk skips keys, so one function
            // serves both.
            for (const char* key : {"IDS", "URLS"})
                NameTree(names->dictionary.Get(key), 0, [&](const COS::ConstObjectPtr& c) { ContentSet(c); });
        }
        ForEachPage(root->dictionary.Get("Pages"), [&](const COS::ObjectPtr& page) { Page(page); });
    }

private:
    // Calls `each` for the values of a name tree, reading Names and Kids of the same node, so a
    // root that is itself a leaf needs no special case. The depth is the only guard against a tree
    // whose Kids lead back to a node above: levels 0 to 32 are read and level 33 returns at once.
    void NameTree(const COS::ConstObjectPtr& value, int depth,
                  const std::function<void(const COS::ConstObjectPtr&)>& each)
    {
        const COS::ObjectPtr node = Resolve(value);
        if (depth > 32 || !node || node->type != COS::OBJ_DICTIONARY)
            return;
        // Names is a flat list of key and value in turn, so the values stand at the odd places.
        // For [(first) {r1} (selector) {sel}] the loop takes places 1 and 3. A last key without a
        // value is passed over, since with three elements the index goes from 1 to 3 and stops.
        if (const COS::ObjectPtr pairs = Resolve(node->dictionary.Get("Names")))
            for (std::size_t i = 1; i < pairs->array.Size(); i += 2)
                each(pairs->array[i]);
        ForElements(node->dictionary.Get("Kids"),
                    [&](const COS::ConstObjectPtr& kid) { NameTree(kid, depth + 1, each); });
    }

    // Has no depth limit of its own, although {sel} lists itself. The recursion ends because Found
    // gives an empty result for a rendition met before, and the return below then cuts the branch.
    // A change that made Found return the object again would turn this into endless recursion.
    void Rendition(const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr rendition = Found<Dictionary_Rendition>(value, "rendition");
        if (!rendition)
            return;
        ForElements(rendition->dictionary.Get("R"), [&](const COS::ConstObjectPtr& r) { Rendition(r); });
        // MH and BE have the same form and load through one class. The media criteria under C are
        // only passed through, to reach the identifiers in V. In the program {r1} has an MH whose
        // criteria hold no V, and {sel} has a BE with one identifier, so that identifier is the
        // one which gives its kind a count.
        for (const char* key : {"MH", "BE"})
            if (const COS::ObjectPtr part = Found<Dictionary_Rendition_MH_BE>(rendition->dictionary.Get(key), "MH/BE"))
                if (const COS::ObjectPtr criteria = Resolve(part->dictionary.Get("C")))
                    ForElements(criteria->dictionary.Get("V"), [&](const COS::ConstObjectPtr& id) {
                        Found<Dictionary_SoftwareIdentifier>(id, "software identifier");
                    });
    }

    void Command(const COS::ConstObjectPtr& value)
    {
        if (const COS::ObjectPtr command = Found<Dictionary_WebCapture_Command>(value, "web-capture command"))
            Found<Dictionary_WebCapture_CommandSettings>(command->dictionary.Get("S"), "command settings");
    }

    // The program gives SI in two forms: an array with the reference {si} in {cs1}, a lone direct
    // dictionary in {cs2}. AU differs too, being an alias dictionary in the first and a plain
    // string in the second.
    void ContentSet(const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr set = Found<Dictionary_WebCapture_ContentSet>(value, "content set");
        if (!set)
            return;
        ForElements(set->dictionary.Get("SI"), [&](const COS::ConstObjectPtr& si) {
            const COS::ObjectPtr source = Found<Dictionary_SourceInformation>(si, "source information");
            if (!source)
                return;
            // AU may be a string or a dictionary, so the kind is looked at before Found is asked
            // for an alias; a plain URL string would otherwise be tried as a dictionary class.
            // Found then gets the entry as it stands in the file, not the resolved object, so a
            // reference is still seen as a reference.
            const COS::ObjectPtr alias = Resolve(source->dictionary.Get("AU"));
            if (alias && alias->type == COS::OBJ_DICTIONARY)
                Found<Dictionary_URL_Alias>(source->dictionary.Get("AU"), "URL alias");
            Command(source->dictionary.Get("C"));
        });
    }

    // Takes forms and images through one path, because both may carry OPI and the lookups for
    // entries a stream lacks simply add nothing. XObjects in a form's own resources are not
    // visited.
    void XObject(const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr xobject = Resolve(value);
        if (!xobject || xobject->type != COS::OBJ_STREAM)
            return;
        // The holders are checked too, so that saving writes their members.
        const COS::ConstObjectPtr subtype = xobject->dictionary.Get("Subtype");
        // Whatever is not a form is loaded as an image, a stream without Subtype among them. That
        // fits the program, which paints just the one form and the one image; another kind of
        // XObject added to it would need a branch of its own here.
        if (subtype && subtype->value == "Form")
            Found<Stream_XObject_Form>(value, "form");
        else
            Found<Stream_XObject_Image>(value, "image");
        // The OPI dictionary is keyed by version. {form1} has 1.3 and {img1} has 2.0, so it takes
        // both XObjects to give each of the two version kinds a count.
        if (const COS::ObjectPtr opi = Found<Dictionary_OPI_Version>(xobject->dictionary.Get("OPI"), "OPI")) {
            Found<Dictionary_OPI_1_3>(opi->dictionary.Get("1.3"), "OPI 1.3");
            Found<Dictionary_OPI_2_0>(opi->dictionary.Get("2.0"), "OPI 2.0");
        }
        // Only {form1} has a Ref. Its F leads to {fs}, a file specification with an RF whose F
        // list names the embedded stream {ef}; if one link of this chain fails to load, the kinds
        // after it stay at zero and the count check names them.
        if (const COS::ObjectPtr reference = Found<Dictionary_Reference>(xobject->dictionary.Get("Ref"), "reference"))
            if (const COS::ObjectPtr file =
                    Found<Dictionary_FileSpecification>(reference->dictionary.Get("F"), "file spec"))
                Found<Dictionary_RelatedFiles>(file->dictionary.Get("RF"), "related files");
    }

    // The annotation and its action are not loaded through typed classes here; they are only the
    // way to the rendition and the 3D view. The screen annotation's action holds a direct selector
    // with R [{sel} {r1}], so this is the one rendition that no name tree leads to.
    void Annotation(const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr annotation = Resolve(value);
        if (!annotation || annotation->type != COS::OBJ_DICTIONARY)
            return;
        if (const COS::ObjectPtr action = Resolve(annotation->dictionary.Get("A")))
            Rendition(action->dictionary.Get("R"));
        if (const COS::ObjectPtr view = Found<Dictionary_3D_View>(annotation->dictionary.Get("3DV"), "3D view")) {
            Found<Dictionary_Projection>(view->dictionary.Get("P"), "projection");
            Found<Dictionary_RenderMode>(view->dictionary.Get("RM"), "render mode");
        }
    }

    // Annotations and XObjects hang from the page in separate entries and may be read in either
    // order. Resources are taken from the node given, and each entry of its XObject dictionary is
    // visited whatever its name.
    void Page(const COS::ObjectPtr& node)
    {
        ForElements(node->dictionary.Get("Annots"), [&](const COS::ConstObjectPtr& a) { Annotation(a); });
        if (const COS::ObjectPtr resources = Resolve(node->dictionary.Get("Resources")))
            if (const COS::ObjectPtr xobjects = Resolve(resources->dictionary.Get("XObject")))
                for (std::size_t i = 0; i < xobjects->dictionary.Size(); ++i)
                    XObject(xobjects->dictionary[i].object);
    }
};

class RenditionsWebCaptureRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {
protected:
    // `object`, or the dictionary of a stream without its stored-form keys.
    static COS::Object DictionaryOf(const COS::Object& object)
    {
        // Anything but a stream is compared whole. For a stream a new dictionary is filled without
        // the storage keys, because those describe how the data was stored and may differ after
        // saving though nothing was lost.
        if (object.type != COS::OBJ_STREAM)
            return object;
        COS::Object dictionary;
        dictionary.MakeDictionary();
        for (std::size_t i = 0; i < object.dictionary.Size(); ++i)
            if (!TypedRoundTrip::IsStorageKey(object.dictionary[i].key))
                dictionary.dictionary.Set(object.dictionary[i].key, object.dictionary[i].object);
        return dictionary;
    }

    // Every object `walk` wrote reads back from `bytes` as written.
    void ReadsBackAsWritten(const Walk& walk, const std::string& bytes)
    {
        // The buffer is built on a string it can write to, as the saving code below shows by
        // reading its results from that string. `bytes` is const here, so a copy is opened, and it
        // is declared before the stream and the document that use it.
        std::string copy = bytes;
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(copy);
        Document doc(COSFileEngine::Open(stream, nullptr, 0, COS::Options()), stream, nullptr, nullptr, 0);
        // `written` pairs an object number with the object as it was saved. Looking the same
        // number up, with generation 0, means that both ways of saving have to keep object
        // numbers; a rewrite that renumbered would fail here even if its content were right.
        for (const auto& object : walk.written) {
            SCOPED_TRACE(object.first);
            COS::ObjectPtr raw;
            // An object that cannot be fetched ends the whole check, since the assertion returns
            // from the function. The objects after it are then not compared, and the trace shows
            // the number at which it stopped.
            ASSERT_FALSE(doc.GetCOSObject(COS::Object(object.first, 0), raw).Failed());
            ASSERT_TRUE(raw);
            // A stream's data may be stored in another form; its
            // dictionary is compared.
            const COS::Object written = DictionaryOf(*object.second);
            const COS::Object read = DictionaryOf(*raw);
            // NothingLost is asked in both directions. The first finds an entry missing from the
            // file, the second an entry the file has that was not written; either one alone would
            // let the other kind of difference pass.
            EXPECT_TRUE(NothingLost(written, read));
            EXPECT_TRUE(NothingLost(read, written));
        }
    }

    // Runs one file through the whole sequence: load, walk, count, mark, save incrementally,
    // rewrite whole. The order matters, because the walk has to have met the objects before they
    // can be marked, and the marking has to come before the save. Both results are compared with
    // the same `written` record.
    void LoadSaveAndCheck(const std::string& path)
    {
        SCOPED_TRACE(path);
        std::string bytes = Corvanta::TestSupport::ReadFile(path);
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        FileEngine::Ptr engine = COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        Document doc(engine, stream, nullptr, nullptr, 0);
        Walk walk(doc);
        walk.FromCatalog(engine->GetCatalogObjNum());
        // The checks inside Found run only on what the walk reaches, so a walk that found nothing
        // would pass without testing anything. These counts turn a kind that was not reached into
        // a failure that names it.
        for (const char* kind : {"permissions",
                                 "signature",
                                 "requirement",
                                 "requirement handler",
                                 "web-capture information",
                                 "web-capture command",
                                 "command settings",
                                 "rendition",
                                 "MH/BE",
                                 "software identifier",
                                 "content set",
                                 "source information",
                                 "URL alias",
                                 "OPI",
                                 "OPI 1.3",
                                 "OPI 2.0",
                                 "reference",
                                 "related files",
                                 "projection",
                                 "render mode"})
            EXPECT_GT(walk.counts[kind], 0) << "no " << kind;
        // The two of the tree, the one of the action.
        EXPECT_EQ(walk.counts["rendition"], 3);
        // {cs1} stands in both IDS and URLS and {cs2} in IDS, which makes three visits but two
        // objects. A count of 3 would mean that a set met again was checked and counted a second
        // time.
        EXPECT_EQ(walk.counts["content set"], 2);

        walk.MarkAllChanged();
        // An empty record would let ReadsBackAsWritten loop over nothing and succeed, so the test
        // stops before saving.
        ASSERT_FALSE(walk.written.empty());
        try {
            // Save works on the stream the document was opened from, which is the buffer over
            // `bytes`. That string therefore holds the incremental file afterwards and no longer
            // what was read from `path`.
            doc.Save();
        } catch (const Error& e) {
            FAIL() << "saving: error " << e.Code();
        }
        const std::string incremental = path + ".incremental.pdf";
        Corvanta::TestSupport::WriteFile(incremental, bytes);
        // The objects are read back only from a file that passed Clean. Reading back a file
        // already found to be broken would add failures that say nothing new.
        if (Clean(incremental))
            ReadsBackAsWritten(walk, bytes);

        std::string whole;
        try {
            // The rewrite goes to a buffer over a string of its own, from the same document that
            // was just saved. So it also tests that the document can still be written after an
            // incremental save.
            doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
        } catch (const Error& e) {
            FAIL() << "rewriting: error " << e.Code();
        }
        const std::string rewritten = path + ".rewritten.pdf";
        Corvanta::TestSupport::WriteFile(rewritten, whole);
        if (Clean(rewritten))
            ReadsBackAsWritten(walk, whole);
    }
};

// Assertions inside LoadSaveAndCheck return from that function only, so trouble with the first
// file does not keep the second from being tested. A failure to run either tool does stop the test
// here, as there would be no file to load.
TEST_F(RenditionsWebCaptureRealFiles, GhostscriptPdfmarksAndTheirQpdfRewrite)
{
    const std::string ps = Path("renditions.ps");
    const std::string path = Path("renditions.pdf");
    Corvanta::TestSupport::WriteFile(ps, kProgram);
    const TestTools::Result gs = TestTools::PdfFromPostScript(ps, path);
    ASSERT_TRUE(gs.started && gs.status == 0) << gs.output;
    LoadSaveAndCheck(path);

    // The input is still the file Ghostscript wrote, since LoadSaveAndCheck puts its results
    // beside it, as renditions.pdf.incremental.pdf and renditions.pdf.rewritten.pdf. With object
    // streams generated, dictionaries that were plain indirect objects are now read out of
    // compressed streams.
    const std::string streams = Path("object-streams.pdf");
    const TestTools::Result qpdf = TestTools::Run({"qpdf", "--object-streams=generate", path, streams});
    ASSERT_TRUE(qpdf.started && qpdf.status == 0) << qpdf.output;
    LoadSaveAndCheck(streams);
}

} // namespace
} // namespace TypedValuesTest
