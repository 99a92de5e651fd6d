#include "converter/input/PDF/Draw.h"

#include "converter/Error.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/SkippedContent.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Font.h"
#include "converter/input/PDF/Form.h"
#include "converter/input/PDF/Image.h"
#include "converter/input/PDF/Page.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Release.h"
#include "DOD/DAL/Content.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <agg_conv_curve.h>
#include <agg_conv_transform.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include <sys/mman.h>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace DC = DOD::ADP::Content;

namespace {

// The conversion engine's failures that are no damage of the page: a
// cancel, a broken invariant of its own state, memory and file errors.
bool IsEngineFailure(ErrorCode code)
{
    switch (code) {
    case ERR_ABORTED:
    case ERR_INCONSISTENCY:
    case ERR_NOT_ENOUGH_MEMORY:
    case ERR_NOT_ENOUGH_RESOURCES:
    case ERR_FILE_CREATE:
    case ERR_FILE_OPEN:
    case ERR_FILE_SAVE:
    case ERR_FILE_IO:
    case ERR_FILE_READ_ONLY:
        return true;
    default:
        return false;
    }
}

// Operators interpreted between two questions for a cancel.
constexpr std::int32_t kOperatorsPerCancelCheck = 64;

// Operators whose handlers read resources or convert data and so may fail on
// damaged content; their effects are taken back when they do.
bool NeedsCheckpoint(std::int32_t type)
{
    return type == DC::OP_gs || (type >= DC::OP_BT && type <= DC::OP_TJ) || (type >= DC::OP_CS && type <= DC::OP_Do) ||
           type == DC::OP_BDC;
}

bool IsPainting(std::int32_t type)
{
    return type >= DC::OP_S && type <= DC::OP_n;
}

bool IsPatternSpace(const DOD::ADP::ColorSpacePtr& space)
{
    return !space.IsEmpty() && space->type == DOD::ADP::ColorSpace::TYPE_PATTERN;
}

bool IsTextOperator(std::int32_t type)
{
    return (type >= DC::OP_BT && type <= DC::OP_TJ) || type == DC::OP_d0 || type == DC::OP_d1;
}

} // namespace

// What a failing operator may have changed, to be put back. The clip path
// is not among it: the handlers that can fail never change it (a form's
// own operators are put back by the form's exit), and copying it for every
// text or colour operator would cost more than the rest of the check.
struct DrawCheckpoint {
    GraphicsState::Ptr statePointer;
    agg::trans_affine ctm;
    DOD::ADP::ColorSpacePtr strokeSpace;
    DOD::ADP::ColorSpacePtr fillSpace;
    Color strokeColor;
    Color fillColor;
    double charSpacing, wordSpacing, horizScaling, leading;
    std::shared_ptr<Font> font;
    double fontSize;
    std::int32_t renderMode;
    double rise, lineWidth, strokeAlpha, fillAlpha;
    std::size_t states;
    std::size_t overflow;
    std::size_t floor;
    std::shared_ptr<Resource> resources;
    std::size_t formResources;
    agg::trans_affine text;
    agg::trans_affine textLine;
    bool clipPending;
    std::int32_t fillRule;
    std::int32_t clipFillRule;
    std::u16string actualText;
    bool actualTextActive;
    bool patternColor;

    explicit DrawCheckpoint(const Draw& draw)
        : statePointer(draw.pState), ctm(draw.pState->CTM), strokeSpace(draw.pState->StrokeColorSpace),
          fillSpace(draw.pState->FillColorSpace), strokeColor(draw.pState->StrokeColor),
          fillColor(draw.pState->FillColor), charSpacing(draw.pState->CharSpacing),
          wordSpacing(draw.pState->WordSpacing), horizScaling(draw.pState->HorizScaling), leading(draw.pState->Leading),
          font(draw.pState->TextFont), fontSize(draw.pState->FontSize), renderMode(draw.pState->RenderMode),
          rise(draw.pState->Rise), lineWidth(draw.pState->LineWidth), strokeAlpha(draw.pState->StrokeAlpha),
          fillAlpha(draw.pState->FillAlpha), states(draw.vStates.size()), overflow(draw.uStatesOverflow),
          floor(draw.uStackFloor), resources(draw.pPDFPage ? draw.pPDFPage->GetCurrentResources() : nullptr),
          formResources(draw.vFormResources.size()), text(draw.mtxText), textLine(draw.mtxTextLine),
          clipPending(draw.bClipPending), fillRule(draw.iFillRule), clipFillRule(draw.iClipFillRule),
          actualText(draw.sActualText), actualTextActive(draw.bActualTextActive), patternColor(draw.bPatternColor)
    {
    }

    void Restore(Draw& draw) const
    {
        // A form left on the way out restored a copy of the state as it was,
        // clip included.
        if (draw.pState && draw.pState != statePointer) {
            statePointer->ClipPath = draw.pState->ClipPath;
            statePointer->ClipVersion = draw.pState->ClipVersion;
            statePointer->ClipFillRule = draw.pState->ClipFillRule;
        }
        draw.pState = statePointer;
        GraphicsState& s = *draw.pState;
        s.CTM = ctm;
        s.StrokeColorSpace = strokeSpace;
        s.FillColorSpace = fillSpace;
        s.StrokeColor = strokeColor;
        s.FillColor = fillColor;
        s.CharSpacing = charSpacing;
        s.WordSpacing = wordSpacing;
        s.HorizScaling = horizScaling;
        s.Leading = leading;
        s.TextFont = font;
        s.FontSize = fontSize;
        s.RenderMode = renderMode;
        s.Rise = rise;
        s.LineWidth = lineWidth;
        s.StrokeAlpha = strokeAlpha;
        s.FillAlpha = fillAlpha;
    }
};

Draw::Draw(Document* document) : VUD::Draw(document), pPDFDocument(document) {}

Draw::~Draw()
{
    delete pProgress;
    pProgress = nullptr;
}

std::shared_ptr<Resource> Draw::CurrentResources() const
{
    return pPDFPage ? pPDFPage->GetCurrentResources() : nullptr;
}

// --- Page pass ------------------------------------------------------------------

unsigned int Draw::AutoRotationAngle(std::int32_t c0, std::int32_t c90, std::int32_t c180, std::int32_t c270)
{
    const std::int64_t turned = std::int64_t(c90) + c180 + c270;
    // 0.1 x turned > c0, in integers.
    if (!(turned > std::int64_t(c0) * 10))
        return 0;
    if (c90 > std::max(c180, c270))
        return 90;
    if (c270 > std::max(c90, c180))
        return 270;
    if (c180 > std::max(c90, c270))
        return 180;
    return 0;
}

std::int32_t Draw::LinesOf(const std::set<std::int32_t>& baselines)
{
    std::int32_t lines = 0;
    std::int32_t last = 0;
    for (const std::int32_t key : baselines) {
        if (lines == 0 || key - last > 2)
            ++lines;
        last = key;
    }
    return lines;
}

