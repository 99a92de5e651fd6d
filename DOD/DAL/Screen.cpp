#include "DOD/DAL/Screen.h"

#include "DOD/ADP/Content/ColorOperators.h"
#include "DOD/ADP/Content/GraphicsStateOperators.h"
#include "DOD/ADP/Content/PathOperators.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/OwnAppearance.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

const ADP::Dictionary_BorderStylePtr& BorderStyleOf(const ADP::Dictionary_AnnotationPtr& annotation)
{
    return annotation->m_ScreenBS;
}

} // namespace

Screen::Screen(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : Annotation(std::move(annotation), std::move(page), std::move(core))
{
    // /P may be absent (many producers leave it out): a screen reached
    // through its page's /Annots belongs to the page it was found on, which
    // the base requires, so it is not refused; refusing it made the page's
    // whole list of screens unreadable.
}

Screen::~Screen() = default;

Util::U16String Screen::GetTitle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::TextStringPtr title = m_Annotation->m_ScreenT;
    return title.IsEmpty() ? Util::U16String() : title->Value;
}

void Screen::SetTitle(const Util::U16String& title)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::TextStringPtr& member = m_Annotation->m_ScreenT;
    if (member.IsEmpty()) {
        MarkModified();
        member.Reset(new ADP::TextString(title));
        return;
    }
    if (member->Value == title)
        return;
    if (member.IsIndirect())
        member.MarkModified();
    else
        MarkModified();
    member->Value = title;
}

Action::Ptr Screen::GetAction() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_ActionPtr action = m_Annotation->m_ScreenA;
    return action.IsEmpty() ? Action::Ptr() : Action::Create(action, m_Core);
}

void Screen::SetAction(Action::Ptr action)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    if (!action) {
        if (m_Annotation->m_ScreenA.IsEmpty())
            return;
        SetModificationDate();
        MarkModified();
        m_Annotation->m_ScreenA.Reset(nullptr);
        return;
    }
    // Made first: a failing action changes nothing.
    const ADP::Dictionary_ActionPtr made = action->MakeADPObject();
    SetModificationDate();
    MarkModified();
    m_Annotation->m_ScreenA = made;
}

double Screen::GetBorderLineWidth()
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_BorderStylePtr& bs = BorderStyleOf(m_Annotation);
    if (bs.IsEmpty())
        return Annotation::GetBorderLineWidth();
    ADP::Memory::AutoLockPtr bsPin(bs);
    return bs->m_W;
}

ADP::Dictionary_BorderStylePtr Screen::EditScreenBorderStyle()
{
    bool created = false;
    ADP::Dictionary_BorderStylePtr bs = EditBorderStyle(m_Annotation->m_ScreenBS, &created);
    if (created) {
        bs->m_W = 1.0;
        bs->m_S = ADP::Dictionary_BorderStyle::S_SOLID;
        bs->m_D.clear();
    }
    return bs;
}

void Screen::SetBorderLineWidth(double width)
{
    CheckDictionary(CORVANTA_HERE);
    if (!(width >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    if (width == 0)
        DropAppearance();
    EditScreenBorderStyle()->m_W = width;
    // Draws the look again (when it is still there) with the new width.
    Annotation::SetBorderLineWidth(width);
}

ADP::Dictionary_BorderStyle::S Screen::GetBorderStyle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_BorderStylePtr& bs = BorderStyleOf(m_Annotation);
    if (bs.IsEmpty())
        return ADP::Dictionary_BorderStyle::S_SOLID;
    ADP::Memory::AutoLockPtr bsPin(bs);
    return bs->m_S;
}

void Screen::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    CheckDictionary(CORVANTA_HERE);
    if (style < ADP::Dictionary_BorderStyle::S_SOLID || style > ADP::Dictionary_BorderStyle::S_UNDERLINE)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    RedrawOwnAppearanceAfter([&] {
        ADP::Dictionary_BorderStylePtr bs = EditScreenBorderStyle();
        SetModificationDate();
        bs->m_S = style;
        bs->m_D = m_Annotation->m_BorderDash;
    });
}

LineDashPattern Screen::GetLineDashPattern() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    LineDashPattern pattern;
    const ADP::Dictionary_BorderStylePtr& bs = BorderStyleOf(m_Annotation);
    if (!bs.IsEmpty()) {
        ADP::Memory::AutoLockPtr bsPin(bs);
        pattern.dashArray = bs->m_D;
    } else if (!m_Annotation->m_BorderDash.empty()) {
        pattern.dashArray = m_Annotation->m_BorderDash;
    } else {
        pattern.dashArray = {1.0, 0.0};
    }
    return pattern;
}

