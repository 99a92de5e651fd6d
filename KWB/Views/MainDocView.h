#pragma once
// The document view of one tab.
//
// Placeholder: this first form holds only what the menu bar, its signal
// mapper and the footer tool bar bind to, and is filled in place by the
// view itself. It keeps the view mode that SetViewMode sets (the page layout
// follows with the view modes), owns the conversion selection controller of
// its document and declares PageCountChanged, which the page operations emit
// once they exist. GUI thread only.

#include "KWB/Views/BasicDocView.h"

namespace Corvanta {
namespace KWB {

class ConversionSelectionController;

// The page layout of a view: continuous for 1 and 3, page by page for 0
// and 2; two pages side by side for 2 and 3.
enum ViewMode {
    SinglePageView = 0,
    SinglePageContinuousView = 1,
    TwoPageView = 2,
    TwoPageContinuousView = 3,
};

class MainDocView : public BasicDocView {
    Q_OBJECT

public:
    MainDocView(IReadOnlyDoc* doc, QWidget* parent = nullptr);
    ~MainDocView() override;

    ViewMode GetViewMode() const { return m_viewMode; }
    ConversionSelectionController* GetConversionSelectionController() const { return m_selectionController; }

public slots:
    void SetViewMode(ViewMode viewMode);

signals:
    void PageCountChanged(quint32 pageCount);

private:
    ViewMode m_viewMode = SinglePageContinuousView;
    ConversionSelectionController* m_selectionController;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::ViewMode)
