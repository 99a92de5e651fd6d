#include "converter/Layout/LineSorter.h"

namespace Corvanta {
namespace VUD {

LineSorter::LineSorter(bool ascending, bool spreadsheet) : bSpreadsheet(spreadsheet), bAscending(ascending) {}

LineSorter::~LineSorter() = default;

} // namespace VUD
} // namespace Corvanta
