// The PDF source against other readers of the same files: page turns
// against pdftoppm renders, images against pdfimages (its list, and its
// pixels carried through Little CMS into the bitmaps' colour space), web
// links and form fields against qpdf's JSON, pages of LibreOffice exports
// against pdfinfo, and vuddump's records against pdfinfo and pdffonts.

#include "FontTestSupport.h"
#include "PDFSourceTestSupport.h"

#include "support/ExpectEngineError.h"

#include "converter/input/PDF/Annotations.h"
#include "converter/input/PDF/Font.h"
#include "converter/input/PDF/Image.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/ADP/Content/Operator_BI_ID_EI.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"

#include <lcms2.h>

#include <cctype>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

using namespace PDFSourceTest;
namespace ADP = Corvanta::DOD::ADP;
using CorvantaTest::Qpdf::Json;
using CorvantaTest::Qpdf::JsonReader;

namespace {

// Reads through stream buffer iterators, which take bytes as they are and skip no whitespace. A
// file that can't be opened gives an empty vector and no error here, so callers must check what
// they get: the PGM reader does it by its header, the PNG comparison by the decoder's result.
std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// --- Renders -----------------------------------------------------------------------

struct Gray {
    // Rows run from the top down with no padding, so pixel (x, y) is pixels[y * width + x]. A
    // default Gray, 0 by 0 without pixels, stands for a failed render.
    unsigned width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

// Page 1 of `pdf` as pdftoppm renders it at 72 dpi in gray without
// anti-aliasing: one pixel per point of the page as displayed.
Gray RenderWithPdftoppm(const std::string& pdf, const std::string& prefix)
{
    Gray g;
    // With -singlefile pdftoppm adds no page number to the name, so the output is exactly the
    // prefix plus ".pgm", which is the name read back below.
    TestTools::Run({"pdftoppm", "-r", "72", "-gray", "-aa", "no", "-aaVector", "no", "-singlefile", "-f", "1", "-l",
                    "1", pdf, prefix});
    const std::vector<unsigned char> bytes = ReadBytes(prefix + ".pgm");
    // The first 64 bytes are enough for the short text header, and the copy gives sscanf a
    // terminated string, which the raw bytes are not.
    std::string header(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 64));
    unsigned maxValue = 0;
    int used = 0;
    // The %n stores how many characters were read and is not counted in the result, hence 3 for a
    // full match. A maximum other than 255 is refused because the pixels are taken as one byte
    // each on a scale of 0 to 255.
    if (std::sscanf(header.c_str(), "P5 %u %u %u%n", &g.width, &g.height, &maxValue, &used) != 3 || maxValue != 255)
        return Gray();
    // Exactly one whitespace byte separates the maximum value from the pixels. For "P5\n400
    // 300\n255\n" used is 14, so the pixels start at 15. Skipping whitespace in general would be
    // wrong, as the first pixels may have the value of a space or newline.
    const std::size_t start = static_cast<std::size_t>(used) + 1;
    // A truncated file gives a fresh Gray instead of g, whose width and height are already set:
    // BlackPixels loops over those sizes and would read beyond an empty pixel vector.
    if (bytes.size() < start + std::size_t(g.width) * g.height)
        return Gray();
    g.pixels.assign(bytes.begin() + start, bytes.begin() + start + std::size_t(g.width) * g.height);
    return g;
}

// The box of the black pixels (left, top, right, bottom; right and bottom
// exclusive) and whether they fill it.
struct BlackBox {
    // The starting values are inverted so that the first black pixel replaces all four through min
    // and max. With no black pixel left stays above right, and Solid tests count before it
    // subtracts, so an empty box is not solid.
    unsigned left = ~0u, top = ~0u, right = 0, bottom = 0;
    std::size_t count = 0;
    bool Solid() const { return count > 0 && count == std::size_t(right - left) * (bottom - top); }
};

BlackBox BlackPixels(const Gray& g)
{
    BlackBox box;
    // An empty Gray runs no iteration and returns a box with count 0. The tests' ASSERT_TRUE on
    // Solid therefore also catches a render that failed.
    for (unsigned y = 0; y < g.height; ++y)
        for (unsigned x = 0; x < g.width; ++x)
            if (g.pixels[std::size_t(y) * g.width + x] < 128) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // One past the pixel, so that differences are sizes: a single black pixel at x =
                // 40 gives left 40 and right 41, one wide. The same edges then compare directly
                // with the selection's coordinates.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
                ++box.count;
            }
    return box;
}

// --- Colour: the output space of the bitmaps, built from its published
// definition, and the document's device spaces ------------------------------------

class Profiles {
public:
    Profiles()
    {
        // White point and primaries are xyY chromaticities with Y at 1. The curve's exponent
        // 563/256 is 2.19921875, not a rounded 2.2; the difference would count against the tight
        // tolerance of 2 used for gray and RGB images.
        const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* curve = cmsBuildGamma(nullptr, 563.0 / 256.0);
        // The three channels share one curve object, so it is freed once, after the profile has
        // been made from it. Freeing it for each entry of the array would release it three times.
        cmsToneCurve* curves[3] = {curve, curve, curve};
        adobe = cmsCreateRGBProfile(&d65, &primaries, curves);
        cmsFreeToneCurve(curve);
        cmsToneCurve* grayCurve = cmsBuildGamma(nullptr, 1.8);
        // The document's DeviceGray is taken as a gamma of 1.8 under a D50 white.
        // ExpectImagesAsPdfimages carries the gray samples through this profile, so the expected
        // values of gray images hang on this exponent.
        gray18 = cmsCreateGrayProfile(cmsD50_xyY(), grayCurve);
        cmsFreeToneCurve(grayCurve);
        srgb = cmsCreate_sRGBProfile();
    }
    ~Profiles()
    {
        // A handle may be null if its profile could not be made, so each is tested before it is
        // closed.
        for (cmsHPROFILE p : {adobe, gray18, srgb})
            if (p)
                cmsCloseProfile(p);
    }
    // The class owns its three handles. A copy would close them a second time in its destructor.
    Profiles(const Profiles&) = delete;
    Profiles& operator=(const Profiles&) = delete;

    // `pixels` (1 or 3 channels) from `input` into Adobe RGB (1998).
    std::vector<unsigned char> ToAdobe(cmsHPROFILE input, const std::vector<unsigned char>& pixels,
                                       unsigned channels) const
    {
        // The channel count must be 1 or 3 and must fit the input profile: gray18 goes with one
        // channel, srgb with three. The transform counts pixels, not bytes, so 96 bytes of RGB are
        // 32 pixels.
        const std::size_t count = pixels.size() / channels;
        std::vector<unsigned char> out(count * 3);
        cmsHTRANSFORM t = cmsCreateTransform(input, channels == 1 ? TYPE_GRAY_8 : TYPE_RGB_8, adobe, TYPE_RGB_8,
                                             INTENT_RELATIVE_COLORIMETRIC, 0);
        // Little CMS gives no transform when the pixel layout doesn't fit the profile. The empty
        // result then differs in size from the bitmap's pixels, and the caller reports that
        // instead of comparing.
        if (!t)
            return {};
        cmsDoTransform(t, pixels.data(), out.data(), static_cast<cmsUInt32Number>(count));
        cmsDeleteTransform(t);
        return out;
    }
    // The bytes of an ICC profile of Adobe RGB (1998).
    std::string AdobeBytes() const
    {
        cmsUInt32Number size = 0;
        // The usual two calls: without a buffer the first one only stores the size needed, and the
        // second fills a string of that size.
        cmsSaveProfileToMem(adobe, nullptr, &size);
        std::string bytes(size, '\0');
        cmsSaveProfileToMem(adobe, &bytes[0], &size);
        return bytes;
    }

