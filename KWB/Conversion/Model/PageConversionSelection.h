#pragma once
// The conversion selection of one page: the rectangles the user marked, in
// the order given and in the page's user space, or the whole page. While the
// whole page is selected the rectangle list is empty. The rectangles are kept
// twice: as the list callers read, and side by side in one block for the
// selection transfer, which reads every page's rectangles at once.

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QRectF>
#include <QVector>

namespace Corvanta {
namespace KWB {

class PageConversionSelection : public QObject {
    Q_OBJECT
public:
    explicit PageConversionSelection(QObject* parent = nullptr);
    ~PageConversionSelection() override;

    // False, nothing changed, for an empty rectangle (also a NaN size), on a
    // whole page, or when the rectangles together already cover `rect`.
    bool AddSelectionOnPage(QRectF rect);
    // False when the page is whole already; the rectangles are dropped.
    bool SelectWholePage();
    // Undoes the page's latest change: the whole-page mark, else the last
    // rectangle.
    void DeselectLastFromPage();
    void DeselectAllFromPage();
    const QList<QRectF>& GetSelectionRectsFromPage() const { return m_rects; }
    // The same rectangles, contiguous.
    const QVector<QRectF>& GetSelectionBlock() const { return m_block; }
    bool IsWholePageSelected() const { return m_wholePage; }

signals:
    void SelectionChanged(PageConversionSelection* pageConvSelection);

private:
    QList<QRectF> m_rects;
    QVector<QRectF> m_block;
    bool m_wholePage = false;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::PageConversionSelection*)
