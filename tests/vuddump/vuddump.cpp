// vuddump: prints what the conversion engine's sources make of the pages of
// a PDF or a plain-text file, one tab-separated record per line; its usage
// text (kUsage below, printed on a wrong command line) describes the records.
// A test-support program: built with the tests, never installed.

#include "tests/vudsupport/ConversionDocument.h"

#include "converter/ControlToken.h"
#include "converter/Document.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/GlyphObserver.h"
#include "converter/Layout/GlyphSorter.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Annotations.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Font.h"
#include "converter/input/PDF/Image.h"
#include "converter/input/PDF/Page.h"
#include "converter/input/Text/Document.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Corvanta;

namespace {

// Texts taken from a file (control captions, option texts) may hold lone
// surrogates, which the strict conversions refuse: every value is written.
std::string Utf8(const std::wstring& text)
{
    // Each wchar_t is taken as one value by itself: a surrogate pair is not joined here, and a
    // lone half is passed on like any other value.
    std::string out;
    for (wchar_t w : text)
        VUDSupport::AppendUtf8(out, static_cast<std::uint32_t>(w));
    return out;
}

// Tabs and line ends inside a field would break the record.
std::string Field(std::string text)
{
    // Works byte by byte, which is fine for UTF-8 because the bytes of a multi-byte character are
    // all 0x80 or above. Each hit becomes one space, so the length stays: "a\r\nb" becomes "a",
    // two spaces, "b".
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// The column lists repeat the printf formats further down, so a changed record needs its line here
// changed too. The text goes out through fputs and is not a format string.
const char* const kUsage = "usage: vuddump [-q] [-f FIRST] [-l LAST] [-upw PASSWORD] [-form METHOD]\n"
                           "               [-opt NAME=VALUE]... [-bg DIR] [-bgimages] [-lines] FILE\n"
                           "\n"
                           "Prints what the conversion engine's sources make of the pages of a PDF or\n"
                           "a plain-text file (a name ending in \".txt\"), one tab-separated record\n"
                           "per line, in the \"C\" locale.\n"
                           "\n"
                           "Records, per page from FIRST to LAST (default: all), after the page pass\n"
                           "(so ROTATION includes an automatic turn):\n"
                           "  page N WIDTH LENGTH OFFSETX OFFSETY ROTATION KIND\n"
                           "  font N NAME TYPE FACE PATH     (each font of the page's resources)\n"
                           "  link N LEFT TOP RIGHT BOTTOM URI (page coordinates, y down)\n"
                           "  glyph N U+XXXX X Y WIDTH HEIGHT ROTATION AARRGGBB Z FONT\n"
                           "                                 (each text glyph, in the order the page\n"
                           "                                 pass hands it on; X, Y the baseline start)\n"
                           "  control N SUBTYPE FLAGS LEFT BOTTOM RIGHT TOP GROUP TEXT...\n"
                           "                                 (each form widget as a control token)\n"
                           "  image N Z LEFT BOTTOM WIDTH HEIGHT PIXELWIDTH PIXELHEIGHT ROTATION FLIP CLIPID\n"
                           "                                 (each image glyph of the page pass, points)\n"
                           "  imagerect N LEFT TOP RIGHT BOTTOM Z (the page's merged image rectangles)\n"
                           "  clip N CLIPID CONTOUR COUNT Z X Y (clip contour records in the order made,\n"
                           "                                 twips from the image's visible top left)\n"
                           "  hline N X1 X2 Y SOURCE COLOUR  (the merged horizontal graphic lines)\n"
                           "  vline N Y1 Y2 X SOURCE COLOUR  (the merged vertical graphic lines)\n"
                           "  shape N TYPE X1 X2 Y1 Y2 WIDTH COLOUR ZORDER (the shape list in its\n"
                           "                                 order; twips, width in EMU)\n"
                           "  block N LEFT RIGHT TOP BOTTOM ZORDER (z-order blocks, whole points)\n"
                           "and last\n"
                           "  total PAGES GLYPHS IMAGES      (alone with -q: counts only)\n"
                           "COLOUR of a line or shape is six hex digits BBGGRR (a polygon header's\n"
                           "COLOUR is its number of point records, in decimal). With -lines the\n"
                           "page's background picture is drawn too, with the document's\n"
                           "lines-to-output flag set as the writers set it, which gives the shapes;\n"
                           "with -q and -lines each PDF page also gives\n"
                           "  drawing N HLINES VLINES SHAPES BLOCKS\n"
                           "NAME, FACE, PATH, FONT and TEXT are UTF-8; a font that cannot be loaded is\n"
                           "listed as the fallback font. METHOD is the form conversion method of the\n"
                           "page pass (default: the option FormConversionMethod1). Exit status 0, or 1\n"
                           "with a message on stderr. With -bg DIR the background picture of each PDF\n"
                           "page (at BackgroundImageSPI) is written to DIR/page-N.png (a file there\n"
                           "already is an error, not replaced); -bgimages leaves its large images out.\n";

int Usage()
{
    std::fputs(kUsage, stderr);
    return 1;
}

// A null font gives an empty string, so the glyph record keeps its last, then empty, column.
std::string FontName(const VUD::Font* font)
{
    return font ? Field(Utf8(font->name)) : std::string();
}

// Collects the records of one page pass in the order the pass hands them
// on; with `quiet` it only counts.
class Recorder : public VUD::GlyphObserver {
public:
    explicit Recorder(bool quiet) : m_Quiet(quiet) {}

    // Counting into m_PageCollected is what makes OnTokenizerGlyph drop the text glyphs that
    // follow for the same page.
    void OnCollectorGlyph(const VUD::Glyph& g) override
    {
        // Has to run before the counting: the first glyph after a turn is the one that reveals it,
        // and it belongs to the new pass, not to the one being discarded.
        Restart();
        ++m_PageCollected;
        Glyph(g.uChar, g.fX, g.fY, g.fWidth, g.fHeight, g.iRotation, g.uColor, g.iZOrder, g.pFont);
    }
    void OnTokenizerGlyph(VUD::PageNumber, const VUD::TokenizerGlyph& g) override
    {
        // Images are handled before the m_PageCollected test below, which would otherwise drop
        // them on a page with collected text.
        if (g.bImage) {
            ++images;
            ++m_PageImages;
            if (!m_Quiet)
                pageImages.push_back(g);
            return;
        }
        // A PDF page hands its text glyphs to the collector first and then,
        // sorted, to the tokenizer: they are recorded once, as collected. A
        // text page has no collector.
        if (m_PageCollected > 0)
            return;
        Glyph(g.uChar, g.fX, g.fY, g.fWidth, g.fHeight, g.iRotation, g.uColor, g.iZOrder, g.pFont.get());
    }
    void OnControlToken(VUD::PageNumber, const VUD::ControlToken& token) override
    {
        // Control tokens enter no total, so a quiet run has nothing to do for them.
        if (m_Quiet)
            return;
        // Holds the numeric columns only; the texts, whose length has no limit, are appended to
        // the string afterwards. One column is added per text, so the number of columns varies.
        char line[256];
        std::snprintf(line, sizeof line, "control\t%u\t%d\t%u\t%.2f\t%.2f\t%.2f\t%.2f\t%d", page,
                      static_cast<int>(token.Subtype), static_cast<unsigned>(token.Flags), token.fXMin, token.fYBottom,
                      token.fXMax, token.fYTop, token.GroupNumber);
        records += line;
        for (const std::wstring& text : token.Texts)
            records += "\t" + Field(Utf8(text));
        records += "\n";
    }

    // A page turned by the automatic rotation is drawn again: the glyphs of
    // the pass before the turn are not handed on.
    void Restart()
    {
        // Does nothing while the rotation is the one the current counts were taken under, or
        // before Start has given a page.
        if (!pPage || pPage->GetPageRotation() == m_Rotation)
            return;
        m_Rotation = pPage->GetPageRotation();
        // The totals run over all pages, so only this page's share is taken back. With 500 glyphs
        // from earlier pages and 120 from the pass before the turn, 620 falls to 500, and the
        // repeated pass counts its own glyphs from there.
        glyphs -= m_PageGlyphs;
        images -= m_PageImages;
        m_PageGlyphs = m_PageImages = m_PageCollected = 0;
        records.clear();
        pageImages.clear();
    }
    // Begins a page: the per-page counters and buffers are emptied while glyphs and images run on.
    // The rotation read here is the one Restart compares with, so this has to happen before the
    // page is drawn.
    void Start(VUD::PageNumber n, VUD::Page::Ptr p)
    {
        page = n;
        pPage = std::move(p);
        m_Rotation = pPage->GetPageRotation();
        m_PageGlyphs = m_PageImages = m_PageCollected = 0;
        records.clear();
        pageImages.clear();
    }

    VUD::PageNumber page = 0;
    VUD::Page::Ptr pPage;
    // Finished lines, each with its line end. They are held back instead of printed at once
    // because a turn may discard them, and because the page record, with the final rotation, goes
    // out first.
    std::string records;
    // The image glyphs of the page, printed after the page's other records.
    std::vector<VUD::TokenizerGlyph> pageImages;
    // Totals over all pages seen by this recorder, without the passes that Restart discarded; main
    // prints them in the total record.
    unsigned long long glyphs = 0;
    unsigned long long images = 0;

private:
    // The one place where a text glyph is counted and formatted, whether it came from the
    // collector or the tokenizer, so both kinds of document give the same columns.
    void Glyph(unsigned c, float x, float y, float w, float h, int rotation, unsigned colour, int z,
               const VUD::Font* font)
    {
        ++glyphs;
        ++m_PageGlyphs;
        if (m_Quiet)
            return;
        char line[160];
        std::snprintf(line, sizeof line, "glyph\t%u\tU+%04X\t%.2f\t%.2f\t%.2f\t%.2f\t%d\t%08X\t%d\t", page, c, x, y, w,
                      h, rotation, colour, z);
        records += line;
        records += FontName(font);
        records += "\n";
    }
    bool m_Quiet;
    // The rotation under which the counts and records now held were made.
    unsigned m_Rotation = 0;
    unsigned long long m_PageGlyphs = 0;
    unsigned long long m_PageImages = 0;
    // Glyphs from the collector alone, whereas m_PageGlyphs counts both sources. Zero means that
    // text from the tokenizer is to be recorded.
    unsigned long long m_PageCollected = 0;
};

// The background picture: its folder (none when empty) and image switch.
struct Background {
    // Used as a plain prefix for the picture's path; nothing here creates the folder.
    std::string folder;
    bool images = false;
};

// Prints what the page pass left behind: image glyphs from the recorder, merged rectangles and
// clip points from the page. It draws only the optional background picture. A quiet run never
// comes here, so -bg writes nothing together with -q.
void DumpDrawing(VUD::PDF::Document& document, VUD::PDF::Page& page, VUD::PageNumber n, const Recorder& recorder,
                 const Background& background)
{
    // An image glyph without a picture object still gets its record, with 0 for both pixel sizes.
    for (const VUD::TokenizerGlyph& g : recorder.pageImages)
        std::printf("image\t%u\t%d\t%.2f\t%.2f\t%.2f\t%.2f\t%u\t%u\t%u\t%d\t%d\n", n, g.iZOrder, g.fX, g.fY, g.fWidth,
                    g.fHeight, g.pImage ? g.pImage->width : 0u, g.pImage ? g.pImage->height : 0u, g.uImageRotation,
                    g.bImageFlipped ? 1 : 0, g.iClipId);
    for (const VUD::ImageRect& r : page.ImageRects)
        std::printf("imagerect\t%u\t%d\t%d\t%d\t%d\t%d\n", n, r.iLeft, r.iTop, r.iRight, r.iBottom, r.iId);
    // The list is walked from its end because the records are promised in the order made, which
    // puts the newest entry at the front.
    if (page.ClipPoints)
        for (auto it = page.ClipPoints->rbegin(); it != page.ClipPoints->rend(); ++it)
            std::printf("clip\t%u\t%d\t%d\t%d\t%d\t%d\t%d\n", n, it->iClipId, it->iContour, it->iCount, it->iZOrder,
                        it->iX, it->iY);
    // A drawer of another class gives null here, and the picture is skipped without a message.
    auto* draw = dynamic_cast<VUD::PDF::Draw*>(document.Drawer.get());
    if (draw && !background.folder.empty()) {
        const VUD::ImageConverter::Ptr picture =
            draw->GetBackgroundImage(document.GetPDFPage(n), background.images, true, 0, 0, 0, 0, nullptr);
        if (picture) {
            // The page number is not padded: folder "out" and page 3 give out/page-3.png.
            const std::string path = background.folder + "/page-" + std::to_string(n) + ".png";
            picture->SavePNG(VUD::ToWStr(path));
        }
    }
}

// Graphic lines and shapes.
struct DrawingDump {
    bool lines = false;
    bool quiet = false;
};
// Filled by main while it reads the command line, before any page is handled, and only read after
// that. Its quiet member is set together with main's own flag.
DrawingDump g_Drawing;

// Without -lines this prints what the page pass itself recorded; with it, the page is drawn once
// more first. A quiet run calls it only with -lines and gets one line of counts.
void DumpLinesAndShapes(VUD::PDF::Document& document, VUD::PageNumber n)
{
    const std::shared_ptr<VUD::PDF::Page> page = document.GetPDFPage(n);
    VUD::Draw& drawer = *document.Drawer;
    // The page pass of DumpDrawing has recorded the lines and blocks.
    if (g_Drawing.lines) {
        // The picture of this drawing is not used: only what it records.
        auto* pdfDrawer = dynamic_cast<VUD::PDF::Draw*>(&drawer);
        // The destructor runs at the end of the if block, also when the drawing throws, so the
        // next page's pass does not inherit the changed settings. It sets fixed values, false and
        // true, not ones saved beforehand.
        struct Restore {
            VUD::Document& document;
            VUD::PDF::Draw* drawer;
            ~Restore()
            {
                document.LinesToOutput = false;
                if (drawer)
                    drawer->SetPaintBackground(true);
            }
        } restore{document, pdfDrawer};
        // Set only after the guard exists, and before the drawing that depends on it.
        document.LinesToOutput = true;
        if (pdfDrawer)
            pdfDrawer->SetPaintBackground(false);
        drawer.DrawThePage(n, VUD::Draw::BackgroundImage, true, false, false, VUD::Options::FormConversionNothing,
                           nullptr);
    }
    // The count is kept apart from the vector, so the smaller of the two bounds the loops: a count
    // of 12 over 10 elements prints 10 records. The quiet counts use the same bounded values.
    const int hc = std::min<int>(page->VGHorLineCount, static_cast<int>(page->VGHorLines.size()));
    const int vc = std::min<int>(page->VGVertLineCount, static_cast<int>(page->VGVertLines.size()));
    if (g_Drawing.quiet) {
        std::printf("drawing\t%u\t%d\t%d\t%zu\t%zu\n", n, hc, vc, page->Shapes->size(), page->PathShapes->size());
        return;
    }
    for (int k = 0; k < hc; ++k) {
        const VUD::VGHorLine& l = page->VGHorLines[static_cast<std::size_t>(k)];
        std::printf("hline\t%u\t%.2f\t%.2f\t%.2f\t%d\t%06X\n", n, l.X1, l.X2, l.Y, l.Source, l.Colour);
    }
    for (int k = 0; k < vc; ++k) {
        const VUD::VGVertLine& l = page->VGVertLines[static_cast<std::size_t>(k)];
        std::printf("vline\t%u\t%.2f\t%.2f\t%.2f\t%d\t%06X\n", n, l.Y1, l.Y2, l.X, l.Source, l.Colour);
    }
    for (const VUD::Shape& s : *page->Shapes) {
        // Type 1 is the polygon header, whose uColor holds a number of points and is printed in
        // decimal: 5 gives "5" here, but "000005" in the other branch.
        if (s.iType == 1)
            std::printf("shape\t%u\t%d\t%d\t%d\t%d\t%d\t%d\t%u\t%d\n", n, s.iType, s.iX1, s.iX2, s.iY1, s.iY2, s.iWidth,
                        s.uColor, s.iZOrder);
        else
            std::printf("shape\t%u\t%d\t%d\t%d\t%d\t%d\t%d\t%06X\t%d\n", n, s.iType, s.iX1, s.iX2, s.iY1, s.iY2,
                        s.iWidth, s.uColor, s.iZOrder);
    }
    for (const VUD::Shape& s : *page->PathShapes)
        std::printf("block\t%u\t%d\t%d\t%d\t%d\t%d\n", n, s.iX1, s.iX2, s.iY1, s.iY2, s.iZOrder);
}

// The page pass a conversion runs, watched by `recorder`.
void PagePass(VUD::Document& document, VUD::PageNumber n, Recorder& recorder, VUD::Options::FormConversionMethod method)
{
    // The recorder gets its page before it is made the observer, so no glyph can be booked to the
    // page before.
    recorder.Start(n, document.GetPage(n));
    VUD::Draw::SetGlyphObserver(&recorder);
    // Takes the observer away however the pass ends. It is set through a static function, not on
    // this document, and the recorder is a local of main's lambda, so a pointer left behind could
    // outlive it.
    struct Unset {
        ~Unset() { VUD::Draw::SetGlyphObserver(nullptr); }
    } unset;
    document.SelectPage(n);
    document.Drawer->DrawSelectedPage(n, true, true, nullptr, method);
}

// To be called after PagePass, which may turn the page. The kind is computed in a statement of its
// own because C++ leaves the order in which call arguments are evaluated open.
void PrintPage(VUD::Page& page, VUD::PageNumber n)
{
    const int kind = page.GetPageKind(nullptr);
    std::printf("page\t%u\t%u\t%u\t%d\t%d\t%u\t%d\n", n, page.GetPageWidth(false), page.GetPageLength(false),
                page.OffsetX, page.OffsetY, page.GetPageRotation(), kind);
}

// The short counterpart of DumpPage: a text page gives its page record and what the recorder
// holds, with no fonts, links or drawings, so -bg and -lines have no effect on it.
void DumpTextPage(VUD::Text::Document& document, VUD::PageNumber n, Recorder& recorder,
                  VUD::Options::FormConversionMethod method, bool quiet)
{
    PagePass(document, n, recorder, method);
    const VUD::Page::Ptr page = document.GetPage(n);
    if (!quiet) {
        PrintPage(*page, n);
        std::fputs(recorder.records.c_str(), stdout);
    }
    page->Flush(true, true);
}

// The pass comes first because everything printed afterwards, even the page record, depends on its
// result. Flush comes last on both paths, once nothing more is read from the page.
void DumpPage(VUD::PDF::Document& document, VUD::PageNumber n, Recorder& recorder,
              VUD::Options::FormConversionMethod method, bool quiet, const Background& background)
{
    PagePass(document, n, recorder, method);
    const std::shared_ptr<VUD::PDF::Page> page = document.GetPDFPage(n);
    if (quiet) {
        if (g_Drawing.lines)
            DumpLinesAndShapes(document, n);
        page->Flush(true, true);
        return;
    }
    PrintPage(*page, n);

    DOD::ADP::Dictionary_ResourcePtr resources = page->GetResources();
    std::vector<DOD::ADP::Dictionary_FontPtr> fonts;
    if (!resources.IsEmpty()) {
        // The lock covers only the copying of the font entries; it ends with this block, before
        // LoadFont is called on the copies.
        DOD::ADP::Memory::AutoLockPtr pin(resources);
        for (const auto& entry : resources->m_Font.Entries)
            fonts.push_back(entry.second);
    }
    for (const auto& dictionary : fonts) {
        // The fallback keeps one record per resource entry, so two fonts that cannot be loaded
        // give two equal lines.
        std::shared_ptr<VUD::PDF::Font> font = document.LoadFont(dictionary);
        if (!font)
            font = document.GetDefaultFont();
        std::printf("font\t%u\t%s\t%s\t%s\t%s\n", n, Field(VUD::ToU8(font->name)).c_str(),
                    Field(font->GetTypeName()).c_str(), Field(VUD::ToU8(font->faceName)).c_str(),
                    Field(VUD::ToU8(font->fontPath)).c_str());
    }

    page->Load();
    if (page->LinkAnnotations)
        for (const auto& link : page->LinkAnnotations->m_HyperLinks)
            std::printf("link\t%u\t%.2f\t%.2f\t%.2f\t%.2f\t%s\n", n, link->m_Left, link->m_Top, link->m_Right,
                        link->m_Bottom, Field(link->m_URI).c_str());
    std::fputs(recorder.records.c_str(), stdout);
    // The image and clip records are printed before DumpLinesAndShapes, which may draw the page a
    // second time.
    DumpDrawing(document, *page, n, recorder, background);
    DumpLinesAndShapes(document, n);
    page->Flush(true, true);
}

} // namespace

int main(int argc, char** argv)
{
    // Keeps the decimal point a "." in every %.2f, so the output does not depend on the user's
    // settings.
    std::setlocale(LC_ALL, "C");
    // A last of 0 stands for the end of the document, while a first of 0 is refused below.
    unsigned long first = 1, last = 0;
    // Negative means that -form was not given, and the method then comes from the options.
    long form = -1;
    bool quiet = false;
    std::string password, file;
    VUDSupport::OptionPairs options;
    Background background;
    // Options and FILE may come in any order. An option that lacks its value matches no branch
    // and, starting with '-', ends in the usage text, as does a second file name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-q")
            quiet = g_Drawing.quiet = true;
        else if (arg == "-form" && hasValue)
            form = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "-f" && hasValue)
            first = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "-l" && hasValue)
            last = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "-lines")
            g_Drawing.lines = true;
        else if (arg == "-bg" && hasValue)
            background.folder = argv[++i];
        else if (arg == "-bgimages")
            background.images = true;
        else if (arg == "-upw" && hasValue)
            password = argv[++i];
        else if (arg == "-opt" && hasValue) {
            if (!VUDSupport::AddOption(argv[++i], options))
                return Usage();
        } else if (!arg.empty() && arg[0] != '-' && file.empty())
            file = arg;
        else
            return Usage();
    }
    if (file.empty() || first == 0)
        return Usage();

    // Declared outside the lambda so that the engine outlives the document, which is opened and
    // destroyed inside it.
    VUDSupport::EngineSession engine("vuddump");
    if (!engine.Started())
        return 1;
    return VUDSupport::RunReportingErrors("vuddump", [&]() {
        const VUD::Options settings = VUDSupport::MakeOptions(options);
        const VUD::Options::FormConversionMethod method =
            form < 0 ? settings.GetFormConversionMethod1() : static_cast<VUD::Options::FormConversionMethod>(form);
        // One recorder serves all pages, which is how its totals come to cover the whole run.
        Recorder recorder(quiet);
        unsigned long pages = 0;
        const std::unique_ptr<VUD::Document> opened = VUDSupport::OpenConversionDocument(file, settings, password);
        const unsigned long count = opened->GetPagesNum();
        // In a document of 10 pages, a last of 0 or 50 gives 10. A first beyond the end, say 12,
        // runs no loop and leaves a total record with 0 pages.
        const unsigned long end = last == 0 || last > count ? count : last;
        if (auto* text = dynamic_cast<VUD::Text::Document*>(opened.get())) {
            for (unsigned long n = first; n <= end; ++n, ++pages)
                DumpTextPage(*text, static_cast<VUD::PageNumber>(n), recorder, method, quiet);
        } else {
            // The reference form of the cast throws std::bad_cast if the document is neither kind,
            // instead of giving a null pointer.
            auto& pdf = dynamic_cast<VUD::PDF::Document&>(*opened);
            for (unsigned long n = first; n <= end; ++n, ++pages)
                DumpPage(pdf, static_cast<VUD::PageNumber>(n), recorder, method, quiet, background);
        }
        // Reached only when every chosen page went through; an exception from a page leaves the
        // lambda before this record.
        std::printf("total\t%lu\t%llu\t%llu\n", pages, recorder.glyphs, recorder.images);
        return 0;
    });
}
