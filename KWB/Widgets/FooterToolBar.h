#pragma once
// The dark strip along the bottom of the main window: the product's
// Facebook and Twitter buttons; first and previous page, the page-number
// field, "/" and the page count, next and last page; rotation; zoom in and
// out and the zoom box; the PDF-creation progress button.
//
// It follows the current tab: DocumentChange hands the change to the zoom
// box, the page-number field and the page-count label, then with a view
// enables the bar and shows the view's page, fit or zoom and page count, and
// without one disables it, keeping the texts. The page count follows PDF
// views only (a text document never changes its page count).
//
// setEnabled (it hides QWidget's; the bar itself stays enabled) acts only on
// a change of state: it enables or disables actions 25 to 28, 40, 34 and 35
// through Action::SetEnabled (which the mode table may still overrule), then
// "/", the field and the zoom box; the bar is built disabled. A zoom of
// exactly MIN_ZOOM disables zoom out and MAX_ZOOM zoom in; a fit choice
// touches neither until the view reports the zoom it produced. Actions that
// are gone (after the registry's DeleteActions) are skipped. GUI thread only.

#include "KWB/DocumentSwap.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Widgets/HorizontalToolBar.h"
#include "KWB/Widgets/ImageLabel.h"
#include "KWB/Widgets/ZoomComboBox.h"

#include <QLabel>

namespace Corvanta {
namespace KWB {

class ActionPixmapButton;
class PageNoLineEdit;

class FooterToolBar : public HorizontalToolBar, public DocumentSwap {
    Q_OBJECT

public:
    class Label;
    class PageCountLabel;
    class ZoomComboBox;
    class Separator;

    static constexpr int HEIGHT = 34;

    explicit FooterToolBar(QWidget* parent = nullptr);
    ~FooterToolBar() override;

    void setEnabled(bool enabled);
    void setDisabled(bool disabled) { setEnabled(!disabled); }
    bool IsEnabledState() const { return m_enabled; }

    void DocumentChange(MainDocView* previous, MainDocView* current) override;

    PageCountLabel* GetPageCountLabel() const { return m_pageCountLabel; }
    ZoomComboBox* GetZoomComboBox() const { return m_zoomComboBox; }
    PageNoLineEdit* GetPageNoLineEdit() const { return m_pageNoLineEdit; }
    ActionPixmapButton* GetRotateButton() const { return m_rotateButton; }
    int CreationProgressPanelButtonXPos() const;

    // The ten buttons, for the main window's layout checks and tests.
    QList<ActionPixmapButton*> GetButtons() const;
    Label* GetSlashLabel() const { return m_slashLabel; }

public slots:
    void OnCurrentTabChanged(FittingMode fittingMode, double fittingZoom, quint32 currentPageNo, int pageCount);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnZoomComboBoxZoomChanged(QVariant zoom);
    void OnZoomComboBoxZoomChanged(double zoom);

private:
    void SetupElements();
    void AddSeparator();

    ActionPixmapButton* m_twitterButton = nullptr;
    ActionPixmapButton* m_facebookButton = nullptr;
    ActionPixmapButton* m_firstPageButton = nullptr;
    ActionPixmapButton* m_previousPageButton = nullptr;
    ActionPixmapButton* m_nextPageButton = nullptr;
    ActionPixmapButton* m_lastPageButton = nullptr;
    ActionPixmapButton* m_rotateButton = nullptr;
    ActionPixmapButton* m_zoomInButton = nullptr;
    ActionPixmapButton* m_zoomOutButton = nullptr;
    ActionPixmapButton* m_creationProgressButton = nullptr;
    PageNoLineEdit* m_pageNoLineEdit = nullptr;
    Label* m_slashLabel = nullptr;
    PageCountLabel* m_pageCountLabel = nullptr;
    ZoomComboBox* m_zoomComboBox = nullptr;
    bool m_enabled = true;
};

// White text of the bar, grey while disabled.
class FooterToolBar::Label : public QLabel {
    Q_OBJECT
public:
    Label(const QString& text, QWidget* parent = nullptr);
    ~Label() override;
};

// The current document's page count; follows PDF views' PageCountChanged.
class FooterToolBar::PageCountLabel : public FooterToolBar::Label, public DocumentSwap {
    Q_OBJECT
public:
    explicit PageCountLabel(QWidget* parent = nullptr);
    ~PageCountLabel() override;
    void DocumentChange(MainDocView* previous, MainDocView* current) override;

private slots:
    void SetPageNo(quint32 pageNo);
};

// The zoom box in the bar's looks.
class FooterToolBar::ZoomComboBox : public KWB::ZoomComboBox {
    Q_OBJECT
public:
    explicit ZoomComboBox(QWidget* parent = nullptr);
    ~ZoomComboBox() override;
};

// The image divider between the bar's groups.
class FooterToolBar::Separator : public ImageLabel {
    Q_OBJECT
public:
    explicit Separator(QWidget* parent = nullptr);
    ~Separator() override;
};

} // namespace KWB
} // namespace Corvanta