unsigned int Draw::BodyTextTurn(const std::int32_t glyphs[4], const std::int32_t lines[4], unsigned int fileTurn)
{
    const unsigned int turn = AutoRotationAngle(0, glyphs[1], glyphs[2], glyphs[3]);
    if (turn == 0)
        return 0;
    if (AutoRotationAngle(glyphs[0], glyphs[1], glyphs[2], glyphs[3]) != 0)
        return turn;
    const std::int64_t turned = std::int64_t(glyphs[1]) + glyphs[2] + glyphs[3];
    const std::int32_t turnedLines = lines[turn / 90];
    const bool text = std::int64_t(glyphs[turn / 90]) >= std::int64_t(kLineGlyphs) * turnedLines;
    if (turned > glyphs[0] && lines[0] <= kFewLines && turnedLines > kFewLines && (text || fileTurn % 360 == turn))
        return turn;
    // A page the file shows turned whose only upright text is one short
    // line (a running head with its folio, set across the page's edge)
    // beside turned lines of text: the turned lines are the page's body.
    if (turned > glyphs[0] && fileTurn % 360 == turn && lines[0] == 1 && glyphs[0] < kLineGlyphs && text)
        return turn;
    return 0;
}

bool Draw::AutoRotate()
{
    VUD::Page& page = *pPDFPage;
    if (bBackgroundPass || !pDocument->ConvOptions.GetUseAutoRotation() || !page.GetPageRotationEnabled() ||
        page.GetPageRotationDetermined())
        return false;
    // The counters hold the page as it is shown; the rule weighs the
    // content as drawn, which the page's rotation turns: text drawn at
    // angle a shows at a - rotation.
    const unsigned int rotation = page.GetPageRotation() % 360;
    const std::int32_t shown[4] = {page.GlyphsUpright, page.Glyphs90, page.Glyphs180, page.Glyphs270};
    std::int32_t glyphs[4];
    std::int32_t lines[4];
    for (unsigned int k = 0; k < 4; ++k) {
        const unsigned int drawn = (k + rotation / 90) % 4;
        glyphs[drawn] = shown[k];
        lines[drawn] = LinesOf(page.GlyphBaselines[k]);
    }
    const unsigned int turn = BodyTextTurn(glyphs, lines, page.GetOriginalRotation());
    // A page without upright text that no turn sets upright either (no
    // text at all, or as much of it one way as the other) stays as the
    // file shows it.
    if (turn == 0 && glyphs[0] == 0)
        return false;
    const unsigned int angle = (turn + 360 - rotation) % 360;
    if (angle == 0)
        return false;
    page.RotatePageClockwise(angle);
    if (!page.DrawingCollected)
        page.Flush(true, false);
    return true;
}

void Draw::PopStatesTo(std::size_t depth)
{
    while (vStates.size() + uStatesOverflow > depth) {
        if (uStatesOverflow > 0)
            --uStatesOverflow;
        else
            vStates.pop_back();
    }
}

ImageConverter::Ptr Draw::DrawThePage(PageNumber page, PageTokenizationType type, bool backgroundPass,
                                      bool imagesAsTokens, bool glyphPass, Options::FormConversionMethod method,
                                      ProgressMonitor* monitor)
{
    // Objects the file cuts off, met in part while the page is drawn (its
    // fonts, images and forms).
    const DOD::COS::DamageScope cutObjects(Page::CutObjectRecorder(*pDocument));
    pPDFDocument->RecordNotedDamages();
    PopStatesTo(0);
    uStackFloor = 0;
    m_Errors.clear();
    m_ErrorCount = 0;
    const double scale = pDocument->ConvOptions.GetBackgroundImageSPI() / 72.0;
    bBackgroundPass = backgroundPass;
    bImagesAsTokens = imagesAsTokens;
    bGlyphPass = glyphPass;

    // However the pass ends: no path, no pending clip, no saved states, no
    // open forms, the page's own resources, no progress wrapper.
    struct End {
        Draw& draw;
        ~End()
        {
            draw.aggPath.remove_all();
            draw.bClipPending = false;
            draw.vStates.clear();
            draw.uStatesOverflow = 0;
            draw.uStackFloor = 0;
            if (!draw.vFormResources.empty() && draw.pPDFPage)
                draw.pPDFPage->SetCurrentResources(draw.vFormResources.front());
            draw.vFormResources.clear();
            draw.m_Forms.clear();
            draw.m_FormsInside.clear();
            draw.m_UninterpretedForms = 0;
            draw.m_Rendering = false;
            delete draw.pProgress;
            draw.pProgress = nullptr;
            draw.iProgressStep = 0;
        }
    } end{*this};

    ImageConverter::Ptr result;
    bool unreadable = false;
    try {
        // A page turned by the automatic rotation is drawn again; it cannot
        // turn more than once, but the loop is bounded all the same.
        for (int round = 0; round < 4; ++round) {
            result = DrawPage(page, type, method, monitor, scale);
            if (type == BackgroundImage || !AutoRotate())
                break;
        }
    } catch (...) {
        LeavePageEmpty(page, std::current_exception(), type == BackgroundImage);
        result = nullptr;
        unreadable = true;
    }

    if (type != BackgroundImage && !unreadable)
        DrawFormWidgets(method);
    // The widgets' pictures are where the page's pictures are: in the page
    // picture when the writer puts them there.
    if (type == BackgroundImage && result && (!bImagesAsTokens || pDocument->ImagesToBackground) && pPDFPage &&
        pPDFPage->PageTokenizer && pPDFPage->PageTokenizer->iFormConversionMethod == Options::FormConversionAppearance)
        result = DrawWidgetsOnBackground(result);
    CompletePageTokenizationProcess(type);
    // What the pass skipped goes on the document's record as well.
    for (const DrawError& skipped : m_Errors) {
        const char* kind = "content operator";
        if (skipped.operatorType == 0)
            kind = "form field";
        else if (skipped.operatorType == kAnnotationError)
            kind = "annotation";
        else if (skipped.operatorType == DC::OP_Do)
            kind = "image or form";
        else if (skipped.operatorType == DC::OP_BI_ID_EI)
            kind = "image";
        else if (skipped.operatorType == DC::OP_Tf ||
                 (skipped.operatorType >= DC::OP_Tj && skipped.operatorType <= DC::OP_TJ))
            kind = "font";
        pDocument->Skipped.Add(page, kind, 0, skipped.code, skipped.library, skipped.zOrder);
    }

    const Options& options = pDocument->ConvOptions;
    if (!bBackgroundPass && options.GetUseAutoRotation() && pPDFPage->GetPageRotationEnabled() &&
        !pPDFPage->GetPageRotationDetermined() && pPDFPage->GetPageKind(monitor) != VUD::Page::PK_IMAGE)
        pPDFPage->SetPageRotationDetermined(true);
    return result;
}

