/*
 * Works out how large a page is and how it is turned, and writes changes to those entries back to
 * the typed page. A getter first gathers the page's own entries through OwnMeasuresOf, from a
 * batch on the thread, the raw object in the file or the typed page. It then combines them with
 * the chain of nodes from Ancestors: the box helpers pass over boxes that cannot measure a page
 * and end at a default size, while rotation takes the nearest entry present. Setters mark the page
 * modified before they assign, and a modified page is no longer read from the file.
 */
#include "DOD/DAL/Page.h"

#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/PageMeasures.h"

#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Memory/SwapableRef.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// The nodes above a page, nearest first: where the tree holds it, else its
// "Parent" chain up to the first node met again.
std::vector<ADP::Dictionary_PageTreeNodePtr> Ancestors(Core& core, const ADP::Dictionary_PagePtr& page)
{
    std::vector<ADP::Dictionary_PageTreeNodePtr> result;
    std::uint32_t n = 0;
    try {
        // Page numbers start at 1, and 0 means the tree does not hold the page.
        n = core.GetPageNo(page);
    } catch (const Error& caught) {
        // An error this call does not throw again is treated like a page outside the tree, so a
        // damaged tree still leaves the "Parent" links to follow.
        RethrowMachineFailure(caught);
        n = 0; // no tree to walk: the page's own links are all there is
    }
    if (n != 0) {
        // The index stores a node's parent as a position in Nodes, with kNone above the root. Page
        // 3 starts from Pages[2].Node and climbs from there.
        const PageIndex& index = core.GetPageIndex();
        for (std::size_t node = index.Pages[n - 1].Node; node != PageIndex::kNone; node = index.Nodes[node].Parent)
            result.push_back(index.Nodes[node].Node);
        return result;
    }
    // Identity of the refs stops a "Parent" loop: with A above the page, B above A and A again
    // above B, the result is A, B. The depth limit ends a chain that is merely too long; the nodes
    // gathered so far are still returned.
    std::unordered_set<const void*> seen;
    ADP::Dictionary_PageTreeNodePtr node = page->m_Parent;
    while (!node.IsEmpty() && seen.insert(node.GetRef()).second && seen.size() <= PageIndex::kMaxDepth) {
        result.push_back(node);
        // The parent is copied out first, so that it is held on its own before `node` lets go of
        // the object it was read from.
        ADP::Dictionary_PageTreeNodePtr parent = node->m_Parent;
        node = parent;
    }
    return result;
}

// The page's own entry when it is set, else the first of its ancestors'.
template <typename T, typename NodeMember>
T Inherited(Core& core, const ADP::Dictionary_PagePtr& page, const T& own, NodeMember nodeEntry)
{
    // The test is for presence alone, unlike UsableInherited, which also judges the value. The
    // tree is not walked when the page has its own entry.
    if (!own.IsEmpty())
        return own;
    for (const ADP::Dictionary_PageTreeNodePtr& node : Ancestors(core, page)) {
        T entry = (*node.operator->()).*nodeEntry;
        if (!entry.IsEmpty())
            return entry;
    }
    return T();
}

// Copies the corners in the order the file gives them, so x1 may be greater than x2. `rect` must
// not be empty.
void Fill(const ADP::RectanglePtr& rect, RectangleDoubles& box)
{
    box.x1 = rect->LowerLeftX.GetAsDouble();
    box.y1 = rect->LowerLeftY.GetAsDouble();
    box.x2 = rect->UpperRightX.GetAsDouble();
    box.y2 = rect->UpperRightY.GetAsDouble();
}

ADP::RectanglePtr MakeRectangle(const RectangleDoubles& box)
{
    return ADP::RectanglePtr(new ADP::Rectangle(box.x1, box.y1, box.x2, box.y2));
}

} // namespace

