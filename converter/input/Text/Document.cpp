/*
 * Wraps a text-layer document in the converter's own objects. Both constructors settle
 * pTextDocument first and then run Build, which derives the pages, the page source and the font
 * from it.
 */
#include "converter/input/Text/Document.h"

#include "converter/Error.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/StringConv.h"
#include "converter/input/Text/Draw.h"
#include "converter/input/Text/Page.h"

#include <climits>

namespace Corvanta {
namespace VUD {
namespace Text {

TDL::Document::Ptr Document::Open(const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return std::make_shared<TDL::Document>(path, kFontName, kTabSize, kPageWidth, kPageHeight, true, true, kMargin,
                                           kMargin, kMargin, kMargin, kLineSpacing, kFontSize);
}

Document::Document(const Options& options, const std::wstring& path, ProgressMonitor* monitor)
    : VUD::Document(DT_TEXT, options), m_SourcePath(ToU8(path))
{
    pTextDocument = Open(path);
    Build(monitor);
}

Document::Document(const Options& options, TDL::Document::Ptr document, ProgressMonitor* monitor)
    : VUD::Document(DT_TEXT, options), pTextDocument(std::move(document))
{
    // Must precede Build, which uses the pointer without a test.
    if (!pTextDocument)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Build(monitor);
}

Document::~Document() = default;

void Document::Build(ProgressMonitor* monitor)
{
    const unsigned count = pTextDocument->GetPageCount();
    // Progress counts in int, so a larger page count is capped for the display while the loop
    // still visits every page.
    const int steps = count > unsigned(INT_MAX) ? INT_MAX : int(count);
    ProgressMonitorWrapper progress(monitor, 0, steps, 0, ProgressMonitor::MSG_OPENING);
    Pages.reserve(count);
    for (unsigned n = 1; n <= count; ++n) {
        // The text layer is asked for pages from 1, so its page n is stored at Pages[n - 1]; three
        // pages report progress 0, 1 and 2.
        Pages.push_back(std::make_shared<Page>(this, pTextDocument->GetPage(n)));
        progress.SetProgress(int(n - 1));
    }
    pDriver = std::make_shared<Text::Draw>(this);
    // The base's Drawer and the typed pDriver share one object.
    Drawer = pDriver;
    pFont = std::make_shared<Font>(pTextDocument->GetFont());
}

} // namespace Text
} // namespace VUD
} // namespace Corvanta
