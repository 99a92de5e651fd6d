#include "converter/input/PDF/Page.h"

#include "converter/Layout/Tokenizer.h"
#include "converter/ProgressMonitor.h"
#include "converter/SkippedContent.h"
#include "converter/input/PDF/Annotations.h"
#include "converter/input/PDF/BasicContentAnalyzer.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Release.h"
#include "DOD/DAL/PageMeasures.h"
#include "DOD/DAL/Rendering/AnnotationAppearances.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/DAL/Rendering/RenderRange.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/DAL/Rendering/RenderingOptions.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_set>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace ADP = DOD::ADP;
namespace DAL = DOD::DAL;

namespace {

// Operators between two abort checks of a page picture's render.
constexpr std::size_t kRenderCheckInterval = 64;

// The box's numbers when all four are finite; false otherwise (a box of
// NaN or infinities counts as absent).
bool ReadBox(const ADP::RectanglePtr& rect, double box[4])
{
    // A box of no area counts as absent too, as the library's pages take it.
    if (!DAL::IsUsablePageBox(rect))
        return false;
    const double v[4] = {rect->LowerLeftX.GetAsDouble(), rect->LowerLeftY.GetAsDouble(),
                         rect->UpperRightX.GetAsDouble(), rect->UpperRightY.GetAsDouble()};
    for (double x : v)
        if (!std::isfinite(x))
            return false;
    for (int i = 0; i < 4; ++i)
        box[i] = v[i];
    return true;
}

// `box` (x1, y1, x2, y2) cut to the sides the renderer rasters
// (DOD/DAL/Rendering/RenderRange.h): a damaged box 2^128 units high
// converts as the page the renderer draws.
void ClipToRenderRange(double box[4])
{
    DAL::RectangleDoubles r{box[0], box[1], box[2], box[3]};
    if (!DAL::Rendering::ClipToRenderRange(r))
        return;
    box[0] = r.x1, box[1] = r.y1, box[2] = r.x2, box[3] = r.y2;
}

unsigned int ClampUnsigned(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<unsigned int>::max()))
        return std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>(value);
}

