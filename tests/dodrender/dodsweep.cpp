// dodsweep: exercises the document access layer on one PDF file the way a
// reader and an editor do, and reports every step that failed:
//
//   dodsweep [-upw PASSWORD] [-skip STEP]... FILE.pdf [SAVED.pdf]
//
// It opens the document, and for every page renders it at 72 dpi, lists its
// annotations through each annotation class of the page and through the
// page's own list, lists its form fields, reads the action (and the actions
// that follow it) and destination of every link, and gets the content
// editor's text, vector and image tokens and paragraphs. It reads the
// outline tree's titles, destinations and actions and the document's open
// action. Last it saves the document into SAVED.pdf when given (which must
// not exist), for an outside checker to judge.
//
// -skip leaves out a step (one of the step names below), so that a file
// whose step hangs can still be swept for the others.
//
// Before each step a line "AT <step> page=<n> <detail>" is printed, and
// every failure is one line on standard output:
//
//   FAIL <step> page=<n> <error code name> <detail>
//
// and operators the renderer skipped are counted in a NOTE line per page.
// A summary line "DONE pages=<n> failures=<n>" ends a run that got through.
// Exit status 0 when nothing failed, 1 when a step failed, 2 for bad
// arguments. A crash or a sanitizer report shows as an abnormal end, which
// is why the driver (bench/sweep) runs each file in its own process.
//
// The data directory is CORVANTA_DATA_DIR from the environment, else the
// build's.

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/Caret.h"
#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/FileAttachment.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/FreeText.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/DAL/Ink.h"
#include "DOD/DAL/Line.h"
#include "DOD/DAL/Link.h"
#include "DOD/DAL/Movie.h"
#include "DOD/DAL/Outline.h"
#include "DOD/DAL/PolyLine.h"
#include "DOD/DAL/Polygon.h"
#include "DOD/DAL/Popup.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/DAL/Screen.h"
#include "DOD/DAL/Sound.h"
#include "DOD/DAL/Square.h"
#include "DOD/DAL/Stamp.h"
#include "DOD/DAL/StickyNote.h"
#include "DOD/DAL/TextMarkup.h"
#include "DOD/DAL/Watermark.h"
#include "DOD/IO/File.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

int g_failures = 0;
std::set<std::string> g_skipped;

// Runs one step, reporting what it threw. The step is announced first so
// that a run that hangs or crashes shows where.
void Step(const char* step, std::uint32_t page, const std::string& detail, const std::function<void()>& run)
{
    if (g_skipped.count(step))
        return;
    std::printf("AT %s page=%u %s\n", step, page, detail.c_str());
    std::fflush(stdout);
    try {
        run();
    } catch (const Error& e) {
        ++g_failures;
        std::printf("FAIL %s page=%u %s %s\n", step, page, GetErrorCodeName(e.Code()), detail.c_str());
    } catch (const std::exception& e) {
        ++g_failures;
        std::printf("FAIL %s page=%u std::exception %s (%s)\n", step, page, detail.c_str(), e.what());
    }
    std::fflush(stdout);
}

// The page box handed to the render call: the crop box widened to whole
// pixels away from the corner that lands at the image's top left (as
// dodrender does).
void PageBox(const DAL::RectangleDoubles& crop, int rotation, unsigned w, unsigned h, double scale, double box[4])
{
    const double wu = w / scale, hu = h / scale;
    switch (rotation) {
    case 90:
        box[0] = crop.x1, box[1] = crop.x1 + hu, box[2] = crop.y1, box[3] = crop.y1 + wu;
        break;
    case 180:
        box[0] = crop.x2 - wu, box[1] = crop.x2, box[2] = crop.y1, box[3] = crop.y1 + hu;
        break;
    case 270:
        box[0] = crop.x2 - hu, box[1] = crop.x2, box[2] = crop.y2 - wu, box[3] = crop.y2;
        break;
    default:
        box[0] = crop.x1, box[1] = crop.x1 + wu, box[2] = crop.y2 - hu, box[3] = crop.y2;
        break;
    }
}

