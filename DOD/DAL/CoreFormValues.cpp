// Writing the pending form-field values into their fields at a save.

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/ADP/String.h"
#include "DOD/DAL/AcroForm.h"
#include "DOD/DAL/CheckBox.h"
#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/FormFieldFactory.h"
#include "DOD/DAL/ListBox.h"
#include "DOD/DAL/RadioButton.h"
#include "DOD/DAL/SameObject.h"
#include "DOD/Util/MachineFailure.h"

#include <functional>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using RawChange = std::function<void(COS::Dictionary&)>;

// Changes the written form of an indirect typed object and reads it back in
// place, through the write step: whatever the class models or keeps, the
// change lands in the entries it writes.
template <typename T>
void Rewrite(ADP::Document& document, ADP::Memory::SwapablePtr<T> reference, const RawChange& change)
{
    ADP::Memory::AutoLockPtr pin(reference);
    COS::ObjectPtr raw = reference->SaveSerialize();
    change(raw->dictionary);
    T fresh(document, raw);
    reference.MarkModified();
    *reference.operator->() = fresh;
}

// A widget is read as a field when it is one, else as an annotation.
void RewriteWidget(ADP::Document& document, const ADP::Memory::RefPtr& record, const RawChange& change)
{
    try {
        Rewrite(document, ADP::Dictionary_InteractiveForm_FieldPtr(record), change);
        return;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // Not readable as a field: the widget is rewritten as the annotation it
        // is.
    }
    Rewrite(document, ADP::Dictionary_AnnotationPtr(record), change);
}

// The object itself, or the one a reference names (null when unreadable).
COS::ConstObjectPtr Resolve(const ADP::Document& document, const COS::ConstObjectPtr& object)
{
    if (!object || object->type != COS::OBJ_REFERENCE)
        return object;
    COS::ObjectPtr resolved;
    if (document.GetCOSObject(*object, resolved).Failed())
        return COS::ConstObjectPtr();
    return resolved;
}

// Whether the widget's normal appearance has the state.
bool HasNormalState(const ADP::Document& document, const COS::Dictionary& widget, const Std::String& state)
{
    const COS::ConstObjectPtr ap = Resolve(document, widget.Get("AP"));
    if (!ap || ap->type != COS::OBJ_DICTIONARY)
        return false;
    const COS::ConstObjectPtr normal = Resolve(document, ap->dictionary.Get("N"));
    return normal && normal->type == COS::OBJ_DICTIONARY && normal->dictionary.Get(state) != nullptr;
}

COS::ObjectPtr TextObject(const Util::U16String& text)
{
    return std::make_shared<COS::Object>(ADP::TextString::Encode(text), false);
}

// The field's kids, or the field itself without kids.
std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> WidgetsOf(const ADP::Dictionary_InteractiveForm_FieldPtr& field)
{
    std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> widgets;
    for (const auto& kid : field->m_Kids)
        if (!kid.IsEmpty())
            widgets.push_back(kid);
    if (widgets.empty())
        widgets.push_back(field);
    return widgets;
}

// The widgets of a check box or radio group whose pending state is `state`:
// those without appearance states that show it get them drawn.
void DrawMissingButtonStates(Core& core, const ADP::Dictionary_InteractiveForm_FieldPtr& field,
                             const Std::String& state)
{
    // A button without appearance states shows no state in other readers:
    // the widgets whose on state is the value get the looks the field
    // draws for them in the view.
    FormField::Type type;
    try {
        type = FormField::GetFieldType(field);
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return;
    }
    const FormFieldMaker make = GetFormFieldMaker(type);
    if ((type != FormField::TypeCheckBox && type != FormField::TypeRadioButton) || !make || state == "Off")
        return;
    const Core::Ptr self(&core, [](Core*) {});
    for (const auto& widget : WidgetsOf(field)) {
        if (!widget->m_IsWidget || (!widget->m_AP.IsEmpty() && !widget->m_AP->m_NStates.IsEmpty()))
            continue;
        ADP::Dictionary_PagePtr page = widget->m_P;
        // A widget that cannot be drawn keeps its old look; the value is
        // saved all the same.
        try {
            if (page.IsEmpty())
                page = core.FindPage(1);
            const FormField::Ptr object = make(type, self, page, field, widget);
            if (const auto box = std::dynamic_pointer_cast<CheckBox>(object)) {
                if (CheckBox::GetOnStateName(widget) == state)
                    box->DrawMissingStates();
            } else if (const auto radio = std::dynamic_pointer_cast<RadioButton>(object)) {
                if (RadioButton::GetOnStateName(widget) == state)
                    radio->DrawMissingStates();
            }
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // This widget keeps the look it had; the value is saved all the
            // same.
        }
    }
}

} // namespace

