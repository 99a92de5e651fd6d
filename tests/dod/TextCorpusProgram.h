#pragma once
// The PostScript programs of the text corpus that Ghostscript turns into
// PDF files in the real-file tests.

namespace CorvantaTest {

// Standard fonts (not embedded), a Type 1 font (embedded as Type 1C), a
// TrueType font, a Type 3 font, the
// document information, a second page with a note, links and an outline.
inline constexpr char kTextProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[ /Title (Corpus \(text\)) /Author <FEFF00C400DF> /Subject (Fonts) /DOCINFO pdfmark
/Helvetica findfont 14 scalefont setfont 20 270 moveto (Helvetica text) show
/Times-Roman findfont 14 scalefont setfont 20 250 moveto (Times \(roman\) text) show
/Courier-Bold findfont 12 scalefont setfont 20 230 moveto (Courier bold) show
/Symbol findfont 14 scalefont setfont 20 210 moveto (abgd) show
/NimbusRoman-Italic findfont 14 scalefont setfont 120 210 moveto (Embedded) show
/DejaVuSans findfont 14 scalefont setfont 20 190 moveto (TrueType text) show
  /Alpha glyphshow /Omega glyphshow
/T3 9 dict def T3 begin
/FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox [0 0 1000 1000] def
/Encoding 256 array def 0 1 255 {Encoding exch /.notdef put} for
Encoding 65 /sq put Encoding 66 /tri put
/BuildChar { exch begin Encoding exch get dup /sq eq
  { 1000 0 0 0 800 800 setcachedevice 0 0 moveto 800 0 lineto 800 800 lineto 0 800 lineto closepath fill }
  { 1 0 0 setrgbcolor 600 0 setcharwidth 0 0 moveto 300 800 lineto 600 0 lineto closepath fill } ifelse
  pop end } bind def
end
/MyT3 T3 definefont pop
/MyT3 findfont 20 scalefont setfont 20 160 moveto (ABBA) show
showpage
/Helvetica findfont 12 scalefont setfont 20 270 moveto (Second page) show
[ /Rect [20 20 120 60] /Contents (A note \(with parentheses\)) /Subtype /Text /Open false /ANN pdfmark
[ /Rect [20 100 120 120] /Border [0 0 1] /Action << /Subtype /URI /URI (http://example.com/) >>
  /Subtype /Link /ANN pdfmark
[ /Rect [150 100 250 120] /Page 1 /View [/XYZ 0 300 1] /Subtype /Link /ANN pdfmark
[ /Title (Page one) /Page 1 /OUT pdfmark
[ /Title (Page two) /Page 2 /OUT pdfmark
showpage
)";

// 300 glyphs of DejaVu Sans on one page, one every 9 points: more than one
// simple font holds, so cairo (pdftocairo) writes them as a composite font.
inline constexpr char kManyGlyphsProgram[] = R"(%!PS
<< /PageSize [600 600] >> setpagedevice
/DejaVuSans findfont 8 scalefont setfont
/n 0 def /x 10 def /y 580 def
/DejaVuSans findfont /CharStrings get {
  pop dup /.notdef ne n 300 lt and
  { x y moveto glyphshow /n n 1 add def /x x 9 add def x 590 gt { /x 10 def /y y 10 sub def } if }
  { pop } ifelse
} forall
showpage
)";

} // namespace CorvantaTest