void RenderPage(const DAL::Document& document, const DAL::Page& page, std::uint32_t n)
{
    DAL::RectangleDoubles media, crop;
    page.GetMediaBox(media);
    page.GetCropBox(crop);
    auto normal = [](DAL::RectangleDoubles& r) {
        if (r.x1 > r.x2)
            std::swap(r.x1, r.x2);
        if (r.y1 > r.y2)
            std::swap(r.y1, r.y2);
    };
    normal(media);
    normal(crop);
    crop.x1 = std::max(crop.x1, media.x1), crop.y1 = std::max(crop.y1, media.y1);
    crop.x2 = std::min(crop.x2, media.x2), crop.y2 = std::min(crop.y2, media.y2);
    if (!(crop.x1 < crop.x2 && crop.y1 < crop.y2))
        crop = media;
    const int rotation = page.GetRotation();
    // A page box beyond any paper is rendered smaller: the sweep looks for
    // faults, not for pixels.
    const double longest = std::max(crop.x2 - crop.x1, crop.y2 - crop.y1);
    const double scale = longest > 5000 ? 5000 / longest : 1.0;
    double pw = std::ceil((crop.x2 - crop.x1) * scale - 1e-6), ph = std::ceil((crop.y2 - crop.y1) * scale - 1e-6);
    if (rotation == 90 || rotation == 270)
        std::swap(pw, ph);
    const unsigned w = unsigned(std::max(1.0, pw)), h = unsigned(std::max(1.0, ph));
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 3);
    DAL::Rendering::PixArray array(pixels.data(), w, h, DAL::CM_RGB, DAL::CS_SRGB, {});
    DAL::Content::Ptr content = document.GetCore()->GetContent(page.GetPageDictionary());
    DAL::Rendering::Renderer renderer(document.GetCore(), content->GetResources(), content->GetOperators(),
                                      DAL::Rendering::RenderingOptions());
    double box[4];
    PageBox(crop, rotation, w, h, scale, box);
    renderer.Render(array, box[0], box[1], box[2], box[3], crop.x1, crop.x2, crop.y1, crop.y2, rotation,
                    DAL::BA_OUTWARD, static_cast<DAL::Rendering::Monitor*>(nullptr), 0);
    if (renderer.GetErrorCount() > 0) {
        const auto& first = renderer.GetErrors().front();
        std::printf("NOTE render page=%u skipped=%zu first=%s at %s\n", n, renderer.GetErrorCount(),
                    GetErrorCodeName(first.code), first.where.c_str());
    }
}

// The action and those that follow it, each once.
void WalkAction(DAL::Action::ConstPtr action, std::set<const DAL::Action*>& seen, int depth)
{
    if (!action || depth > 64 || !seen.insert(action.get()).second)
        return;
    (void)action->GetType();
    for (const auto& next : action->GetNextActions())
        WalkAction(next, seen, depth + 1);
}

template <typename T> using Lister = std::vector<std::shared_ptr<T>> (DAL::Page::*)() const;

template <typename T> void ListFamily(const DAL::Page& page, std::uint32_t n, const char* name, Lister<T> list)
{
    Step("annotations", n, name, [&] {
        for (const auto& annotation : (page.*list)()) {
            (void)annotation->GetCoordinates();
            (void)annotation->GetName();
            (void)annotation->GetContents();
        }
    });
}

void ListAnnotations(const DAL::Page& page, std::uint32_t n)
{
    ListFamily<DAL::StickyNote>(page, n, "StickyNote", &DAL::Page::EnumerateStickyNotes);
    ListFamily<DAL::Highlight>(page, n, "Highlight", &DAL::Page::EnumerateHighlight);
    ListFamily<DAL::Underline>(page, n, "Underline", &DAL::Page::EnumerateUnderline);
    ListFamily<DAL::Squiggly>(page, n, "Squiggly", &DAL::Page::EnumerateSquiggly);
    ListFamily<DAL::StrikeOut>(page, n, "StrikeOut", &DAL::Page::EnumerateStrikeOut);
    ListFamily<DAL::Caret>(page, n, "Caret", &DAL::Page::EnumerateCaret);
    ListFamily<DAL::Popup>(page, n, "Popup", &DAL::Page::EnumeratePopup);
    ListFamily<DAL::Link>(page, n, "Link", &DAL::Page::EnumerateLinks);
    ListFamily<DAL::FreeText>(page, n, "FreeText", &DAL::Page::EnumerateFreeText);
    ListFamily<DAL::Line>(page, n, "Line", &DAL::Page::EnumerateLine);
    ListFamily<DAL::Polygon>(page, n, "Polygon", &DAL::Page::EnumeratePolygon);
    ListFamily<DAL::PolyLine>(page, n, "PolyLine", &DAL::Page::EnumeratePolyLine);
    ListFamily<DAL::FileAttachment>(page, n, "FileAttachment", &DAL::Page::EnumerateFileAttachments);
    ListFamily<DAL::Square>(page, n, "Square", &DAL::Page::EnumerateSquare);
    ListFamily<DAL::Circle>(page, n, "Circle", &DAL::Page::EnumerateCircle);
    ListFamily<DAL::Ink>(page, n, "Ink", &DAL::Page::EnumerateInk);
    ListFamily<DAL::Screen>(page, n, "Screen", &DAL::Page::EnumerateScreens);
    ListFamily<DAL::Movie>(page, n, "Movie", &DAL::Page::EnumerateMovies);
    ListFamily<DAL::Sound>(page, n, "Sound", &DAL::Page::EnumerateSounds);
    ListFamily<DAL::Stamp>(page, n, "Stamp", &DAL::Page::EnumerateStamp);
    ListFamily<DAL::Watermark>(page, n, "Watermark", &DAL::Page::EnumerateWatermark);
    Step("annotations", n, "page list", [&] {
        for (const auto& annotation : page.EnumerateAnnotations())
            if (annotation)
                (void)annotation->GetAnnotationType();
    });
}