std::int32_t ClampSigned(double value)
{
    if (!std::isfinite(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The page tree nodes above the page, nearest first: where the library's
// page index holds it, else up its "Parent" chain (guarded).
std::vector<ADP::Dictionary_PageTreeNodePtr> Ancestors(DAL::Core& core, const ADP::Dictionary_PagePtr& page)
{
    std::vector<ADP::Dictionary_PageTreeNodePtr> result;
    std::uint32_t n = 0;
    try {
        n = core.GetPageNo(page);
    } catch (const DOD::Error& caught) {
        DOD::RethrowMachineFailure(caught);
        n = 0;
    }
    if (n != 0) {
        const DAL::PageIndex& index = core.GetPageIndex();
        for (std::size_t node = index.Pages[n - 1].Node; node != DAL::PageIndex::kNone; node = index.Nodes[node].Parent)
            result.push_back(index.Nodes[node].Node);
        return result;
    }
    std::unordered_set<const void*> seen;
    ADP::Dictionary_PageTreeNodePtr node;
    {
        ADP::Memory::AutoLockPtr pin(page);
        node = page->m_Parent;
    }
    while (!node.IsEmpty() && seen.size() < DAL::PageIndex::kMaxDepth && seen.insert(node.GetRef()).second) {
        result.push_back(node);
        ADP::Dictionary_PageTreeNodePtr parent = node->m_Parent;
        node = parent;
    }
    return result;
}

template <typename T> bool Present(const T& value)
{
    return !value.IsEmpty();
}
bool Present(const ADP::RectanglePtr& box)
{
    return DAL::IsUsablePageBox(box);
}

// The page's own entry, else the nearest of `ancestors`'.
template <typename T, typename PageMember, typename NodeMember>
T Inherited(const std::vector<ADP::Dictionary_PageTreeNodePtr>& ancestors, const ADP::Dictionary_PagePtr& page,
            PageMember own, NodeMember nodeEntry)
{
    {
        ADP::Memory::AutoLockPtr pin(page);
        T value = (*page.operator->()).*own;
        if (Present(value))
            return value;
    }
    for (const ADP::Dictionary_PageTreeNodePtr& node : ancestors) {
        T value = (*node.operator->()).*nodeEntry;
        if (Present(value))
            return value;
    }
    return T();
}

// The page's own measuring entries from its typed page.
Page::OwnMeasures TypedMeasures(const ADP::Dictionary_PagePtr& page)
{
    ADP::Memory::AutoLockPtr pin(page);
    Page::OwnMeasures own;
    own.MediaBox = page->m_MediaBox;
    own.CropBox = page->m_CropBox;
    own.Rotate = page->m_Rotate;
    own.UserUnit = page->m_UserUnit;
    return own;
}

} // namespace

Page::Page(DAL::Core::Ptr core, ADP::Dictionary_PagePtr page, ADP::RectanglePtr mediaBox, ADP::RectanglePtr cropBox,
           ADP::Dictionary_ResourcePtr resources, ADP::IntegerPtr rotate, Document* document, const PageNumber number,
           const OwnMeasures* known, const std::vector<ADP::Dictionary_PageTreeNodePtr>* ancestors)
    : VUD::Page(document, number), m_Document(document), m_Core(std::move(core)), m_Page(std::move(page)),
      m_InheritedResources(std::move(resources))
{
    if (!m_Core || m_Page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (ancestors) {
        m_AncestorsGiven = true;
        m_Ancestors = *ancestors;
    }
    // A page as the file holds it, not yet built: its measures are read
    // from its dictionary alone, and the typed page (with its resources and
    // contents) is built when first needed. Opening a document of many pages
    // then costs little more than the library's own open.
    OwnMeasures read;
    const OwnMeasures* own = nullptr;
    if (known && DAL::IsPageUnbuilt(m_Page))
        own = known;
    else if (DAL::ReadUnbuiltPageMeasures(m_Page, read))
        own = &read;
    if (own) {
        Measure(*own, mediaBox, cropBox, own->Rotate.IsEmpty() ? rotate : own->Rotate);
        return;
    }
    ADP::Memory::AutoLockPtr pin(m_Page);
    Bind();
    const OwnMeasures typed = TypedMeasures(m_Page);
    Measure(typed, mediaBox, cropBox, typed.Rotate.IsEmpty() ? rotate : typed.Rotate);
}

std::vector<ADP::Dictionary_PageTreeNodePtr> Page::Ancestors() const
{
    return m_AncestorsGiven ? m_Ancestors : PDF::Ancestors(*m_Core, m_Page);
}

void Page::Bind() const
{
    if (m_Bound)
        return;
    ADP::Memory::AutoLockPtr pin(m_Page);
    m_Annots = m_Page->m_Annots;
    const ADP::Dictionary_ResourcePtr own = m_Page->m_Resources;
    m_Resources = own.IsEmpty() ? m_InheritedResources : own;
    // A page without any resources draws what needs none: empty ones keep
    // the document open, as viewers do.
    if (m_Resources.IsEmpty())
        m_Resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
    m_Bound = true;
}

ADP::Dictionary_ResourcePtr Page::GetResources() const
{
    Bind();
    return m_Resources;
}

Page::~Page()
{
    if (ClipPoints)
        ClipPoints->clear();
    if (m_Content) {
        m_Content.reset();
        try {
            m_Core->ReleaseUnrefContent();
        } catch (...) {
            // A destructor reports nothing; the core trims its cache later.
        }
    }
}

void Page::Measure(const OwnMeasures& own, const ADP::RectanglePtr& mediaBox, const ADP::RectanglePtr& cropBox,
                   const ADP::IntegerPtr& rotate)
{
    m_Box[0] = 0;
    m_Box[1] = 0;
    m_Box[2] = 612;
    m_Box[3] = 792;
    // The index as it stands: measuring never walks the tree again (the
    // document's own walk may be going through it). A page given the nodes
    // above it is in the tree by them.
    std::uint32_t held = 0;
    if (!m_AncestorsGiven) {
        try {
            held = m_Core->GetPageIndex().GetPageNo(m_Page);
        } catch (const DOD::Error& caught) {
            DOD::RethrowMachineFailure(caught);
            held = 0;
        }
    }
    if (m_AncestorsGiven || held != 0) {
        // A page of the document's tree is measured by the library's box:
        // the crop box the viewer and the renderer show (clipped to the
        // media box in force where that fell back), else the media box.
        DAL::RectangleDoubles box;
        if (m_AncestorsGiven)
            DAL::GetCropBoxInForce(m_Ancestors, own, box);
        else
            DAL::GetCropBoxInForce(*m_Core, m_Page, own, box);
        const double v[4] = {box.x1, box.y1, box.x2, box.y2};
        if (std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]))
            std::copy(v, v + 4, m_Box);
    } else if (!ReadBox(Present(own.CropBox) ? own.CropBox : cropBox, m_Box)) {
        ReadBox(Present(own.MediaBox) ? own.MediaBox : mediaBox, m_Box);
    }
    ClipToRenderRange(m_Box);
    const double unit = own.UserUnit;

    Rotation = 0;
    if (!rotate.IsEmpty()) {
        const long long r = (rotate->Value % 360 + 360) % 360;
        if (r % 90 == 0)
            Rotation = static_cast<unsigned int>(r);
    }
    OriginalRotation = Rotation;

    m_FileUserUnit = std::isfinite(unit) && unit > 0 ? unit : 1.0;
    ApplyUserUnit();
}

void Page::ApplyUserUnit()
{
    m_UserUnit = m_FileUserUnit * m_OutputScale;
    Width = ClampUnsigned(std::fabs(m_Box[2] - m_Box[0]) * m_UserUnit);
    Length = ClampUnsigned(std::fabs(m_Box[3] - m_Box[1]) * m_UserUnit);
    OffsetX = ClampSigned(m_Box[0] * m_UserUnit);
    OffsetY = ClampSigned(m_Box[1] * m_UserUnit);
}

bool Page::SetOutputScale(double scale)
{
    if (!(scale > 0.0) || !std::isfinite(scale))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (scale == m_OutputScale)
        return true;
    // Everything drawn so far is at the former scale: glyphs, shapes, lines,
    // links, and the positions cached for tokens and search hits.
    Flush(true, true);
    OwnerDocument->ClearPageTokenInfos(Number);
    ClearSearchPOIs();
    m_OutputScale = scale;
    ApplyUserUnit();
    return true;
}

VUD::Page::PageKind Page::GetPageKind(ProgressMonitor*)
{
    if (Kind != PK_UNKNOWN)
        return Kind;
    std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> widgets;
    EnumWidgets(widgets);
    BasicContentAnalyzer analyzer(m_Core);
    bool ocr = false;
    try {
        ocr = analyzer.Analyze(m_Page, widgets);
    } catch (const DOD::Error& caught) {
        DOD::RethrowMachineFailure(caught);
        // Damage ends the scan only: the kind is what was seen up to it.
        ocr = analyzer.IsContentOCR();
    } catch (const Error&) {
        ocr = analyzer.IsContentOCR();
    }
    Kind = ocr ? PK_IMAGE : PK_TEXT;
    return Kind;
}

// The parts of the page's "Contents" array that could not be read: the page
// converts from the others.
void Page::RecordUnreadParts(const DAL::Content& content) const
{
    for (const DAL::UnreadContentPart& part : content.GetUnreadParts())
        OwnerDocument->Skipped.Add(Number, "content stream", static_cast<std::uint32_t>(part.objNum), part.error);
}

bool Page::RecordUnreadablePage() const
{
    // A document that builds its pages when asked holds no unreadable one:
    // its pages are never looked up in a walk of the whole tree.
    if (m_Document && m_Document->BuildsPagesWhenAsked())
        return false;
    const DAL::PageIndex::PageEntry* entry = m_Core->GetPageIndex().FindUnreadable(m_Page);
    if (!entry)
        return false;
    OwnerDocument->Skipped.Add(Number, "page", static_cast<std::uint32_t>(entry->Object), DOD::ERR_PDF_OBJECT_DAMAGED,
                               true);
    return true;
}

void Page::RecordDamage(VUD::Document& document, const DOD::COS::Document::Damage& damage)
{
    // An object read in part: cut off by the file's end, or without a value
    // nested deeper than the reader follows. Its readable rest converts.
    using Repair = DOD::COS::Document::Repair;
    if (damage.repair == Repair::ObjectCut)
        document.Skipped.Add(0, "cut object", static_cast<std::uint32_t>(damage.detail), damage.code, true);
    else if (damage.repair == Repair::ValueTooDeep)
        document.Skipped.Add(0, "value nested too deep", static_cast<std::uint32_t>(damage.detail), damage.code, true);
}

void Page::RecordUnreadResource(VUD::Document& document, PageNumber page, const DAL::Rendering::RenderError& error,
                                std::int32_t zOrder)
{
    using Error = DAL::Rendering::RenderError;
    const char* kind = nullptr;
    switch (error.resource) {
    case Error::RESOURCE_IMAGE:
    case Error::RESOURCE_INLINE_IMAGE:
        kind = "image";
        break;
    case Error::RESOURCE_SHADING:
        kind = "shading";
        break;
    case Error::RESOURCE_PATTERN:
        kind = "pattern";
        break;
    case Error::RESOURCE_FONT:
        kind = "font";
        break;
    default:
        return;
    }
    if (error.object != 0)
        document.Skipped.Add(0, kind, error.object, error.code, true);
    else
        document.Skipped.Add(page, kind, 0, error.code, true, zOrder);
}

DOD::COS::DamageScope::Listener Page::CutObjectRecorder(VUD::Document& document)
{
    return [&document](const DOD::COS::Document::Damage& damage) { RecordDamage(document, damage); };
}

void Page::Load()
{
    const DOD::COS::DamageScope cutObjects(CutObjectRecorder(*OwnerDocument));
    m_Document->RecordNotedDamages();
    Bind();
    LinkAnnotations =
        std::make_shared<Annotations>(m_Document, m_Annots, GetPageLength(false), m_UserUnit, OffsetX, OffsetY);
    for (const auto& unreadable : LinkAnnotations->m_Unreadable)
        OwnerDocument->Skipped.Add(Number, "annotation", unreadable.first, unreadable.second);
    VUD::Page::Load();
    if (!m_Content) {
        // Content that cannot be read (a stream that does not decode, a
        // damaged array of streams) leaves the page without content: it
        // converts as an empty page, and the conversion goes on.
        try {
            m_Content = m_Core->GetContent(m_Page);
            RecordUnreadParts(*m_Content);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!SkippedContent::IsContained(error))
                throw;
            m_Content.reset();
            OwnerDocument->Skipped.Add(Number, "page", static_cast<std::uint32_t>(m_Page.GetObjNum()), error);
            if (NoSelectedPageReadable(*OwnerDocument))
                throw;
        }
    }
    if (RecordUnreadablePage() && NoSelectedPageReadable(*OwnerDocument))
        throw DOD::Error(DOD::ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
}

void Page::Unload()
{
    m_Content.reset();
    m_Core->ReleaseUnrefContent();
}

void Page::Flush(bool flushDrawing, bool dropTokenizer)
{
    m_Content.reset();
    m_Core->ReleaseUnrefContent();
    VUD::Page::Flush(flushDrawing, dropTokenizer);
    if (m_ResourceObject)
        m_ResourceObject->ClearCache();
}

void Page::Release()
{
    if (!m_Document)
        return;
    m_Content.reset();
    m_Core->ReleaseUnrefContent();
    m_ResourceObject.reset();
    // The links went to the page's tokens; the next Load reads them again.
    LinkAnnotations.reset();
    // The page's annotations go with it, also those that something else
    // names (the form's field list names every widget): each is read again
    // from the file when it is next used.
    std::vector<ADP::Memory::SwapablePtrBase> annotations;
    if (m_Bound && !m_Annots.IsEmpty() && m_Annots.GetRef()->object) {
        ADP::Memory::AutoLockPtr pin(m_Annots);
        for (const auto& item : *m_Annots.operator->()) {
            if (!item.Value1.IsEmpty())
                annotations.push_back(item.Value1);
            if (!item.Value2.IsEmpty())
                annotations.push_back(item.Value2);
        }
    }
    m_Annots = ADP::Dictionary_Page::Annotations::Ptr();
    m_Resources = ADP::Dictionary_ResourcePtr();
    m_Bound = false;
    ADP::ReleaseUnchanged(m_Page);
    for (const ADP::Memory::SwapablePtrBase& annotation : annotations)
        ADP::ReleaseUnchanged(annotation);
    if (const auto draw = std::dynamic_pointer_cast<Draw>(m_Document->Drawer))
        draw->PageReleased(m_Page);
    m_Document->PageReleased(Number);
}

bool Page::CanBeBuiltAgain() const
{
    return m_OutputScale == 1.0 && VUD::Page::CanBeBuiltAgain();
}

void Page::LoadResources()
{
    Bind();
    if (m_ResourceObject || m_Resources.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(m_Resources);
    m_ResourceObject = std::make_shared<Resource>(m_Resources, m_Document);
}

void Page::UnloadResources()
{
    m_ResourceObject.reset();
}

void Page::EnumWidgets(std::vector<ADP::Dictionary_InteractiveForm_FieldPtr>& widgets) const
{
    widgets.clear();
    Bind();
    if (m_Annots.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(m_Annots);
    for (const auto& item : *m_Annots.operator->())
        if (!item.Value1.IsEmpty())
            widgets.push_back(item.Value1);
}

ADP::Dictionary_Page::Annotations::Ptr Page::GetAnnots() const
{
    Bind();
    return m_Annots;
}

VUD::Page::PixelBuffer Page::Render(double x1, double y1, double x2, double y2, unsigned short rotation,
                                    unsigned short dpi, bool colour, unsigned int& width, unsigned int& height,
                                    unsigned int& stride)
{
    return RenderPicture(x1, y1, x2, y2, rotation, dpi, colour, false, width, height, stride);
}

VUD::Page::PixelBuffer Page::RenderShown(double x1, double y1, double x2, double y2, unsigned short rotation,
                                         unsigned short dpi, bool colour, unsigned int& width, unsigned int& height,
                                         unsigned int& stride)
{
    return RenderPicture(x1, y1, x2, y2, rotation, dpi, colour, true, width, height, stride);
}

VUD::Page::PixelBuffer Page::RenderPicture(double x1, double y1, double x2, double y2, unsigned short rotation,
                                           unsigned short dpi, bool colour, bool annotations, unsigned int& width,
                                           unsigned int& height, unsigned int& stride)
{
    if (!(x1 <= x2) || !(y1 <= y2))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const unsigned short turn = ReduceRenderRotation(rotation, CORVANTA_HERE);

    double box[4] = {0, 0, static_cast<double>(Width), static_cast<double>(Length)};
    if (!ReadBox(Inherited<ADP::RectanglePtr>(Ancestors(), m_Page, &ADP::Dictionary_Page::m_CropBox,
                                              &ADP::Dictionary_PageTreeNode::m_CropBox),
                 box))
        ReadBox(Inherited<ADP::RectanglePtr>(Ancestors(), m_Page, &ADP::Dictionary_Page::m_MediaBox,
                                             &ADP::Dictionary_PageTreeNode::m_MediaBox),
                box);
    ClipToRenderRange(box);
    const double left = std::min(box[0], box[2]);
    const double bottom = std::min(box[1], box[3]);

    const unsigned bytes = colour ? 3 : 1;
    PixelBuffer buffer = AllocateRenderBuffer(x2 - x1, y2 - y1, dpi, bytes, turn, width, height, stride);
    const std::uint32_t outW = width, outH = height;
    const std::uint64_t rowBytes = stride;
    if (rowBytes * outH == 0)
        return buffer;

    DAL::Rendering::PixArray pixels(buffer.get(), outW, outH, colour ? DAL::CM_RGB : DAL::CM_GRAY,
                                    colour ? DAL::CS_SRGB : DAL::CS_GRAY_GAMMA_1_8, {1.0, 1.0, 1.0},
                                    DAL::Rendering::PixArray::BPC_8, DAL::Rendering::PixArray::CCO_NATURAL,
                                    -static_cast<std::int32_t>(rowBytes));
    DAL::Rendering::RenderingOptions options;
    options.Clipping = OwnerDocument->ConvOptions.GetUseClippingPath();
    options.ImagePreReduction = false;

    m_Document->RecordNotedDamages();
    RecordUnreadablePage();
    DAL::Content::Ptr content = m_Content;
    const bool loaded = !content;
    if (loaded) {
        try {
            content = m_Core->GetContent(m_Page);
            RecordUnreadParts(*content);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!SkippedContent::IsContained(error))
                throw;
            // A page whose content cannot be read renders as the blank page.
            OwnerDocument->Skipped.Add(Number, "page", static_cast<std::uint32_t>(m_Page.GetObjNum()), error);
            std::memset(buffer.get(), 0xFF, static_cast<std::size_t>(rowBytes * outH));
            return buffer;
        }
    }
    struct Release {
        DAL::Core& core;
        bool active;
        ~Release()
        {
            if (active) {
                try {
                    core.ReleaseUnrefContent();
                } catch (...) {
                    // Only memory: the content stays loaded until the core lets
                    // it go.
                }
            }
        }
    } release{*m_Core, loaded};
    const double u = m_UserUnit;
    const double ux1 = left + x1 / u, ux2 = left + x2 / u;
    const double uy1 = bottom + y1 / u, uy2 = bottom + y2 / u;
    // What the picture lacks goes on the document's record; the rest is
    // drawn as without a monitor. Operators are numbered as the page's
    // drawing numbers them (a form's Do when it is entered).
    struct Recorder final : DAL::Rendering::Monitor {
        VUD::Document& document;
        PageNumber page;
        std::int32_t zOrder = 0;
        Recorder(VUD::Document& d, PageNumber p) : document(d), page(p) {}
        bool BeforeOperatorProcessing(const ADP::Content::Operator&) override
        {
            ++zOrder;
            return true;
        }
        void EnteringXObjectForm(const std::string&) override { ++zOrder; }
        void ExitingXObjectForm(const std::string&) override {}
        bool Abort() override { return RenderCancelScope::Requested(); }
        void OperatorFailed(const DAL::Rendering::RenderError& error) override
        {
            try {
                RecordUnreadResource(document, page, error, zOrder);
            } catch (...) {
                // Only an allocation can fail here: the item is not listed.
            }
        }
    } recorder(*OwnerDocument, Number);
    DAL::Rendering::Renderer renderer(m_Core, GetResources(), content->GetOperators(), options);
    try {
        renderer.Render(pixels, ux1, ux2, uy1, uy2, ux1, ux2, uy1, uy2, turn, DAL::BA_OUTWARD,
                        static_cast<DAL::Rendering::Monitor*>(&recorder), kRenderCheckInterval);
    } catch (const DOD::Error& error) {
        // A cancel seen by the renderer's own check is the engine's cancel.
        if (error.Code() == DOD::ERR_ABORTED && RenderCancelScope::Requested())
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        throw;
    }
    if (annotations)
        DAL::Rendering::DrawAnnotationAppearances(m_Core, m_Page, pixels, ux1, ux2, uy1, uy2, ux1, ux2, uy1, uy2, turn,
                                                  DAL::BA_OUTWARD, DOD::Event::Ptr(), options,
                                                  DAL::Rendering::OptionalContent::Usage::View);
    return buffer;
}

void Page::OnMetricsChanged()
{
    if (OwnerDocument->IsCustSpreadsheetModeEnabled())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    OwnerDocument->ClearPageTokenInfos(Number);
    ClearSearchPOIs();
    OwnerDocument->Selections.erase(Number);
    Flush(true, true);
    const ADP::RectanglePtr crop = Inherited<ADP::RectanglePtr>(Ancestors(), m_Page, &ADP::Dictionary_Page::m_CropBox,
                                                                &ADP::Dictionary_PageTreeNode::m_CropBox);
    const ADP::RectanglePtr media = Inherited<ADP::RectanglePtr>(Ancestors(), m_Page, &ADP::Dictionary_Page::m_MediaBox,
                                                                 &ADP::Dictionary_PageTreeNode::m_MediaBox);
    const ADP::IntegerPtr rotate = Inherited<ADP::IntegerPtr>(Ancestors(), m_Page, &ADP::Dictionary_Page::m_Rotate,
                                                              &ADP::Dictionary_PageTreeNode::m_Rotate);
    ADP::Memory::AutoLockPtr pin(m_Page);
    Measure(TypedMeasures(m_Page), media, crop, rotate);
    RotationDetermined = false;
}

void Page::UpdateNo(const std::int32_t delta)
{
    if (OwnerDocument->IsCustSpreadsheetModeEnabled())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    const std::int64_t number = static_cast<std::int64_t>(Number) + delta;
    if (number <= 0 || number > std::numeric_limits<PageNumber>::max())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, delta);
    Number = static_cast<PageNumber>(number);
    if (PageTokenizer)
        PageTokenizer->uPageNumber = Number;
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
