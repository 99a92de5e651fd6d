/*
 * Draws push buttons as PDF content, stores the result as their normal and down appearances, and
 * renders them. A caption change writes /MK, then calls AllocateAP and RegenerateAP in that order,
 * because RegenerateAP throws when a button for which IsMadeWithDOD holds lacks its streams.
 * BuildContent makes the drawing for storing, for GenerateNormalAppearance and for Render when
 * another producer's button has neither appearance nor icon. IsMadeWithDOD decides the look and
 * the storage: own buttons get a bevelled box and use their appearances as icons, others are
 * painted from /MK.
 */
#include "DOD/DAL/PushButton.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/FieldFlags.h"
#include "DOD/DAL/Helpers/TypeSetter.h"
#include "DOD/DAL/PageAnnotationFamily.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;
using MK = ADP::Dictionary_AppearanceCharacteristics;

// A colour of /MK with each component inverted; a CMYK colour is inverted
// as the RGB colour it shows.
std::vector<double> Inverted(const std::vector<double>& c)
{
    // Each RGB component is (1 - ink) * (1 - black), then inverted. {0, 1, 1, 0} shows as red (1,
    // 0, 0) and gives {0, 1, 1}; pure black {0, 0, 0, 1} gives white {1, 1, 1}. The result has
    // three components, not four.
    if (c.size() == 4)
        return {1 - (1 - c[0]) * (1 - c[3]), 1 - (1 - c[1]) * (1 - c[3]), 1 - (1 - c[2]) * (1 - c[3])};
    std::vector<double> out;
    // Gray and RGB are inverted one by one, so 0.25 becomes 0.75. An empty colour stays empty, and
    // BuildContent then paints no background for it.
    for (double v : c)
        out.push_back(1 - v);
    return out;
}

// The first stream of a state dictionary: the widget's /AS when it names
// one, else the first in name order.
ADP::Stream_XObject_FormPtr StateStream(const ADP::AppearanceStates::Ptr& states, const ADP::NamePtr& as)
{
    if (states.IsEmpty())
        return ADP::Stream_XObject_FormPtr();
    ADP::Memory::AutoLockPtr pin(states);
    if (!as.IsEmpty()) {
        // A state name that is missing from the dictionary, or whose entry is empty, is no error:
        // the loop below then takes the first entry that has a stream.
        const auto at = states->Entries.find(as->Value);
        if (at != states->Entries.end() && !at->second.IsEmpty())
            return at->second;
    }
    for (const auto& entry : states->Entries)
        if (!entry.second.IsEmpty())
            return entry.second;
    return ADP::Stream_XObject_FormPtr();
}

} // namespace

PushButton::PushButton(Core::Ptr core, ADP::Dictionary_PagePtr page, const Util::U16String& name,
                       const RectangleDoubles& rect)
    : FormField(TypePushButton, std::move(core), std::move(page))
{
    // The one merged dictionary is both field and widget, so what is set through it below is what
    // AllocateAP and RegenerateAP read through m_Widget.
    FieldPtr field = NewMergedField(Field::FT_BTN, Field::FF_PUSHBUTTON, name, rect, true);
    SetDA();
    field.MarkModified();
    field->m_Ff = ADP::IntegerPtr(new ADP::Integer(Field::FF_PUSHBUTTON));
    SetDA();
    field->m_H = ADP::NamePtr(new ADP::Name("P"));
    if (field->m_MK.IsEmpty())
        field->m_MK = ADP::Dictionary_AppearanceCharacteristicsPtr(new MK());
    // RegenerateAP draws the caption into the appearance and stores that appearance as the icon,
    // so the icon alone already shows the text.
    field->m_MK->m_TP = MK::TP_ICON_ONLY;
    if (field->m_MK->m_CA.IsEmpty())
        field->m_MK->m_CA = ADP::TextStringPtr(new ADP::TextString());
    if (field->m_MK->m_AC.IsEmpty())
        field->m_MK->m_AC = ADP::TextStringPtr(new ADP::TextString());
    // Has to follow the /MK entries above and precede RegenerateAP, which reads the captions and
    // needs both streams to exist.
    AllocateAP();
    RegenerateAP();
}