bool Core::RegenerateTextAppearances(const ADP::Dictionary_InteractiveForm_FieldPtr& field)
{
    // Readers that do not build appearances show the stored ones: a text
    // field's widgets get theirs drawn from the value just written. A field
    // whose type cannot be told, or a widget without a page, is left to the
    // readers that rebuild (NeedAppearances).
    const bool drawn = RegenerateFieldAppearances(field, ADP::Dictionary_InteractiveForm_FieldPtr());
    FormField::Type type;
    try {
        type = FormField::GetFieldType(field);
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false;
    }
    const FormFieldMaker make = GetFormFieldMaker(type);
    // A choice field's /I names the selected options by position; readers
    // that trust it would show the old selection beside the new /V.
    if ((type != FormField::TypeListBox && type != FormField::TypeComboBox) || !make)
        return drawn;
    const Core::Ptr self(this, [](Core*) {});
    try {
        ADP::Dictionary_InteractiveForm_FieldPtr widget = field;
        for (const auto& kid : field->m_Kids)
            if (!kid.IsEmpty()) {
                widget = kid;
                break;
            }
        ADP::Dictionary_PagePtr page = widget->m_P;
        if (page.IsEmpty())
            page = FindPage(1);
        const std::shared_ptr<FormField> made = make(type, self, page, field, widget);
        if (const auto list = std::dynamic_pointer_cast<ListBox>(made))
            list->RefreshI();
        else if (const auto combo = std::dynamic_pointer_cast<ComboBox>(made))
            combo->RefreshI();
    } catch (const Error& error) {
        // The field cannot be read as one of its kind (damaged options or widget):
        // its /I, which could name the old selection beside the new /V, is
        // removed, so that readers go by /V. Machine failures, and a removal
        // that fails, reach the caller.
        RethrowMachineFailure(error);
        Rewrite(TypedDocument, field, [](COS::Dictionary& d) { d.Erase("I"); });
    }
    return drawn;
}

bool Core::RegenerateFieldAppearances(const ADP::Dictionary_InteractiveForm_FieldPtr& field,
                                      const ADP::Dictionary_InteractiveForm_FieldPtr& done)
{
    // Text and choice fields show their value in a generated appearance;
    // the stored on and off looks of buttons already show either state.
    FormField::Type type;
    try {
        type = FormField::GetFieldType(field);
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false;
    }
    if (type != FormField::TypeText && type != FormField::TypeComboBox && type != FormField::TypeListBox)
        return true;
    const FormFieldMaker make = GetFormFieldMaker(type);
    if (!make)
        return false;
    bool drawn = true;
    const std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> widgets = WidgetsOf(field);
    // The field object needs the core as a shared pointer only for the call.
    const Core::Ptr self(this, [](Core*) {});
    for (const auto& widget : widgets) {
        if (!done.IsEmpty() && SameObject(widget, done))
            continue;
        if (!widget->m_IsWidget || widget->m_Rect.IsEmpty())
            continue;
        // The page only anchors the object; a widget without /P is drawn the
        // same on any.
        ADP::Dictionary_PagePtr page = widget->m_P;
        if (page.IsEmpty()) {
            try {
                page = FindPage(1);
            } catch (const Error& caught) {
                RethrowMachineFailure(caught);
                drawn = false;
                continue;
            }
        }
        // A widget too small for text, or one whose font cannot be read,
        // keeps its old look; the value itself is saved all the same.
        try {
            const FormField::Ptr object = make(type, self, page, field, widget);
            object->AllocateAP();
            object->RegenerateAP();
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            drawn = false;
        }
    }
    return drawn;
}

