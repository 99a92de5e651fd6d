#include "converter/input/PDF/Document.h"

#include "converter/Layout/OCR.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Font.h"
#include "converter/input/PDF/Form.h"
#include "converter/input/PDF/Image.h"
#include "converter/input/PDF/Page.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/ADP/Kit/SkeletonOnce.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/ObjectsListedWhenMet.h"
#include "DOD/ADP/Release.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/PageMeasures.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/IO/File.h"
#include "DOD/IO/ReplacementFile.h"

#include <atomic>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace ADP = DOD::ADP;
namespace DAL = DOD::DAL;

namespace {

// What a page tree node hands down to the pages below it.
struct Inherited {
    ADP::RectanglePtr MediaBox;
    ADP::RectanglePtr CropBox;
    ADP::Dictionary_ResourcePtr Resources;
    ADP::IntegerPtr Rotate;
};

// The entries node `node` sets itself replace what `value` holds from above.
void TakeOwnValues(const ADP::Dictionary_PageTreeNodePtr& node, Inherited& value)
{
    ADP::Memory::AutoLockPtr pin(node);
    const ADP::RectanglePtr crop = node->m_CropBox;
    if (DAL::IsUsablePageBox(crop))
        value.CropBox = crop;
    const ADP::RectanglePtr media = node->m_MediaBox;
    if (DAL::IsUsablePageBox(media))
        value.MediaBox = media;
    const ADP::Dictionary_ResourcePtr resources = node->m_Resources;
    if (!resources.IsEmpty())
        value.Resources = resources;
    const ADP::IntegerPtr rotate = node->m_Rotate;
    if (!rotate.IsEmpty())
        value.Rotate = rotate;
}

// The entries node `object` hands down to the pages below it, read from the
// file as a node of their own, without its kids: a reader that takes its
// pages by number never walks them, and binding a node's kids reads and
// lists every one of them. The node is the document's private copy, not its
// object: nothing else reaches it.
ADP::Dictionary_PageTreeNodePtr InheritableEntriesOf(ADP::Document& typed, DOD::COS::ObjectNumber number,
                                                    DOD::COS::GenerationNumber generation)
{
    DOD::COS::ObjectPtr raw;
    const DOD::Error error = typed.GetCOSObjectSkeleton(number, generation, raw);
    if (error.Failed())
        throw error;
    // What is no dictionary is refused as the node's own reading refuses it.
    if (!raw)
        throw DOD::Error(DOD::ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    if (raw->type != DOD::COS::OBJ_DICTIONARY)
        return ADP::Dictionary_PageTreeNodePtr(new ADP::Dictionary_PageTreeNode(typed, raw));
    const auto entries = std::make_shared<DOD::COS::Object>();
    entries->MakeDictionary();
    for (const char* key : {"Resources", "MediaBox", "CropBox", "Rotate"})
        if (const DOD::COS::ObjectPtr value = raw->dictionary.Get(key))
            entries->dictionary.Set(key, value);
    const auto type = std::make_shared<DOD::COS::Object>();
    type->MakeName("Pages");
    entries->dictionary.Set("Type", type);
    const auto kids = std::make_shared<DOD::COS::Object>();
    kids->MakeArray();
    entries->dictionary.Set("Kids", kids);
    return ADP::Dictionary_PageTreeNodePtr(new ADP::Dictionary_PageTreeNode(typed, entries));
}

// The values of every node of the index, each node's own entries replacing
// what its parent hands down; `start` is what the root receives. Nodes come
// in walk order, so a parent is always met before its kids.
std::vector<Inherited> InheritedByNode(const DAL::PageIndex& index, const Inherited& start)
{
    std::vector<Inherited> values(index.Nodes.size());
    for (std::size_t i = 0; i < index.Nodes.size(); ++i) {
        const DAL::PageIndex::NodeEntry& entry = index.Nodes[i];
        Inherited value = entry.Parent == DAL::PageIndex::kNone ? start : values[entry.Parent];
        ADP::Dictionary_PageTreeNodePtr node = entry.Node;
        TakeOwnValues(node, value);
        values[i] = value;
    }
    return values;
}

// Moves the entry of page `from` to `to` (overwriting it), when there is one.
template <typename Map> void MoveEntry(Map& map, PageNumber from, PageNumber to)
{
    auto it = map.find(from);
    if (it == map.end())
        return;
    map[to] = std::move(it->second);
    map.erase(from);
}

// Renumbers the per-page map for a page taken out at `from` and put in at
// `to` (0 for none), as the page list itself moves.
template <typename Map> void Renumber(Map& map, PageNumber from, PageNumber to, PageNumber count)
{
    if (to == 0) { // deletion of `from`
        map.erase(from);
        for (PageNumber k = from + 1; k <= count; ++k)
            MoveEntry(map, k, k - 1);
        return;
    }
    if (from == 0) { // insertion at `to`
        for (PageNumber k = count; k >= to && k > 0; --k)
            MoveEntry(map, k, k + 1);
        return;
    }
    bool had = false;
    typename Map::mapped_type moved;
    auto it = map.find(from);
    if (it != map.end()) {
        had = true;
        moved = std::move(it->second);
        map.erase(it);
    }
    if (from < to)
        for (PageNumber k = from + 1; k <= to; ++k)
            MoveEntry(map, k, k - 1);
    else
        for (PageNumber k = from - 1; k >= to && k > 0; --k)
            MoveEntry(map, k, k + 1);
    if (had)
        map[to] = std::move(moved);
}

// Field walks: deeper than any real form.
constexpr std::size_t kMaxFieldDepth = 64;

void EnumChildFields(const ADP::Dictionary_InteractiveForm_FieldPtr& field,
                     std::vector<std::pair<ADP::Dictionary_InteractiveForm_FieldPtr, DAL::FormFieldDicType>>& fields,
                     std::unordered_set<const void*>& inside)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const DAL::FormFieldDicType kind = DAL::GetFormFieldDicType(field);
    if (kind == DAL::FFDT_MERGED) {
        fields.emplace_back(field, DAL::FFDT_MERGED);
        return;
    }
    if (kind == DAL::FFDT_WIDGET)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (inside.size() >= kMaxFieldDepth || !inside.insert(field.GetRef()).second)
        throw DOD::Error(DOD::ERR_PDF_STRUCTURE, CORVANTA_HERE);
    struct Leave {
        std::unordered_set<const void*>& set;
        const void* key;
        ~Leave() { set.erase(key); }
    } leave{inside, field.GetRef()};
    std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> kids;
    {
        ADP::Memory::AutoLockPtr pin(field);
        for (const auto& kid : field->m_Kids)
            kids.push_back(kid);
    }
    if (kids.empty())
        return;
    if (!kids.front().IsEmpty() && DAL::GetFormFieldDicType(kids.front()) == DAL::FFDT_WIDGET) {
        fields.emplace_back(field, DAL::FFDT_FIELD);
        return;
    }
    for (const auto& kid : kids)
        EnumChildFields(kid, fields, inside);
}

} // namespace

