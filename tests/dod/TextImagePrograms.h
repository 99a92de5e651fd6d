#pragma once
// PostScript programs that Ghostscript turns into the text and image pages
// of the renderer's comparisons with other renderers, and the objects of
// composite fonts written vertically, which no generator at hand writes.

#include <cstdio>
#include <string>
#include <vector>

namespace CorvantaTest {

// Resources naming the two fonts of CompositeFontObjects.
inline constexpr char kCompositeFontResources[] = "<< /Font << /Fh 6 0 R /Fv 8 0 R >> >>";

// Objects 6 to 11 of a one-page document: composite fonts over one embedded
// TrueType `program`, /Fh (object 6) written horizontally (Identity-H) and
// /Fv (object 8) vertically (Identity-V). Codes are two-byte glyph indices;
// both CIDFonts have `metrics` (/W entries), the vertical one also
// `verticalMetrics` (/W2, /DW2).
inline std::vector<std::string> CompositeFontObjects(const std::string& program, const std::string& metrics,
                                                     const std::string& verticalMetrics)
{
    const std::string cidFont = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo "
                                "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 10 0 R "
                                "/CIDToGIDMap /Identity /DW 1000 " +
                                metrics;
    return {
        "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H /DescendantFonts [7 0 R] >>",
        cidFont + " >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-V /DescendantFonts [9 0 R] >>",
        cidFont + " " + verticalMetrics + " >>",
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] /ItalicAngle 0 "
        "/Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 11 0 R >>",
        "stream:/Length1 " + std::to_string(program.size()) + "|" + program,
    };
}

// The two-byte code of a glyph index, as a hexadecimal string.
inline std::string GlyphCode(unsigned gid)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", gid & 0xFFFF);
    return hex;
}

// Standard fonts (embedded by Ghostscript) at several sizes, filled,
// stroked and clipping text, rotated, skewed and tiny text, and Type 3 fonts
// whose glyphs are uncoloured (setcachedevice: d1) and coloured
// (setcharwidth: d0).
inline constexpr char kTextProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
/Helvetica findfont 24 scalefont setfont 20 266 moveto (Hello, World 0123) show
/Times-Roman findfont 12 scalefont setfont 20 248 moveto (The quick brown fox jumps over the lazy dog.) show
/Courier-Bold findfont 10 scalefont setfont 20 234 moveto (Courier bold at ten points, fixed pitch.) show
/Times-Italic findfont 40 scalefont setfont 0.8 0 0 setrgbcolor 20 192 moveto (Italic) show
/Helvetica-Bold findfont 44 scalefont setfont 0 0 0.7 setrgbcolor 1 setlinewidth
150 192 moveto (Out) true charpath stroke
gsave 30 40 translate 30 rotate /Helvetica findfont 18 scalefont setfont 0 setgray 0 0 moveto (Rotated text) show
grestore
gsave 170 30 translate [1 0 0.4 1 0 0] concat /Times-Bold findfont 20 scalefont setfont 0 0.5 0 setrgbcolor
0 0 moveto (Skewed) show grestore
/Helvetica findfont 4 scalefont setfont 0 setgray 20 174 moveto (tiny text at four points, still grey) show
gsave /Helvetica-Bold findfont 50 scalefont setfont newpath 20 120 moveto (CLIP) true charpath clip
0 0.6 0.6 setrgbcolor 0 100 300 80 rectfill grestore
/MakeT3 { % name coloured
  /coloured exch def
  10 dict begin
  /FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox [0 0 1000 1000] def
  /Encoding 256 array def 0 1 255 { Encoding exch /.notdef put } for
  Encoding 65 /sq put Encoding 66 /tri put
  /CharProcs 3 dict def
  CharProcs /.notdef {} put
  CharProcs /sq { 0 0 moveto 800 0 lineto 800 800 lineto 0 800 lineto closepath fill } put
  CharProcs /tri { 0 0 moveto 800 0 lineto 400 800 lineto closepath fill } put
  /Coloured coloured def
  /BuildGlyph {
    exch begin
    Coloured { 1000 0 setcharwidth 0.9 0.5 0.1 setrgbcolor } { 1000 0 0 0 800 800 setcachedevice } ifelse
    CharProcs exch 2 copy known not { pop /.notdef } if get exec
    end
  } def
  /BuildChar { 1 index /Encoding get exch get 1 index /BuildGlyph get exec } def
  currentdict end definefont pop
} def
/Uncoloured false MakeT3 /Coloured true MakeT3
/Uncoloured findfont 24 scalefont setfont 0.2 0.3 0.9 setrgbcolor 20 80 moveto (ABAB) show
/Coloured findfont 24 scalefont setfont 0 setgray 150 80 moveto (ABBA) show
showpage
)";

// Images of 1, 2, 4 and 8 bits in gray, RGB, CMYK and Indexed spaces, a
// Decode array, an image mask, enlarged, shrunk and turned images; the
// small ones become inline images.
inline constexpr char kImagesProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
gsave 10 230 translate 60 60 scale 4 4 8 [4 0 0 -4 0 4] {<00336699ccff8040102030405060708090>} image grestore
gsave 80 230 translate 60 60 scale 8 8 1 [8 0 0 -8 0 8] {<aa55aa55aa55aa55>} image grestore
gsave 150 230 translate 60 60 scale 4 2 2 [4 0 0 -2 0 2] {<1be4>} image grestore
gsave 220 230 translate 60 60 scale 4 2 4 [4 0 0 -2 0 2] {<0f3c 96e1>} image grestore
gsave 10 160 translate 60 60 scale 2 2 8 [2 0 0 -2 0 2] {<ff000000ff000000ffffff00>} false 3 colorimage grestore
gsave 80 160 translate 60 60 scale 2 2 8 [2 0 0 -2 0 2] {<ff000000 00ff0000 0000ff00 000000ff>} false 4 colorimage
grestore
gsave 150 160 translate 60 60 scale [/Indexed /DeviceRGB 3 <ff000000ff000000ffffff00>] setcolorspace
<< /ImageType 1 /Width 2 /Height 2 /BitsPerComponent 8 /Decode [0 255] /DataSource <00010203>
   /ImageMatrix [2 0 0 -2 0 2] >> image grestore
gsave 220 160 translate 60 60 scale /DeviceGray setcolorspace
<< /ImageType 1 /Width 4 /Height 1 /BitsPerComponent 8 /Decode [1 0] /DataSource <004080ff>
   /ImageMatrix [4 0 0 -1 0 1] >> image grestore
gsave 10 90 translate 60 60 scale 0.8 0.1 0.1 setrgbcolor 8 8 true [8 0 0 -8 0 8] {<ff81bda5a5bd81ff>} imagemask
grestore
/grad 64 64 mul string def
0 1 64 64 mul 1 sub { dup dup 64 mod 4 mul exch 64 idiv 2 mul add 255 min grad 3 1 roll put } for
gsave 80 90 translate 16 16 scale 64 64 8 [64 0 0 -64 0 64] {grad} image grestore
gsave 110 90 translate 60 60 scale 64 64 8 [64 0 0 -64 0 64] {grad} image grestore
gsave 230 100 translate 30 rotate 50 50 scale 4 4 8 [4 0 0 -4 0 4] {<00336699ccff8040102030405060708090>} image
grestore
showpage
)";

} // namespace CorvantaTest
