#pragma once
// The per-class members of the page, from one template each.
//
// An annotation class T of subtype code C gets its seven page members
// declared in Page.h with CORVANTA_PAGE_ANNOTATION_FAMILY(T, List) and
// defined in one source file with
//   CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(T, List, C)
// and its maker in the annotation factory (AnnotationFactory.cpp). A class
// whose new annotations need more than the page's AddAnnotation gives (a
// line's coordinates, a polygon's empty vertex list) declares, next to the
// class,
//   void AnnotationAdded(T& annotation);
// which AddT calls on the new object; the default does nothing.
//
// A form-field class T gets AddT(name, rectangle) with
// CORVANTA_PAGE_FORM_FIELD(T) in Page.h and
// CORVANTA_PAGE_FORM_FIELD_DEFINE(T) in a source file: the name is checked
// against the form's names (ERR_WRONG_PARAM when taken) before T's creating
// constructor (core, page dictionary, name, rectangle) runs.

#include "DOD/DAL/Annotation.h"
#include "DOD/DAL/Page.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

// Called on every annotation a page's AddT has made; overloads for a class
// do what its new annotations need.
template <typename T> void AnnotationAdded(T&) {}

template <typename T> std::shared_ptr<T> Page::Wrap(const ADP::Dictionary_AnnotationPtr& annotation) const
{
    return std::make_shared<T>(annotation, m_Page, m_Core);
}

template <typename T> std::uint32_t Page::IndexOf(Subtype subtype, const std::shared_ptr<T>& annotation) const
{
    if (!annotation)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::vector<ADP::Dictionary_AnnotationPtr> list = EnumerateAnnotations(subtype);
    const auto* record = annotation->GetAnnotationDictionary().GetRef();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (record && list[i].GetRef() == record)
            return static_cast<std::uint32_t>(i);
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

template <typename T> std::vector<std::shared_ptr<T>> Page::ListOf(Subtype subtype) const
{
    std::vector<std::shared_ptr<T>> out;
    for (const ADP::Dictionary_AnnotationPtr& annotation : EnumerateAnnotations(subtype))
        if (annotation.IsIndirect())
            out.push_back(Wrap<T>(annotation));
    return out;
}

template <typename T> std::shared_ptr<T> Page::AddOf(Subtype subtype, const Util::U16String& name)
{
    std::shared_ptr<T> added = Wrap<T>(AddAnnotation(subtype, name));
    AnnotationAdded(*added);
    return added;
}

template <typename T> std::shared_ptr<T> Page::AddFieldOf(const Util::U16String& name, const RectangleDoubles& rect)
{
    CheckPage(CORVANTA_HERE);
    if (NameExists(name))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return std::make_shared<T>(m_Core, m_Page, name, rect);
}

#define CORVANTA_PAGE_ANNOTATION_FAMILY_DEFINE(T, LIST, CODE)                                                          \
    std::shared_ptr<T> Page::Get##T(std::uint32_t index) const                                                         \
    {                                                                                                                  \
        return Wrap<T>(GetAnnotation(CODE, index));                                                                    \
    }                                                                                                                  \
    std::shared_ptr<T> Page::Get##T(const Util::U16String& name) const                                                 \
    {                                                                                                                  \
        return Wrap<T>(GetAnnotation(CODE, name));                                                                     \
    }                                                                                                                  \
    std::uint32_t Page::Get##T##Index(const std::shared_ptr<T>& annotation) const                                      \
    {                                                                                                                  \
        return IndexOf(CODE, annotation);                                                                              \
    }                                                                                                                  \
    std::shared_ptr<T> Page::Add##T(const Util::U16String& name)                                                       \
    {                                                                                                                  \
        return AddOf<T>(CODE, name);                                                                                   \
    }                                                                                                                  \
    void Page::Remove##T(std::uint32_t index)                                                                          \
    {                                                                                                                  \
        RemoveAnnotation(CODE, index);                                                                                 \
    }                                                                                                                  \
    void Page::Remove##T(const Util::U16String& name)                                                                  \
    {                                                                                                                  \
        RemoveAnnotation(CODE, name);                                                                                  \
    }                                                                                                                  \
    std::vector<std::shared_ptr<T>> Page::LIST() const                                                                 \
    {                                                                                                                  \
        return ListOf<T>(CODE);                                                                                        \
    }

#define CORVANTA_PAGE_FORM_FIELD_DEFINE(T)                                                                             \
    std::shared_ptr<T> Page::Add##T(const Util::U16String& name, const RectangleDoubles& rect)                         \
    {                                                                                                                  \
        return AddFieldOf<T>(name, rect);                                                                              \
    }

#define CORVANTA_PAGE_FORM_FIELD_GROUP_DEFINE(T)                                                                       \
    std::shared_ptr<T> Page::Add##T(const std::shared_ptr<T>& other, const RectangleDoubles& rect)                     \
    {                                                                                                                  \
        CheckPage(CORVANTA_HERE);                                                                                      \
        return std::make_shared<T>(m_Core, m_Page, other, rect);                                                       \
    }

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
