#pragma once
// The base of the form-field undo commands of one page: the page number,
// the field numbers and the view's form-field controller, with the shared
// steps of their first runs.
//
// A first run reads the page's fields once and writes each listed field on
// its own; a number that names no field of the page ends the run with
// ERR_OBJECT_NOT_FOUND, so that the base rolls the document back to its
// snapshot and the command is dropped. Undo and later redos only bring the
// page controller's items in line with the document.

#include "KWB/AcroForms/Model/AcroFormField.h"
#include "KWB/UndoCommand.h"

#include <QList>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {

class FormFieldsControler;
class MainFormFieldsControler;
class PdfPage;

class FormFieldsCommand : public UndoCommand {
public:
    FormFieldsCommand(unsigned int pageNo, QList<unsigned int> formFieldIndexes, PdfDocument* document,
                      MainFormFieldsControler* controler, QUndoCommand* parent);

    unsigned int GetPageNo() const { return m_pageNo; }
    QList<unsigned int> GetFormFieldIndexes() const { return m_formFieldIndexes; }

protected:
    // The page in the document; a page number outside it throws.
    std::shared_ptr<PdfPage> Page() const;
    // The page's controller in the view, or null (logged).
    FormFieldsControler* PageControler() const;
    // Calls `write` for each listed field in list order, with its position
    // in the list.
    void ForEachField(const std::function<void(AcroFormField& field, int position)>& write) const;
    MainFormFieldsControler* GetControler() const { return m_controler; }

    unsigned int m_pageNo;
    QList<unsigned int> m_formFieldIndexes;
    MainFormFieldsControler* m_controler;
};

// A command that writes each listed field and then has the page controller
// place the items anew (Update), after its first run, undo and redo alike.
class FormFieldsPlacementCommand : public FormFieldsCommand {
public:
    using FormFieldsCommand::FormFieldsCommand;

protected:
    virtual void Write(AcroFormField& field, int position) = 0;
    // Places the listed items from the document, without rendering.
    virtual void Update(FormFieldsControler& page);

    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    void UpdatePage();
};

// The same for the size commands: the items are rendered anew.
class FormFieldsSizeCommand : public FormFieldsPlacementCommand {
public:
    using FormFieldsPlacementCommand::FormFieldsPlacementCommand;

protected:
    void Update(FormFieldsControler& page) override;
};

} // namespace KWB
} // namespace Corvanta