void Draw::LeavePageEmpty(PageNumber pageNo, const std::exception_ptr& error, bool picture)
{
    // A page that cannot be read at all (its dictionary, resources or
    // content list) is converted as an empty page, so that the other pages
    // keep their numbers and order; the conversion fails only when no
    // selected page can be read. A page picture that cannot be drawn is
    // left out, and the page keeps what its glyph pass found.
    if (!SkippedContent::IsContained(error))
        std::rethrow_exception(error);
    std::shared_ptr<Page> page = pPDFDocument->GetPDFPage(pageNo);
    if (!page)
        std::rethrow_exception(error);
    const std::uint32_t object = page->GetPageDictionary().GetObjNum();
    if (picture) {
        pDocument->Skipped.Add(pageNo, "page picture", object, error);
        return;
    }
    pDocument->Skipped.Add(pageNo, "page", object, error);
    if (NoSelectedPageReadable(*pDocument))
        std::rethrow_exception(error);
    aggPath.remove_all();
    bClipPending = false;
    PopStatesTo(0);
    uStackFloor = 0;
    pPage = page;
    pPDFPage = page;
    page->Flush(true, true);
    page->VUD::Page::Load();
    delete pGlyphSorter;
    pGlyphSorter = new GlyphSorter();
}

void Draw::LetGoOfPage(const VUD::Page* page)
{
    if (!page)
        return;
    if (pPDFPage.get() == page)
        pPDFPage.reset();
    // The next page drops the answers of the fonts this one let go of.
    if (pCodesPage == page)
        pCodesPage = nullptr;
    VUD::Draw::LetGoOfPage(page);
}

std::shared_ptr<GraphicsState> Draw::InitialState() const
{
    auto state = std::make_shared<GraphicsState>(pPDFDocument->GetCore(), pPDFPage);
    state->ClipPath.move_to(0, 0);
    state->ClipPath.line_to(dPageWidth, 0);
    state->ClipPath.line_to(dPageWidth, dPageLength);
    state->ClipPath.line_to(0, dPageLength);
    state->ClipPath.close_polygon();
    state->ClipChanged();
    state->ClipFillRule = GraphicsState::NonZero;
    return state;
}

ImageConverter::Ptr Draw::DrawPage(PageNumber pageNo, PageTokenizationType type, Options::FormConversionMethod method,
                                   ProgressMonitor* monitor, double scale)
{
    bPatternColor = false;
    bFormHasFill = false;
    for (CountedBaseline& counted : aCountedBaselines)
        counted = CountedBaseline();
    aggPath.remove_all();
    bClipPending = false;
    iLastImageOp = -1;
    PopStatesTo(0);
    uStackFloor = 0;
    // Marked content does not reach beyond its content stream: a sequence
    // a page leaves open (no EMC) gives no replacement text to the next.
    sActualText.clear();
    bActualTextActive = false;
    uActualTextUsed = 0;
    oActualTextEnd = ActualTextEnd();
    m_Sections.clear();
    m_HidingSections = 0;
    m_SectionsFloor = 0;
    {
        const DOD::DAL::Core::Ptr core = pPDFDocument->GetCore();
        m_OptionalContent = core ? DOD::DAL::Rendering::OptionalContent(*core) : DOD::DAL::Rendering::OptionalContent();
    }

    std::shared_ptr<Page> page = pPDFDocument->GetPDFPage(pageNo);
    if (!page)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, static_cast<std::int64_t>(pageNo));
    if (pageNo != m_ClippedReadsPage) {
        m_ClippedReads.Clear();
        m_ClippedReadsPage = pageNo;
    }
    pPage = page;
    pPDFPage = page;
    page->Load();
    if (!page->PageTokenizer)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // A page picture makes no tokens: the tokens keep the method they were
    // made with.
    if (type != BackgroundImage)
        page->PageTokenizer->iFormConversionMethod = method;
    page->LoadResources();

    dPageWidth = page->GetPageWidth(true);
    dPageLength = page->GetPageLength(true);

    pState = InitialState();

    if (!page->PageTokenizer->bTokenized) {
        delete pGlyphSorter;
        pGlyphSorter = nullptr;
        pGlyphSorter = new GlyphSorter();
    }

    if (page->PathPointCount > 0) {
        bCountVectorPoints = false;
    } else {
        bCountVectorPoints = true;
        page->PathPointCount = 0;
    }
    if (page->ImageCount > 0) {
        bCountImages = false;
    } else {
        bCountImages = true;
        page->ImageCount = 0;
    }

    if (page->DrawingCollected) {
        bPageSurvey = false;
    } else {
        bPageSurvey = true;
        page->GlyphsUpright = page->Glyphs90 = page->Glyphs180 = page->Glyphs270 = page->GlyphsNotUpright = 0;
        for (std::set<std::int32_t>& baselines : page->GlyphBaselines)
            baselines.clear();
        page->DrawingLeft = page->DrawingRight = page->DrawingTop = page->DrawingBottom = -1;
        page->ImageRects.clear();
    }

    // A scanned page's invisible text is the only text it has: the page's
    // text. Elsewhere invisible text is no text of the page.
    bInvisibleTextIsPageText = type != BackgroundImage && page->GetPageKind(monitor) == VUD::Page::PK_IMAGE;

    iZOrder = 0;
    iProgressStep = 0;
    oInvisibleGlyphs.DeleteGlyphs();
    oInvisibleGlyphs.bObserved = false;
    vPagePictures.clear();
    const DOD::DAL::Content::Ptr content = page->GetContent();
    const OperatorList* list = content ? &content->GetOperatorList() : nullptr;
    const int count = list ? static_cast<int>(std::min<std::size_t>(list->size(), 0x7FFFFFFF)) : 0;
    delete pProgress;
    pProgress = nullptr;
    pProgress = new ProgressMonitorWrapper(monitor, 0, count, 0,
                                           type == BackgroundImage ? ProgressMonitor::MSG_BACKGROUND_IMAGE
                                                                   : ProgressMonitor::MSG_PARSING_PAGE);

    ImageConverter::Ptr result;
    if (type == BackgroundImage) {
        result = RenderBackground(scale);
        // The annotations shown over the content: what the page picture
        // holds of them (their pictures, the shapes that are no drawing
        // of the writers) is in it.
        if (result && m_PaintBackground)
            result = DrawAnnotationsOnBackground(result, method);
    } else {
        if (list)
            for (auto it = list->begin(); it != list->end(); ++it)
                DrawOperator(it);
        KeepScanTextLayer();
        // The annotations shown over the content count in the page's
        // survey (their text turns the page as the content's does).
        DrawAnnotationAppearances(method);
    }

    pProgress->SetProgress(count);
    bCountVectorPoints = false;
    bPageSurvey = false;
    return result;
}

