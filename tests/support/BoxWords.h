#pragma once
// The words of a PDF with their boxes, as pdftotext -bbox reads them: the
// oracle that tests of positions compare an output's LibreOffice PDF with
// its source by.

#include "support/RunProgram.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// A word as mutool reads it: its text, the origin of its first glyph (the
// left end of its baseline) and that glyph's colour ("#rrggbb").
struct BaselineWord {
    std::string text;
    double left, baseline;
    std::string colour;
};

// The words of page `page` of `pdf` with their baselines, from `mutool draw
// -F stext` (glyph origins, which the faces' ascents and descents do not
// shift as they do pdftotext's boxes): the words of each of mutool's lines
// in its order, a word ending at a blank or where the baseline changes.
inline std::vector<BaselineWord> BaselineWords(const std::string& pdf, int page)
{
    const std::string xml =
        Run({"mutool", "draw", "-F", "stext", "-o", "-", pdf, std::to_string(page)}, ErrorOutput::Passed).output;
    const auto attribute = [](const std::string& element, const char* name) {
        const std::string key = std::string(" ") + name + "=\"";
        const std::size_t at = element.find(key);
        if (at == std::string::npos)
            return std::string();
        const std::size_t from = at + key.size();
        return element.substr(from, element.find('"', from) - from);
    };
    std::vector<BaselineWord> out;
    bool open = false;
    for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        const std::string element = xml.substr(at, xml.find('>', at) - at);
        if (element.rfind("<line", 0) == 0 || element.rfind("</line", 0) == 0) {
            open = false;
            continue;
        }
        if (element.rfind("<char ", 0) != 0)
            continue;
        std::string c = attribute(element, "c");
        // A character reference (mutool writes those beyond ASCII so) in UTF-8.
        for (std::size_t e = c.find("&#"); e != std::string::npos; e = c.find("&#")) {
            const std::size_t end = c.find(';', e);
            if (end == std::string::npos)
                break;
            const bool hex = e + 2 < c.size() && c[e + 2] == 'x';
            const unsigned long u = std::strtoul(c.substr(e + (hex ? 3 : 2), end).c_str(), nullptr, hex ? 16 : 10);
            std::string utf8;
            if (u < 0x80)
                utf8 = std::string(1, static_cast<char>(u));
            else if (u < 0x800)
                utf8 = {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))};
            else if (u < 0x10000)
                utf8 = {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (u & 0x3F))};
            else
                utf8 = {static_cast<char>(0xF0 | (u >> 18)), static_cast<char>(0x80 | ((u >> 12) & 0x3F)),
                        static_cast<char>(0x80 | ((u >> 6) & 0x3F)), static_cast<char>(0x80 | (u & 0x3F))};
            c.replace(e, end + 1 - e, utf8);
        }
        for (const auto& entity : {std::pair<const char*, const char*>{"&lt;", "<"},
                                   {"&gt;", ">"},
                                   {"&quot;", "\""},
                                   {"&apos;", "'"},
                                   {"&amp;", "&"}})
            for (std::size_t e = c.find(entity.first); e != std::string::npos; e = c.find(entity.first))
                c.replace(e, std::string(entity.first).size(), entity.second);
        const double x = std::atof(attribute(element, "x").c_str());
        const double y = std::atof(attribute(element, "y").c_str());
        if (c == " " || c.empty()) {
            open = false;
            continue;
        }
        if (!open || std::fabs(out.back().baseline - y) > 0.5)
            out.push_back({"", x, y, attribute(element, "color")});
        out.back().text += c;
        open = true;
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
