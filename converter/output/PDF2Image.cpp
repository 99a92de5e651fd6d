#include "converter/output/PDF2Image.h"

#include "converter/Error.h"
#include "converter/output/WriterPlaceholder.h"

namespace Corvanta {
namespace VUD {

PDF2Image::PDF2Image(Document*, const std::wstring&, const std::wstring&, ImageFormat, bool, bool, unsigned short,
                     unsigned int, unsigned int, ImageQuality, unsigned int, ProgressMonitor* monitor)
{
    RefuseUnbuiltConversion(monitor, CORVANTA_HERE);
}

PDF2Image::~PDF2Image() = default;

} // namespace VUD
} // namespace Corvanta