Document::Document(const Options& options, const std::wstring& path, const bool analyse, ProgressMonitor* monitor,
                   const std::string& password)
    : VUD::Document(DT_PDF, options), m_Password(password)
{
    m_Source = std::make_shared<DOD::IO::File>(ToU8(path), false, true);
    Open(analyse, monitor);
}

Document::Document(const Options& options, DOD::IO::Stream::Ptr source, const bool analyse, ProgressMonitor* monitor,
                   const std::string& password)
    : VUD::Document(DT_PDF, options), m_Source(std::move(source)), m_Password(password)
{
    Open(analyse, monitor);
}

void Document::Open(const bool analyse, ProgressMonitor* monitor)
{
    const DOD::COS::DamageScope cutObjects(Page::CutObjectRecorder(*this));
    if (m_Source->GetLength() <= 0)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, 0);
    auto handler = std::make_shared<DOD::COS::StandardSecurityHandler>(m_Password);
    {
        // The conversion only reads the file it opens, and never saves it:
        // the document lists the objects its pages meet, not all the file
        // names, and keeps no stored form of the streams it reads.
        const ADP::ObjectsListedWhenMet listing;
        m_Core = std::make_shared<DAL::Core>(m_Source, handler, DAL::DocumentOptions());
    }
    Build(analyse, monitor);
}

VUD::Document::Reopener Document::GetReopener() const
{
    // Over a library document, the file the library reads it from: while
    // nothing in the document was changed, that file holds what it shows.
    DOD::IO::Stream::Ptr source = m_Source;
    if (!source && m_Core)
        source = m_Core->TypedDocument.GetStream();
    const auto file = std::dynamic_pointer_cast<const DOD::IO::File>(source);
    if (!file || !m_Core || m_Core->IsModified() || OCRDocument)
        return Reopener();
    // Pages follow the library's page tree only while nobody edited it.
    if (m_Core->GetPageIndex().Pages.size() != Pages.size())
        return Reopener();
    const Options options = ConvOptions;
    const std::string password = m_Password;
    const std::uint8_t dateMode = DateMode;
    const std::shared_ptr<const PagePlan> plan = MakePagePlan();
    // Taken here, on the document's own thread: the workers read the table
    // this document loaded (and repaired) instead of each loading its own.
    const std::shared_ptr<const DOD::COS::Document::Opening> opening =
        plan ? m_Core->TypedDocument.ShareOpening() : nullptr;
    return [file, options, password, dateMode, plan, opening]() -> std::unique_ptr<VUD::Document> {
        std::unique_ptr<Document> doc(plan ? new Document(options, file->Reopen(), password, plan, opening)
                                           : new Document(options, file->Reopen(), false, nullptr, password));
        doc->DateMode = dateMode;
        return doc;
    };
}

Document::Document(const Options& options, DOD::DAL::Document::Ptr document, const bool analyse,
                   ProgressMonitor* monitor, const std::string& password)
    : VUD::Document(DT_PDF, options), m_Password(password)
{
    if (!document)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Core = document->GetCore();
    Build(analyse, monitor);
}

