#include "DOD/DAL/RenditionAction.h"

#include "DOD/ADP/Dictionary_Media_ScreenParameters.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/String.h"
#include "DOD/ADP/TextStream.h"
#include "DOD/DAL/Screen.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

RenditionAction::RenditionAction(ADP::Dictionary_ActionPtr dictionary, Core::Ptr core)
    : Action(Rendition, dictionary, core)
{
    CheckKind(ADP::Dictionary_Action::S_RENDITION, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(dictionary);
    const ADP::Dictionary_Action& read = *dictionary.operator->();
    m_rendition = read.m_R;
    m_screen = read.m_AN;
    if (!read.m_OP.IsEmpty()) {
        const long long op = read.m_OP->Value;
        if (op < Play || op > PlayOrResume)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(op));
        m_operation = static_cast<Operation>(op);
    }
    m_script = read.m_Rendition_JS;
    m_scriptStream = read.m_Rendition_JSStream;
}

RenditionAction::RenditionAction(Rendition::Ptr rendition, std::shared_ptr<Screen> screen, Operation operation,
                                 const Util::U16String& javaScript)
    : Action(Rendition), m_operation(operation)
{
    if (!screen || operation < Play || operation > PlayOrResume)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (screen->GetAnnotationDictionary().IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    if (javaScript.size() > kMaxScript)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
    m_screen = screen->GetAnnotationDictionary();
    // An empty script is no script: with /JS present a reader runs it
    // instead of the operation.
    if (!javaScript.empty())
        m_script.Reset(new ADP::TextString(javaScript));
    if (!rendition)
        return;
    if (!rendition->GetDictionary().IsEmpty()) {
        // Read from a document: written as the dictionary it was read from.
        m_rendition = rendition->GetDictionary();
        return;
    }
    if (rendition->GetRenditionType() != ADP::Dictionary_Rendition::MEDIA)
        return;
    const auto& media = static_cast<const MediaRendition&>(*rendition);
    m_rendition.Reset(new ADP::Dictionary_Rendition());
    m_rendition->m_Subtype = ADP::Dictionary_Rendition::MEDIA;
    const MediaRendition::WindowType window = media.GetBestEffortWindowType();
    if (window != MediaRendition::Unspecified) {
        ADP::Dictionary_Media_ScreenParametersPtr sp(new ADP::Dictionary_Media_ScreenParameters());
        sp->m_BE.Reset(new ADP::Dictionary_Media_ScreenParameters_MH_BE());
        sp->m_BE->m_W.Reset(new ADP::Integer(static_cast<long long>(window)));
        m_rendition->m_SP = sp;
    }
    m_rendition->m_C = media.GetClipDictionary();
}

Rendition::Ptr RenditionAction::GetRendition() const
{
    return Rendition::Create(m_rendition, m_core);
}

std::shared_ptr<Screen> RenditionAction::GetParentScreenAnnotation() const
{
    ADP::Dictionary_PagePtr page;
    {
        ADP::Memory::AutoLockPtr pin(m_screen);
        page = m_screen->m_P;
    }
    return std::make_shared<Screen>(m_screen, page, m_core);
}

Util::U16String RenditionAction::GetJavaScriptCode() const
{
    if (!m_script.IsEmpty()) {
        ADP::Memory::AutoLockPtr pin(m_script);
        return m_script->Value;
    }
    if (!m_scriptStream.IsEmpty()) {
        ADP::Memory::AutoLockPtr pin(m_scriptStream);
        return m_scriptStream->Text;
    }
    return Util::U16String();
}

ADP::Dictionary_ActionPtr RenditionAction::MakeADPObject() const
{
    ADP::Dictionary_ActionPtr made = MakeBase(ADP::Dictionary_Action::S_RENDITION);
    made->m_R = m_rendition;
    made->m_AN = m_screen;
    // /OP is required unless a script stands in for it (ISO 32000-1, 12.6.4.13);
    // a play operation with a script is left to the script, as read.
    const bool scripted = !m_script.IsEmpty() || !m_scriptStream.IsEmpty();
    if (m_operation == Play && scripted)
        made->m_OP.Reset(nullptr);
    else
        made->m_OP.Reset(new ADP::Integer(static_cast<long long>(m_operation)));
    made->m_Rendition_JS = m_script;
    made->m_Rendition_JSStream = m_scriptStream;
    return made;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
