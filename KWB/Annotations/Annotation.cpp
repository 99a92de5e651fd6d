/*
 * Gives the annotation key its equality and order and reads the key's parts from the library
 * object. Both reads go through Guarded, which gets the document and a fallback value (-1 for the
 * position, 0 for the page); a missing annotation or page is thrown inside it and ends as that
 * fallback.
 */
#include "KWB/Annotations/Annotation.h"

#include "KWB/Lockable.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/DAL/Page.h"

#include <tuple>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/annotation")

bool operator==(const AnnotationInfo& a, const AnnotationInfo& b)
{
    return a.pageNo == b.pageNo && a.type == b.type && a.index == b.index;
}

bool operator<(const AnnotationInfo& a, const AnnotationInfo& b)
{
    // Page 2, index 5 sorts after page 2, index 3 whatever the kinds; the kind decides between
    // equal positions.
    return std::make_tuple(a.pageNo, a.index, qint32(a.type)) < std::make_tuple(b.pageNo, b.index, qint32(b.type));
}

Annotation::Annotation(std::shared_ptr<DOD::DAL::Annotation> annotation, PdfDocument* document, QObject* parent)
    : QObject(parent), m_document(document), m_annotation(std::move(annotation))
{
}

Annotation::Annotation(QObject* parent) : QObject(parent) {}

Annotation::~Annotation()
{
    // A destructor must not let an exception out, so a failing lock or release is swallowed here.
    try {
        ScopedLock lock(m_document);
        m_annotation.reset();
    } catch (...) {
    }
}

qint32 Annotation::GetAnnotationIndex() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, qint32(-1), [&] {
        if (!m_annotation)
            throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
        const DOD::DAL::Page::Ptr page = m_annotation->GetPage();
        if (!page)
            throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
        return qint32(page->GetAnnotationIndex(m_annotation));
    });
}

quint32 Annotation::GetPageNo() const
{
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, quint32(0), [&] {
        if (!m_annotation)
            throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
        return quint32(m_annotation->GetPageNumber());
    });
}

AnnotationInfo Annotation::GetAnnotationInfo() const
{
    // A failed read leaves 0 or -1 in its field, so callers test the index for being negative.
    AnnotationInfo info;
    info.pageNo = GetPageNo();
    info.type = GetAnnotationType();
    info.index = GetAnnotationIndex();
    return info;
}

} // namespace KWB
} // namespace Corvanta
