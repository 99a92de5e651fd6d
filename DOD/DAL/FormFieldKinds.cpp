// What several field kinds do alike: reading and writing their values,
// pending or direct (text, combo box, list box, and the /V of the buttons),
// and building, storing and drawing the generated box appearances of the
// kinds that show a text (text, combo box, list box, push button).

#include "DOD/DAL/FormField.h"

#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

using Field = ADP::Dictionary_InteractiveForm_Field;
using FieldPtr = FormField::FieldPtr;

Util::U16String FormField::InheritedText(const FieldPtr& field, ADP::TextStringPtr Field::*entry)
{
    Util::U16String value;
    Field::WalkParents(field, [&](const FieldPtr& f) {
        const ADP::TextStringPtr text = (*f.operator->()).*entry;
        if (text.IsEmpty())
            return true;
        value = text->Value;
        return false;
    });
    return value;
}

const Core::FormFieldValue* FormField::PendingValue() const
{
    return m_Core->Options.DirectFieldValues ? nullptr : m_Core->FindFormFieldValue(m_Field);
}

Util::U16String FormField::FirstValue(const Core::FormFieldValue& pending)
{
    return pending.Values.empty() ? Util::U16String() : pending.Values.front();
}

Core::FormFieldValue& FormField::NewPendingValue()
{
    Core::FormFieldValue& pending = m_Core->GetFormFieldValue(m_Field);
    pending.State.clear();
    return pending;
}

void FormField::WriteValueForms(bool defaults, const ADP::NamePtr& name, const ADP::TextStringPtr& text,
                                const Field::A_V::Ptr& array)
{
    m_Field.MarkModified();
    Field& f = *m_Field.operator->();
    (defaults ? f.m_DVName : f.m_VName) = name;
    (defaults ? f.m_DVText : f.m_VText) = text;
    (defaults ? f.m_DVArray : f.m_VArray) = array;
}

void FormField::AllocateNormalStream()
{
    ADP::Memory::AutoLockPtr pin(m_Widget);
    if (m_Widget->m_AP.IsEmpty()) {
        m_Widget.MarkModified();
        m_Widget->m_AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    }
    ADP::Dictionary_AppearancePtr ap = m_Widget->m_AP;
    if (!ap->m_N.IsEmpty())
        return;
    if (ap.IsIndirect())
        ap.MarkModified();
    else
        m_Widget.MarkModified();
    ADP::Stream_XObject_FormPtr normal(new ADP::Stream_XObject_Form());
    m_Core->TypedDocument.AddNewObject(normal);
    ap->m_N = normal;
    ap->m_NStates = ADP::AppearanceStates::Ptr();
}

void FormField::RegenerateNormalAppearance(const char* function, unsigned line, const ContentBuild& build)
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
    ADP::Memory::AutoLockPtr pinField(m_Field);
    ADP::Memory::AutoLockPtr pinWidget(m_Widget);
    if (m_Widget->m_AP.IsEmpty() || m_Widget->m_AP->m_N.IsEmpty() || m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
    const bool own = IsMadeWithDOD();
    const Std::String content = TurnedContent([&](double w, double h) { return build(own, w, h); });
    const RectangleDoubles r = WidgetBox();
    StoreGeneratedAppearance(AppearanceNormal, Std::String(), content, static_cast<float>(r.x2 - r.x1),
                             static_cast<float>(r.y2 - r.y1));
}

