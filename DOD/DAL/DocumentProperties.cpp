// The document handle's document-level properties: the information
// dictionary, the XMP metadata, the encryption of the next save, the viewer
// preferences, the page layout and the page mode.

#include "DOD/ADP/Stream_Metadata.h"
#include "DOD/DAL/Document.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Info = ADP::Dictionary_DocumentInformation;
using Preferences = ADP::Dictionary_ViewerPreferences;

Info& InfoOf(Core& core, const char* function, unsigned line)
{
    if (core.DocInfo.IsEmpty())
        throw Error(ERR_INCONSISTENCY, function, line);
    return *core.DocInfo.operator->();
}

ADP::Dictionary_Catalog& CatalogOf(Core& core, const char* function, unsigned line)
{
    if (core.Catalog.IsEmpty())
        throw Error(ERR_INCONSISTENCY, function, line);
    return *core.Catalog.operator->();
}

void SetText(Core& core, ADP::TextString Info::*member, const Util::U16String& text, const char* function,
             unsigned line)
{
    InfoOf(core, function, line);
    core.DocInfo.MarkModified();
    (core.DocInfo.operator->()->*member).Value = text;
}

// A viewer preference: the stored value, or the default without a
// dictionary.
template <typename T> T GetPreference(Core& core, T Preferences::*member, const char* function, unsigned line)
{
    ADP::Dictionary_Catalog& catalog = CatalogOf(core, function, line);
    const ADP::Dictionary_ViewerPreferencesPtr preferences = catalog.m_ViewerPreferences;
    if (preferences.IsEmpty())
        return Preferences().*member;
    return preferences.operator->()->*member;
}

// Stores a viewer preference unless it is in force already, through the
// write step of the object that holds it.
template <typename T>
void SetPreference(Core& core, T Preferences::*member, const T& value, const char* function, unsigned line)
{
    if (GetPreference(core, member, function, line) == value)
        return;
    ADP::Dictionary_ViewerPreferencesPtr preferences = core.Catalog->m_ViewerPreferences;
    if (preferences.IsEmpty()) {
        core.Catalog.MarkModified();
        preferences = ADP::Dictionary_ViewerPreferencesPtr(new Preferences());
        core.Catalog->m_ViewerPreferences = preferences;
    } else if (preferences.IsIndirect()) {
        preferences.MarkModified();
    } else {
        core.Catalog.MarkModified();
    }
    preferences.operator->()->*member = value;
}

} // namespace

// --- Information ---------------------------------------------------------------------------------

#define CORVANTA_INFO_TEXT(Get, Set, member)                                                                           \
    Util::U16String Document::Get() const                                                                              \
    {                                                                                                                  \
        return InfoOf(*m_core, CORVANTA_HERE).member.Value;                                                            \
    }                                                                                                                  \
    void Document::Set(const Util::U16String& text)                                                                    \
    {                                                                                                                  \
        SetText(*m_core, &Info::member, text, CORVANTA_HERE);                                                          \
    }

CORVANTA_INFO_TEXT(GetTitle, SetTitle, m_Title)
CORVANTA_INFO_TEXT(GetAuthor, SetAuthor, m_Author)
CORVANTA_INFO_TEXT(GetSubject, SetSubject, m_Subject)
CORVANTA_INFO_TEXT(GetKeywords, SetKeywords, m_Keywords)
CORVANTA_INFO_TEXT(GetCreator, SetCreator, m_Creator)
#undef CORVANTA_INFO_TEXT

