#pragma once
// The words that the column tests write their hand-made pages with, and
// the placing of a line's words one by one in Helvetica, as a line set
// justified word by word has them.

#include "FormatTextReaders.h"

#include <string>
#include <utility>
#include <vector>

namespace ColumnTestText {

inline const char* const kWords[] = {"river",  "stone",  "cloud",   "maple",   "quiet",  "lantern", "harbor", "meadow",
                                     "copper", "violet", "orchard", "thunder", "pebble", "willow",  "amber",  "falcon",
                                     "garden", "silver", "candle",  "marble",  "forest", "winter",  "summer", "basket",
                                     "ribbon", "shadow", "ember",   "crystal", "valley", "timber",  "beacon", "hollow",
                                     "saddle", "mirror", "puzzle",  "jasper",  "ladder", "tunnel",  "walnut", "breeze"};
constexpr int kWordCount = static_cast<int>(sizeof kWords / sizeof kWords[0]);

// Helvetica's advance width of a text of letters, digits and blanks (any
// other character as wide as an E), in points at `size`.
inline double HelveticaWidth(const std::string& text, double size)
{
    static const int lower[26] = {556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,
                                  556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500};
    static const int upper[26] = {667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,
                                  722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611};
    double w = 0;
    for (const char c : text)
        w += c >= 'a' && c <= 'z'   ? lower[c - 'a']
             : c >= 'A' && c <= 'Z' ? upper[c - 'A']
             : c >= '0' && c <= '9' ? 556
             : c == ' '             ? 278
                                    : 667;
    return w * size / 1000.0;
}

// Where each word of `line` starts when the line is set from `left` in
// Helvetica at `size`: justified across `width` (the room left over spread
// evenly over the spaces between the words), or, when `justify` is false
// (the last line of a paragraph), with ordinary spaces.
inline std::vector<std::pair<double, std::string>> PlacedWords(double size, double left, double width,
                                                               const std::string& line, bool justify = true)
{
    const std::vector<std::string> words = FormatTextReaders::Words(line);
    double used = 0;
    for (const std::string& w : words)
        used += HelveticaWidth(w, size);
    const double gap = justify && words.size() > 1 ? (width - used) / static_cast<double>(words.size() - 1)
                                                   : HelveticaWidth(" ", size);
    std::vector<std::pair<double, std::string>> placed;
    double x = left;
    for (const std::string& w : words) {
        placed.emplace_back(x, w);
        x += HelveticaWidth(w, size) + gap;
    }
    return placed;
}

} // namespace ColumnTestText
