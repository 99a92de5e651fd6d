/*
 * Expands two bit masks into table rows, one for each pair of a single mode bit and a single
 * sub-mode bit, so that a look-up is a plain map access.
 */
#include "KWB/ModeManager/ModeBehaviour.h"

namespace Corvanta {
namespace KWB {

void ModeBehaviour::AddModeBehaviour(const unsigned& modeMask, const unsigned& subModeMask, const QString& name,
                                     const QString& value)
{
    for (quint32 modeBit = 0; modeBit < kModeBitCount; ++modeBit) {
        const quint32 mode = 1u << modeBit;
        // With modeMask 5 and subModeMask 3, modes 1 and 4 each meet sub-modes 1 and 2, so four
        // rows receive the entry. A zero mask writes nothing.
        if (!(modeMask & mode))
            continue;
        for (quint32 subModeBit = 0; subModeBit < kSubModeBitCount; ++subModeBit) {
            const quint32 subMode = 1u << subModeBit;
            if (subModeMask & subMode)
                m_table[ModeKey(static_cast<DocumentInteractionMode>(mode),
                                static_cast<DocumentInteractionSubMode>(subMode))]
                    .insert(name, value);
        }
    }
}

ModePropertyMap ModeBehaviour::GetMode(const DocumentInteractionMode& mode,
                                       const DocumentInteractionSubMode& subMode) const
{
    return m_table.value(ModeKey(mode, subMode));
}

} // namespace KWB
} // namespace Corvanta
