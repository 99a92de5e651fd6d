#pragma once
// A plain-text file as a paged document. The constructor reads, decodes and
// paginates the whole file and closes it again; the document never changes
// afterwards.

#include "textlayer/Font.h"
#include "textlayer/Page.h"
#include "textlayer/Types.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvanta {
namespace TDL {

class Document {
public:
    // The largest number of spaces a tab may become: each tab of a file costs
    // that many units in memory.
    static constexpr std::size_t kMaxTabSize = 16;

    using Ptr = std::shared_ptr<Document>;
    using ConstPtr = std::shared_ptr<const Document>;

    // The file's encoding as its byte-order mark tells it.
    enum Encoding : int32 {
        EncodingNone = 0,    // no mark (kept as EncodingLocale)
        EncodingLocale = 1,  // 8-bit text of the process's locale
        EncodingUTF32LE = 2, // FF FE 00 00
        EncodingUTF32BE = 3, // 00 00 FE FF
        EncodingUTF16LE = 4, // FF FE
        EncodingUTF16BE = 5, // FE FF
        EncodingUTF8 = 6,    // EF BB BF
    };

    // Lines are not wrapped: a page holds as many lines as fit between the
    // top and bottom margins at fontSize + lineSpacing each. With adjustWidth
    // a page is widened to its widest line; with uniformWidth as well, every
    // page gets the width of the widest one. A tab becomes tabSize spaces;
    // tabSize above kMaxTabSize, or an empty path, raises ERR_WRONG_PARAM.
    Document(const std::wstring& path, std::string fontName, std::size_t tabSize, Point pageWidth, Point pageHeight,
             bool adjustWidth, bool uniformWidth, Point leftMargin, Point rightMargin, Point topMargin,
             Point bottomMargin, Point lineSpacing, Point fontSize);
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    unsigned GetPageCount() const { return unsigned(m_Pages.size()); }
    // Page n, 1 <= n <= page count; ERR_OUT_OF_RANGE otherwise.
    Page::Ptr GetPage(PageNo n) const;
    // The text of page n, owned by the document; ERR_WRONG_PARAM for a bad n.
    U16String& GetContentOfPage(PageNo n);
    // The width page n needs for its widest line, at least the page width.
    Point GetAdjustedPageWidth(PageNo n) const;

    Font::Ptr GetFont() const;
    Point GetFontSize() const;
    Point GetPageLeftMargin() const { return m_PageLeftMargin; }
    Point GetPageRightMargin() const { return m_PageRightMargin; }
    Point GetPageTopMargin() const { return m_PageTopMargin; }
    Point GetPageBottomMargin() const { return m_PageBottomMargin; }
    Point GetLineSpacing() const { return m_LineSpacing; }
    Encoding GetEncoding() const { return m_Encoding; }

    // 7: little-endian. Reading never depends on it; the mark alone decides.
    static int ByteOrderOfPlatform() { return 7; }

    // For callers that share one document among threads (its font's face
    // must not be used by two threads at once).
    void Lock() { m_Mutex.lock(); }
    void Unlock() { m_Mutex.unlock(); }
    bool TryLock() { return m_Mutex.try_lock(); }

private:
    Encoding ReadByteOrderMark();
    std::size_t Read();
    void Load(std::size_t tabSize);
    template <typename Unit> void LoadUnits(std::size_t tabSize, uint32 linesPerPage);
    template <typename Unit> void StorePage(std::basic_string<Unit>& text);

    std::vector<Page::Ptr> m_Pages;
    Font::Ptr m_Font;
    std::recursive_mutex m_Mutex;
    FILE* m_File = nullptr;
    std::unique_ptr<uint32[]> m_Buffer;
    Point m_PageWidth;
    Point m_PageHeight;
    Point m_PageLeftMargin;
    Point m_PageRightMargin;
    Point m_PageTopMargin;
    Point m_PageBottomMargin;
    Point m_LineSpacing;
    Encoding m_Encoding = EncodingNone;
    std::vector<std::unique_ptr<U16String>> m_Contents;
};

} // namespace TDL
} // namespace Corvanta