namespace {

// A picture buffer of `size` bytes. A large one starts on a huge-page
// boundary and asks for huge pages where they are filled whole: its first
// writes then fault a few pages in instead of one per 4 KiB, and its end
// does not map (and clear) a huge page it uses only in part.
std::shared_ptr<unsigned char[]> NewPictureBuffer(std::uint64_t size)
{
    constexpr std::uint64_t kHugePage = std::uint64_t(2) << 20;
    if (size < kHugePage || size > SIZE_MAX - kHugePage)
        return std::shared_ptr<unsigned char[]>(new unsigned char[size]);
    const std::size_t rounded = static_cast<std::size_t>((size + kHugePage - 1) / kHugePage * kHugePage);
    void* memory = nullptr;
    if (::posix_memalign(&memory, kHugePage, rounded) != 0 || !memory)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(memory, static_cast<std::size_t>(size / kHugePage * kHugePage), MADV_HUGEPAGE);
#endif
    return std::shared_ptr<unsigned char[]>(static_cast<unsigned char*>(memory),
                                            [](unsigned char* p) { std::free(p); });
}

// A buffer of `size` zero bytes whose pages the system maps only when they
// are first written.
std::shared_ptr<unsigned char[]> UntouchedBuffer(std::uint64_t size)
{
    if (size == 0 || size > SIZE_MAX)
        throw std::bad_alloc();
    const std::size_t length = static_cast<std::size_t>(size);
    void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    return std::shared_ptr<unsigned char[]>(static_cast<unsigned char*>(memory),
                                            [length](unsigned char* p) { ::munmap(p, length); });
}

// The operators after which the renderer asks for an abort: a cancel
// lands within a second even where each one is a fill under a clip of
// thousands of points.
constexpr std::size_t kRenderCheckInterval = 64;

// Whether the renderer asks its monitor about each operator of the list
// once, in order, and about nothing else: no form, whose operators it asks
// about too; no image or shading; no colour space or pattern colour, the way
// to pattern cells, whose operators it asks about as well.
bool AsksOncePerOperator(const Draw::OperatorList& list)
{
    for (const DC::Operator* op : list) {
        if (!op)
            continue;
        switch (op->GetTypeId()) {
        case DC::OP_Do:
        case DC::OP_BI_ID_EI:
        case DC::OP_sh:
        case DC::OP_d0:
        case DC::OP_d1:
        case DC::OP_CS:
        case DC::OP_cs:
        case DC::OP_SCN:
        case DC::OP_scn:
            return false;
        case DC::OP_UNDOCUMENTED:
            // An inline image whose data could not be decoded: the renderer
            // is to see it, to record it as left out of the picture.
            if (static_cast<const DC::Operator_Undocumented*>(op)->name == DOD::COS::Content::kInlineImageName)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// The bytes a page's content was read from (DOD::DAL::PageContentData).
// False for a form's content or when they cannot be read.
bool ContentSource(const DOD::DAL::Content& content, std::string& out)
{
    out.clear();
    DOD::ADP::Dictionary_PagePtr page = content.GetPage();
    if (page.IsEmpty())
        return false;
    try {
        out = DOD::DAL::PageContentData(page, nullptr);
        return true;
    } catch (const DOD::Error& caught) {
        DOD::RethrowMachineFailure(caught);
        return false;
    }
}

// The entries name the same objects: each record shared, none direct.
template <class Map> bool SameEntries(const Map& a, const Map& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && !x.second.IsEmpty() && x.second.GetRef() == y.second.GetRef() &&
                      x.second.GetRef()->document;
           });
}

template <class T> bool SameDictionary(const DOD::ADP::Dictionary<T>& a, const DOD::ADP::Dictionary<T>& b)
{
    return a.Unmodelled.Empty() && b.Unmodelled.Empty() && SameEntries(a.Entries, b.Entries);
}

template <class T1, class T2>
bool SameDictionary(const DOD::ADP::Dictionary2<T1, T2>& a, const DOD::ADP::Dictionary2<T1, T2>& b)
{
    return a.Unmodelled.Empty() && b.Unmodelled.Empty() && SameEntries(a.Entries1, b.Entries1) &&
           SameEntries(a.Entries2, b.Entries2);
}

template <class T1, class T2, class T3>
bool SameDictionary(const DOD::ADP::Dictionary3<T1, T2, T3>& a, const DOD::ADP::Dictionary3<T1, T2, T3>& b)
{
    return a.Unmodelled.Empty() && b.Unmodelled.Empty() && SameEntries(a.Entries1, b.Entries1) &&
           SameEntries(a.Entries2, b.Entries2) && SameEntries(a.Entries3, b.Entries3);
}

// Two resource dictionaries that name the same objects under the same names
// (one object, or two of the same entries): whatever a content looks up in
// one it finds in the other.
bool SameResources(const DOD::ADP::Dictionary_ResourcePtr& a, const DOD::ADP::Dictionary_ResourcePtr& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    if (a.GetRef() == b.GetRef())
        return true;
    const DOD::ADP::Dictionary_Resource& x = *a.operator->();
    const DOD::ADP::Dictionary_Resource& y = *b.operator->();
    return x.Unmodelled.Empty() && y.Unmodelled.Empty() && SameDictionary(x.m_ExtGState, y.m_ExtGState) &&
           SameDictionary(x.m_ColorSpace, y.m_ColorSpace) && SameDictionary(x.m_Pattern, y.m_Pattern) &&
           SameDictionary(x.m_Shading, y.m_Shading) && SameDictionary(x.m_XObject, y.m_XObject) &&
           SameDictionary(x.m_Font, y.m_Font) && x.m_ProcSet == y.m_ProcSet &&
           SameDictionary(x.m_Properties, y.m_Properties);
}

// Whether the answers leave the page unpainted: no path painting operator
// but n and no text showing operator of the list (which AsksOncePerOperator
// accepted) is painted.
bool PaintsNothing(const Draw::OperatorList& list, const std::vector<bool>& paints)
{
    std::size_t i = 0;
    for (const DC::Operator* op : list) {
        if (!op)
            continue;
        if (i >= paints.size())
            return false;
        const std::int32_t type = op->GetTypeId();
        if (paints[i++] && ((IsPainting(type) && type != DC::OP_n) || (type >= DC::OP_Tj && type <= DC::OP_TJ)))
            return false;
    }
    return i == paints.size();
}

// The renderer's monitor for a page whose operators were decided before:
// it gives the answers back in order.
class DecidedOperators final : public DOD::DAL::Rendering::Monitor {
public:
    DecidedOperators(Draw& draw, const std::vector<bool>& paints) : m_draw(draw), m_paints(paints) {}
    bool BeforeOperatorProcessing(const DC::Operator&) override
    {
        if (m_next >= m_paints.size())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(m_next));
        return m_paints[m_next++];
    }
    void EnteringXObjectForm(const std::string&) override {}
    void ExitingXObjectForm(const std::string&) override {}
    bool Abort() override { return m_draw.Abort(); }

private:
    Draw& m_draw;
    const std::vector<bool>& m_paints;
    std::size_t m_next = 0;
};

// Passes the renderer's questions on to the drawing's own monitor and
// records on the document what the page picture lacks (an image, a shading,
// a pattern or a font that could not be read), numbered as the drawing numbers
// the operator that failed.
class RecordingMonitor final : public DOD::DAL::Rendering::Monitor {
public:
    RecordingMonitor(Draw& draw, DOD::DAL::Rendering::Monitor& inner, VUD::Document& document, PageNumber page)
        : m_draw(draw), m_inner(inner), m_document(document), m_page(page)
    {
    }
    bool BeforeOperatorProcessing(const DC::Operator& op) override { return m_inner.BeforeOperatorProcessing(op); }
    void EnteringXObjectForm(const std::string& name) override { m_inner.EnteringXObjectForm(name); }
    void ExitingXObjectForm(const std::string& name) override { m_inner.ExitingXObjectForm(name); }
    bool Abort() override { return m_inner.Abort(); }
    void OperatorFailed(const DOD::DAL::Rendering::RenderError& error) override
    {
        try {
            Page::RecordUnreadResource(m_document, m_page, error, m_draw.iZOrder);
        } catch (...) {
            // Only an allocation can fail here: the item is not listed.
        }
    }

private:
    Draw& m_draw;
    DOD::DAL::Rendering::Monitor& m_inner;
    VUD::Document& m_document;
    PageNumber m_page;
};

} // namespace

