#include "tests/vudsupport/SkippedLines.h"

#include <cstdio>
#include <string>

namespace Corvanta {
namespace VUDSupport {

std::vector<std::string> SkippedLines(const VUD::SkippedContent& skipped)
{
    std::vector<std::string> lines;
    if (skipped.Empty())
        return lines;
    lines.push_back("skipped: " + std::to_string(skipped.Pages().size()) + " pages");
    for (const VUD::SkippedContent::Item& item : skipped.Listed()) {
        std::string line =
            "skipped: " + (item.page ? "page " + std::to_string(item.page) + " " : std::string()) + item.kind;
        if (item.object)
            line += " (object " + std::to_string(item.object) + ")";
        if (item.zOrder)
            line += " (operator " + std::to_string(item.zOrder) + ")";
        lines.push_back(line + ": " + VUD::SkippedContent::CodeName(item));
    }
    if (skipped.Count() > skipped.Listed().size())
        lines.push_back("skipped: " + std::to_string(skipped.Count() - skipped.Listed().size()) + " more");
    return lines;
}

void PrintSkipped(const VUD::SkippedContent& skipped)
{
    for (const std::string& line : SkippedLines(skipped))
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace VUDSupport
} // namespace Corvanta
