// The decoders on real PDF streams: Ghostscript writes PDFs with Flate and
// LZW streams (images with PNG predictors) and DCT images, qpdf writes
// cross-reference streams with a PNG predictor; every stream decoded through
// our filter chain must equal what qpdf decodes.

#include "DOD/COS/ReaderWriter.h"
#include "DOD/COS/Syntax.h"
#include "DOD/IO/ConstStringBuffer.h"

#include "dod/FilterTestSupport.h"
#include "support/Ghostscript.h"

#include <map>
#include <sstream>

using namespace CorvantaTest;
using Corvanta::TestSupport::WriteFile;
namespace DOD = Corvanta::DOD;

namespace {

// The picture procedure paints a 97 by 61 image of n components, 8 bits each, one row per call of
// its data procedure. Sample c of pixel (x, y) is x + y + 50c, plus 70 on every other 16-pixel
// tile, modulo 256: at x = 16, y = 0, c = 1 that gives 16 + 50 + 70 = 136. Smooth ramps with hard
// tile edges, in 3, 1 and 4 components, give the row predictors and the DCT decoder varied input.
const char* kPicturePS = R"(%!PS
/picture { % components
  /n exch def /W 97 def /H 61 def /str W n mul string def /y 0 def
  W H 8 [W 0 0 H neg 0 H]
  { 0 1 W 1 sub { /x exch def 0 1 n 1 sub { /c exch def
      str x n mul c add x y add c 50 mul add x 16 idiv y 16 idiv add 2 mod 70 mul add 255 and put } for } for
    /y y 1 add def str }
  false n colorimage } def
gsave 72 400 translate 194 122 scale 3 picture grestore
gsave 72 200 translate 194 122 scale 1 picture grestore
gsave 300 200 translate 194 122 scale 4 picture grestore
/Helvetica findfont 18 scalefont setfont 72 700 moveto (Stream filters, compared with qpdf) show
showpage
)";

// The result can be null or of another type, so the caller checks both before using it.
COS::ObjectPtr ParseObject(const std::string& text)
{
    DOD::COS::ReaderWriter reader(std::make_shared<DOD::IO::ConstStringBuffer>(text), nullptr, DOD::PDF_VERSION_1_7,
                                  false);
    return reader.ReadObject(false, true);
}

// Filter and DecodeParms may each be absent, a single object or an array; all three become a list,
// empty when absent.
std::vector<COS::ConstObjectPtr> AsList(const COS::ConstObjectPtr& o)
{
    if (!o)
        return {};
    if (o->type == COS::OBJ_ARRAY)
        return std::vector<COS::ConstObjectPtr>(o->array.items.begin(), o->array.items.end());
    return {o};
}

// Decodes `data` through the stream's filter chain; the names met are
// counted in `seen`.
void DecodeChain(std::string& data, const COS::Object& dict, std::map<std::string, int>& seen)
{
    // The filters run in array order: the first one named is the first to be undone.
    const auto filters = AsList(dict.dictionary.Get("Filter"));
    const auto params = AsList(dict.dictionary.Get("DecodeParms"));
    for (std::size_t i = 0; i < filters.size(); ++i) {
        const std::string name = filters[i]->value;
        // Parameters pair with filters by index. A list that is too short, or an entry that is not
        // a dictionary, means no parameters: with [null <</Predictor 15>>], filter 0 gets nullptr
        // and filter 1 the dictionary.
        COS::ConstObjectPtr p = i < params.size() && params[i]->type == COS::OBJ_DICTIONARY ? params[i] : nullptr;
        // A stream with a predictor counts only under the longer key, such as
        // "FlateDecode+Predictor15", so the plain name stands for streams without one.
        if (p && p->dictionary.Get("Predictor"))
            ++seen[name + "+Predictor" + p->dictionary.Get("Predictor")->value];
        else
            ++seen[name];
        if (name == "FlateDecode") {
            Filter::FlateDecode(data);
            Filter::PredictorDecode(data, p, nullptr);
        } else if (name == "LZWDecode") {
            Filter::LZWDecode(data, p, nullptr);
            Filter::PredictorDecode(data, p, nullptr);
        } else if (name == "DCTDecode") {
            Filter::DCTDecode(data, dict, p, nullptr);
        } else if (name == "ASCII85Decode") {
            Filter::ASCII85Decode(data);
        } else if (name == "ASCIIHexDecode") {
            Filter::ASCIIHexDecode(data);
        } else if (name == "RunLengthDecode") {
            Filter::RunLengthDecode(data);
        } else {
            // This failure does not stop the loop; the data goes on unchanged to the next filter.
            ADD_FAILURE() << "unexpected filter " << name;
        }
    }
}