PushButton::PushButton(Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget)
    : FormField(TypePushButton, std::move(core), std::move(page), std::move(field), std::move(widget))
{
}

PushButton::~PushButton() = default;

void PushButton::Reset()
{
    // A push button keeps no value, so there is nothing to restore beyond checking the field.
    Validate();
}

bool PushButton::GetFlag(Flag flag) const
{
    Validate();
    return GetFlagBit(FindFieldFlag(flag));
}

void PushButton::SetFlag(Flag flag, bool on)
{
    // GetFlag also validates the field. An unchanged flag returns before anything is written.
    if (GetFlag(flag) == on)
        return;
    SetFlagBit(FindFieldFlag(flag), on);
}

// --- Action -------------------------------------------------------------------------------------------

Action::Ptr PushButton::GetAction() const
{
    Validate();
    ADP::Dictionary_ActionPtr action;
    {
        // The lock covers only the read; the copied pointer is used after it is released.
        ADP::Memory::AutoLockPtr pin(m_Widget);
        action = m_Widget->m_A;
    }
    return action.IsEmpty() ? Action::Ptr() : Action::Create(action, m_Core);
}

void PushButton::SetAction(Action::ConstPtr action)
{
    Validate();
    ADP::Memory::AutoLockPtr pin(m_Widget);
    if (action) {
        // Built before the widget is marked, so a failure here leaves the widget unmarked with its
        // old action.
        const ADP::Dictionary_ActionPtr made = action->MakeADPObject();
        m_Widget.MarkModified();
        m_Widget->m_A = made;
    } else if (!m_Widget->m_A.IsEmpty()) {
        // A null action removes /A. A widget that has none is not marked as modified.
        m_Widget.MarkModified();
        m_Widget->m_A = ADP::Dictionary_ActionPtr();
    }
}

// --- Captions -----------------------------------------------------------------------------------------

Util::U16String PushButton::CaptionOf(ADP::TextStringPtr MK::*entry, const char* function, unsigned line) const
{
    // The member pointer selects the normal or the down caption. Function and line come from the
    // caller, so the error names the public method and not this helper.
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    const ADP::Dictionary_AppearanceCharacteristicsPtr mk = m_Widget->m_MK;
    if (mk.IsEmpty())
        return Util::U16String();
    ADP::Memory::AutoLockPtr pinMK(mk);
    const ADP::TextStringPtr caption = (*mk.operator->()).*entry;
    return caption.IsEmpty() ? Util::U16String() : caption->Value;
}

void PushButton::SetCaptionOf(ADP::TextStringPtr MK::*entry, const Util::U16String& caption, const char* function,
                              unsigned line)
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, function, line);
    {
        // The block releases both locks before AllocateAP and RegenerateAP take their own.
        // Changing either caption rebuilds both appearances.
        ADP::Memory::AutoLockPtr pin(m_Widget);
        ADP::Dictionary_AppearanceCharacteristicsPtr mk = WritableMK();
        ADP::Memory::AutoLockPtr pinMK(mk);
        (*mk.operator->()).*entry = ADP::TextStringPtr(new ADP::TextString(caption));
    }
    AllocateAP();
    RegenerateAP();
}

Util::U16String PushButton::GetNormalCaption() const
{
    return CaptionOf(&MK::m_CA, CORVANTA_HERE);
}

Util::U16String PushButton::GetDownCaption() const
{
    return CaptionOf(&MK::m_AC, CORVANTA_HERE);
}

void PushButton::SetNormalCaption(const Util::U16String& caption)
{
    SetCaptionOf(&MK::m_CA, caption, CORVANTA_HERE);
}

void PushButton::SetDownCaption(const Util::U16String& caption)
{
    SetCaptionOf(&MK::m_AC, caption, CORVANTA_HERE);
}

// --- Appearances --------------------------------------------------------------------------------------

