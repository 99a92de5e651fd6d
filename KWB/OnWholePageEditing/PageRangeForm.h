#pragma once
// The part the page-operation dialogs share: a horizontal box (spacing
// scaled 10) in the dialog's main layout holding a form (spacing scaled 10,
// fields growing, form left and top, labels left) and a stretch, with the
// rows "First Page:" and "Last Page:", spin boxes of minimum width scaled 80
// over 1 to the page count. Also the dialogs' common finish: the context-help
// button hint removed, and the first-page spin box focused with its text
// selected.

class QFormLayout;
class QHBoxLayout;
class QString;
class QWidget;

namespace Corvanta {
namespace KWB {

class Dialog;
class SpinBox;

struct PageRangeForm {
    QFormLayout* form;
    SpinBox* firstPage;
    SpinBox* lastPage;
};

PageRangeForm AddPageRangeForm(Dialog* dialog, unsigned firstPage, unsigned lastPage, unsigned pageCount);
// A row of the form: a styled label with `text` and the field.
void AddFormRow(QFormLayout* form, const QString& text, QWidget* field);
void AddFormRow(QFormLayout* form, const QString& text, QHBoxLayout* field);
void RemoveContextHelpButton(QWidget* dialog);
void FocusFirstPage(SpinBox* firstPage);

} // namespace KWB
} // namespace Corvanta
