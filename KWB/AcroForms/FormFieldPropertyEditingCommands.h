#pragma once
// The undoable edits of what one form field is: its properties as edited in
// the properties dialog (one command per field type), and its required flag
// and name. The first run writes through the field's model after the undo
// base has taken its snapshot; undo and redo only bring the field's item
// (and, for check boxes and radio buttons, the items of its group) up to
// date with the document as the base left it.
#include "KWB/AcroForms/Model/AcroFormField.h"
#include "KWB/UndoCommand.h"

#include <QMap>
#include <QString>
#include <QVariant>

namespace Corvanta {
namespace KWB {

class MainFormFieldsControler;

// What the six property commands share; each type refreshes its view its
// own way (UpdateView).
class FormFieldPropertyEditingCommand : public UndoCommand {
public:
    ~FormFieldPropertyEditingCommand() override;

    quint32 GetPageNumber() const { return m_pageNo; }
    quint32 GetFieldIndex() const { return m_fieldIndex; }
    const QMap<QString, QVariant>& GetChangedProperties() const { return m_changedProperties; }

protected:
    FormFieldPropertyEditingCommand(unsigned int pageNo, unsigned int fieldIndex,
                                    QMap<QString, QVariant> changedProperties, PdfDocument* document,
                                    MainFormFieldsControler* controller, QUndoCommand* parent);

    // The field's values (a text field's text, a choice field's selection,
    // a button's state) are held by the library apart from its undo
    // history until the document is saved: undo and redo write them back
    // themselves.
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

    // The item's update for the keys of the change map.
    virtual void UpdateView(bool& haveToReRender, QMap<QString, QVariant>& properties);
    MainFormFieldsControler* GetControler() const { return m_controller; }

private:
    void Refresh();

    quint32 m_pageNo;
    quint32 m_fieldIndex;
    QMap<QString, QVariant> m_changedProperties;
    MainFormFieldsControler* m_controller;
    // The values the change map replaces, as the field had them.
    QMap<QString, QVariant> m_previousValues;
};

#define KWB_FORM_PROPERTY_COMMAND(Name)                                                                          \
    class Name : public FormFieldPropertyEditingCommand {                                                        \
    public:                                                                                                      \
        Name(unsigned int pageNo, unsigned int fieldIndex, QMap<QString, QVariant> changedProperties,            \
             PdfDocument* document, MainFormFieldsControler* controller, QUndoCommand* parent)                   \
            : FormFieldPropertyEditingCommand(pageNo, fieldIndex, changedProperties, document, controller, parent) \
        {                                                                                                        \
        }                                                                                                        \
    }

KWB_FORM_PROPERTY_COMMAND(TextFormFieldPropertyEditingCommand);
KWB_FORM_PROPERTY_COMMAND(PushButtonFormFieldPropertyEditingCommand);
KWB_FORM_PROPERTY_COMMAND(ComboFormFieldPropertyEditingCommand);
KWB_FORM_PROPERTY_COMMAND(ListBoxFormFieldPropertyEditingCommand);
#undef KWB_FORM_PROPERTY_COMMAND

// Check boxes and radio buttons are refreshed through the view's form
// controller, which keeps their groups.
class CheckBoxFormFieldPropertyEditingCommand : public FormFieldPropertyEditingCommand {
public:
    CheckBoxFormFieldPropertyEditingCommand(unsigned int pageNo, unsigned int fieldIndex,
                                            QMap<QString, QVariant> changedProperties, PdfDocument* document,
                                            MainFormFieldsControler* controller, QUndoCommand* parent)
        : FormFieldPropertyEditingCommand(pageNo, fieldIndex, changedProperties, document, controller, parent)
    {
    }

protected:
    void UpdateView(bool& haveToReRender, QMap<QString, QVariant>& properties) override;
};

class RadioButtonFormFieldPropertyEditingCommand : public FormFieldPropertyEditingCommand {
public:
    RadioButtonFormFieldPropertyEditingCommand(unsigned int pageNo, unsigned int fieldIndex,
                                               QMap<QString, QVariant> changedProperties, PdfDocument* document,
                                               MainFormFieldsControler* controller, QUndoCommand* parent)
        : FormFieldPropertyEditingCommand(pageNo, fieldIndex, changedProperties, document, controller, parent)
    {
    }

protected:
    void UpdateView(bool& haveToReRender, QMap<QString, QVariant>& properties) override;
};

// Flips the field's required flag (a required field becomes optional) and/or
// gives it a new partial name.
class RenameAndSetAsRequiredCommand : public UndoCommand {
public:
    RenameAndSetAsRequiredCommand(unsigned int pageNo, unsigned int fieldIndex, bool requirementChange,
                                  bool nameChanged, FormFieldsTypes type, QString name, PdfDocument* document,
                                  MainFormFieldsControler* controller, QUndoCommand* parent);
    ~RenameAndSetAsRequiredCommand() override;

protected:
    void UndoAction() override { Refresh(); }
    void FirstTimeRedoAction() override;
    void RedoAction() override { Refresh(); }

private:
    void Refresh();

    bool m_requirementChange;
    bool m_nameChanged;
    FormFieldsTypes m_type;
    quint32 m_pageNo;
    quint32 m_fieldIndex;
    QString m_name;
    MainFormFieldsControler* m_controller;
};

} // namespace KWB
} // namespace Corvanta
