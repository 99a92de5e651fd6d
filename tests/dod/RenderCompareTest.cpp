// The page renderer beside other renderers: vector pages that Ghostscript
// makes from PostScript (fills with both rules, strokes with every cap,
// join and dash, dotted lines, curves, nested clips, colours of every
// family, shadings of the seven types, shading and tiling patterns, text
// in standard and Type 3 fonts, images of every depth and family, many
// small clips each over a shading, a tiling pattern or an image), also
// turned by qpdf, pages written here for
// what Ghostscript does not write (composite fonts written vertically,
// 16-bit and ICC-based images, stencil Masks, nested forms, inline images),
// those pages rewritten by cairo, the machine's own PDF files and documents
// LibreOffice exports, rendered by dodrender, pdftoppm and mutool at the
// same resolution in RGB and gray, and judged by the comparison metric of
// support/ImageCompare.h. Where the two references disagree with each
// other the page is judged against the nearer one and listed. Pages with
// annotations are judged against pdftoppm with annotations hidden (mutool
// draws them); pages of files that use what the renderer leaves out (blend
// modes, optional content, transfer functions) or transparency (soft
// masks, constant alpha, colour-key masks: drawn, and judged by the
// transparency tests and the LibreOffice slide below) are rendered and
// listed, not judged. CMYK renders
// are checked to put ink exactly where the RGB render has colour. Programs
// that are missing make their part skip.

#include "GraphicsPrograms.h"
#include "MachinePdfs.h"
#include "RenderTestSupport.h"
#include "SRGBProfileBytes.h"
#include "ShadingPrograms.h"
#include "TextImagePrograms.h"

#include "DOD/DAL/Document.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/IO/File.h"
#include "DOD/Util/FTFace.h"
#include "support/Ghostscript.h"
#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace CorvantaTest;
using Corvanta::TestSupport::Image;

namespace {

// Strokes with every cap and join, dashes (dotted lines of zero-length
// dashes with round caps among them), thin lines, curves, both fill rules
// and clips nested in gsave/grestore.
const char kStrokesProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
0 1 2 { /cap exch def 0 1 2 { /join exch def
  cap setlinecap join setlinejoin 7 setlinewidth 0 0 0.6 setrgbcolor
  newpath 20 cap 95 mul add 20 join 30 mul add moveto 25 18 rlineto 25 -18 rlineto stroke
} for } for
0.6 0 0 setrgbcolor 4 setlinewidth
[8 4] 0 setdash 0 setlinecap newpath 20 120 moveto 280 120 lineto stroke
[2 3 6 3] 2 setdash 2 setlinecap newpath 20 132 moveto 280 132 lineto stroke
1 setlinecap [0 9] 0 setdash newpath 20 144 moveto 280 144 lineto stroke
[0 7] 0 setdash newpath 20 156 moveto 150 200 lineto stroke [] 0 setdash
0 setlinewidth 0 setgray newpath 160 160 moveto 280 170 lineto stroke
0.2 setlinewidth newpath 160 170 moveto 280 180 lineto stroke
2 setlinewidth 0 0.5 0 setrgbcolor newpath 60 240 40 0 360 arc closepath stroke
newpath 20 190 moveto 60 300 100 160 130 220 curveto 0.9 0.6 0.1 setrgbcolor 3 setlinewidth stroke
/star { newpath 225 290 moveto 248 218 lineto 187 262 lineto 263 262 lineto 202 218 lineto closepath } def
0.3 0.3 0.8 setrgbcolor star eofill
gsave 0 -1 translate star clip newpath 0.8 0.2 0.2 setrgbcolor 215 230 20 20 rectfill grestore
gsave 150 186 100 30 rectclip gsave newpath 200 200 22 0 360 arc clip
  0 0.7 0.7 setrgbcolor 0 0 300 300 rectfill grestore 0.5 setgray 150 186 20 30 rectfill grestore
showpage
)";

// 120 small clips, each filled by a shading as large as the page:
// alternately a Coons patch mesh and an axial shading.
const char kClippedShadingsProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
/mesh << /ShadingType 6 /ColorSpace /DeviceRGB
   /DataSource [0 0 0  0 100  0 200  0 300  100 300  200 300  300 300  300 200  300 100  300 0  200 0  100 0
                1 0 0  0 1 0  0 0 1  1 1 0] >> def
/axial << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 300 300] /Extend [true true]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0.8 0] /C1 [0 0.3 1] /N 1 >> >> def
0 1 119 { /i exch def
  gsave i 12 mod 24 mul 8 add i 12 idiv 28 mul 10 add 18 22 rectclip
  i 2 mod 0 eq { mesh } { axial } ifelse shfill grestore } for
showpage
)";

// 120 small clips, each filled with a tiling pattern over the whole page:
// alternately a checker and a pattern whose cells paint with another.
// Cells of several pixels: the references place cell edges between pixels
// differently, which on cells of one or two pixels outweighs everything.
const char kClippedPatternsProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
/checker << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 12 12] /XStep 12 /YStep 12
   /PaintProc { pop 0.8 0.1 0.1 setrgbcolor 0 0 6 6 rectfill 0.1 0.2 0.8 setrgbcolor 6 6 6 6 rectfill } >>
  matrix makepattern def
/nested << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20
   /PaintProc { pop
     << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8
        /PaintProc { pop 0 0.5 0.2 setrgbcolor 0 0 4 4 rectfill } >> matrix makepattern setpattern
     0 0 10 20 rectfill 0.9 0.6 0 setrgbcolor 10 0 10 10 rectfill } >>
  matrix makepattern def
0 1 119 { /i exch def
  gsave i 12 mod 24 mul 8 add i 12 idiv 28 mul 10 add 18 22 rectclip
  i 2 mod 0 eq { checker } { nested } ifelse setpattern 0 0 300 300 rectfill grestore } for
showpage
)";

// 120 small clips, each over an image several times its size: alternately
// an RGB image XObject and an inline stencil mask.
const char kClippedImagesProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
/rgb 16 16 3 mul mul string def
0 1 16 16 mul 1 sub { /i exch def rgb i 3 mul i 16 mod 16 mul put rgb i 3 mul 1 add i 16 idiv 16 mul put
  rgb i 3 mul 2 add i 7 mul 255 and put } for
