#include "converter/output/PDF2Text.h"

#include "converter/Error.h"
#include "converter/output/WriterPlaceholder.h"

namespace Corvanta {
namespace VUD {

PDF2Text::PDF2Text(const std::wstring&, std::wstring&, Document*, ProgressMonitor* monitor)
{
    RefuseUnbuiltConversion(monitor, CORVANTA_HERE);
}

PDF2Text::~PDF2Text() = default;

} // namespace VUD
} // namespace Corvanta
