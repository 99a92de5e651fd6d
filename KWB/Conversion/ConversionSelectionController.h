#pragma once
// The conversion selection of one document view, driven by the mouse and by
// the selection commands.
//
// Placeholder: this first form holds only the slot the menu bar's signal
// mapper reaches, and is filled in place by the controller itself (mouse
// selection, the selection commands). SetSelectionForcing keeps the value
// here until the controller passes it on to its document.

#include "KWB/Conversion/SelectionForcing.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class ConversionSelectionController : public QObject {
    Q_OBJECT

public:
    explicit ConversionSelectionController(QObject* parent = nullptr);
    ~ConversionSelectionController() override;

    SelectionForcing GetSelectionForcing() const { return m_selectionForcing; }

public slots:
    void SetSelectionForcing(SelectionForcing selectionForcing);

private:
    SelectionForcing m_selectionForcing = SelectionForcingNone;
};

} // namespace KWB
} // namespace Corvanta
