#include "DOD/DAL/Core.h"

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Kit/Damage.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {

Core::Core(const DocumentOptions& options)
    : Options(options), TypedDocument(this, options.MaxUndoSteps), Catalog(TypedDocument.catalog),
      DocInfo(TypedDocument.docInfo), Colors(TypedDocument, FunctionEvaluator)
{
}

Core::Core(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, const DocumentOptions& options)
    : Options(options), TypedDocument(std::move(stream), std::move(handler), this, options.MaxUndoSteps),
      Catalog(TypedDocument.catalog), DocInfo(TypedDocument.docInfo), Colors(TypedDocument, FunctionEvaluator)
{
}

Core::Core(std::shared_ptr<const COS::Document::Opening> opening, IO::Stream::Ptr stream,
           COS::SecurityHandler::Ptr handler, const DocumentOptions& options)
    : Options(options),
      TypedDocument(std::move(opening), std::move(stream), std::move(handler), this, options.MaxUndoSteps),
      Catalog(TypedDocument.catalog), DocInfo(TypedDocument.docInfo), Colors(TypedDocument, FunctionEvaluator)
{
}

Core::~Core()
{
    // Nothing may call back into a core being destroyed; a content that goes
    // with it writes nothing.
    m_tearingDown = true;
    for (const Content::Ptr& content : Contents)
        content->DetachSynchronizer();
}

// --- Contents -------------------------------------------------------------------------

Content::Ptr Core::Adopt(Content::Ptr content)
{
    Contents.push_back(content);
    // A content that joins while the document has undo steps gets as many
    // empty ones: its edits then land in the document's open step, and each
    // undo takes back the step it belongs to.
    content->PadSnapshots(TypedDocument.GetUndoSteps());
    return content;
}

Content::Ptr Core::GetContent(ADP::Dictionary_PagePtr page)
{
    if (page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const Content::Ptr& content : Contents)
        if (content->GetPage().GetRef() == page.GetRef())
            return content;
    return Adopt(std::make_shared<Content>(TypedDocument, page, this, Options.MaxUndoSteps));
}

Content::Ptr Core::GetContent(ADP::Stream_XObject_FormPtr form)
{
    if (form.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const Content::Ptr& content : Contents)
        if (content->GetPage().IsEmpty() && content->GetForm().GetRef() == form.GetRef())
            return content;
    return Adopt(std::make_shared<Content>(TypedDocument, form, this, Options.MaxUndoSteps));
}

bool Core::ContentExists(ADP::Dictionary_PagePtr page) const
{
    if (page.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return std::any_of(Contents.begin(), Contents.end(),
                       [&](const Content::Ptr& c) { return c->GetPage().GetRef() == page.GetRef(); });
}

bool Core::ContentExists(ADP::Stream_XObject_FormPtr form) const
{
    if (form.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return std::any_of(Contents.begin(), Contents.end(), [&](const Content::Ptr& c) {
        return c->GetPage().IsEmpty() && c->GetForm().GetRef() == form.GetRef();
    });
}

void Core::ReleaseUnrefContent()
{
    for (auto it = Contents.begin(); it != Contents.end() && Contents.size() > kMaxCachedContents;) {
        Content& content = **it;
        bool drop = it->use_count() == 1 && !content.HasNonEmptySnapshots();
        if (drop && content.IsModified()) {
            // Changes go into the typed document before the content goes.
            // That is only sound while the document has no undo or redo
            // step (a later undo would take back the written stream with
            // edits made before the step, and the write would void redo),
            // and only for a page or form still in the document (undo may
            // bring a deleted one back, edits and all).
            drop =
                TypedDocument.GetUndoSteps() == 0 && TypedDocument.GetRedoSteps() == 0 && content.IsOwnerInDocument();
            if (drop) {
                try {
                    content.Save();
                } catch (const Error& caught) {
                    RethrowMachineFailure(caught);
                    drop = false;
                }
            }
        }
        if (drop)
            it = Contents.erase(it);
        else
            ++it;
    }
}

// --- Saving ---------------------------------------------------------------------------------

bool Core::IsModified() const
{
    if (TypedDocument.IsModified() || !FormFieldValues.empty())
        return true;
    return std::any_of(Contents.begin(), Contents.end(), [](const Content::Ptr& c) { return c->IsModified(); });
}

namespace {

// Whether anything was set on a stand-in page since the walk made it (an
// annotation, a rotation, content): its dictionary holds more than its type.
bool StandInEdited(const ADP::Dictionary_PagePtr& page)
{
    const COS::ObjectPtr written = page->SaveSerialize();
    if (!written)
        return false;
    const COS::Dictionary& entries = written->dictionary;
    for (std::size_t k = 0; k < entries.Size(); ++k)
        if (entries[k].key != "Type")
            return true;
    return false;
}

// A "Kids" entry that holds a null (a reference to a missing object, as the
// file reader keeps it) would be written as a null, which other readers
// refuse in a page tree: its stand-in page becomes a page object of the
// file in its place, a valid empty page that inherits its boxes (with what
// was set on it since), so every Page object of it keeps its page. So does
// the stand-in of any other entry without a readable page once something
// was set on it (a user's annotation on the empty page shown there), which
// would be lost with the stand-in otherwise; untouched, those entries are
// written as the file has them. True when a page was added.
bool WritePagesForStandIns(ADP::Document& document, const PageIndex& index)
{
    using Kids = ADP::Dictionary_PageTreeNode::Kids;
    bool added = false;
    for (const PageIndex::PageEntry& entry : index.Pages) {
        if (!entry.Unreadable)
            continue;
        ADP::Dictionary_PageTreeNodePtr node = index.Nodes[entry.Node].Node;
        {
            const Kids& kids = node->m_Kids;
            if (entry.Kid >= kids.size())
                continue;
            const Kids::Item& item = kids[entry.Kid];
            if (!item.Value2.IsEmpty())
                continue;
            const bool null = item.Value1.IsEmpty() && item.Raw && item.Raw->type == COS::OBJ_NULL;
            if (!null && !StandInEdited(entry.Page))
                continue;
        }
        ADP::Dictionary_PagePtr page = entry.Page;
        if (page.IsIndirect())
            continue;
        page->m_Parent = node;
        document.AddNewObject(page);
        node.MarkModified();
        node->m_Kids[entry.Kid] = Kids::Item(ADP::Dictionary_PageTreeNodePtr(), page);
        added = true;
    }
    return added;
}

} // namespace

template <typename SaveStep> void Core::SaveWith(SaveStep&& save)
{
    for (const Content::Ptr& content : Contents)
        content->Save();
    WriteFormFieldValues();
    const PageIndex* index = nullptr;
    try {
        if (!Catalog.IsEmpty() && !Catalog->m_Pages.IsEmpty())
            index = &GetPageIndex();
    } catch (const Error& error) {
        // A tree that cannot be walked is saved as it is.
        if (!ADP::Kit::IsDamage(error.Code()) && error.Code() != ERR_OBJECT_NOT_FOUND)
            throw;
    }
    if (index && WritePagesForStandIns(TypedDocument, *index))
        DropPageIndex();
    save();
    // A save that wrote nothing keeps the typed document's undo steps; the
    // contents then keep theirs (none of them had a change to write).
    if (TypedDocument.GetUndoSteps() == 0 && TypedDocument.GetRedoSteps() == 0)
        for (const Content::Ptr& content : Contents)
            content->SaveSucceeded();
    FormFieldValues.clear();
    ReleaseUnrefContent();
}

void Core::Save()
{
    SaveWith([this] { TypedDocument.Save(); });
}

void Core::CheckTarget(const IO::Stream::Ptr& stream)
{
    if (!stream || stream->IsReadOnly() || stream->GetLength() != 0)
        throw Error(ERR_WRONG_PARAM, "void Corvanta::DOD::DAL::Core::SaveTo(IO::Stream::Ptr)", __LINE__);
}

void Core::SaveTo(IO::Stream::Ptr stream)
{
    CheckTarget(stream);
    SaveWith([&] { TypedDocument.SaveTo(stream); });
}

// --- The page index ----------------------------------------------------------------------------

const PageIndex& Core::GetPageIndex()
{
    if (Catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const ADP::Dictionary_PageTreeNodePtr root = Catalog->m_Pages;
    if (root.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    if (!m_pageIndex.IsBuiltFor(root))
        m_pageIndex.Build(root);
    return m_pageIndex;
}

ADP::Dictionary_PagePtr Core::FindPage(std::uint32_t n)
{
    const PageIndex* index = &GetPageIndex();
    if (n != 0 && n <= index->GetPageCount() && !index->IsCurrent(n)) {
        DropPageIndex();
        index = &GetPageIndex();
    }
    if (n == 0 || n > index->GetPageCount())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, n);
    return index->Pages[n - 1].Page;
}

std::uint32_t Core::GetPageNo(const ADP::Dictionary_PagePtr& page)
{
    const PageIndex* index = &GetPageIndex();
    std::uint32_t n = index->GetPageNo(page);
    if (n == 0 || !index->IsCurrent(n)) {
        DropPageIndex();
        index = &GetPageIndex();
        n = index->GetPageNo(page);
    }
    return n;
}

// --- Pending form values --------------------------------------------------------------------------

Core::FormFieldValue& Core::GetFormFieldValue(const ADP::Dictionary_InteractiveForm_FieldPtr& field)
{
    if (field.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (FormFieldValue& value : FormFieldValues)
        if (value.Field.GetRef() == field.GetRef())
            return value;
    FormFieldValues.push_back(FormFieldValue{field, Std::String(), {}});
    return FormFieldValues.back();
}

const Core::FormFieldValue* Core::FindFormFieldValue(const ADP::Dictionary_InteractiveForm_FieldPtr& field) const
{
    for (const FormFieldValue& value : FormFieldValues)
        if (!field.IsEmpty() && value.Field.GetRef() == field.GetRef())
            return &value;
    return nullptr;
}

// --- Undo -------------------------------------------------------------------------------------------

std::size_t Core::TakeSnapshot()
{
    if (Options.MaxUndoSteps == 0)
        return 0;
    const std::vector<Content::Ptr> cached = Contents;
    const std::size_t d = TypedDocument.TakeSnapshot();
    if (d == 0)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    for (const Content::Ptr& content : cached) {
        const std::size_t c = content->TakeSnapshot();
        if (c == 0 || c > d)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(d * 1000000 + c));
    }
    return d;
}

std::size_t Core::Undo(bool keepRedo)
{
    DropPageIndex();
    const std::size_t d = TypedDocument.Undo(keepRedo);
    for (const Content::Ptr& content : Contents) {
        const std::size_t c = content->Undo(keepRedo);
        if (c > d)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(d * 1000000 + c));
    }
    return d;
}

void Core::PadContents()
{
    const std::size_t d = TypedDocument.GetUndoSteps();
    for (const Content::Ptr& content : Contents)
        content->PadSnapshots(d);
}

std::size_t Core::Redo()
{
    DropPageIndex();
    const std::size_t d = TypedDocument.Redo();
    for (const Content::Ptr& content : Contents) {
        const std::size_t c = content->Redo();
        if (c > d)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(d * 1000000 + c));
    }
    // A content without the step redone (loaded since it was undone, and
    // unchanged, or the redo would be void) keeps step with empty ones.
    PadContents();
    return d;
}

void Core::OnStateChange()
{
    if (m_tearingDown)
        return;
    TypedDocument.ClearRedoStack();
    for (const Content::Ptr& content : Contents)
        content->ClearRedoStack();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