// Every stream of the file, decoded by us and by qpdf.
void CompareStreams(const std::string& pdf, std::map<std::string, int>& seen)
{
    std::istringstream xref(MustRun({"qpdf", "--show-xref", pdf}));
    std::string line;
    while (std::getline(xref, line)) {
        // Each line starts with "number/generation", so the text before the slash is the object
        // number.
        const std::string number = line.substr(0, line.find('/'));
        const TestTools::Result shown = TestTools::Run({"qpdf", "--show-object=" + number, pdf});
        const std::size_t at = shown.output.find("Dictionary:");
        if (shown.status != 0 || at == std::string::npos)
            continue; // not a stream
        // 11 is the length of "Dictionary:"; the dictionary's text follows it.
        const COS::ObjectPtr dict = ParseObject(shown.output.substr(at + 11));
        // A failed assertion leaves only this function, so the test goes on with its next file.
        ASSERT_TRUE(dict && dict->type == COS::OBJ_DICTIONARY) << shown.output;
        const TestTools::Result raw = TestTools::Run({"qpdf", "--show-object=" + number, "--raw-stream-data", pdf});
        // DCT is lossy, and qpdf decodes it only at level "all". The comparison is still byte for
        // byte, so both JPEG decoders must yield identical samples.
        const TestTools::Result plain =
            TestTools::Run({"qpdf", "--show-object=" + number, "--filtered-stream-data", "--decode-level=all", pdf});
        if (raw.status != 0 || plain.status != 0)
            continue; // a filter qpdf does not decode
        std::string data = raw.output;
        // Filters are counted only here, past the skips above, so a count in `seen` means a stream
        // that reached the comparison.
        DecodeChain(data, *dict, seen);
        // EXPECT_TRUE instead of EXPECT_EQ keeps binary stream data out of the failure message,
        // which gives the sizes instead.
        EXPECT_TRUE(data == plain.output)
            << pdf << " object " << number << ": " << data.size() << " bytes, qpdf " << plain.output.size();
    }
}

} // namespace

class FilterQpdf : public FilterTest {};

TEST_F(FilterQpdf, GhostscriptAndQpdfStreams)
{
    CORVANTA_REQUIRE_TOOLS("gs", "qpdf");
    Corvanta::TestSupport::ScratchDir dir;
    WriteFile(dir / "page.ps", kPicturePS);
    // Automatic filter choice is off where a filter is named, since Ghostscript would otherwise
    // pick one per image. The second setting, without Flate, is the source of the LZW streams.
    const std::vector<std::vector<std::string>> settings = {
        {"-dAutoFilterColorImages=false", "-dColorImageFilter=/FlateEncode", "-dAutoFilterGrayImages=false",
         "-dGrayImageFilter=/FlateEncode"},
        {"-dUseFlateCompression=false"},
        {"-dAutoFilterColorImages=false", "-dColorImageFilter=/DCTEncode", "-dAutoFilterGrayImages=false",
         "-dGrayImageFilter=/DCTEncode"},
    };
    // Shared by all runs, as no single setting produces every filter needed at the end.
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const std::string pdf = dir / ("gs" + std::to_string(i) + ".pdf");
        MustRun(TestTools::PdfWriteCommand(dir / "page.ps", pdf, settings[i]));
        CompareStreams(pdf, seen);
        // qpdf's cross-reference stream with its PNG predictor.
        const std::string packed = dir / ("packed" + std::to_string(i) + ".pdf");
        // Objects inside object streams can be located only through a cross-reference stream, so
        // this option forces qpdf to write one.
        MustRun({"qpdf", "--object-streams=generate", pdf, packed});
        CompareStreams(packed, seen);
    }
    // Skipped streams pass silently, so this check keeps the test from succeeding without having
    // met each kind. A name never met reads as 0 and fails.
    for (const char* needed :
         {"FlateDecode", "DCTDecode", "FlateDecode+Predictor15", "LZWDecode+Predictor15", "FlateDecode+Predictor12"})
        EXPECT_GT(seen[needed], 0) << "no stream with " << needed;
}
