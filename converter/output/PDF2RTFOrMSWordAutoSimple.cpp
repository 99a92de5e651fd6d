#include "converter/output/PDF2RTFOrMSWordAutoSimple.h"

#include "converter/Error.h"
#include "converter/output/WriterPlaceholder.h"

namespace Corvanta {
namespace VUD {

PDF2RTFOrMSWordAutoSimple::PDF2RTFOrMSWordAutoSimple(Document*, ConversionType, const std::wstring&,
                                                     ProgressMonitor* monitor)
{
    RefuseUnbuiltConversion(monitor, CORVANTA_HERE);
}

PDF2RTFOrMSWordAutoSimple::~PDF2RTFOrMSWordAutoSimple() = default;

} // namespace VUD
} // namespace Corvanta
