#pragma once
// A PostScript program for Ghostscript's PDF writer whose pdfmarks give the
// file page labels (three styles, prefixes, a start number), viewer
// preferences, an output intent with its profile stream, a URI base,
// article threads over three pages, a page transition with a duration,
// viewports with a measure, separation information and page-piece data;
// its graphics give a shading pattern, a tiling pattern, an image and a
// form.

namespace CorvantaTest {

inline const char* PagesProgram()
{
    return R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[{Catalog} << /PageLabels << /Nums [0 << /S /r >> 1 << /S /D /P (A-) /St 5 >> 2 << /S /a /P (Annex ) >>] >> >> /PUT pdfmark
[{Catalog} << /ViewerPreferences << /HideToolbar true /DisplayDocTitle true /NonFullScreenPageMode /UseOutlines
   /Direction /R2L /ViewArea /ArtBox /PrintScaling /None /Duplex /DuplexFlipLongEdge /PickTrayByPDFSize false
   /PrintPageRange [1 2] /NumCopies 2 >> >> /PUT pdfmark
[/_objdef {icc} /type /stream /OBJ pdfmark
[{icc} << /N 4 >> /PUT pdfmark
[{icc} (not a real profile, kept as written) /PUT pdfmark
[{Catalog} << /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputCondition (Test press)
   /OutputConditionIdentifier (Custom) /RegistryName (http://www.color.org) /Info (A test condition)
   /DestOutputProfile {icc} >>] /URI << /Base (http://example.com/docs/) >> >> /PUT pdfmark
[/Title (First article) /Author (Someone) /Rect [20 20 140 280] /Page 1 /ARTICLE pdfmark
[/Title (First article) /Rect [160 20 280 280] /Page 2 /ARTICLE pdfmark
[/Title (Second article) /Rect [20 20 280 140] /Page 3 /ARTICLE pdfmark
[{ThisPage} << /Trans << /S /Wipe /Di 90 /D 1.5 >> /Dur 4
   /VP [<< /Type /Viewport /BBox [0 0 150 150] /Name (Map)
           /Measure << /Type /Measure /Subtype /RL /R (1 in = 1 mi) >> >>]
   /SeparationInfo << /Pages [{Page1} {Page2}] /DeviceColorant /Cyan
      /ColorSpace [/Separation /Cyan /DeviceCMYK
                   << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>] >>
   /PieceInfo << /Corvanta << /LastModified (D:20240101000000Z) /Private << /Note (page one) >> >> >> >> /PUT pdfmark
<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 300 0]
   /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> matrix makepattern setpattern
0 0 300 150 rectfill
<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10
   /PaintProc { pop 0 1 0 setrgbcolor 0 0 5 5 rectfill } >> matrix makepattern setpattern
0 150 150 150 rectfill
/Helvetica findfont 20 scalefont setfont 20 200 moveto 0 setgray (page one) show
showpage
[{ThisPage} << /Trans << /S /Dissolve /D 2 >> >> /PUT pdfmark
gsave 150 150 translate 100 100 scale 8 8 8 [8 0 0 8 0 0]
{<00102030405060708090a0b0c0d0e0f0ffeeddccbbaa99887766554433221100112233445566778899aabbccddeeff00>} image grestore
[/BBox [0 0 50 50] /_objdef {fm} /BP pdfmark 0 0 1 setrgbcolor 0 0 50 50 rectfill [/EP pdfmark
[{fm} /SP pdfmark
/Helvetica findfont 20 scalefont setfont 20 200 moveto (page two) show
showpage
/Helvetica findfont 20 scalefont setfont 20 200 moveto (page three) show
showpage
)";
}

} // namespace CorvantaTest
