/*
 * Picks the event by the page's dynamic type, so classes derived from PdfPage or TextPage match
 * too and an empty pointer fails both casts.
 */
#include "KWB/Util/Model/AbortEventFactory.h"

#include "KWB/Wrappers/PdfPage.h"
#include "KWB/Wrappers/TextPage.h"

namespace Corvanta {
namespace KWB {

IAbortEvent* AbortEventFactory::GetAbortEvent(std::shared_ptr<IPage> page)
{
    if (dynamic_cast<PdfPage*>(page.get()))
        return new PdfAbortEvent;
    if (dynamic_cast<TextPage*>(page.get()))
        return new TextAbortEvent;
    return nullptr;
}

} // namespace KWB
} // namespace Corvanta