Date Document::GetCreationDate() const
{
    const ADP::DatePtr date = InfoOf(*m_core, CORVANTA_HERE).m_CreationDate;
    if (date.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return Date(date);
}

Date Document::GetModDate() const
{
    const ADP::DatePtr date = InfoOf(*m_core, CORVANTA_HERE).m_ModDate;
    if (date.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return Date(date);
}

Info::Trapped Document::GetTrapped() const
{
    return InfoOf(*m_core, CORVANTA_HERE).m_Trapped;
}

// --- Metadata ------------------------------------------------------------------------------------

void Document::GetMetadata(Std::String& bytes) const
{
    bytes.clear();
    ADP::Dictionary_Catalog& catalog = CatalogOf(*m_core, CORVANTA_HERE);
    ADP::Stream_MetadataPtr metadata = catalog.m_Metadata;
    if (!metadata.IsEmpty())
        bytes = metadata->Data;
}

void Document::SetMetadata(const Std::String& bytes) const
{
    Std::String current;
    GetMetadata(current);
    if (current == bytes)
        return;
    ADP::Dictionary_CatalogPtr& catalog = m_core->Catalog;
    ADP::Stream_MetadataPtr metadata = catalog->m_Metadata;
    if (bytes.empty()) {
        if (!metadata.IsEmpty() && metadata.IsIndirect())
            m_core->TypedDocument.DeleteObject(metadata);
        catalog.MarkModified();
        catalog->m_Metadata = ADP::Stream_MetadataPtr();
        return;
    }
    if (metadata.IsEmpty() || metadata.IsDirect()) {
        metadata = ADP::Stream_MetadataPtr(new ADP::Stream_Metadata());
        m_core->TypedDocument.AddNewObject(metadata);
        catalog.MarkModified();
        catalog->m_Metadata = metadata;
    } else {
        metadata.MarkModified();
    }
    metadata->Data = bytes;
}

// --- Encryption ----------------------------------------------------------------------------------

void Document::Encrypt(COS::SecurityHandler::Ptr handler)
{
    m_core->TypedDocument.EncryptDecrypt(std::move(handler));
}

bool Document::Decrypt()
{
    return m_core->TypedDocument.EncryptDecrypt(COS::SecurityHandler::Ptr());
}

bool Document::IsEncrypted() const
{
    return m_core->TypedDocument.IsEncrypted();
}

// --- Bookmarks ---------------------------------------------------------------------------------

Outline::Ptr Document::GetOutlineRoot() const
{
    const ADP::Dictionary_OutlinePtr root = m_core->Catalog->m_Outlines;
    return root.IsEmpty() ? Outline::Ptr() : std::make_shared<Outline>(root, m_core);
}

Outline::Ptr Document::AddOutlineRoot() const
{
    ADP::Dictionary_CatalogPtr& catalog = m_core->Catalog;
    if (catalog->m_Outlines.IsEmpty()) {
        ADP::Dictionary_OutlinePtr root(new ADP::Dictionary_Outline());
        m_core->TypedDocument.AddNewObject(root);
        catalog.MarkModified();
        catalog->m_Outlines = root;
    }
    return GetOutlineRoot();
}

// --- Open destination and action --------------------------------------------------------------

Destination::Ptr Document::GetOpenDestination() const
{
    ADP::Dictionary_CatalogPtr& catalog = m_core->Catalog;
    const ADP::DestinationPtr destination = catalog->m_OpenActionDestination;
    if (!destination.IsEmpty())
        return std::make_shared<Destination>(false, destination, m_core);
    const ADP::Dictionary_ActionPtr action = catalog->m_OpenActionAction;
    if (action.IsEmpty())
        return Destination::Ptr();
    const auto goTo = std::dynamic_pointer_cast<GoToAction>(Action::Create(action, m_core));
    // The action's destination is shared and never changes: the caller gets
    // its own copy.
    if (!goTo || !goTo->GetDestination())
        return Destination::Ptr();
    return std::make_shared<Destination>(*goTo->GetDestination());
}

void Document::SetOpenDestination(Destination::ConstPtr destination)
{
    if (!destination || destination->GetType() != Destination::KIND_EXPLICIT)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ADP::DestinationPtr stored = destination->MakeADPObjectD();
    ADP::Dictionary_CatalogPtr& catalog = m_core->Catalog;
    catalog.MarkModified();
    catalog->m_OpenActionDestination = stored;
    catalog->m_OpenActionAction = ADP::Dictionary_ActionPtr();
}

Action::Ptr Document::GetOpenAction() const
{
    const ADP::Dictionary_ActionPtr action = m_core->Catalog->m_OpenActionAction;
    return action.IsEmpty() ? Action::Ptr() : Action::Create(action, m_core);
}

void Document::SetOpenAction(Action::ConstPtr action)
{
    if (!action)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ADP::Dictionary_ActionPtr stored = action->MakeADPObject();
    ADP::Dictionary_CatalogPtr& catalog = m_core->Catalog;
    catalog.MarkModified();
    catalog->m_OpenActionAction = stored;
    catalog->m_OpenActionDestination = ADP::DestinationPtr();
}

// --- Viewer preferences ----------------------------------------------------------------------------

#define CORVANTA_PREFERENCE(Type, Get, Set, member)                                                                    \
    Type Document::Get() const                                                                                         \
    {                                                                                                                  \
        return GetPreference(*m_core, &Preferences::member, CORVANTA_HERE);                                            \
    }                                                                                                                  \
    void Document::Set(Type value)                                                                                     \
    {                                                                                                                  \
        SetPreference(*m_core, &Preferences::member, value, CORVANTA_HERE);                                            \
    }

CORVANTA_PREFERENCE(bool, GetHideToolbar, SetHideToolbar, m_HideToolbar)
CORVANTA_PREFERENCE(bool, GetHideMenubar, SetHideMenubar, m_HideMenubar)
CORVANTA_PREFERENCE(bool, GetHideWindowUI, SetHideWindowUI, m_HideWindowUI)
CORVANTA_PREFERENCE(bool, GetFitWindow, SetFitWindow, m_FitWindow)
CORVANTA_PREFERENCE(bool, GetCenterWindow, SetCenterWindow, m_CenterWindow)
CORVANTA_PREFERENCE(bool, GetDisplayDocTitle, SetDisplayDocTitle, m_DisplayDocTitle)
CORVANTA_PREFERENCE(Preferences::Direction, GetDirection, SetDirection, m_Direction)
CORVANTA_PREFERENCE(Preferences::Boundary, GetViewArea, SetViewArea, m_ViewArea)
CORVANTA_PREFERENCE(Preferences::Boundary, GetViewClip, SetViewClip, m_ViewClip)
CORVANTA_PREFERENCE(Preferences::Boundary, GetPrintArea, SetPrintArea, m_PrintArea)
CORVANTA_PREFERENCE(Preferences::Boundary, GetPrintClip, SetPrintClip, m_PrintClip)
CORVANTA_PREFERENCE(Preferences::PrintScaling, GetPrintScaling, SetPrintScaling, m_PrintScaling)
CORVANTA_PREFERENCE(Preferences::Duplex, GetDuplex, SetDuplex, m_Duplex)
CORVANTA_PREFERENCE(Preferences::PickTrayByPDFSize, GetPickTrayByPDFSize, SetPickTrayByPDFSize, m_PickTrayByPDFSize)
#undef CORVANTA_PREFERENCE

Preferences::NonFullScreenPageMode Document::GetNonFullScreenPageMode() const
{
    const Preferences::NonFullScreenPageMode mode =
        GetPreference(*m_core, &Preferences::m_NonFullScreenPageMode, CORVANTA_HERE);
    if (m_core->Catalog->m_PageMode != ADP::Dictionary_Catalog::MODE_FULL_SCREEN)
        return Preferences::NonFullScreenPageMode::UseNone;
    return mode;
}

void Document::SetNonFullScreenPageMode(Preferences::NonFullScreenPageMode value)
{
    if (CatalogOf(*m_core, CORVANTA_HERE).m_PageMode != ADP::Dictionary_Catalog::MODE_FULL_SCREEN)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    SetPreference(*m_core, &Preferences::m_NonFullScreenPageMode, value, CORVANTA_HERE);
}

void Document::GetPrintPageRange(Preferences::PrintPageRange& range) const
{
    range.clear();
    range = GetPreference(*m_core, &Preferences::m_PrintPageRange, CORVANTA_HERE);
}

void Document::SetPrintPageRange(const Preferences::PrintPageRange& range)
{
    if (range.size() % 2 != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(range.size()));
    SetPreference(*m_core, &Preferences::m_PrintPageRange, range, CORVANTA_HERE);
}

std::uint32_t Document::GetNumCopies() const
{
    return GetPreference(*m_core, &Preferences::m_NumCopies, CORVANTA_HERE);
}

void Document::SetNumCopies(std::uint32_t copies)
{
    if (copies < 1 || copies > 5)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, copies);
    SetPreference(*m_core, &Preferences::m_NumCopies, static_cast<std::uint8_t>(copies), CORVANTA_HERE);
}

ADP::Dictionary_Catalog::PageLayout Document::GetPageLayout() const
{
    return CatalogOf(*m_core, CORVANTA_HERE).m_PageLayout;
}

void Document::SetPageLayout(ADP::Dictionary_Catalog::PageLayout layout)
{
    if (CatalogOf(*m_core, CORVANTA_HERE).m_PageLayout == layout)
        return;
    m_core->Catalog.MarkModified();
    m_core->Catalog->m_PageLayout = layout;
}

ADP::Dictionary_Catalog::PageMode Document::GetPageMode() const
{
    return CatalogOf(*m_core, CORVANTA_HERE).m_PageMode;
}

void Document::SetPageMode(ADP::Dictionary_Catalog::PageMode mode)
{
    if (CatalogOf(*m_core, CORVANTA_HERE).m_PageMode == mode)
        return;
    m_core->Catalog.MarkModified();
    m_core->Catalog->m_PageMode = mode;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
