// The form fields of a PdfPage: count, models, creation by type, removal by
// position and the appearance images of a page render.
#include "DOD/Util/MachineFailure.h"
#include "KWB/AcroForms/Model/CheckBoxAcroForm.h"
#include "KWB/AcroForms/Model/ComboBoxAcroForm.h"
#include "KWB/AcroForms/Model/ListBoxAcroForm.h"
#include "KWB/AcroForms/Model/PushButtonAcroForm.h"
#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include <algorithm>

namespace Corvanta {
namespace KWB {

namespace {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/pdfpage")

using FieldHandle = std::shared_ptr<DOD::DAL::FormField>;

template <typename Dod, typename Model> AcroFormPtr MakeModel(FieldHandle field, PdfDocument* doc)
{
    std::shared_ptr<Dod> typed = std::dynamic_pointer_cast<Dod>(std::move(field));
    return typed ? std::make_shared<Model>(std::move(typed), doc) : AcroFormPtr();
}

// The model class of a library field type.
AcroFormPtr ModelOf(DOD::DAL::FormField::Type type, FieldHandle field, PdfDocument* doc)
{
    switch (type) {
    case DOD::DAL::FormField::TypeText:
        return MakeModel<DOD::DAL::Text, TextAcroForm>(std::move(field), doc);
    case DOD::DAL::FormField::TypeCheckBox:
        return MakeModel<DOD::DAL::CheckBox, CheckBoxAcroForm>(std::move(field), doc);
    case DOD::DAL::FormField::TypeRadioButton:
        return MakeModel<DOD::DAL::RadioButton, RadioButtonAcroForm>(std::move(field), doc);
    case DOD::DAL::FormField::TypePushButton:
        return MakeModel<DOD::DAL::PushButton, PushButtonAcroForm>(std::move(field), doc);
    case DOD::DAL::FormField::TypeComboBox:
        return MakeModel<DOD::DAL::ComboBox, ComboBoxAcroForm>(std::move(field), doc);
    case DOD::DAL::FormField::TypeListBox:
        return MakeModel<DOD::DAL::ListBox, ListBoxAcroForm>(std::move(field), doc);
    }
    return AcroFormPtr();
}

void LogPage(const char* text, quint32 pageNo, unsigned line, const char* function)
{
    Message(DebugLogger::GetLoggingMessagePrefix("KWB/Wrappers/pdfpage", int(line), function))
        << Message(QString::fromLatin1(text) + QString::number(pageNo));
}

} // namespace

AcroFormPtr PdfPage::GetFormField(quint32 index, Error* error) const
{
    return Wrappers::Filling(m_doc, KWB_SITE, error, [&] {
        FieldHandle field = m_page->GetFormField(index);
        if (!field)
            return AcroFormPtr();
        const DOD::DAL::FormField::Type type = field->GetFieldType();
        return ModelOf(type, std::move(field), m_doc);
    });
}

quint32 PdfPage::GetNumberOfFormFields(Error* error) const
{
    return Wrappers::Guarded(m_doc, KWB_SITE, error, quint32(0),
                             [&] { return quint32(m_page->GetNumberOfFormFields()); });
}

QVector<AcroFormPtr> PdfPage::GetFormFields(Error* error) const
{
    return Wrappers::Filling(m_doc, KWB_SITE, error, [&] {
        QVector<AcroFormPtr> models;
        const quint32 count = m_page->GetNumberOfFormFields();
        if (count == 0)
            return models;
        std::vector<DOD::DAL::Page::FieldWidgetPair> pairs;
        // A damaged entry of the form's field list is left out alone: the
        // page's other fields stay fillable.
        if (m_page->EnumTerminalFormFields(pairs) != 0)
            LogPage("An entry of the form's field list cannot be read and is left out; page ", GetPageNo(), __LINE__,
                    __PRETTY_FUNCTION__);
        models.resize(int(count));
        // Position n names the n-th pair, as long as the page lists that
        // many widgets.
        const quint32 paired = std::min<quint32>(count, quint32(pairs.size()));
        for (quint32 n = 0; n < paired; ++n) {
            try {
                FieldHandle field = m_page->CreateConcreteFormField(pairs[n].field, pairs[n].widget);
                if (field) {
                    const DOD::DAL::FormField::Type type = field->GetFieldType();
                    models[int(n)] = ModelOf(type, std::move(field), m_doc);
                }
            } catch (const DOD::Error& fieldError) {
                // Damage leaves this field out alone; memory, input/output and
                // a cancel fail the whole reading (DOD::IsMachineFailure).
                DOD::RethrowMachineFailure(fieldError);
                LogPage("A form field cannot be read on page ", GetPageNo(), __LINE__, __PRETTY_FUNCTION__);
            }
        }
        return models;
    });
}

void PdfPage::AddNewFormField(FormFieldsTypes type, const QString& name, const QRectF& rect, Error* error)
{
    if (quint32(type) > FF_LIST_BOX)
        return;
    Wrappers::GuardedVoid(nullptr, KWB_SITE, error, [&] {
        switch (type) {
        case FF_TEXT:
            return AddNewText(name, rect);
        case FF_CHECK_BOX:
            return AddNewCheckBox(name, rect);
        case FF_RADIO_BUTTON:
            return AddNewRadioButton(name, rect);
        case FF_PUSH_BUTTON:
            return AddNewPushButton(name, rect);
        case FF_COMBO_BOX:
            return AddNewComboBox(name, rect);
        case FF_LIST_BOX:
            return AddNewListBox(name, rect);
        case FF_NONE:
            return;
        }
    });
}

#define KWB_FIELD_CREATOR(MEMBER, ADD)                                                                                 \
    void PdfPage::MEMBER(const QString& name, const QRectF& rect)                                                      \
    {                                                                                                                  \
        Wrappers::Throwing(m_doc, KWB_SITE, Wrappers::kUnknownException, false,                                        \
                           [&] { m_page->ADD(Util::ToPDLU16(name), Util::FlipY(rect)); });                             \
    }

KWB_FIELD_CREATOR(AddNewText, AddText)
KWB_FIELD_CREATOR(AddNewCheckBox, AddCheckBox)
KWB_FIELD_CREATOR(AddNewRadioButton, AddRadioButton)
KWB_FIELD_CREATOR(AddNewPushButton, AddPushButton)
KWB_FIELD_CREATOR(AddNewComboBox, AddComboBox)
KWB_FIELD_CREATOR(AddNewListBox, AddListBox)

#undef KWB_FIELD_CREATOR

void PdfPage::RemoveFormFields(QList<quint32> indices, Error* error)
{
    // Positions as they were before the call: each removal moves the later
    // fields down by one, so the list goes in ascending order, once each.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    Wrappers::GuardedVoid(nullptr, KWB_SITE, error, [&] {
        for (int i = 0; i < indices.size(); ++i)
            Wrappers::Throwing(m_doc, KWB_SITE, Wrappers::kUnknownException, false,
                               [&] { m_page->RemoveFormField(indices[i] - quint32(i)); });
    });
}