/bits 16 16 mul 8 idiv string def
0 1 16 16 mul 8 idiv 1 sub { /i exch def bits i i 2 idiv 2 mod 0 eq { 16#F0 } { 16#0F } ifelse put } for
0 1 119 { /i exch def
  gsave i 12 mod 24 mul 8 add i 12 idiv 28 mul 10 add 2 copy 18 22 rectclip
  translate -20 -20 translate 64 64 scale
  i 2 mod 0 eq { 16 16 8 [16 0 0 -16 0 16] {rgb} false 3 colorimage }
               { 0.2 0.4 0.7 setrgbcolor 16 16 true [16 0 0 -16 0 16] {bits} imagemask } ifelse
  grestore } for
showpage
)";

// Clipping operators written before their paths, as some producers write
// them: W and W* at the start of the run, before a path of several
// operators, before a path that is also filled, and W n with no path.
std::string ClipBeforePathPdf()
{
    return OnePagePdf("q W 20 20 100 80 re n 0 0.6 0 rg 0 0 300 300 re f Q "
                      "q W* 150 20 120 120 re 180 50 60 60 re n 0.8 0.1 0.1 rg 0 0 300 300 re f Q "
                      "q W 30 160 m 130 160 l 80 260 l h n 0 0 0.8 rg 0 0 300 300 re f Q "
                      "q 0.3 g W 160 170 100 40 re f 1 0.6 0 rg 0 0 300 300 re f Q "
                      "q W n 0 0 0 rg 150 230 120 40 re f Q",
                      "<< >>", {}, 300, 300);
}

// Samples of a w x h image with `components` channels of `bits` (8 or 16)
// each, channel c of pixel (x, y) being f(x, y, c) in 0..1.
template <class F> std::string Samples(int w, int h, int components, int bits, F f)
{
    std::string out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c) {
                const double v = std::min(1.0, std::max(0.0, f(x, y, c)));
                if (bits == 16) {
                    const unsigned s = unsigned(v * 65535 + 0.5);
                    out += char(s >> 8);
                    out += char(s & 0xFF);
                } else {
                    out += char(unsigned(v * 255 + 0.5));
                }
            }
    return out;
}

