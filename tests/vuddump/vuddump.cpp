// vuddump: prints what the conversion engine's PDF source makes of the pages
// of a PDF, one tab-separated record per line, in the "C" locale.
//
//   vuddump [-f FIRST] [-l LAST] [-upw PASSWORD] [-opt NAME=VALUE]... FILE
//
// Records, per page from FIRST to LAST (default: all):
//   page N WIDTH LENGTH OFFSETX OFFSETY ROTATION KIND
//   font N NAME TYPE FACE PATH     (each font of the page's resources)
//   link N LEFT TOP RIGHT BOTTOM URI (page coordinates, y down)
//   image N Z LEFT BOTTOM WIDTH HEIGHT PIXELWIDTH PIXELHEIGHT ROTATION FLIP CLIPID
//                                 (each image glyph of the page pass, points)
//   imagerect N LEFT TOP RIGHT BOTTOM Z (the page's merged image rectangles)
//   clip N CLIPID CONTOUR COUNT Z X Y (clip contour records in the order made,
//                                 twips from the image's visible top left)
// With -bg DIR the background picture of each page (at BackgroundImageSPI)
// is written to DIR/page-N.png (a file there already is an error, not
// replaced); -bgimages leaves its large images out.
// NAME, FACE and PATH are UTF-8; a font that cannot be loaded is listed as
// the fallback font. Exit status 0, or 1 with a message on stderr.
// A test-support program: built with the tests, never installed.

#include "converter/Initialize.h"
#include "converter/Layout/GlyphObserver.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Annotations.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Font.h"
#include "converter/input/PDF/Image.h"
#include "converter/input/PDF/Page.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Initialize.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Corvanta;

namespace {

// Tabs and line ends inside a field would break the record.
std::string Field(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

int Usage()
{
    std::fprintf(stderr, "usage: vuddump [-f FIRST] [-l LAST] [-upw PASSWORD] [-opt NAME=VALUE]... [-bg DIR] "
                         "[-bgimages] FILE\n");
    return 1;
}

// The background picture: its folder (none when empty) and image switch.
struct Background {
    std::string folder;
    bool images = false;
};

// Image glyphs handed to the tokenizer while it is installed.
class ImageRecorder : public VUD::GlyphObserver {
public:
    std::vector<VUD::TokenizerGlyph> images;
    void OnTokenizerGlyph(VUD::PageNumber, const VUD::TokenizerGlyph& glyph) override
    {
        if (glyph.bImage)
            images.push_back(glyph);
    }
};

void DumpDrawing(VUD::PDF::Document& document, VUD::PDF::Page& page, VUD::PageNumber n, const Background& background)
{
    auto* draw = dynamic_cast<VUD::PDF::Draw*>(document.Drawer.get());
    if (!draw)
        return;
    ImageRecorder recorder;
    VUD::Draw::SetGlyphObserver(&recorder);
    try {
        draw->DrawThePage(n, VUD::Draw::TokensWithGaps, false, true, false, VUD::Options::FormConversionNothing,
                          nullptr);
    } catch (...) {
        VUD::Draw::SetGlyphObserver(nullptr);
        throw;
    }
    VUD::Draw::SetGlyphObserver(nullptr);
    for (const VUD::TokenizerGlyph& g : recorder.images)
        std::printf("image\t%u\t%d\t%.2f\t%.2f\t%.2f\t%.2f\t%u\t%u\t%u\t%d\t%d\n", n, g.iZOrder, g.fX, g.fY, g.fWidth,
                    g.fHeight, g.pImage ? g.pImage->width : 0u, g.pImage ? g.pImage->height : 0u, g.uImageRotation,
                    g.bImageFlipped ? 1 : 0, g.iClipId);
    for (const VUD::ImageRect& r : page.ImageRects)
        std::printf("imagerect\t%u\t%d\t%d\t%d\t%d\t%d\n", n, r.iLeft, r.iTop, r.iRight, r.iBottom, r.iId);
    if (page.ClipPoints)
        for (auto it = page.ClipPoints->rbegin(); it != page.ClipPoints->rend(); ++it)
            std::printf("clip\t%u\t%d\t%d\t%d\t%d\t%d\t%d\n", n, it->iClipId, it->iContour, it->iCount, it->iZOrder,
                        it->iX, it->iY);
    if (!background.folder.empty()) {
        const VUD::ImageConverter::Ptr picture =
            draw->GetBackgroundImage(document.GetPDFPage(n), background.images, true, 0, 0, 0, 0, nullptr);
        if (picture) {
            const std::string path = background.folder + "/page-" + std::to_string(n) + ".png";
            picture->SavePNG(VUD::ToWStr(path));
        }
    }
}

void DumpPage(VUD::PDF::Document& document, VUD::PageNumber n, const Background& background)
{
    const std::shared_ptr<VUD::PDF::Page> page = document.GetPDFPage(n);
    const int kind = page->GetPageKind(nullptr);
    std::printf("page\t%u\t%u\t%u\t%d\t%d\t%u\t%d\n", n, page->GetPageWidth(false), page->GetPageLength(false),
                page->OffsetX, page->OffsetY, page->GetPageRotation(), kind);

    DOD::ADP::Dictionary_ResourcePtr resources = page->GetResources();
    std::vector<DOD::ADP::Dictionary_FontPtr> fonts;
    if (!resources.IsEmpty()) {
        DOD::ADP::Memory::AutoLockPtr pin(resources);
        for (const auto& entry : resources->m_Font.Entries)
            fonts.push_back(entry.second);
    }
    for (const auto& dictionary : fonts) {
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
    DumpDrawing(document, *page, n, background);
    page->Flush(true, true);
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    unsigned long first = 1, last = 0;
    std::string password, file;
    std::vector<std::pair<std::string, std::string>> options;
    Background background;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-f" && hasValue)
            first = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "-l" && hasValue)
            last = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "-bg" && hasValue)
            background.folder = argv[++i];
        else if (arg == "-bgimages")
            background.images = true;
        else if (arg == "-upw" && hasValue)
            password = argv[++i];
        else if (arg == "-opt" && hasValue) {
            const std::string option = argv[++i];
            const std::size_t eq = option.find('=');
            if (eq == std::string::npos)
                return Usage();
            options.emplace_back(option.substr(0, eq), option.substr(eq + 1));
        } else if (!arg.empty() && arg[0] != '-' && file.empty())
            file = arg;
        else
            return Usage();
    }
    if (file.empty() || first == 0)
        return Usage();

