#pragma once
// The conversion document of a plain-text file: one conversion page per page
// of the text layer's document, one page source (Text::Draw) and one font
// (Text::Font) for every glyph.
//
// The text layer reads, decodes and paginates the file; this document only
// wraps it. Pages, driver and font live as long as the document; there are
// no resources to release.

#include "converter/Document.h"
#include "converter/input/Text/Font.h"

#include "textlayer/Document.h"

#include <memory>
#include <string>

namespace Corvanta {
namespace VUD {

class ProgressMonitor;

namespace Text {

class Draw;
class Page;

class Document : public VUD::Document {
public:
    // The layout every text document is opened with.
    static constexpr const char* kFontName = "Courier New";
    static constexpr std::size_t kTabSize = 4;
    static constexpr double kPageWidth = 612;
    static constexpr double kPageHeight = 792;
    static constexpr double kMargin = 36;
    static constexpr double kLineSpacing = 0;
    static constexpr double kFontSize = 10;

    // Opens the file at `path` through the text layer with the layout above;
    // ERR_WRONG_PARAM for an empty path, the text layer's errors pass
    // through. ERR_ABORTED when the monitor asks to stop.
    Document(const Options& options, const std::wstring& path, ProgressMonitor* monitor);
    // Over a text document already open; ERR_WRONG_PARAM for an empty one.
    Document(const Options& options, TDL::Document::Ptr document, ProgressMonitor* monitor);
    ~Document() override;

    // Nothing to release.
    void FlushResources() override {}
    // The path the document was opened from; empty over a text document
    // handed in.
    std::string GetSourceFilePath() const override { return m_SourcePath; }

    const TDL::Document::Ptr& GetTextDocument() const { return pTextDocument; }
    const std::shared_ptr<Text::Draw>& GetDriver() const { return pDriver; }
    const Font::Ptr& GetFont() const { return pFont; }
    // The text layer's document opened with the layout above.
    static TDL::Document::Ptr Open(const std::wstring& path);

private:
    void Build(ProgressMonitor* monitor);

    TDL::Document::Ptr pTextDocument;
    std::shared_ptr<Text::Draw> pDriver;
    Font::Ptr pFont;
    std::string m_SourcePath;
};

} // namespace Text
} // namespace VUD
} // namespace Corvanta