// 1-bit rows of a w x h stencil, sample (x, y) set where `on` holds.
template <class F> std::string Bits(int w, int h, F on)
{
    std::string out;
    for (int y = 0; y < h; ++y) {
        std::string row((w + 7) / 8, '\0');
        for (int x = 0; x < w; ++x)
            if (on(x, y))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

// Text in every rendering mode, in standard fonts the file does not embed
// (each renderer takes its own stand-in: the URW fonts here), with the
// clipping modes followed by stripes that only show inside the glyphs;
// also a Tz-squeezed line, rise, word spacing and TJ kerning.
std::string TextModesPdf()
{
    std::string content = "0.6 w 0 0 0.6 RG 0.8 0.1 0.1 rg ";
    const char* fonts[] = {"/F1", "/F2", "/F3", "/F1"};
    for (int mode = 0; mode < 8; ++mode) {
        const int y = 270 - 30 * mode;
        content += "q BT " + std::string(fonts[mode % 4]) + " 26 Tf " + std::to_string(mode) + " Tr 12 " +
                   std::to_string(y) + " Td (Mode " + std::to_string(mode) + " Hxg) Tj ET ";
        if (mode >= 4)
            content += "0 0.5 0 rg 0 " + std::to_string(y - 8) + " 300 10 re f 0 0 1 rg 0 " + std::to_string(y + 2) +
                       " 300 10 re f ";
        content += "Q ";
    }
    content += "0 g BT /F2 11 Tf 150 270 Td 70 Tz (Squeezed to seventy) Tj 100 Tz 0 -16 Td 4 Tw (Word spaced "
               "words) Tj 0 -16 Td (rise) Tj 5 Ts (up) Tj -3 Ts (down) Tj 0 Ts 0 -16 Td [(A) 120 (V) 120 (A) -400 "
               "(To) 80 (ward)] TJ ET";
    return OnePagePdf(content, "<< /Font << /F1 6 0 R /F2 7 0 R /F3 8 0 R >> >>",
                      {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
                       "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>",
                       "<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding /WinAnsiEncoding >>"},
                      300, 300);
}

// The image features Ghostscript does not write: 16-bit gray and RGB
// images, an ICC-based image, an image under a stencil Mask, a Decode
// array on RGB, nested forms with their own resources holding an image
// and an inline image, an inline image inside a text object, a shrunk
// 4-bit Indexed image and turned 16-bit and stencil images.
std::string ImageFeaturesPdf()
{
    const auto ramp = [](int x, int y, int c) { return c == 0 ? x / 31.0 : c == 1 ? y / 31.0 : 1.0 - (x + y) / 62.0; };
    const std::string image = "stream:/Type /XObject /Subtype /Image ";
    std::string palette;
    for (int i = 0; i < 16; ++i)
        palette += HexOf(std::string({char(i * 17), char(255 - i * 13), char((i * 71) % 256)}));
    std::string inlineHex = HexOf(Samples(4, 4, 3, 8, [](int x, int y, int c) {
        return c == 0 ? x / 3.0 : c == 1 ? y / 3.0 : 0.3;
    }));
    const std::vector<std::string> objects = {
        // 6: 16-bit gray
        image + "/Width 32 /Height 32 /ColorSpace /DeviceGray /BitsPerComponent 16|" +
            Samples(32, 32, 1, 16, [](int x, int y, int) { return (x * 32 + y) / 1023.0; }),
        // 7: 16-bit RGB
        image + "/Width 32 /Height 32 /ColorSpace /DeviceRGB /BitsPerComponent 16|" + Samples(32, 32, 3, 16, ramp),
        // 8: ICC-based RGB, its profile 9
        image + "/Width 32 /Height 32 /ColorSpace [/ICCBased 9 0 R] /BitsPerComponent 8|" + Samples(32, 32, 3, 8, ramp),
        "stream:/N 3 /Alternate /DeviceRGB|" + SRGBProfileBytes(),
        // 10: RGB under the stencil Mask 11, of one size, enlarged four
        // times: pdftoppm smooths images enlarged less than that, which
        // would be judged along the mask's edge.
        image + "/Width 16 /Height 16 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask 11 0 R|" +
            Samples(16, 16, 3, 8, [&](int x, int y, int c) { return ramp(2 * x, 2 * y, c); }),
        image + "/Width 16 /Height 16 /ImageMask true|" +
            Bits(16, 16, [](int x, int y) { return (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15) > 130; }),
        // 12: RGB with a Decode array inverting red and blue
        image + "/Width 32 /Height 32 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Decode [1 0 0 1 1 0]|" +
            Samples(32, 32, 3, 8, ramp),
        // 13: a form drawing image 6 and form 14, which draws image 7
        // and an inline image
        "stream:/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [0.6 0 0 0.6 0 0] "
        "/Resources << /XObject << /Im 6 0 R /Inner 14 0 R >> >>|"
        "q 100 0 0 100 0 0 cm /Im Do Q q 1 0 0 1 40 40 cm /Inner Do Q",
        "stream:/Type /XObject /Subtype /Form /BBox [0 0 55 55] /Resources << /XObject << /Im 7 0 R >> >>|"
        "q 50 0 0 50 0 0 cm /Im Do Q q 20 0 0 20 5 5 cm BI /W 4 /H 4 /CS /RGB /BPC 8 /F /AHx ID " +
            inlineHex + "> EI Q",
        // 15: a 4-bit Indexed image of 128 x 128 samples, shrunk
        image + "/Width 128 /Height 128 /BitsPerComponent 4 /ColorSpace [/Indexed /DeviceRGB 15 <" + palette + ">]|" +
            [] {
                std::string out;
                for (int y = 0; y < 128; ++y)
                    for (int x = 0; x < 128; x += 2) {
                        const int a = ((x / 8) ^ (y / 8)) & 15, b = ((x + 1) / 8 + y / 16) & 15;
                        out += char((a << 4) | b);
                    }
                return out;
            }(),
        // 16: a 32 x 32 stencil
        image + "/Width 32 /Height 32 /ImageMask true /Decode [1 0]|" +
            Bits(32, 32, [](int x, int y) { return (x / 4 + y / 4) % 2 == 0 || x == y; }),
    };
    const std::string resources = "<< /XObject << /G16 6 0 R /RGB16 7 0 R /ICC 8 0 R /Masked 10 0 R /Dec 12 0 R "
                                  "/Outer 13 0 R /Idx 15 0 R /Stencil 16 0 R >> >>";
    const std::string content =
        "q 60 0 0 60 10 230 cm /G16 Do Q q 60 0 0 60 80 230 cm /RGB16 Do Q q 60 0 0 60 150 230 cm /ICC Do Q "
        "0 0.5 0 rg 200 220 80 8 re f q 64 0 0 64 220 226 cm /Masked Do Q q 60 0 0 60 10 160 cm /Dec Do Q "
        "q 1 0 0 1 80 160 cm /Outer Do Q "
        "q 60 0 0 60 150 160 cm BT BI /W 4 /H 4 /CS /RGB /BPC 8 /F /AHx ID " +
        inlineHex +
        "> EI ET Q "
        "q 30 0 0 30 225 175 cm /Idx Do Q "
        "q 77.94 45 -45 77.94 80 20 cm /G16 Do Q "
        "0.8 0.1 0.1 rg q 56.38 -20.52 20.52 56.38 190 40 cm /Stencil Do Q";
    return OnePagePdf(content, resources, objects, 300, 300);
}

struct Page {
    Page(std::string n, std::string file, int number) : name(std::move(n)), pdf(std::move(file)), page(number) {}

    std::string name;
    std::string pdf;
    int page;
    // Judged against pdftoppm with annotations hidden only.
    bool annotations = false;
    // TrueType text: pdftoppm hints its glyphs by their own instructions,
    // moving stems to whole pixels, which dodrender and mutool do not; the
    // page is judged against mutool when it is installed, and listed.
    bool hintedByPdftoppm = false;
    // CMYK colours: mutool built without colour management (as Debian's is)
    // turns them into RGB by formula (K black as 0), where pdftoppm and
    // dodrender go through the colour profiles (K black as dark gray); the
    // page is judged against pdftoppm, and listed.
    bool cmykByFormula = false;
    // What the file uses that the renderer leaves out; the page is then
    // listed, not judged.
    std::string leftOut;
};

// Two-byte glyph codes of `text` in `face`, as a hexadecimal string.
std::string Codes(const FreeType::Face& face, const std::string& text)
{
    std::string out = "<";
    for (char c : text)
        out += GlyphCode(FT_Get_Char_Index(face.GetHandle(), FT_ULong(static_cast<unsigned char>(c))));
    return out + ">";
}

// A page of DejaVu Sans written vertically through a composite font: a
// horizontal heading, columns at several sizes, with W2 and TJ adjustments,
// character spacing, a turned text matrix, outlined and small red text.
// Empty without the font.
std::string VerticalTextPdf()
{
    const char path[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!Corvanta::TestSupport::Exists(path))
        return std::string();
    const std::string program = Corvanta::TestSupport::ReadFile(path);
    auto library = std::make_shared<FreeType::Library>();
    FreeType::Face face(library, program.data(), program.size());
    FT_Face ft = face.GetHandle();
    // The widths of the glyphs used, in thousandths of the em.
    std::string widths = "/W [";
    std::vector<unsigned> done;
    for (unsigned char c = 32; c < 127; ++c) {
        const unsigned gid = FT_Get_Char_Index(ft, c);
        if (gid == 0 || std::find(done.begin(), done.end(), gid) != done.end() ||
            FT_Load_Glyph(ft, gid, FT_LOAD_NO_SCALE) != 0)
            continue;
        done.push_back(gid);
        widths += std::to_string(gid) + " [" + std::to_string(ft->glyph->advance.x * 1000 / ft->units_per_EM) + "] ";
    }
    widths += "]";
    const std::string a = std::to_string(FT_Get_Char_Index(ft, 'A')), b = std::to_string(FT_Get_Char_Index(ft, 'B'));
    const std::string vertical = "/W2 [" + a + " " + a + " -1200 300 900 " + b + " [-800 400 800]]";
    const std::string content =
        "BT /Fh 14 Tf 20 275 Td " + Codes(face, "Vertical writing") + " Tj ET BT /Fv 24 Tf 40 250 Td " +
        Codes(face, "ABCDEFG") + " Tj ET BT /Fv 16 Tf 90 250 Td [" + Codes(face, "HIJ") + " 300 " + Codes(face, "KLM") +
        " -200 " + Codes(face, "NOP") + "] TJ ET BT /Fv 12 Tf 2 Tc 130 250 Td " + Codes(face, "Spacing 0123") +
        " Tj ET BT /Fv 18 Tf 0.866 0.5 -0.5 0.866 180 240 Tm " + Codes(face, "Turned") +
        " Tj ET 0 0 0.7 RG 0.6 w BT /Fv 20 Tf 1 Tr 250 250 Td " + Codes(face, "WXYZ") +
        " Tj ET 0.8 0 0 rg BT /Fv 10 Tf 0 Tr 200 120 Td " + Codes(face, "small red text") + " Tj ET";
    return OnePagePdf(content, kCompositeFontResources, CompositeFontObjects(program, widths, vertical), 300, 300);
}

// The value token after each `key` of an uncompressed dump: a name, a
// number, or "[" for an array.
std::vector<std::string> ValuesOf(const std::string& dump, const std::string& key)
{
    std::vector<std::string> out;
    for (std::size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) {
        std::size_t v = at + key.size();
        if (v < dump.size() && std::isalnum(static_cast<unsigned char>(dump[v])))
            continue; // a longer key
        while (v < dump.size() && std::isspace(static_cast<unsigned char>(dump[v])))
            ++v;
        std::size_t e = v + 1;
        while (e < dump.size() && dump[v] != '[' && !std::isspace(static_cast<unsigned char>(dump[e])) &&
               std::strchr("/[]<>()", dump[e]) == nullptr)
            ++e;
        out.push_back(dump.substr(v, e - v));
    }
    return out;
}

// What a file holds that the judgement depends on, read from qpdf's
// uncompressed dump of its objects: annotations, TrueType programs, and
// what the renderer leaves out (blend modes, optional content, transfer
// functions) and transparency (soft masks, constant alpha below 1,
// colour-key masks), named.
struct FileTraits {
    bool annotations = false;
    bool trueType = false;
    bool cmyk = false;
    std::string leftOut;
};

// Whether the (uncompressed) file holds a k or K operator: four numbers
// before it.
bool SetsCMYKColours(const std::string& dump)
{
    std::istringstream in(dump);
    std::vector<std::string> last;
    for (std::string token; in >> token;) {
        if ((token == "k" || token == "K") && last.size() == 4) {
            bool numbers = true;
            for (const std::string& t : last)
                numbers = numbers && t.find_first_not_of("+-.0123456789") == std::string::npos;
            if (numbers)
                return true;
        }
        last.push_back(token);
        if (last.size() > 4)
            last.erase(last.begin());
    }
    return false;
}

FileTraits TraitsOf(const std::string& pdf, const std::string& dumpPath)
{
    FileTraits traits;
    const TestTools::Result r = TestTools::Run({"qpdf", "--qdf", "--object-streams=disable", pdf, dumpPath});
    if (!r.started || (r.status != 0 && r.status != 3))
        return traits;
    const std::string dump = Corvanta::TestSupport::ReadFile(dumpPath);
    traits.annotations = !ValuesOf(dump, "/Annots").empty();
    traits.trueType = !ValuesOf(dump, "/FontFile2").empty();
    traits.cmyk = dump.find("/DeviceCMYK") != std::string::npos || SetsCMYKColours(dump);
    std::vector<std::string> found;
    const auto use = [&](const std::string& what) {
        if (std::find(found.begin(), found.end(), what) == found.end())
            found.push_back(what);
    };
    for (const std::string& v : ValuesOf(dump, "/SMask"))
        if (v != "/None")
            use("soft masks");
    for (const char* key : {"/CA", "/ca"})
        for (const std::string& v : ValuesOf(dump, key))
            if (std::strtod(v.c_str(), nullptr) < 1.0)
                use("constant alpha");
    for (const std::string& v : ValuesOf(dump, "/BM"))
        if (v != "/Normal" && v != "/Compatible")
            use("blend modes");
    if (!ValuesOf(dump, "/OC").empty() || !ValuesOf(dump, "/OCProperties").empty())
        use("optional content");
    for (const std::string& v : ValuesOf(dump, "/Mask"))
        if (v == "[")
            use("colour-key masks");
    for (const char* key : {"/TR", "/TR2"})
        for (const std::string& v : ValuesOf(dump, key))
            if (v != "/Identity" && v != "/Default")
                use("transfer functions");
    for (const std::string& f : found)
        traits.leftOut += (traits.leftOut.empty() ? "" : ", ") + f;
    return traits;
}

class RenderCompareBase : public DALCoreTest {
protected:
    void SetUp() override
    {
        DALCoreTest::SetUp();
        if (!TestTools::HaveProgram("gs"))
            GTEST_SKIP() << "Ghostscript is not installed";
        m_havePdftoppm = TestTools::HaveProgram("pdftoppm");
        m_haveMutool = TestTools::HaveProgram("mutool");
        m_dodrender = std::string(CORVANTA_BINARY_DIR) + "/tests/dodrender";
    }

    // CORVANTA_KEEP_RENDERS names a folder that receives the files and
    // renders of each test, for looking at them by hand.
    void TearDown() override
    {
        if (const char* keep = std::getenv("CORVANTA_KEEP_RENDERS")) {
            std::error_code ignored;
            std::filesystem::create_directories(keep, ignored);
            std::filesystem::copy(
                m_dir.Path(), keep,
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ignored);
        }
        DALCoreTest::TearDown();
    }

    std::string Path(const std::string& name) { return m_dir.Path() + name; }

    std::string Ghostscript(const std::string& name, const std::string& program)
    {
        const std::string ps = Path(name + ".ps"), pdf = Path(name + ".pdf");
        Corvanta::TestSupport::WriteFile(ps, program);
        const TestTools::Result r = TestTools::PdfFromPostScript(ps, pdf);
        EXPECT_TRUE(r.started && r.status == 0) << r.output;
        return pdf;
    }

    // The file turned by qpdf; empty without qpdf.
    std::string Rotated(const std::string& pdf, int angle)
    {
        if (!TestTools::HaveProgram("qpdf"))
            return std::string();
        const std::string out = pdf.substr(0, pdf.size() - 4) + "-r" + std::to_string(angle) + ".pdf";
        const TestTools::Result r = TestTools::Run({"qpdf", "--rotate=+" + std::to_string(angle), pdf, out});
        EXPECT_TRUE(r.started && (r.status == 0 || r.status == 3)) << r.output;
        return out;
    }

    // The system's gray of a reference's RGB render.
    Image Gray(const Image& rgb)
    {
        auto core = std::make_shared<DAL::Core>(DAL::DocumentOptions());
        ADP::ColorSpacePtr space;
        space.Reset(new ADP::ColorSpace(ADP::ColorSpace::TYPE_DEVICE_RGB));
        return Corvanta::TestSupport::ToGray(rgb, [&](const double* in, double* out, std::size_t n) {
            core->Colors.ConvertColor(space, in, std::uint32_t(3 * n), DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, out,
                                      std::uint32_t(n), ADP::FunctionPtr(), ADP::FunctionPtr());
        });
    }

    Image Read(const std::string& path)
    {
        Image image;
        std::string error;
        EXPECT_TRUE(Corvanta::TestSupport::ReadPng(path, image, &error)) << error;
        return image;
    }

    // Renders `page` with the three programs at `dpi` and judges it.
    void Compare(const Page& page, int dpi, bool gray)
    {
        const std::string tag = page.name + "-" + std::to_string(dpi) + (gray ? "-gray" : "-rgb");
        SCOPED_TRACE(tag);
        const std::string n = std::to_string(page.page);
        std::vector<std::string> args = {m_dodrender, "-r", std::to_string(dpi), "-f", n, "-l", n, "-singlefile"};
        if (gray)
            args.push_back("-gray");
        args.insert(args.end(), {page.pdf, Path(tag + "-dod")});
        const TestTools::Result dod = TestTools::Run(args);
        ASSERT_TRUE(dod.started);
        EXPECT_EQ(dod.status, 0) << dod.output;
        EXPECT_EQ(dod.output, "") << "the render reported errors";
        const Image ours = Read(Path(tag + "-dod.png"));

        std::vector<std::pair<std::string, Image>> references;
        if (m_havePdftoppm) {
            std::vector<std::string> poppler = {"pdftoppm", "-r", std::to_string(dpi), "-f",  n,
                                                "-l",       n,    "-singlefile",       "-png"};
            if (page.annotations)
                poppler.push_back("-hide-annotations");
            poppler.insert(poppler.end(), {page.pdf, Path(tag + "-poppler")});
            const TestTools::Result r = TestTools::Run(poppler);
            if (r.started && r.status == 0)
                references.emplace_back("pdftoppm", Read(Path(tag + "-poppler.png")));
        }
        if (m_haveMutool && !page.annotations) {
            const TestTools::Result r = TestTools::Run(
                {"mutool", "draw", "-q", "-r", std::to_string(dpi), "-o", Path(tag + "-mupdf.png"), page.pdf, n});
            if (r.started && r.status == 0)
                references.emplace_back("mutool", Read(Path(tag + "-mupdf.png")));
        }
        if (references.empty())
            GTEST_SKIP() << "neither pdftoppm nor mutool is installed";
        if (gray)
            for (auto& ref : references)
                ref.second = Gray(ref.second);

        std::vector<Corvanta::TestSupport::Comparison> results;
        for (const auto& ref : references) {
            results.push_back(Corvanta::TestSupport::CompareImages(ours, ref.second));
            std::printf("[ compare  ] %s against %s: %s\n", tag.c_str(), ref.first.c_str(),
                        results.back().Describe().c_str());
        }
        if (!page.leftOut.empty()) {
            std::printf("[ listed   ] %s: uses %s; not judged\n", tag.c_str(), page.leftOut.c_str());
            return;
        }
        if (page.hintedByPdftoppm && references.size() == 2) {
            std::printf("[ listed   ] %s: TrueType glyphs that pdftoppm hints; judged against mutool\n", tag.c_str());
            EXPECT_TRUE(results[1].agrees) << references[1].first << ": " << results[1].Describe();
            return;
        }
        if (page.cmykByFormula && !page.hintedByPdftoppm && references.size() == 2 && m_havePdftoppm) {
            std::printf("[ listed   ] %s: CMYK colours that mutool converts by formula; judged against pdftoppm\n",
                        tag.c_str());
            EXPECT_TRUE(results[0].agrees) << references[0].first << ": " << results[0].Describe();
            return;
        }
        bool referencesAgree = true;
        if (references.size() == 2)
            referencesAgree = Corvanta::TestSupport::CompareImages(references[0].second, references[1].second).agrees;
        if (referencesAgree) {
            for (std::size_t i = 0; i < results.size(); ++i)
                EXPECT_TRUE(results[i].agrees) << references[i].first << ": " << results[i].Describe();
        } else {
            const std::size_t nearer = results[0].differing <= results[1].differing ? 0 : 1;
            std::printf("[ listed   ] %s: the references disagree; judged against %s\n", tag.c_str(),
                        references[nearer].first.c_str());
            EXPECT_TRUE(results[nearer].agrees) << references[nearer].first << ": " << results[nearer].Describe();
        }
        if (HasFailure())
            Corvanta::TestSupport::WritePng(Path(tag + "-diff.png"),
                                            Corvanta::TestSupport::DifferenceMap(ours, references[0].second));
    }

    // The page of the corpus named `name`: "strokes" (also turned, as
    // "strokes-r90", "-r180", "-r270"), "graphics" (paths, dashes, clips)
    // and "colours".
    static void Apply(const FileTraits& traits, Page& page)
    {
        page.annotations = traits.annotations;
        page.hintedByPdftoppm = page.hintedByPdftoppm || traits.trueType;
        page.cmykByFormula = traits.cmyk;
        page.leftOut = traits.leftOut;
    }

    // The file rewritten by cairo; empty without pdftocairo.
    std::string Cairo(const std::string& pdf)
    {
        if (pdf.empty() || !TestTools::HaveProgram("pdftocairo"))
            return std::string();
        const std::string out = pdf.substr(0, pdf.size() - 4) + "-cairo.pdf";
        const TestTools::Result r = TestTools::Run({"pdftocairo", "-pdf", pdf, out});
        EXPECT_TRUE(r.started && r.status == 0) << r.output;
        return out;
    }

    // A page written here, as a file; empty for an empty page.
    std::string Written(const std::string& name, const std::string& pdf)
    {
        if (pdf.empty())
            return pdf;
        Corvanta::TestSupport::WriteFile(Path(name + ".pdf"), pdf);
        return Path(name + ".pdf");
    }

    // The page of the corpus named `name`, whose suffix "-cairo" asks for
    // the page rewritten by cairo; an empty file when a program or font it
    // needs is missing.
    Page Make(const std::string& name)
    {
        const std::string suffix = "-cairo";
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            Page page = Make(name.substr(0, name.size() - suffix.size()));
            page.name = name;
            page.pdf = Cairo(page.pdf);
            if (!page.pdf.empty())
                Apply(TraitsOf(page.pdf, Path(name + "-dump.pdf")), page);
            return page;
        }
        if (name == "vertical") {
            Page page(name, Written(name, VerticalTextPdf()), 1);
            page.hintedByPdftoppm = true;
            return page;
        }
        if (name == "text-modes")
            return {name, Written(name, TextModesPdf()), 1};
        if (name == "image-features")
            return {name, Written(name, ImageFeaturesPdf()), 1};
        if (name == "clip-before-path")
            return {name, Written(name, ClipBeforePathPdf()), 1};
        if (name == "clipped-shadings")
            return {name, Ghostscript(name, kClippedShadingsProgram), 1};
        if (name == "clipped-patterns")
            return {name, Ghostscript(name, kClippedPatternsProgram), 1};
        if (name == "clipped-images")
            return {name, Ghostscript(name, kClippedImagesProgram), 1};
        if (name.rfind("strokes", 0) == 0) {
            const std::string strokes = Ghostscript("strokes", kStrokesProgram);
            if (name == "strokes")
                return {name, strokes, 1};
            const std::string turned = Rotated(strokes, std::stoi(name.substr(9)));
            return {name, turned, 1};
        }
        if (name == "graphics")
            return {name, Ghostscript("graphics", kGraphicsProgram), 1};
        // Shadings of types 1 to 3, coloured and uncoloured tiling patterns
        // and a shading pattern.
        if (name == "graphics-p2")
            return {name, Ghostscript("graphics", kGraphicsProgram), 2};
        if (name == "shadings" || name == "meshes")
            return {name, Ghostscript(name, name == "meshes" ? kMeshesProgram : kShadingsProgram), 1};
        // Page 2: a mesh of patches of steep colours.
        if (name == "meshes-p2")
            return {name, Ghostscript("meshes", kMeshesProgram), 2};
        // Cells between pixels are placed differently by the references:
        // often judged against the nearer one. Page 2 nests a pattern in
        // another's cells.
        if (name == "patterns" || name == "patterns-p2")
            return {name, Ghostscript("patterns", kPatternsProgram), name == "patterns" ? 1 : 2};
        if (name == "text")
            return {name, Ghostscript("text", kTextProgram), 1};
        if (name == "images")
            return {name, Ghostscript("images", kImagesProgram), 1};
        // The colour families, without the separation named All: its colour
        // is the library's own choice (a tint of every colorant), not the
        // tint transform the reference programs apply.
        std::string colours = ColoursProgram();
        const std::size_t all = colours.find("[/Separation /All");
        if (all != std::string::npos)
            colours.erase(all, colours.find('\n', all) + 1 - all);
        return {name, Ghostscript("colours", colours), 1};
    }

    // The CMYK render of `page` puts ink where its RGB render has colour
    // and none on the background; with `blankAllowed` the page may have
    // neither.
    void CheckCmykInk(const Page& page, bool blankAllowed = false)
    {
        SCOPED_TRACE(page.name);
        auto file = std::make_shared<IO::File>(page.pdf, false, true);
        DAL::Document document(file, nullptr, DAL::DocumentOptions());
        DAL::Page::Ptr p = document.GetPage(page.page);
        DAL::RectangleDoubles box;
        p->GetMediaBox(box);
        const unsigned w = unsigned(box.x2 - box.x1), h = unsigned(box.y2 - box.y1);
        auto content = document.GetCore()->GetContent(p->GetPageDictionary());
        DAL::Rendering::Renderer renderer(document.GetCore(), content->GetResources(), content->GetOperators(),
                                          DAL::Rendering::RenderingOptions());
        std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3), cmyk(std::size_t(w) * h * 4);
        renderer.Render(DAL::Rendering::PixArray(rgb.data(), w, h, DAL::CM_RGB, DAL::CS_SRGB, {}), box.x1, box.x2,
                        box.y1, box.y2, box.x1, box.x2, box.y1, box.y2, 0, DAL::BA_OUTWARD,
                        static_cast<DAL::Rendering::Monitor*>(nullptr), 0);
        renderer.Render(DAL::Rendering::PixArray(cmyk.data(), w, h, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, {}), box.x1,
                        box.x2, box.y1, box.y2, box.x1, box.x2, box.y1, box.y2, 0, DAL::BA_OUTWARD,
                        static_cast<DAL::Rendering::Monitor*>(nullptr), 0);
        EXPECT_EQ(renderer.GetErrorCount(), 0u);
        std::size_t inkOnWhite = 0, noInkOnColour = 0, coloured = 0;
        for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
            // Edge pixels of a tiny coverage round to white in RGB and to
            // a trace of ink in CMYK.
            const bool white = rgb[3 * i] == 255 && rgb[3 * i + 1] == 255 && rgb[3 * i + 2] == 255;
            const bool strong = rgb[3 * i] < 200 || rgb[3 * i + 1] < 200 || rgb[3 * i + 2] < 200;
            const int ink = cmyk[4 * i] + cmyk[4 * i + 1] + cmyk[4 * i + 2] + cmyk[4 * i + 3];
            if (white && ink > 4)
                ++inkOnWhite;
            if (strong) {
                ++coloured;
                if (ink < 20)
                    ++noInkOnColour;
            }
        }
        if (!blankAllowed) {
            EXPECT_GT(coloured, 0u);
        }
        EXPECT_EQ(inkOnWhite, 0u);
        EXPECT_EQ(noInkOnColour, 0u);
    }

    Corvanta::TestSupport::ScratchDir m_dir;
    bool m_havePdftoppm = false;
    bool m_haveMutool = false;
    std::string m_dodrender;
};

