// Graphics states, halftones and shadings of real files: Ghostscript draws
// shadings of all seven types with sampled, exponential and stitching
// functions and function arrays, a shading pattern, and graphics states with
// alpha, blend modes, overprint, transfer, black-generation and
// undercolour-removal functions and halftones of types 1, 5 and 6 (kept
// with -dPreserveHalftoneInfo, -dTransferFunctionInfo and -dUCRandBGInfo);
// the test writes a file whose graphics states hold line styles, a dash
// pattern, a font and a soft mask; qpdf and cairo (pdftocairo -pdf) rewrite
// both, and the machine's PDF files are taken too. Every graphics state,
// halftone and shading reached from the pages' resources, forms, soft masks
// and shading patterns loads through its typed class and passes the
// round-trip check. With all of them marked changed, the file saved
// incrementally and rewritten whole passes qpdf --check and pdftoppm renders
// each page to the same bitmap as the original. Skipped when a program it
// needs is missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Halftone.h"
#include "DOD/ADP/Shading.h"
#include "DOD/IO/StringBuffer.h"

#include "MachinePdfs.h"
#include "TypedObjectWalk.h"
#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;

// The first page lays its shadings out on a grid with a step of 70. Types 4 to 7 give DataSource
// as an array, whose numbers are taken as they stand, so no bit widths or Decode are needed. The
// type 3 shading has three one-output functions, which is what the walk records as "function
// array". On the second page the order matters: alpha and blend mode are reset before overprint,
// but the transfer function {1 exch sub}, which turns 0.3 into 0.7, stays in force for the fills
// after it.
const char kProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
gsave 10 10 translate
<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [60 0 0 60 0 0]
   /Function << /FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Size [2 2] /BitsPerSample 8
                /DataSource <ff000000ff000000ffffffff> >> >>
0 0 60 60 rectclip shfill grestore
gsave 80 10 translate
<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 60 0] /Extend [true false]
   /Function << /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1]
      /Functions [ << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >>
                   << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 2 >> ] >> >>
0 0 60 60 rectclip shfill grestore
gsave 150 10 translate
<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [30 30 0 30 30 30] /Extend [false true]
   /Function [ << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>
               << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>
               << /FunctionType 2 /Domain [0 1] /C0 [0.5] /C1 [0.5] /N 1 >> ] >>
0 0 60 60 rectclip shfill grestore
gsave 220 10 translate
<< /ShadingType 4 /ColorSpace /DeviceRGB
   /DataSource [0 0 0 1 0 0  0 60 0 0 1 0  0 30 60 0 0 1  1 60 60 1 1 0] >>
shfill grestore
gsave 10 90 translate
<< /ShadingType 5 /ColorSpace /DeviceGray /VerticesPerRow 2
   /DataSource [0 0 0  60 0 1  0 30 1  60 30 0  0 60 0  60 60 1] >>
shfill grestore
gsave 80 90 translate
<< /ShadingType 6 /ColorSpace /DeviceRGB
   /DataSource [0  0 0 0 20 0 40 0 60 20 60 40 60 60 60 60 40 60 20 60 0 40 0 20 0
                1 0 0  0 1 0  0 0 1  1 1 0] >>
shfill grestore
gsave 150 90 translate
<< /ShadingType 7 /ColorSpace /DeviceRGB
   /DataSource [0  0 0 0 20 0 40 0 60 20 60 40 60 60 60 60 40 60 20 60 0 40 0 20 0
                20 20 20 40 40 40 40 20  1 0 0  0 1 0  0 0 1  1 1 0] >>
shfill grestore
gsave << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 0 60]
     /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0.5 0 0] /N 1 >> >> >>
  matrix makepattern setpattern 220 90 60 60 rectfill grestore
