// The small document-level dictionaries of a file Ghostscript writes from
// pdfmarks: article threads with their beads; a page's box colour
// information, presentation steps (a chain of navigation nodes that leads
// back to its start, with actions) and page-piece data; optional-content
// configurations; a 3D annotation with its activation, view, background and
// lighting scheme, a 3D reference and 3D markup data; a measure; a structure
// tree with a marked-content and an object reference; an image with an
// alternate. Each is reached from its holder's raw object, loads through its
// typed class and passes the round-trip check. With all of them marked
// changed, the file saved incrementally and rewritten whole passes qpdf
// --check and qpdf's JSON shows the same objects (apart from key order and a
// /Type the class writes). Skipped when Ghostscript or qpdf is missing.

#include "DOD/ADP/COSFileEngine.h"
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
#include "DOD/ADP/Dictionary_MarkedContentReference.h"
#include "DOD/ADP/Dictionary_Measure.h"
#include "DOD/ADP/Dictionary_NavigationNode.h"
#include "DOD/ADP/Dictionary_OC_Configuration.h"
#include "DOD/ADP/Dictionary_ObjectReference.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/IO/StringBuffer.h"

#include "QpdfJson.h"
#include "TypedObjectWalk.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using CorvantaTest::Qpdf::Json;

// Objects that others refer to are created by /_objdef first and filled by /PUT later, so a name
// exists before it is used: {nav1} and {nav2} point at each other and could not be written in one
// pass. The two /ARTICLE marks share a title and so make one thread of two beads. The test's exact
// counts (two beads, two navigation nodes, two configurations) come from this text and change with
// it.
const char kProgram[] = R"(%!PS
<< /PageSize [200 200] >> setpagedevice
[/_objdef {ocg1} /type /dict /OBJ pdfmark
[/_objdef {ocg2} /type /dict /OBJ pdfmark
[/_objdef {ocg3} /type /dict /OBJ pdfmark
[{ocg1} << /Type /OCG /Name (One) >> /PUT pdfmark
[{ocg2} << /Type /OCG /Name (Two) >> /PUT pdfmark
[{ocg3} << /Type /OCG /Name (Three) >> /PUT pdfmark
[{Catalog} << /OCProperties << /OCGs [{ocg1} {ocg2} {ocg3}]
   /D << /Name (Default) /Creator (Test) /BaseState /ON /ON [{ocg1}] /OFF [{ocg2}] /Intent /View
         /AS [<< /Event /View /OCGs [{ocg1}] /Category [/Zoom] >>]
         /Order [{ocg1} [(Label) {ocg2} [{ocg3}]]] /RBGroups [[{ocg1} {ocg2}]] /Locked [{ocg3}]
         /ListMode /VisiblePages >>
   /Configs [<< /Name (Other) /Intent [/View /Design] /BaseState /OFF >>] >> >> /PUT pdfmark
[/_objdef {nav1} /type /dict /OBJ pdfmark
[/_objdef {nav2} /type /dict /OBJ pdfmark
[{nav1} << /Type /NavNode /Next {nav2} /Dur 2.5 /NA << /S /Named /N /NextPage >> >> /PUT pdfmark
[{nav2} << /Type /NavNode /Next {nav1} /Prev {nav1} /Dur 1 >> /PUT pdfmark
[{ThisPage} << /BoxColorInfo << /CropBox << /C [1 0 0] /W 2 /S /D /D [3 2] >> /ArtBox << /W 1 /S /S >> >>
  /PresSteps {nav1}
  /PieceInfo << /CorvantaTest << /LastModified (D:20240101120000Z) /Private << /Note (private) /N 3 >> >> >>
>> /PUT pdfmark
[/Title (Thread one) /Author (Someone) /Rect [10 10 90 90] /Page 1 /ARTICLE pdfmark
[/Title (Thread one) /Rect [100 10 190 90] /Page 1 /ARTICLE pdfmark
[/_objdef {u3d} /type /stream /OBJ pdfmark
[{u3d} (U3D data would go here) /PUT pdfmark
[{u3d} << /Type /3D /Subtype /U3D >> /PUT pdfmark
[/_objdef {annot3d} /Subtype /3D /Rect [10 100 90 190] /Contents (a 3D model) /3DD {u3d}
  /3DA << /A /PO /D /PC /TB true /NP false >>
  /3DV << /Type /3DView /XN (Default) /IN (Default view) /MS /M /C2W [1 0 0 0 1 0 0 0 1 0 0 -10] /CO 10
          /BG << /Type /3DBG /Subtype /SC /CS /DeviceRGB /C [1 1 1] >>
          /LS << /Type /3DLightingScheme /Subtype /CAD >> /NA [<< /Type /3DNode /N (node) /V true >>] >>
  /ANN pdfmark
[/Subtype /3D /Rect [100 100 190 190] /3DD << /Type /3DRef /3DD {u3d} >> /ANN pdfmark
[/Subtype /Text /Rect [0 0 10 10] /Contents (comment on the model)
  /ExData << /Type /ExData /Subtype /Markup3D /3DA (model) /3DV << /XN (Comment view) /CO 5 >>
             /MD5 <00112233445566778899aabbccddeeff> >> /ANN pdfmark
[/Subtype /Line /Rect [0 0 100 100] /L [10 10 90 90] /Contents (length)
  /Measure << /Type /Measure /Subtype /RL /R (1 in = 1 ft) /X [<< /Type /NumberFormat /U (ft) /C 1 >>]
              /D [<< /U (ft) /C 1 >>] /A [<< /U (sq ft) /C 1 >>] >> /ANN pdfmark
[/_objdef {mcr} /type /dict /OBJ pdfmark
[{mcr} << /Type /MCR /Pg {ThisPage} /MCID 0 >> /PUT pdfmark
[{Catalog} << /StructTreeRoot << /Type /StructTreeRoot
   /K [<< /Type /StructElem /S /Figure /K [{mcr} << /Type /OBJR /Pg {ThisPage} /Obj {annot3d} >>] >>] >> >>
  /PUT pdfmark
[/_objdef {alt} /type /stream /OBJ pdfmark
[{alt} (\377\000\377\000) /PUT pdfmark
[{alt} << /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 >>
  /PUT pdfmark
[/_objdef {img1} /NI pdfmark
gsave 10 10 translate 100 100 scale 2 2 8 [2 0 0 -2 0 2] <00ff00ff> image grestore
[{img1} << /Alternates [<< /Image {alt} /DefaultForPrinting true /OC {ocg1} >>] >> /PUT pdfmark
/Helvetica findfont 12 scalefont setfont 20 50 moveto (small dictionaries) show
showpage
)";

// Every dictionary of the kinds tested, reached from the catalog by the
// keys that hold it, checked as it is found.
class Walk : public TypedRoundTrip::TypedObjectWalk {
public:
    explicit Walk(Document& document) : TypedObjectWalk(document) {}

    // The entry point of the walk. Being a void function it can use ASSERT_TRUE, which leaves only
    // this function: with no readable catalog the caller carries on and its counts stay at zero,
    // which fails there by kind.
    void FromCatalog(COS::ObjectNumber catalog)
    {
        const COS::ObjectPtr root = Resolve(Ref(catalog));
        ASSERT_TRUE(root && root->type == COS::OBJ_DICTIONARY);
        // A thread holds only its first bead, under /F; the others are reached through that bead's
        // own links.
        ForElements(root->dictionary.Get("Threads"), [&](const COS::ConstObjectPtr& thread) {
            const COS::ObjectPtr t = Resolve(thread);
            if (t && t->type == COS::OBJ_DICTIONARY)
                Bead(t->dictionary.Get("F"));
        });
        // The default configuration under /D and the elements of /Configs are the same kind and
        // share one count: one of each in the program gives 2.
        if (const COS::ObjectPtr oc = Resolve(root->dictionary.Get("OCProperties"))) {
            Found<Dictionary_OC_Configuration>(oc->dictionary.Get("D"), "configuration");
            ForElements(oc->dictionary.Get("Configs"), [&](const COS::ConstObjectPtr& config) {
                Found<Dictionary_OC_Configuration>(config, "configuration");
            });
        }
        if (const COS::ObjectPtr tree = Resolve(root->dictionary.Get("StructTreeRoot")))
            StructureKids(tree->dictionary.Get("K"), 0);
        ForEachPage(root->dictionary.Get("Pages"), [&](const COS::ObjectPtr& page) { Page(page); });
    }

private:
    // Follows the ring in both directions. There is no depth limit here, so the recursion ends
    // only when Found returns null, which has to happen for a bead already met as well as for a
    // missing value. With two beads A and B, A leads to B by /N, B leads back to A, and the walk
    // must stop there.
    void Bead(const COS::ConstObjectPtr& value)
    {
        if (const COS::ObjectPtr bead = Found<Dictionary_Bead>(value, "bead")) {
            Bead(bead->dictionary.Get("N"));
            Bead(bead->dictionary.Get("V"));
        }
    }

    // Relies on Found in the same way as Bead: {nav1} and {nav2} name each other under /Next, and
    // {nav2} names {nav1} again under /Prev, so a node found before must give null or this never
    // returns.
    void Navigation(const COS::ConstObjectPtr& value)
    {
        if (const COS::ObjectPtr node = Found<Dictionary_NavigationNode>(value, "navigation node")) {
            Navigation(node->dictionary.Get("Next"));
            Navigation(node->dictionary.Get("Prev"));
        }
    }

    void StructureKids(const COS::ConstObjectPtr& kids, int depth)
    {
        // Structure elements are not passed to Found, so nothing notices one that has been
        // visited. The limit is what ends a tree whose /K leads back to an element above it.
        if (depth > 32)
            return;
        ForElements(kids, [&](const COS::ConstObjectPtr& kid) {
            const COS::ObjectPtr k = Resolve(kid);
            // A kid may also be a plain integer, a marked-content identifier, which has nothing to
            // load.
            if (!k || k->type != COS::OBJ_DICTIONARY)
                return;
            // The type is read without resolving a reference. A missing /Type, or one that is not
            // a direct name, gives an empty string, and the kid is then treated as a structure
            // element and descended into.
            const COS::ConstObjectPtr type = k->dictionary.Get("Type");
            const std::string name = type && type->type == COS::OBJ_NAME ? type->value : "";
            // Found is given the kid as it stands in the array, not the resolved object, so that a
            // kid held by reference, like {mcr}, reaches it as a reference. The /OBJR kid in the
            // program is a direct dictionary, so both forms are covered.
            if (name == "MCR")
                Found<Dictionary_MarkedContentReference>(kid, "marked-content reference");
            else if (name == "OBJR")
                Found<Dictionary_ObjectReference>(kid, "object reference");
            else
                StructureKids(k->dictionary.Get("K"), depth + 1);
        });
    }

    void Page(const COS::ObjectPtr& node)
    {
        // These beads are the ones the catalog's threads lead to as well. The test still expects
        // exactly two, so a second arrival must not be counted.
        ForElements(node->dictionary.Get("B"), [&](const COS::ConstObjectPtr& bead) { Bead(bead); });
        Navigation(node->dictionary.Get("PresSteps"));
        // Only the crop, bleed, trim and art boxes can have a style here. The program sets two of
        // them, so the walk also asks Found about keys that are absent.
        if (const COS::ObjectPtr box =
                Found<Dictionary_BoxColorInformation>(node->dictionary.Get("BoxColorInfo"), "box colour information"))
            for (const char* key : {"CropBox", "BleedBox", "TrimBox", "ArtBox"})
                Found<Dictionary_BoxStyle>(box->dictionary.Get(key), "box style");
        // The keys of /PieceInfo are names chosen by applications, so the entries are taken by
        // position instead of looked up by key.
        if (const COS::ObjectPtr pieces = Resolve(node->dictionary.Get("PieceInfo")))
            for (std::size_t i = 0; i < pieces->dictionary.Size(); ++i)
                Found<Dictionary_ApplicationData>(pieces->dictionary[i].object, "application data");
        ForElements(node->dictionary.Get("Annots"), [&](const COS::ConstObjectPtr& a) { Annotation(a); });
        // The image is reached through the page's resources, as it is drawn on the page and no
        // other entry followed here leads to it. XObjects without /Alternates add nothing.
        if (const COS::ObjectPtr resources = Resolve(node->dictionary.Get("Resources")))
            if (const COS::ObjectPtr xobjects = Resolve(resources->dictionary.Get("XObject")))
                for (std::size_t i = 0; i < xobjects->dictionary.Size(); ++i)
                    if (const COS::ObjectPtr image = Resolve(xobjects->dictionary[i].object))
                        ForElements(image->dictionary.Get("Alternates"), [&](const COS::ConstObjectPtr& alternate) {
                            Found<Dictionary_AlternateImage>(alternate, "alternate image");
                        });
    }

    void View(const COS::ConstObjectPtr& value)
    {
        // The view is resolved here as well as in Found, so its background and lighting scheme are
        // visited whatever Found returns for the view itself. The check also covers callers that
        // pass the value of an absent /3DV.
        const COS::ObjectPtr view = Resolve(value);
        if (!view || view->type != COS::OBJ_DICTIONARY)
            return;
        Found<Dictionary_3D_View>(value, "3D view");
        Found<Dictionary_3D_Background>(view->dictionary.Get("BG"), "3D background");
        Found<Dictionary_3D_LightingScheme>(view->dictionary.Get("LS"), "3D lighting scheme");
    }

    // Called for annotations of every subtype. Keys that a subtype does not have come back empty
    // and are passed on as such, so there is no switch on /Subtype.
    void Annotation(const COS::ConstObjectPtr& value)
    {
        const COS::ObjectPtr annotation = Resolve(value);
        if (!annotation || annotation->type != COS::OBJ_DICTIONARY)
            return;
        Found<Dictionary_3D_Activation>(annotation->dictionary.Get("3DA"), "3D activation");
        View(annotation->dictionary.Get("3DV"));
        // /3DD holds either the 3D stream itself or a dictionary that refers to one, and only the
        // dictionary is a 3D reference. In the program the first 3D annotation has the stream
        // {u3d} and the second has << /Type /3DRef /3DD {u3d} >>.
        const COS::ObjectPtr data = Resolve(annotation->dictionary.Get("3DD"));
        if (data && data->type == COS::OBJ_DICTIONARY)
            Found<Dictionary_3D_Reference>(annotation->dictionary.Get("3DD"), "3D reference");
        // Markup data carries a view of its own under /3DV, so a view is reached from two places:
        // the 3D annotation and the comment on the model.
        if (const COS::ObjectPtr external = Found<Dictionary_3D_AnnotationsMarkupExternalData>(
                annotation->dictionary.Get("ExData"), "3D markup data"))
            View(external->dictionary.Get("3DV"));
        Found<Dictionary_Measure>(annotation->dictionary.Get("Measure"), "measure");
    }
};

// Objects of qpdf's JSON dump by key ("obj:5 0 R"), and the keys of the
// catalog and the information dictionary.
struct Dump {
    std::map<std::string, Json> objects;
    // Both keys have the form used in `objects`, so they can be compared with its keys directly.
    // They stay empty when the trailer lacks the entry, and then match no object.
    std::string root;
    std::string info;
};

// Empty when everything of `a` is in `b` with the same value; `b`'s
// dictionaries may hold a /Type more.
std::string Difference(const Json& a, const Json& b, const std::string& path,
                       const std::set<std::string>& skipped = std::set<std::string>())
{
    // The result is the path of the first difference and what it is, such as "obj:5 0 R/Rect[2]:
    // number"; the search stops there.
    if (a.kind != b.kind)
        return path + ": kinds differ";
    switch (a.kind) {
    case Json::Number:
        // The tolerance is relative for large numbers and absolute below 1: 1e-9 for 0.5, 2e-7 for
        // 200. An integer written back as a real, 2 as 2.0, is therefore no difference.
        return std::fabs(a.number - b.number) <= 1e-9 * std::max(1.0, std::fabs(a.number)) ? "" : path + ": number";
    case Json::String:
        return a.text == b.text ? "" : path + ": " + a.text + " against " + b.text;
    case Json::Bool:
        return a.boolean == b.boolean ? "" : path + ": boolean";
    case Json::Array:
        // Sizes are compared first, so the loop can index both arrays by `i`.
        if (a.items.size() != b.items.size())
            return path + ": array sizes differ";
        for (std::size_t i = 0; i < a.items.size(); ++i) {
            const std::string d = Difference(a.items[i], b.items[i], path + "[" + std::to_string(i) + "]");
            if (!d.empty())
                return d;
        }
        return "";
    case Json::Object:
        for (const auto& member : a.members) {
            // A skipped key may differ, be missing or be new: it is passed over here and again in
            // the search for added keys.
            if (skipped.count(member.first))
                continue;
            const Json* other = b.Find(member.first);
            if (!other)
                return path + member.first + " is lost";
            // `skipped` is not handed down, so it applies only to the outermost dictionary. A
            // /Version deeper inside the catalog is still compared.
            const std::string d = Difference(member.second, *other, path + member.first);
            if (!d.empty())
                return d;
        }
        // The loop above sees only what `a` holds, so additions need a second pass. An added /Type
        // is accepted at every depth, while a /Type that `a` has must still be there with the same
        // value.
        for (const auto& member : b.members)
            if (!a.Find(member.first) && member.first != "/Type" && !skipped.count(member.first))
                return path + member.first + " was added";
        return "";
    // Kinds without a value of their own, such as null, are equal once the kinds match.
    default:
        return "";
    }
}

class SmallDictionariesRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {
protected:
    // Has qpdf write its JSON next to the PDF and gathers the objects from it. Because it returns
    // a value it cannot use ASSERT macros. Each early return records a failure first, which
    // matters because an empty dump of the original would leave SameObjects nothing to compare and
    // let it pass.
    Dump Objects(const std::string& pdf)
    {
        const std::string json = pdf + ".json";
        const TestTools::Result r = TestTools::Run(CorvantaTest::Qpdf::JsonArguments(pdf, json, nullptr));
        // qpdf exits with 3 when it succeeded with warnings, and the dump is still complete enough
        // to compare.
        EXPECT_TRUE(r.started && (r.status == 0 || r.status == 3)) << r.output;
        Dump dump;
        Json root;
        try {
            root = CorvantaTest::Qpdf::JsonReader(Corvanta::TestSupport::ReadFile(json)).Read();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unreadable dump of " << pdf << ": " << e.what();
            return dump;
        }
        const Json* qpdf = root.Find("qpdf");
        // "qpdf" is an array of two: a header describing the dump, then the dictionary of objects,
        // which is the one read below.
        if (!qpdf || qpdf->items.size() != 2) {
            ADD_FAILURE() << "no objects in the dump of " << pdf;
            return dump;
        }
        for (const auto& member : qpdf->items[1].members) {
            if (member.first.compare(0, 4, "obj:") == 0)
                dump.objects[member.first] = member.second;
            // The trailer is used only to find the two special objects. It is not stored in
            // `objects`, so its own entries are never compared between files.
            if (member.first == "trailer")
                if (const Json* value = member.second.Find("value")) {
                    // A reference appears in the JSON as text like "5 0 R", so putting "obj:"
                    // before it gives the key of the object it names.
                    if (const Json* info = value->Find("/Info"))
                        dump.info = "obj:" + info->text;
                    if (const Json* root = value->Find("/Root"))
                        dump.root = "obj:" + root->text;
                }
        }
        return dump;
    }

    // Every object of `original` is in `saved` with the same value.
    void SameObjects(const Dump& original, const std::string& pdf)
    {
        SCOPED_TRACE(pdf);
        const Dump saved = Objects(pdf);
        // Objects are matched by number and generation, so a save that renumbered them would fail
        // here even with equal contents. The check goes one way: objects that only the saved file
        // has are not reported.
        for (const auto& object : original.objects) {
            const auto it = saved.objects.find(object.first);
            if (it == saved.objects.end()) {
                ADD_FAILURE() << object.first << " is missing";
                continue;
            }
            // Copies, because the stream entries below are erased before comparing and `original`
            // is used again for the second saved file.
            Json a = object.second;
            Json b = it->second;
            // A stream's stored form may change; the save stamps the
            // information dictionary, and a rewrite names the file's version
            // in the catalog.
            std::set<std::string> skipped;
            if (object.first == original.info)
                skipped = {"/Producer", "/ModDate"};
            if (object.first == original.root)
                skipped = {"/Version"};
            // The keys are erased from both sides, since Difference would otherwise report one as
            // lost or added when only one of the files compresses the stream. Objects that are not
            // streams are left as they are.
            for (Json* object : {&a, &b}) {
                const auto stream = object->members.find("stream");
                if (stream == object->members.end())
                    continue;
                const auto dict = stream->second.members.find("dict");
                if (dict != stream->second.members.end())
                    for (const char* key : {"/Length", "/Filter", "/DecodeParms"})
                        dict->second.members.erase(key);
            }
            // Objects other than streams keep their contents under "value". Comparing from there
            // puts the object's own dictionary outermost, which is the level where `skipped`
            // applies.
            if (const Json* value = a.Find("value"))
                if (const Json* other = b.Find("value")) {
                    EXPECT_EQ(Difference(*value, *other, object.first, skipped), "");
                    continue;
                }
            // Streams are compared whole, from "stream" down. An object that is a stream in one
            // file only also ends here and is reported as having lost a key.
            EXPECT_EQ(Difference(a, b, object.first, skipped), "");
        }
    }
};

TEST_F(SmallDictionariesRealFiles, GhostscriptPdfmarks)
{
    const std::string ps = Path("small.ps");
    const std::string path = Path("small.pdf");
    Corvanta::TestSupport::WriteFile(ps, kProgram);
    const TestTools::Result gs = TestTools::PdfFromPostScript(ps, path);
    ASSERT_TRUE(gs.started && gs.status == 0) << gs.output;
    // Taken from the file on disk before anything is saved. The document below works on a copy in
    // memory, so `path` keeps Ghostscript's output.
    const Dump original = Objects(path);

    // The stream works on this string itself: Save writes through it, and `bytes` is what is
    // stored as the incremental file afterwards. It must outlive the stream, the engine and the
    // document, hence its place before them.
    std::string bytes = Corvanta::TestSupport::ReadFile(path);
    IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
    FileEngine::Ptr engine = COSFileEngine::Open(stream, nullptr, 0, COS::Options());
    Document doc(engine, stream, nullptr, nullptr, 0);
    Walk walk(doc);
    walk.FromCatalog(engine->GetCatalogObjNum());
    // A kind that was never found reads as 0 from `counts` and fails with its name. Without this,
    // a walk that missed a dictionary would leave its class untested and still pass.
    for (const char* kind :
         {"bead", "navigation node", "box colour information", "box style", "application data", "configuration",
          "marked-content reference", "object reference", "3D activation", "3D view", "3D background",
          "3D lighting scheme", "3D reference", "3D markup data", "measure", "alternate image"})
        EXPECT_GT(walk.counts[kind], 0) << "no " << kind;
    // Exact, because beads and nodes are reachable along several paths: a higher number would mean
    // that a ring was followed round again, a lower one that a link was missed.
    EXPECT_EQ(walk.counts["bead"], 2);
    EXPECT_EQ(walk.counts["navigation node"], 2);
    EXPECT_EQ(walk.counts["configuration"], 2);

    // Has to come before both saves, so that the dictionaries found are written out again by their
    // classes and the comparison tests that output.
    walk.MarkAllChanged();
    try {
        doc.Save();
    } catch (const Error& e) {
        FAIL() << "saving: error " << e.Code();
    }
    const std::string incremental = Path("incremental.pdf");
    Corvanta::TestSupport::WriteFile(incremental, bytes);
    // The objects are compared only when the file passes the check, as a dump of a damaged file
    // would add failures that hide the real one.
    if (Clean(incremental))
        SameObjects(original, incremental);

    std::string whole;
    try {
        // The rewrite starts from the same document after its incremental save, so it also shows
        // that saving left the document usable. The result is compared with the first dump, not
        // with the incremental file.
        doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
    } catch (const Error& e) {
        FAIL() << "rewriting: error " << e.Code();
    }
    const std::string rewritten = Path("rewritten.pdf");
    Corvanta::TestSupport::WriteFile(rewritten, whole);
    if (Clean(rewritten))
        SameObjects(original, rewritten);
}

} // namespace
} // namespace TypedValuesTest