Document::~Document()
{
    // The drawer refers to this document: drop it and the pages first.
    Drawer.reset();
    m_Draw.reset();
    Pages.clear();
    m_DefaultFont.reset();
    // A form whose resources name the form itself holds itself through
    // their cache.
    for (const std::shared_ptr<Form>& form : m_Forms)
        if (form && form->GetResources())
            form->GetResources()->ClearCache();
    m_Forms.clear();
    m_Images.clear();
    m_Fonts.clear();
    m_FontUses.clear();
}

struct Document::OpeningMeasures {
    static std::uint64_t Key(DOD::COS::ObjectNumber objNum, DOD::COS::GenerationNumber genNum)
    {
        return (static_cast<std::uint64_t>(objNum) << 16) | genNum;
    }
    std::unordered_map<std::uint64_t, Page::OwnMeasures> byObject;
};

void Document::Build(const bool analyse, ProgressMonitor* monitor)
{
    // Walking the page tree reads every kid to tell nodes from pages; the
    // measures of each page are taken from that read, so that measuring
    // the pages below does not read their dictionaries again.
    OpeningMeasures opening;
    struct Stand {
        OpeningMeasures*& slot;
        ~Stand() { slot = nullptr; }
    } stand{m_OpeningMeasures};
    // A document that opened its file itself builds its pages when asked
    // (OpenPagesWhenAsked), each measured when it is built: nothing is
    // kept of the walk.
    const bool whenAsked = OpenedItsFile();
    if (!whenAsked)
        m_OpeningMeasures = &opening;
    ADP::Document& typed = m_Core->TypedDocument;
    ADP::Kit::SkeletonWatch::Seen seen;
    if (!whenAsked)
        seen = [&](const DOD::COS::Object& reference, const DOD::COS::ConstObjectPtr& object) {
            if (object->type != DOD::COS::OBJ_DICTIONARY)
                return;
            const DOD::COS::ConstObjectPtr type = object->dictionary.Get("Type");
            if (!type || type->type != DOD::COS::OBJ_NAME || type->value != "Page")
                return;
            Page::OwnMeasures measures;
            if (DAL::ReadPageOwnMeasures(typed, object, measures))
                opening.byObject[OpeningMeasures::Key(reference.objNum, reference.genNum)] = std::move(measures);
        };
    const ADP::Kit::SkeletonWatch watch(typed, std::move(seen));

    ReadCatalog();

    std::uint32_t count = 0;
    {
        ADP::Memory::AutoLockPtr pin(m_PageTreeRoot);
        count = m_PageTreeRoot->m_Count;
    }
    {
        const int to = count > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(count);
        ProgressMonitorWrapper progress(monitor, 0, to, 0, ProgressMonitor::MSG_OPENING);
        if (!whenAsked || !OpenPagesWhenAsked(progress))
            BuildKids(m_PageTreeRoot, ADP::RectanglePtr(), ADP::RectanglePtr(), ADP::Dictionary_ResourcePtr(),
                      ADP::IntegerPtr(), progress);
    }

    m_Draw = std::make_shared<Draw>(this);
    Drawer = m_Draw;
    RecordNotedDamages();

    if (analyse && OCR::IsEngineAvailable())
        PerformBasicInitialAnalysis(monitor);
}

void Document::ReadCatalog()
{
    const int format = static_cast<int>(m_Core->TypedDocument.GetFormat().version);
    if (format >= 0 && format <= 7)
        m_PDFSubVersion = static_cast<char>('0' + format);

    m_Catalog = m_Core->Catalog;
    if (!m_Catalog.IsEmpty()) {
        ADP::Memory::AutoLockPtr pin(m_Catalog);
        m_PageTreeRoot = m_Catalog->m_Pages;
        m_AcroForm = m_Catalog->m_AcroForm;
    }
    m_DocInfo = m_Core->DocInfo;

    m_Fonts.reserve(kMaxFonts);
    m_Images.reserve(kMaxImages);
    m_Forms.reserve(kMaxForms);

    m_DefaultFontOptions.reset(new Options(ConvOptions));

    if (m_PageTreeRoot.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, 0);
}

// --- Pages built when asked ----------------------------------------------------------

struct Document::IndexValues {
    // By node of the library's index.
    std::vector<Inherited> byNode;
};

bool Document::OpenPagesWhenAsked(ProgressMonitorWrapper& progress)
{
    const DAL::PageIndex& index = m_Core->GetPageIndex();
    if (!index.Damages.empty())
        return false;
    for (const DAL::PageIndex::PageEntry& entry : index.Pages)
        if (entry.Unreadable)
            return false;
    m_IndexValues.reset(new IndexValues{InheritedByNode(index, Inherited())});
    Pages.resize(index.Pages.size());
    for (std::size_t k = 1; k <= index.Pages.size(); ++k)
        progress.SetProgress(static_cast<int>(k));
    return true;
}

struct Document::PagePlan {
    struct Object {
        DOD::COS::ObjectNumber number = 0;
        DOD::COS::GenerationNumber generation = 0;
    };
    struct Node {
        Object object;
        // Index of the node whose "Kids" list this one; DAL::PageIndex::kNone
        // for the root.
        std::size_t parent = DAL::PageIndex::kNone;
    };
    struct PageObject {
        Object object;
        std::size_t node = 0;
    };
    std::vector<Node> nodes;
    std::vector<PageObject> pages;
};

