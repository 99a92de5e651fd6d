#include "DOD/DAL/TextWalk.h"
#include "DOD/Util/MachineFailure.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

std::shared_ptr<const TextStates> TextStates::Of(const Core::Ptr& core, Content& content)
{
    const std::uint64_t revision = content.GetRevision();
    if (content.m_textStates && content.m_textStatesRevision == revision)
        return content.m_textStates;
    if (content.m_textStatesAskedAt != revision) {
        content.m_textStatesAskedAt = revision;
        content.m_textStatesAsked = 0;
    }
    if (++content.m_textStatesAsked < 2)
        return nullptr;
    auto states = std::make_shared<TextStates>();
    states->m_states.reserve(content.GetOperatorList().size() / 2);
    try {
        TextWalk walk(core, content);
        walk.Run([&](const TextWalk::Seen& seen) {
            if (seen.known)
                states->m_states.emplace(*seen.key, seen.state);
        });
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // What the walk read before the operator it could not take holds;
        // the tokens after it search for themselves and report the fault.
    }
    content.m_textStates = states;
    content.m_textStatesRevision = revision;
    return states;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
