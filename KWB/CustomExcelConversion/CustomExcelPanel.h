#pragma once
// The right side panel of the custom spreadsheet mode. It holds the
// controls of CustomExcelWidget, wires them, keeps them in step with the
// current document view, its current page and its interaction mode, and
// carries out what they ask: through the view's custom spreadsheet
// controller, through numbered registry actions, and by writing the
// settings dialogs' answers to the pages. The panel owns no document data.
// Showing and hiding it is the main window's business. GUI thread only.

#include "KWB/Conversion/Model/PageStructureTypes.h"
#include "KWB/CustomExcelConversion/Model/CECRecords.h"
#include "KWB/DocumentSwap.h"
#include "KWB/Widgets/DockWidget.h"

#include <QPointer>
#include <QVector>

class QStackedWidget;

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class BasicConversionPage;
class CustomExcelWidget;

class CustomExcelPanel : public DockWidget, public DocumentSwap {
    Q_OBJECT

public:
    CustomExcelPanel(ModeManager* modeManager, QWidget* parent = nullptr);
    ~CustomExcelPanel() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;
    void DocumentChange(MainDocView* previous, MainDocView* current) override;

    // The controls that follow the current page and the page ranges.
    void UpdatePanel();
    // Shows the range of page `pageNo` (or of the current page) and enables
    // "Extend..." and "Exclude" for it.
    void UpdatePageRangeLabel(unsigned int pageNo);
    void UpdatePageRangeLabel();
    // One record per page range of the document, in page order, with the
    // tables that are not skipped.
    QVector<CEC::PageRangeDialogItem> CreatePageRangeTableList() const;
    // The same of any conversion document.
    static QVector<CEC::PageRangeDialogItem> CreatePageRangeTableList(const BasicConversionDocument& doc);
    int GetSplitMode();
    // Selects the entry without sending SplitModeChanged.
    void SetSplitMode(CEC::SplitMode mode);

    // The controls, made on first use (shown, the custom spreadsheet mode
    // entered, or asked for here).
    CustomExcelWidget* GetPanelWidget() { return Widget(); }
    // Makes the controls before the panel first shows.
    void setVisible(bool visible) override;
    MainDocView* GetView() const;

signals:
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    void SplitModeChanged(CEC::SplitMode splitMode);

private slots:
    void ButtonToggled(bool toggle);
    void EmitSplitModeChanged(int mode);
    void ExcludeCurrentPageFromRange();
    void FooterVisibilityChanged(bool visibility);
    void HeaderVisibilityChanged(bool visibility);
    void HideStackPanel();
    void HorizontaLinesToggleChanged(bool toggle);
    void ManualRowEditChanged(bool toggled);
    void OnCurrentPageChanged(quint32 pageNo);
    void OnExcelPanelActionToggled(bool toggle);
    void OnHidePreviewActionTriggered();
    void OnPageRangeChanged();
    void OnShowPreviewActionTriggered();
    void SetCurrentStackIndex(int index);
    void ShowPreviewToggled(bool toggled);
    void ShowColumnTypeDialog();
    void ShowExtendPageRangeDialog();
    void ShowHeaderFooterSettingsDialog();
    void ShowHorizontalLineCalcSettingsDialog();
    void ShowStackPanel();
    void CancelCustomExcel();

private:
    void SetupPanelWidget();
    void CreateAndSetupMainPanelWidget();
    // The controls, made and set as the calls so far would have set them
    // when there are none yet.
    CustomExcelWidget* Widget();
    void ApplyModeToWidget(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    void AddPanel(QWidget* widget);
    // The dock and its stack take exactly the panel widget's width.
    void ApplyWidthRule();
    void SetRowToolsEnabled(bool enabled);
    void RewireManualRowEditing();
    void RewireSplitMode();
    void SetShowRowsQuietly(bool checked);
    void SetShowPreviewQuietly(bool checked);

    BasicConversionDocument* Document() const;
    std::shared_ptr<BasicConversionPage> Page(unsigned int pageNo) const;
    unsigned int CurrentPage() const;
    // Runs `apply(page, item, table)` for the tables of each item that lie on
    // the item's first page, in order; items whose page is missing are passed
    // over. False as soon as `apply` answers false.
    template <typename Apply> bool ForEachTable(const QVector<CEC::PageRangeDialogItem>& items, Apply apply) const;

    CustomExcelWidget* panelWidget = nullptr;
    QStackedWidget* stack = nullptr;
    QPointer<MainDocView> view;
    int lastSplitMode = 0;
    // The last mode the panel was given, for controls made after it.
    bool modeGiven = false;
    DocumentInteractionMode givenMode = DocumentInteractionMode::NoDocument;
    DocumentInteractionSubMode givenSubMode = DocumentInteractionSubMode::NoDocument;
};

} // namespace KWB
} // namespace Corvanta