showpage
0.5 .setfillconstantalpha 0.7 .setstrokeconstantalpha /Multiply .setblendmode
1 0 0 setrgbcolor 20 20 100 100 rectfill
/Screen .setblendmode 0 0 1 setrgbcolor 60 60 100 100 rectfill
1 .setfillconstantalpha 1 .setstrokeconstantalpha /Normal .setblendmode
true setoverprint 0 1 0 0 setcmykcolor 150 20 40 40 rectfill false setoverprint
{1 exch sub} settransfer 0.3 setgray 200 20 40 40 rectfill
{0.5 mul} setblackgeneration {0.3 mul} setundercolorremoval 0.2 0.3 0.4 setrgbcolor 200 70 40 40 rectfill
<< /HalftoneType 1 /Frequency 60 /Angle 45 /SpotFunction {180 mul cos exch 180 mul cos add 2 div} >> sethalftone
0.5 setgray 20 150 50 50 rectfill
<< /HalftoneType 3 /Width 4 /Height 4 /Thresholds <00408020c0e0a06010503070f0d0b090> >> sethalftone
0.6 setgray 80 150 50 50 rectfill
<< /HalftoneType 5
   /Default << /HalftoneType 1 /Frequency 50 /Angle 0 /SpotFunction {dup mul exch dup mul add 1 exch sub} >>
   /Cyan << /HalftoneType 3 /Width 2 /Height 2 /Thresholds <40c08000> >>
   /Black << /HalftoneType 1 /Frequency 70 /Angle 45 /SpotFunction {180 mul cos exch 180 mul cos add 2 div} >>
>> sethalftone
0.1 0.2 0.3 0.4 setcmykcolor 140 150 50 50 rectfill
/Helvetica findfont 14 scalefont setfont 20 260 moveto (graphics states) show
showpage
)";

// A file of graphics states Ghostscript does not write: line styles and a
// dash pattern, a font with its size, a soft mask whose group paints a
// shading, and a shading pattern with a graphics state of its own.
std::string MadeFile()
{
    // The entry at index i becomes object i + 1, and the references inside the strings are written
    // by hand to match, so an entry added in the middle would shift every later number. The empty
    // entries at indexes 3 and 8 hold the places of objects 4 and 9, the two streams, which are
    // built in the loop because their /Length depends on the text.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << /ExtGState << /G1 5 0 R "
        "/G2 6 0 R /G3 7 0 R >> /Font << /F1 8 0 R >> /Pattern << /P1 10 0 R >> >> >>",
        "",
        "<< /Type /ExtGState /LW 4 /LC 1 /LJ 2 /ML 5 /D [[6 3] 2] /RI /Perceptual /SA true /FL 1 /SM 0.02 >>",
        "<< /Type /ExtGState /Font [8 0 R 18] /TK true /OPM 1 /op false >>",
        "<< /Type /ExtGState /CA 0.6 /ca 0.5 /BM /Multiply /AIS false /SMask << /Type /Mask /S /Luminosity /G 9 0 R "
        "/BC [0] >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "",
        "<< /Type /Pattern /PatternType 2 /Shading 11 0 R /ExtGState 12 0 R /Matrix [1 0 0 1 150 150] >>",
        "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 300 0] /Function << /FunctionType 2 /Domain [0 1] "
        "/C0 [0.2] /C1 [1] /N 1 >> /Extend [true true] >>",
        "<< /Type /ExtGState /ca 0.9 /BM [/Screen /Normal] >>",
    };
    // Each q ... Q pair keeps one graphics state from leaking into the next drawing. The last pair
    // calls no gs: the state it exercises is the one in the pattern's own dictionary.
    const std::string content = "q /G1 gs 0 0 1 RG 10 10 m 200 200 l S Q q /G2 gs BT /F1 12 Tf 20 250 Td (text) Tj "
                                "ET Q q /G3 gs 1 0 0 rg 50 50 100 100 re f Q q /Pattern cs /P1 scn 150 150 100 100 re "
                                "f Q\n";
    // sh fills the group with the gradient of object 11, which the pattern uses too. Its gray runs
    // from 0.2 at x = 0 to 1 at x = 300, so the red square under /G3 is masked by about 0.33 at x
    // = 50 and by 0.6 at x = 150.
    const std::string mask = "/Sh sh\n";
    std::string file = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object's header is appended, because a cross-reference entry must point
        // at the first byte of "N 0 obj".
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n";
        // Both stream texts end in a newline that /Length counts, so endstream begins on a line of
        // its own directly after the counted bytes.
        if (i == 3)
            file += "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream";
        else if (i == 8)
            file += "<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Group << /S /Transparency /CS /DeviceGray "
                    ">> /Resources << /Shading << /Sh 11 0 R >> >> /Length " +
                    std::to_string(mask.size()) + " >>\nstream\n" + mask + "endstream";
        else
            file += objects[i];
        file += "\nendobj\n";
    }
    // The size before the table is appended is the offset of the word xref, which startxref has to
    // name.
    const std::size_t xref = file.size();
    // The count is one more than the objects because entry 0, the head of the free list, comes
    // first. With the 12 objects here the section reads "0 13", and /Size in the trailer must give
    // the same number.
    file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        // Readers find an entry by multiplication, so each must be exactly 20 bytes: 10 digits, a
        // space, 5 digits, a space, n, a space and the newline. The space before the newline is
        // part of that width.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        file += line;
    }
    file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return file;
}

