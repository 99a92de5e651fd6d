// XObjects and tiling patterns of real files. Ghostscript writes images
// through each of its filters (DCT, Flate, LZW, run-length, CCITT), stencil
// masks, colour-key masks, "Decode" [1 0] and "Interpolate"; forms from /BP
// and /EP pdfmarks placed on the page and as an annotation appearance; a
// PostScript XObject with "Level1"; coloured and uncoloured tiling patterns;
// and, with transparency allowed, constant alpha, blend modes and a
// transparency group. qpdf rewrites those files in its other forms, cairo
// writes the transparency file again, the test writes a soft-masked image
// itself, and the machine's PDF files are taken too.
//
// Every XObject and tiling pattern reached from the pages' raw resources
// (forms and patterns followed into theirs) and from annotation appearances
// loads through its typed class and passes the round-trip check. With all
// of them marked changed, the file saved incrementally and rewritten whole
// passes qpdf --check, holds every image's stored data unchanged, and
// pdftoppm renders each page as it rendered the original. Skipped when the
// programs are missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/ADP/Stream_Pattern_Type1.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/ADP/Stream_XObject_PostScript.h"
#include "DOD/COS/Document.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include "DocumentTestFiles.h"
#include "ImageFiltersProgram.h"
#include "MachinePdfs.h"
#include "TypedObjectWalk.h"
#include "ZlibTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Corvanta;
using namespace Corvanta::DOD;

// Follows the image filters' page.
const char kMasksFormsAndPatternsProgram[] = R"(
gsave 160 10 translate 40 40 scale 0 0 1 setrgbcolor
<< /ImageType 1 /Width 8 /Height 8 /BitsPerComponent 1 /Decode [1 0] /ImageMatrix [8 0 0 8 0 0]
   /DataSource <ff818181818181ff> >> imagemask grestore
gsave 210 10 translate 40 40 scale /DeviceRGB setcolorspace
<< /ImageType 4 /Width 2 /Height 2 /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix [2 0 0 2 0 0]
   /MaskColor [0 0 0 0 0 0] /DataSource <ff000000000000ff00ff0000> >> image grestore
gsave 160 60 translate 40 40 scale /DeviceGray setcolorspace
<< /ImageType 1 /Width 4 /Height 4 /BitsPerComponent 8 /Decode [1 0] /Interpolate true /ImageMatrix [4 0 0 4 0 0]
   /DataSource <00408020a0b0c0d0e0f01030507090ff> >> image grestore
