#include "converter/output/PDF2Document.h"

#include "converter/Error.h"
#include "converter/output/WriterPlaceholder.h"

namespace Corvanta {
namespace VUD {

PDF2Document::PDF2Document(Document*, const ConversionType, const std::wstring&, ProgressMonitor* monitor)
{
    RefuseUnbuiltConversion(monitor, CORVANTA_HERE);
}

PDF2Document::~PDF2Document() = default;

} // namespace VUD
} // namespace Corvanta
