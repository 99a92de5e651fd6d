#include "converter/Section.h"

#include "converter/Error.h"
#include "converter/XML/Node.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Corvanta {
namespace VUD {

namespace {

// The words of `text` between runs of spaces; empty words are dropped.
std::vector<std::wstring> StrToArr(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t space = text.find(L' ', start);
        const std::size_t end = space == std::wstring::npos ? text.size() : space;
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// A whole decimal integer (an optional sign, then digits only) in range.
bool ParseInt(const std::wstring& word, int& value)
{
    std::size_t i = word.empty() || (word[0] != L'-' && word[0] != L'+') ? 0 : 1;
    if (i == word.size())
        return false;
    long long result = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < L'0' || word[i] > L'9')
            return false;
        result = result * 10 + (word[i] - L'0');
        if (result > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (word[0] == L'-')
        result = -result;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return false;
    value = static_cast<int>(result);
    return true;
}

// The words of `text` read as integers; `values` is emptied first.
// ERR_WRONG_FORMAT for a word that is not one.
void StrToArr(const std::wstring& text, std::vector<int>& values)
{
    values.clear();
    for (const std::wstring& word : StrToArr(text)) {
        int value = 0;
        if (!ParseInt(word, value))
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
        values.push_back(value);
    }
}

// Sorted lines must be distinct and start at 0.
void CheckLineList(const std::vector<VertLine>& lines, const char* function, unsigned line)
{
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].Pos == lines[i - 1].Pos)
            throw Error(ERR_WRONG_FORMAT, function, line, lines[i].Pos);
    if (lines.empty() || lines.front().Pos != 0)
        throw Error(ERR_WRONG_FORMAT, function, line);
}

} // namespace

const wchar_t* const Section::m_Name = L"Section";

Section::Section(int posTop)
{
    if (posTop < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, posTop);
    PosTop = posTop;
}

Section& Section::Reset()
{
    *this = Section();
    return *this;
}

bool Section::operator==(const Section& other) const
{
    return PosTop == other.PosTop && VertLines == other.VertLines && CalcMode == other.CalcMode &&
           (CalcMode != KeyColumn || HorLinesCalcKeyColumn == other.HorLinesCalcKeyColumn) &&
           HorLinesShift == other.HorLinesShift;
}

