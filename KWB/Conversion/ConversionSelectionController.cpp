#include "KWB/Conversion/ConversionSelectionController.h"

#include "KWB/Conversion/BasicConversionDocument.h"
#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

ConversionSelectionController::ConversionSelectionController(QObject* parent) : QObject(parent) {}

ConversionSelectionController::~ConversionSelectionController() = default;

void ConversionSelectionController::SetSelectionForcing(SelectionForcing selectionForcing)
{
    m_selectionForcing = selectionForcing;
}

void ConversionSelectionController::DeselectAll()
{
    auto* view = qobject_cast<MainDocView*>(parent());
    if (BasicConversionDocument* document = view ? view->GetConversionDocument() : nullptr)
        document->DeselectAll();
}

void ConversionSelectionController::OnFirstPageMoved(QPointF) {}

void ConversionSelectionController::OnMousePress(QMouseEvent*) {}

void ConversionSelectionController::OnMouseMove(QMouseEvent*) {}

void ConversionSelectionController::OnMouseRelease(QMouseEvent*) {}

} // namespace KWB
} // namespace Corvanta