    // Left null when a profile can't be created; ImagesEqualPdfimages asserts all three before it
    // uses them. Callers pass gray18 and srgb to ToAdobe as inputs, while adobe is its fixed
    // output.
    cmsHPROFILE adobe = nullptr, gray18 = nullptr, srgb = nullptr;
};

// One row of `pdfimages -list`.
struct Listed {
    // num is also the number in the name of the PNG that pdfimages writes for the image, which is
    // how a row finds its pixels. Object 0 can mark inline images because no indirect object in
    // use has that number.
    unsigned num = 0, width = 0, height = 0, bpc = 0;
    unsigned long object = 0;
    std::string type, color;
};

std::vector<Listed> PdfimagesList(const std::string& pdf)
{
    std::vector<Listed> rows;
    std::istringstream in(TestTools::Run({"pdfimages", "-list", pdf}, TestTools::ErrorOutput::Passed).output);
    std::string line;
    // Drops the column titles and the dashed line below them. The loop stops early on shorter
    // output, so a run without output gives an empty list.
    for (int skip = 0; skip < 2 && std::getline(in, line); ++skip) {
    }
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Listed row;
        unsigned page = 0, comp = 0;
        std::string enc, interp;
        std::string object; // a number, or "[inline]" (0 here)
        // A row counts only when all eleven leading columns can be read; the later ones, such as
        // resolution and size, are left unread. Page, component count, encoding and interpolation
        // are read just to reach the columns behind them.
        if (fields >> page >> row.num >> row.type >> row.width >> row.height >> row.color >> comp >> row.bpc >> enc >>
            interp >> object) {
            // strtoul finds no digits at the start of "[inline]" and returns 0, so that case needs
            // no branch of its own.
            row.object = std::strtoul(object.c_str(), nullptr, 10);
            rows.push_back(row);
        }
    }
    return rows;
}

// --- qpdf's JSON ------------------------------------------------------------------

Json QpdfJson(const std::vector<std::string>& args)
{
    // The fixed options come first and the caller's follow, with the file last. Callers name the
    // JSON keys they need, which keeps the dump small. The lookups below rely on the layout of
    // format version 2.
    std::vector<std::string> command = {"qpdf", "--json=2", "--no-warn"};
    command.insert(command.end(), args.begin(), args.end());
    return JsonReader(TestTools::Run(command, TestTools::ErrorOutput::Passed).output).Read();
}

unsigned long ObjectNumber(const std::string& reference)
{
    // Parsing stops at the first space: "12 0 R" gives 12, and the generation is ignored. Text
    // that doesn't start with a number gives 0.
    return std::strtoul(reference.c_str(), nullptr, 10);
}

// A text string of qpdf's JSON ("u:" text, "b:" hexadecimal bytes).
std::string TextOf(const Json* value)
{
    // Null and other kinds of value read as empty text, so the result of a lookup can be passed in
    // without a check.
    if (!value || value->kind != Json::String)
        return std::string();
    const std::string& t = value->text;
    if (t.compare(0, 2, "u:") == 0)
        return t.substr(2);
    if (t.compare(0, 2, "b:") == 0) {
        std::string bytes;
        // Two hexadecimal digits make one byte: "b:4142" gives "AB". A single digit left at the
        // end is ignored.
        for (std::size_t i = 2; i + 1 < t.size(); i += 2)
            bytes += static_cast<char>(std::strtoul(t.substr(i, 2).c_str(), nullptr, 16));
        return bytes;
    }
    // Text with neither prefix is returned unchanged.
    return t;
}

std::vector<double> NumbersOf(const Json* value)
{
    std::vector<double> numbers;
    // Items that are not numbers are left out, so the result can be shorter than the array.
    // Callers therefore test its size before they index it.
    if (value && value->kind == Json::Array)
        for (const Json& item : value->items)
            if (item.kind == Json::Number)
                numbers.push_back(item.number);
    return numbers;
}

// The object `reference` of the dump, or its direct value.
const Json* Resolve(const Json& objects, const Json* value)
{
    // A reference is recognised by its ending: "12 0 R" is looked up as "obj:12 0 R". One step is
    // followed, and an object that is not in the dump, or has no "value", gives nullptr. Null
    // input comes back as null, so calls can be nested around Find.
    if (value && value->kind == Json::String && value->text.size() > 2 &&
        value->text.compare(value->text.size() - 2, 2, " R") == 0) {
        const Json* object = objects.Find("obj:" + value->text);
        return object ? object->Find("value") : nullptr;
    }
    return value;
}

struct Link {
    // Edges are normalised, left below right and top below bottom, whatever order the file gives
    // the corners in.
    double left, top, right, bottom;
    std::string uri;
};

// The web links qpdf's dump gives page by page: each link annotation with a
// URI action, "PA" before "A", placed by its first quadrilateral, else its
// rectangle, in page coordinates with y down from the top of `pageTop`.
std::vector<std::vector<Link>> QpdfLinks(const std::string& pdf, double pageTop)
{
    const Json dump = QpdfJson({"--json-key=pages", "--json-key=qpdf", pdf});
    const Json* qpdf = dump.Find("qpdf");
    const Json* pages = dump.Find("pages");
    std::vector<std::vector<Link>> result;
    // The "qpdf" entry is an array whose second item holds the objects, hence the size test before
    // items[1]. The empty result fails the caller's comparison with the document's page count.
    if (!qpdf || qpdf->items.size() < 2 || !pages)
        return result;
    const Json& objects = qpdf->items[1];
    for (const Json& page : pages->items) {
        // Added before the page is examined, so a page without annotations still takes its place
        // and result[n - 1] stays page n.
        result.emplace_back();
        const Json* dictionary = Resolve(objects, page.Find("object"));
        const Json* annots = dictionary ? Resolve(objects, dictionary->Find("/Annots")) : nullptr;
        if (!annots)
            continue;
        for (const Json& reference : annots->items) {
            const Json* annot = Resolve(objects, &reference);
            if (!annot || !annot->Find("/Subtype") || annot->Find("/Subtype")->text != "/Link")
                continue;
            std::string uri;
            for (const char* key : {"/PA", "/A"}) {
                const Json* action = Resolve(objects, annot->Find(key));
                const Json* kind = action ? action->Find("/S") : nullptr;
                if (kind && kind->text == "/URI") {
                    uri = TextOf(Resolve(objects, action->Find("/URI")));
                    break;
                }
            }
            // Go-to links and links without an action end here: they have no address to compare.
            if (uri.empty())
                continue;
            // A quadrilateral is eight numbers. With fewer than eight, or no array at all, the
            // rectangle's four take over, and an annotation that lacks those too is dropped.
            std::vector<double> points = NumbersOf(Resolve(objects, annot->Find("/QuadPoints")));
            if (points.size() < 8)
                points = NumbersOf(Resolve(objects, annot->Find("/Rect")));
            if (points.size() < 4)
                continue;
            // Taking minimum and maximum makes the order of corners irrelevant: the reversed
            // rectangle [200 720 100 700] becomes x 100 to 200 and y 700 to 720.
            double x0 = points[0], x1 = points[0], y0 = points[1], y1 = points[1];
            // Numbers past the first eight belong to further quadrilaterals and are not used.
            // Annotation 23 has two, and just the first counts: x 10 to 60 and y 10 to 30.
            const std::size_t used = points.size() >= 8 ? 8 : 4;
            for (std::size_t i = 0; i + 1 < used; i += 2) {
                x0 = std::min(x0, points[i]);
                x1 = std::max(x1, points[i]);
                y0 = std::min(y0, points[i + 1]);
                y1 = std::max(y1, points[i + 1]);
            }
            // Flipping y swaps the roles of the edges, so the larger y gives the top. With a page
            // top of 792, y 10 to 30 becomes top 762 and bottom 782.
            result.back().push_back({x0, pageTop - y1, x1, pageTop - y0, uri});
        }
    }
    return result;
}

