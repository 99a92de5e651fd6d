#include "converter/input/PDF/Form.h"

#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace ADP = DOD::ADP;

Form::Form(Document* document, ADP::Stream_XObject_FormPtr form) : m_Form(std::move(form))
{
    if (!document || m_Form.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_Core = document->GetCore();
    ADP::Memory::AutoLockPtr pin(m_Form);
    const ADP::Dictionary_ResourcePtr resources = m_Form->resources;
    if (!resources.IsEmpty())
        m_Resources = std::make_shared<Resource>(resources, document);
    if (!m_Form->ref.IsEmpty() && !m_Form->metadata.IsEmpty() && !m_Form->pieceInfo.IsEmpty())
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    const auto& matrix = m_Form->matrix;
    m_Matrix[0] = matrix.a;
    m_Matrix[1] = matrix.b;
    m_Matrix[2] = matrix.c;
    m_Matrix[3] = matrix.d;
    m_Matrix[4] = matrix.e;
    m_Matrix[5] = matrix.f;
    m_Content = m_Core->GetContent(m_Form);
}

Form::~Form()
{
    m_Content.reset();
    try {
        m_Core->ReleaseUnrefContent();
    } catch (...) {
        // Nothing leaves a destructor; the core trims its cache later.
    }
}

void Form::ResetResources(Document* document)
{
    ADP::Memory::AutoLockPtr pin(m_Form);
    const ADP::Dictionary_ResourcePtr resources = m_Form->resources;
    m_Resources = resources.IsEmpty() ? nullptr : std::make_shared<Resource>(resources, document);
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
