#include "converter/output/PDF2HTML.h"

#include "converter/Error.h"
#include "converter/output/WriterPlaceholder.h"

namespace Corvanta {
namespace VUD {

PDF2HTML::PDF2HTML(const std::wstring&, std::basic_string<unsigned char>&, Document*, ProgressMonitor* monitor)
{
    RefuseUnbuiltConversion(monitor, CORVANTA_HERE);
}

PDF2HTML::~PDF2HTML() = default;

} // namespace VUD
} // namespace Corvanta
