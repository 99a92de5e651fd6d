// Multi-page conversions as LibreOffice lays them out: each page of the
// output (LibreOffice's PDF of it, page by page through pdftotext) holds the
// words of the same page of the source, and the output has the source's
// page count. Two documents of three pages: one of text lines alone, whose
// frames flavour of RTF ends every page with positioned paragraphs, and one
// whose pages each hold a table ruled with lines (a grid of the DOCX
// writer's tables); and two pages of a font sample, a grid of ruled lines
// over most of the page with a character and its code in each cell (drawn
// as lines in the DOCX, which LibreOffice must keep on their page); and
// three pages of rules each drawn as one path that runs on and turns back
// along its own line (a chain of segments on one level, written as lines
// for the same reason); and two small pages of a plot, whose axis labels
// run from near the top of the page to its foot (the writers' paragraphs
// that hold the page's bookmark, drawings, section break and the row of
// labels at the foot must fit in what the text leaves of the page); and
// two pages whose lines are drawn twice, a second layer of lines in
// another font a few points below the first, as a page with a hidden
// copy of its text or a faulty overprint has them (each line's paragraph
// keeps the little room the page gives it, or the page runs on onto the
// next); and a poster taller than 22 inches (an A2 sheet: two columns of
// text, a plot with an axis label turned upright), whose RTF page keeps
// its height and whose DOCX frames keep the drawing on the page; and a
// listing of numbered lines (the numbers set flush right in a narrow
// column before the code), whose DOCX frames keep the page's last line on
// it (and whose DOCX columns end each line without a blank of the text's
// size before its break, which wrapped every line of a full column onto
// two); and two charts of signs in a font wider than the one written, rows
// that fill their small pages across and down, and a page of lines in a
// font narrower than the one written (see below); and a small plot whose
// axis label stands at the page's foot below the drawn axes, and two pages
// whose footnotes each start with a raised mark and a link, a small page
// of tablature, a page of contents with dotted leaders, a small knitting
// chart and a listing whose lines need different width scales, two
// charts with marks drawn over their rows, a small page of chords over
// lyrics and one of rows in a narrowed font (see below); and two small
// pages of right-to-left lines in fonts that are not installed
// (ScriptLinesPdf.h): Arabic, whose letters the writers measured in a
// serif face that has none of them, at a width scale no reader's face
// keeps, and Hebrew, whose letters the RTF and ODT runs named no font for
// (a reader's font for complex scripts is one of its own, wider and
// taller): the lines wrapped and the pages ran on; and a small page of
// justified Korean lines, whose letters the RTF runs named no font for
// as double-byte letters (a reader's East Asian font is one of its own);
// and a page wider than A0 is long (a calendar's turned A0 sheet), whose
// ODT text area without margins was wider than LibreOffice lays out: it
// set the rows a few letters a line.

#include "ScriptLinesPdf.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::Similarity;
using Corvanta::TestSupport::Words;
using Corvanta::TestSupport::WordsOf;
using Corvanta::TestSupport::WriteFile;

const char* const kTextPages = "%!PS\n"
                               "/Helvetica findfont 11 scalefont setfont\n"
                               "/pg { /n exch 3 string cvs def\n"
                               "  72 740 moveto (Heading of page ) show n show\n"
                               "  72 720 moveto (Ordinary words of page ) show n show ( run across its top) show\n"
                               "  300 400 moveto (A note placed at the side of page ) show n show\n"
                               "  72 200 moveto (Closing line of page ) show n show ( near its foot) show\n"
                               "  showpage } def\n"
                               "1 pg 2 pg 3 pg\n";

const char* const kTablePages =
    "%!PS\n"
    "/Helvetica findfont 11 scalefont setfont\n"
    "/pg { /n exch 3 string cvs def\n"
    "  72 740 moveto (Heading of page ) show n show\n"
    "  72 720 moveto (Ordinary words of page ) show n show ( run across its top) show\n"
    "  0.5 setlinewidth\n"
    "  0 1 4 { /r exch def 72 680 r 20 mul sub moveto 432 0 rlineto stroke } for\n"
    "  0 1 3 { /c exch def 72 c 144 mul add 680 moveto 0 -80 rlineto stroke } for\n"
    "  0 1 3 { /r exch def 0 1 2 { /c exch def 76 c 144 mul add 666 r 20 mul sub moveto\n"
    "    (cell ) show n show (-) show r 1 add 3 string cvs show c 1 add 3 string cvs show } for } for\n"
    "  72 500 moveto (Closing line of page ) show n show ( below its table) show\n"
    "  showpage } def\n"
    "1 pg 2 pg 3 pg\n";

