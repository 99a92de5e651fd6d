#include "converter/ConversionSection.h"

#include <memory>

namespace Corvanta {
namespace VUD {

ConversionSection::ConversionSection(bool spreadsheet)
{
    // Held by owners until all three exist, so that a failure frees the
    // sorters already made.
    auto left = std::make_unique<LineSorter>(true, spreadsheet);
    auto center = std::make_unique<LineSorter>(true, spreadsheet);
    auto right = std::make_unique<LineSorter>(true, spreadsheet);
    LeftLines = left.release();
    CenterLines = center.release();
    RightLines = right.release();
}

ConversionSection::~ConversionSection()
{
    delete RightLines;
    delete CenterLines;
    delete LeftLines;
}

} // namespace VUD
} // namespace Corvanta