// Every graphics state, halftone and shading reached from the pages, checked
// as it is found.
class Walk : public TypedRoundTrip::TypedObjectWalk {
public:
    explicit Walk(Document& document) : TypedObjectWalk(document) {}

    // Kinds met so far, in the forms "ExtGState/" plus a key, "halftone:" plus a type, "shading:"
    // plus a type, and "function array". The tests look these strings up literally, so a change of
    // form must be made in both places.
    std::set<std::string> seen;

    // Takes any node of the page tree. Resources are read at each level and not just at the
    // leaves, so those that pages inherit from a parent are covered. A node without Kids ends the
    // recursion.
    void Pages(const COS::ConstObjectPtr& node, int depth)
    {
        const COS::ObjectPtr raw = Visit(node, depth);
        if (!raw || raw->type != COS::OBJ_DICTIONARY)
            return;
        Resources(raw->dictionary.Get("Resources"), depth);
        const COS::ObjectPtr kids = Visit(raw->dictionary.Get("Kids"), depth);
        for (std::size_t i = 0; kids && kids->type == COS::OBJ_ARRAY && i < kids->array.Size(); ++i)
            Pages(kids->array[i], depth + 1);
    }

private:
    // A value; a reference is followed once (a second visit gives null).
    COS::ObjectPtr Visit(const COS::ConstObjectPtr& value, int depth)
    {
        // The limit of 32 stops runaway nesting of direct values, which are not recorded as
        // visited, while the set of object numbers breaks cycles of references. The depth is
        // tested before the insert, so an object refused as too deep is not marked and can still
        // be reached by a shorter path. In the made file the shading 11 is shared by the mask and
        // the pattern, and is checked just once.
        if (!value || depth > 32 || (value->type == COS::OBJ_REFERENCE && !m_visited.insert(value->objNum).second))
            return COS::ObjectPtr();
        return Resolve(value);
    }