const char* const kFontSamplePages =
    "%!PS\n"
    "/pg { /fn exch def\n"
    "  /Helvetica-Bold findfont 16 scalefont setfont 50 760 moveto (Font sample ) show fn 40 string cvs show\n"
    "  /Helvetica findfont 9 scalefont setfont\n"
    "  50 742 moveto (The quick brown fox jumps over the lazy dog 0123456789) show\n"
    "  0.5 setlinewidth\n"
    "  0 1 16 { /c exch def 60 c 30 mul add 60 moveto 0 644 rlineto stroke } for\n"
    "  0 1 14 { /r exch def 60 60 r 46 mul add moveto 480 0 rlineto stroke } for\n"
    "  fn findfont 18 scalefont setfont\n"
    "  0 1 13 { /r exch def 0 1 15 { /c exch def /code r 16 mul c add 32 add def\n"
    "    60 c 30 mul add 8 add 704 r 1 add 46 mul sub 14 add moveto ( ) dup 0 code put show } for } for\n"
    "  /Helvetica findfont 6 scalefont setfont\n"
    "  0 1 13 { /r exch def 0 1 15 { /c exch def /code r 16 mul c add 32 add def\n"
    "    60 c 30 mul add 3 add 704 r 46 mul sub 8 sub moveto code 3 string cvs show } for } for\n"
    "  showpage } def\n"
    "<< /PageSize [595 842] >> setpagedevice /Helvetica pg /Times-Roman pg\n";

const char* const kLevelChainPages =
    "%!PS\n"
    "/Helvetica findfont 11 scalefont setfont\n"
    "/pg { /n exch 3 string cvs def\n"
    "  72 740 moveto (Heading of page ) show n show\n"
    "  72 720 moveto (Ordinary words of page ) show n show ( above its rules) show\n"
    "  0.5 setlinewidth\n"
    "  0 1 33 { /r exch def 72 700 r 20 mul sub moveto 300 0 rlineto -150 0 rlineto stroke } for\n"
    "  0 1 3 { /c exch def 500 c 10 mul add 700 moveto 0 -660 rlineto 0 300 rlineto stroke } for\n"
    "  72 60 moveto (Closing line of page ) show n show ( below its rules) show\n"
    "  showpage } def\n"
    "1 pg 2 pg 3 pg\n";

const char* const kSmallPlotPages =
    "%!PS\n"
    "<< /PageSize [284 278] >> setpagedevice\n"
    "/pg { /Helvetica findfont 12 scalefont setfont\n"
    "  0 1 10 { /i exch def 2 26 i 23 mul add moveto 0.5 i 0.1 mul add 4 string cvs show } for\n"
    "  0 1 10 { /i exch def 24 i 24 mul add 6 moveto i 0.1 mul 4 string cvs show } for\n"
    "  0.5 setlinewidth\n"
    "  30 24 moveto 280 24 lineto stroke 30 24 moveto 30 270 lineto stroke\n"
    "  30 24 moveto 0 1 50 { /i exch def 30 i 5 mul add 24 i i mul 0.09 mul add lineto } for stroke\n"
    "  274 262 4 0 360 arc fill\n"
    "  showpage } def\n"
    "pg pg\n";

const char* const kOverlappingLinePages =
    "%!PS\n"
    "<< /PageSize [595 842] >> setpagedevice\n"
    "/pg { /Helvetica findfont 11 scalefont setfont\n"
    "  0 1 55 { /i exch def 72 800 i 13 mul sub moveto (First layer of overlapping text line ) show\n"
    "    i 3 string cvs show } for\n"
    "  /Times-Roman findfont 12 scalefont setfont\n"
    "  0 1 55 { /i exch def 80 795 i 13 mul sub moveto (Second layer drawn over the first one) show } for\n"
    "  showpage } def\n"
    "pg pg\n";

const char* const kPosterPage =
    "%!PS\n"
    "<< /PageSize [1190 1684] >> setpagedevice\n"
    "/Helvetica-Bold findfont 60 scalefont setfont 200 1560 moveto (A Poster Title Across The Page) show\n"
    "/Helvetica findfont 24 scalefont setfont\n"
    "0 1 40 { /i exch def 60 1460 i 30 mul sub moveto (Left column text of the poster, line ) show\n"
    "  i 3 string cvs show } for\n"
    "0 1 20 { /i exch def 640 1460 i 30 mul sub moveto (Right column text above the plot, line ) show\n"
    "  i 3 string cvs show } for\n"
    "1 setlinewidth 700 300 moveto 1100 300 lineto stroke 700 300 moveto 700 800 lineto stroke\n"
    "700 300 moveto 0 1 40 { /i exch def 700 i 10 mul add 300 i i mul 0.3 mul add lineto } for stroke\n"
    "gsave 670 400 translate 90 rotate 0 0 moveto (Turned axis label of the plot) show grestore\n"
    "0 1 4 { /i exch def 690 i 100 mul add 270 moveto i 3 string cvs show } for\n"
    "0 1 5 { /i exch def 60 200 i 30 mul sub moveto (Closing lines at the foot of the poster ) show\n"
    "  i 3 string cvs show } for\n"
    "showpage\n";

const char* const kNumberedListingPage =
    "%!PS\n"
    "<< /PageSize [595 842] >> setpagedevice\n"
    "1 1 40 { /i exch def /y 780 i 11 mul sub def /n i 3 string cvs def\n"
    "  /Helvetica findfont 7 scalefont setfont 152.7 y moveto n dup stringwidth pop neg 0 rmoveto show\n"
    "  /Courier findfont 9 scalefont setfont 155.4 y moveto\n"
    "  (\\\\newenvironment{alltt}{\\\\trivlist \\\\item\\\\relax\\\\obeylines line ) show n show (}) show } for\n"
    "/Helvetica findfont 10 scalefont setfont 72 300 moveto\n"
    "(A closing paragraph of ordinary text below the listing, which runs across the page.) show\n"
    "showpage\n";