// A terminal field with one widget, as qpdf pairs them, by object number.
struct FieldWidget {
    // The type and flags are carried along but take no part in ordering or equality. Entries built
    // from the document, which leave them blank, can therefore be compared with qpdf's in a set.
    unsigned long field, widget;
    unsigned page;
    std::string type;
    long long flags;
    bool operator<(const FieldWidget& o) const
    {
        // Page comes first, then field, then widget. A radio group with widgets on two pages gives
        // several entries, which differ in widget and not in field.
        return std::tie(page, field, widget) < std::tie(o.page, o.field, o.widget);
    }
    bool operator==(const FieldWidget& o) const { return !(*this < o) && !(o < *this); }
};

// qpdf lists a widget without a name of its own (a kid of a field) as the
// field: its terminal field is then the parent.
std::vector<FieldWidget> QpdfFields(const std::string& pdf)
{
    const Json dump = QpdfJson({"--json-key=acroform", pdf});
    std::vector<FieldWidget> fields;
    const Json* form = dump.Find("acroform");
    const Json* list = form ? form->Find("fields") : nullptr;
    if (!list)
        return fields;
    for (const Json& f : list->items) {
        const Json* annotation = f.Find("annotation");
        const Json* object = f.Find("object");
        const Json* widget = annotation ? annotation->Find("object") : nullptr;
        const Json* parent = f.Find("parent");
        const Json* partial = f.Find("partialname");
        // Without both an object and a widget there is no pair to compare, so the entry is
        // skipped.
        if (!object || !widget)
            continue;
        unsigned long field = ObjectNumber(object->text);
        // All parts must hold: a parent reference, an empty partial name, and field and widget
        // being one object. In the handwritten form widget 13 has no /T and is filed under field
        // 11, while widget 15 has its own /T and stays field 15 although it has a parent.
        if (parent && parent->kind == Json::String && partial && partial->text.empty() && object->text == widget->text)
            field = ObjectNumber(parent->text);
        const Json* page = f.Find("pageposfrom1");
        const Json* type = f.Find("fieldtype");
        const Json* flags = f.Find("fieldflags");
        // A missing page becomes 0, which matches no page since pages count from 1. Missing flags
        // become 0, which reads as no bit set.
        fields.push_back({field, ObjectNumber(widget->text), page ? static_cast<unsigned>(page->number) : 0,
                          type && type->kind == Json::String ? type->text : std::string(),
                          flags ? static_cast<long long>(flags->number) : 0});
    }
    return fields;
}

// What GetFieldType should answer for qpdf's /FT and /Ff.
VUD::PDF::Document::FieldType TypeOf(const std::string& type, long long flags)
{
    using D = VUD::PDF::Document;
    // Flags matter for buttons alone, and the push button bit is tested before the radio bit. The
    // Ghostscript form's /Ff 49152 is 0xC000: 0x10000 is clear and 0x8000 is set, so it is a radio
    // button. With neither bit set it is a check box.
    if (type == "/Tx")
        return D::FT_TEXT;
    if (type == "/Ch")
        return D::FT_CHOICE;
    if (type == "/Btn")
        return flags & 0x10000 ? D::FT_PUSH_BUTTON : flags & 0x8000 ? D::FT_RADIO_BUTTON : D::FT_CHECK_BOX;
    return D::FT_NONE;
}

} // namespace

// --- Page turns -----------------------------------------------------------------------

TEST_F(PDFSource, TurnedSelectionCoversTheBlackPixelsPdftoppmRenders)
{
    if (!TestTools::HaveProgram("pdftoppm") || !TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "needs pdftoppm and qpdf";
    // A page of 400 x 300 with a black rectangle off its centre, under each
    // rotation of its own, turned a quarter clockwise.
    for (const char* own : {"0", "90", "180", "270"}) {
        // Names the rotation in each failure message, since the same checks run four times.
        SCOPED_TRACE(own);
        const std::string path =
            Write(std::string("turn") + own + ".pdf",
                  PdfWriter()
                      .Object(1, "<< /Type /Catalog /Pages 2 0 R >>")
                      .Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
                      .Object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Rotate ") + own +
                                     " /Contents 4 0 R /Resources << >> >>")
                      .Stream(4, "", "0 0 0 rg 40 200 100 50 re f")
                      .Finish());
        // Measured on the page as displayed, with its own rotation applied. For rotation 0 the
        // rectangle from (40, 200) to (140, 250) on a page 300 high gives left 40, top 50, right
        // 140 and bottom 100.
        const BlackBox before = BlackPixels(RenderWithPdftoppm(path, scratch / (std::string("before") + own)));
        // Both renders must show one filled rectangle: stray dark pixels or an empty render would
        // make the box meaningless as a reference.
        ASSERT_TRUE(before.Solid());

        auto doc = Open(path);
        auto page = doc->GetPDFPage(1);
        // The order of the values is top, bottom, left, right. The casts are needed because
        // converting unsigned to double inside braces is a narrowing conversion, which doesn't
        // compile.
        doc->Selections[1] = {VUD::Document::Selection{double(before.top), double(before.bottom), double(before.left),
                                                       double(before.right)}};
        // The selection has to be in place before the turn, because the test is about the turn
        // carrying it along.
        page->RotatePageClockwise(90);

        const std::string turned = scratch / (std::string("turned") + own + ".pdf");
        // The plus sign adds the quarter turn to the rotation the page already has, as the page's
        // own turn must do. A plain 90 would replace it, and the two would agree for the unrotated
        // page alone.
        ASSERT_EQ(TestTools::Run({"qpdf", "--rotate=+90", path, turned}).status, 0);
        const Gray render = RenderWithPdftoppm(turned, scratch / (std::string("after") + own));
        const BlackBox after = BlackPixels(render);
        ASSERT_TRUE(after.Solid());
        // For rotation 0 the turned page is 300 wide and 400 high, and a point (x, y) goes to (300
        // - y, x). The box 40, 50, 140, 100 therefore becomes left 200, top 40, right 250 and
        // bottom 140.
        const VUD::Document::Selection& s = doc->Selections[1].front();
        EXPECT_DOUBLE_EQ(s.Left, after.left);
        EXPECT_DOUBLE_EQ(s.Top, after.top);
        EXPECT_DOUBLE_EQ(s.Right, after.right);
        EXPECT_DOUBLE_EQ(s.Bottom, after.bottom);
        // The argument true asks for the size as displayed, so it is compared with the render,
        // which has one pixel per point.
        EXPECT_EQ(page->GetPageWidth(true), render.width);
        EXPECT_EQ(page->GetPageLength(true), render.height);
    }
}