showpage
[/_objdef {logo} /BBox [0 0 50 50] /BP pdfmark
0 0 1 setrgbcolor 0 0 25 25 rectfill 1 0 0 setrgbcolor 25 25 25 25 rectfill
[/EP pdfmark
gsave 20 100 translate [{logo} /SP pdfmark grestore
gsave 120 100 translate 2 2 scale [{logo} /SP pdfmark grestore
[/Rect [200 200 250 250] /Subtype /Square /AP << /N {logo} >> /ANN pdfmark
[ /DataSource (0 0 moveto 20 20 lineto stroke) /Level1 (0 0 moveto 10 10 lineto stroke) /PS pdfmark
gsave << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10
   /PaintProc { pop 0 0 1 setrgbcolor 0 0 5 5 rectfill 1 0 0 setrgbcolor 5 5 5 5 rectfill } >>
  matrix makepattern setpattern 10 250 80 40 rectfill grestore
gsave [/Pattern /DeviceRGB] setcolorspace
  << /PatternType 1 /PaintType 2 /TilingType 2 /BBox [0 0 8 8] /XStep 8 /YStep 8
     /PaintProc { pop 0 0 moveto 8 8 lineto stroke } >> matrix makepattern
  0.8 0.2 0.2 4 -1 roll setcolor 100 250 80 40 rectfill grestore
showpage
)";

// Needs -dALLOWPSTRANSPARENCY.
const char kTransparencyProgram[] = R"(%!PS
<< /PageSize [200 200] >> setpagedevice
1 0 0 setrgbcolor 20 20 100 100 rectfill
0.5 .setfillconstantalpha /Multiply .setblendmode
0 0 1 setrgbcolor 60 60 100 100 rectfill
1 .setfillconstantalpha /Normal .setblendmode
<< /Isolated true /Knockout false >> 10 10 190 190 .begintransparencygroup
0.6 .setfillconstantalpha 0 1 0 setrgbcolor 40 100 80 60 rectfill
.endtransparencygroup
showpage
)";

// A page showing an RGB image with a soft mask, both Flate-encoded.
std::string SoftMaskedImageFile()
{
    // Every sample has to fit one byte: x * 8 and y * 8 end at 31 * 8 = 248, and (x + y) * 4 ends
    // at 62 * 4 = 248, so no cast below wraps around.
    std::string rgb, alpha;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            rgb += static_cast<char>(x * 8);
            rgb += static_cast<char>(y * 8);
            rgb += static_cast<char>(128);
            // The mask grows more opaque along the diagonal, from 0 at one corner to 248 at the
            // opposite one, so a soft mask lost or altered in a save changes the rendered page.
            alpha += static_cast<char>((x + y) * 4);
        }
    CorvantaTest::PdfBuilder b("1.7");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
                "/Resources << /XObject << /Im 5 0 R >> >> >>");
    // The matrix scales the unit square of the image to 80 by 80 points, 10 points in from the
    // page's corner, which leaves a margin of bare page around it.
    b.Stream(4, "", "q 80 0 0 80 10 10 cm /Im Do Q");
    b.Stream(5,
             "/Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
             "/SMask 6 0 R /Filter /FlateDecode",
             CorvantaTest::DeflateBytes(rgb));
    b.Stream(6,
             "/Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceGray /BitsPerComponent 8 "
             "/Filter /FlateDecode",
             CorvantaTest::DeflateBytes(alpha));
    // /Size counts object 0 as well, so the six objects above give 7.
    b.ClassicXRef("/Size 7 /Root 1 0 R");
    return b.data;
}

// Yields the value of a name object and an empty string for null or for any other type, so callers
// can append the result without checking it first.
std::string NameOf(const COS::ConstObjectPtr& o)
{
    return o && o->type == COS::OBJ_NAME ? o->value : std::string();
}

// Every XObject and tiling pattern of a document, found from its pages and
// annotation appearances, each checked as it is found.
class Walk : public TypedRoundTrip::TypedObjectWalk {
public:
    using TypedObjectWalk::TypedObjectWalk;

    // The images' numbers, whose stored data must survive the saves.
    std::set<COS::ObjectNumber> images;

    // Starts the walk at the catalog. The assertion returns from this function alone, so after a
    // bad catalog the caller goes on with no counts and no images, and the failure is already
    // recorded.
    void FromCatalog(COS::ObjectNumber catalog)
    {
        const COS::ObjectPtr root = Resolve(Ref(catalog));
        ASSERT_TRUE(root && root->type == COS::OBJ_DICTIONARY);
        // The root of the page tree has no parent to inherit resources from, hence the null
        // pointer.
        PageTree(root->dictionary.Get("Pages"), COS::ConstObjectPtr(), 0);
    }

private:
    // An identity matrix is the default, which is not written.
    static void DropIdentityMatrix(COS::Object& raw)
    {
        // Changes the raw object only when its matrix equals [1 0 0 1 0 0] in all six places.
        // Handed to Check for forms and patterns, so that a matrix spelled out in the file and one
        // left to its default count as the same.
        const COS::ConstObjectPtr matrix = raw.dictionary.Get("Matrix");
        if (!matrix || matrix->type != COS::OBJ_ARRAY || matrix->array.Size() != 6)
            return;
        static const double identity[6] = {1, 0, 0, 1, 0, 0};
        for (std::size_t i = 0; i < 6; ++i) {
            const COS::ConstObjectPtr v = matrix->array[i];
            // One entry that is not a number, or that differs at all, keeps the matrix: [1 0 0 1 0
            // 5] passes five comparisons and returns here on the sixth.
            if (!v || v->type != COS::OBJ_NUMERIC || v->ToDouble() != identity[i])
                return;
        }
        raw.dictionary.Erase("Matrix");
    }

    // Only indirect objects are followed, each once.
    bool FirstVisit(const COS::ConstObjectPtr& value)
    {
        // The test also records the number: the first call for object 12 yields true and the
        // second false. A caller must therefore ask once per visit, and a direct value, having no
        // number, always yields false.
        return value && value->type == COS::OBJ_REFERENCE && m_seen.insert(value->objNum).second;
    }

    // Descends to the pages while carrying the nearest /Resources along. `inherited` is passed by
    // value, so a node that replaces it affects its own subtree and not its siblings.
    void PageTree(const COS::ConstObjectPtr& value, COS::ConstObjectPtr inherited, int depth)
    {
        // FirstVisit ends a tree whose /Kids point back at an ancestor; the depth limit bounds the
        // recursion for a very deep chain of distinct nodes.
        if (depth > 64 || !FirstVisit(value))
            return;
        const COS::ObjectPtr node = Resolve(value);
        if (!node || node->type != COS::OBJ_DICTIONARY)
            return;
        if (const COS::ConstObjectPtr own = node->dictionary.Get("Resources"))
            inherited = own;
        // A node with a /Kids array is treated as an inner node whatever its /Type says, and one
        // without is treated as a page.
        const COS::ObjectPtr kids = Resolve(node->dictionary.Get("Kids"));
        if (kids && kids->type == COS::OBJ_ARRAY) {
            for (std::size_t i = 0; i < kids->array.Size(); ++i)
                PageTree(kids->array[i], inherited, depth + 1);
            return;
        }
        // Pages sharing one resource dictionary walk it again, but its entries are still checked
        // once, because the XObjects and patterns go through FirstVisit.
        Resources(inherited, 0);
        const COS::ObjectPtr annots = Resolve(node->dictionary.Get("Annots"));
        // The null and type tests stand in the loop condition, so a page without annotations, or
        // with an /Annots that is no array, runs the loop zero times.
        for (std::size_t i = 0; annots && annots->type == COS::OBJ_ARRAY && i < annots->array.Size(); ++i) {
            const COS::ObjectPtr annot = Resolve(annots->array[i]);
            const COS::ObjectPtr ap = annot ? Resolve(annot->dictionary.Get("AP")) : COS::ObjectPtr();
            // Normal, rollover and down appearances. Each is either a stream or a dictionary of
            // streams keyed by appearance state, and the two shapes are handled separately below.
            for (const char* key : {"N", "R", "D"}) {
                const COS::ConstObjectPtr value = ap ? ap->dictionary.Get(key) : COS::ConstObjectPtr();
                const COS::ObjectPtr appearance = Resolve(value);
                if (!appearance)
                    continue;
                if (appearance->type == COS::OBJ_STREAM) {
                    // The unresolved value is passed on, because Form needs the reference and its
                    // object number and would turn away a resolved stream.
                    Form(value, 0);
                    continue;
                }
                // The type test in the condition skips an appearance that is neither a stream nor
                // a dictionary.
                for (std::size_t j = 0; appearance->type == COS::OBJ_DICTIONARY && j < appearance->dictionary.Size();
                     ++j)
                    Form(appearance->dictionary[j].object, 0);
            }
        }
    }

    // Looks up the XObjects and patterns of one resource dictionary, which may be direct or
    // indirect. It does not go through FirstVisit itself; Form and the pattern branch call it with
    // depth + 1, so nested content comes back here until the limit of 16.
    void Resources(const COS::ConstObjectPtr& value, int depth)
    {
        const COS::ObjectPtr resources = Resolve(value);
        if (depth > 16 || !resources || resources->type != COS::OBJ_DICTIONARY)
            return;
        const COS::ObjectPtr xobjects = Resolve(resources->dictionary.Get("XObject"));
        for (std::size_t i = 0; xobjects && xobjects->type == COS::OBJ_DICTIONARY && i < xobjects->dictionary.Size();
             ++i)
            XObject(xobjects->dictionary[i].object, depth);
        const COS::ObjectPtr patterns = Resolve(resources->dictionary.Get("Pattern"));
        for (std::size_t i = 0; patterns && patterns->type == COS::OBJ_DICTIONARY && i < patterns->dictionary.Size();
             ++i) {
            // FirstVisit comes before the trial Create, so a shading pattern is marked as seen too
            // and is not tried again when another page uses it.
            const COS::ConstObjectPtr entry = patterns->dictionary[i].object;
            // A shading pattern is no concern here.
            if (!FirstVisit(entry) || ADP::Stream_Pattern_Type1::Create(m_doc, entry, true).IsEmpty())
                continue;
            const ADP::Stream_Pattern_Type1Ptr pattern =
                Check<ADP::Stream_Pattern_Type1>(entry, "pattern", DropIdentityMatrix);
            if (pattern.IsEmpty())
                continue;
            // Counted under the paint type in addition to the label given to Check. The two kinds
            // differ in where the colour comes from, so the tests ask for both.
            ++counts[pattern->paintType == ADP::Stream_Pattern_Type1::PAINT_COLOURED ? "coloured pattern"
                                                                                     : "uncoloured pattern"];
            // The nested resources are taken from the raw dictionary rather than from the typed
            // object, so what the walk reaches does not depend on how the typed class loaded them.
            Resources(Resolve(entry)->dictionary.Get("Resources"), depth + 1);
        }
    }

    // As the XObject dictionary tells its entries apart.
    void XObject(const COS::ConstObjectPtr& entry, int depth)
    {
        if (!FirstVisit(entry))
            return;
        // Create serves as a probe here and in the next branch: an empty result means the entry is
        // not of that class, and the next class is tried. What is neither an image nor a
        // PostScript XObject is left to Form, whose Check then reports on it.
        if (!ADP::Stream_XObject_Image::Create(m_doc, entry, true).IsEmpty()) {
            Image(entry);
            return;
        }
        if (!ADP::Stream_XObject_PostScript::Create(m_doc, entry, true).IsEmpty()) {
            const ADP::Stream_XObject_PostScriptPtr ps = Check<ADP::Stream_XObject_PostScript>(entry, "PostScript");
            // /Level1 is optional, so it is counted only where the loaded object holds it.
            if (!ps.IsEmpty() && !ps->level1.IsEmpty())
                ++counts["Level1"];
            return;
        }
        // Form asks FirstVisit itself, since annotation appearances reach it directly. The number
        // was recorded at the top of this function, so without the erase Form would return at once
        // and no form named in a resource dictionary would be checked.
        m_seen.erase(entry->objNum);
        Form(entry, depth);
    }

    // Entry point for both resource forms and annotation appearances. A form used in both places,
    // such as the {logo} form of the Ghostscript program, is checked and counted once, whichever
    // use is met first.
    void Form(const COS::ConstObjectPtr& entry, int depth)
    {
        if (!FirstVisit(entry))
            return;
        const ADP::Stream_XObject_FormPtr form = Check<ADP::Stream_XObject_Form>(entry, "form", DropIdentityMatrix);
        if (form.IsEmpty())
            return;
        if (!form->group.IsEmpty())
            ++counts["transparency group"];
        Resources(Resolve(entry)->dictionary.Get("Resources"), depth + 1);
    }

    // Expects that the caller has already passed the entry through FirstVisit; asking again here
    // would reject every image. Calls itself for a soft mask and for an explicit mask, which are
    // images too.
    void Image(const COS::ConstObjectPtr& entry)
    {
        const ADP::Stream_XObject_ImagePtr image = Check<ADP::Stream_XObject_Image>(entry, "image");
        if (image.IsEmpty())
            return;
        // Recorded only after the image has loaded, so an image that fails its check is reported
        // there and is left out of the comparison of stored data.
        images.insert(entry->objNum);
        if (image->imageMask)
            ++counts["stencil mask"];
        if (!image->colorKeyMask.IsEmpty())
            ++counts["colour-key mask"];
        // Matches the one-component [1 0]. The default RGB array [0 1 0 1 0 1] has six values and
        // is not counted.
        if (image->decode.size() == 2 && image->decode[0] == 1)
            ++counts["decode 1 0"];
        if (image->interpolate)
            ++counts["interpolate"];
        const COS::ObjectPtr raw = Resolve(entry);
        // The raw entry is followed because FirstVisit needs the reference. A soft mask shared by
        // two images is counted for the first of them.
        if (const COS::ConstObjectPtr smask = raw->dictionary.Get("SMask"); smask && FirstVisit(smask)) {
            ++counts["soft mask"];
            Image(smask);
        }
        // /Mask may be a colour-key array instead of an image. A direct array fails FirstVisit,
        // and an indirect one fails the trial Create, so neither is loaded as an image.
        const COS::ConstObjectPtr mask = raw->dictionary.Get("Mask");
        if (mask && FirstVisit(mask) && !ADP::Stream_XObject_Image::Create(m_doc, mask, true).IsEmpty())
            Image(mask);
    }

    // Numbers of the page-tree nodes, XObjects, patterns and masks already met, in one set for the
    // whole document. It both ends cycles and keeps the counts free of duplicates.
    std::set<COS::ObjectNumber> m_seen;
};

// Fixture that starts the library on a scratch directory and offers the steps of a test: make a
// PDF, derive its qpdf forms, and run each through Exercise, which walks, saves and compares it.
class XObjectsRealFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so the library is not started when a program is lacking.
        for (const char* program : {"qpdf", "pdftoppm"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        const Error error = ADP::Initialize(m_dir.Path());
        ASSERT_FALSE(error.Failed()) << error.Code();
        // Set only once initialization has succeeded. TearDown runs after a skipped or failed
        // SetUp as well, and must not then shut down a library that was not started.
        m_started = true;
    }
    void TearDown() override
    {
        if (m_started) {
            EXPECT_FALSE(ADP::UnInitialize().Failed());
        }
    }

    bool Run(const std::vector<std::string>& args)
    {
        const TestTools::Result r = TestTools::Run(args);
        // qpdf exits with 3 when it succeeded with warnings, which is good enough for producing a
        // file. Any other program has to exit with 0.
        const bool ok = r.started && (r.status == 0 || (args[0] == "qpdf" && r.status == 3));
        EXPECT_TRUE(ok) << args[0] << ": " << r.output;
        return ok;
    }

    // Writes `program` to a scratch file and converts it to PDF. Returns the path of the PDF, or
    // an empty string when the conversion failed, which Run has then recorded as a failure.
    std::string Ghostscript(const char* name, const char* program, std::vector<std::string> options = {})
    {
        const std::string ps = m_dir / (std::string(name) + ".ps");
        const std::string pdf = m_dir / (std::string(name) + ".pdf");
        Corvanta::TestSupport::WriteFile(ps, program);
        // Keeps Ghostscript from writing small images inline in the page content. Inline images
        // are not in the resources, so the walk would not find them.
        std::vector<std::string> args = {"-dMaxInlineImageSize=0"};
        args.insert(args.end(), options.begin(), options.end());
        return Run(TestTools::PdfWriteCommand(ps, pdf, args)) ? pdf : std::string();
    }

    // The file and qpdf's rewrites of it.
    std::vector<std::string> WithQpdfForms(const std::string& pdf)
    {
        // The input itself comes first, so it is exercised even if every rewrite fails.
        std::vector<std::string> files = {pdf};
        const struct {
            const char* suffix;
            std::vector<std::string> options;
        } forms[] = {
            {"objstm", {"--object-streams=generate"}},
            {"qdf", {"--qdf", "--object-streams=disable"}},
            {"linearized", {"--linearize"}},
        };
        for (const auto& form : forms) {
            std::vector<std::string> args = {"qpdf"};
            args.insert(args.end(), form.options.begin(), form.options.end());
            // The suffix keeps the outputs apart: xobjects.pdf gives xobjects.pdf.qdf.pdf, for
            // instance.
            const std::string out = pdf + "." + form.suffix + ".pdf";
            args.insert(args.end(), {pdf, out});
            // A rewrite that fails is left out of the list, and the others still run; Run has
            // already marked the test as failed.
            if (Run(args))
                files.push_back(out);
        }
        return files;
    }

    // Stricter than Run: a warning counts against the file here, by its exit status or by the text
    // of the output.
    bool QpdfClean(const std::string& path)
    {
        const TestTools::Result r = TestTools::Run({"qpdf", "--check", path});
        return r.started && r.status == 0 && r.output.find("WARNING") == std::string::npos;
    }

    // Each page rendered in gray at a low resolution, concatenated.
    std::string Rendered(const std::string& path)
    {
        const std::string prefix = path + ".page";
        const TestTools::Result r = TestTools::Run({"pdftoppm", "-r", "24", "-gray", path, prefix});
        EXPECT_TRUE(r.started && r.status == 0) << r.output;
        std::string pages;
        // pdftoppm pads page numbers to the width of the last one, so page 1 is "-1" in a short
        // file and "-01" in one of 12 pages. All three widths are tried, and the first page
        // without a file ends the loop.
        for (int page = 1; page < 1000; ++page) {
            std::string name;
            for (const char* format : {"%s-%d.pgm", "%s-%02d.pgm", "%s-%03d.pgm"}) {
                char buffer[4096];
                std::snprintf(buffer, sizeof buffer, format, prefix.c_str(), page);
                if (std::filesystem::exists(buffer))
                    name = buffer;
            }
            if (name.empty())
                break;
            pages += Corvanta::TestSupport::ReadFile(name);
            // The pages are removed once read, so a later rendering to the same prefix cannot pick
            // up leftovers.
            std::filesystem::remove(name);
        }
        return pages;
    }

    // The stored bytes and filter entries of each image.
    static std::map<COS::ObjectNumber, std::string> StoredImages(const std::string& bytes,
                                                                 const std::set<COS::ObjectNumber>& images)
    {
        // Opens the bytes with the COS layer alone, so that the comparison does not pass through
        // the typed classes under test.
        COS::Document doc(std::make_shared<IO::ConstStringBuffer>(bytes), false, nullptr, 0, COS::Options());
        std::map<COS::ObjectNumber, std::string> stored;
        for (COS::ObjectNumber n : images) {
            const COS::ObjectPtr image = doc.ReadIndirectObject(n, 0);
            std::string filters;
            // The filter entries are compared along with the data, because equal bytes under
            // another filter would decode differently. A name adds its type and value; any other
            // value adds its type number only.
            for (const char* key : {"Filter", "DecodeParms"})
                if (const COS::ConstObjectPtr value = image->dictionary.Get(key))
                    filters += key + std::string("=") + std::to_string(value->type) + NameOf(value) + ";";
            stored[n] = filters + image->value;
        }
        return stored;
    }

    // Walks `path`, then saves it incrementally and rewrites it whole with
    // everything marked changed, and checks both results. Returns the
    // counts of what was found.
    std::map<std::string, int> Exercise(const std::string& path)
    {
        SCOPED_TRACE(path);
        const std::string original = Corvanta::TestSupport::ReadFile(path);
        // Taken from the input before anything is saved: a machine file that already draws
        // warnings from qpdf is not required to come out without them.
        const bool clean = QpdfClean(path);
        const std::string rendered = Rendered(path);
        EXPECT_FALSE(rendered.empty()) << "pdftoppm rendered nothing";
        // A working copy, since saving changes the string behind the stream, while `original` is
        // still needed as the reference for the images' data.
        std::string bytes = original;
        std::string whole;
        std::map<std::string, int> counts;
        std::set<COS::ObjectNumber> images;
        {
            // The block ends the lives of the walk, the document and the engine before the two
            // strings are examined.
            auto stream = std::make_shared<IO::StringBuffer>(bytes);
            ADP::FileEngine::Ptr engine;
            try {
                engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
            } catch (const Error& e) {
                ADD_FAILURE() << "the file does not open: " << e.Code();
                return counts;
            }
            ADP::Document doc(engine, stream, nullptr, nullptr, 0);
            Walk walk(doc);
            walk.FromCatalog(engine->GetCatalogObjNum());
            // Copied out because the walk ends with the block, and copied before saving so that an
            // early return still hands back what was found.
            counts = walk.counts;
            images = walk.images;
            // Marking comes after the whole walk, so the objects are checked as loaded and then
            // all take part in both saves.
            walk.MarkAllChanged();
            try {
                // One document is saved twice: first as an update into `bytes`, then as a complete
                // new file into `whole`.
                doc.Save();
                doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
            } catch (const Error& e) {
                ADD_FAILURE() << "saving: error " << e.Code();
                return counts;
            }
        }
        // The image numbers found in the input are looked up again in both results, so this also
        // requires that a whole rewrite keeps the object numbers.
        const auto stored = StoredImages(original, images);
        for (const auto& saved : {std::make_pair("incremental", &bytes), std::make_pair("rewritten", &whole)}) {
            SCOPED_TRACE(saved.first);
            const std::string out = path + "." + saved.first + ".pdf";
            Corvanta::TestSupport::WriteFile(out, *saved.second);
            if (clean) {
                EXPECT_TRUE(QpdfClean(out));
            }
            EXPECT_TRUE(StoredImages(*saved.second, images) == stored) << "an image's stored data changed";
            // The renderings are compared byte for byte with no tolerance, page count included,
            // since the pages are concatenated.
            EXPECT_TRUE(Rendered(out) == rendered) << "the pages render differently";
        }
        return counts;
    }

    TestSupport::ScratchDir m_dir;
    bool m_started = false;
};

TEST_F(XObjectsRealFiles, GhostscriptImagesFormsPostScriptAndPatterns)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is not installed";
    // Both parts form one PostScript program. The second begins with a line break, so it cannot
    // run into the last token of the first.
    const std::string program = std::string(CorvantaTest::kImageFiltersProgram) + kMasksFormsAndPatternsProgram;
    const std::string pdf = Ghostscript("xobjects", program.c_str());
    ASSERT_FALSE(pdf.empty());
    for (const std::string& file : WithQpdfForms(pdf)) {
        // Not const, because operator[] inserts a zero for a kind that was not found; the
        // expectation then fails with its message.
        std::map<std::string, int> counts = Exercise(file);
        SCOPED_TRACE(file);
        EXPECT_GE(counts["image"], 12);
        for (const char* kind : {"stencil mask", "colour-key mask", "decode 1 0", "interpolate", "form", "PostScript",
                                 "Level1", "coloured pattern", "uncoloured pattern"})
            EXPECT_GT(counts[kind], 0) << "no " << kind;
    }
}

TEST_F(XObjectsRealFiles, TransparencyGroupsFromGhostscriptAndCairo)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is not installed";
    // Without this option Ghostscript does not offer the transparency operators that the program
    // calls.
    const std::string pdf = Ghostscript("transparency", kTransparencyProgram, {"-dALLOWPSTRANSPARENCY"});
    ASSERT_FALSE(pdf.empty());
    std::vector<std::string> files = WithQpdfForms(pdf);
    // The cairo file is an extra: without pdftocairo the test still covers the Ghostscript file
    // and its qpdf forms.
    if (TestTools::HaveProgram("pdftocairo")) {
        const std::string cairo = m_dir / "transparency.cairo.pdf";
        if (Run({"pdftocairo", "-pdf", pdf, cairo}))
            files.push_back(cairo);
    }
    for (const std::string& file : files) {
        std::map<std::string, int> counts = Exercise(file);
        EXPECT_GT(counts["transparency group"], 0) << file;
    }
}

