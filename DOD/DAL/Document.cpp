#include "DOD/DAL/Document.h"

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Kit/Damage.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/Stream.h"
#include "DOD/DAL/Date.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Document::Document(const DocumentOptions& options) : m_core(std::make_shared<Core>(options))
{
    InitDefPageDimensions();
    CreateFirstPage();
}

Document::Document(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, const DocumentOptions& options)
    : m_core(std::make_shared<Core>(std::move(stream), std::move(handler), options))
{
    InitDefPageDimensions();
}

Document::~Document() = default;

void Document::InitDefPageDimensions()
{
    m_defPageWidth = 612;
    m_defPageHeight = 792;
}

void Document::CreateFirstPage()
{
    ADP::Document& document = m_core->TypedDocument;
    ADP::StreamPtr contents(new ADP::Stream());
    document.AddNewObject(contents);

    ADP::Dictionary_PageTreeNodePtr node(new ADP::Dictionary_PageTreeNode());
    ADP::Dictionary_PagePtr page(new ADP::Dictionary_Page());
    page->m_Parent = node;
    page->m_Resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
    page->m_MediaBox = ADP::RectanglePtr(new ADP::Rectangle(0.0, 0.0, m_defPageWidth, m_defPageHeight));
    page->m_ContentsStream = contents;
    node->m_Kids.push_back(ADP::Dictionary_PageTreeNode::Kids::Item(ADP::Dictionary_PageTreeNodePtr(), page));
    node->m_Count = 1;
    document.AddNewObject(page);
    document.AddNewObject(node);

    m_core->Catalog.MarkModified();
    m_core->Catalog->m_Pages = node;
}

void Document::StampModDate(const char* function, unsigned line)
{
    if (!m_core->IsModified())
        return;
    ADP::Dictionary_DocumentInformationPtr& info = m_core->DocInfo;
    if (info.IsEmpty())
        throw Error(ERR_INCONSISTENCY, function, line);
    // An information entry that is no dictionary (an array in a damaged
    // file) gets no date: the user's edits are saved, the entry is kept.
    if (!ADP::Kit::LoadedOrNull(info))
        return;
    ADP::DatePtr now = Date::GetCurrent();
    info.MarkModified();
    info->m_ModDate = now;
}

void Document::Save()
{
    // A document never written has nowhere to go: refused before the date
    // changes anything.
    if (!m_core->TypedDocument.GetStream())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    StampModDate(CORVANTA_HERE);
    m_core->Save();
}

void Document::SaveTo(IO::Stream::Ptr stream)
{
    // A refused target leaves the document as it was.
    Core::CheckTarget(stream);
    StampModDate(CORVANTA_HERE);
    m_core->SaveTo(std::move(stream));
}

void Document::GetID(Std::String& first, Std::String& second) const
{
    if (m_core->TypedDocument.GetFormat().version == 0)
        throw Error(ERR_PDF_INCOMPATIBLE_VERSION, CORVANTA_HERE);
    m_core->TypedDocument.GetID(first, second);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