void ListFormFields(const DAL::Page& page, std::uint32_t n)
{
    std::uint32_t count = 0;
    Step("formfields", n, "count", [&] { count = page.GetNumberOfFormFields(); });
    Step("formfields", n, "list", [&] {
        for (const auto& field : page.EnumerateFormFields()) {
            (void)field->GetFieldType();
            (void)field->GetCoordinates();
        }
    });
    for (std::uint32_t i = 0; i < count; ++i) {
        try {
            (void)page.GetFormField(i);
        } catch (const Error& e) {
            // Signature fields have no class; a page's widgets may belong
            // to no field of the form: neither is a fault.
            if (e.Code() == ERR_PDF_UNSUPPORTED_FEATURE || e.Code() == ERR_OUT_OF_RANGE)
                continue;
            Step("formfields", n, "field " + std::to_string(i), [&] { throw; });
        }
    }
}

void ReadLinks(const DAL::Page& page, std::uint32_t n)
{
    std::vector<std::shared_ptr<DAL::Link>> links;
    try {
        links = page.EnumerateLinks();
    } catch (const Error&) {
        return; // reported by the annotation step
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        Step("actions", n, "link " + std::to_string(i) + " action", [&] {
            std::set<const DAL::Action*> seen;
            WalkAction(links[i]->GetAction(), seen, 0);
        });
        Step("actions", n, "link " + std::to_string(i) + " destination", [&] { (void)links[i]->GetDestination(); });
    }
}

void ReadTokens(const DAL::Page& page, std::uint32_t n)
{
    DAL::ContentEditor::Ptr editor;
    Step("tokens", n, "editor", [&] { editor = page.GetContentEditor(); });
    if (!editor)
        return;
    Step("tokens-text", n, "", [&] {
        const std::uint32_t count = editor->GetNumberOfTextTokens();
        for (std::uint32_t i = 0; i < count; ++i) {
            auto token = editor->GetTextToken(i);
            (void)token->GetCharCodes();
            DAL::RectangleDoubles bounds;
            token->GetBoundingRectangle(bounds);
        }
    });
    Step("tokens-vector", n, "", [&] {
        const std::uint32_t count = editor->GetNumberOfVectorTokens();
        for (std::uint32_t i = 0; i < count; ++i) {
            DAL::RectangleDoubles bounds;
            editor->GetVectorToken(i)->GetBoundingRectangle(bounds);
        }
    });
    Step("tokens-image", n, "", [&] {
        const std::uint32_t count = editor->GetNumberOfImageTokens();
        for (std::uint32_t i = 0; i < count; ++i) {
            DAL::RectangleDoubles bounds;
            editor->GetImageToken(i)->GetBoundingRectangle(bounds);
        }
    });
    Step("paragraphs", n, "", [&] {
        std::vector<DAL::Paragraph::Ptr> paragraphs;
        editor->GetParagraphs(DAL::RecognizingParams(), paragraphs);
    });
}