ImageVector PdfPage::RenderFormFields(qreal zoom, qreal scaleX, qreal scaleY, QSize)
{
    ImageVector result;
    const quint32 count = GetNumberOfFormFields();
    if (count == 0)
        return result;
    const quint32 pageNo = GetPageNo();
    LogPage("Render form fields started for page ", pageNo, __LINE__, __PRETTY_FUNCTION__);
    result.reserve(int(std::min<quint32>(count, 4096)));
    // A field that cannot be read or drawn (damaged, a /Parent loop) gets
    // empty pictures, logged, and the page's other fields are still drawn.
    QVector<AcroFormPtr> models;
    try {
        models = GetFormFields();
    } catch (const Error&) {
        // Any failure (logged by GetFormFields): drawing only, the fields'
        // pictures stay empty; the form's readers report it for themselves.
        models.clear();
    }
    for (quint32 index = 0; index < count; ++index) {
        QVector<QImage> images(3);
        try {
            if (const AcroFormPtr model = int(index) < models.size() ? models.at(int(index)) : AcroFormPtr())
                Wrappers::Throwing(nullptr, KWB_SITE, Wrappers::kUnknownExceptionRethrow, true,
                                   [&] { model->Renderer(zoom, scaleX, scaleY, images); });
        } catch (const Error&) {
            // Any failure (logged): drawing only, this field's pictures stay
            // empty and the others are drawn.
            images = QVector<QImage>(3);
        }
        result.append(images);
    }
    LogPage("Render form fields is finished for page ", pageNo, __LINE__, __PRETTY_FUNCTION__);
    return result;
}

} // namespace KWB
} // namespace Corvanta