void Screen::SetLineDashPattern(const LineDashPattern& pattern)
{
    CheckDictionary(CORVANTA_HERE);
    if (pattern.phase != 0)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    RedrawOwnAppearanceAfter([&] {
        DropAppearance();
        ADP::Dictionary_BorderStylePtr bs = EditScreenBorderStyle();
        SetModificationDate();
        bs->m_D = pattern.dashArray;
        MarkModified();
        m_Annotation->m_BorderDash = pattern.dashArray;
    });
}

std::vector<double> Screen::GetLineColor(ColorModel model, ColorSpace space) const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Stream_XObject_FormPtr form;
    const ADP::Dictionary_AppearancePtr ap = m_Annotation->m_AP;
    if (!ap.IsEmpty()) {
        ADP::Memory::AutoLockPtr apPin(ap);
        form = ap->m_N;
    }
    if (!form.IsEmpty()) {
        const ADP::Content::Operators::Ptr operators = LoadApStreamOperators(form);
        for (const ADP::Content::Operator* op : operators->GetOperators()) {
            switch (op->GetTypeId()) {
            case ADP::Content::OP_G:
                return ReadDeviceColor({static_cast<const ADP::Content::Operator_G*>(op)->gray}, model, space);
            case ADP::Content::OP_RG: {
                const auto* rgb = static_cast<const ADP::Content::Operator_RG*>(op);
                return ReadDeviceColor({rgb->red, rgb->green, rgb->blue}, model, space);
            }
            case ADP::Content::OP_K: {
                const auto* cmyk = static_cast<const ADP::Content::Operator_K*>(op);
                return ReadDeviceColor({cmyk->cyan, cmyk->magenta, cmyk->yellow, cmyk->black}, model, space);
            }
            default:
                break;
            }
        }
    }
    // No drawing, or one that leaves the stroke colour as it is: the
    // annotation's colour.
    return ReadDeviceColor(m_Annotation->m_C, model, space);
}

void Screen::SaveAppearanceStream()
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const double width = GetBorderLineWidth();
    if (width == 0)
        return;
    const std::array<double, 4>& rect = m_Annotation->m_Rect;
    const double w = rect[2] - rect[0];
    const double h = rect[3] - rect[1];

    auto operators = NewAppearanceOperators(*m_Core);
    auto& list = operators->GetOperators();
    const std::vector<double>& color = m_Annotation->m_C;
    if (color.empty())
        list.push_back(new ADP::Content::Operator_G(0));
    else if (color.size() == 1)
        list.push_back(new ADP::Content::Operator_G(color[0]));
    else if (color.size() == 3)
        list.push_back(new ADP::Content::Operator_RG(color[0], color[1], color[2]));
    else if (color.size() == 4)
        list.push_back(new ADP::Content::Operator_K(color[0], color[1], color[2], color[3]));
    list.push_back(new ADP::Content::Operator_w(width));
    const LineDashPattern dash = GetLineDashPattern();
    const ADP::Dictionary_BorderStylePtr& bs = BorderStyleOf(m_Annotation);
    if ((bs.IsEmpty() && !m_Annotation->m_BorderDash.empty()) || (!bs.IsEmpty() && !dash.dashArray.empty()))
        list.push_back(new ADP::Content::Operator_d(dash.dashArray, 0));
    list.push_back(new ADP::Content::Operator_re(width * 0.5, width * 0.5, w - width, h - width));
    list.push_back(new ADP::Content::Operator_s());

    ADP::Stream_XObject_FormPtr form(new ADP::Stream_XObject_Form());
    form->bBox = ADP::RectanglePtr(new ADP::Rectangle(0.0, 0.0, w, h));
    operators->Save(std::make_shared<IO::StringBuffer>(form->Data));
    m_Core->TypedDocument.AddNewObject(form);

    MarkModified();
    ADP::Dictionary_AppearancePtr& ap = m_Annotation->m_AP;
    if (ap.IsEmpty())
        ap.Reset(new ADP::Dictionary_Appearance());
    else if (ap.IsIndirect())
        ap.MarkModified();
    ADP::Memory::AutoLockPtr apPin(ap);
    if (!ap->m_N.IsEmpty() && ap->m_N.IsIndirect())
        m_Core->TypedDocument.DeleteObject(ap->m_N);
    ap->m_NStates.Reset(nullptr);
    ap->m_N = form;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
