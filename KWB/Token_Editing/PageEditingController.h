#pragma once
// The page-content editing controller of one page item, a child of it.
//
// Placeholder: only the signal the view connects; the page-content editing
// component fills it in place (tools of the token-edit handler, layer 3).

#include "KWB/Token_Editing/TokenTransformationData.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;

class PageEditingController : public QObject {
    Q_OBJECT
public:
    explicit PageEditingController(MainDocViewPageItem* item);
    ~PageEditingController() override = default;

    MainDocViewPageItem* GetPageItem() const { return m_item; }

signals:
    void TokenSelectionChanged(TokenTransformationData data);

private:
    MainDocViewPageItem* m_item;
};

} // namespace KWB
} // namespace Corvanta