    void Resources(const COS::ConstObjectPtr& value, int depth)
    {
        // A resource dictionary shared by several pages goes through once, as the second Visit of
        // its reference gives null. The same holds for a form whose resources lead back to itself.
        const COS::ObjectPtr resources = Visit(value, depth);
        if (!resources || resources->type != COS::OBJ_DICTIONARY)
            return;
        Each(resources, "ExtGState", depth, [&](const COS::ConstObjectPtr& v) { GraphicsState(v, depth + 1); });
        Each(resources, "Shading", depth, [&](const COS::ConstObjectPtr& v) { ShadingOf(v, depth + 1); });
        Each(resources, "Pattern", depth, [&](const COS::ConstObjectPtr& v) {
            const COS::ObjectPtr pattern = Visit(v, depth + 1);
            // A stream here is a tiling pattern, whose content has resources of its own to walk. A
            // shading pattern is a plain dictionary and goes on to the two calls below. A null
            // pattern, missing or already visited, must leave here before it is dereferenced.
            if (!pattern || pattern->type == COS::OBJ_STREAM) {
                if (pattern)
                    Resources(pattern->dictionary.Get("Resources"), depth + 2);
                return;
            }
            ShadingOf(pattern->dictionary.Get("Shading"), depth + 2);
            GraphicsState(pattern->dictionary.Get("ExtGState"), depth + 2);
        });
        // Images are streams as well as forms; when there is no Resources value, the null ends in
        // Visit.
        Each(resources, "XObject", depth, [&](const COS::ConstObjectPtr& v) {
            const COS::ObjectPtr form = Visit(v, depth + 1);
            if (form && form->type == COS::OBJ_STREAM)
                Resources(form->dictionary.Get("Resources"), depth + 2);
        });
    }

    void Each(const COS::ObjectPtr& resources, const char* category, int depth,
              const std::function<void(const COS::ConstObjectPtr&)>& f)
    {
        // The category dictionary may itself be indirect, hence the Visit. Its entries are handed
        // on unresolved, because the callbacks need the reference both to see whether it was
        // visited and to pass it to the typed check.
        const COS::ObjectPtr d = Visit(resources->dictionary.Get(category), depth);
        for (std::size_t i = 0; d && d->type == COS::OBJ_DICTIONARY && i < d->dictionary.Size(); ++i)
            f(d->dictionary[i].object);
    }

    void GraphicsState(const COS::ConstObjectPtr& value, int depth)
    {
        const COS::ObjectPtr raw = Visit(value, depth);
        if (!raw || raw->type != COS::OBJ_DICTIONARY)
            return;
        // The check gets the value as found, reference included, and not the resolved copy in raw.
        // Visit has to come first, since it is what keeps a shared state from being checked again.
        Check<Dictionary_GraphicsStateParameter>(value, "graphics state");
        // The keys are read from the raw dictionary, so they show what the file holds, whatever
        // the typed class makes of them.
        for (std::size_t i = 0; i < raw->dictionary.Size(); ++i)
            seen.insert("ExtGState/" + raw->dictionary[i].key);
        // HT may be a name instead of a halftone, and HalftoneOf then returns at its type test.
        // SMask may likewise be the name None, which the dictionary test below lets pass without a
        // walk.
        HalftoneOf(raw->dictionary.Get("HT"), depth + 1);
        const COS::ObjectPtr mask = Visit(raw->dictionary.Get("SMask"), depth + 1);
        if (mask && mask->type == COS::OBJ_DICTIONARY) {
            // The mask's group is a form, so its resources may hold more shadings and graphics
            // states. This is one of the two paths to the shading of the made file.
            const COS::ObjectPtr group = Visit(mask->dictionary.Get("G"), depth + 2);
            if (group && group->type == COS::OBJ_STREAM)
                Resources(group->dictionary.Get("Resources"), depth + 3);
        }
    }

    void HalftoneOf(const COS::ConstObjectPtr& value, int depth)
    {
        const COS::ObjectPtr raw = Visit(value, depth);
        // Both kinds are let in because a type 6 halftone is a stream carrying its threshold
        // values, while types 1 and 5 are dictionaries.
        if (!raw || (raw->type != COS::OBJ_DICTIONARY && raw->type != COS::OBJ_STREAM))
            return;
        Halftone::Ptr halftone = Check<Halftone>(value, "halftone");
        if (halftone.IsEmpty())
            return;
        seen.insert("halftone:" + std::to_string(halftone->halftoneType));
        // A type 5 halftone maps colorant names to further halftones. The three keys left out
        // below describe the dictionary itself; the others, such as Default, Cyan and Black in the
        // Ghostscript program, each lead to a halftone that is checked in its own right.
        if (halftone->halftoneType != 5)
            return;
        for (std::size_t i = 0; i < raw->dictionary.Size(); ++i) {
            const std::string& key = raw->dictionary[i].key;
            if (key != "Type" && key != "HalftoneType" && key != "HalftoneName")
                HalftoneOf(raw->dictionary[i].object, depth + 1);
        }
    }

