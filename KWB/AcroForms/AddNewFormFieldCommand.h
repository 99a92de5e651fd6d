#pragma once
// Adds a field of one type with its name and rectangle as the page's last
// field. A field the library refuses (a name the form has) ends the first
// run as failed and adds no item.

#include "KWB/AcroForms/FormFieldsCommand.h"

#include <QRectF>
#include <QString>

namespace Corvanta {
namespace KWB {

class AddNewFormFieldCommand : public FormFieldsCommand {
public:
    AddNewFormFieldCommand(FormFieldsTypes type, unsigned int pageNo, unsigned int index, QRectF rect, QString name,
                           PdfDocument* document, MainFormFieldsControler* controler, QUndoCommand* parent = nullptr);

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    void Update(bool isRedo, bool isFirstTimeRedo);

    FormFieldsTypes m_type;
    unsigned int m_index;
    QRectF m_rect;
    QString m_name;
};

} // namespace KWB
} // namespace Corvanta