void ReadOutline(DAL::Outline::Ptr item, std::set<const void*>& seen, int depth, std::size_t& count)
{
    if (!item || depth > 256 || count > 100000)
        return;
    DAL::Outline::Outlines kids;
    Step("outline", 0, "kids at depth " + std::to_string(depth), [&] { item->GetKids(kids); });
    for (const auto& kid : kids) {
        const void* record = kid->GetOutlinePtr().GetRef();
        if (record && !seen.insert(record).second)
            continue;
        ++count;
        const std::string where = "item " + std::to_string(count);
        Step("outline", 0, where + " title", [&] { (void)kid->GetTitle(); });
        Step("outline", 0, where + " destination", [&] { (void)kid->GetDestination(); });
        Step("outline", 0, where + " action", [&] {
            std::set<const DAL::Action*> actions;
            WalkAction(kid->GetAction(), actions, 0);
        });
        ReadOutline(kid, seen, depth + 1, count);
    }
}

int Run(const std::string& path, const std::string& password, const std::string& saved)
{
    std::shared_ptr<IO::File> file;
    DAL::Document::Ptr document;
    std::uint32_t count = 0;
    Step("open", 0, path, [&] {
        file = std::make_shared<IO::File>(path, false, true);
        COS::SecurityHandler::Ptr handler = std::make_shared<COS::StandardSecurityHandler>(password.c_str());
        document = std::make_shared<DAL::Document>(file, handler, DAL::DocumentOptions());
        count = document->GetPageCount();
    });
    if (!document) {
        std::printf("DONE pages=0 failures=%d\n", g_failures);
        return 1;
    }
    for (std::uint32_t n = 1; n <= count; ++n) {
        DAL::Page::Ptr page;
        Step("page", n, "get", [&] { page = document->GetPage(n); });
        if (!page)
            continue;
        Step("render", n, "", [&] { RenderPage(*document, *page, n); });
        ListAnnotations(*page, n);
        ListFormFields(*page, n);
        ReadLinks(*page, n);
        ReadTokens(*page, n);
    }
    Step("actions", 0, "open action", [&] {
        std::set<const DAL::Action*> seen;
        WalkAction(document->GetOpenAction(), seen, 0);
    });
    Step("actions", 0, "open destination", [&] { (void)document->GetOpenDestination(); });
    DAL::Outline::Ptr root;
    Step("outline", 0, "root", [&] { root = document->GetOutlineRoot(); });
    if (root) {
        std::set<const void*> seen;
        std::size_t items = 0;
        ReadOutline(root, seen, 0, items);
    }
    if (!saved.empty()) {
        Step("save", 0, saved, [&] {
            auto out = std::make_shared<IO::File>(saved, true, false);
            document->SaveTo(out);
        });
        // An edit that touches the catalog's information and every page, so
        // that the writer, not a copy of the file, makes the second save.
        const std::string edited = saved.substr(0, saved.size() - (saved.size() > 4 ? 4 : 0)) + "-edited.pdf";
        Step("save-edited", 0, edited, [&] {
            document->SetTitle(u"dodsweep");
            for (std::uint32_t n = 1; n <= count; ++n) {
                DAL::Page::Ptr page = document->GetPage(n);
                page->SetRotation(static_cast<std::uint16_t>((page->GetRotation() + 90) % 360));
            }
            auto out = std::make_shared<IO::File>(edited, true, false);
            document->SaveTo(out);
        });
    }
    std::printf("DONE pages=%u failures=%d\n", count, g_failures);
    return g_failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string password;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-upw" && i + 1 < argc)
            password = argv[++i];
        else if (a == "-skip" && i + 1 < argc)
            g_skipped.insert(argv[++i]);
        else if (!a.empty() && a[0] == '-' && a.size() > 1) {
            std::fprintf(stderr, "usage: dodsweep [-upw PASSWORD] [-skip STEP]... FILE.pdf [SAVED.pdf]\n");
            return 2;
        } else
            rest.push_back(a);
    }
    if (rest.empty() || rest.size() > 2) {
        std::fprintf(stderr, "usage: dodsweep [-upw PASSWORD] [-skip STEP]... FILE.pdf [SAVED.pdf]\n");
        return 2;
    }
    const char* dataDir = std::getenv("CORVANTA_DATA_DIR");
    const Error started = DAL::Initialize({dataDir && *dataDir ? dataDir : CORVANTA_DATA_DIR}, "", nullptr,
                                          DAL::CS_GRAY_GAMMA_2_2, DAL::CS_SRGB, DAL::CS_ISO_COATED_V2, true);
    if (started.Failed()) {
        std::fprintf(stderr, "dodsweep: cannot start the library (%s)\n", GetErrorCodeName(started.Code()));
        return 1;
    }
    const int status = Run(rest[0], password, rest.size() > 1 ? rest[1] : std::string());
    DAL::UnInitialize();
    return status;
}
