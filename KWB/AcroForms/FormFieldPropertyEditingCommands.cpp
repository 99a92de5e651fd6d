/*
 * Applies edited form-field properties, or a new name and required flag, to a PDF field as
 * undoable steps and then updates the item on screen. Each command keeps page number and field
 * index instead of a field pointer, and looks up field and item anew when it acts. The document is
 * changed first and the view second. Property commands also save the earlier values of a few keys
 * by hand and write them back on undo. A missing field throws, while a missing controller merely
 * skips the view update.
 */
#include "KWB/AcroForms/FormFieldPropertyEditingCommands.h"

#include "KWB/AcroForms/Model/CheckBoxAcroForm.h"
#include "KWB/AcroForms/Model/ComboBoxAcroForm.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/Model/ListBoxAcroForm.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/AcroForms/Model/PushButtonAcroForm.h"
#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"
#include "KWB/Model/Error.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

namespace Corvanta {
namespace KWB {

namespace {

// The field `fieldIndex` of page `pageNo` as the document holds it now; the
// page wrapper throws for a page or an index the document lacks.
AcroFormPtr FieldOf(PdfDocument* document, quint32 pageNo, quint32 fieldIndex)
{
    const std::shared_ptr<PdfPage> page = document->GetPdfPage(pageNo);
    AcroFormPtr field = page ? page->GetFormField(fieldIndex) : nullptr;
    if (!field)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    return field;
}

ProxyFormFieldItem* ItemOf(MainFormFieldsControler* controller, quint32 pageNo, quint32 fieldIndex)
{
    // A missing link anywhere from the controller to the item gives null, as value() returns a
    // null pointer for an unknown index; callers then leave the view alone.
    FormFieldsControler* page = controller ? controller->GetPageFormFieldsControler(pageNo) : nullptr;
    return page ? page->GetFormFieldItems().value(int(fieldIndex)) : nullptr;
}

// The partial name of a field of `type` is read and written through its
// type's model; `name` null reads, otherwise writes.
QString PartialName(const AcroFormPtr& field, FormFieldsTypes type, const QString* name = nullptr)
{
    // A generic lambda, since each case passes a different model type. On a write the name is read
    // back, so the result is what the model now holds.
    auto apply = [name](auto model) {
        if (name)
            model->SetPartialName(*name);
        return model->GetPartialName();
    };
    // static_pointer_cast checks nothing at run time: type must be the field's real type, which
    // the caller that writes a name compares first.
    switch (type) {
    case FF_TEXT:
        return apply(std::static_pointer_cast<TextAcroForm>(field));
    case FF_CHECK_BOX:
        return apply(std::static_pointer_cast<CheckBoxAcroForm>(field));
    case FF_RADIO_BUTTON:
        return apply(std::static_pointer_cast<RadioButtonAcroForm>(field));
    case FF_PUSH_BUTTON:
        return apply(std::static_pointer_cast<PushButtonAcroForm>(field));
    case FF_COMBO_BOX:
        return apply(std::static_pointer_cast<ComboBoxAcroForm>(field));
    case FF_LIST_BOX:
        return apply(std::static_pointer_cast<ListBoxAcroForm>(field));
    default:
        // Other types have no name here: a read gives an empty string and a write is skipped.
        return QString();
    }
}

// The name the item shows: check boxes and radio buttons their full name.
QString ShownName(const AcroFormPtr& field, FormFieldsTypes type)
{
    if (type == FF_CHECK_BOX)
        return std::static_pointer_cast<CheckBoxAcroForm>(field)->GetName();
    if (type == FF_RADIO_BUTTON)
        return std::static_pointer_cast<RadioButtonAcroForm>(field)->GetName();
    return PartialName(field, type);
}

} // namespace

// Property commands.

FormFieldPropertyEditingCommand::FormFieldPropertyEditingCommand(unsigned int pageNo, unsigned int fieldIndex,
                                                                 QMap<QString, QVariant> changedProperties,
                                                                 PdfDocument* document,
                                                                 MainFormFieldsControler* controller,
                                                                 QUndoCommand* parent)
    : UndoCommand(document, parent, nullptr), m_pageNo(pageNo), m_fieldIndex(fieldIndex),
      m_changedProperties(changedProperties), m_controller(controller)
{
}

FormFieldPropertyEditingCommand::~FormFieldPropertyEditingCommand() = default;

namespace {

// The keys whose values the library keeps outside its undo history.
const char* const kValueKeys[] = {"Text", "ComboBoxSelection", "ListBoxSelection", "CheckBoxChecked", "RadioChecked"};

QMap<QString, QVariant> ValuesOf(const QMap<QString, QVariant>& properties)
{
    QMap<QString, QVariant> values;
    // {Text: "a", MultilineText: true} comes out as {Text: "a"}; a map with none of the keys comes
    // out empty.
    for (const char* key : kValueKeys) {
        const QString name = QLatin1String(key);
        if (properties.contains(name))
            values.insert(name, properties.value(name));
    }
    return values;
}

} // namespace

void FormFieldPropertyEditingCommand::FirstTimeRedoAction()
{
    const AcroFormPtr field = FieldOf(GetDocument(), m_pageNo, m_fieldIndex);
    m_previousValues.clear();
    if (!ValuesOf(m_changedProperties).isEmpty()) {
        // The old values must be taken before SetProperties overwrites them. With no item there is
        // nothing to take them from, and undo and redo then write no values.
        if (ProxyFormFieldItem* item = ItemOf(m_controller, m_pageNo, m_fieldIndex)) {
            QMap<QString, QVariant> current;
            item->GetProperties(current);
            // Filtering a one-entry map tests whether this key is a value key. For Text changed
            // from "a" to "b", "a" is saved; MultilineText is passed over.
            for (auto it = m_changedProperties.cbegin(); it != m_changedProperties.cend(); ++it)
                if (ValuesOf({{it.key(), it.value()}}).size() == 1 && current.contains(it.key()))
                    m_previousValues.insert(it.key(), current.value(it.key()));
        }
    }
    // A copy goes out so that m_changedProperties stays intact for redo.
    QMap<QString, QVariant> properties = m_changedProperties;
    field->SetProperties(properties);
    Refresh();
}

void FormFieldPropertyEditingCommand::UndoAction()
{
    // Just the saved value keys are written; for other changes this step goes straight to the
    // view.
    if (!m_previousValues.isEmpty()) {
        QMap<QString, QVariant> previous = m_previousValues;
        FieldOf(GetDocument(), m_pageNo, m_fieldIndex)->SetProperties(previous);
    }
    Refresh();
}

void FormFieldPropertyEditingCommand::RedoAction()
{
    // Mirrors UndoAction: values are reapplied if undo had some to put back, and come from the
    // requested changes, not the saved ones.
    if (!m_previousValues.isEmpty()) {
        QMap<QString, QVariant> values = ValuesOf(m_changedProperties);
        FieldOf(GetDocument(), m_pageNo, m_fieldIndex)->SetProperties(values);
    }
    Refresh();
}

void FormFieldPropertyEditingCommand::Refresh()
{
    bool haveToReRender = false;
    // UpdateView takes both arguments by reference; the copy protects the stored changes, and the
    // re-render answer is not used here.
    QMap<QString, QVariant> properties = m_changedProperties;
    UpdateView(haveToReRender, properties);
}

void FormFieldPropertyEditingCommand::UpdateView(bool& haveToReRender, QMap<QString, QVariant>& properties)
{
    if (ProxyFormFieldItem* item = ItemOf(m_controller, m_pageNo, m_fieldIndex))
        item->SetProperties(haveToReRender, properties);
}

void CheckBoxFormFieldPropertyEditingCommand::UpdateView(bool& haveToReRender, QMap<QString, QVariant>& properties)
{
    // Check boxes go through the main controller instead of the single item. The call takes the
    // field index before the page number, unlike the helpers above.
    if (GetControler())
        GetControler()->UpdateViewAfterCheckBoxPropertyEditing(haveToReRender, GetFieldIndex(), GetPageNumber(),
                                                               properties);
}

void RadioButtonFormFieldPropertyEditingCommand::UpdateView(bool& haveToReRender,
                                                            QMap<QString, QVariant>& properties)
{
    if (GetControler())
        GetControler()->UpdateViewAfterRadioButtonPropertyEditing(haveToReRender, GetFieldIndex(), GetPageNumber(),
                                                                  properties);
}

// Required flag and name.

RenameAndSetAsRequiredCommand::RenameAndSetAsRequiredCommand(unsigned int pageNo, unsigned int fieldIndex,
                                                             bool requirementChange, bool nameChanged,
                                                             FormFieldsTypes type, QString name,
                                                             PdfDocument* document,
                                                             MainFormFieldsControler* controller,
                                                             QUndoCommand* parent)
    : UndoCommand(document, parent, nullptr), m_requirementChange(requirementChange), m_nameChanged(nameChanged),
      m_type(type), m_pageNo(pageNo), m_fieldIndex(fieldIndex), m_name(name), m_controller(controller)
{
}

RenameAndSetAsRequiredCommand::~RenameAndSetAsRequiredCommand() = default;

void RenameAndSetAsRequiredCommand::FirstTimeRedoAction()
{
    const AcroFormPtr field = FieldOf(GetDocument(), m_pageNo, m_fieldIndex);
    // The command stores that the flag changes, not its new value, so this flips it: false becomes
    // true. A second run would flip it back.
    if (m_requirementChange)
        field->SetFlag(AcroFormField::Required, !field->GetFlag(AcroFormField::Required));
    // The type test guards the unchecked cast in PartialName; on a mismatch the name stays as it
    // was.
    if (m_nameChanged && field->GetType() == m_type)
        PartialName(field, m_type, &m_name);
    Refresh();
}

void RenameAndSetAsRequiredCommand::Refresh()
{
    ProxyFormFieldItem* item = ItemOf(m_controller, m_pageNo, m_fieldIndex);
    if (!item || !(m_requirementChange || m_nameChanged))
        return;
    const AcroFormPtr field = FieldOf(GetDocument(), m_pageNo, m_fieldIndex);
    // Flag and name are read back from the field, so the item shows what the document holds now.
    if (m_requirementChange)
        item->SetAsRequired(field->GetFlag(AcroFormField::Required));
    if (m_nameChanged && field->GetType() == m_type) {
        item->SetName(ShownName(field, m_type));
        // Comes after SetName, so the controller meets the item under its new name. m_controller
        // is not null here, because ItemOf found the item through it.
        m_controller->RegroupAfterRename(item);
    }
}

} // namespace KWB
} // namespace Corvanta