struct Document::PlanValues {
    // By node; empty until the node's values are first needed.
    std::vector<std::unique_ptr<Inherited>> byNode;
    // The typed nodes met so far, by node.
    std::vector<ADP::Dictionary_PageTreeNodePtr> nodes;
};

std::shared_ptr<const Document::PagePlan> Document::MakePagePlan() const
{
    const DAL::PageIndex& index = m_Core->GetPageIndex();
    if (!index.Damages.empty() || index.Pages.size() != Pages.size())
        return nullptr;
    const auto objectOf = [](const ADP::Memory::SwapableRef* ref, PagePlan::Object& object) {
        if (!ref || ref->objNum == 0)
            return false;
        object.number = ref->objNum;
        object.generation = ref->genNum;
        return true;
    };
    auto plan = std::make_shared<PagePlan>();
    plan->nodes.reserve(index.Nodes.size());
    for (const DAL::PageIndex::NodeEntry& entry : index.Nodes) {
        PagePlan::Node node;
        if (!objectOf(entry.Node.GetRef(), node.object))
            return nullptr;
        node.parent = entry.Parent;
        plan->nodes.push_back(node);
    }
    plan->pages.reserve(index.Pages.size());
    for (const DAL::PageIndex::PageEntry& entry : index.Pages) {
        PagePlan::PageObject page;
        if (entry.Unreadable || entry.Node >= plan->nodes.size() || !objectOf(entry.Page.GetRef(), page.object))
            return nullptr;
        page.node = entry.Node;
        plan->pages.push_back(page);
    }
    return plan;
}

Document::Document(const Options& options, DOD::IO::Stream::Ptr source, const std::string& password,
                   std::shared_ptr<const PagePlan> plan, std::shared_ptr<const DOD::COS::Document::Opening> opening)
    : VUD::Document(DT_PDF, options), m_Source(std::move(source)), m_Password(password), m_Plan(std::move(plan))
{
    const DOD::COS::DamageScope cutObjects(Page::CutObjectRecorder(*this));
    if (m_Source->GetLength() <= 0)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, 0);
    auto handler = std::make_shared<DOD::COS::StandardSecurityHandler>(m_Password);
    {
        // Read only, and only a few pages at a time: the document does not
        // list the objects of the whole file.
        const ADP::ObjectsListedWhenMet listing;
        m_Core = opening ? std::make_shared<DAL::Core>(opening, m_Source, handler, DAL::DocumentOptions())
                         : std::make_shared<DAL::Core>(m_Source, handler, DAL::DocumentOptions());
    }
    ReadCatalog();
    // The same root as the document the plan was made from.
    const PagePlan::Object& root = m_Plan->nodes.front().object;
    const ADP::Memory::SwapableRef* ref = m_PageTreeRoot.GetRef();
    if (!ref || ref->objNum != root.number || ref->genNum != root.generation)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    m_PlanValues.reset(new PlanValues);
    m_PlanValues->byNode.resize(m_Plan->nodes.size());
    m_PlanValues->nodes.resize(m_Plan->nodes.size());
    Pages.resize(m_Plan->pages.size());
    m_Draw = std::make_shared<Draw>(this);
    Drawer = m_Draw;
    RecordNotedDamages();
}

VUD::Page::Ptr Document::MakePage(PageNumber n) const
{
    if (m_IndexValues) {
        // The page BuildKids would have built, with what the index's walk
        // hands down to it.
        Document& self = const_cast<Document&>(*this);
        const DOD::COS::DamageScope cutObjects(Page::CutObjectRecorder(self));
        const DAL::PageIndex& index = m_Core->GetPageIndex();
        if (index.Pages.size() != Pages.size() || index.Nodes.size() != m_IndexValues->byNode.size() || n == 0 ||
            n > index.Pages.size())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, n);
        const DAL::PageIndex::PageEntry& entry = index.Pages[n - 1];
        const Inherited& value = m_IndexValues->byNode[entry.Node];
        return std::make_shared<Page>(m_Core, entry.Page, value.MediaBox, value.CropBox, value.Resources, value.Rotate,
                                      &self, n);
    }
    if (!m_Plan || n == 0 || n > m_Plan->pages.size())
        return nullptr;
    ADP::Document& typed = m_Core->TypedDocument;
    const auto reference = [](const PagePlan::Object& object) {
        const auto value = std::make_shared<DOD::COS::Object>();
        value->MakeReference(object.number, object.generation);
        return value;
    };
    // The nodes from the root down to the page's own, each node's entries
    // replacing what its parent hands down, as the whole tree's walk gives
    // them (InheritedByNode).
    const std::size_t own = m_Plan->pages[n - 1].node;
    std::vector<std::size_t> chain;
    for (std::size_t k = own; k != DAL::PageIndex::kNone && !m_PlanValues->byNode[k]; k = m_Plan->nodes[k].parent) {
        if (chain.size() > m_Plan->nodes.size())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        chain.push_back(k);
    }
    for (auto k = chain.rbegin(); k != chain.rend(); ++k) {
        const std::size_t parent = m_Plan->nodes[*k].parent;
        Inherited value = parent == DAL::PageIndex::kNone ? Inherited() : *m_PlanValues->byNode[parent];
        const PagePlan::Object& object = m_Plan->nodes[*k].object;
        const ADP::Dictionary_PageTreeNodePtr node = InheritableEntriesOf(typed, object.number, object.generation);
        TakeOwnValues(node, value);
        m_PlanValues->byNode[*k].reset(new Inherited(value));
        m_PlanValues->nodes[*k] = node;
    }
    const Inherited& value = *m_PlanValues->byNode[own];
    // The nodes above the page, nearest first, as the library's index of the
    // whole tree would give them: the page measures by them without it.
    std::vector<ADP::Dictionary_PageTreeNodePtr> ancestors;
    for (std::size_t k = own; k != DAL::PageIndex::kNone; k = m_Plan->nodes[k].parent) {
        if (ancestors.size() > m_Plan->nodes.size())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        ancestors.push_back(m_PlanValues->nodes[k]);
    }
    const ADP::Dictionary_PagePtr page(typed.GetObjectPtr(reference(m_Plan->pages[n - 1].object)));
    return std::make_shared<Page>(m_Core, page, value.MediaBox, value.CropBox, value.Resources, value.Rotate,
                                  const_cast<Document*>(this), n, nullptr, &ancestors);
}

