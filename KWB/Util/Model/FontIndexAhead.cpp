#include "KWB/Util/Model/FontIndexAhead.h"

#include "DOD/DAL/Helpers/Fonts.h"

namespace Corvanta {
namespace KWB {

FontIndexAhead::FontIndexAhead()
{
    try {
        m_thread = std::thread([] {
            try {
                DOD::DAL::Helpers::Fonts::FontCollector::Instance();
            } catch (...) {
                // Met again, and reported, where a font is needed.
            }
        });
    } catch (...) {
        // No thread: the index is made where it is first needed.
    }
}

FontIndexAhead::~FontIndexAhead()
{
    Wait();
}

void FontIndexAhead::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace KWB
} // namespace Corvanta
