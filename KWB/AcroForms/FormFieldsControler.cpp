#include "KWB/AcroForms/FormFieldsControler.h"

#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

namespace Corvanta {
namespace KWB {

namespace {

MainDocViewPageItem* MainPageItem(const QObject* controller)
{
    return qobject_cast<MainDocViewPageItem*>(controller->parent());
}

} // namespace

BasicPageItem* FormFieldsControler::GetPageItem() const
{
    return MainPageItem(this);
}

quint16 FormFieldsControler::GetPageRotation() const
{
    const BasicPageItem* item = GetPageItem();
    return item ? item->GetRotation() : 0;
}

void FormFieldsControler::SetScrollingEnabled(bool enabled)
{
    MainDocViewPageItem* item = MainPageItem(this);
    MainDocView* view = item ? item->GetDocView() : nullptr;
    if (view)
        view->SetScrollingEnabled(enabled);
}

void FormFieldsControler::ManageFocusTransition(unsigned int index)
{
    const int count = m_items.size();
    if (count == 0 || index >= static_cast<unsigned int>(count))
        return;
    const int next = static_cast<int>(index) + 1 < count ? static_cast<int>(index) + 1 : 0;
    m_items.at(next)->setFocus(Qt::TabFocusReason);
}

MainFormFieldsControler* FormFieldsControler::GetMainFormFieldControler() const
{
    MainDocViewPageItem* item = MainPageItem(this);
    MainDocView* view = item ? item->GetDocView() : nullptr;
    return view ? view->GetMainFormFieldControler() : nullptr;
}

void FormFieldsControler::EmitCheckBoxHasToChangeState(unsigned int orderNumber)
{
    const BasicPageItem* item = GetPageItem();
    emit CheckBoxHasToChangeStateSignal(item ? item->GetPageNo() : 0, orderNumber);
}

void FormFieldsControler::EmitFormFieldHasToResize(unsigned int orderNumber, QRectF rect)
{
    MainDocViewPageItem* item = MainPageItem(this);
    if (!item)
        return;
    emit FormFieldHasToResizeSignal(item->GetPageNo(), orderNumber, item->MapToUserSpace(rect));
}

void FormFieldsControler::EmitShowPropertiesDialog()
{
    emit ShowPropertiesDialogSignal();
}

void FormFieldsControler::ShowFormFieldContextMenu(QPoint screenPosition)
{
    emit ShowFormFieldContextMenuSignal(screenPosition);
}

} // namespace KWB
} // namespace Corvanta