TEST_F(XObjectsRealFiles, SoftMaskedImage)
{
    const std::string pdf = m_dir / "softmask.pdf";
    Corvanta::TestSupport::WriteFile(pdf, SoftMaskedImageFile());
    for (const std::string& file : WithQpdfForms(pdf)) {
        std::map<std::string, int> counts = Exercise(file);
        EXPECT_EQ(counts["soft mask"], 1) << file;
        // Two images, because the soft mask is loaded through the image class as well and counts
        // as one.
        EXPECT_EQ(counts["image"], 2) << file;
    }
}

// Runs the same exercise once for each PDF file found on the machine, with its path as the
// parameter.
class MachineXObjects : public XObjectsRealFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineXObjects, LoadAndSave)
{
    // An empty parameter stands for a machine without such files, so that the suite shows up as
    // skipped.
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files in /usr/share/cups/data or /usr/share/doc";
    // Worked on as a copy, because Exercise writes its renderings and saved files next to the path
    // it is given.
    const std::string copy = m_dir / "machine.pdf";
    std::filesystem::copy_file(GetParam(), copy);
    // The counts are ignored, as nothing is known beforehand about what a machine file contains;
    // the checks inside Exercise are the test.
    Exercise(copy);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineXObjects, ::testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Turns the path into a test name, for which GoogleTest accepts
                             // letters, digits and underscores only.
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