namespace {

// Changes the written form of the document's form, which may be a
// dictionary of the catalog's own.
void RewriteForm(Core& core, const RawChange& change)
{
    ADP::Dictionary_InteractiveFormPtr form = core.Catalog->m_AcroForm;
    if (form.IsIndirect()) {
        Rewrite(core.TypedDocument, form, change);
        return;
    }
    COS::ObjectPtr raw = form->SaveSerialize();
    change(raw->dictionary);
    ADP::Dictionary_InteractiveFormPtr fresh(new ADP::Dictionary_InteractiveForm(core.TypedDocument, raw));
    core.Catalog.MarkModified();
    core.Catalog->m_AcroForm = fresh;
}

// Whether a widget has a normal appearance that shows something: a
// stream, or appearance states. A blank stream (some producers write one
// for every field and leave the look to readers that rebuild) counts as
// none when the field holds a value.
bool ShowsNormalAppearance(const ADP::Dictionary_InteractiveForm_FieldPtr& field,
                           const ADP::Dictionary_InteractiveForm_FieldPtr& widget)
{
    ADP::Memory::AutoLockPtr pin(widget);
    if (widget->m_AP.IsEmpty())
        return false;
    const ADP::Dictionary_AppearancePtr ap = widget->m_AP;
    if (!ap->m_NStates.IsEmpty() && !ap->m_NStates->Entries.empty())
        return true;
    if (ap->m_N.IsEmpty())
        return false;
    const ADP::Stream_XObject_FormPtr normal = ap->m_N;
    ADP::Memory::AutoLockPtr pinStream(normal);
    if (normal->Data.find_first_not_of(" \t\r\n") != Std::String::npos)
        return true;
    const auto valued = [](const ADP::Dictionary_InteractiveForm_Field& f) {
        return (!f.m_VText.IsEmpty() && !f.m_VText->Value.empty()) || !f.m_VArray.IsEmpty();
    };
    bool value = false;
    ADP::Dictionary_InteractiveForm_Field::WalkParents(field, [&](const ADP::Dictionary_InteractiveForm_FieldPtr& f) {
        value = valued(*f.operator->());
        return !value;
    });
    return !value;
}

} // namespace

void Core::SettleNeedAppearances()
{
    if (!WroteFieldAppearances || Catalog.IsEmpty())
        return;
    ADP::Dictionary_InteractiveFormPtr form = Catalog->m_AcroForm;
    if (form.IsEmpty() || !form->m_NeedAppearances)
        return;
    // Readers that build appearances throw away those written here, and
    // often draw worse (Greek and CJK text lost, a selected radio button
    // off): once every widget has a look of its own the flag goes. Widgets
    // without one get theirs drawn now; where one cannot be drawn (or an
    // entry of the form cannot be read), the flag stays.
    try {
        if (!DrawMissingNormalAppearances())
            return;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // A field or widget that cannot be read: readers build what it
        // shows.
        return;
    }
    RewriteForm(*this, [](COS::Dictionary& d) { d.Erase("NeedAppearances"); });
}

bool Core::DrawMissingNormalAppearances()
{
    TerminalFormFields terminal;
    if (EnumTerminalFormFields(terminal) != 0)
        return false;
    const Core::Ptr self(this, [](Core*) {});
    for (const auto& entry : terminal) {
        const ADP::Dictionary_InteractiveForm_FieldPtr& field = entry.first;
        const auto missing = [&] {
            for (const auto& widget : WidgetsOf(field))
                if (widget->m_IsWidget && !ShowsNormalAppearance(field, widget))
                    return true;
            return false;
        };
        if (!missing())
            continue;
        FormField::Type type;
        try {
            type = FormField::GetFieldType(field);
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            return false;
        }
        if (type == FormField::TypeText || type == FormField::TypeComboBox || type == FormField::TypeListBox) {
            RegenerateFieldAppearances(field, ADP::Dictionary_InteractiveForm_FieldPtr());
        } else if (type == FormField::TypeCheckBox || type == FormField::TypeRadioButton) {
            const FormFieldMaker make = GetFormFieldMaker(type);
            for (const auto& widget : WidgetsOf(field)) {
                if (!make || !widget->m_IsWidget || ShowsNormalAppearance(field, widget))
                    continue;
                try {
                    ADP::Dictionary_PagePtr page = widget->m_P;
                    if (page.IsEmpty())
                        page = FindPage(1);
                    const FormField::Ptr object = make(type, self, page, field, widget);
                    if (const auto box = std::dynamic_pointer_cast<CheckBox>(object))
                        box->DrawMissingStates();
                    else if (const auto radio = std::dynamic_pointer_cast<RadioButton>(object))
                        radio->DrawMissingStates();
                } catch (const Error& error) {
                    // Damage only: the widget stays without its look, which
                    // the check below reports (false); machine failures pass.
                    RethrowMachineFailure(error);
                }
            }
        }
        if (missing())
            return false;
    }
    return true;
}