class RenderCompare : public RenderCompareBase, public ::testing::WithParamInterface<const char*> {};

const char* const kCorpus[] = {"strokes",          "strokes-r90",      "strokes-r180",     "strokes-r270",
                               "graphics",         "graphics-p2",      "colours",          "text",
                               "images",           "vertical",         "image-features",   "text-modes",
                               "text-cairo",       "images-cairo",     "vertical-cairo",   "image-features-cairo",
                               "text-modes-cairo", "shadings",         "shadings-cairo",   "meshes",
                               "meshes-p2",        "meshes-cairo",     "patterns",         "patterns-p2",
                               "clipped-shadings", "clip-before-path", "clipped-patterns", "clipped-images"};

TEST_P(RenderCompare, VectorPagesAgreeWithOtherRenderers)
{
    const Page page = Make(GetParam());
    if (page.pdf.empty())
        GTEST_SKIP() << "a program or font the page needs is not installed";
    Compare(page, 72, false);
    // Mesh colours are converted at the vertices and interpolated in the
    // output's space, as pdftoppm does in RGB; the gray of a reference's RGB
    // render converts after the interpolation instead, which through a
    // gamma curve differs by more than the metric allows between vertices
    // of distant hues. Gray meshes are checked in the tests of their own
    // (the clipped shadings hold meshes too).
    if (page.name.rfind("meshes", 0) != 0 && page.name != "clipped-shadings")
        Compare(page, 72, true);
    // Some pages also at twice the resolution; larger sets run through
    // bench/render-compare.
    if (page.name == "strokes" || page.name == "text" || page.name == "images" || page.name == "vertical" ||
        page.name == "image-features" || page.name == "text-modes" || page.name == "meshes" ||
        page.name == "meshes-p2" || page.name.rfind("patterns", 0) == 0)
        Compare(page, 144, false);
}

