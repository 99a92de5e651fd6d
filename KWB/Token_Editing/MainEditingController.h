#pragma once
// The page-content editing controller of one document view.
//
// Placeholder: only the signal the view relays; the page-content editing
// component fills it in place.

#include "KWB/Token_Editing/TokenTransformationData.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class MainDocView;

class MainEditingController : public QObject {
    Q_OBJECT
public:
    explicit MainEditingController(MainDocView* view);
    ~MainEditingController() override = default;

    MainDocView* GetMainDocView() const { return m_view; }

signals:
    void TokenSelectionChanged(TokenTransformationData data);

private:
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