void Core::WriteFormFieldValues()
{
    bool needAppearances = false;
    for (const FormFieldValue& value : FormFieldValues) {
        if (!IsObjectOfDocument(TypedDocument, value.Field))
            continue; // the field is gone: its value goes with it
        if (!value.State.empty())
            DrawMissingButtonStates(*this, ADP::Dictionary_InteractiveForm_FieldPtr(value.Field), value.State);
        const COS::ObjectPtr field = ADP::Dictionary_InteractiveForm_FieldPtr(value.Field)->SaveSerialize();
        if (!value.State.empty()) {
            const Std::String state = value.State;
            // The state's widgets: the kids, or the field itself when field
            // and widget are merged.
            std::vector<COS::ConstObjectPtr> kids;
            if (const COS::ConstObjectPtr k = Resolve(TypedDocument, field->dictionary.Get("Kids")))
                if (k->type == COS::OBJ_ARRAY)
                    for (std::size_t i = 0; i < k->array.Size(); ++i)
                        kids.push_back(k->array.items[i]);
            const auto setAS = [&](COS::Dictionary& widget) {
                const bool on = HasNormalState(TypedDocument, widget, state);
                widget.Set("AS", std::make_shared<COS::Object>(on ? state : Std::String("Off"), true));
            };
            Rewrite(TypedDocument, ADP::Dictionary_InteractiveForm_FieldPtr(value.Field), [&](COS::Dictionary& d) {
                d.Set("V", std::make_shared<COS::Object>(state, true));
                if (kids.empty() && ADP::Dictionary_InteractiveForm_FieldPtr(value.Field)->m_IsWidget)
                    setAS(d);
            });
            for (const COS::ConstObjectPtr& kid : kids) {
                if (!kid || kid->type != COS::OBJ_REFERENCE)
                    continue;
                const ADP::Memory::ObjRepPtr record = TypedDocument.GetObjectPtr(kid);
                if (!record.IsEmpty() && IsObjectOfDocument(TypedDocument, ADP::Dictionary_AnnotationPtr(record)))
                    RewriteWidget(TypedDocument, record, setAS);
            }
            continue;
        }
        Rewrite(TypedDocument, ADP::Dictionary_InteractiveForm_FieldPtr(value.Field), [&](COS::Dictionary& d) {
            if (value.Values.empty()) {
                d.Erase("V");
            } else if (value.Values.size() == 1) {
                d.Set("V", TextObject(value.Values.front()));
            } else {
                COS::ObjectPtr array = std::make_shared<COS::Object>();
                array->MakeArray();
                for (const Util::U16String& text : value.Values)
                    array->array.PushBack(TextObject(text));
                d.Set("V", array);
            }
        });
        if (!RegenerateTextAppearances(ADP::Dictionary_InteractiveForm_FieldPtr(value.Field)))
            needAppearances = true;
    }
    if (!needAppearances) {
        SettleNeedAppearances();
        return;
    }
    if (Catalog.IsEmpty())
        return;
    // Some new values have no appearance streams of their own: readers are
    // asked to build them. Where every widget was drawn the form is left as
    // it was, since readers that rebuild would also redraw the buttons'
    // own on and off looks in their own way.
    ADP::Dictionary_InteractiveFormPtr form = Catalog->m_AcroForm;
    if (form.IsEmpty())
        return;
    RewriteForm(*this, [](COS::Dictionary& d) { d.Set("NeedAppearances", std::make_shared<COS::Object>(true)); });
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