void PushButton::AllocateAP()
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || !m_Core)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    if (m_Widget->m_AP.IsEmpty()) {
        m_Widget.MarkModified();
        m_Widget->m_AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    }
    // Another producer's appearance dictionary may be shared with other
    // widgets: RegenerateAP gives this widget streams of its own.
    if (!IsMadeWithDOD())
        return;
    ADP::Dictionary_AppearancePtr ap = m_Widget->m_AP;
    ADP::Memory::AutoLockPtr pinAP(ap);
    // Gives one appearance entry an empty stream unless it already has one. The states are cleared
    // with it, because in PDF such an entry is either a stream or a dictionary of states, not
    // both.
    const auto give = [&](ADP::Stream_XObject_FormPtr ADP::Dictionary_Appearance::*stream,
                          ADP::AppearanceStates::Ptr ADP::Dictionary_Appearance::*states) {
        if (!((*ap.operator->()).*stream).IsEmpty())
            return;
        // The mark goes to the object that holds the change: the appearance dictionary when it is
        // an object of its own, else the widget that contains it.
        if (ap.IsIndirect())
            ap.MarkModified();
        else
            m_Widget.MarkModified();
        // PDF streams must be indirect objects, hence the registration. The content stays empty
        // until RegenerateAP fills it.
        ADP::Stream_XObject_FormPtr made(new ADP::Stream_XObject_Form());
        m_Core->TypedDocument.AddNewObject(made);
        (*ap.operator->()).*stream = made;
        (*ap.operator->()).*states = ADP::AppearanceStates::Ptr();
    };
    give(&ADP::Dictionary_Appearance::m_N, &ADP::Dictionary_Appearance::m_NStates);
    give(&ADP::Dictionary_Appearance::m_D, &ADP::Dictionary_Appearance::m_DStates);
}

Std::String PushButton::CaptionBlock(const Util::U16String& caption, double width, double height) const
{
    Helpers::TypeSetterOptions options = TextSetterOptions(width, height, 1.2);
    options.SetText(caption);
    UseFallbackFonts(options);
    // The caption stays on one line, centred both ways; one wider than the button is not broken
    // into several.
    options.SetTextLineWrapping(false);
    options.SetTextHorizontalAlignment(Helpers::TypeSetterOptions::HorzCenter);
    options.SetTextVerticalAlignment(Helpers::TypeSetterOptions::VertCenter);
    Helpers::TypeSetter setter(options);
    return setter.Generate_FormXObjectString();
}

// The caption is passed in, not read here, so the caller must give the one that matches the down
// argument.
Std::String PushButton::BuildContent(bool down, const Util::U16String& caption, double W, double H) const
{
    // Used once as the clip and again for the fill, since the n that ends the clip path also
    // discards it.
    const Std::String box = "0 0 " + Fixed3(W) + " " + Fixed3(H) + " re \n";
    Std::String out;
    if (IsMadeWithDOD()) {
        // A box of the template gray, framed in it, with a bevel: the band
        // top left is light when raised and dark when pressed, the band
        // bottom right the other way round.
        const double gray = GrayOfTemplate(m_Widget->m_CorvAPTemplate, 0);
        // The shadow is about two thirds of the gray: 0.6 gives 0.4.
        const Std::String g = Fixed3(gray), shadow = Fixed3(gray * 0.6667);
        // The sizes less 1 and 2 mark the outer and inner edge of the bevel. A 100 by 20 button
        // gives 99, 19, 98 and 18. The frame, 1 wide and set in by 0.5, covers exactly the
        // outermost unit, so the bevel starts at 1.
        const float w1 = static_cast<float>(W) - 1, h1 = static_cast<float>(H) - 1;
        const float w2 = static_cast<float>(W) - 2, h2 = static_cast<float>(H) - 2;
        out = box + "W n \n" + g + " g \n" + box + "f \n" + g + " G \n1 w \n0.5 0.5 " + Fixed3(w1) + " " + Fixed3(h1) +
              " re \nS \n";
        out += (down ? shadow : Std::String("1")) + " g \n";
        // For 100 by 20 the upper left band runs (1,1), (1,19), (99,19), (98,18), (2,18), (2,2).
        // The lower right band below uses the same corner pairs, so the two meet along the
        // diagonals at (1,1)-(2,2) and (98,18)-(99,19).
        out += "1 1 m \n1 " + Fixed3(h1) + " l \n" + Fixed3(w1) + " " + Fixed3(h1) + " l \n" + Fixed3(w2) + " " +
               Fixed3(h2) + " l \n2 " + Fixed3(h2) + " l \n2 2 l \nf \n";
        out += (down ? Std::String("1") : shadow) + " g \n";
        out += Fixed3(w1) + " " + Fixed3(h1) + " m \n" + Fixed3(w1) + " 1 l \n1 1 l \n2 2 l \n" + Fixed3(w2) +
               " 2 l \n" + Fixed3(w2) + " " + Fixed3(h2) + " l \nf \n";
    } else {
        // Another producer's button: background and border as its /MK gives
        // them (nothing painted for no colour), the background inverted
        // when pressed.
        out = box + "W n \n";
        const ADP::Dictionary_AppearanceCharacteristicsPtr mk = m_Widget->m_MK;
        if (!mk.IsEmpty()) {
            // MKColorOperator gives an empty string when there is no colour, and the matching
            // rectangle is then left out. Only the background is inverted for the pressed state,
            // not the border.
            const Std::String bg = MKColorOperator(down ? Inverted(mk->m_BG) : mk->m_BG, false);
            const Std::String bc = MKColorOperator(mk->m_BC, true);
            if (!bg.empty())
                out += bg + box + "f \n";
            if (!bc.empty())
                out += bc + "1 w \n0.5 0.5 " + Fixed3(W - 1) + " " + Fixed3(H - 1) + " re \nS \n";
        }
    }
    // The /Tx marked content brackets the text of the field, the form PDF uses for variable text
    // in an appearance.
    out += "/Tx BMC \n" + CaptionBlock(caption, W, H) + " EMC \n";
    return out;
}

