#pragma once
// The mixin of every mode-aware object, combined as a second base with a Qt
// class. It registers the object with its mode manager from construction to
// destruction and holds the object's behaviour table; the manager calls the
// virtual SetInteractionMode on every accepted change, and each mode-aware
// class overrides it to react (usually by applying its table's row for the
// new pair with ApplyModeProperties).
//
// Registering does not apply the current mode: an object learns the pair at
// the next accepted change, or when SetModeBehaviour or SetModeManager is
// called while a manager is set.
//
// SetModeManager only replaces the pointer: the object stays registered
// with the manager it was built with (and is unregistered from that one when
// destroyed), and is not registered with the new one.

#include "KWB/ModeManager/ModeBehaviour.h"

class QObject;

namespace Corvanta {
namespace KWB {

class ModeManager;

class ModeObjectItem {
public:
    // Stores the manager and an empty table; registers with a non-null
    // manager.
    explicit ModeObjectItem(ModeManager* manager);
    // Unregisters from the manager it registered with, if still there.
    virtual ~ModeObjectItem();
    ModeObjectItem(const ModeObjectItem&) = delete;
    ModeObjectItem& operator=(const ModeObjectItem&) = delete;

    // Does nothing here.
    virtual void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode);
    // Replaces the table; with a manager set, calls SetInteractionMode with
    // the manager's current pair.
    virtual void SetModeBehaviour(const ModeBehaviour& behaviour);

    ModeManager* GetModeManager() const { return m_manager; }
    ModeBehaviour GetModeBehaviour() const { return m_behaviour; }

    // Replaces the manager pointer; a non-null one has SetInteractionMode
    // called at once with its current pair.
    void SetModeManager(ModeManager* manager);

protected:
    // The table's row for the manager's current pair; empty without a
    // manager.
    ModePropertyMap CurrentModeRow() const;
    // True when the current row holds `name` with exactly `value` (the
    // comparison is case-sensitive); false without a manager.
    bool CurrentModeSays(const QString& name, const QString& value) const;

    const ModeBehaviour& Behaviour() const { return m_behaviour; }

private:
    friend class ModeManager;
    void ManagerDestroyed(const ModeManager* manager);

    ModeManager* m_manager;
    ModeBehaviour m_behaviour;
    ModeManager* m_registeredWith = nullptr;
};

// Writes each entry of the map onto the object, in name order, as
// setProperty(Latin-1 name, text variant); Qt converts the text to the
// property's type ("false", "0" and "" are false for a boolean, any other
// text true). A name the object does not declare becomes a dynamic property
// holding the text. An empty map changes nothing.
void ApplyModeProperties(QObject* object, const ModePropertyMap& properties);

} // namespace KWB
} // namespace Corvanta
