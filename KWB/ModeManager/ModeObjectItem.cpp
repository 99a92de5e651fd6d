/*
 * Ties registration to the object's lifetime and brings it the manager's current pair. Of the two
 * manager pointers, m_manager is the replaceable one that is asked for the pair, while
 * m_registeredWith is the one that must be told when the object goes.
 */
#include "KWB/ModeManager/ModeObjectItem.h"

#include "KWB/ModeManager/ModeManager.h"

#include <QObject>
#include <QVariant>

namespace Corvanta {
namespace KWB {

ModeObjectItem::ModeObjectItem(ModeManager* manager) : m_manager(manager)
{
    if (m_manager && m_manager->RegisterItem(this))
        m_registeredWith = m_manager;
}

ModeObjectItem::~ModeObjectItem()
{
    if (m_registeredWith)
        m_registeredWith->UnregisterItem(this);
}

void ModeObjectItem::SetInteractionMode(const DocumentInteractionMode&, const DocumentInteractionSubMode&) {}

void ModeObjectItem::SetModeBehaviour(const ModeBehaviour& behaviour)
{
    // Stored before the call below, so an override that reads its row already sees the new table.
    m_behaviour = behaviour;
    if (m_manager)
        SetInteractionMode(m_manager->GetDocumentInteractionMode(), m_manager->GetDocumentInteractionSubMode());
}

void ModeObjectItem::SetModeManager(ModeManager* manager)
{
    m_manager = manager;
    if (m_manager)
        SetInteractionMode(m_manager->GetDocumentInteractionMode(), m_manager->GetDocumentInteractionSubMode());
}

ModePropertyMap ModeObjectItem::CurrentModeRow() const
{
    if (!m_manager)
        return {};
    return m_behaviour.GetMode(m_manager->GetDocumentInteractionMode(), m_manager->GetDocumentInteractionSubMode());
}

bool ModeObjectItem::CurrentModeSays(const QString& name, const QString& value) const
{
    const ModePropertyMap row = CurrentModeRow();
    const auto found = row.constFind(name);
    return found != row.constEnd() && found.value() == value;
}

void ModeObjectItem::ManagerDestroyed(const ModeManager* manager)
{
    // The pointers are tested separately because SetModeManager can make them differ; losing one
    // manager must leave a link to the other intact.
    if (m_registeredWith == manager)
        m_registeredWith = nullptr;
    if (m_manager == manager)
        m_manager = nullptr;
}

void ApplyModeProperties(QObject* object, const ModePropertyMap& properties)
{
    // The temporary Latin-1 array lives until the end of the statement, so the name pointer stays
    // valid throughout setProperty.
    for (auto entry = properties.constBegin(); entry != properties.constEnd(); ++entry)
        object->setProperty(entry.key().toLatin1().constData(), QVariant(entry.value()));
}

} // namespace KWB
} // namespace Corvanta
