/*
 * Reads a form XObject once, in the constructor, and keeps its matrix, box, resources and content
 * in members for whoever interprets it. The content comes from the core, and the destructor gives
 * it back before asking the core to release what nobody holds. After construction only
 * ResetResources changes a form, and it replaces the resource object alone.
 */
#include "converter/input/PDF/Form.h"

#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"

#include <algorithm>
#include <cmath>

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
    if (!m_Form->bBox.IsEmpty()) {
        ADP::Memory::AutoLockPtr boxPin(m_Form->bBox);
        const ADP::Rectangle& box = *m_Form->bBox.operator->();
        const double x0 = box.LowerLeftX.GetAsDouble(), y0 = box.LowerLeftY.GetAsDouble();
        const double x1 = box.UpperRightX.GetAsDouble(), y1 = box.UpperRightY.GetAsDouble();
        // The corners may come in any order: a box of 100 200 0 50 is kept as 0 50 100 200. A
        // corner that is not finite, or a box without width or height, leaves m_HasBBox false, so
        // GetBBox answers null.
        if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && x0 != x1 &&
            y0 != y1) {
            m_BBox[0] = std::min(x0, x1);
            m_BBox[1] = std::min(y0, y1);
            m_BBox[2] = std::max(x0, x1);
            m_BBox[3] = std::max(y0, y1);
            m_HasBBox = true;
        }
    }
    m_Content = m_Core->GetContent(m_Form);
}

Form::~Form()
{
    // The form's own reference has to go first; otherwise the content would still count as held
    // when the core looks for contents to release.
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