void PushButton::RegenerateAP()
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    const bool own = IsMadeWithDOD();
    // Only an own button must already have both streams, which is why AllocateAP runs first; for
    // another producer's button a rectangle is enough.
    if (m_Widget->m_Rect.IsEmpty() ||
        (own && (m_Widget->m_AP.IsEmpty() || m_Widget->m_AP->m_N.IsEmpty() || m_Widget->m_AP->m_D.IsEmpty())))
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const RectangleDoubles r = WidgetBox();
    const double W = static_cast<float>(r.x2 - r.x1), H = static_cast<float>(r.y2 - r.y1);
    const FallbackScope scope(*this, true);
    // Both appearances are built before either is stored.
    const Std::String downContent =
        TurnedContent([&](double w, double h) { return BuildContent(true, GetDownCaption(), w, h); });
    const Std::String normalContent =
        TurnedContent([&](double w, double h) { return BuildContent(false, GetNormalCaption(), w, h); });
    // Since both contents are ready, a failure while building either leaves the stored appearances
    // as they were. The forms returned here become the icons below.
    const ADP::Stream_XObject_FormPtr down = StoreGeneratedAppearance(AppearanceDown, Std::String(), downContent, W, H);
    const ADP::Stream_XObject_FormPtr normal =
        StoreGeneratedAppearance(AppearanceNormal, Std::String(), normalContent, W, H);
    if (!own)
        return;
    // The button's icons are its own appearances (another producer's /I
    // and /IX, its icons, stay).
    ADP::Dictionary_AppearanceCharacteristicsPtr mk = WritableMK();
    mk->m_IX = down;
    mk->m_I = normal;
}

bool PushButton::GenerateNormalAppearance(Std::String& content, ADP::Dictionary_ResourcePtr& resources) const
{
    Validate();
    ADP::Memory::AutoLockPtr pin(m_Widget);
    const Util::U16String caption = GetNormalCaption();
    // Without a caption there is nothing to generate, and false is returned before the output
    // arguments are touched.
    if (caption.empty())
        return false;
    // A button that shows an icon keeps the picture its appearance holds.
    const ADP::Dictionary_AppearancePtr ap = m_Widget->m_AP;
    const bool stored = !ap.IsEmpty() && (!ap->m_N.IsEmpty() || !ap->m_NStates.IsEmpty());
    // Both conditions are needed: a button with an icon but no stored appearance has no picture to
    // keep, so it is still drawn from its caption.
    if (stored && !m_Widget->m_MK.IsEmpty() && !m_Widget->m_MK->m_I.IsEmpty())
        return false;
    return GenerateFromBuild(CORVANTA_HERE, content, resources,
                             [&](bool, double w, double h) { return BuildContent(false, caption, w, h); });
}

