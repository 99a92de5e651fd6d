#include "converter/output/PDF2XML.h"

#include "converter/Error.h"
#include "converter/output/WriterPlaceholder.h"

namespace Corvanta {
namespace VUD {

PDF2XML::PDF2XML(const std::wstring&, std::basic_string<unsigned char>&, Document*, ProgressMonitor* monitor)
{
    RefuseUnbuiltConversion(monitor, CORVANTA_HERE);
}

PDF2XML::~PDF2XML() = default;

} // namespace VUD
} // namespace Corvanta
