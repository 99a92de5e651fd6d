#pragma once
// The word sequences of texts and how alike two of them are, for the tests
// that judge a conversion's text against what an independent reader gives.

#include <algorithm>
#include <cctype>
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

// The words of UTF-8 `text` after the normalisation both sides of a text
// comparison get: the ligatures U+FB00 to U+FB06 spelt out, soft hyphens
// dropped, U+2010 to U+2015 read as "-", single and double curly quotes as
// ' and ", a no-break space as a space, a byte order mark dropped.
inline Words NormalisedWordsOf(const std::string& text)
{
    static const std::pair<const char*, const char*> kReplacements[] = {
        {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"}, {"\xEF\xAC\x83", "ffi"},
        {"\xEF\xAC\x84", "ffl"}, {"\xEF\xAC\x85", "st"}, {"\xEF\xAC\x86", "st"}, {"\xC2\xAD", ""},
        {"\xE2\x80\x90", "-"}, {"\xE2\x80\x91", "-"}, {"\xE2\x80\x92", "-"}, {"\xE2\x80\x93", "-"},
        {"\xE2\x80\x94", "-"}, {"\xE2\x80\x95", "-"}, {"\xE2\x80\x98", "'"}, {"\xE2\x80\x99", "'"},
        {"\xE2\x80\x9C", "\""}, {"\xE2\x80\x9D", "\""}, {"\xC2\xA0", " "}, {"\xEF\xBB\xBF", ""},
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& r : kReplacements) {
            const std::size_t n = std::char_traits<char>::length(r.first);
            if (text.compare(i, n, r.first) == 0) {
                out += r.second;
                i += n;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return WordsOf(out);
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

// The text of an RTF body (`rtf` true) or of XML or HTML, with every
// control word and its number, brace and tag taken out and a blank in
// their place.
inline std::string MarkupStripped(const std::string& text, bool rtf)
{
    std::string plain;
    bool markup = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (rtf && c == '\\') {
            // A control word and its number, or a control symbol.
            for (++i; i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])); ++i) {
            }
            while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-'))
                ++i;
            if (i < text.size() && text[i] != ' ')
                --i;
            plain += ' ';
            continue;
        }
        if (rtf ? (c == '{' || c == '}') : (c == '<' || c == '>')) {
            markup = c == '<';
            plain += ' ';
            continue;
        }
        if (!markup)
            plain += c;
    }
    return plain;
}

} // namespace TestSupport
} // namespace Corvanta