// Ink where the RGB render has colour, none on the background.
TEST_P(RenderCompare, CmykRendersPutInkWhereRgbHasColour)
{
    const Page page = Make(GetParam());
    if (page.pdf.empty())
        GTEST_SKIP() << "a program or font the page needs is not installed";
    CheckCmykInk(page);
}

INSTANTIATE_TEST_SUITE_P(RenderCorpus, RenderCompare, ::testing::ValuesIn(kCorpus),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

class DodrenderProgram : public RenderCompareBase {};

// The machine's own PDF files: their first pages in RGB and gray at 72 dpi
// (all pages through bench/render-compare --machine).
class MachineRenders : public RenderCompareBase, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineRenders, AgreeWithOtherRenderers)
{
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files in /usr/share/cups/data or /usr/share/doc";
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    const std::string pdf = GetParam();
    const FileTraits traits = TraitsOf(pdf, Path("dump.pdf"));
    auto file = std::make_shared<IO::File>(pdf, false, true);
    const std::uint32_t pages = DAL::Document(file, nullptr, DAL::DocumentOptions()).GetPageCount();
    const std::string stem = std::filesystem::path(pdf).stem();
    for (std::uint32_t n = 1; n <= std::min<std::uint32_t>(pages, 3); ++n) {
        Page page(stem + "-p" + std::to_string(n), pdf, int(n));
        Apply(traits, page);
        Compare(page, 72, false);
        Compare(page, 72, true);
        CheckCmykInk(page, true);
    }
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineRenders, ::testing::ValuesIn(MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return PathTestName(info.param); });

