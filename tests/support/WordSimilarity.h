#pragma once
// The word sequences of texts and how alike two of them are, for the tests
// that judge a conversion's text against what an independent reader gives.

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace TestSupport {

using Words = std::vector<std::string>;

// The blank-separated words of `text`.
inline Words WordsOf(const std::string& text)
{
    Words out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// 2 x LCS / (|a| + |b|): 1 for equal sequences, 0 for sequences sharing no word.
inline double Similarity(const Words& a, const Words& b)
{
    if (a.empty() && b.empty())
        return 1.0;
    std::vector<int> row(b.size() + 1, 0), prev(b.size() + 1, 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j)
            row[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], row[j - 1]);
        std::swap(row, prev);
    }
    return 2.0 * prev[b.size()] / static_cast<double>(a.size() + b.size());
}

} // namespace TestSupport
} // namespace Corvanta
