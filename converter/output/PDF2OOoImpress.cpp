#include "converter/output/PDF2OOoImpress.h"

#include "converter/Error.h"
#include "converter/output/WriterPlaceholder.h"

namespace Corvanta {
namespace VUD {

PDF2OOoImpress::PDF2OOoImpress(const std::wstring&, Document*, ProgressMonitor* monitor)
{
    RefuseUnbuiltConversion(monitor, CORVANTA_HERE);
}

PDF2OOoImpress::~PDF2OOoImpress() = default;

} // namespace VUD
} // namespace Corvanta