void Document::DropPage(PageNumber n)
{
    if (!m_Plan || n == 0 || n > Pages.size() || !Pages[n - 1])
        return;
    Pages[n - 1]->Flush(true, true);
    Pages[n - 1]->Release();
    if (Drawer)
        Drawer->LetGoOfPage(Pages[n - 1].get());
    Pages[n - 1].reset();
    Selections.erase(n);
    TokenInfosCache.erase(n);
}

void Document::PageDone(PageNumber n)
{
    if (!BuildsAnyPageWhenAsked() || HoldsAllPages() || n == 0 || n > Pages.size() || !Pages[n - 1])
        return;
    VUD::Page::Ptr& page = Pages[n - 1];
    // A page that holds more than a new build would give it, or one that
    // someone besides the drawer holds, stays.
    if (!page->CanBeBuiltAgain())
        return;
    if (Drawer)
        Drawer->LetGoOfPage(page.get());
    if (page.use_count() != 1)
        return;
    page->Release();
    KeepPageState(*page);
    page.reset();
}

void Document::RecordNotedDamages()
{
    if (!m_Core)
        return;
    // Every object read in part, also beyond the first the library lists
    // in full: the record lists the first ones and counts the rest. Those
    // taken before are not looked at again.
    const ADP::Document& typed = m_Core->TypedDocument;
    for (const DOD::COS::Document::Damage& damage : typed.GetPartlyReadObjects(m_PartlyReadObjectsTaken)) {
        Page::RecordDamage(*this, damage);
        ++m_PartlyReadObjectsTaken;
    }
}

void Document::FlushResources()
{
    m_Fonts.clear();
    m_FontUses.clear();
    m_Images.clear();
    m_Forms.clear();
}

void Document::SetOptions(const Options& options)
{
    if (options.GetKeepOrigFontNames() != ConvOptions.GetKeepOrigFontNames()) {
        for (PageNumber n = 1; n <= GetPagesNum(); ++n) {
            // A page not built yet has nothing to drop.
            const std::shared_ptr<Page> page = std::dynamic_pointer_cast<Page>(Pages[n - 1]);
            if (!page)
                continue;
            page->Flush(false, true);
            page->UnloadResources();
        }
        m_Fonts.clear();
        m_FontUses.clear();
        for (const std::shared_ptr<Form>& form : m_Forms)
            if (form)
                form->ResetResources(this);
    }
    VUD::Document::SetOptions(options);
}

std::shared_ptr<Page> Document::GetPDFPage(unsigned int n) const
{
    return std::dynamic_pointer_cast<Page>(GetPage(n));
}

std::string Document::GetSourceFilePath() const
{
    DOD::IO::Stream::Ptr stream = m_Source;
    if (!stream && m_Core)
        stream = m_Core->TypedDocument.GetStream();
    // After a save the library works on the new file at the same path.
    return DOD::IO::PathOnDisk(stream.get());
}

std::int64_t Document::GetSourceSize() const
{
    if (m_Source)
        return m_Source->GetLength();
    const DOD::IO::Stream::Ptr stream = m_Core ? m_Core->TypedDocument.GetStream() : DOD::IO::Stream::Ptr();
    return stream ? stream->GetLength() : 0;
}

// --- Page tree ---------------------------------------------------------------------