// Two small pages of a chart set in a font far wider than the one the
// writers name for it (each sign some 12 points wide), rows of signs from
// the page's left edge nearly to its right, with a row number touching the
// signs of every other row, and rules drawn across and down the chart: the
// letter-spaced blank that ended each row before its line break wrapped
// onto a line of its own in RTF, and the frames were wider than the page.
const char* const kWideSignChartPages =
    "%!PS\n"
    "/pg { << /PageSize [180 112] >> setpagedevice\n"
    "  0.7 0 0 setrgbcolor 1.2 setlinewidth\n"
    "  0 110.5 moveto 168 0 rlineto stroke 0 1.5 moveto 168 0 rlineto stroke\n"
    "  59.8 0 moveto 0 112 rlineto stroke 155.5 0 moveto 0 112 rlineto stroke\n"
    "  0 setgray\n"
    "  0 1 8 { /r exch def /y 104 r 12 mul sub def\n"
    "    /Helvetica findfont [25.5 0 0 10 0 0] makefont setfont\n"
    "    0.1 y moveto r 2 mod 0 eq { (=--====----===) } { (===----====--=) } ifelse show\n"
    "    r 2 mod 0 eq { /Helvetica findfont 10 scalefont setfont (\\(8) show } if } for\n"
    "  showpage } def\n"
    "pg pg\n";

// The same chart with its row numbers set apart, near the page's right
// edge: the paragraph's right indent left its widest row no room for the
// reader's own widths, so the number wrapped onto a line of its own.
const char* const kNumberedChartPages =
    "%!PS\n"
    "/pg { << /PageSize [180 112] >> setpagedevice\n"
    "  /Helvetica findfont [20.5 0 0 10 0 0] makefont setfont\n"
    "  0 1 8 { /r exch def /y 104 r 12 mul sub def\n"
    "    0.5 y moveto r 2 mod 0 eq { (=--====----==) } { (===----====--) } ifelse show\n"
    "    r 2 mod 0 eq { /Helvetica findfont 10 scalefont setfont 168 y moveto (8) show\n"
    "      /Helvetica findfont [20.5 0 0 10 0 0] makefont setfont } if } for\n"
    "  showpage } def\n"
    "pg pg\n";

// A page of lines in a narrowed Helvetica that fill the page down to its
// foot: the writers' Arial is wider, so each run needs its width scale and
// its letter spacing (the ODT writer wrote the scale alone, every line
// wrapped its last word and the page ran on onto a second one).
const char* const kNarrowLinesPage =
    "%!PS\n"
    "<< /PageSize [595 842] >> setpagedevice\n"
    "/Helvetica findfont [9.6 0 0 12 0 0] makefont setfont\n"
    "0 1 50 { /i exch def 72 780 i 14.5 mul sub moveto\n"
    "  (Dies hier ist ein Blindtext zum Testen von Textausgaben, wer ihn liest ist selbst schuld daran) show } for\n"
    "showpage\n";

// A small page of a plot whose axis label "x" stands at the page's very
// foot, below the row of tick labels, with the axes and ticks drawn: the
// label is a frame at the foot in RTF, and the drawings written after it
// went with the frame onto a page of their own; in ODT the white space
// written around the page picture's frame was a blank of the first line,
// the narrow column of tick labels wrapped, and the foot ran on.
const char* const kPlotFootPage =
    "%!PS\n"
    "<< /PageSize [300.86 200.64] >> setpagedevice\n"
    "/Helvetica findfont 11.5 scalefont setfont\n"
    "0 1 10 { /i exch def /s 100 i 10 mul sub 3 string cvs def\n"
    "  29.1 s stringwidth pop sub 192.0 i 17.16 mul sub moveto s show } for\n"
    "0 1 10 { /i exch def /s i 10 mul 50 sub 3 string cvs def\n"
    "  33.65 i 26.05 mul add s stringwidth pop 2 div sub 11.9 moveto s show } for\n"
    "/Helvetica-Oblique findfont 11.5 scalefont setfont\n"
    "1 108 moveto (y) show 160.5 0.5 moveto (x) show\n"
    "0.4 setlinewidth 33.5 24 moveto 33.5 200 lineto stroke 33.5 24 moveto 300 24 lineto stroke\n"
    "0 1 10 { /i exch def 33.5 24 i 17.16 mul add moveto 5.7 0 rlineto stroke } for\n"
    "0 1 10 { /i exch def 33.5 i 26.05 mul add 24 moveto 0 2.85 rlineto stroke } for\n"
    "showpage\n";

