#include "converter/input/PDF/Annotations.h"

#include "converter/Error.h"
#include "converter/SkippedContent.h"
#include "converter/input/PDF/Document.h"

#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Rendering/OptionalContent.h"
#include "DOD/Util/SafeUri.h"

#include <algorithm>
#include <cstring>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace ADP = DOD::ADP;

namespace {

// The URI of a URI action, up to its first zero byte; empty otherwise.
std::string UriOf(const ADP::Dictionary_ActionPtr& action)
{
    if (action.IsEmpty())
        return std::string();
    ADP::Memory::AutoLockPtr pin(action);
    if (action->m_S != ADP::Dictionary_Action::S_URI)
        return std::string();
    const std::string& uri = action->m_URI;
    return uri.substr(0, std::min(uri.size(), std::strlen(uri.c_str())));
}

} // namespace

AnnotationHyperLink::AnnotationHyperLink(Document* document, ADP::Dictionary_AnnotationPtr annotation,
                                         const double pageLength, const double userUnit, const double originX,
                                         const double originY)
{
    if (!document || annotation.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(annotation);
    const ADP::Dictionary_Annotation::Link& link = annotation->m_Link;
    const ADP::Dictionary_ActionPtr pa = link.m_PA;
    if (!pa.IsEmpty())
        m_URI = UriOf(pa);
    else
        m_URI = UriOf(link.m_A);

    double x1, y1, x2, y2;
    const std::vector<double>& quads = link.m_QuadPoints;
    if (quads.size() >= 4) {
        x1 = quads[0];
        y1 = quads[1];
        x2 = quads[2];
        y2 = quads[3];
    } else {
        x1 = annotation->m_Rect[0];
        y1 = annotation->m_Rect[1];
        x2 = annotation->m_Rect[2];
        y2 = annotation->m_Rect[3];
    }
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double upper = std::max(y1, y2), lower = std::min(y1, y2);
    m_Left = left * userUnit - originX;
    m_Right = right * userUnit - originX;
    m_Top = pageLength - (upper * userUnit - originY);
    m_Bottom = pageLength - (lower * userUnit - originY);
}

bool AnnotationHyperLink::Contains(double x, double y) const
{
    return x >= m_Left && x <= m_Right && y > m_Top && y < m_Bottom;
}

Annotations::Annotations(Document* document, AnnotsPtr annots, double pageLength, double userUnit, double originX,
                         double originY)
{
    if (annots.IsEmpty())
        return;
    // A link of optional content that the document hides is no link of
    // the page, as it is not shown there.
    DOD::DAL::Rendering::OptionalContent shown;
    if (document)
        if (const DOD::DAL::Core::Ptr core = document->GetCore())
            shown = DOD::DAL::Rendering::OptionalContent(*core);
    ADP::Memory::AutoLockPtr pin(annots);
    for (const auto& item : *annots.operator->()) {
        const ADP::Dictionary_AnnotationPtr& annotation = item.Value2;
        if (annotation.IsEmpty())
            continue;
        // One annotation that cannot be read costs the page that annotation
        // only: the others, and the page's content, convert as they are.
        try {
            {
                ADP::Memory::AutoLockPtr pinItem(annotation);
                if (annotation->m_Subtype != ADP::Dictionary_Annotation::SUBTYPE_LINK ||
                    !shown.Shows(annotation->m_OCGroup, annotation->m_OCMembership))
                    continue;
            }
            auto link =
                std::make_shared<AnnotationHyperLink>(document, annotation, pageLength, userUnit, originX, originY);
            // An address a reader may not follow (a script, inline data, a
            // local file, an unknown scheme) is no link in any output: the
            // text it covers converts as plain text.
            if (DOD::Util::IsSafeExternalUri(link->m_URI) || DOD::Util::IsDocumentInternalUri(link->m_URI))
                m_HyperLinks.push_back(link);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!SkippedContent::IsContained(error))
                throw;
            m_Unreadable.emplace_back(static_cast<std::uint32_t>(annotation.GetObjNum()), error);
        }
    }
}

AnnotationHyperLink::ConstPtr Annotations::FindHyperLink(double x, double y) const
{
    for (const AnnotationHyperLink::Ptr& link : m_HyperLinks)
        if (link->Contains(x, y))
            return link;
    return nullptr;
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