    void ShadingOf(const COS::ConstObjectPtr& value, int depth)
    {
        const COS::ObjectPtr raw = Visit(value, depth);
        // Shadings of types 1 to 3 are dictionaries, while the mesh types 4 to 7 are streams that
        // carry the vertex data.
        if (!raw || (raw->type != COS::OBJ_DICTIONARY && raw->type != COS::OBJ_STREAM))
            return;
        Shading::Ptr shading = Check<Shading>(value, "shading");
        if (shading.IsEmpty())
            return;
        seen.insert("shading:" + std::to_string(shading->type));
        if (!shading->functionArray.IsEmpty())
            seen.insert("function array");
    }

    // Object numbers already followed, kept for the life of the walk and so shared by separate
    // calls of Pages. Generations are not told apart.
    std::set<COS::ObjectNumber> m_visited;
};

class GraphicsRealFiles : public TypedTest::LayerTest {
protected:
    void SetUp() override
    {
        TypedTest::LayerTest::SetUp();
        // A skip raised in SetUp keeps googletest from running the test body, so the tests need
        // not look for the programs again.
        for (const char* program : {"gs", "qpdf", "pdftoppm", "pdftocairo"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
    }

    std::string Path(const std::string& name) const { return m_dir / name; }

    void Run(const std::vector<std::string>& args)
    {
        const TestTools::Result r = TestTools::Run(args);
        // qpdf exits with 3 when it succeeded with warnings, and its output file is then usable. A
        // failed ASSERT leaves only this function, so a caller that depends on the output has to
        // ask HasFatalFailure.
        ASSERT_TRUE(r.started && (r.status == 0 || (args[0] == "qpdf" && r.status == 3))) << args[0] << " " << r.output;
    }

    // The pages as pdftoppm renders them, one string of pixels a page.
    std::vector<std::string> Render(const std::string& path)
    {
        const std::string prefix = path + ".page";
        // At 24 dots an inch a 300 point page becomes 100 pixels wide, which keeps rendering and
        // comparing quick. The images land beside the PDF, since the prefix is made from its path.
        const TestTools::Result r = TestTools::Run({"pdftoppm", "-r", "24", path, prefix});
        EXPECT_EQ(r.status, 0) << r.output;
        // Page numbers are padded to the width of the last one.
        std::vector<std::string> images;
        // The closing hyphen and the full PDF name keep apart the images of files whose names
        // begin alike: "a.pdf.page-" does not match "a.pdf.incremental.pdf.page-1.ppm".
        const std::string stem = std::filesystem::path(prefix).filename().string() + "-";
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(prefix).parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.compare(0, stem.size(), stem) == 0 && entry.path().extension() == ".ppm")
                images.push_back(entry.path().string());
        }
        // A directory is listed in no fixed order. Sorting by name gives page order because of the
        // padding: 02 comes before 10, where a bare 2 would come after it.
        std::sort(images.begin(), images.end());
        std::vector<std::string> pages;
        for (const std::string& image : images) {
            pages.push_back(Corvanta::TestSupport::ReadFile(image));
            // Removed once read, so that a later rendering under the same prefix cannot pick up
            // old pages.
            std::filesystem::remove(image);
        }
        return pages;
    }

    bool Clean(const std::string& path)
    {
        // Stricter than Run: exit status 3, success with warnings, counts as a failure here. The
        // result also tells the caller whether comparing the rendered pages is worthwhile.
        const TestTools::Result r = TestTools::Run({"qpdf", "--check", path});
        EXPECT_EQ(r.status, 0) << path << "\n" << r.output;
        return r.status == 0;
    }

