#pragma once
// What a conversion left out because the source could not read it, as the
// conversion programs (vudconvert, kwbconvert) print it on standard error:
// "skipped: N pages" (the number of pages left empty), then one line per
// recorded item, "skipped: page P KIND (object O) (operator Z): CODE"
// ("skipped: KIND ...: CODE" for an item of no one page, a cut object), then
// "skipped: N more" for the items counted beyond those listed. Nothing when
// nothing was left out.

#include "converter/SkippedContent.h"

#include <string>
#include <vector>

namespace Corvanta {
namespace VUDSupport {

// The lines, without their line ends.
std::vector<std::string> SkippedLines(const VUD::SkippedContent& skipped);
// The lines on standard error.
void PrintSkipped(const VUD::SkippedContent& skipped);

} // namespace VUDSupport
} // namespace Corvanta
