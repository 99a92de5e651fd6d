#pragma once
// The custom spreadsheet converter of one page.
//
// Placeholder: holds the page's count of row dividers only, which the page
// item keeps up to date; the custom spreadsheet conversion fills it in
// place.

#include <QtGlobal>

namespace Corvanta {
namespace KWB {

class CECPageConverter {
public:
    explicit CECPageConverter(quint32 pageNo) : m_pageNo(pageNo) {}

    quint32 GetPageNo() const { return m_pageNo; }
    quint64 GetNumberOfHorizontalLines() const { return m_horizontalLines; }
    void SetNumberOfHorizontalLines(quint64 count) { m_horizontalLines = count; }

private:
    quint32 m_pageNo;
    quint64 m_horizontalLines = 0;
};

} // namespace KWB
} // namespace Corvanta