void Document::BuildKids(ADP::Dictionary_PageTreeNodePtr node, ADP::RectanglePtr mediaBox, ADP::RectanglePtr cropBox,
                         ADP::Dictionary_ResourcePtr resources, ADP::IntegerPtr rotate,
                         ProgressMonitorWrapper& progress)
{
    if (node.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The library's own walk, so that page n here is page n there.
    DAL::PageIndex local;
    const DAL::PageIndex* index = &local;
    if (node.GetRef() == m_PageTreeRoot.GetRef())
        index = &m_Core->GetPageIndex();
    else
        local.Build(node);
    const std::vector<Inherited> values = InheritedByNode(*index, Inherited{mediaBox, cropBox, resources, rotate});
    Pages.reserve(Pages.size() + index->Pages.size());
    for (const DAL::PageIndex::PageEntry& entry : index->Pages) {
        const Inherited& value = values[entry.Node];
        const Page::OwnMeasures* known = nullptr;
        if (m_OpeningMeasures) {
            const ADP::Memory::SwapableRef* ref = entry.Page.GetRef();
            const auto found = ref ? m_OpeningMeasures->byObject.find(OpeningMeasures::Key(ref->objNum, ref->genNum))
                                   : m_OpeningMeasures->byObject.end();
            if (found != m_OpeningMeasures->byObject.end())
                known = &found->second;
        }
        Pages.push_back(std::make_shared<Page>(m_Core, entry.Page, value.MediaBox, value.CropBox, value.Resources,
                                               value.Rotate, this, static_cast<PageNumber>(Pages.size() + 1), known));
        progress.SetProgress(static_cast<int>(Pages.size()));
    }
}

std::shared_ptr<Page> Document::BuildKid(ADP::Dictionary_PageTreeNodePtr node, ADP::RectanglePtr mediaBox,
                                         ADP::RectanglePtr cropBox, ADP::Dictionary_ResourcePtr resources,
                                         ADP::IntegerPtr rotate, unsigned int pageNumber, unsigned int& counter)
{
    if (node.IsEmpty())
        return nullptr;
    DAL::PageIndex local;
    const DAL::PageIndex* index = &local;
    if (node.GetRef() == m_PageTreeRoot.GetRef())
        index = &m_Core->GetPageIndex();
    else
        local.Build(node);
    if (pageNumber == 0 || pageNumber > index->Pages.size()) {
        counter += static_cast<unsigned int>(index->Pages.size());
        return nullptr;
    }
    counter += pageNumber;
    const std::vector<Inherited> values = InheritedByNode(*index, Inherited{mediaBox, cropBox, resources, rotate});
    const DAL::PageIndex::PageEntry& entry = index->Pages[pageNumber - 1];
    const Inherited& value = values[entry.Node];
    return std::make_shared<Page>(m_Core, entry.Page, value.MediaBox, value.CropBox, value.Resources, value.Rotate,
                                  this, pageNumber);
}

void Document::PerformBasicInitialAnalysis(ProgressMonitor* monitor)
{
    const unsigned int n = std::min<unsigned int>(GetPagesNum(), 10);
    const unsigned int t = static_cast<unsigned int>(std::ceil(n * 0.3));
    ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(n), 0, ProgressMonitor::MSG_DOCUMENT_ANALYSIS);
    if (n == 0) {
        OCRDocument = true;
        return;
    }
    unsigned int text = 0;
    for (unsigned int p = 1; p <= n; ++p) {
        if (GetPage(p)->GetPageKind(monitor) == VUD::Page::PK_TEXT) {
            if (++text >= t)
                return;
        } else if (p - text > n - t) {
            progress.SetProgress(static_cast<int>(n));
            break;
        }
        progress.SetProgress(static_cast<int>(p));
    }
    OCRDocument = true;
}

void Document::CheckEdit(const char* function, unsigned line)
{
    if (IsCustSpreadsheetModeEnabled())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
    // The pages move as one list from here on.
    if (!HoldsAllPages())
        HoldAllPages();
}

void Document::AddPage(const PageNumber n)
{
    CheckEdit(CORVANTA_HERE);
    const PageNumber count = GetPagesNum();
    if (n == 0 || n > count + 1)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, n);
    unsigned int counter = 0;
    const std::shared_ptr<Page> page = BuildKid(m_PageTreeRoot, ADP::RectanglePtr(), ADP::RectanglePtr(),
                                                ADP::Dictionary_ResourcePtr(), ADP::IntegerPtr(), n, counter);
    if (!page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, n);
    Renumber(TokenInfosCache, 0, n, count);
    Renumber(Selections, 0, n, count);
    for (PageNumber k = n; k <= count; ++k)
        GetPDFPage(k)->UpdateNo(1);
    Pages.insert(Pages.begin() + (n - 1), page);
}

void Document::DeletePage(const PageNumber n)
{
    CheckEdit(CORVANTA_HERE);
    const PageNumber count = GetPagesNum();
    if (n == 0 || n > count)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, n);
    if (count == 1)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    Renumber(TokenInfosCache, n, 0, count);
    Renumber(Selections, n, 0, count);
    for (PageNumber k = n + 1; k <= count; ++k)
        GetPDFPage(k)->UpdateNo(-1);
    Pages.erase(Pages.begin() + (n - 1));
}

