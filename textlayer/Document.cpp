#include "textlayer/Document.h"

#include "textlayer/Error.h"
#include "textlayer/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvanta {
namespace TDL {

namespace {

constexpr std::size_t kBufferWords = 8192;
constexpr std::size_t kBufferBytes = kBufferWords * sizeof(uint32);
// Room reserved for the text of a page being gathered.
constexpr std::size_t kPageReserveUnits = 2400;
constexpr std::size_t kPageReserveBytes = 2000;

std::size_t UnitSize(Document::Encoding encoding)
{
    switch (encoding) {
    case Document::EncodingUTF32LE:
    case Document::EncodingUTF32BE:
        return 4;
    case Document::EncodingUTF16LE:
    case Document::EncodingUTF16BE:
        return 2;
    default:
        return 1;
    }
}

} // namespace

Document::Document(const std::wstring& path, std::string fontName, std::size_t tabSize, Point pageWidth,
                   Point pageHeight, bool adjustWidth, bool uniformWidth, Point leftMargin, Point rightMargin,
                   Point topMargin, Point bottomMargin, Point lineSpacing, Point fontSize)
    : m_PageWidth(pageWidth), m_PageHeight(pageHeight), m_PageLeftMargin(leftMargin), m_PageRightMargin(rightMargin),
      m_PageTopMargin(topMargin), m_PageBottomMargin(bottomMargin), m_LineSpacing(lineSpacing)
{
    if (path.empty() || tabSize > kMaxTabSize)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_File = FileOpen(path, L"rb");
    try {
        m_Encoding = ReadByteOrderMark();
        if (m_Encoding == EncodingNone)
            m_Encoding = EncodingLocale;
        m_Font = std::make_shared<Font>(fontName, fontSize);
        m_Buffer.reset(new uint32[kBufferWords]);
        Load(tabSize);
    } catch (...) {
        std::fclose(m_File);
        m_File = nullptr;
        throw;
    }
    m_Buffer.reset();
    std::fclose(m_File); // opened for reading only: nothing is lost if closing fails
    m_File = nullptr;

    const PageNo count = PageNo(m_Contents.size());
    Point uniform = m_PageWidth;
    if (adjustWidth && uniformWidth)
        for (PageNo n = 1; n <= count; ++n)
            uniform = std::max(uniform, GetAdjustedPageWidth(n));
    m_Pages.reserve(count);
    for (PageNo n = 1; n <= count; ++n) {
        Point width = m_PageWidth;
        if (adjustWidth)
            width = uniformWidth ? uniform : GetAdjustedPageWidth(n);
        m_Pages.push_back(std::make_shared<Page>(n, width, m_PageHeight, m_PageLeftMargin, m_PageRightMargin,
                                                 m_PageTopMargin, m_PageBottomMargin, m_LineSpacing, m_Font,
                                                 *m_Contents[n - 1]));
    }
}

Document::~Document()
{
    if (m_File)
        std::fclose(m_File);
}

Document::Encoding Document::ReadByteOrderMark()
{
    if (m_File == nullptr)
        throw Error(ERR_FILE_CREATE, CORVANTA_HERE);
    unsigned char b[4] = {0, 0, 0, 0};
    const std::size_t n = std::fread(b, 1, 4, m_File);
    if (std::ferror(m_File))
        throw Error(ERR_FILE_IO, CORVANTA_HERE);
    auto seek = [this](long offset) {
        if (std::fseek(m_File, offset, SEEK_SET) != 0)
            throw Error(ERR_FILE_IO, CORVANTA_HERE);
    };
    if (n == 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return EncodingUTF32LE;
    if (n == 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return EncodingUTF32BE;
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        seek(2);
        return EncodingUTF16BE;
    }
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        seek(2);
        return EncodingUTF16LE;
    }
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        seek(3);
        return EncodingUTF8;
    }
    seek(0);
    return EncodingNone;
}

