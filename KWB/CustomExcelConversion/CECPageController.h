#pragma once
// The custom spreadsheet controller of one page item, a child of it: its
// table items (layer 4), header and footer bands (layer 5) and the tools of
// the item's custom spreadsheet mouse handler.
//
// Placeholder: knows its page item only; the custom spreadsheet page editing
// fills it in place.

#include <QObject>

namespace Corvanta {
namespace KWB {

class CECTableGraphicsItem;
class MainDocViewPageItem;

class CECPageController : public QObject {
    Q_OBJECT
public:
    explicit CECPageController(MainDocViewPageItem* item);
    ~CECPageController() override = default;

    MainDocViewPageItem* GetPageItem() const { return m_item; }

    // Placeholder entry points of the side panel: no table items yet, the
    // slots log only.
    CECTableGraphicsItem* GetCECTableItem(unsigned long long section) const;

public slots:
    void ShowHeader(bool show, bool updatePreview = true);
    void ShowFooter(bool show);
    void UpdateTablePreview();

private:
    MainDocViewPageItem* m_item;
};

} // namespace KWB
} // namespace Corvanta