bool FormField::GenerateFromBuild(const char* function, unsigned line, Std::String& content,
                                  ADP::Dictionary_ResourcePtr& resources, const ContentBuild& build) const
{
    Validate();
    ADP::Memory::AutoLockPtr pinField(m_Field);
    ADP::Memory::AutoLockPtr pinWidget(m_Widget);
    if (m_Widget->m_Rect.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
    const bool own = IsMadeWithDOD();
    content = TurnedContent([&](double w, double h) { return build(own, w, h); });
    resources = WithAppearanceFont(FormResources());
    return true;
}

Std::String FormField::TurnedContent(const std::function<Std::String(double, double)>& build) const
{
    const RectangleDoubles r = WidgetBox();
    const double W = static_cast<float>(r.x2 - r.x1), H = static_cast<float>(r.y2 - r.y1);
    using MK = ADP::Dictionary_AppearanceCharacteristics;
    const MK::R turn = m_Widget->m_MK.IsEmpty() ? MK::R_0 : m_Widget->m_MK->m_R;
    // Each turn maps the box it is built for onto the widget's box: a
    // quarter turn takes (x, y) to (W - y, x), a half turn to (W - x, H - y),
    // three quarters to (y, H - x).
    switch (turn) {
    case MK::R_90:
        return "q\n0 1 -1 0 " + Fixed3(W) + " 0 cm\n" + build(H, W) + "Q\n";
    case MK::R_180:
        return "q\n-1 0 0 -1 " + Fixed3(W) + " " + Fixed3(H) + " cm\n" + build(W, H) + "Q\n";
    case MK::R_270:
        return "q\n0 -1 1 0 0 " + Fixed3(H) + " cm\n" + build(H, W) + "Q\n";
    default:
        return build(W, H);
    }
}

Std::String FormField::BoxLook(const Std::String& box, bool ownLook, double gray, const char* black) const
{
    if (ownLook)
        return Fixed3(gray) + " g \n" + box + "f \n" + black + box + "1 w \nS \n";
    Std::String out;
    if (m_Widget->m_MK.IsEmpty())
        return out;
    const Std::String bg = MKColorOperator(m_Widget->m_MK->m_BG, false);
    const Std::String bc = MKColorOperator(m_Widget->m_MK->m_BC, true);
    if (!bg.empty())
        out += bg + box + "f \n";
    if (!bc.empty())
        out += bc + box + "1 w \nS \n";
    return out;
}

double FormField::AppearanceGray() const
{
    return GrayOfTemplate(static_cast<Field::CorvAPTemplate>(GetAppearanceTemplate()), 0);
}

Helpers::TypeSetterOptions FormField::TextSetterOptions(double width, double height, double leading) const
{
    const Helpers::BasicFont::Ptr font = GetBasicFont();
    Helpers::TypeSetterOptions options;
    options.m_width = width;
    options.m_height = height;
    options.m_marginTop = options.m_marginBottom = options.m_marginLeft = options.m_marginRight = 2;
    options.m_font = font;
    options.m_fontName = AppearanceFontName();
    const float size = GetTextSize();
    options.m_fontSize = size > 0 ? size : 8;
    options.m_leading = options.m_fontSize * leading;
    const Color color = GetTextColor();
    options.m_textColor[0] = color.red;
    options.m_textColor[1] = color.green;
    options.m_textColor[2] = color.blue;
    return options;
}

ADP::Stream_XObject_FormPtr FormField::StoredStateAppearance(Appearance appearance, const Std::String& state,
                                                             bool single) const
{
    ADP::Stream_XObject_FormPtr stream;
    if (appearance == AppearanceDown || appearance == AppearanceRollover)
        stream = StoredAppearance(appearance, state);
    if (stream.IsEmpty())
        stream = StoredAppearance(AppearanceNormal, state);
    if (stream.IsEmpty() && single)
        stream = StoredAppearance(AppearanceNormal, Std::String());
    return stream;
}

void FormField::RenderOthersWidget(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1,
                                   double y2, std::int32_t rotation, Rendering::RenderingOptions& options,
                                   const std::function<Std::String(double, double)>& build) const
{
    if (!PendingValue() && (UsesDefaultAppearance() || m_Widget->m_Rect.IsEmpty())) {
        FormField::Render(appearance, pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    Std::String content = TurnedContent(build);
    RenderCommon(content, FormResources(), pixels, x1, x2, y1, y2, rotation, options);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
