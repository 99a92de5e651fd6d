#pragma once
// PostScript programs that Ghostscript turns into the shading and pattern
// pages of the renderer's comparisons with other renderers: shfill of the
// seven shading types, shading patterns and tiling patterns.

namespace CorvantaTest {

// Axial, radial and function-based shadings: with and without Extend,
// Domains other than [0 1], sampled, exponential, stitching and calculator
// functions, a function array, BBoxes, gray, RGB and CMYK.
inline constexpr char kShadingsProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
% Axial without Extend; a Domain other than [0 1] and a sampled function
% over it.
gsave 10 220 translate 0 0 90 70 rectclip
<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 0 80 0] /Domain [2 4]
   /Function << /FunctionType 0 /Domain [2 4] /Range [0 1 0 1 0 1] /Size [3] /BitsPerSample 8
      /DataSource <ff0000 ffff00 0000ff> >> >> shfill grestore
% Axial, turned, with Extend, a stitching function over a Domain.
gsave 110 220 translate 0 0 90 70 rectclip
<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 10 70 60] /Extend [true true] /Domain [0 10]
   /Function << /FunctionType 3 /Domain [0 10] /Bounds [4] /Encode [0 1 0 1]
      /Functions [ << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 1 0] /N 1 >>
                   << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0.5 0 0.5] /N 2 >> ] >> >> shfill grestore
% Axial with a function array, only one end extended.
gsave 210 220 translate 0 0 80 70 rectclip
<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 10 0 60] /Extend [false true]
   /Function [ << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>
               << /FunctionType 2 /Domain [0 1] /C0 [0.2] /C1 [0.2] /N 1 >>
               << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> ] >> shfill grestore
% Radial, sampled function, without Extend, and two circles apart with Extend.
gsave 10 120 translate 0 0 90 90 rectclip
<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [45 45 5 45 45 40]
   /Function << /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [3] /BitsPerSample 8
      /DataSource <ff0000 00ff00 0000ff> >> >> shfill grestore
gsave 110 120 translate 0 0 90 90 rectclip
<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [30 30 5 55 55 30] /Extend [true true]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [0.1] /C1 [0.9] /N 1 >> >> shfill grestore
% Radial with a BBox; CMYK.
gsave 210 120 translate 0 0 90 90 rectclip
<< /ShadingType 3 /ColorSpace /DeviceCMYK /Coords [45 45 0 45 45 45] /BBox [10 10 70 60]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0.5 0 0] /N 1 >> >> shfill grestore
% Function-based: a calculator function over a Domain, placed by Matrix.
gsave 10 10 translate 0 0 90 90 rectclip
<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [-1 1 -1 1] /Matrix [40 0 0 40 45 45]
   /Function << /FunctionType 4 /Domain [-1 1 -1 1] /Range [0 1 0 1 0 1]
      /Function { 2 copy mul abs 3 1 roll abs exch abs } >> >> shfill grestore
% Function-based with a sampled function and a BBox.
gsave 110 10 translate 0 0 90 90 rectclip
<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [80 0 0 80 5 5] /BBox [10 10 60 80]
   /Function << /FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Size [2 2] /BitsPerSample 8
      /DataSource <ff000000ff000000ffffff00> >> >> shfill grestore
showpage
)";

// Free-form and lattice triangle meshes and Coons and tensor patch meshes,
// with colours per vertex and through functions (exponential and
// stitching), edge flags continuing triangles and patches, and BBoxes.
inline constexpr char kMeshesProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
% Free-form triangles with the flags 0 0 0 1 2, RGB.
<< /ShadingType 4 /ColorSpace /DeviceRGB
   /DataSource [0 10 200 1 0 0  0 90 200 0 1 0  0 10 280 0 0 1  1 90 280 1 1 0  2 50 295 0 1 1] >> shfill
% Free-form triangles through a function of t, with a BBox.
<< /ShadingType 4 /ColorSpace /DeviceRGB /BBox [110 200 190 260]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0.5 0] /C1 [0 0.2 0.8] /N 1 >>
   /DataSource [0 110 200 0  0 190 200 0.5  0 150 290 1  1 110 290 0.2] >> shfill
% A lattice of 3 x 3 vertices in gray.
<< /ShadingType 5 /ColorSpace /DeviceGray /VerticesPerRow 3
   /DataSource [210 200 0  250 200 0.5  290 200 1  210 240 0.5  250 250 1  290 240 0.3  210 290 1  250 290 0.2  290 290 0] >> shfill
% A lattice through a stitching function.
<< /ShadingType 5 /ColorSpace /DeviceRGB /VerticesPerRow 2
   /Function << /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1]
      /Functions [ << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0.6 1] /N 1 >>
                   << /FunctionType 2 /Domain [0 1] /C0 [0 0.6 1] /C1 [1 0 0] /N 1 >> ] >>
   /DataSource [10 110 0  90 110 0.3  10 150 0.5  90 150 0.7  10 190 1  90 190 0] >> shfill
% One Coons patch with curved sides, RGB corners.
<< /ShadingType 6 /ColorSpace /DeviceRGB
   /DataSource [0 110 110  120 140  100 170  110 190  140 200  160 180  190 190  180 160  200 130  190 110  160 120  140 100
                1 0 0  0 1 0  0 0 1  1 1 0] >> shfill
% Two Coons patches sharing an edge (flag 2), through a function.
<< /ShadingType 6 /ColorSpace /DeviceRGB
   /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0.6 0] /C1 [0.9 0 0.9] /N 1 >>
   /DataSource [0 210 110  210 130  210 160  210 190  230 190  240 190  250 190  250 160  250 130  250 110  240 110  230 110
                0 1 0.5 0.2
                2 260 190  270 190  290 190  290 160  290 130  290 110  270 110  260 110  0.9 0.4] >> shfill
