#pragma once
// The words of a PDF with their boxes, as pdftotext -bbox reads them: the
// oracle that tests of positions compare an output's LibreOffice PDF with
// its source by.

#include "support/RunProgram.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace TestTools {

struct BoxWord {
    std::string text;
    double left, top, right, bottom;
};

// The words of page `page` of `pdf` (every page when 0), in pdftotext's
// order, their text as pdftotext writes it (XML entities left as they are).
inline std::vector<BoxWord> BoxWords(const std::string& pdf, int page = 0)
{
    std::vector<std::string> command = {"pdftotext", "-bbox"};
    if (page > 0)
        command.insert(command.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    command.insert(command.end(), {pdf, "-"});
    std::istringstream in(Run(command, ErrorOutput::Passed).output);
    std::vector<BoxWord> out;
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("<word ");
        if (at == std::string::npos)
            continue;
        BoxWord w{};
        if (std::sscanf(line.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.left,
                        &w.top, &w.right, &w.bottom) != 4)
            continue;
        const std::size_t open = line.find('>', at) + 1, close = line.find("</word>");
        if (close == std::string::npos || close < open)
            continue;
        w.text = line.substr(open, close - open);
        out.push_back(w);
    }
    return out;
}

// The words with their places, for a failure message.
inline std::string Shown(const std::vector<BoxWord>& words)
{
    std::ostringstream s;
    for (const BoxWord& w : words)
        s << w.text << " (" << w.left << ", " << w.top << ") ";
    return s.str();
}

} // namespace TestTools