// --- Images ---------------------------------------------------------------------------

// The images of page 1 of `pdf` against pdfimages: for each image its list
// row (size, bits, stencil or not), and its bitmap against the pixels of
// `pdfimages -png` carried through Little CMS into Adobe RGB (1998): from the
// document's DeviceGray or DeviceRGB profile within 2 of 255, from poppler's
// own RGB (indexed, CMYK, ICC-based) within the renderers' colour tolerance
// of 48. Image XObjects are found by object number in the page's
// resources, inline images in content order. Returns how many it compared.
std::size_t ExpectImagesAsPdfimages(VUD::PDF::Document& doc, const std::string& pdf, const std::string& prefix,
                                    const Profiles& profiles)
{
    const std::vector<Listed> listed = PdfimagesList(pdf);
    // Writes one PNG per image, numbered like the rows of the list.
    EXPECT_EQ(TestTools::Run({"pdfimages", "-png", pdf, prefix}).status, 0);
    auto page = doc.GetPDFPage(1);
    // Resources and content are loaded before either is asked for: the inline images below need
    // both, the operators from the content and the resources for colour spaces they name.
    page->LoadResources();
    page->Load();
    auto resources = page->GetCurrentResources();
    std::vector<std::shared_ptr<VUD::PDF::Image>> inlined;
    // Collected in content order, which is how the rows without an object number are matched
    // further down. The type test comes first because it is what makes the cast to the inline
    // image operator valid.
    for (const ADP::Content::Operator* op : page->GetContent()->GetOperatorList())
        if (op && op->GetTypeId() == ADP::Content::OP_BI_ID_EI)
            inlined.push_back(std::make_shared<VUD::PDF::Image>(
                &doc, resources, *static_cast<const ADP::Content::Operator_BI_ID_EI*>(op)));
    std::map<unsigned long, std::string> names; // object number -> resource name
    {
        // The block limits how long the dictionary stays pinned. Names are copied into strings, so
        // nothing refers to the dictionary afterwards. If two names lead to one object, the later
        // one replaces the earlier, and either finds the image.
        const ADP::Dictionary_ResourcePtr dictionary = page->GetResources();
        ADP::Memory::AutoLockPtr pin(dictionary);
        for (const auto& entry : dictionary->m_XObject.Entries1)
            names[entry.second.GetObjNum()] = std::string(entry.first.begin(), entry.first.end());
    }
    // next is the position in the inline images, and compared counts the rows that got as far as
    // the pixel comparison.
    std::size_t next = 0, compared = 0;
    for (const Listed& row : listed) {
        SCOPED_TRACE("image " + std::to_string(row.num) + " (" + row.color + ")");
        std::shared_ptr<VUD::PDF::Image> image;
        if (row.object == 0) {
            // When the inline images run out, image stays null and the row is reported below.
            // Images left over at the other end are caught after the loop.
            if (next < inlined.size())
                image = inlined[next++];
        } else if (names.count(row.object)) {
            image = resources->GetObjectNamedImage(names[row.object].c_str());
        }
        if (!image) {
            // Failures inside the loop are recorded and the row skipped, so one bad image doesn't
            // hide the results of the others. A skipped row is missing from the returned count.
            ADD_FAILURE() << "no image for object " << row.object;
            continue;
        }
        EXPECT_EQ(image->width, row.width);
        EXPECT_EQ(image->height, row.height);
        // The field is held against the list's bits per component: the 8-bit RGB image must give 8
        // here, not 24.
        EXPECT_EQ(image->bitsPerPixel, row.bpc);
        EXPECT_EQ(image->IsMask(), row.type == "stencil");

        char file[64];
        // Three digits with leading zeros, as pdfimages names its files: image 7 is "-007.png".
        std::snprintf(file, sizeof file, "-%03u.png", row.num);
        const ImageReaders::Decoded theirs = ImageReaders::ReadPNG(ReadBytes(prefix + file));
        // A file that is missing or can't be decoded ends up here too, since ReadBytes then
        // returns no bytes.
        if (!theirs.ok || theirs.width != row.width || theirs.height != row.height) {
            ADD_FAILURE() << "pdfimages' PNG: " << theirs.note;
            continue;
        }
        // A mask painted black: its painted bits are the black pixels
        // pdfimages writes.
        auto bitmap = image->GetBitmap(false, 0xFF000000, nullptr, false, 0);
        if (!bitmap) {
            ADD_FAILURE() << "no bitmap";
            continue;
        }
        const ImageReaders::Decoded ours = PixelsOf(*bitmap);
        // A failed expectation doesn't stop the function. The size check before the pixel loop is
        // what keeps the loop within both buffers.
        EXPECT_TRUE(ours.ok && ours.channels == 3 && ours.width == row.width && ours.height == row.height);
        std::vector<unsigned char> expected;
        // The wide tolerance is the default for indexed, CMYK and ICC-based images; the two
        // branches with an exact source lower it.
        int tolerance = 48;
        if (image->IsMask()) {
            // Each mask sample is repeated for red, green and blue, since the bitmap has three
            // channels. No colour conversion is involved, so the match must be exact.
            for (unsigned char v : theirs.pixels)
                expected.insert(expected.end(), 3, v);
            tolerance = 0;
        } else if (row.color == "gray" || row.color == "rgb") {
            expected =
                profiles.ToAdobe(row.color == "gray" ? profiles.gray18 : profiles.srgb, theirs.pixels, theirs.channels);
            tolerance = 2;
        } else {
            // These pixels have already been converted to RGB by poppler, and they are read here
            // as sRGB.
            expected = profiles.ToAdobe(profiles.srgb, theirs.pixels, theirs.channels);
        }
        if (expected.size() != ours.pixels.size()) {
            ADD_FAILURE() << "sizes differ";
            continue;
        }
        // Reports the largest difference once instead of failing for each sample. Samples are
        // interleaved, so index 7 is pixel 2, channel 1, the green one.
        int worst = 0;
        std::size_t at = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const int d = std::abs(int(expected[i]) - int(ours.pixels[i]));
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        EXPECT_LE(worst, tolerance) << "pixel " << at / 3 << " channel " << at % 3 << ": ours " << int(ours.pixels[at])
                                    << ", expected " << int(expected[at]);
        ++compared;
    }
    // If the document finds more inline images than pdfimages lists, the pairing by order can't be
    // relied on, so the count is checked as well.
    EXPECT_EQ(next, inlined.size()) << "inline images pdfimages did not list";
    // The caller compares this with the number of images it put into the file; an empty list would
    // otherwise pass without checking anything.
    return compared;
}

