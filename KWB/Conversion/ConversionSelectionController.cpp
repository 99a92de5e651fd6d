#include "KWB/Conversion/ConversionSelectionController.h"

namespace Corvanta {
namespace KWB {

ConversionSelectionController::ConversionSelectionController(QObject* parent) : QObject(parent) {}

ConversionSelectionController::~ConversionSelectionController() = default;

void ConversionSelectionController::SetSelectionForcing(SelectionForcing selectionForcing)
{
    m_selectionForcing = selectionForcing;
}

} // namespace KWB
} // namespace Corvanta
