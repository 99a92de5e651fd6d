/*
 * Holds PostScript source as C strings, one a compile-time constant and the other put together on
 * the first call because part of it depends on a profile file found at run time. Each program sets
 * a 300 by 300 point page, and drawing reaches the output when showpage ends a page: the constant
 * has three pages, the assembled text one. The text sits in raw string literals that end at the
 * first closing parenthesis followed by a double quote, so that pair must not occur inside the
 * PostScript. Nothing here runs an interpreter; a caller gets plain null-terminated text.
 */
#pragma once
// PostScript programs that Ghostscript turns into the PDF files of the
// real-file tests and of the renderer's comparisons with other renderers.

#include "support/ScratchDir.h"

#include <string>

namespace CorvantaTest {

// Paths, dashes and clipping; shadings of three types with sampled,
// exponential and stitching functions; coloured and uncoloured tiling
// patterns and a shading pattern; Separation, DeviceN with attributes,
// Indexed and CIE-based spaces; a form used twice; marked content; small
// images inline. Streams are ASCII85-encoded over Flate.
inline constexpr char kGraphicsProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
<< /ASCII85EncodePages true >> setdistillerparams
0.2 0.4 0.6 setrgbcolor 20 20 moveto 120 20 lineto 120 60 170 60 170 20 curveto closepath fill
0.1 0.2 0.3 0.4 setcmykcolor 3 setlinewidth 1 setlinecap 2 setlinejoin [6 3] 0 setdash
newpath 20 80 moveto 200 120 lineto stroke [] 0 setdash
gsave newpath 30 150 60 60 rectclip 0.5 setgray 0 0 300 300 rectfill grestore
gsave newpath 200 200 40 0 360 arc 200 200 20 0 360 arc eoclip 0 1 0 setrgbcolor 150 150 100 100 rectfill grestore
gsave 150 20 translate 20 rotate 2 1 scale 0.3 setgray 8 setmiterlimit
  0 0 moveto 20 30 lineto 40 0 lineto closepath stroke grestore
showpage
gsave 20 200 translate
<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 120 0]
   /Function << /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1]
      /Functions [ << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >>
                   << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 2 >> ] >> /Extend [true true] >>
0 0 120 60 rectclip shfill grestore
gsave 170 200 translate
<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [30 30 0 30 30 30]
   /Function << /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 8 /DataSource <00408020> >> >>
0 0 60 60 rectclip shfill grestore
gsave 20 120 translate
<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [60 0 0 60 0 0]
   /Function << /FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Size [2 2] /BitsPerSample 8
                /DataSource <ff000000ff000000ffffffff> >> >>
0 0 60 60 rectclip shfill grestore
gsave << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10
   /PaintProc { pop 0 0 1 setrgbcolor 0 0 5 5 rectfill 1 0 0 setrgbcolor 5 5 5 5 rectfill } >>
  matrix makepattern setpattern 100 120 80 60 rectfill grestore
gsave [/Pattern /DeviceRGB] setcolorspace
  << /PatternType 1 /PaintType 2 /TilingType 2 /BBox [0 0 8 8] /XStep 8 /YStep 8
     /PaintProc { pop 0 0 moveto 8 8 lineto stroke } >> matrix makepattern
  0.8 0.2 0.2 4 -1 roll setcolor 190 120 80 60 rectfill grestore
gsave << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 0 60]
     /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0.5 0 0] /N 1 >> >> >>
  matrix makepattern setpattern 20 20 260 60 rectfill grestore
showpage
[/DeviceN [/Cyan /Spot1] /DeviceCMYK { 2 copy pop 0 0 4 -1 roll 0.5 mul 3 -1 roll 0.2 mul 0 } bind
  << /Subtype /NChannel /Colorants << /Spot1 [/Separation /Spot1 /DeviceCMYK { 0 exch 0.5 mul 0 0 } bind] >>
     /Process << /ColorSpace /DeviceCMYK /Components [/Cyan /Magenta /Yellow /Black] >> >> ] setcolorspace
0.5 0.7 setcolor 10 10 50 50 rectfill
[/Separation /Gold /DeviceRGB { dup 0.8 mul exch 0.6 mul 0 } bind ] setcolorspace
0.9 setcolor 70 10 50 50 rectfill
[/Indexed /DeviceRGB 2 <ff000000ff000000ff>] setcolorspace 1 setcolor 130 10 50 50 rectfill
[/CIEBasedABC << /WhitePoint [0.9505 1 1.089]
  /MatrixLMN [0.4124 0.2126 0.0193 0.3576 0.7152 0.1192 0.1805 0.0722 0.9505]
  /DecodeLMN [{2.2 exp} bind dup dup] >>] setcolorspace