% A tensor patch with inner points pulled aside, and a BBox.
<< /ShadingType 7 /ColorSpace /DeviceRGB /BBox [10 10 140 90]
   /DataSource [0 10 10  10 40  10 70  10 100  50 100  90 100  140 100  140 70  140 40  140 10  90 10  50 10
                100 20  100 80  60 80  60 20
                1 0 0  0 0 1  0 1 0  1 0 1] >> shfill
% A tensor patch in gray.
<< /ShadingType 7 /ColorSpace /DeviceGray
   /DataSource [0 160 10  160 40  160 70  160 100  200 110  240 110  290 100  280 70  290 40  290 10  240 0  200 0
                190 30  190 80  260 80  260 30
                0 0.4 1 0.7] >> shfill
showpage
% Page 2: a mesh of 6 x 6 Coons patches with bulging edges and corners of
% unrelated colours.
<< /PageSize [300 300] >> setpagedevice
/v { 11 mul 3 1 roll 5 mul exch 3 mul add add cvi 13 mod 12 div } def
<< /ShadingType 6 /ColorSpace /DeviceRGB /DataSource [
  0 1 5 { /r exch def 0 1 5 { /c exch def
    /x c 48 mul 6 add def /y r 48 mul 6 add def /b r c add 2 mod 0 eq { 7 } { -7 } ifelse def
    0  x y  x 16 add y b sub  x 32 add y b add  x 48 add y
       x 48 b add add y 16 add  x 48 b sub add y 32 add  x 48 add y 48 add
       x 32 add y 48 add b add  x 16 add y 48 add b sub  x y 48 add
       x b sub y 32 add  x b add y 16 add
    r c 0 v  c r 1 v  r c add c 2 v  r 2 c v  c 3 r v  r 4 c v
    c 5 r v  r 6 c v  c 7 r v  r 8 c v  c 9 r v  r 10 c v
  } for } for ] >> shfill
showpage
)";

// Page 1: shading patterns filling and stroking; coloured and uncoloured
// tiling patterns turned and scaled, with steps larger and smaller than
// their BBox; a pattern filled inside a form used twice. Page 2: a pattern
// whose cell paints with another pattern.
inline constexpr char kPatternsProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
% A shading pattern as fill and as stroke colour.
gsave << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 0 140 0]
     /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0.8 0] /C1 [0 0.3 1] /N 1 >> >> >>
  matrix makepattern setpattern
  10 240 130 50 rectfill 12 setlinewidth newpath 20 210 moveto 140 225 lineto stroke grestore
% A radial shading pattern placed by a turned matrix, stroking a curve.
gsave << /PatternType 2 /Shading << /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0 0 0 0 0 60]
     /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0.5 0] /C1 [1 1 1] /N 1 >> /Extend [true true] >> >>
  [0.866 0.5 -0.5 0.866 220 240] makepattern setpattern
  10 setlinewidth 1 setlinecap newpath 160 200 moveto 180 290 260 160 290 280 curveto stroke grestore
% A coloured tiling pattern, turned and scaled, its step larger than its BBox.
gsave << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 12 12] /XStep 20 /YStep 20
   /PaintProc { pop 0.8 0 0 setrgbcolor 0 0 12 12 rectfill
                0 0 0.6 setrgbcolor 2 setlinewidth 2 2 moveto 10 10 lineto stroke } >>
  [1.0876 0.5071 -0.4226 0.9063 0 0] makepattern setpattern 10 110 90 80 rectfill grestore
% A step smaller than the BBox: the cells overlap.
gsave << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 14 14] /XStep 9 /YStep 9
   /PaintProc { pop 0 0.5 0 setrgbcolor 7 7 6 0 360 arc fill } >>
  [2 0 0 2 0 0] makepattern setpattern 110 110 80 80 rectfill grestore
% An uncoloured pattern, turned, in two colours, filling and stroking.
gsave [/Pattern /DeviceRGB] setcolorspace
  << /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8
     /PaintProc { pop 0 0 4 4 rectfill 4 4 4 4 rectfill } >> [0.966 -0.259 0.259 0.966 0 0] makepattern
  dup 0.1 0.3 0.9 4 -1 roll setcolor 210 110 80 40 rectfill
  0.9 0.4 0.1 4 -1 roll setcolor 8 setlinewidth newpath 210 170 moveto 290 190 lineto stroke grestore
% A form that fills with a pattern, used twice.
[/_objdef {cellform} /BBox [0 0 40 40] /BP pdfmark
<< /PatternType 1 /PaintType 1 /TilingType 2 /BBox [0 0 5 5] /XStep 5 /YStep 5
   /PaintProc { pop 0.5 0 0.5 setrgbcolor 0 0 moveto 5 2.5 lineto 0 5 lineto fill } >>
matrix makepattern setpattern 0 0 40 40 rectfill
[/EP pdfmark
gsave 10 10 translate [{cellform} /SP pdfmark grestore
gsave 60 10 translate 2 2 scale [{cellform} /SP pdfmark grestore
showpage
% A pattern whose cell paints with another pattern.
gsave << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20
   /PaintProc { pop
     << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 5 5] /XStep 5 /YStep 5
        /PaintProc { pop 0 0.4 0.8 setrgbcolor 0 0 3 3 rectfill } >> matrix makepattern setpattern
     0 0 10 20 rectfill 0.9 0.6 0 setrgbcolor 10 0 10 10 rectfill } >>
  matrix makepattern setpattern 20 20 260 260 rectfill grestore
showpage
)";

} // namespace CorvantaTest