bool Section::IsSkipped() const
{
    if (VertLines.empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return std::all_of(VertLines.begin(), VertLines.end(),
                       [](const VertLine& line) { return line.Type == VertLine::Skip; });
}

void Section::MakeSkipped()
{
    VertLines.assign(1, VertLine(0, VertLine::Skip));
}

Section::Ptr Section::CreateSkipped(int posTop)
{
    if (posTop < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, posTop);
    auto section = std::make_shared<Section>(posTop);
    section->MakeSkipped();
    return section;
}

bool Section::Optimize()
{
    bool changed = false;
    for (std::size_t i = 1; i < VertLines.size();) {
        if (VertLines[i - 1].Type == VertLine::Skip && VertLines[i].Type == VertLine::Skip) {
            VertLines.erase(VertLines.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            ++i;
        }
    }
    // A key column that no longer exists would make the section unloadable.
    if (CalcMode == KeyColumn && HorLinesCalcKeyColumn >= VertLines.size())
        CalcMode = Standard;
    return changed;
}

void Section::RemoveCloseVertLines(int distance)
{
    for (std::size_t i = 1; i < VertLines.size(); ++i) {
        while (i < VertLines.size() &&
               static_cast<long long>(VertLines[i - 1].Pos) >= static_cast<long long>(VertLines[i].Pos) - distance) {
            VertLines.erase(VertLines.begin() + static_cast<std::ptrdiff_t>(i));
            if (CalcMode == KeyColumn && i <= HorLinesCalcKeyColumn)
                CalcMode = Standard;
        }
    }
}

bool Section::Save(XML::Node& parent, bool all) const
{
    if (!parent.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    XML::Node element = parent.AddNode(m_Name);
    element.AddVar(L"PosTop", static_cast<int>(PosTop));
    for (const VertLine& line : VertLines)
        line.Save(element, all);
    if (all || CalcMode != Standard)
        element.AddVar(L"HorLinesCalcMode", static_cast<int>(CalcMode));
    if (all || HorLinesCalcKeyColumn != 0)
        element.AddVar(L"HorLinesCalcKeyColumn", std::to_wstring(HorLinesCalcKeyColumn));
    if (all || HorLinesShift != 0)
        element.AddVar(L"HorLinesShift", static_cast<int>(HorLinesShift));
    return true;
}

bool Section::Load(const XML::Node& element)
{
    if (!element.IsValid())
        return false;
    Reset();
    int top = 0;
    if (element.GetVar(L"PosTop", top)) {
        if (top < 0)
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, top);
        PosTop = top;
    }
    std::vector<XML::Node> lineElements;
    element.EnumerateNodes(lineElements, VertLine::m_Name);
    if (lineElements.empty())
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    VertLines.resize(lineElements.size());
    for (std::size_t i = 0; i < lineElements.size(); ++i)
        VertLines[i].Load(lineElements[i]);
    // Older templates stored the first table column at 0 behind a skipped
    // margin column at 0; it moves to 2 when the next line leaves room.
    if (VertLines.size() >= 3 && VertLines[0].Pos == 0 && VertLines[0].Type == VertLine::Skip &&
        VertLines[1].Pos == 0 && VertLines[1].Type != VertLine::Skip && VertLines[2].Pos >= 3)
        VertLines[1].Pos = 2;
    std::stable_sort(VertLines.begin(), VertLines.end(), VertLine::Compare);
    CheckLineList(VertLines, CORVANTA_HERE);
    int mode = 0;
    if (element.GetVar(L"HorLinesCalcMode", mode)) {
        if (mode < Standard || mode > KeyColumn)
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, mode);
        CalcMode = static_cast<HorLinesCalcMode>(mode);
        int key = 0;
        if (CalcMode == KeyColumn && element.GetVar(L"HorLinesCalcKeyColumn", key)) {
            if (key < 0 || static_cast<std::size_t>(key) >= VertLines.size())
                throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, key);
            HorLinesCalcKeyColumn = static_cast<std::size_t>(key);
        }
    }
    int shift = 0;
    if (element.GetVar(L"HorLinesShift", shift))
        HorLinesShift = shift;
    return true;
}

bool Section::LoadOldColumnList(const XML::Node& parameters)
{
    if (!parameters.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Reset();
    std::wstring text;
    if (!parameters.GetVar(L"aVLines", text))
        return false;
    std::vector<int> positions;
    StrToArr(text, positions);
    if (positions.empty())
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    for (int pos : positions)
        VertLines.emplace_back(pos, VertLine::Default);
    std::stable_sort(VertLines.begin(), VertLines.end(), VertLine::Compare);
    CheckLineList(VertLines, CORVANTA_HERE);
    std::wstring typeText;
    if (parameters.GetVar(L"aVLineTypes", typeText)) {
        const std::vector<std::wstring> codes = StrToArr(typeText);
        if (codes.size() < VertLines.size())
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE, static_cast<std::int64_t>(codes.size()));
        for (std::size_t j = 0; j < VertLines.size(); ++j) {
            if (codes[j] == L"@")
                VertLines[j].Type = VertLine::Text;
            else if (codes[j] == L"-")
                VertLines[j].Type = VertLine::Skip;
            else
                VertLines[j].Type = VertLine::Default;
        }
    }
    return true;
}

bool Section::Load_7_0_CL(const XML::Node& parameters)
{
    return LoadOldColumnList(parameters);
}

bool Section::Load_7_0_Server(const XML::Node& parameters)
{
    return LoadOldColumnList(parameters);
}

bool Section::Load_7_0_VORN(const XML::Node& parameters)
{
    return LoadOldColumnList(parameters);
}

} // namespace VUD
} // namespace Corvanta