// Two pages of lines, each with two footnotes at its foot, a raised mark
// followed by a link, and the page number below them: the raised run that
// stood before the link was still in force after the link's field ended,
// at the end of the paragraph, and LibreOffice joined the footnotes to the
// page number's paragraph, set in a narrow column of its indent that ran
// on onto the next page.
const char* const kFootnoteLinkPages =
    "%!PS\n"
    "<< /PageSize [595 842] >> setpagedevice\n"
    "/pg { /n exch 3 string cvs def\n"
    "  /Helvetica findfont 11 scalefont setfont\n"
    "  0 1 30 { /i exch def 72 760 i 18 mul sub moveto\n"
    "    (Ordinary words of a line of the page set across its width, line ) show i 3 string cvs show } for\n"
    "  0.4 setlinewidth 72 150 moveto 200 150 lineto stroke\n"
    "  /Helvetica findfont 6 scalefont setfont 66 143 moveto (1) show\n"
    "  /Courier findfont 9 scalefont setfont 69.5 140 moveto (https://github.com/derric/cleanthesis/issues) show\n"
    "  /Helvetica findfont 6 scalefont setfont 66 131 moveto (2) show\n"
    "  /Courier findfont 9 scalefont setfont 69.5 128 moveto (https://github.com/derric/cleanthesis) show\n"
    "  /Helvetica findfont 11 scalefont setfont 295 90 moveto n show\n"
    "  showpage } def\n"
    "1 pg 2 pg\n";

// A small page of tablature: rows of numbers 7.5 points apart, with a
// letter twice their size beside them at the left that spans two rows (as
// a score's "T", "A", "B" do), the rows filling the page down to its foot:
// each row of a letter took the line height of the letter's size, the
// rows below went lower each time, and the last ones ran onto a second
// page.
const char* const kTablaturePage =
    "%!PS\n"
    "<< /PageSize [400 100] >> setpagedevice\n"
    "/row { /y exch def /cells exch def\n"
    "  /Helvetica-Bold findfont 8.5 scalefont setfont\n"
    "  0 1 cells length 1 sub { /i exch def cells i get dup length 0 gt {\n"
    "    60 i 30 mul add y moveto show } { pop } ifelse } for } def\n"
    "/big { /Helvetica-Bold findfont 13.5 scalefont setfont 40 exch moveto show } def\n"
    "/Helvetica findfont 11 scalefont setfont 2 80 moveto (Guitar) show\n"
    "[(0) () (3) () () () (1) () () (12)] 62 row\n"
    "(T) 50 big [() (2) () (3) (0) (5) () (8) (7) (12)] 54.5 row\n"
    "[() () (4) () () (2) (7) () (7) ()] 47 row\n"
    "(A) 35 big [(2) () () () (6) () () (2) () ()] 39.5 row\n"
    "(B) 20 big [() (7) () () () (3) () () (1) ()] 32 row\n"
    "[(0) () () (0) () () (5) () () (12)] 24.5 row\n"
    "[() (4) () () (9) () () (1) () ()] 17 row\n"
    "[(3) () () (2) () () (0) () () (12)] 9.5 row\n"
    "0.4 setlinewidth 0 1 5 { /i exch def 50 8 i 7.5 mul add moveto 390 8 i 7.5 mul add lineto stroke } for\n"
    "showpage\n";

// A page of contents whose entries name a macro in a typewriter font after
// a word in the text font, each with a dotted leader to its page number:
// the entry is cut into two at the font change, and the leader's end
// stayed with the first part as well as with the second, so that each
// entry had two dotted tabs, wrapped onto a second line, and the page ran
// on onto the next.
const char* const kContentsLeadersPage =
    "%!PS\n"
    "<< /PageSize [595 842] >> setpagedevice\n"
    "/R { /Times-Roman findfont 10 scalefont setfont } def\n"
    "/B { /Times-Bold findfont 10 scalefont setfont } def\n"
    "/C { /Courier findfont 10 scalefont setfont } def\n"
    "/dots { /yy exch def R /x exch def { x 485 gt { exit } if x yy moveto (.) show /x x 7.75 add def } loop } def\n"
    "/sec { /p exch def /t exch def /n exch def /y exch def\n"
    "  B 144.7 y moveto n show 159.7 y moveto t show 492.7 y moveto p show } def\n"
    "/ent { /p exch def /y exch def /pr exch def /n exch def R 159.7 y moveto n show 182.6 y moveto pr\n"
    "  currentpoint pop 6 add 7.75 div ceiling 7.75 mul y dots R 493.4 y moveto p show } def\n"
    "/y 760 def\n"
    "1 1 5 { /s exch def\n"
    "  y (1) (A section heading of the contents) (1) sec /y y 12 sub def\n"
    "  (1.1) { R (Macro ) show C (\\\\pdfcolfoot@switch) show } y (2) ent /y y 12 sub def\n"
    "  (1.2) { R (Macro ) show C (\\\\pdfcolfoot@current) show } y (2) ent /y y 12 sub def\n"
    "  (1.3) { R (Identification) show } y (3) ent /y y 12 sub def\n"
    "  (1.4) { R (Patch ) show C (\\\\@makefntext) show } y (3) ent /y y 12 sub def\n"
    "  (1.5) { R (Patch ) show C (\\\\@makecol) show } y (3) ent /y y 12 sub def\n"
    "  (1.6) { R (Load package ) show C (pdfcol) show } y (4) ent /y y 12 sub def\n"
    "  (1.7) { R (Color stack for footnotes) show } y (4) ent /y y 12 sub def\n"
    "  (1.8) { R (Refresh file name databases) show } y (5) ent /y y 12 sub def\n"
    "  (1.9) { R (Macro ) show C (\\\\pdfcolfoot@set) show } y (5) ent /y y 22 sub def\n"
    "} for\n"
    "showpage\n";

