#include "DOD/DAL/BorderEffectEntry.h"

#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// The write step for /BE: made in place when absent, its own when
// indirect, else the annotation's.
ADP::Dictionary_BorderEffectPtr EditBorderEffect(Annotation& annotation, ADP::Dictionary_BorderEffectPtr& be)
{
    ADP::Dictionary_AnnotationPtr dictionary = annotation.GetAnnotationDictionary();
    if (be.IsEmpty()) {
        dictionary.MarkModified();
        be.Reset(new ADP::Dictionary_BorderEffect());
    } else if (be.IsIndirect()) {
        be.MarkModified();
    } else {
        dictionary.MarkModified();
    }
    return be;
}

std::string Trimmed(const std::string& text)
{
    const char* const space = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace

BorderEffect ReadBorderEffect(const ADP::Dictionary_BorderEffectPtr& be)
{
    if (be.IsEmpty())
        return BE_NONE;
    const ADP::NamePtr style = be->m_S;
    if (style.IsEmpty())
        return BE_NONE;
    const std::string name = Trimmed(style->Value);
    if (name == Annotation::m_Names[0])
        return BE_NONE;
    if (name == Annotation::m_Names[1])
        return BE_CLOUDY;
    throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
}

double ReadBorderEffectIntensity(const ADP::Dictionary_BorderEffectPtr& be)
{
    if (be.IsEmpty())
        return 0;
    const ADP::NumberPtr intensity = be->m_I;
    return intensity.IsEmpty() ? 0 : intensity->GetAsDouble();
}

void WriteBorderEffect(Annotation& annotation, ADP::Dictionary_BorderEffectPtr& be, BorderEffect effect)
{
    if (effect != BE_NONE && effect != BE_CLOUDY)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Dictionary_BorderEffectPtr edited = EditBorderEffect(annotation, be);
    annotation.SetModificationDate();
    edited->m_S.Reset(new ADP::Name(Annotation::m_Names[effect == BE_CLOUDY ? 1 : 0]));
}

void WriteBorderEffectIntensity(Annotation& annotation, ADP::Dictionary_BorderEffectPtr& be, double intensity)
{
    ADP::Dictionary_BorderEffectPtr edited = EditBorderEffect(annotation, be);
    annotation.SetModificationDate();
    edited->m_I.Reset(new ADP::Number(intensity));
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