0.2 0.4 0.6 setcolor 190 10 50 50 rectfill
[/_objdef {logo} /BBox [0 0 50 50] /BP pdfmark
0 0 1 setrgbcolor 0 0 25 25 rectfill 1 0 0 setrgbcolor 25 25 25 25 rectfill
[/EP pdfmark
gsave 20 100 translate [{logo} /SP pdfmark grestore
gsave 120 100 translate 2 2 scale [{logo} /SP pdfmark grestore
[/Span << /MCID 0 /ActualText (marked) >> /BDC pdfmark
/Helvetica findfont 12 scalefont setfont 20 250 moveto (Marked text) show
[/EMC pdfmark
gsave 200 200 translate 40 40 scale 4 4 8 [4 0 0 4 0 0] {<00408020a0b0c0d0e0f01030507090ff>} image grestore
gsave 200 150 translate 30 30 scale 8 8 true [8 0 0 8 0 0] {<ff818181818181ff>} imagemask grestore
gsave 250 200 translate 30 30 scale 2 2 8 [2 0 0 2 0 0] {<ff000000ff000000ff808080>} false 3 colorimage grestore
showpage
)";

// Colours of every family set by colour operators: gray, RGB and CMYK, a
// CIE-based space Ghostscript writes as Lab, an ICC-based space with a
// profile from Ghostscript's own set (when it is installed), Separation and
// DeviceN with tint transforms and over process colorants, and Indexed.
inline const char* ColoursProgram()
{
    // The lambda runs once, on the first call, and C++ makes that initialisation thread-safe.
    // Later calls return the same text without touching the disk, so a profile installed or
    // removed during the run changes nothing.
    static const std::string text = [] {
        // Squares of 40 points stand on a grid with a step of 50, so no fill covers another. In
        // the CIE-based space the operands 50 20 -30 decode to 0.569, 0.04 and -0.15; the matrix
        // gives 0.609, 0.569 and 0.719; each is above 6/29 and so is cubed and scaled, to about
        // 0.215, 0.184 and 0.405. The literal stops short of showpage so that one more square can
        // still be added to the page.
        std::string program = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
0.5 setgray 10 10 40 40 rectfill
0.1 0.5 0.9 setrgbcolor 60 10 40 40 rectfill
0.1 0.2 0.3 0.4 setcmykcolor 110 10 40 40 rectfill 2 setlinewidth 0.7 setgray 10 10 140 40 rectstroke
[/CIEBasedABC << /RangeABC [0 100 -128 127 -128 127]
  /DecodeABC [{16 add 116 div} bind {500 div} bind {200 div} bind]
  /MatrixABC [1 1 1 1 0 0 0 0 -1]
  /DecodeLMN [{dup 6 29 div ge {dup dup mul mul} {4 29 div sub 108 841 div mul} ifelse 0.9505 mul} bind
              {dup 6 29 div ge {dup dup mul mul} {4 29 div sub 108 841 div mul} ifelse} bind
              {dup 6 29 div ge {dup dup mul mul} {4 29 div sub 108 841 div mul} ifelse 1.089 mul} bind]
  /WhitePoint [0.9505 1 1.089] >>] setcolorspace
50 20 -30 setcolor 160 10 40 40 rectfill
[/Separation /Gold /DeviceRGB { dup 0.8 mul exch 0.6 mul 0 } bind ] setcolorspace
0.9 setcolor 10 60 40 40 rectfill
[/Separation /All /DeviceCMYK { dup dup dup } bind ] setcolorspace 0.3 setcolor 60 60 40 40 rectfill
[/DeviceN [/Cyan /Black] /DeviceCMYK { 0 0 3 -1 roll } bind ] setcolorspace
0.4 0.6 setcolor 110 60 40 40 rectfill
[/DeviceN [/Spot1 /Spot2] /DeviceRGB { 2 copy mul } bind ] setcolorspace
0.5 0.7 setcolor 160 60 40 40 rectfill
[/Indexed /DeviceCMYK 1 <00000000ff80400c>] setcolorspace 1 setcolor 10 110 40 40 rectfill
)";
        // An empty result leaves the ICC-based square out and the rest of the page is still drawn,
        // so a test cannot count on that colour space being present.
        const std::string profile = Corvanta::TestSupport::ReadFile("/usr/share/color/icc/ghostscript/srgb.icc");
        if (!profile.empty()) {
            static const char digits[] = "0123456789abcdef";
            std::string hex;
            // The loop variable is unsigned because plain char may be signed, and a byte above 127
            // would then shift to a negative index into the digits. Byte 167 gives 167 >> 4 = 10
            // and 167 & 15 = 7, so "a7" is appended.
            for (unsigned char c : profile) {
                hex += digits[c >> 4];
                hex += digits[c & 15];
            }
            // The angle brackets make the digits a PostScript hex string, and the
            // ReusableStreamDecode filter turns that string into a file that can be read more than
            // once. /N 3 must agree with the three operands given to setcolor. The square takes
            // the free grid place at 60 110.
            program += "[/ICCBased << /N 3 /DataSource <" + hex +
                       "> /ReusableStreamDecode filter >>] setcolorspace\n"
                       "0.2 0.4 0.6 setcolor 60 110 40 40 rectfill\n";
        }
        // Added last in both cases, since marks made after showpage would fall on a page that is
        // never put out.
        return program + "showpage\n";
    }();
    // The pointer belongs to the static string, which is never changed after it is built, so it
    // stays valid between calls and must not be freed.
    return text.c_str();
}

} // namespace CorvantaTest
