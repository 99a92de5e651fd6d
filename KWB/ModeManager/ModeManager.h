#pragma once
// The one interaction state of the application and the objects that follow
// it. The main controller owns the manager and hands it to every mode-aware
// object it builds; each such object (a ModeObjectItem) registers itself
// from its construction to its destruction.
//
// SetInteractionMode(mode, subMode) requests a pair:
// 1. the same pair as the current one: nothing happens;
// 2. the mode's rule refuses: nothing happens (no current rule refuses);
// 3. the pair is stored, before the sub-mode rule is asked;
// 4. the sub-mode has no rule or its rule refuses: stored, nobody is told;
// 5. otherwise every registered object's SetInteractionMode is called with
//    the current pair, in registration order, over the list as it was when
//    the broadcast began. An object unregistered (or destroyed) by an earlier
//    reaction is skipped; one registered during the broadcast is told at the
//    next change. A reaction that requests another pair has it broadcast at
//    once, and the rest of the outer broadcast tells the newer pair.
// The caller reads the outcome through the getters. There are no errors.
//
// Destroying the manager detaches its objects (their manager becomes null),
// so an object that outlives it never reaches a dangling manager.
// User-interface thread only; no locking.

#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/ModeManager/ModeRule.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <vector>

namespace Corvanta {
namespace KWB {

class ModeObjectItem;

class ModeManager : public QObject {
    Q_OBJECT

public:
    // Empty list, mode ReadOnly, sub-mode ReadOnly.
    explicit ModeManager(QObject* parent = nullptr);
    ~ModeManager() override;

    DocumentInteractionMode GetDocumentInteractionMode() const { return m_mode; }
    DocumentInteractionSubMode GetDocumentInteractionSubMode() const { return m_subMode; }

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode);

    // A new rule for the mode: NoDocumentModeRule (1), ConversionModeRule
    // (2), PDFEditModeRule (4), ReadOnlyModeRule for every other value.
    std::shared_ptr<ModeRule> GetDocInteractionModeRule(DocumentInteractionMode mode) const;
    // A new rule for the sub-mode, or an empty pointer for a sub-mode
    // without one (8, 16384 and every unnamed value).
    std::shared_ptr<ModeRule> GetDocInteractionSubModeRule(DocumentInteractionSubMode subMode) const;

    // Appends the item unless it is registered already; true when appended.
    bool RegisterItem(ModeObjectItem* item);
    // Removes the item; true when it was registered.
    bool UnregisterItem(ModeObjectItem* item);

private:
    struct Registration {
        ModeObjectItem* item;
        quint64 serial; // tells a re-registration at the same address apart
    };

    bool IsRegistration(const Registration& registration) const;

    std::vector<Registration> m_items;
    QHash<ModeObjectItem*, quint64> m_serials; // the registered items and their serials
    quint64 m_nextSerial = 1;
    DocumentInteractionMode m_mode = DocumentInteractionMode::ReadOnly;
    DocumentInteractionSubMode m_subMode = DocumentInteractionSubMode::ReadOnly;
};

} // namespace KWB
} // namespace Corvanta