    // Reads and checks `path`, marks everything changed and saves it both
    // ways; gives what the walk saw.
    std::set<std::string> Exercise(const std::string& path)
    {
        // This string is the storage behind the stream: after the save it is written out as the
        // incremental file, so it must outlive the document and must not be changed in between.
        std::string bytes = Corvanta::TestSupport::ReadFile(path);
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        FileEngine::Ptr engine;
        try {
            engine = COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        } catch (const Error& e) {
            ADD_FAILURE() << "the file does not open: " << e.Code();
            return {};
        }
        // Rendered from the file on disk, which the saves leave alone. These pages are the
        // reference for both comparisons, and an empty list would let two failed renderings count
        // as equal.
        const std::vector<std::string> pages = Render(path);
        EXPECT_FALSE(pages.empty());
        Document doc(engine, stream, nullptr, nullptr, 0);
        Walk walk(doc);
        // This call goes through a reference and so marks the catalog as visited. The page tree
        // hangs from the catalog's Pages entry and not from Kids, so it needs the second call, for
        // which the catalog is fetched from the document directly, past Visit.
        walk.Pages(std::make_shared<COS::Object>(engine->GetCatalogObjNum(), COS::GenerationNumber(0)), 0);
        COS::ObjectPtr catalog;
        if (!doc.GetCOSObject(COS::Object(engine->GetCatalogObjNum(), 0), catalog).Failed() && catalog)
            walk.Pages(catalog->dictionary.Get("Pages"), 0);
        // Has to follow the whole walk, as it marks what the walk has gathered, and to precede the
        // save, which would otherwise have no changed objects to write.
        walk.MarkAllChanged();
        try {
            doc.Save();
        } catch (const Error& e) {
            ADD_FAILURE() << "saving: error " << e.Code();
            // What was seen before the failure is still returned, so the caller's search for
            // expected kinds does not add misleading failures of its own.
            return walk.seen;
        }
        const std::string incremental = path + ".incremental.pdf";
        Corvanta::TestSupport::WriteFile(incremental, bytes);
        if (Clean(incremental)) {
            EXPECT_EQ(Render(incremental), pages) << "incremental save";
        }
        std::string whole;
        try {
            // Works on the same document after the incremental save, so it also shows that a saved
            // document can still be written whole. The output collects in the string, which starts
            // empty.
            doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
        } catch (const Error& e) {
            ADD_FAILURE() << "rewriting: error " << e.Code();
            return walk.seen;
        }
        const std::string rewritten = path + ".rewritten.pdf";
        Corvanta::TestSupport::WriteFile(rewritten, whole);
        if (Clean(rewritten)) {
            EXPECT_EQ(Render(rewritten), pages) << "rewritten";
        }
        // The rewritten file gives back what the typed classes wrote.
        IO::Stream::Ptr again = std::make_shared<IO::StringBuffer>(whole);
        FileEngine::Ptr reopened = COSFileEngine::Open(again, nullptr, 0, COS::Options());
        Document reread(reopened, again, nullptr, nullptr, 0);
        // Each object is looked up in the new file under its old number and generation 0, so this
        // relies on the rewrite keeping object numbers. Equal pictures alone would not reveal a
        // lost entry that has no visible effect.
        for (const auto& entry : walk.written) {
            COS::ObjectPtr raw;
            EXPECT_FALSE(reread.GetCOSObject(COS::Object(entry.first, 0), raw).Failed());
            if (raw) {
                EXPECT_TRUE(TypedRoundTrip::NothingLost(*entry.second, *raw)) << entry.first;
            }
        }
        return walk.seen;
    }

