#pragma once
// The abort event that fits a page: a PdfAbortEvent for a PDF page, a
// TextAbortEvent for a text page, null for an empty pointer or any other
// page. The caller owns the new event.

#include "KWB/Conversion/Model/IPage.h"

#include <memory>

namespace Corvanta {
namespace KWB {

class AbortEventFactory {
public:
    static IAbortEvent* GetAbortEvent(std::shared_ptr<IPage> page);
};

} // namespace KWB
} // namespace Corvanta