void Document::MovePage(const PageNumber from, const PageNumber to)
{
    CheckEdit(CORVANTA_HERE);
    const PageNumber count = GetPagesNum();
    if (from == 0 || from > count)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, from);
    if (to == 0 || to > count)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, to);
    if (from == to)
        return;
    Renumber(TokenInfosCache, from, to, count);
    Renumber(Selections, from, to, count);
    const std::shared_ptr<Page> moved = GetPDFPage(from);
    if (from < to)
        for (PageNumber k = from + 1; k <= to; ++k)
            GetPDFPage(k)->UpdateNo(-1);
    else
        for (PageNumber k = to; k < from; ++k)
            GetPDFPage(k)->UpdateNo(1);
    moved->UpdateNo(static_cast<std::int32_t>(to) - static_cast<std::int32_t>(from));
    VUD::Page::Ptr page = Pages[from - 1];
    Pages.erase(Pages.begin() + (from - 1));
    Pages.insert(Pages.begin() + (to - 1), page);
}

// --- Caches --------------------------------------------------------------------------

namespace {

// The cache's entry for `key`, else a new one made by `make` (the oldest
// entry evicted when the cache is full); null when making fails.
// `failure`, when given, takes the failure of a making that failed.
// `uses`, when given, runs beside the cache: the entry found or made is
// stamped `now`.
template <typename T, typename Key, typename Make>
std::shared_ptr<T> CacheLookUp(std::vector<std::shared_ptr<T>>& cache, std::size_t limit, const Key& key, Make&& make,
                               std::exception_ptr* failure = nullptr, std::vector<std::uint64_t>* uses = nullptr,
                               std::uint64_t now = 0)
{
    if (key.IsEmpty())
        return nullptr;
    for (std::size_t i = 0; i < cache.size(); ++i)
        if (cache[i] && cache[i]->GetKey().GetRef() == key.GetRef()) {
            if (uses)
                (*uses)[i] = now;
            return cache[i];
        }
    try {
        if (cache.size() >= limit) {
            cache.erase(cache.begin());
            if (uses)
                uses->erase(uses->begin());
        }
        std::shared_ptr<T> made = make();
        if (made) {
            if (uses)
                uses->reserve(cache.size() + 1);
            cache.push_back(made);
            if (uses)
                uses->push_back(now);
        }
        return made;
    } catch (const DOD::Error&) {
        if (failure)
            *failure = std::current_exception();
    } catch (const Error&) {
        if (failure)
            *failure = std::current_exception();
    } catch (const std::exception&) {
        if (failure)
            *failure = std::current_exception();
    }
    return nullptr;
}

} // namespace

std::shared_ptr<Font> Document::GetDefaultFont() const
{
    std::lock_guard<std::mutex> lock(m_DefaultFontLock);
    if (!m_DefaultFont && m_DefaultFontOptions && m_Core) {
        // << /Type /Font /Subtype /TrueType /BaseFont /Times-Roman >>, kept
        // out of the document's objects.
        ADP::Dictionary_FontPtr fallback(new ADP::Dictionary_Font());
        fallback->subtype = ADP::Dictionary_Font::TrueType;
        fallback->baseFont = "Times-Roman";
        m_DefaultFont = std::make_shared<Font>(fallback, m_Core->Fonts.CacheFont(fallback), *m_DefaultFontOptions);
    }
    return m_DefaultFont;
}

std::shared_ptr<Font> Document::LoadFont(ADP::Dictionary_FontPtr font)
{
    // A font the content names whose dictionary cannot be read (damaged, or
    // no longer in a cut file), or whose font program cannot, is recorded:
    // its text is set in a font that stands in for it.
    bool made = false;
    std::exception_ptr failure;
    std::shared_ptr<Font> loaded = CacheLookUp(
        m_Fonts, kMaxFonts, font,
        [&] {
            made = true;
            return std::make_shared<Font>(font, m_Core->Fonts.CacheFont(font), ConvOptions);
        },
        &failure, &m_FontUses, m_PagesReleased);
    const ADP::Memory::SwapableRef* ref = font.GetRef();
    const std::uint32_t object = ref ? static_cast<std::uint32_t>(ref->objNum) : 0;
    if (!made || object == 0)
        return loaded;
    if (!loaded) {
        if (SkippedContent::IsContained(failure))
            Skipped.Add(0, "font", object, failure);
        return loaded;
    }
    const DOD::Error& program = loaded->GetBasicFont()->GetProgramError();
    if (program.Code() != DOD::ERR_SUCCESS)
        Skipped.Add(0, "font", object, program.Code(), true);
    return loaded;
}

namespace {

std::atomic<std::size_t> g_MostFontsHeld{0};

} // namespace