// Returns /MK ready for writing, creating it when absent, and marks the object that will hold the
// change: /MK itself when indirect, else the widget. Call it before each write to /MK, as
// SetCaptionOf and RegenerateAP do with the widget locked.
ADP::Dictionary_AppearanceCharacteristicsPtr PushButton::WritableMK()
{
    ADP::Dictionary_AppearanceCharacteristicsPtr mk = m_Widget->m_MK;
    if (mk.IsEmpty()) {
        m_Widget.MarkModified();
        mk = ADP::Dictionary_AppearanceCharacteristicsPtr(new MK());
        m_Widget->m_MK = mk;
    } else if (mk.IsIndirect()) {
        mk.MarkModified();
    } else {
        m_Widget.MarkModified();
    }
    return mk;
}

void PushButton::Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                        std::int32_t rotation, Rendering::RenderingOptions options) const
{
    if (m_Field.IsEmpty() || m_Widget.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Widget);
    Std::String content;
    if (IsMadeWithDOD()) {
        const ADP::Dictionary_AppearancePtr ap = m_Widget->m_AP;
        if (ap.IsEmpty())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        // Own buttons are given no rollover stream, so rollover shows the normal one. A missing
        // stream is an error here, unlike for other producers' buttons.
        if (appearance == AppearanceNormal || appearance == AppearanceRollover || appearance == AppearanceDown) {
            const ADP::Stream_XObject_FormPtr stream = appearance == AppearanceDown ? ap->m_D : ap->m_N;
            if (stream.IsEmpty())
                throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
            ADP::Memory::AutoLockPtr pinStream(stream);
            content = stream->Data;
            RenderCommon(content, ResourcesOf(stream), pixels, x1, x2, y1, y2, rotation, options);
            return;
        }
        // For any other appearance value the content is still empty, so no button drawing is
        // passed on.
        RenderCommon(content, FormResources(), pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    const ADP::Dictionary_AppearancePtr ap = m_Widget->m_AP;
    if (!ap.IsEmpty()) {
        ADP::Memory::AutoLockPtr pinAP(ap);
        const ADP::Dictionary_Appearance& entries = *ap.operator->();
        ADP::Stream_XObject_FormPtr stream;
        // A direct stream wins over a dictionary of states, from which /AS selects.
        if (appearance == AppearanceDown)
            stream = entries.m_D.IsEmpty() ? StateStream(entries.m_DStates, m_Widget->m_AS) : entries.m_D;
        else if (appearance == AppearanceRollover)
            stream = entries.m_R.IsEmpty() ? StateStream(entries.m_RStates, m_Widget->m_AS) : entries.m_R;
        // A button without a down or rollover picture shows its normal one instead.
        if (stream.IsEmpty())
            stream = entries.m_N.IsEmpty() ? StateStream(entries.m_NStates, m_Widget->m_AS) : entries.m_N;
        RenderCommon(stream, pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    const ADP::Dictionary_AppearanceCharacteristicsPtr mk = m_Widget->m_MK;
    // Reached only without an appearance dictionary. The normal icon then stands for every
    // appearance, the pressed one included.
    if (!mk.IsEmpty() && !mk->m_I.IsEmpty()) {
        RenderCommon(ADP::Stream_XObject_FormPtr(mk->m_I), pixels, x1, x2, y1, y2, rotation, options);
        return;
    }
    // Last resort: with neither appearance nor icon the button is drawn from its /MK colours and
    // caption. Without /MK the content stays empty.
    if (!mk.IsEmpty()) {
        const bool down = appearance == AppearanceDown;
        const Util::U16String caption = down ? GetDownCaption() : GetNormalCaption();
        content = TurnedContent([&](double w, double h) { return BuildContent(down, caption, w, h); });
    }
    RenderCommon(content, FormResources(), pixels, x1, x2, y1, y2, rotation, options);
}

CORVANTA_PAGE_FORM_FIELD_DEFINE(PushButton)

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