// A document LibreOffice exports: headings, body text in several fonts and
// sizes, a table and a list.
TEST_F(DodrenderProgram, LibreOfficeExportsAgreeWithOtherRenderers)
{
    if (!TestTools::HaveProgram("soffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    const std::string source = Path("letter.fodt");
    WriteFile(source, R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text>
<text:h text:outline-level="1">A heading exported by LibreOffice</text:h>
<text:p>The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs. 0123456789</text:p>
<text:h text:outline-level="2">A second heading</text:h>
<text:list><text:list-item><text:p>first item</text:p></text:list-item>
<text:list-item><text:p>second item</text:p></text:list-item></text:list>
<table:table><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell><text:p>cell one</text:p></table:table-cell>
<table:table-cell><text:p>cell two</text:p></table:table-cell></table:table-row></table:table>
</office:text></office:body></office:document>
)");
    const TestTools::Result r = TestTools::Soffice(Path("lo-profile"), {"--convert-to", "pdf", "--outdir", Path(""), source});
    ASSERT_SOFFICE_RAN(r, Path("lo-profile"));
    Page page("libreoffice", Path("letter.pdf"), 1);
    Apply(TraitsOf(page.pdf, Path("letter-dump.pdf")), page);
    Compare(page, 72, false);
    Compare(page, 72, true);
    CheckCmykInk(page);
}

// A slide LibreOffice exports with a shape at 40 % opacity (constant alpha)
// and one whose transparency fades from top to bottom (a luminosity soft
// mask), both over text and an opaque shape: judged as any page.
TEST_F(DodrenderProgram, LibreOfficeTransparentShapesAgreeWithOtherRenderers)
{
    if (!TestTools::HaveProgram("soffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    const std::string source = Path("slide.fodp");
    WriteFile(source, R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
<office:styles>
 <draw:opacity draw:name="Fade" draw:style="linear" draw:angle="900" draw:start="0%" draw:end="100%"/>
</office:styles>
<office:automatic-styles>
 <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="20cm" fo:page-height="15cm"/></style:page-layout>
 <style:style style:name="dp1" style:family="drawing-page"/>
 <style:style style:name="half" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#cc2222" draw:opacity="40%" draw:stroke="none"/></style:style>
 <style:style style:name="fade" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#2244cc" draw:opacity-name="Fade" draw:stroke="none"/></style:style>
 <style:style style:name="solid" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#22aa44" draw:stroke="none"/></style:style>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
<office:body><office:presentation>
 <draw:page draw:name="one" draw:style-name="dp1" draw:master-page-name="Default">
  <draw:rect draw:style-name="solid" svg:x="2cm" svg:y="2cm" svg:width="8cm" svg:height="11cm"/>
  <draw:frame svg:x="1cm" svg:y="6cm" svg:width="18cm" svg:height="2cm"><draw:text-box><text:p>Text under the shapes, seen through them</text:p></draw:text-box></draw:frame>
  <draw:rect draw:style-name="half" svg:x="5cm" svg:y="3cm" svg:width="12cm" svg:height="4cm"/>
  <draw:rect draw:style-name="fade" svg:x="5cm" svg:y="8cm" svg:width="12cm" svg:height="5cm"/>
 </draw:page>
</office:presentation></office:body></office:document>
)");
    const TestTools::Result r =
        TestTools::Soffice(Path("lo-profile"), {"--convert-to", "pdf", "--outdir", Path(""), source});
    ASSERT_SOFFICE_RAN(r, Path("lo-profile"));
    Page page("libreoffice-transparency", Path("slide.pdf"), 1);
    Apply(TraitsOf(page.pdf, Path("slide-dump.pdf")), page);
    // The transparency is what this page judges: it is drawn, not left out.
    EXPECT_EQ(page.leftOut, "soft masks, constant alpha");
    page.leftOut.clear();
    Compare(page, 72, false);
    Compare(page, 72, true);
    CheckCmykInk(page);
}

// A page with broken resources renders everything else, and dodrender
// prints each bad operator and still succeeds.

TEST_F(DodrenderProgram, ReportsBadOperatorsAndRendersTheRest)
{
    const std::string pdf = Path("broken.pdf");
    WriteFile(pdf, [] {
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << >> >>");
        b.Stream(4, "", "/Missing gs /NoSpace cs 1 0 0 rg 10 10 50 50 re f");
        b.ClassicXRef("/Size 5 /Root 1 0 R");
        return b.data;
    }());
    const TestTools::Result r = TestTools::Run({m_dodrender, pdf, Path("broken")});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("page 1: ERR_PDF_STRUCTURE operator gs at page"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("page 1: ERR_PDF_STRUCTURE operator cs at page"), std::string::npos) << r.output;
    const Image image = Read(Path("broken-1.png"));
    ASSERT_EQ(image.width, 100u);
    EXPECT_EQ(image.At(30, 70, 0), 255);
    EXPECT_EQ(image.At(30, 70, 1), 0);
    const TestTools::Result missing = TestTools::Run({m_dodrender, Path("none.pdf"), Path("none")});
    EXPECT_EQ(missing.status, 1);
}

// Command lines written for pdftoppm run unchanged: -png is taken (PNG is
// the only format) and changes nothing; an unknown option is still refused.
TEST_F(DodrenderProgram, TakesThePdftoppmFormatOption)
{
    const std::string pdf = Path("one.pdf");
    WriteFile(pdf, [] {
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 40 30] /Contents 4 0 R >>");
        b.Stream(4, "", "0 0 1 rg 0 0 20 30 re f");
        b.ClassicXRef("/Size 5 /Root 1 0 R");
        return b.data;
    }());
    const struct {
        std::vector<std::string> options;
        int status;
        const char* written;
    } cases[] = {
        {{"-png"}, 0, "png-1.png"},
        {{"-r", "144", "-png", "-singlefile"}, 0, "png.png"},
        {{"-png", "-gray"}, 0, "png-1.png"},
        {{"-jpeg"}, 2, nullptr},
        {{"-tiff"}, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.front() + " " + std::to_string(c.options.size()));
        std::filesystem::remove(Path("png-1.png"));
        std::filesystem::remove(Path("png.png"));
        std::vector<std::string> args = {m_dodrender};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(pdf);
        args.push_back(Path("png"));
        const TestTools::Result r = TestTools::Run(args);
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.status, c.status) << r.output;
        if (!c.written) {
            EXPECT_FALSE(std::filesystem::exists(Path("png-1.png")));
            continue;
        }
        const Image image = Read(Path(c.written));
        const bool large = std::find(c.options.begin(), c.options.end(), "144") != c.options.end();
        EXPECT_EQ(image.width, large ? 80u : 40u);
        EXPECT_EQ(image.height, large ? 60u : 30u);
        // The left half is painted, the right half is not.
        EXPECT_LT(image.At(2, 2, 0), 128);
        EXPECT_EQ(image.At(image.width - 2, 2, 0), 255);
    }
}

} // namespace

// Rules set as 1 x 1 stencil masks scaled thinner than a device pixel (as
// dvips and Ghostscript draw every rule): each shows as a solid line, as
// pdftoppm and mutool draw it, not as a faint one of partly covered pixels.
// Horizontal rules of 0.45 and 0.3 points and a vertical one of 0.4, at
// 72 dpi, in gray, RGB and CMYK.
TEST_F(DodrenderProgram, RulesThinnerThanAPixelShowSolid)
{
    const std::string pdf = Path("rules.pdf");
    WriteFile(pdf, [] {
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
        const std::string zero(1, '\0');
        b.Stream(4, "",
                 "0 g\nq 150 0 0 0.45 20 150.2 cm BI /IM true /W 1 /H 1 /BPC 1 ID " + zero +
                     " EI Q\nq 150 0 0 0.3 20 100 cm BI /IM true /W 1 /H 1 /BPC 1 ID " + zero +
                     " EI Q\nq 0.4 0 0 60 100.3 20 cm BI /IM true /W 1 /H 1 /BPC 1 ID " + zero + " EI Q\n");
        b.ClassicXRef("/Size 5 /Root 1 0 R");
        return b.data;
    }());
    struct Line {
        const char* what;
        bool across;
        unsigned at; // the column (or row, top first) read along
    };
    const Line lines[] = {{"0.45-pt rule", true, 50}, {"0.3-pt rule", true, 50}, {"0.4-pt upright rule", false, 150}};
    // The darkest pixel along each line's crossing, per program and model.
    const auto darkest = [](const Image& image, const Line& line, unsigned from, unsigned to) {
        std::uint8_t least = 255;
        for (unsigned i = from; i < to; ++i) {
            const unsigned x = line.across ? line.at : i, y = line.across ? i : line.at;
            least = std::min(least, image.At(x, y, 0));
        }
        return least;
    };
    for (const char* model : {"-gray", "", "-cmyk"}) {
        SCOPED_TRACE(model);
        std::vector<std::string> args = {m_dodrender, "-r", "72", "-singlefile"};
        if (*model)
            args.push_back(model);
        args.insert(args.end(), {pdf, Path("rules")});
        const TestTools::Result r = TestTools::Run(args);
        ASSERT_TRUE(r.started && r.status == 0) << r.output;
        const Image ours = Read(Path("rules.png"));
        ASSERT_EQ(ours.width, 200u);
        // Rows top first: the rules stand near rows 49, 100 and the upright
        // one at column 100.
        const std::uint8_t found[] = {darkest(ours, lines[0], 40, 60), darkest(ours, lines[1], 90, 110),
                                      darkest(ours, lines[2], 95, 106)};
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(found[i], 40) << lines[i].what;
    }
    if (!TestTools::HaveProgram("pdftoppm"))
        return;
    // pdftoppm draws them solid too.
    const TestTools::Result r =
        TestTools::Run({"pdftoppm", "-r", "72", "-gray", "-png", "-singlefile", pdf, Path("rules-poppler")});
    ASSERT_TRUE(r.started && r.status == 0) << r.output;
    const Image theirs = Read(Path("rules-poppler.png"));
    EXPECT_LE(darkest(theirs, lines[0], 40, 60), 40);
    EXPECT_LE(darkest(theirs, lines[1], 90, 110), 40);
    EXPECT_LE(darkest(theirs, lines[2], 95, 106), 40);
}