// A small page of a knitting chart: rows of signs in a font far wider
// than the one written (each sign a 16-point cell), the row's first sign a
// token of its own and its number beside the chart, from the page's top to
// its foot, over a drawing: the blank between two tokens of a row took the
// letter spacing of the stretched run before it and wrapped the row; the
// foot's rows, frames of one token each, were as wide as the rest of
// their row and were set below one another, and the paragraph that anchors
// them (the page's drawing) went round them onto a second page; in ODT a
// blank before each line break wrapped onto an empty line of its own.
const char* const kKnitChartPage =
    "%!PS\n"
    "<< /PageSize [263 203] >> setpagedevice\n"
    "/cell { /Courier findfont [27 0 0 10 0 0] makefont setfont } def\n"
    "/rows [(---------------) (-=--=--=--=--=-) (=--=--=-=--=--=) (--=--=---=--=--) (-=--=--=--=--=-)\n"
    "  (=--=--=-=--=--=) (--=--=---=--=--) (-=--=--=--=--=-) (=--=--=-=--=--=) (-=--=--=--=--=-)\n"
    "  (--=--=---=--=--) (=--=--=-=--=--=) (-=--=--=--=--=-) (--=--=---=--=--) (=--=--=-=--=--=)\n"
    "  (-=--=--=--=--=-) (---------------)] def\n"
    "0.6 0.9 0.6 setrgbcolor 20 40 220 120 rectfill 1 1 0 setrgbcolor 20 90 220 20 rectfill\n"
    "0 1 16 { /i exch def /y 195 i 11.96 mul sub def /r rows i get def\n"
    "  0 setgray cell 0.15 y moveto r 0 1 getinterval show 17.58 y moveto r 1 14 getinterval show\n"
    "  0.6 0 0 setrgbcolor /Times-Roman findfont 10 scalefont setfont\n"
    "  246.1 y moveto ({) show 17 i sub 3 string cvs show } for\n"
    "showpage\n";

// A listing of numbered lines whose first line is set in a widened font
// and the others in the ordinary one, long enough to fill their column:
// the ODT column writer gave a run a new width scale only when its font
// changed, so every later line kept the first one's widening, wrapped, and
// the page ran on onto a second one.
const char* const kColumnScalesPage =
    "%!PS\n"
    "<< /PageSize [595 842] >> setpagedevice\n"
    "/wide { /Helvetica findfont [12 0 0 9 0 0] makefont setfont } def\n"
    "/plain { /Helvetica findfont 9 scalefont setfont } def\n"
    "/num { /Helvetica findfont 7 scalefont setfont } def\n"
    "1 1 60 { /i exch def /y 790 i 12.5 mul sub def /n i 3 string cvs def\n"
    "  num 152.7 y moveto n dup stringwidth pop neg 0 rmoveto show\n"
    "  160 y moveto i 4 mod 1 eq { wide (\\\\fi\\\\iffi\\\\fi) show }\n"
    "  { plain (\\\\leavevmode \\\\null \\\\@@par\\\\penalty\\\\interlinepenalty\\\\everypar "
    "\\\\expandafter{\\\\the\\\\everypar \\\\unpenalty}) show } ifelse } for\n"
    "showpage\n";

// Two small pages of charts whose rows carry marks drawn over their signs:
// a small figure set into the middle of every other row, and a grey layer
// of signs drawn a little off the row's own over the rows between. The
// first page's rows start at two places in turn and run from the page's
// top to its foot (written as paragraphs), the second's all start at one
// place (written as a layout table). Each mark was written on in its line
// after the signs it stands over, and every such line ran on past the
// page's edge and wrapped; and in RTF the foot's rows of the first page,
// positioned paragraphs just before its section break, went onto the next
// page.
const char* const kDrawnOverMarkPages =
    "%!PS\n"
    "/cell { /Courier findfont [27 0 0 10 0 0] makefont setfont } def\n"
    "/label { 0.6 0 0 setrgbcolor /Times-Roman findfont 10 scalefont setfont } def\n"
    "/mark { 0 setgray /Times-Roman findfont 7 scalefont setfont } def\n"
    "/grey { 0.5 setgray /Times-Roman findfont [27 0 0 10 0 0] makefont setfont\n"
    "  [2 3 4 5 7 8 9 10] { 16.2 mul 4 add y moveto (,) show } forall } def\n"
    "<< /PageSize [262 194] >> setpagedevice\n"
    "0 1 15 { /i exch def /y 185 i 12 mul sub def /j i 2 mod def\n"
    "  0 setgray cell 2 j 16.2 mul add y moveto j 0 eq { (==,,,,-,,,,==) } { (=,,,,-,,,,=) } ifelse show\n"
    "  label 214 y moveto ({) show 20 i sub 3 string cvs show ( \\(71 sts\\)) show\n"
    "  j 0 eq { mark 107 y 2 add moveto (3) show } { grey } ifelse } for\n"
    "showpage\n"
    "<< /PageSize [300 100] >> setpagedevice\n"
    "0 1 7 { /i exch def /y 90 i 12 mul sub def\n"
    "  0 setgray cell 2 y moveto (==,,,,-,,,,==) show\n"
    "  label 270 y moveto ({) show 20 i sub 3 string cvs show\n"
    "  i 2 mod 0 eq { mark 130 y 2 add moveto (3) show } { grey } ifelse } for\n"
    "showpage\n";