    // The Ghostscript file, or the test's own, in the form `variant` names.
    std::string Made(const std::string& source, const std::string& variant)
    {
        const std::string base = Path(source + ".pdf");
        if (source == "ghostscript") {
            const std::string ps = Path("graphics.ps");
            Corvanta::TestSupport::WriteFile(ps, kProgram);
            // ALLOWPSTRANSPARENCY is needed for the dotted alpha and blend mode operators in the
            // program. The other switches keep halftones, transfer functions, black generation and
            // undercolour removal in the PDF; without them the kinds the test expects would be
            // missing.
            Run(TestTools::PdfWriteCommand(ps, base,
                                           {"-dALLOWPSTRANSPARENCY", "-dPreserveHalftoneInfo=true",
                                            "-dTransferFunctionInfo=/Preserve", "-dUCRandBGInfo=/Preserve"}));
        } else {
            Corvanta::TestSupport::WriteFile(base, MadeFile());
        }
        if (variant == "plain")
            return base;
        // The variants present the same content in different file structures: generated object
        // streams pack objects together in compressed form, qdf spreads them out uncompressed, and
        // cairo writes a new file from what it draws. Any name not tested for here is treated as
        // qdf.
        const std::string out = Path(source + "-" + variant + ".pdf");
        if (variant == "cairo")
            Run({"pdftocairo", "-pdf", base, out});
        else if (variant == "objstm")
            Run({"qpdf", "--object-streams=generate", base, out});
        else
            Run({"qpdf", "--qdf", base, out});
        return out;
    }
};

// The parameter is a pair: the source of the file, then the form it is converted to.
class MadeGraphics : public GraphicsRealFiles,
                     public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {};

TEST_P(MadeGraphics, CheckedAndSaved)
{
    const std::string source = std::get<0>(GetParam());
    const std::string variant = std::get<1>(GetParam());
    const std::string path = Made(source, variant);
    // Made reports a failed program through an assertion but still returns a path, so without this
    // test the exercise would go on with a file that may not exist.
    if (HasFatalFailure())
        return;
    const std::set<std::string> seen = Exercise(path);
    std::vector<std::string> expected;
    // cairo composes its own graphics states, so for that form just a blend mode and a fill alpha
    // are looked for. The threshold halftones of type 3 in the PostScript appear as type 6,
    // because PDF has no type 3.
    if (source == "ghostscript" && variant != "cairo") {
        expected = {"shading:1",    "shading:2",    "shading:3",      "shading:4",    "shading:5",
                    "shading:6",    "shading:7",    "function array", "ExtGState/BM", "ExtGState/CA",
                    "ExtGState/ca", "ExtGState/op", "ExtGState/TR",   "ExtGState/BG", "ExtGState/UCR",
                    "ExtGState/HT", "halftone:1",   "halftone:5",     "halftone:6"};
    } else if (source == "made" && variant != "cairo") {
        expected = {"ExtGState/D", "ExtGState/Font", "ExtGState/SMask", "ExtGState/LW", "ExtGState/BM", "shading:2"};
    } else {
        expected = {"ExtGState/BM", "ExtGState/ca"};
    }
    // Only absent kinds fail; others that turn up in the file are ignored. The check does not stop
    // at the first one, so a single run names all that are missing.
    for (const std::string& kind : expected)
        EXPECT_TRUE(seen.count(kind)) << "no " << kind;
}

// Two sources times four forms give eight tests, with names such as ghostscript_qdf. googletest
// accepts only letters, digits and underscores there, so a new source or form has to keep to them.
INSTANTIATE_TEST_SUITE_P(Files, MadeGraphics,
                         ::testing::Combine(::testing::Values("ghostscript", "made"),
                                            ::testing::Values("plain", "qdf", "objstm", "cairo")),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, std::string>>& info) {
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param);
                         });

class MachineGraphics : public GraphicsRealFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineGraphics, CheckedAndSaved)
{
    // An empty path stands for a machine without PDF files and ends as a skip, not a failure.
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files on this machine";
    // The exercise writes images and saved files beside its input, so it works on a copy in the
    // test's own directory and leaves the machine's file and its folder untouched.
    const std::string copy = Path("machine.pdf");
    Corvanta::TestSupport::WriteFile(copy, Corvanta::TestSupport::ReadFile(GetParam()));
    // The returned kinds are dropped, because nothing is known beforehand about what such a file
    // contains; the checks inside the exercise are the whole test.
    Exercise(copy);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineGraphics, ::testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
} // namespace TypedValuesTest
