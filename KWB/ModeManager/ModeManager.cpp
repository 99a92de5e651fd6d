/*
 * Holds the current pair, asks a freshly built rule for each half of a requested one, and passes
 * accepted changes on to the registered objects. Registrations are kept twice: the vector gives
 * the call order, and the hash tells whether an entry is still valid, so both must change
 * together. A broadcast walks a copy of the vector and checks each entry against the hash, which
 * lets a reaction register, unregister or request another pair midway.
 */
#include "KWB/ModeManager/ModeManager.h"

#include "KWB/ModeManager/ModeObjectItem.h"

#include <algorithm>

namespace Corvanta {
namespace KWB {

void RegisterInteractionModeMetaTypes()
{
    // The registry is the process's: every document and widget asks, the
    // first one registers.
    static const bool registered = [] {
        qRegisterMetaType<DocumentInteractionMode>("DocumentInteractionMode");
        qRegisterMetaType<DocumentInteractionSubMode>("DocumentInteractionSubMode");
        // Qt finds a metatype by the spelling of its name, so the qualified spelling needs its own
        // registration.
        qRegisterMetaType<DocumentInteractionMode>("KWB::DocumentInteractionMode");
        qRegisterMetaType<DocumentInteractionSubMode>("KWB::DocumentInteractionSubMode");
        return true;
    }();
    Q_UNUSED(registered);
}

ModeManager::ModeManager(QObject* parent) : QObject(parent)
{
    RegisterInteractionModeMetaTypes();
}

ModeManager::~ModeManager()
{
    // ManagerDestroyed only clears the item's pointers and does not call back into UnregisterItem,
    // so m_items stays unchanged while it is walked.
    for (const Registration& registration : m_items)
        registration.item->ManagerDestroyed(this);
}

void ModeManager::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    const std::shared_ptr<ModeRule> modeRule = GetDocInteractionModeRule(mode);
    if (mode == m_mode && subMode == m_subMode)
        return;
    if (!modeRule->CanActivate())
        return;
    m_mode = mode;
    m_subMode = subMode;
    const std::shared_ptr<ModeRule> subModeRule = GetDocInteractionSubModeRule(subMode);
    // Going from ReadOnly to PDFEdit with sub-mode Snapshot ends here: the pair is already stored,
    // but the Snapshot rule wants Conversion. The getters then report the new pair although no
    // object was told, and repeating the request stops at the equality test above.
    if (!subModeRule || !subModeRule->CanActivate())
        return;
    // Each object is told the pair current at its call: a reaction that
    // requests another pair has that one broadcast at once, and the objects
    // after it in this broadcast are told the newer pair too, so every object
    // ends with the pair the manager holds. The values are copied, since a
    // reaction may change the manager's own.
    const std::vector<Registration> items = m_items;
    for (const Registration& registration : items) {
        // The copied entry may point to an object that an earlier reaction destroyed, so the item
        // must not be dereferenced before this test, which uses its address only as a key.
        if (!IsRegistration(registration))
            continue;
        const DocumentInteractionMode mode = m_mode;
        const DocumentInteractionSubMode subMode = m_subMode;
        registration.item->SetInteractionMode(mode, subMode);
    }
}

std::shared_ptr<ModeRule> ModeManager::GetDocInteractionModeRule(DocumentInteractionMode mode) const
{
    switch (mode) {
    case DocumentInteractionMode::NoDocument:
        return std::make_shared<NoDocumentModeRule>(this);
    case DocumentInteractionMode::Conversion:
        return std::make_shared<ConversionModeRule>(this);
    case DocumentInteractionMode::PDFEdit:
        return std::make_shared<PDFEditModeRule>(this);
    // Busy also lands here. Since a rule comes back for any value, SetInteractionMode can use the
    // mode rule without a null test, unlike the sub-mode rule.
    default:
        return std::make_shared<ReadOnlyModeRule>(this);
    }
}

std::shared_ptr<ModeRule> ModeManager::GetDocInteractionSubModeRule(DocumentInteractionSubMode subMode) const
{
    switch (subMode) {
    case DocumentInteractionSubMode::Snapshot:
        return std::make_shared<SnapshotSubModeRule>(this);
    case DocumentInteractionSubMode::Conversion:
        return std::make_shared<ConversionSubModeRule>(this);
    case DocumentInteractionSubMode::CustomSpreadsheetConversion:
        return std::make_shared<CustomSpreadsheetConversionSubModeRule>(this);
    case DocumentInteractionSubMode::EditAcroForms:
        return std::make_shared<EditAcroFormsSubModeRule>(this);
    case DocumentInteractionSubMode::EditAnnotations:
        return std::make_shared<EditAnnotationsSubModeRule>(this);
    case DocumentInteractionSubMode::EditPageContentAndLayout:
        return std::make_shared<EditPageContentAndLayoutSubModeRule>(this);
    case DocumentInteractionSubMode::NoDocument:
        return std::make_shared<NoDocumentSubModeRule>(this);
    case DocumentInteractionSubMode::ReadOnly:
        return std::make_shared<ReadOnlySubModeRule>(this);
    case DocumentInteractionSubMode::Busy:
        return std::make_shared<BusySubModeRule>(this);
    default:
        return nullptr;
    }
}

bool ModeManager::RegisterItem(ModeObjectItem* item)
{
    if (!item || m_serials.contains(item))
        return false;
    const quint64 serial = m_nextSerial++;
    m_items.push_back({item, serial});
    m_serials.insert(item, serial);
    return true;
}

bool ModeManager::UnregisterItem(ModeObjectItem* item)
{
    if (!m_serials.remove(item))
        return false;
    // The hash removal above has proved that the item is registered, so the search finds it and
    // erase is not handed end(). Erasing in place keeps the others in registration order.
    m_items.erase(std::find_if(m_items.begin(), m_items.end(),
                               [item](const Registration& registration) { return registration.item == item; }));
    return true;
}

bool ModeManager::IsRegistration(const Registration& registration) const
{
    const auto found = m_serials.constFind(registration.item);
    // If an item with serial 3 is destroyed during a broadcast and another is registered at the
    // same address with serial 4, the copied entry still carries 3 and is skipped.
    return found != m_serials.constEnd() && found.value() == registration.serial;
}

} // namespace KWB
} // namespace Corvanta