TEST_F(PDFSource, ImagesEqualPdfimages)
{
    if (!TestTools::HaveProgram("pdfimages"))
        GTEST_SKIP() << "needs pdfimages";
    Profiles profiles;
    ASSERT_TRUE(profiles.adobe && profiles.gray18 && profiles.srgb);

    // Image XObjects written by hand, one of each kind.
    std::string ramp, rgb, indices, cmyk, icc;
    // A ramp of 64 gray samples from 0 to 252 in steps of 4, filling 16 by 4 pixels.
    for (int i = 0; i < 64; ++i)
        ramp += static_cast<char>(i * 4);
    for (int i = 0; i < 32; ++i) {
        const unsigned char c[3] = {static_cast<unsigned char>(i * 8), static_cast<unsigned char>(255 - i * 8),
                                    static_cast<unsigned char>((i * 53) & 0xFF)};
        // Red rises from 0 to 248 while green falls from 255 to 7, and blue jumps about, so
        // swapped channels or shifted pixels show up as large differences.
        rgb.append(reinterpret_cast<const char*>(c), 3);
        // Inside the sRGB gamut, where pdfimages' pixels end up.
        const unsigned char muted[3] = {static_cast<unsigned char>(64 + i * 4), static_cast<unsigned char>(192 - i * 4),
                                        static_cast<unsigned char>(96 + (i * 29) % 64)};
        icc.append(reinterpret_cast<const char*>(muted), 3);
        // Cycles through 0 to 3, the four entries of the palette, whose highest index is 3.
        indices += static_cast<char>(i % 4);
    }
    // White, 50% and full black, red, yellow, a light mix, a dark mix, green.
    // No full cyan: poppler's own CMYK cyan and the coated profile's lie
    // about 100 of 255 apart in red, beyond the tolerance.
    const unsigned char inks[8][4] = {{0, 0, 0, 0},   {0, 0, 0, 128},   {0, 0, 0, 255},   {0, 255, 255, 0},
                                      {0, 0, 255, 0}, {30, 20, 10, 10}, {60, 40, 40, 90}, {200, 0, 255, 0}};
    for (const auto& ink : inks)
        cmyk.append(reinterpret_cast<const char*>(ink), 4);
    // The last two samples are plain C strings, so a zero byte in them would cut the data short.
    // In the mask /Decode [1 0] makes the 1 bits the painted ones. Six 4-bit samples fill three
    // bytes, so rows need no padding; sample 11 stands for 11 * 17 = 187.
    const std::vector<std::pair<std::string, std::string>> images = {
        {"/Width 16 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8", ramp},
        {"/Width 8 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8", rgb},
        {"/Width 8 /Height 4 /ColorSpace [/Indexed /DeviceRGB 3 <ff0000 00ff00 2040c0 f0e0d0>] /BitsPerComponent 8",
         indices},
        {"/Width 4 /Height 2 /ColorSpace /DeviceCMYK /BitsPerComponent 8", cmyk},
        {"/Width 8 /Height 4 /ColorSpace [/ICCBased 30 0 R] /BitsPerComponent 8", icc},
        {"/Width 8 /Height 2 /ImageMask true /Decode [1 0]", "\xF0\x0F"},
        {"/Width 6 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 4", "\x01\x23\x45\x67\x89\xAB"},
    };
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string names, content;
    for (std::size_t k = 0; k < images.size(); ++k) {
        // The images take object numbers from 10 up, here 10 to 16. They must stay clear of 1 to 4
        // and of 30, the colour profile.
        const std::string n = std::to_string(10 + k);
        names += "/I" + n + " " + n + " 0 R ";
        // Each image is also drawn, because pdfimages lists what the page's content shows. They
        // sit 50 points apart and 40 wide, so the seventh ends at x = 350, inside the page's 400.
        content += "q 40 0 0 40 " + std::to_string(k * 50 + 10) + " 100 cm /I" + n + " Do Q\n";
    }
    // Two inline images: RGB by its abbreviations, and an indexed one whose
    // colour space is a resource.
    content += "q 40 0 0 40 10 200 cm BI /W 4 /H 1 /CS /RGB /BPC 8 ID " + rgb.substr(0, 12) + "\nEI Q\n";
    // The 32 index bytes fill 8 by 4 pixels. Their values run from 0 to 3, so the data can't
    // contain the letters EI that close an inline image.
    content += "q 40 0 0 40 60 200 cm BI /W 8 /H 4 /CS /P0 /BPC 8 ID " + indices + "\nEI Q\n";
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Resources << /XObject << " +
                    names + ">> /ColorSpace << /P0 [/Indexed /DeviceRGB 3 <ff0000 00ff00 2040c0 f0e0d0>] >> >> >>");
    w.Stream(4, "", content);
    for (std::size_t k = 0; k < images.size(); ++k)
        w.Stream(static_cast<int>(10 + k), "/Type /XObject /Subtype /Image " + images[k].first, images[k].second);
    // The profile describes the same space the bitmaps are converted to, so the ICC-based image
    // tests that an embedded profile is honoured. The expected pixels still pass through poppler's
    // RGB and get the wide tolerance.
    w.Stream(30, "/N 3 /Alternate /DeviceRGB", profiles.AdobeBytes());
    const std::string pdf = Write("images.pdf", w.Finish());
    // Seven image XObjects plus the two inline images make nine comparisons.
    EXPECT_EQ(ExpectImagesAsPdfimages(*Open(pdf), pdf, scratch / "hand", profiles), images.size() + 2);

    // Ghostscript's: gray, RGB, CMYK, a stencil mask and a larger RGB image,
    // all as XObjects (pdfimages misreads the compressed inline images
    // Ghostscript writes for small images).
    const std::string gs = FromPostScript("gsimages", R"(%!PS
<< /PageSize [400 300] >> setpagedevice
gsave 20 20 translate 64 64 scale 16 4 8 [16 0 0 -4 0 4]
{<000810182028303840485058606870787f8890a0b0c0d0e0f0ff0008101820283038404850586068707880889098a0a8b0b8c0c8d0d8e0e8f0f8>}
image grestore
gsave 100 20 translate 64 64 scale /DeviceRGB setcolorspace << /ImageType 1 /Width 4 /Height 2 /BitsPerComponent 8
/Decode [0 1 0 1 0 1] /ImageMatrix [4 0 0 -2 0 2] /DataSource <ff000000ff000000ff808080ffff0000ffff40c020102030> >>
image grestore
gsave 180 20 translate 64 64 scale /DeviceCMYK setcolorspace << /ImageType 1 /Width 2 /Height 2 /BitsPerComponent 8
/Decode [0 1 0 1 0 1 0 1] /ImageMatrix [2 0 0 -2 0 2] /DataSource <00000000000000800000ff0000ffff00> >> image grestore
gsave 260 20 translate 64 64 scale 0 0 1 setrgbcolor 8 2 true [8 0 0 -2 0 2] {<f00f>} imagemask grestore
/stripes 48 48 mul 3 mul string def
0 1 48 48 mul 1 sub { /i exch def stripes i 3 mul i 48 idiv 8 idiv 2 mod 255 mul put
  stripes i 3 mul 1 add i 48 mod 8 idiv 2 mod 200 mul put stripes i 3 mul 2 add 64 put } for
gsave 20 150 translate 100 100 scale 48 48 8 [48 0 0 -48 0 48] stripes false 3 colorimage grestore
showpage)",
                                          {"-dMaxInlineImageSize=0"});
    // The handwritten file has been checked by now, and its failures still count; the skip is
    // about the second file.
    if (gs.empty())
        GTEST_SKIP() << "needs gs for the second file";
    // One for each of the five images the PostScript paints.
    EXPECT_EQ(ExpectImagesAsPdfimages(*Open(gs), gs, scratch / "gs", profiles), 5u);
}