void Draw::ReplaceLastBackground(RenderedBackground&& next)
{
    RenderedBackground last = std::move(m_LastBackground);
    m_LastBackground = std::move(next);
    if (!last.releaseWhenReplaced)
        return;
    const DOD::ADP::Dictionary_PagePtr page = last.page;
    last = RenderedBackground();
    DOD::ADP::ReleaseUnchanged(page);
}

void Draw::PageReleased(const DOD::ADP::Dictionary_PagePtr& page)
{
    if (!page.IsEmpty() && !m_LastBackground.page.IsEmpty() && m_LastBackground.page.GetRef() == page.GetRef())
        m_LastBackground.releaseWhenReplaced = true;
}

void Draw::SetReuseRepeatedBackgrounds(bool reuse)
{
    m_ReuseBackgrounds = reuse;
    if (!reuse) {
        ReplaceLastBackground(RenderedBackground());
        m_BlankBackground.reset();
    }
}

std::vector<bool> Draw::DecideOperators(const OperatorList& list)
{
    std::vector<bool> paints;
    paints.reserve(list.size());
    std::size_t n = 0;
    for (const Operator* op : list) {
        if (!op)
            continue;
        if (++n % kRenderCheckInterval == 0 && Abort())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        paints.push_back(BeforeOperatorProcessing(*op));
    }
    return paints;
}

std::shared_ptr<unsigned char[]> Draw::TakePictureBuffer(std::uint64_t size)
{
    // The renderer fills every byte of the picture before it paints.
    for (PictureBuffer& kept : m_PictureBuffers)
        if (kept.bytes && kept.size == size && kept.bytes.use_count() == 1)
            return kept.bytes;
    // Pictures of very large pages are not kept for the document's life.
    if (size > kMaxKeptPictureBytes)
        return NewPictureBuffer(size);
    PictureBuffer* slot = &m_PictureBuffers[0];
    for (PictureBuffer& kept : m_PictureBuffers)
        if (!kept.bytes || kept.bytes.use_count() == 1) {
            slot = &kept;
            break;
        }
    slot->bytes.reset();
    slot->size = 0;
    std::shared_ptr<unsigned char[]> buffer = NewPictureBuffer(size);
    slot->bytes = buffer;
    slot->size = size;
    return buffer;
}

ImageConverter::Ptr Draw::RenderBackground(double scale)
{
    Page& page = *pPDFPage;
    const DOD::DAL::Content::Ptr content = page.GetContent();
    if (!content)
        return nullptr;

    // The picture covers the displayed page; one too large for the bound is
    // rendered at the largest resolution within it.
    // Sizes that are whole numbers but for rounding (792 x 150 / 72) stay so.
    auto pixels = [](double v) { return std::ceil(v - 1e-7); };
    double w = pixels(dPageWidth * scale);
    double h = pixels(dPageLength * scale);
    if (!(w >= 1 && h >= 1))
        return nullptr;
    const double limit = static_cast<double>(kMaxBackgroundPixels);
    while (w * h > limit) {
        scale *= std::sqrt(limit / (w * h)) * 0.999;
        w = pixels(dPageWidth * scale);
        h = pixels(dPageLength * scale);
    }
    const std::uint32_t width = static_cast<std::uint32_t>(w);
    const std::uint32_t height = static_cast<std::uint32_t>(h);
    const std::uint64_t rowBytes = std::uint64_t(width) * 3;
    const std::uint64_t size = rowBytes * height;
    const double* box = page.GetPageBox();
    const double x1 = std::min(box[0], box[2]), x2 = std::max(box[0], box[2]);
    const double y1 = std::min(box[1], box[3]), y2 = std::max(box[1], box[3]);
    const auto rotation = static_cast<std::int32_t>(page.GetPageRotation());
    const bool clipping = pDocument->ConvOptions.GetUseClippingPath();

    // A page that qualifies is decided first; the renderer then takes the
    // answers, or is not needed when all it would draw from is as it was for
    // the last picture.
    RenderedBackground drawn;
    const bool decided = m_PaintBackground && m_ReuseBackgrounds && !content->IsModified() &&
                         AsksOncePerOperator(content->GetOperatorList()) && ContentSource(*content, drawn.source);
    if (decided) {
        drawn.revision = content->GetRevision();
        drawn.resources = page.GetResources();
        drawn.page = page.GetPageDictionary();
        drawn.box[0] = x1;
        drawn.box[1] = x2;
        drawn.box[2] = y1;
        drawn.box[3] = y2;
        drawn.width = width;
        drawn.height = height;
        drawn.rotation = rotation;
        drawn.clipping = clipping;
        m_Rendering = true;
        drawn.paints = DecideOperators(content->GetOperatorList());
        m_Rendering = false;
        const RenderedBackground& last = m_LastBackground;
        ImageConverter::Ptr same;
        if (last.picture && last.width == width && last.height == height && last.rotation == rotation &&
            last.clipping == clipping && std::equal(last.box, last.box + 4, drawn.box) &&
            last.revision == drawn.revision && last.paints == drawn.paints && last.source == drawn.source &&
            SameResources(last.resources, drawn.resources)) {
            same = last.picture;
        } else if (PaintsNothing(content->GetOperatorList(), drawn.paints)) {
            // The renderer would leave every byte as it made it blank.
            if (!m_BlankBackground || m_BlankBackground->GetWidth() != width ||
                m_BlankBackground->GetHeight() != height) {
                m_BlankBackground.reset();
                std::shared_ptr<unsigned char[]> blank = NewPictureBuffer(size);
                std::memset(blank.get(), 255, static_cast<std::size_t>(size));
                m_BlankBackground = std::make_shared<ImageConverter>();
                m_BlankBackground->Adopt(std::move(blank), width, height, 24);
            }
            same = m_BlankBackground;
            drawn.picture = std::make_shared<ImageConverter>();
            drawn.picture->Reset(same.get());
            ReplaceLastBackground(std::move(drawn));
        }
        if (same) {
            auto image = std::make_shared<ImageConverter>();
            image->Reset(same.get());
            return image;
        }
    }
    ReplaceLastBackground(RenderedBackground());

    // A drawing that paints no picture renders into zero pages that are
    // never made blank: only what the renderer still paints is touched.
    std::shared_ptr<unsigned char[]> buffer = m_PaintBackground ? TakePictureBuffer(size) : UntouchedBuffer(size);

    DOD::DAL::Rendering::PixArray array(buffer.get(), width, height, DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB,
                                        {1.0, 1.0, 1.0}, DOD::DAL::Rendering::PixArray::BPC_8,
                                        DOD::DAL::Rendering::PixArray::CCO_NATURAL,
                                        -static_cast<std::int32_t>(rowBytes));
    DOD::DAL::Rendering::RenderingOptions options;
    options.Clipping = pDocument->ConvOptions.GetUseClippingPath();
    options.Spare = true;
    options.ImagePreReduction = false;
    options.ClearTarget = m_PaintBackground;

    DOD::DAL::Rendering::Renderer renderer(pPDFDocument->GetCore(), page.GetResources(), content->GetOperators(),
                                           options);
    DecidedOperators answers(*this, drawn.paints);
    RecordingMonitor monitor(*this,
                             decided ? static_cast<DOD::DAL::Rendering::Monitor&>(answers)
                                     : static_cast<DOD::DAL::Rendering::Monitor&>(*this),
                             *pDocument, page.GetPageNo());
    m_Rendering = true;
    try {
        renderer.Render(array, x1, x2, y1, y2, x1, x2, y1, y2, rotation, DOD::DAL::BA_OUTWARD, &monitor,
                        kRenderCheckInterval);
    } catch (const DOD::Error& error) {
        // A cancel seen by the renderer's own check is the engine's cancel.
        if (error.Code() == DOD::ERR_ABORTED)
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        throw;
    }
    m_Rendering = false;
    if (!m_PaintBackground)
        return nullptr;

    // The rows run top row first, as the picture holds them: it takes the
    // buffer over.
    auto image = std::make_shared<ImageConverter>();
    image->Adopt(std::move(buffer), width, height, 24);
    if (decided) {
        drawn.picture = std::make_shared<ImageConverter>();
        drawn.picture->Reset(image.get());
        ReplaceLastBackground(std::move(drawn));
    }
    return image;
}