void Document::PageReleased(PageNumber n)
{
    if (n != m_LastReleased) {
        ++m_PagesReleased;
        m_LastReleased = n;
    }
    for (std::size_t i = m_Fonts.size(); i-- > 0;) {
        // A font a page in hand, a form or a drawing holds stays: another
        // object for the same font would not be the same font to them.
        if (m_PagesReleased - m_FontUses[i] <= kFontPagesKept || m_Fonts[i].use_count() != 1)
            continue;
        const ADP::Dictionary_FontPtr dictionary = m_Fonts[i]->GetFontDictionary();
        m_Fonts.erase(m_Fonts.begin() + static_cast<std::ptrdiff_t>(i));
        m_FontUses.erase(m_FontUses.begin() + static_cast<std::ptrdiff_t>(i));
        // The library's font of it, and then its typed objects, unless
        // someone else (a drawing of the library document) holds it.
        if (m_Core && m_Core->Fonts.Forget(dictionary))
            ADP::ReleaseUnchanged(dictionary);
    }
    // A document that is only read lets go of the entries of the objects
    // nobody holds any more (the pages and fonts let go) once its list has
    // doubled since it last did: what it lists follows the pages in hand.
    if (m_Core) {
        ADP::Document& typed = m_Core->TypedDocument;
        if (typed.GetObjects().size() >= 2 * m_ListedAfterForgetting + kListedBeforeForgetting) {
            typed.ForgetUnheldObjects();
            m_ListedAfterForgetting = typed.GetObjects().size();
        }
    }
    std::size_t most = g_MostFontsHeld.load(std::memory_order_relaxed);
    while (m_Fonts.size() > most && !g_MostFontsHeld.compare_exchange_weak(most, m_Fonts.size()))
        ;
}

std::size_t Document::MostFontsHeld()
{
    return g_MostFontsHeld.load();
}

void Document::ResetMostFontsHeld()
{
    g_MostFontsHeld = 0;
}

std::shared_ptr<Image> Document::LoadImage(ADP::Stream_XObject_ImagePtr image)
{
    return CacheLookUp(m_Images, kMaxImages, image, [&] { return std::make_shared<Image>(this, image); });
}

std::shared_ptr<Form> Document::LoadForm(ADP::Stream_XObject_FormPtr form)
{
    return CacheLookUp(m_Forms, kMaxForms, form, [&] { return std::make_shared<Form>(this, form); });
}

// --- Form fields ---------------------------------------------------------------------

void Document::EnumTerminalFormFields(
    std::vector<std::pair<ADP::Dictionary_InteractiveForm_FieldPtr, DAL::FormFieldDicType>>& fields) const
{
    fields.clear();
    if (m_AcroForm.IsEmpty())
        return;
    std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> top;
    {
        ADP::Memory::AutoLockPtr pin(m_AcroForm);
        for (const auto& field : m_AcroForm->m_Fields)
            top.push_back(field);
    }
    std::unordered_set<const void*> inside;
    for (const auto& field : top)
        EnumChildFields(field, fields, inside);
}

void Document::EnumTerminalFormFields(std::vector<FieldWidgetPair>& pairs, unsigned int pageNumber) const
{
    pairs.clear();
    if (m_AcroForm.IsEmpty())
        return;
    const std::shared_ptr<Page> page = GetPDFPage(pageNumber);
    std::vector<std::pair<ADP::Dictionary_InteractiveForm_FieldPtr, DAL::FormFieldDicType>> fields;
    EnumTerminalFormFields(fields);
    std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> widgets;
    if (page)
        page->EnumWidgets(widgets);
    pairs.reserve(widgets.size());
    std::unordered_set<const void*> onPage;
    for (const auto& widget : widgets)
        onPage.insert(widget.GetRef());
    for (const auto& field : fields) {
        if (field.second == DAL::FFDT_MERGED) {
            if (onPage.count(field.first.GetRef()))
                pairs.push_back({field.first, field.first});
            continue;
        }
        std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> kids;
        {
            ADP::Memory::AutoLockPtr pin(field.first);
            for (const auto& kid : field.first->m_Kids)
                kids.push_back(kid);
        }
        for (const auto& kid : kids)
            for (const auto& widget : widgets)
                if (!kid.IsEmpty() && widget.GetRef() == kid.GetRef()) {
                    pairs.push_back({field.first, widget});
                    break;
                }
    }
}

ADP::Dictionary_ResourcePtr Document::GetAcroFormResources() const
{
    if (m_AcroForm.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_AcroForm);
    return m_AcroForm->m_DR;
}

Document::FieldType Document::GetFieldType(ADP::Dictionary_InteractiveForm_FieldPtr field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    using Field = ADP::Dictionary_InteractiveForm_Field;
    Field::FT type = Field::FT_NOT_SET;
    long long flags = 0;
    std::unordered_set<const void*> seen;
    ADP::Dictionary_InteractiveForm_FieldPtr node = field;
    while (!node.IsEmpty() && seen.size() < kMaxFieldDepth && seen.insert(node.GetRef()).second) {
        ADP::Memory::AutoLockPtr pin(node);
        type = node->m_FT;
        const ADP::IntegerPtr ff = node->m_Ff;
        flags = ff.IsEmpty() ? 0 : ff->Value;
        if (type != Field::FT_NOT_SET || flags != 0)
            break;
        ADP::Dictionary_InteractiveForm_FieldPtr parent = node->m_Parent;
        node = parent;
    }
    switch (type) {
    case Field::FT_CH:
        return FT_CHOICE;
    case Field::FT_TX:
        return FT_TEXT;
    case Field::FT_BTN:
        if (flags & 0x10000)
            return FT_PUSH_BUTTON;
        if (flags & 0x8000)
            return FT_RADIO_BUTTON;
        return FT_CHECK_BOX;
    default:
        return FT_NONE;
    }
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
