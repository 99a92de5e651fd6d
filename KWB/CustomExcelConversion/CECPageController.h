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

class MainDocViewPageItem;

class CECPageController : public QObject {
    Q_OBJECT
public:
    explicit CECPageController(MainDocViewPageItem* item);
    ~CECPageController() override = default;

    MainDocViewPageItem* GetPageItem() const { return m_item; }

private:
    MainDocViewPageItem* m_item;
};

} // namespace KWB
} // namespace Corvanta