// --- Links and form fields ---------------------------------------------------------

TEST_F(PDFSource, WebLinksEqualQpdf)
{
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "needs qpdf";
    std::vector<std::string> files;
    // Written by hand: "PA" beside "A", a reversed rectangle, quadrilaterals,
    // a go-to action, an annotation of another kind, a link without action.
    files.push_back(Write(
        "links.pdf",
        OnePage("/Resources << >> /Annots [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R]", "",
                {{20, "<< /Type /Annot /Subtype /Link /Rect [100 700 200 720] /A << /S /URI /URI (http://a.example/) "
                      ">> >>"},
                 {21, "<< /Type /Annot /Subtype /Link /Rect [200 720 100 700] /A << /S /URI /URI (http://b.example/) "
                      ">> /PA << /S /URI /URI (http://pa.example/) >> >>"},
                 {22, "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /A << /S /GoTo /D [3 0 R /Fit] >> >>"},
                 {23, "<< /Type /Annot /Subtype /Link /Rect [0 0 600 600] /QuadPoints [10 10 60 30 10 30 60 10 "
                      "300 300 310 310 300 310 310 300] /A << /S /URI /URI (http://q.example/) >> >>"},
                 {24, "<< /Type /Annot /Subtype /Text /Rect [0 0 50 50] >>"},
                 {25, "<< /Type /Annot /Subtype /Link /Rect [5 5 15 15] >>"}})));
    // Ghostscript's links from pdfmark, on two pages.
    const std::string gs = FromPostScript("gslinks", R"(%!PS
<< /PageSize [612 792] >> setpagedevice
[ /Rect [72 600 200 620] /Action << /Subtype /URI /URI (http://one.example/a?b=c) >> /Subtype /Link /ANN pdfmark
[ /Rect [72 500 200 520] /Page 2 /View [/XYZ null null null] /Subtype /Link /ANN pdfmark
showpage
[ /Rect [300 100 400 150] /Action << /Subtype /URI /URI (http://two.example/) >> /Subtype /Link /ANN pdfmark
showpage)");
    // Without Ghostscript the test still runs on the handwritten file.
    if (!gs.empty())
        files.push_back(gs);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        auto doc = Open(path);
        // 792 is the page height used to turn y around. A fixture with pages of another height
        // would shift the expected tops and bottoms by the difference, so it would need its own
        // value.
        const auto expected = QpdfLinks(path, 792);
        // Fatal, because the loop below indexes expected by page number.
        ASSERT_EQ(expected.size(), doc->GetPagesNum());
        std::size_t total = 0;
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n) {
            auto page = doc->GetPDFPage(n);
            // The link annotations are read after the page has been loaded, and the pointer is
            // asserted before it is followed.
            page->Load();
            ASSERT_TRUE(page->LinkAnnotations);
            const auto& links = page->LinkAnnotations->m_HyperLinks;
            const auto& theirs = expected[n - 1];
            // Fatal as well: the links are compared pair by pair in the order of the page's
            // /Annots, which makes no sense with different counts.
            ASSERT_EQ(links.size(), theirs.size()) << "page " << n;
            total += links.size();
            for (std::size_t i = 0; i < links.size(); ++i) {
                SCOPED_TRACE(theirs[i].uri);
                EXPECT_EQ(links[i]->m_URI, theirs[i].uri);
                EXPECT_NEAR(links[i]->m_Left, theirs[i].left, 0.01);
                EXPECT_NEAR(links[i]->m_Top, theirs[i].top, 0.01);
                EXPECT_NEAR(links[i]->m_Right, theirs[i].right, 0.01);
                EXPECT_NEAR(links[i]->m_Bottom, theirs[i].bottom, 0.01);
            }
        }
        // Guards against both sides finding nothing and agreeing. The handwritten file gives three
        // links, from annotations 20, 21 and 23, and Ghostscript's gives two, as its link to page
        // 2 is no web link.
        EXPECT_GE(total, 2u) << "the fixture holds web links";
    }
}

TEST_F(PDFSource, FormFieldsEqualQpdf)
{
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "needs qpdf";
    std::vector<std::string> files;
    {
        PdfWriter w; // merged fields, a radio group over two pages, a node, inherited /FT, a choice
        // The node 12 and the radio group 11 are listed as fields but are not widgets, while 10
        // and 16 are both at once. Widget 15 has no /P, so its page has to be found from the
        // page's /Annots.
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R 16 0 R] >> >>");
        w.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Resources << >> /MediaBox [0 0 612 792] >>");
        w.Object(3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R 13 0 R 16 0 R] >>");
        w.Object(4, "<< /Type /Page /Parent 2 0 R /Annots [14 0 R 15 0 R] >>");
        w.Object(10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 10 10] /P 3 0 R >>");
        w.Object(11, "<< /FT /Btn /Ff 32768 /T (choice) /Kids [13 0 R 14 0 R] >>");
        w.Object(12, "<< /T (node) /FT /Btn /Ff 65536 /Kids [15 0 R] >>");
        w.Object(13, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [0 0 10 10] /P 3 0 R >>");
        w.Object(14, "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /Rect [20 0 30 10] /P 4 0 R >>");
        w.Object(15, "<< /Type /Annot /Subtype /Widget /Parent 12 0 R /T (push) /Rect [0 0 5 5] >>");
        w.Object(16, "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (list) /Opt [(a) (b)] "
                     "/Rect [50 50 90 60] >>");
        files.push_back(Write("form.pdf", w.Finish()));
    }
    // Ghostscript's form from pdfmark: a text field, a radio group whose
    // widgets lie on two pages, a check box and a push button.
    const std::string gs = FromPostScript("gsform", R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[/_objdef {radio} /type /dict /OBJ pdfmark
[/_objdef {r1} /Rect [10 100 30 120] /Subtype /Widget /Parent {radio} /AS /Off /ANN pdfmark
[/_objdef {r2} /Rect [40 100 60 120] /Subtype /Widget /Parent {radio} /AS /Off /ANN pdfmark
[/_objdef {tx} /Rect [10 250 110 270] /Subtype /Widget /FT /Tx /T (name) /V (value) /ANN pdfmark
[/_objdef {cb} /Rect [10 300 30 320] /Subtype /Widget /FT /Btn /T (check) /AS /Off /ANN pdfmark
[/_objdef {pb} /Rect [50 300 130 320] /Subtype /Widget /FT /Btn /Ff 65536 /T (push) /ANN pdfmark
showpage
[/_objdef {r3} /Rect [10 100 30 120] /Subtype /Widget /Parent {radio} /AS /Off /ANN pdfmark
[{radio} << /FT /Btn /Ff 49152 /T (radio) /Kids [{r1} {r2} {r3}] >> /PUT pdfmark
[{Catalog} << /AcroForm << /Fields [{tx} {radio} {cb} {pb}] >> >> /PUT pdfmark
showpage)");
    if (!gs.empty())
        files.push_back(gs);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::vector<FieldWidget> theirs = QpdfFields(path);
        // An empty list from qpdf would make the comparisons below pass on nothing.
        ASSERT_FALSE(theirs.empty());
        auto doc = Open(path);
        // Sets remove the question of order: qpdf walks the form, while the document is asked page
        // by page. For the handwritten file both must hold 10/10, 11/13 and 16/16 on page 1, and
        // 11/14 and 15/15 on page 2, each as field/widget.
        std::set<FieldWidget> expected(theirs.begin(), theirs.end()), ours;
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n) {
            std::vector<VUD::PDF::Document::FieldWidgetPair> pairs;
            doc->EnumTerminalFormFields(pairs, n);
            for (const auto& pair : pairs)
                ours.insert({pair.m_Field.GetObjNum(), pair.m_Widget.GetObjNum(), n, "", 0});
        }
        std::set<FieldWidget> placed;
        for (const FieldWidget& f : expected)
            placed.insert({f.field, f.widget, f.page, "", 0});
        // Checked on its own because it prints the two counts, while the comparison of whole sets
        // can say just that they differ.
        EXPECT_EQ(placed.size(), ours.size());
        EXPECT_TRUE(placed == ours) << "fields paired with their widgets per page differ";

        // The terminal fields, and each one's type from its /FT and /Ff.
        std::vector<std::pair<ADP::Dictionary_InteractiveForm_FieldPtr, DOD::DAL::FormFieldDicType>> fields;
        // This overload takes no page and lists the terminal fields of the whole form.
        doc->EnumTerminalFormFields(fields);
        std::set<unsigned long> terminal, theirTerminal;
        for (const auto& field : fields) {
            terminal.insert(field.first.GetObjNum());
            // The first entry of the field is enough: a group such as field 11 has one entry per
            // widget, here 13 and 14, and they share the group's type and flags.
            const auto match = std::find_if(theirs.begin(), theirs.end(),
                                            [&](const FieldWidget& f) { return f.field == field.first.GetObjNum(); });
            // Must stop the test before match is followed. It also catches a field that the
            // document calls terminal and qpdf doesn't.
            ASSERT_NE(match, theirs.end()) << field.first.GetObjNum();
            EXPECT_EQ(VUD::PDF::Document::GetFieldType(field.first), TypeOf(match->type, match->flags))
                << field.first.GetObjNum();
        }
        for (const FieldWidget& f : theirs)
            theirTerminal.insert(f.field);
        // The loop above checks one direction; this comparison also finds fields that qpdf has and
        // the document left out. In the handwritten file the set is 10, 11, 15 and 16, and 12 is
        // absent because its kid is a field of its own.
        EXPECT_EQ(terminal, theirTerminal);
    }
}

// --- LibreOffice exports and vuddump ----------------------------------------------

TEST_F(PDFSource, LibreOfficePagesEqualPdfinfo)
{
    if (!TestTools::HaveProgram("soffice") || !TestTools::HaveProgram("pdfinfo"))
        GTEST_SKIP() << "needs soffice and pdfinfo";
    // A flat ODT of an A5 portrait page layout, then a landscape one.
    const std::string fodt =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
        "<office:styles><style:style style:name=\"Standard\" style:family=\"paragraph\">"
        "<style:text-properties style:font-name=\"Liberation Serif\" fo:font-size=\"12pt\" fo:hyphenate=\"false\"/>"
        "</style:style></office:styles>"
        "<office:automatic-styles>"
        "<style:page-layout style:name=\"pA5\"><style:page-layout-properties fo:page-width=\"148mm\" "
        "fo:page-height=\"210mm\" style:print-orientation=\"portrait\"/></style:page-layout>"
        "<style:page-layout style:name=\"pWide\"><style:page-layout-properties fo:page-width=\"210mm\" "
        "fo:page-height=\"148mm\" style:print-orientation=\"landscape\"/></style:page-layout>"
        "<style:style style:name=\"P2\" style:family=\"paragraph\" style:parent-style-name=\"Standard\" "
        "style:master-page-name=\"Wide\"/>"
        "</office:automatic-styles>"
        "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pA5\"/>"
        "<style:master-page style:name=\"Wide\" style:page-layout-name=\"pWide\"/></office:master-styles>"
        "<office:body><office:text><text:p text:style-name=\"Standard\">A narrow page with "
        "<text:a xlink:type=\"simple\" xlink:href=\"http://lo.example/\">a link</text:a>.</text:p>"
        "<text:p text:style-name=\"P2\">A wide page.</text:p></office:text></office:body></office:document>\n";
    const std::string pdf = scratch / "lo.pdf";
    // When the export gives no file to compare, the test ends here.
    if (!VUDTest::ExportWithLibreOffice(scratch, fodt, pdf))
        return;
    auto doc = Open(pdf);
    // The second paragraph's style names another master page, which forces a page break, so two
    // short paragraphs make two pages.
    ASSERT_EQ(doc->GetPagesNum(), 2u);
    ExpectAsPdfinfo(*doc, pdf);
    // The widths are 148 mm and 210 mm, about 420 and 595 points. Equal widths would mean the
    // landscape layout was lost and the file no longer tests pages of different size.
    EXPECT_GT(doc->GetPDFPage(2)->GetPageWidth(false), doc->GetPDFPage(1)->GetPageWidth(false));
    if (TestTools::HaveProgram("qpdf")) {
        // One page top is used for the whole file, taken from page 1. The pages differ in height,
        // so the positions expected for page 2 would be off, and page 1's links are the ones
        // compared.
        const auto links = QpdfLinks(pdf, doc->GetPDFPage(1)->GetPageLength(false));
        auto page = doc->GetPDFPage(1);
        page->Load();
        ASSERT_EQ(links.size(), 2u);
        ASSERT_EQ(page->LinkAnnotations->m_HyperLinks.size(), links[0].size());
        for (std::size_t i = 0; i < links[0].size(); ++i) {
            EXPECT_EQ(page->LinkAnnotations->m_HyperLinks[i]->m_URI, links[0][i].uri);
            EXPECT_NEAR(page->LinkAnnotations->m_HyperLinks[i]->m_Top, links[0][i].top, 0.01);
        }
    }
}

TEST_F(PDFSource, VuddumpRecordsEqualPdfinfoAndPdffonts)
{
    const std::string pdf = FromPostScript("dump", R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 12 scalefont setfont 72 700 moveto (One) show showpage
<< /PageSize [300 500] >> setpagedevice
/Courier findfont 12 scalefont setfont 20 400 moveto (Two) show
[ /Rect [20 20 120 40] /Action << /Subtype /URI /URI (http://dump.example/) >> /Subtype /Link /ANN pdfmark
showpage)");
    if (pdf.empty() || !TestTools::HaveProgram("pdfinfo") || !TestTools::HaveProgram("pdffonts"))
        GTEST_SKIP() << "needs gs, pdfinfo and pdffonts";
    // A name beyond ASCII: vuddump takes its arguments as UTF-8.
    const std::string named = scratch / "d\xC3\xBCmp.pdf";
    ASSERT_EQ(TestTools::Run({"cp", pdf, named}).status, 0);
    // Starts at page 2, which is also the last, so the records kept below are those of one page.
    const TestTools::Result dump = TestTools::Run({VUDDUMP_PATH, "-f", "2", named}, TestTools::ErrorOutput::Passed);
    ASSERT_EQ(dump.status, 0);
    std::vector<std::vector<std::string>> records;
    std::istringstream in(dump.output);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> record;
        std::istringstream fields(line);
        std::string field;
        // Splitting at tabs keeps empty fields in the middle of a record, so positions stay right,
        // but an empty field at the very end is not added.
        while (std::getline(fields, field, '\t'))
            record.push_back(field);
        // The page's own records; the page pass's (glyphs, totals) are
        // checked elsewhere.
        if (!record.empty() && (record[0] == "page" || record[0] == "font" || record[0] == "link"))
            records.push_back(record);
    }
    // The one font of page 2: the first word of pdffonts' third line.
    std::istringstream fonts(TestTools::Run({"pdffonts", "-f", "2", "-l", "2", pdf}).output);
    std::string font;
    // The first two lines are the column titles and the dashes. Each call replaces the text before
    // it, which leaves the third line.
    for (int i = 0; i < 3; ++i)
        std::getline(fonts, font);
    font = font.substr(0, font.find(' '));
    // Page 2's size and rotation as pdfinfo gives them.
    std::istringstream info(TestTools::Run({"pdfinfo", "-f", "2", "-l", "2", pdf}).output);
    double width = 0, length = 0;
    // 99 is no rotation pdfinfo can report, so a line that was not found shows up as a mismatch
    // instead of passing as 0.
    unsigned page = 0, rotation = 99;
    while (std::getline(info, line)) {
        // A space in the format matches a run of spaces, which pdfinfo uses to align its columns.
        // Both patterns are tried on every line; where one doesn't fit, it leaves the size or
        // rotation unchanged.
        std::sscanf(line.c_str(), "Page %u size: %lf x %lf", &page, &width, &length);
        std::sscanf(line.c_str(), "Page %u rot: %u", &page, &rotation);
    }
    // The order is part of the check: page, then font, then link. The link's rectangle [20 20 120
    // 40] on a page 500 high gives top 500 - 40 = 460 and bottom 500 - 20 = 480, printed with two
    // decimals.
    const std::vector<std::vector<std::string>> expected = {
        {"page", "2", std::to_string(static_cast<unsigned>(width)), std::to_string(static_cast<unsigned>(length)), "0",
         "0", std::to_string(rotation), "3"},
        {"font", "2", font, "Type1"},
        {"link", "2", "20.00", "460.00", "120.00", "480.00", "http://dump.example/"},
    };
    // Fatal, since the records are then compared by index; the whole dump is printed to show what
    // came instead.
    ASSERT_EQ(records.size(), expected.size()) << dump.output;
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (std::size_t k = 0; k < expected[i].size(); ++k)
            EXPECT_EQ(records[i][k], expected[i][k]) << "record " << i << " field " << k;
    // The font record is longer than the four fields compared above. Its sixth field is a path,
    // and the file it names must exist.
    ASSERT_EQ(records[1].size(), 6u);
    EXPECT_TRUE(VUDTest::FileExists(records[1][5])) << records[1][5];

    // A file that can't be opened and a call without arguments must both end with status 1.
    const TestTools::Result missing = TestTools::Run({VUDDUMP_PATH, scratch / "none.pdf"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(TestTools::Run({VUDDUMP_PATH}).status, 1);
}

// Each glyph of a page is one "glyph" record, and the total counts the
// records: the characters of the records are pdftotext's, once each, for
// pages of one word, of several lines and of a word repeated.
TEST_F(PDFSource, VuddumpListsEachGlyphOnce)
{
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "needs pdftotext";
    const char* const pages[] = {
        "72 700 moveto (One) show",
        "72 700 moveto (Several words) show 72 680 moveto (on two lines.) show",
        "72 700 moveto (aa aa aa) show",
    };
    // Numbers the files, so that each page text gets its own name in the scratch directory.
    int n = 0;
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        const std::string pdf =
            FromPostScript("once" + std::to_string(++n),
                           std::string("%!PS\n/Helvetica findfont 12 scalefont setfont ") + page + " showpage\n");
        if (pdf.empty())
            GTEST_SKIP() << "needs gs";
        const TestTools::Result dump = TestTools::Run({VUDDUMP_PATH, pdf}, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(dump.status, 0);
        std::string shown;
        unsigned long records = 0, total = 0;
        std::istringstream in(dump.output);
        for (std::string line; std::getline(in, line);) {
            unsigned page = 0, c = 0;
            unsigned long pages = 0;
            // Both values must be read for the line to count as a glyph record; the code point is
            // hexadecimal after "U+". Lines of other kinds stop matching at their first differing
            // letter.
            if (std::sscanf(line.c_str(), "glyph\t%u\tU+%x", &page, &c) == 2) {
                ++records;
                // Spaces count as records but are left out of the text, because pdftotext's spaces
                // and line breaks come from its layout and are dropped below as well. The cast to
                // char is enough for the ASCII text of these pages.
                if (c != ' ')
                    shown += static_cast<char>(c);
            }
            std::sscanf(line.c_str(), "total\t%lu\t%lu", &pages, &total);
        }
        std::string expected;
        for (const char c : TestTools::Run({"pdftotext", pdf, "-"}).output)
            if (!std::isspace(static_cast<unsigned char>(c)))
                expected += c;
        // Compares order as well as content. A glyph listed twice would show as a doubled letter,
        // and the page of repeated words would show "aaaaaa" changed in length if repeats were
        // merged.
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(total, records);
    }
}

TEST_F(PDFSource, FontWithAShiftJisNameDecodesAsPdftotext)
{
    if (!TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "needs pdftotext";
    // Its own encoding turns "H" into "Z" and "e" into "a": the fallback
    // font would decode them as they are.
    const std::string text = "Hello there";
    const std::string pdf = Write(
        "sjis.pdf",
        OnePage("/Resources << /Font << /SJ 10 0 R >> >>", "BT /SJ 12 Tf 72 700 Td (" + text + ") Tj ET",
                {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /#82l#82r#96#BE#92#A9 /Encoding << /Type /Encoding "
                      "/BaseEncoding /WinAnsiEncoding /Differences [72 /Z 101 /a] >> >>"}}));
    std::string expected = TestTools::Run({"pdftotext", pdf, "-"}, TestTools::ErrorOutput::Passed).output;
    // pdftotext ends the text with line breaks and a form feed, which are not part of what the
    // page shows.
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\f'))
        expected.pop_back();
    // Fixes the reference first: it shows that pdftotext applied the font's /Differences, where
    // code 72 is Z and 101 is a. Without this, both sides could agree on the undecoded text.
    ASSERT_EQ(expected, "Zallo thara");

    auto doc = Open(pdf);
    auto page = doc->GetPDFPage(1);
    page->LoadResources();
    auto font = page->GetCurrentResources()->GetObjectNamedFont("SJ");
    ASSERT_TRUE(font);
    // Getting the default font would mean the named font was not used, and the decoding below
    // would test the wrong one.
    ASSERT_NE(font, doc->GetDefaultFont());
    std::string decoded;
    for (std::size_t at = 0; at < text.size();) {
        // The font decides how many bytes make up the next code, so the text is walked by what it
        // answers and not one byte at a time.
        const std::size_t size = font->GetCharCodeSize(text.substr(at));
        // A size of 0 would never move the position on, and the loop would not end.
        ASSERT_GT(size, 0u);
        const VUD::UCS2Char c = font->GetUnicodeValue(text.substr(at, size));
        // Ensures that the cast to char below loses nothing, so that a wrong character can't be
        // shortened into a matching one.
        ASSERT_LT(c, 0x80);
        decoded += static_cast<char>(c);
        at += size;
    }
    EXPECT_EQ(decoded, expected);
}
