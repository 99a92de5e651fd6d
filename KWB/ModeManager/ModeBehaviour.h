#pragma once
// The behaviour table of a mode-aware object: for each mode key (one mode
// bit with one sub-mode bit) the Qt properties the object takes in that mode,
// as a map from property name to value text ("enabled" = "false").
//
// Rows are filled by masks: one AddModeBehaviour call writes its property
// under every combination of the mode bits and sub-mode bits it names, over
// what an earlier call wrote for that name. Look-ups are exact: GetMode does
// no mask matching and no fallback to another key.
//
// A value type; copies are independent (Qt's implicit sharing).

#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <QMap>
#include <QPair>
#include <QString>

namespace Corvanta {
namespace KWB {

using ModeKey = QPair<DocumentInteractionMode, DocumentInteractionSubMode>;
// Property name to value text, ordered by name.
using ModePropertyMap = QMap<QString, QString>;

class ModeBehaviour {
public:
    ModeBehaviour() = default;

    // Sets name = value under every key (m, s) with m a bit of modeMask among
    // 1 to 16 and s a bit of subModeMask among 1 to 16384; higher bits are
    // ignored. The key's other properties stay.
    void AddModeBehaviour(const unsigned& modeMask, const unsigned& subModeMask, const QString& name,
                          const QString& value);

    // A copy of the map stored under exactly this key; empty when absent.
    ModePropertyMap GetMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) const;

    // The keys that hold a row, in key order (mode, then sub-mode).
    QList<ModeKey> GetKeys() const { return m_table.keys(); }

private:
    QMap<ModeKey, ModePropertyMap> m_table;
};

} // namespace KWB
} // namespace Corvanta
