#pragma once
// The page-item key handler of the form design modes; key events are not
// acted upon.

#include "KWB/Views/PageItemHandlers.h"

namespace Corvanta {
namespace KWB {

class AcroFormPageItemKeyHandler : public AbstractPageItemKeyHandler {
    Q_OBJECT
public:
    explicit AcroFormPageItemKeyHandler(QObject* parent = nullptr) : AbstractPageItemKeyHandler(parent) {}
    void OnKeyPress(MainDocViewPageItem*, QKeyEvent*) override {}
    void OnKeyRelease(MainDocViewPageItem*, QKeyEvent*) override {}
};

} // namespace KWB
} // namespace Corvanta