    char dalTemplate[] = "/tmp/vuddump-dal-XXXXXX";
    char vudTemplate[] = "/tmp/vuddump-vud-XXXXXX";
    if (!mkdtemp(dalTemplate) || !mkdtemp(vudTemplate)) {
        std::fprintf(stderr, "vuddump: no temporary folder\n");
        return 1;
    }
    int status = 0;
    const DOD::Error dal = DOD::DAL::Initialize({CORVANTA_DATA_DIR}, dalTemplate, nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8,
                                                DOD::DAL::CS_SRGB, DOD::DAL::CS_ISO_COATED_V2, true);
    if (dal.Failed()) {
        std::fprintf(stderr, "vuddump: the PDF library did not start (%d)\n", static_cast<int>(dal.Code()));
        return 1;
    }
    const VUD::Error vud = VUD::Initialize({}, VUD::ToWStr(std::string(vudTemplate)), nullptr);
    if (vud.Failed()) {
        std::fprintf(stderr, "vuddump: the conversion engine did not start (%d)\n", static_cast<int>(vud.Code()));
        DOD::DAL::UnInitialize();
        return 1;
    }
    try {
        VUD::Options settings;
        for (const auto& option : options)
            settings.Load(VUD::ToWStr(option.first), VUD::ToWStr(option.second));
        // Paths and option values are UTF-8.
        VUD::PDF::Document document(settings, VUD::ToWStr(file), false, nullptr, password);
        const unsigned long count = document.GetPagesNum();
        const unsigned long end = last == 0 || last > count ? count : last;
        for (unsigned long n = first; n <= end; ++n)
            DumpPage(document, static_cast<VUD::PageNumber>(n), background);
    } catch (const DOD::Error& error) {
        std::fprintf(stderr, "vuddump: PDF library error %d\n", static_cast<int>(error.Code()));
        status = 1;
    } catch (const VUD::Error& error) {
        std::fprintf(stderr, "vuddump: conversion engine error %d\n", static_cast<int>(error.Code()));
        status = 1;
    }
    VUD::UnInitialize();
    DOD::DAL::UnInitialize();
    rmdir(dalTemplate);
    rmdir(vudTemplate);
    return status;
}
