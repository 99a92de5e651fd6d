#pragma once
// The page layout of the thumbnail area: one column, one page per row, no
// gap between rows; the column is centred horizontally and, when shorter
// than the viewport, vertically. The mode never changes the zoom itself
// (FitPages answers false). Page Up and Page Down of the area move by the
// count of pages wholly visible at the last layout. GUI thread only.

#include "KWB/Views/AbstractViewMode.h"

#include <QSizeF>
#include <QVector>

namespace Corvanta {
namespace KWB {

class ThumbnailViewMode : public AbstractViewMode {
    Q_OBJECT

public:
    explicit ThumbnailViewMode(const BasicDocView* view);

    int VerticalAction(int action) override;
    int HorizontalAction(int action) override;
    void GoToPage(quint32 pageNo, int& vValue, int& hValue) override;
    void GoTo(quint32 pageNo, QPointF point, int& vValue, int& hValue) override;
    void InitLayout() override;
    bool FitPages(double& zoom, bool recalculate) override;
    void GetNewScrollsState(int& vValue, int& vPageStep, int& vMaximum, int& hValue, int& hPageStep,
                            int& hMaximum) override;
    void GetNewLayout(QVector<QPointF>& positions, QSet<quint32>& shownPages, QSet<quint32>& neighbourPages,
                      quint32& firstPage, double& zoom, bool& horizontalNeeded, bool& verticalNeeded,
                      bool useValues) override;
    int GetMode() const override { return 2; }
    int GetVisiblePagesCount() const override { return m_visibleCount; }

    void CalculateLayout();

    double GetContentWidth() const { return m_contentWidth; }
    double GetContentHeight() const { return m_contentHeight; }
    QVector<double> GetPageTops() const { return m_pageTops; }

    // Only for layouts computed without a view's page items (tests, the
    // benchmark): the page sizes at zoom 1.
    void SetPageSizes(const QVector<QSizeF>& sizes);

private:
    double m_contentWidth = 0;
    double m_contentHeight = 0;
    QVector<double> m_pageTops;
    QVector<QSizeF> m_pageSizes;
    int m_visibleCount = 0;
};

} // namespace KWB
} // namespace Corvanta