// A small page of a song: rows of chords set over the lyrics, written as
// the rows of a layout table, the last lyrics reaching to within a point
// of the page's foot: each row took its line height below the row's
// bottom (not its baseline), the rows went lower by their descent, and
// the last one ran onto a second page.
const char* const kChordRowsPage =
    "%!PS\n"
    "<< /PageSize [131 117] >> setpagedevice 0 -2.4 translate\n"
    "/R { /Times-Roman findfont 10 scalefont setfont } def\n"
    "/S { /Times-Roman findfont 7 scalefont setfont } def\n"
    "/Times-Bold findfont 10 scalefont setfont 1 109 moveto (Imagine \\(John Lennon\\)) show\n"
    "/Times-Italic findfont 10 scalefont setfont 1 93 moveto (Intro, x 2) show\n"
    "S 1 83 moveto (C   Cmaj7   F) show\n"
    "/row { /y exch def /w exch def\n"
    "  S 1 y 8 add moveto (C) show w 0 get y 8 add moveto (Cmaj7) show w 2 get y 8 add moveto (F) show\n"
    "  R 1 y moveto w 3 get show w 0 get y moveto w 1 get show w 2 get y moveto w 4 get show } def\n"
    "[71 (no) 101 (Imagine there's) (heaven)] 59.5 row\n"
    "[49.3 (you) 79.3 (It's easy if) (try)] 40 row\n"
    "[35.5 (below) 63.6 (No hell) (us)] 20.5 row\n"
    "[44.3 (only) 74.3 (Above us) (sky)] 4.5 row\n"
    "showpage\n";

// A small page of rows set as a layout table in a font narrower than the
// one written, the last word of each row reaching the page's right edge:
// the ODT rows took the width scale alone (and the first run's text style
// for every later run), the last word wrapped and the page ran on.
const char* const kNarrowRowsPage =
    "%!PS\n"
    "<< /PageSize [131 117] >> setpagedevice\n"
    "/N { /Helvetica findfont [9 0 0 10 0 0] makefont setfont } def\n"
    "0 1 7 { /i exch def /y 106 i 14 mul sub def\n"
    "  N 1 y moveto (Imagine) show 38.8 y moveto (there's) show 71 y moveto (no) show 101.6 y moveto (heaven) show } for\n"
    "showpage\n";

// Rows of three entries on a page 3400 points wide.
const char* const kWidePage = "%!PS\n"
                              "<< /PageSize [3400 300] >> setpagedevice\n"
                              "/Helvetica findfont 30 scalefont setfont\n"
                              "0 1 3 { /r exch def 0 1 2 { /c exch def 60 c 500 mul add 240 r 60 mul sub moveto\n"
                              "  (Month ) show c r 3 mul add 1 add 3 string cvs show ( days) show } for } for\n"
                              "showpage\n";

Words PageWords(const std::string& pdf, unsigned page)
{
    return WordsOf(TestTools::Run({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), "-enc",
                                   "UTF-8", pdf, "-"},
                                  TestTools::ErrorOutput::Passed)
                       .output);
}