// Corners may come in any order: 612, 792, 0, 0 measures 612 by 792 just as 0, 0, 612, 792 does.
// An empty pointer or a box without width or height is refused.
bool IsUsablePageBox(const ADP::RectanglePtr& box)
{
    if (box.IsEmpty())
        return false;
    const double x1 = box->LowerLeftX.GetAsDouble(), y1 = box->LowerLeftY.GetAsDouble();
    const double x2 = box->UpperRightX.GetAsDouble(), y2 = box->UpperRightY.GetAsDouble();
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    const double width = std::fabs(x2 - x1), height = std::fabs(y2 - y1);
    // Two finite corners can still lie too far apart for a double: 1e308 minus -1e308 is infinite,
    // hence the second finiteness test.
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

// The entries of a page dictionary that measure the page, read by the page
// class's own rules (the same entries, kinds and defaults) without building
// the rest of the page.
#define CORVANTA_FIELDS_PageMeasures(F)                                                                                \
    F(ADP::RectanglePtr, m_MediaBox, "MediaBox", ADP::Kit::Ref(ADP::Kit::Check))                                       \
    F(ADP::RectanglePtr, m_CropBox, "CropBox", ADP::Kit::Ref(ADP::Kit::Check))                                         \
    F(ADP::IntegerPtr, m_Rotate, "Rotate", ADP::Kit::Ref(ADP::Kit::Check))                                             \
    F(double, m_UserUnit, "UserUnit", ADP::Kit::Value(1.0))

class PageMeasures : public ADP::DictionaryBase {
    CORVANTA_TYPED_CLASS(PageMeasures, ADP::DictionaryBase, CORVANTA_FIELDS_PageMeasures,
                         ADP::Kit::KindCheck(ADP::DTG_PAGE_TREE, ADP::DT_PAGE))

public:
    // Only read, never saved: the page's other entries are not copied.
    static constexpr bool kKeepsUnmodelled = false;
};

CORVANTA_TYPED_CLASS_DEFINE(PageMeasures, ADP::DictionaryBase)

bool ReadPageOwnMeasures(ADP::Document& document, const COS::ConstObjectPtr& object, PageOwnMeasures& measures)
{
    if (!object || object->type != COS::OBJ_DICTIONARY)
        return false;
    try {
        // Construction does the reading and checking and may throw. `measures` is assigned after
        // it, so a dictionary that is refused leaves the caller's values as they were.
        const PageMeasures own(document, object);
        measures.MediaBox = own.m_MediaBox;
        measures.CropBox = own.m_CropBox;
        measures.Rotate = own.m_Rotate;
        measures.UserUnit = own.m_UserUnit;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false;
    }
    return true;
}

// True while the file still speaks for the page: it has an object number to fetch it by, no typed
// object exists yet and nothing was changed. Once `modified` is set, the file's values may be out
// of date.
bool IsPageUnbuilt(const ADP::Dictionary_PagePtr& page)
{
    const ADP::Memory::SwapableRef* ref = page.GetRef();
    return ref && ref->document && ref->objNum != 0 && !ref->object && !ref->modified;
}

bool ReadUnbuiltPageMeasures(const ADP::Dictionary_PagePtr& page, PageOwnMeasures& measures)
{
    if (!IsPageUnbuilt(page))
        return false;
    const ADP::Memory::SwapableRef* ref = page.GetRef();
    COS::ObjectPtr raw;
    try {
        // Reads into a local and moves it out on success, so a false return leaves `measures`
        // untouched. False tells the caller to use the typed page instead.
        PageOwnMeasures read;
        if (ref->document->GetCOSObjectSkeleton(ref->objNum, ref->genNum, raw).Failed() ||
            !ReadPageOwnMeasures(*ref->document, raw, read))
            return false;
        measures = std::move(read);
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false;
    }
    return true;
}

namespace {

// Returns a reference so that the constructor and destructor of the batch can set the slot through
// it. Being thread-local, a batch is not seen by other threads.
PageMeasuresBatch*& ThreadBatch()
{
    static thread_local PageMeasuresBatch* batch = nullptr;
    return batch;
}

} // namespace

// The outermost batch on a thread takes the slot; one made inside it just remembers that the slot
// was taken. With B made inside A, Current() stays A throughout, and B's end changes nothing.
PageMeasuresBatch::PageMeasuresBatch() : m_outer(ThreadBatch())
{
    if (!m_outer)
        ThreadBatch() = this;
}

// Clears the slot if this batch had taken it. A batch therefore has to end on the thread that
// began it, and after those nested in it.
PageMeasuresBatch::~PageMeasuresBatch()
{
    if (!m_outer)
        ThreadBatch() = nullptr;
}

PageMeasuresBatch* PageMeasuresBatch::Current()
{
    return ThreadBatch();
}

// Null when the page has not been kept. The pointer leads into the map's own entry, so copy the
// measures rather than holding on to it.
const PageOwnMeasures* PageMeasuresBatch::Find(const ADP::Dictionary_PagePtr& page) const
{
    const auto found = m_read.find(page.GetRef());
    return found == m_read.end() ? nullptr : &found->second.second;
}

void PageMeasuresBatch::Keep(const ADP::Dictionary_PagePtr& page, const PageOwnMeasures& measures)
{
    // The key is the address of the page's ref. Storing the page pointer beside the measures keeps
    // that ref held, so the address cannot come to stand for another page while the entry exists.
    m_read[page.GetRef()] = std::make_pair(page, measures);
}

namespace {

// The page's own measures: from its object in the file while the typed
// page is neither built nor changed (a view measuring every page of a long
// document then builds none), else from the typed page.
PageOwnMeasures OwnMeasuresOf(const ADP::Dictionary_PagePtr& page)
{
    PageOwnMeasures own;
    // The unbuilt test comes before the lookup on purpose: measures kept earlier in the batch are
    // ignored once the page has been built or changed. If the raw read fails, control falls
    // through to the typed page.
    if (PageMeasuresBatch* batch = PageMeasuresBatch::Current(); batch && IsPageUnbuilt(page)) {
        if (const PageOwnMeasures* read = batch->Find(page))
            return *read;
        if (ReadUnbuiltPageMeasures(page, own)) {
            batch->Keep(page, own);
            return own;
        }
    } else if (ReadUnbuiltPageMeasures(page, own)) {
        return own;
    }
    // Pins the typed page while its four entries are copied.
    ADP::Memory::AutoLockPtr pin(page);
    own.MediaBox = page->m_MediaBox;
    own.CropBox = page->m_CropBox;
    own.Rotate = page->m_Rotate;
    own.UserUnit = page->m_UserUnit;
    return own;
}

using Chain = std::vector<ADP::Dictionary_PageTreeNodePtr>;

// The page's own box when it is usable, else the first usable one of the
// nodes above it (`chain`, nearest first); empty when none is.
ADP::RectanglePtr UsableInherited(const Chain& chain, const ADP::RectanglePtr& own,
                                  ADP::RectanglePtr ADP::Dictionary_PageTreeNode::*nodeEntry)
{
    // A box that is present but unusable is passed over: with 0 0 0 0 on the page and 0 0 595 842
    // on its parent, the parent's box is returned.
    if (IsUsablePageBox(own))
        return own;
    for (const ADP::Dictionary_PageTreeNodePtr& node : chain) {
        ADP::RectanglePtr entry = (*node.operator->()).*nodeEntry;
        if (IsUsablePageBox(entry))
            return entry;
    }
    return ADP::RectanglePtr();
}

// `box` must come in freshly reset, because the default fills in x2 and y2 and leaves the lower
// left corner as it was.
void MediaBoxOf(const Chain& chain, const PageOwnMeasures& own, RectangleDoubles& box)
{
    const ADP::RectanglePtr media = UsableInherited(chain, own.MediaBox, &ADP::Dictionary_PageTreeNode::m_MediaBox);
    if (media.IsEmpty()) {
        box.x2 = 612;
        box.y2 = 792;
        return;
    }
    Fill(media, box);
}

// Whether the page's media box fell back: the first one its chain holds
// (its own, else the nearest ancestor's) cannot measure a page.
bool MediaBoxFellBack(const Chain& chain, const PageOwnMeasures& own)
{
    // The first box present decides, even if a usable one lies further up. With no box anywhere
    // the result is false, so the default size does not clip the other boxes.
    if (!own.MediaBox.IsEmpty())
        return !IsUsablePageBox(own.MediaBox);
    for (const ADP::Dictionary_PageTreeNodePtr& node : chain) {
        const ADP::RectanglePtr entry = node->m_MediaBox;
        if (!entry.IsEmpty())
            return !IsUsablePageBox(entry);
    }
    return false;
}

// `box` clipped to `media`; false, leaving `box` as it was, when nothing of
// it is inside.
bool ClipToMedia(const RectangleDoubles& media, RectangleDoubles& box)
{
    RectangleDoubles clipped;
    // The inner min and max put the corners in order, so the result has its lower left corner
    // first. A box 500 0 700 800 on media 0 0 612 792 becomes 500 0 612 792.
    clipped.x1 = std::max(std::min(box.x1, box.x2), std::min(media.x1, media.x2));
    clipped.y1 = std::max(std::min(box.y1, box.y2), std::min(media.y1, media.y2));
    clipped.x2 = std::min(std::max(box.x1, box.x2), std::max(media.x1, media.x2));
    clipped.y2 = std::min(std::max(box.y1, box.y2), std::max(media.y1, media.y2));
    // Boxes that merely share an edge have no common area and count as outside.
    if (!(clipped.x2 > clipped.x1) || !(clipped.y2 > clipped.y1))
        return false;
    box = clipped;
    return true;
}

// `box` (a crop, bleed, trim or art box) as it counts on the page: the file's
// own corners, or where the media box fell back, clipped to that media box
// as other readers clip it; false when nothing of it is inside.
bool InForce(const Chain& chain, const PageOwnMeasures& own, RectangleDoubles& box)
{
    // With the media box intact, `box` is left alone even where it reaches beyond the media box.
    if (!MediaBoxFellBack(chain, own))
        return true;
    RectangleDoubles media;
    MediaBoxOf(chain, own, media);
    return ClipToMedia(media, box);
}

// The crop box in force: the usable one the page has or inherits, else the
// media box.
void CropBoxOf(const Chain& chain, const PageOwnMeasures& own, RectangleDoubles& box)
{
    const ADP::RectanglePtr crop = UsableInherited(chain, own.CropBox, &ADP::Dictionary_PageTreeNode::m_CropBox);
    if (!crop.IsEmpty()) {
        // A separate candidate keeps `box` in its reset state for MediaBoxOf below. When clipping
        // leaves nothing of the crop box, the media box is used; crop boxes further up the chain
        // are not tried.
        RectangleDoubles candidate;
        Fill(crop, candidate);
        if (InForce(chain, own, candidate)) {
            box = candidate;
            return;
        }
    }
    MediaBoxOf(chain, own, box);
}

} // namespace

Page::Page(Core::Ptr core, ADP::Dictionary_PagePtr page) : m_Core(std::move(core)), m_Page(std::move(page))
{
    // Tests the members, since the parameters have already been moved from.
    if (!m_Core || m_Page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

Page::~Page() = default;

bool Page::operator==(const Page& other) const
{
    // Equality means the same page object by its ref, not equal contents.
    return m_Page.GetRef() == other.m_Page.GetRef();
}

// CORVANTA_HERE supplies both arguments, so the error carries the place of the calling method
// instead of this one.
void Page::CheckPage(const char* function, unsigned line) const
{
    if (m_Page.IsEmpty() || !m_Core)
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
}

std::uint32_t Page::GetPageNo() const
{
    CheckPage(CORVANTA_HERE);
    if (m_Core->Catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const ADP::Dictionary_PageTreeNodePtr root = m_Core->Catalog->m_Pages;
    if (root.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const std::uint32_t n = m_Core->GetPageNo(m_Page);
    // Ancestors accepts a page outside the tree, but here it is an error, as there is no number to
    // return.
    if (n == 0)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return n;
}

Date Page::GetLastModified() const
{
    CheckPage(CORVANTA_HERE);
    const ADP::DatePtr date = m_Page->m_LastModified;
    if (date.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return Date(date);
}

double Page::GetUserUnit() const
{
    CheckPage(CORVANTA_HERE);
    // The unit is not inherited: a page without the entry has 1.0, whatever its ancestors hold.
    return OwnMeasuresOf(m_Page).UserUnit;
}

void Page::SetUserUnit(double unit)
{
    CheckPage(CORVANTA_HERE);
    // Setting the value already in force does not mark the page modified.
    if (m_Page->m_UserUnit == unit)
        return;
    m_Page.MarkModified();
    m_Page->m_UserUnit = unit;
}

void Page::GetMediaBox(RectangleDoubles& box) const
{
    CheckPage(CORVANTA_HERE);
    // The reset is needed for the default size, which relies on x1 and y1 being cleared.
    box = RectangleDoubles();
    MediaBoxOf(Ancestors(*m_Core, m_Page), OwnMeasuresOf(m_Page), box);
}

void Page::GetCropBox(RectangleDoubles& box) const
{
    CheckPage(CORVANTA_HERE);
    GetCropBoxInForce(*m_Core, m_Page, OwnMeasuresOf(m_Page), box);
}

void GetCropBoxInForce(Core& core, const ADP::Dictionary_PagePtr& page, const PageOwnMeasures& own,
                       RectangleDoubles& box)
{
    GetCropBoxInForce(Ancestors(core, page), own, box);
}

// For a caller that already has the chain, nearest node first, and the page's measures; it saves
// another walk up the tree.
void GetCropBoxInForce(const std::vector<ADP::Dictionary_PageTreeNodePtr>& ancestors, const PageOwnMeasures& own,
                       RectangleDoubles& box)
{
    box = RectangleDoubles();
    CropBoxOf(ancestors, own, box);
}

// A bleed, trim or art box of the page's own when it is usable (and, where
// the media box fell back, inside it), else the crop box.
#define CORVANTA_PAGE_OWN_BOX(Get, Set, member)                                                                        \
    void Page::Get(RectangleDoubles& box) const                                                                        \
    {                                                                                                                  \
        CheckPage(CORVANTA_HERE);                                                                                      \
        box = RectangleDoubles();                                                                                      \
        const ADP::RectanglePtr own = m_Page->member;                                                                  \
        if (IsUsablePageBox(own)) {                                                                                    \
            RectangleDoubles candidate;                                                                                \
            Fill(own, candidate);                                                                                      \
            if (InForce(Ancestors(*m_Core, m_Page), OwnMeasuresOf(m_Page), candidate)) {                               \
                box = candidate;                                                                                       \
                return;                                                                                                \
            }                                                                                                          \
        }                                                                                                              \
        GetCropBox(box);                                                                                               \
    }                                                                                                                  \
    void Page::Set(const RectangleDoubles& box)                                                                        \
    {                                                                                                                  \
        CheckPage(CORVANTA_HERE);                                                                                      \
        ADP::RectanglePtr rect = MakeRectangle(box);                                                                   \
        m_Page.MarkModified();                                                                                         \
        m_Page->member = rect;                                                                                         \
    }

// These three boxes are not part of PageOwnMeasures, so their getters read the typed page, and
// they are not looked up in the ancestors. A trim box wholly outside a media box that fell back
// yields the crop box.
CORVANTA_PAGE_OWN_BOX(GetBleedBox, SetBleedBox, m_BleedBox)
CORVANTA_PAGE_OWN_BOX(GetTrimBox, SetTrimBox, m_TrimBox)
CORVANTA_PAGE_OWN_BOX(GetArtBox, SetArtBox, m_ArtBox)
#undef CORVANTA_PAGE_OWN_BOX

void Page::SetMediaBox(const RectangleDoubles& box)
{
    CheckPage(CORVANTA_HERE);
    // The rectangle is made before the page is marked, so a failure here leaves the page
    // unmodified. The corners are stored as given, and the getters pass over a box they cannot
    // use.
    ADP::RectanglePtr rect = MakeRectangle(box);
    m_Page.MarkModified();
    m_Page->m_MediaBox = rect;
}

// Stores the box unclipped; any clipping to the media box happens when it is read.
void Page::SetCropBox(const RectangleDoubles& box)
{
    CheckPage(CORVANTA_HERE);
    ADP::RectanglePtr rect = MakeRectangle(box);
    m_Page.MarkModified();
    m_Page->m_CropBox = rect;
}

std::uint16_t Page::GetRotation() const
{
    CheckPage(CORVANTA_HERE);
    const ADP::IntegerPtr rotate = Inherited<ADP::IntegerPtr>(*m_Core, m_Page, OwnMeasuresOf(m_Page).Rotate,
                                                              &ADP::Dictionary_PageTreeNode::m_Rotate);
    if (rotate.IsEmpty())
        return 0;
    // The remainder takes the sign of the value, so 360 is added before the second one: -90 gives
    // -90, then 270; 450 gives 90, then 450, then 90. A result such as 45 is an error and is
    // passed along as its extra value.
    const long long r = (rotate->Value % 360 + 360) % 360;
    if (r % 90 != 0)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, r);
    return static_cast<std::uint16_t>(r);
}

void Page::SetRotation(std::uint16_t angle)
{
    CheckPage(CORVANTA_HERE);
    const std::uint16_t r = angle % 360;
    if (r % 90 != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, r);
    // Compares with the rotation in force, inherited or not. Setting 90 under a parent with 90
    // writes nothing, while setting 0 there stores an own 0 that overrides the parent.
    if (r == GetRotation())
        return;
    ADP::IntegerPtr rotate(new ADP::Integer(r));
    m_Page.MarkModified();
    m_Page->m_Rotate = rotate;
}

// Makes a new editor at each call, sharing this page's core.
std::shared_ptr<ContentEditor> Page::GetContentEditor() const
{
    return std::make_shared<ContentEditor>(m_Core, m_Core->GetContent(m_Page));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