std::size_t Document::Read()
{
    if (!m_Buffer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (m_File == nullptr)
        throw Error(ERR_FILE_CREATE, CORVANTA_HERE);
    if (m_Encoding < EncodingLocale || m_Encoding > EncodingUTF8)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(m_Buffer.get());
    const std::size_t count = std::fread(bytes, 1, kBufferBytes, m_File);
    // A failed read must not pass for the end of the file: the document
    // would silently lose its rest.
    if (count < kBufferBytes && std::ferror(m_File))
        throw Error(ERR_FILE_IO, CORVANTA_HERE);
    const std::size_t unitSize = UnitSize(m_Encoding);
    const std::size_t units = count / unitSize;
    if (m_Encoding == EncodingUTF16BE) {
        for (std::size_t i = 0; i < units; ++i)
            std::swap(bytes[2 * i], bytes[2 * i + 1]);
    } else if (m_Encoding == EncodingUTF32BE) {
        for (std::size_t i = 0; i < units; ++i) {
            std::swap(bytes[4 * i], bytes[4 * i + 3]);
            std::swap(bytes[4 * i + 1], bytes[4 * i + 2]);
        }
    }
    return units;
}

void Document::Load(std::size_t tabSize)
{
    // Lines per page; 0 puts every line on one page.
    const double available = std::floor(m_PageHeight - m_PageTopMargin - m_PageBottomMargin);
    const double quotient = std::trunc(available / (GetFontSize() + m_LineSpacing));
    uint32 linesPerPage = 0;
    if (quotient >= 1.0 && quotient < 4294967296.0)
        linesPerPage = uint32(quotient);

    switch (m_Encoding) {
    case EncodingLocale:
    case EncodingUTF8:
        LoadUnits<unsigned char>(tabSize, linesPerPage);
        break;
    case EncodingUTF16LE:
    case EncodingUTF16BE:
        LoadUnits<char16_t>(tabSize, linesPerPage);
        break;
    case EncodingUTF32LE:
    case EncodingUTF32BE:
        LoadUnits<char32_t>(tabSize, linesPerPage);
        break;
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }
}

template <typename Unit> void Document::LoadUnits(std::size_t tabSize, uint32 linesPerPage)
{
    const Unit lineFeed = Unit(10), carriageReturn = Unit(13), tab = Unit(9), space = Unit(32);
    const std::size_t reserve = m_Encoding == EncodingLocale ? kPageReserveBytes : kPageReserveUnits;
    std::basic_string<Unit> text;
    text.reserve(reserve);
    uint32 lines = 0;
    auto endLine = [&]() {
        if (!text.empty() && text.back() == carriageReturn)
            text.pop_back(); // CR LF ends one line
        text.push_back(lineFeed);
        if (++lines == linesPerPage) {
            StorePage(text);
            text.clear();
            text.reserve(reserve);
            lines = 0;
        }
    };

    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_Buffer.get());
    for (std::size_t count = Read(); count != 0; count = Read()) {
        for (std::size_t k = 0; k < count; ++k) {
            Unit unit;
            std::memcpy(&unit, bytes + k * sizeof(Unit), sizeof(Unit));
            if (unit == lineFeed)
                endLine();
            else if (unit == tab)
                text.append(tabSize, space);
            else
                text.push_back(unit);
        }
    }
    // A carriage return that ends the file ends its last line.
    if (!text.empty() && text.back() == carriageReturn) {
        text.pop_back();
        endLine();
    }
    if (!text.empty()) {
        if (text.back() != lineFeed)
            text.push_back(lineFeed);
        StorePage(text);
    }
}

template <typename Unit> void Document::StorePage(std::basic_string<Unit>& text)
{
    std::unique_ptr<U16String> page(new U16String());
    if constexpr (sizeof(Unit) == 1) {
        if (m_Encoding == EncodingUTF8) {
            U8ToU16(text, *page);
        } else {
            // Text without a mark is taken in the locale's encoding; bytes it
            // cannot decode still show instead of failing the whole file.
            StrToU16Tolerant(std::string(text.begin(), text.end()), *page);
        }
    } else if constexpr (sizeof(Unit) == 2) {
        page->assign(text.begin(), text.end());
    } else {
        U32ToU16(text, *page);
    }
    m_Contents.push_back(std::move(page));
}

Page::Ptr Document::GetPage(PageNo n) const
{
    if (n == 0 || n > m_Pages.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, static_cast<long long>(n));
    return m_Pages[n - 1];
}

U16String& Document::GetContentOfPage(PageNo n)
{
    if (n == 0 || n > m_Contents.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<long long>(n));
    return *m_Contents[n - 1];
}

Point Document::GetAdjustedPageWidth(PageNo n) const
{
    if (n == 0 || n > m_Contents.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, static_cast<long long>(n));
    const U16String& text = *m_Contents[n - 1];
    const double fontSize = m_Font->GetFontSize();
    double widest = 0.0, line = 0.0;
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            widest = std::max(widest, line);
            line = 0.0;
        } else {
            line += m_Font->GetWidth(unit) * fontSize;
        }
    }
    const Point needed = widest + m_PageLeftMargin + m_PageRightMargin;
    return needed > m_PageWidth ? needed : m_PageWidth;
}

Font::Ptr Document::GetFont() const
{
    if (!m_Font)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return m_Font;
}

Point Document::GetFontSize() const
{
    if (!m_Font)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return m_Font->GetFontSize();
}

} // namespace TDL
} // namespace Corvanta
