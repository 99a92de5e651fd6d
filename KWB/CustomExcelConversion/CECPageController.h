#pragma once
// The custom spreadsheet controller of one page item, a child of it: its
// table items (layer 4), header and footer bands (layer 5) and the tools of
// the item's custom spreadsheet mouse handler.
//
// Placeholder: knows its page item only; the custom spreadsheet page editing
// fills it in place.

#include "KWB/Actions/ToolValues.h"
#include "KWB/CustomExcelConversion/CECRecords.h"

#include <QList>
#include <QObject>

namespace Corvanta {
namespace KWB {

class CECHeaderFooterItemView;
class CECTableGraphicsItem;
class MainDocViewPageItem;

class CECPageController : public QObject {
    Q_OBJECT
public:
    explicit CECPageController(MainDocViewPageItem* item);
    ~CECPageController() override = default;

    MainDocViewPageItem* GetPageItem() const { return m_item; }

    // Placeholders of the operations the document controller calls; the
    // page editing replaces them with the real ones. They do nothing and
    // the page has no table items.
    void ClearTables() {}
    void OnCustomSpreadsheetModeActivated() {}
    void DeactivateCustomSpreadSheetMode() {}
    QList<CECTableGraphicsItem*> GetCECTableItems() const { return {}; }
    // The page's band items; null while it has none.
    CECHeaderFooterItemView* GetHeaderItem() const { return nullptr; }
    CECHeaderFooterItemView* GetFooterItem() const { return nullptr; }
    void ReloadHorizontalLinesForAllTables() {}
    void OnCustomHorizontalLinesEnabled() {}
    void OnCustomHorizontalLinesEnableCancelled() {}
    void DisableCustomHorizontalLines() {}

public slots:
    void SetTool(CEC::Tool) {}
    void HideHorizontalLines() {}
    void OnCustomHorizontalLinesRecalculated(CEC::PageRangeDialogItem) {}
    void OnVerticalLinesRecalculated() {}
    void ReloadAllTableItems() {}

private:
    MainDocViewPageItem* m_item;
};

} // namespace KWB
} // namespace Corvanta
