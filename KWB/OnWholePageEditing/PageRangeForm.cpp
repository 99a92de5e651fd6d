/*
 * Adds the first and last page rows to a dialog's main layout and returns the form with both spin
 * boxes, so that the caller can append rows and read the values. The widgets become children of
 * the dialog and the layouts part of its main layout, so the caller deletes none of them.
 */
#include "KWB/OnWholePageEditing/PageRangeForm.h"

#include "KWB/Dialogs/Dialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/SpinBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

SpinBox* PageSpinBox(QWidget* parent, unsigned value, unsigned pageCount)
{
    auto* box = new SpinBox(parent);
    box->setMinimumWidth(GetUIScaledSize(80));
    // The range comes before the value: within QSpinBox's default range of 0 to 99, page 150 would
    // be cut to 99.
    box->setRange(1, static_cast<int>(pageCount));
    box->setValue(static_cast<int>(value));
    return box;
}

} // namespace

PageRangeForm AddPageRangeForm(Dialog* dialog, unsigned firstPage, unsigned lastPage, unsigned pageCount)
{
    auto* box = new QHBoxLayout;
    box->setSpacing(GetUIScaledSize(10));
    auto* form = new QFormLayout;
    form->setSpacing(GetUIScaledSize(10));
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->setLabelAlignment(Qt::AlignLeft);
    box->addLayout(form);
    box->addStretch();
    dialog->GetMainLayout()->addLayout(box);

    PageRangeForm result{form, PageSpinBox(dialog, firstPage, pageCount), PageSpinBox(dialog, lastPage, pageCount)};
    AddFormRow(form, QObject::tr("First Page:"), result.firstPage);
    AddFormRow(form, QObject::tr("Last Page:"), result.lastPage);
    return result;
}

void AddFormRow(QFormLayout* form, const QString& text, QWidget* field)
{
    form->addRow(new Label(text, field->parentWidget()), field);
}

void AddFormRow(QFormLayout* form, const QString& text, QHBoxLayout* field)
{
    // A layout not yet placed has no parent widget, so the label takes the form's, which requires
    // the form to sit in a dialog's layout already.
    form->addRow(new Label(text, form->parentWidget()), field);
}

void RemoveContextHelpButton(QWidget* dialog)
{
    // Only this one flag is cleared. Changing window flags hides a visible widget, so the call
    // belongs before the dialog is shown.
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void FocusFirstPage(SpinBox* firstPage)
{
    firstPage->setFocus(Qt::OtherFocusReason);
    firstPage->selectAll();
}

} // namespace KWB
} // namespace Corvanta
