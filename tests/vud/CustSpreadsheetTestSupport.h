#pragma once
// Helpers of the custom spreadsheet tests: documents of the page-model test
// source switched into the mode, structures written directly into a range
// record, and a progress monitor that records and can cancel.

#include "PageModelTestSupport.h"

#include "converter/ProgressMonitor.h"
#include "converter/Section.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace CustSpreadsheetTest {

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

// Options without automatic rotation: the structure tests do not draw pages
// for it.
inline Options NoAutoRotation()
{
    Options options;
    options.SetUseAutoRotation(false);
    return options;
}

// A document in the mode, every page a skipped range of its own.
inline void StartMode(TestDocument& doc)
{
    doc.CreateCSStructs(Document::ForecastNone);
}

// Section tops with their column lines; a line's type is given with it.
struct SectionShape {
    int top;
    std::vector<std::pair<int, VertLine::ColumnType>> lines;
};

// Replaces the sections of the page's record.
inline void SetSections(Page& page, std::initializer_list<SectionShape> shapes)
{
    auto& sections = page.RangeCSData->Sections;
    sections.clear();
    for (const SectionShape& shape : shapes) {
        auto section = std::make_shared<Section>(shape.top);
        for (const auto& line : shape.lines)
            section->VertLines.emplace_back(line.first, line.second);
        sections.push_back(section);
    }
}

// The pages from first to last share one record (the first page's).
inline void JoinPages(TestDocument& doc, PageNumber first, PageNumber last)
{
    for (PageNumber p = first + 1; p <= last; ++p)
        doc.GetPage(p)->RangeCSData = doc.GetPage(first)->RangeCSData;
}

inline std::vector<int> Tops(const Page& page)
{
    std::vector<int> tops;
    for (const auto& section : page.RangeCSData->Sections)
        tops.push_back(section->PosTop);
    return tops;
}

inline std::vector<int> Positions(const Section& section)
{
    std::vector<int> positions;
    for (const VertLine& line : section.VertLines)
        positions.push_back(line.Pos);
    return positions;
}

inline std::vector<VertLine::ColumnType> Types(const Section& section)
{
    std::vector<VertLine::ColumnType> types;
    for (const VertLine& line : section.VertLines)
        types.push_back(line.Type);
    return types;
}

// Records what it is shown; asks to cancel once `cancelAfter` progress calls
// have been made (never when negative).
class RecordingMonitor : public ProgressMonitor {
public:
    int Show(int from, int to, Message message) override
    {
        shows.push_back({from, to});
        messages.push_back(message);
        return 100;
    }
    void SetProgress(int step) override
    {
        steps.push_back(step);
        ++progressCalls;
    }
    void SetMessage(Message message) override { messages.push_back(message); }
    void Hide() override { ++hides; }
    bool InterruptionRequested() override { return cancelAfter >= 0 && progressCalls >= cancelAfter; }

    std::vector<std::pair<int, int>> shows;
    std::vector<Message> messages;
    std::vector<int> steps;
    int progressCalls = 0;
    int hides = 0;
    int cancelAfter = -1;
};

} // namespace CustSpreadsheetTest
