#include "converter/output/PDF2SearchablePDF.h"

#include "converter/Error.h"
#include "converter/output/WriterPlaceholder.h"

namespace Corvanta {
namespace VUD {

PDF2SearchablePDF::PDF2SearchablePDF(PDF::Document*, const std::wstring&, const std::vector<bool>&,
                                     ProgressMonitor* monitor)
{
    RefuseUnbuiltConversion(monitor, CORVANTA_HERE);
}

PDF2SearchablePDF::~PDF2SearchablePDF() = default;

} // namespace VUD
} // namespace Corvanta