// --- One operator ---------------------------------------------------------------

void Draw::RecordError(std::int32_t code, bool library, std::int32_t operatorType)
{
    if (m_Errors.size() < kMaxRecordedErrors) {
        DrawError error;
        error.code = code;
        error.operatorType = operatorType;
        error.zOrder = iZOrder;
        error.library = library;
        m_Errors.push_back(error);
    }
    ++m_ErrorCount;
}

void Draw::RecordHandledFailure(std::int32_t operatorType)
{
    try {
        throw;
    } catch (const Error& error) {
        // Damage of the operator's data is skipped and recorded; a cancel,
        // memory, input/output and the engine's own faults end the page's
        // pass, so that no page converts with less and counts as done.
        if (IsEngineFailure(error.Code()))
            throw;
        RecordError(error.Code(), false, operatorType);
    } catch (const DOD::Error& error) {
        if (DOD::IsMachineFailure(error.Code()))
            throw;
        RecordError(error.Code(), true, operatorType);
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
}

bool Draw::RunGuarded(const Operator& op)
{
    const std::int32_t type = op.GetTypeId();
    // On the stack: most operators of a text page take one.
    std::optional<DrawCheckpoint> checkpoint;
    if (NeedsCheckpoint(type) && pState)
        checkpoint.emplace(*this);
    try {
        return Dispatch(op);
    } catch (...) {
        RecordHandledFailure(type);
    }
    if (checkpoint) {
        const DrawCheckpoint& c = *checkpoint;
        c.Restore(*this);
        PopStatesTo(c.states + c.overflow);
        uStackFloor = c.floor;
        if (pPDFPage)
            pPDFPage->SetCurrentResources(c.resources);
        if (vFormResources.size() > c.formResources)
            vFormResources.resize(c.formResources);
        mtxText = c.text;
        mtxTextLine = c.textLine;
        bClipPending = c.clipPending;
        iFillRule = c.fillRule;
        iClipFillRule = c.clipFillRule;
        sActualText = c.actualText;
        bActualTextActive = c.actualTextActive;
        bPatternColor = c.patternColor;
    }
    if (IsPainting(type)) {
        aggPath.remove_all();
        bClipPending = false;
    }
    return true;
}

bool Draw::Interpret(const Operator& op)
{
    const std::int32_t type = op.GetTypeId();
    // A Do with no resources to look in is passed over as the renderer
    // passes it over, so that both drawings number alike.
    if (type == DC::OP_Do) {
        const std::shared_ptr<Resource> resources = CurrentResources();
        if (!resources || resources->GetDictionary().IsEmpty())
            return true;
    }
    ++iZOrder;
    if (vFormResources.empty()) {
        if (pProgress)
            pProgress->SetProgress(iProgressStep);
        ++iProgressStep;
    }
    // The progress asks about a cancel only when its step changes, which
    // on a page of a million operators (or in a form's) is seldom: a cancel
    // is asked for every few operators as well.
    if (pProgress && iZOrder % kOperatorsPerCancelCheck == 0 && pProgress->InterruptionRequested())
        throw Error(ERR_ABORTED, CORVANTA_HERE);

    const Options& options = pDocument->ConvOptions;
    if (bBackgroundPass && IsTextOperator(type) && !options.GetRotatedCharsToBkgrnd() &&
        !options.GetUnrecgnCharsAsImage())
        return false;
    if (bGlyphPass && IsPainting(type) && !options.GetUseZOrder() && !bPageSurvey) {
        // Nothing is painted; the clip request goes with the path.
        aggPath.remove_all();
        bClipPending = false;
        return false;
    }
    return RunGuarded(op);
}

void Draw::DrawOperator(OperatorList::const_iterator position)
{
    if (*position)
        Interpret(**position);
}

bool Draw::DrawOperator(const Operator& op)
{
    return Interpret(op);
}

bool Draw::BeforeOperatorProcessing(const Operator& op)
{
    // Inside a form the interpreter could not enter, the renderer paints as
    // it is.
    if (m_UninterpretedForms > 0)
        return true;
    if (m_PaintBackground)
        return Interpret(op);
    // Without a picture, a path painting operator that sets no clip and
    // paints no pattern (whose cells run nested content through this
    // monitor) changes nothing but pixels, and is not painted. After a
    // failed operator the renderer's state may differ from ours: from then
    // on everything is painted as usual.
    const std::int32_t type = op.GetTypeId();
    const bool plain = type >= DC::OP_S && type <= DC::OP_b_star && !bClipPending && !bPatternColor &&
                       m_ErrorCount == 0 && pState && !IsPatternSpace(pState->FillColorSpace) &&
                       !IsPatternSpace(pState->StrokeColorSpace);
    const bool paint = Interpret(op);
    return paint && !(plain && m_ErrorCount == 0);
}

bool Draw::Abort()
{
    return pProgress && pProgress->InterruptionRequested();
}

bool Draw::Dispatch(const Operator& op)
{
    if (m_HidingSections > 0) {
        // Hidden content paints nothing: a painting operator only applies
        // its pending clip, and shadings, images and forms are passed over.
        // Text is shown without glyphs, so that it still moves the text
        // position.
        const std::int32_t type = op.GetTypeId();
        if (IsPainting(type)) {
            DrawOperator_n();
            return false;
        }
        if (type == DC::OP_sh || type == DC::OP_BI_ID_EI || type == DC::OP_Do || type == DC::OP_UNDOCUMENTED)
            return false;
    }
    switch (op.GetTypeId()) {
    case DC::OP_q:
        DrawOperator_q();
        return true;
    case DC::OP_Q:
        DrawOperator_Q();
        return true;
    case DC::OP_cm:
        DrawOperator_cm(static_cast<const DC::Operator_cm&>(op));
        return true;
    case DC::OP_w:
        DrawOperator_w(static_cast<const DC::Operator_w&>(op));
        return true;
    case DC::OP_gs:
        DrawOperator_gs(static_cast<const DC::Operator_gs&>(op));
        return true;

    case DC::OP_m:
        DrawOperator_m(static_cast<const DC::Operator_m&>(op));
        return true;
    case DC::OP_l:
        DrawOperator_l(static_cast<const DC::Operator_l&>(op));
        return true;
    case DC::OP_c:
        DrawOperator_c(static_cast<const DC::Operator_c&>(op));
        return true;
    case DC::OP_v:
        DrawOperator_v(static_cast<const DC::Operator_v&>(op));
        return true;
    case DC::OP_y:
        DrawOperator_y(static_cast<const DC::Operator_y&>(op));
        return true;
    case DC::OP_h:
        DrawOperator_h();
        return true;
    case DC::OP_re:
        DrawOperator_re(static_cast<const DC::Operator_re&>(op));
        return true;
    case DC::OP_S:
        return DrawOperator_S();
    case DC::OP_s:
        return DrawOperator_s();
    case DC::OP_f:
        return DrawOperator_f();
    case DC::OP_f_star:
        return DrawOperator_f_star();
    case DC::OP_B:
        return DrawOperator_B();
    case DC::OP_B_star:
        return DrawOperator_B_star();
    case DC::OP_b:
        return DrawOperator_b();
    case DC::OP_b_star:
        return DrawOperator_b_star();
    case DC::OP_n:
        DrawOperator_n();
        return true;
    case DC::OP_W:
        DrawOperator_W();
        return true;
    case DC::OP_W_star:
        DrawOperator_W_star();
        return true;

    case DC::OP_BT:
        DrawOperator_BT();
        return true;
    case DC::OP_Tc:
        DrawOperator_Tc(static_cast<const DC::Operator_Tc&>(op));
        return true;
    case DC::OP_Tw:
        DrawOperator_Tw(static_cast<const DC::Operator_Tw&>(op));
        return true;
    case DC::OP_Tz:
        DrawOperator_Tz(static_cast<const DC::Operator_Tz&>(op));
        return true;
    case DC::OP_TL:
        DrawOperator_TL(static_cast<const DC::Operator_TL&>(op));
        return true;
    case DC::OP_Tf:
        DrawOperator_Tf(static_cast<const DC::Operator_Tf&>(op));
        return true;
    case DC::OP_Tr:
        DrawOperator_Tr(static_cast<const DC::Operator_Tr&>(op));
        return true;
    case DC::OP_Ts:
        DrawOperator_Ts(static_cast<const DC::Operator_Ts&>(op));
        return true;
    case DC::OP_Td:
        DrawOperator_Td(static_cast<const DC::Operator_Td&>(op));
        return true;
    case DC::OP_TD:
        DrawOperator_TD(static_cast<const DC::Operator_TD&>(op));
        return true;
    case DC::OP_Tm:
        DrawOperator_Tm(static_cast<const DC::Operator_Tm&>(op));
        return true;
    case DC::OP_T_star:
        DrawOperator_T_star();
        return true;
    case DC::OP_Tj:
        return DrawOperator_Tj(static_cast<const DC::Operator_Tj&>(op), bBackgroundPass);
    case DC::OP_SingleQuote:
        return DrawOperator_SingleQuote(static_cast<const DC::Operator_SingleQuote&>(op), bBackgroundPass);
    case DC::OP_DoubleQuote:
        return DrawOperator_DoubleQuote(static_cast<const DC::Operator_DoubleQuote&>(op), bBackgroundPass);
    case DC::OP_TJ:
        return DrawOperator_TJ(static_cast<const DC::Operator_TJ&>(op), bBackgroundPass);

    case DC::OP_CS:
        DrawOperator_CS(static_cast<const DC::Operator_CS&>(op));
        return true;
    case DC::OP_cs:
        DrawOperator_cs(static_cast<const DC::Operator_cs&>(op));
        return true;
    case DC::OP_SC:
        DrawOperator_SC(static_cast<const DC::Operator_SC&>(op));
        return true;
    case DC::OP_SCN:
        DrawOperator_SCN(static_cast<const DC::Operator_SCN&>(op));
        return true;
    case DC::OP_sc:
        DrawOperator_sc(static_cast<const DC::Operator_sc&>(op));
        return true;
    case DC::OP_scn:
        DrawOperator_scn(static_cast<const DC::Operator_scn&>(op));
        return true;
    case DC::OP_G:
        DrawOperator_G(static_cast<const DC::Operator_G&>(op));
        return true;
    case DC::OP_g:
        DrawOperator_g(static_cast<const DC::Operator_g&>(op));
        return true;
    case DC::OP_RG:
        DrawOperator_RG(static_cast<const DC::Operator_RG&>(op));
        return true;
    case DC::OP_rg:
        DrawOperator_rg(static_cast<const DC::Operator_rg&>(op));
        return true;
    case DC::OP_K:
        DrawOperator_K(static_cast<const DC::Operator_K&>(op));
        return true;
    case DC::OP_k:
        DrawOperator_k(static_cast<const DC::Operator_k&>(op));
        return true;

    case DC::OP_sh:
        DrawOperator_sh(static_cast<const DC::Operator_sh&>(op));
        return true;
    case DC::OP_BI_ID_EI:
        return DrawOperator_BI(static_cast<const DC::Operator_BI_ID_EI&>(op));
    case DC::OP_UNDOCUMENTED: {
        // An inline image whose data could not be decoded is placed as any
        // image is: the writers that carry it as a picture of its own find
        // no bitmap and record it, the page picture lacks it and records it.
        const auto& kept = static_cast<const DC::Operator_Undocumented&>(op);
        if (kept.name != DOD::COS::Content::kInlineImageName)
            return true;
        const bool paint = SubFunc_DrawOperators_Do_and_BI(
            std::make_shared<Image>(pPDFDocument, kept, pPage ? pPage->GetPageNo() : 0, iZOrder));
        if (paint)
            pDocument->BackgroundPicture = true;
        return paint;
    }
    case DC::OP_Do:
        return DrawOperator_Do(static_cast<const DC::Operator_Do&>(op));
    case DC::OP_BMC:
        DrawOperator_BMC();
        return true;
    case DC::OP_BDC:
        DrawOperator_BDC(static_cast<const DC::Operator_BDC&>(op));
        return true;
    case DC::OP_EMC:
        DrawOperator_EMC();
        return true;
    default:
        // J, j, M, d, ri, i, ET, d0, d1, MP, DP, BX, EX and operators
        // kept as they came.
        return true;
    }
}

// --- Graphics state -------------------------------------------------------------

void Draw::DrawOperator_q()
{
    if (vStates.size() >= kMaxSavedStates) {
        ++uStatesOverflow;
        return;
    }
    vStates.push_back(std::make_shared<GraphicsState>(*pState));
}

void Draw::DrawOperator_Q()
{
    if (vStates.size() + uStatesOverflow <= uStackFloor)
        return;
    if (uStatesOverflow > 0) {
        --uStatesOverflow;
        return;
    }
    pState = vStates.back();
    vStates.pop_back();
}

void Draw::DrawOperator_cm(const DC::Operator_cm& op)
{
    const DOD::Matrix& m = op.matrix;
    pState->CTM = agg::trans_affine(m.a, m.b, m.c, m.d, m.e, m.f) * pState->CTM;
}

void Draw::DrawOperator_w(const DC::Operator_w& op)
{
    pState->LineWidth = op.lineWidth;
}

void Draw::DrawOperator_Tc(double value)
{
    pState->CharSpacing = value;
}

void Draw::DrawOperator_Tw(double value)
{
    pState->WordSpacing = value;
}

void Draw::DrawOperator_gs(const DC::Operator_gs& op)
{
    const std::shared_ptr<Resource> resources = CurrentResources();
    if (!resources)
        return;
    DOD::ADP::Dictionary_GraphicsStateParameterPtr parameters;
    try {
        parameters = resources->GetObjectNamedExtGState(op.name.c_str());
    } catch (const Error&) {
        return;
    }
    if (parameters.IsEmpty())
        return;
    auto& p = *parameters.operator->();
    if (!p.font.IsEmpty()) {
        const auto& pair = *p.font.operator->();
        if (!pair.empty() && !pair[0].Value1.IsEmpty() && !pair[0].Value2.IsEmpty()) {
            std::shared_ptr<Font> font = pPDFDocument->LoadFont(pair[0].Value1);
            if (!font)
                font = pPDFDocument->GetDefaultFont();
            const double size = pair[0].Value2->GetAsDouble();
            pState->TextFont = font;
            pState->FontSize = size;
        }
    }
    if (!p.strokeAlpha.IsEmpty()) {
        const double alpha = p.strokeAlpha->GetAsDouble();
        pState->StrokeAlpha = alpha;
        ApplyAlpha(pState->StrokeColor, alpha);
    }
    if (!p.nonStrokeAlpha.IsEmpty()) {
        const double alpha = p.nonStrokeAlpha->GetAsDouble();
        pState->FillAlpha = alpha;
        ApplyAlpha(pState->FillColor, alpha);
    }
    if (!p.blendMode.IsEmpty())
        pState->Blended = p.blendMode->Value != "Normal" && p.blendMode->Value != "Compatible";
    else if (!p.blendModeRaw.IsEmpty())
        pState->Blended = true; // an array of modes: taken as mixing, so it hides nothing
    if (!p.softMask.IsEmpty())
        pState->SoftMask = true;
    else if (!p.softMaskName.IsEmpty())
        pState->SoftMask = p.softMaskName->Value != "None";
}

// --- Shared steps of the painting operators -------------------------------------

bool Draw::SubFunc_DrawOperators_f_and_f_star(bool emptyPath)
{
    const Options& options = pDocument->ConvOptions;
    bool result = false;
    if (options.GetShadingTilingOn() && bPatternColor) {
        result = true;
    } else {
        // Text under a translucent fill still shows through it: only an
        // opaque fill hides what was drawn before. A fill through a soft
        // mask shows where the mask lets it (a block's drop shadow, one dark
        // rectangle under the block painted through a mask of its rim): it
        // hides nothing either, nor does a fill mixed with what lies under
        // it by a blend mode (a highlighter's Multiply) or one of an
        // annotation's appearance (annotations lie over the page's text,
        // they do not replace it).
        if (options.GetUseZOrder() && pState && pState->FillAlpha >= 1.0 && !pState->SoftMask &&
            !pState->Blended && !bAnnotationPass)
            DrawPathForRTF(0xFF000000, true, true, iZOrder, false, false);
        if (bPageSurvey) {
            DrawPathForRTF(0xFF000000, true, false, iZOrder, bCountVectorPoints, true);
            if ((pState->FillColor >> 24) <= 199 && pPage)
                pPage->NeedsBackgroundImage = true;
        }
        if (!bPatternColor)
            AddLinesToArr(ColorToRecord(pState->FillColor), true, options.GetUseHorGraphicLines(),
                          options.GetUseVertGraphicLines());
        if (!bGlyphPass) {
            bool listed = false;
            if (pPage)
                for (const VUD::Page::ZOrdLineXY& line : pPage->ZOrderTable)
                    if (line.iZOrder == iZOrder) {
                        listed = true;
                        break;
                    }
            if (listed || PathInsideZordU()) {
                result = false;
            } else if (pDocument->LinesToOutput && pPage) {
                DrawPathForRTF(pState->FillColor, true, false, iZOrder, false, false);
                result = false;
            } else if (bPatternColor) {
                result = false;
            } else if (bFormHasFill) {
                if (options.GetShadingTilingOn()) {
                    ApplyAlpha(pState->FillColor, pState->FillAlpha);
                    bFormHasFill = false;
                    result = true;
                }
            } else {
                ApplyAlpha(pState->FillColor, pState->FillAlpha);
                result = true;
            }
        }
    }
    if (emptyPath) {
        SubFunc_SetClippingPaths();
        aggPath.remove_all();
    }
    return result;
}

bool Draw::SubFunc_DrawOperators_B_and_B_star()
{
    const bool fill = SubFunc_DrawOperators_f_and_f_star(false);
    const bool stroke = DrawOperator_S();
    return fill || stroke;
}

void Draw::SubFunc_SetClippingPaths()
{
    if (!bClipPending)
        return;
    bClipPending = false;
    const ClipSpans* spans = nullptr;
    const agg::clipper_operand* operand = m_ClippedReads.ClipOperand(pState->ClipPath, pState->ClipVersion, &spans);
    IntersectClipPath(pState->ClipPath, pState->ClipFillRule, aggPath, pState->CTM, iClipFillRule, operand, spans);
    pState->ClipChanged();
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