TEST(PagesStayOnTheirPagesPeers, EveryPageReadsAsItsSourcePage)
{
    const std::string missing = TestTools::MissingProgram({"gs", "pdftotext", "pdfinfo", "soffice", "timeout"});
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    struct Case {
        const char* name;
        const char* ps;
        std::vector<std::pair<std::string, std::string>> outputs; // format, file name
        unsigned pages = 3;
        // The cells of a grid are read in a grouping of their own by each
        // reader (a row of codes is one word or sixteen): only the page
        // count is compared.
        bool countOnly = false;
        // The source's bytes, written by the test instead of the
        // PostScript through Ghostscript.
        std::string (*pdfBytes)() = nullptr;
    } cases[] = {
        // File names differ before their extension: LibreOffice names its
        // PDF after that part alone.
        {"text", kTextPages, {{"rtf-frames", "text-rtf-frames.rtf"}, {"docx-frames", "text-docx-frames.docx"}}},
        {"tables",
         kTablePages,
         {{"docx", "tables-docx.docx"},
          {"docx-frames", "tables-docx-frames.docx"},
          {"rtf-frames", "tables-rtf-frames.rtf"}}},
        {"font-sample",
         kFontSamplePages,
         {{"docx", "font-sample-docx.docx"}, {"docx-frames", "font-sample-docx-frames.docx"}},
         2,
         true},
        {"level-chains",
         kLevelChainPages,
         {{"docx", "level-chains-docx.docx"}, {"docx-frames", "level-chains-docx-frames.docx"}}},
        {"small-plot",
         kSmallPlotPages,
         {{"docx", "small-plot-docx.docx"},
          {"docx-frames", "small-plot-docx-frames.docx"},
          {"odt", "small-plot-odt.odt"},
          {"rtf", "small-plot-rtf.rtf"},
          {"rtf-frames", "small-plot-rtf-frames.rtf"}},
         2},
        // pdftotext reads the source's layers into one another; the
        // output keeps both: only the page count is compared.
        {"overlapping-lines",
         kOverlappingLinePages,
         {{"docx", "overlapping-lines-docx.docx"},
          {"odt", "overlapping-lines-odt.odt"},
          {"rtf", "overlapping-lines-rtf.rtf"}},
         2,
         true},
        {"poster", kPosterPage, {{"rtf", "poster-rtf.rtf"}}, 1},
        // Frames, and a listing's numbers beside its lines, are read in an
        // order of their own by each reader: only the page count is
        // compared.
        {"poster-frames", kPosterPage, {{"docx-frames", "poster-frames-docx-frames.docx"}}, 1, true},
        {"numbered-listing",
         kNumberedListingPage,
         {{"docx", "numbered-listing-docx.docx"},
          {"docx-frames", "numbered-listing-docx-frames.docx"},
          {"rtf", "numbered-listing-rtf.rtf"}},
         1,
         true},
        // Each reader splits the letter-spaced signs into words of its
        // own: only the page count is compared.
        {"wide-sign-chart",
         kWideSignChartPages,
         {{"docx", "wide-sign-chart-docx.docx"},
          {"docx-frames", "wide-sign-chart-docx-frames.docx"},
          {"odt", "wide-sign-chart-odt.odt"},
          {"rtf", "wide-sign-chart-rtf.rtf"},
          {"rtf-frames", "wide-sign-chart-rtf-frames.rtf"}},
         2,
         true},
        {"narrow-lines",
         kNarrowLinesPage,
         {{"docx", "narrow-lines-docx.docx"}, {"odt", "narrow-lines-odt.odt"}, {"rtf", "narrow-lines-rtf.rtf"}},
         1},
        {"numbered-chart",
         kNumberedChartPages,
         {{"docx", "numbered-chart-docx.docx"},
          {"docx-frames", "numbered-chart-docx-frames.docx"},
          {"odt", "numbered-chart-odt.odt"},
          {"rtf", "numbered-chart-rtf.rtf"},
          {"rtf-frames", "numbered-chart-rtf-frames.rtf"}},
         2,
         true},
        {"plot-foot",
         kPlotFootPage,
         {{"docx", "plot-foot-docx.docx"},
          {"docx-frames", "plot-foot-docx-frames.docx"},
          {"odt", "plot-foot-odt.odt"},
          {"rtf", "plot-foot-rtf.rtf"},
          {"rtf-frames", "plot-foot-rtf-frames.rtf"}},
         1},
        {"footnote-links",
         kFootnoteLinkPages,
         {{"docx", "footnote-links-docx.docx"},
          {"docx-frames", "footnote-links-docx-frames.docx"},
          {"odt", "footnote-links-odt.odt"},
          {"rtf", "footnote-links-rtf.rtf"},
          {"rtf-frames", "footnote-links-rtf-frames.rtf"}},
         2},
        {"tablature",
         kTablaturePage,
         {{"docx", "tablature-docx.docx"},
          {"docx-frames", "tablature-docx-frames.docx"},
          {"odt", "tablature-odt.odt"},
          {"rtf", "tablature-rtf.rtf"},
          {"rtf-frames", "tablature-rtf-frames.rtf"}},
         1},
        // The listing's numbers beside its lines are read in an order of
        // their own by each reader: only the page count is compared.
        {"column-scales",
         kColumnScalesPage,
         {{"docx", "column-scales-docx.docx"},
          {"docx-frames", "column-scales-docx-frames.docx"},
          {"odt", "column-scales-odt.odt"},
          {"rtf", "column-scales-rtf.rtf"},
          {"rtf-frames", "column-scales-rtf-frames.rtf"}},
         1,
         true},
        // Each reader splits the chart's signs into words of its own: only
        // the page count is compared.
        {"knit-chart",
         kKnitChartPage,
         {{"docx", "knit-chart-docx.docx"},
          {"docx-frames", "knit-chart-docx-frames.docx"},
          {"odt", "knit-chart-odt.odt"},
          {"rtf", "knit-chart-rtf.rtf"},
          {"rtf-frames", "knit-chart-rtf-frames.rtf"}},
         1,
         true},
        // Each reader splits the chart's signs into words of its own: only
        // the page count is compared.
        {"drawn-over-marks",
         kDrawnOverMarkPages,
         {{"docx", "drawn-over-marks-docx.docx"},
          {"docx-frames", "drawn-over-marks-docx-frames.docx"},
          {"odt", "drawn-over-marks-odt.odt"},
          {"rtf", "drawn-over-marks-rtf.rtf"},
          {"rtf-frames", "drawn-over-marks-rtf-frames.rtf"}},
         2,
         true},
        // A chord set over a word of the lyrics is read before or after
        // it by each reader: only the page count is compared.
        {"chord-rows",
         kChordRowsPage,
         {{"docx", "chord-rows-docx.docx"},
          {"docx-frames", "chord-rows-docx-frames.docx"},
          {"odt", "chord-rows-odt.odt"},
          {"rtf", "chord-rows-rtf.rtf"},
          {"rtf-frames", "chord-rows-rtf-frames.rtf"}},
         1,
         true},
        {"narrow-rows",
         kNarrowRowsPage,
         {{"docx", "narrow-rows-docx.docx"},
          {"docx-frames", "narrow-rows-docx-frames.docx"},
          {"odt", "narrow-rows-odt.odt"},
          {"rtf", "narrow-rows-rtf.rtf"},
          {"rtf-frames", "narrow-rows-rtf-frames.rtf"}},
         1},
        // A dotted leader is one word of dots as the writers' tabs draw
        // it, a word per dot in the source: only the page count is
        // compared.
        {"contents-leaders",
         kContentsLeadersPage,
         {{"docx", "contents-leaders-docx.docx"},
          {"docx-frames", "contents-leaders-docx-frames.docx"},
          {"odt", "contents-leaders-odt.odt"},
          {"rtf", "contents-leaders-rtf.rtf"},
          {"rtf-frames", "contents-leaders-rtf-frames.rtf"}},
         1,
         true},
        // Each reader orders the right-to-left words in a way of its own:
        // only the page count is compared.
        {"arabic-lines",
         "",
         {{"docx", "arabic-lines-docx.docx"},
          {"docx-frames", "arabic-lines-docx-frames.docx"},
          {"odt", "arabic-lines-odt.odt"},
          {"rtf", "arabic-lines-rtf.rtf"},
          {"rtf-frames", "arabic-lines-rtf-frames.rtf"}},
         1,
         true,
         ScriptLinesTest::ArabicLinesPdf},
        {"hebrew-lines",
         "",
         {{"docx", "hebrew-lines-docx.docx"},
          {"docx-frames", "hebrew-lines-docx-frames.docx"},
          {"odt", "hebrew-lines-odt.odt"},
          {"rtf", "hebrew-lines-rtf.rtf"},
          {"rtf-frames", "hebrew-lines-rtf-frames.rtf"}},
         1,
         true,
         ScriptLinesTest::HebrewLinesPdf},
        {"hangul-lines",
         "",
         {{"docx", "hangul-lines-docx.docx"},
          {"docx-frames", "hangul-lines-docx-frames.docx"},
          {"odt", "hangul-lines-odt.odt"},
          {"rtf", "hangul-lines-rtf.rtf"},
          {"rtf-frames", "hangul-lines-rtf-frames.rtf"}},
         1,
         false,
         ScriptLinesTest::HangulLinesPdf},
        {"wide-page",
         kWidePage,
         {{"docx", "wide-page-docx.docx"},
          {"docx-frames", "wide-page-docx-frames.docx"},
          {"odt", "wide-page-odt.odt"},
          {"rtf", "wide-page-rtf.rtf"},
          {"rtf-frames", "wide-page-rtf-frames.rtf"}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir / (std::string(c.name) + ".pdf");
        if (c.pdfBytes) {
            WriteFile(pdf, c.pdfBytes());
        } else {
            ASSERT_EQ(TestTools::PdfFromProgram(dir / (std::string(c.name) + ".ps"), c.ps, pdf).status, 0);
        }
        ASSERT_EQ(TestTools::PdfPageCount(pdf), c.pages);
        std::vector<std::string> args =
            TestTools::SofficeCommand(dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "lo"});
        for (const auto& output : c.outputs) {
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, output.first, pdf, dir / output.second});
            ASSERT_EQ(r.status, 0) << output.first << ": " << r.output;
            args.push_back(dir / output.second);
        }
        // A profile that has run once lays positioned paragraphs out as a
        // user's LibreOffice does (the first run of a new profile anchors
        // them differently): one conversion warms it.
        ASSERT_SOFFICE_RAN(TestTools::Soffice(dir / "profile", {"--convert-to", "pdf", "--outdir", dir / "warm",
                                                                dir / c.outputs.front().second}),
                           dir / "profile");
        ASSERT_SOFFICE_RAN(TestTools::Run(args), dir / "profile");
        for (const auto& output : c.outputs) {
            SCOPED_TRACE(output.first);
            const std::string back = dir / ("lo/" + output.second.substr(0, output.second.rfind('.')) + ".pdf");
            EXPECT_EQ(TestTools::PdfPageCount(back), c.pages);
            for (unsigned page = 1; !c.countOnly && page <= c.pages; ++page) {
                const Words source = PageWords(pdf, page);
                const Words shown = PageWords(back, page);
                EXPECT_GE(Similarity(shown, source), 0.95) << "page " << page << ":\n"
                                                           << TestTools::Run({"pdftotext", back, "-"}).output;
            }
        }
    }
}

} // namespace
