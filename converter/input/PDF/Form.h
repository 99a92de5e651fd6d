#pragma once
// A form XObject ready for interpretation: its content operators (loaded at
// construction and held), its matrix, its bounding box and the resource
// object over its own "Resources" (none when it has none: its content then
// uses the resources of whatever draws it).

#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Content.h"
#include "DOD/DAL/Core.h"

#include <memory>

namespace Corvanta {
namespace VUD {
namespace PDF {

class Document;
class Resource;

class Form {
public:
    using Ptr = std::shared_ptr<Form>;

    // ERR_WRONG_PARAM for a null document or an empty stream; ERR_UNKNOWN
    // for a form with "Ref", "Metadata" and "PieceInfo" at once.
    Form(Document* document, DOD::ADP::Stream_XObject_FormPtr form);
    // Drops the content and lets the core release contents nobody holds.
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // A new resource object over the form's own "Resources" (none stays none).
    void ResetResources(Document* document);

    DOD::ADP::Stream_XObject_FormPtr GetStream() const { return m_Form; }
    // The document's caches find the form by this.
    const DOD::ADP::Stream_XObject_FormPtr& GetKey() const { return m_Form; }
    DOD::DAL::Content::Ptr GetContent() const { return m_Content; }
    std::shared_ptr<Resource> GetResources() const { return m_Resources; }
    // a, b, c, d, e, f.
    const double* GetMatrix() const { return m_Matrix; }
    // The "BBox" as left, bottom, right, top in form space, or null when the
    // form has none that encloses an area (what it draws is then left
    // unclipped).
    const double* GetBBox() const { return m_HasBBox ? m_BBox : nullptr; }

private:
    DOD::DAL::Core::Ptr m_Core;
    DOD::ADP::Stream_XObject_FormPtr m_Form;
    DOD::DAL::Content::Ptr m_Content;
    std::shared_ptr<Resource> m_Resources;
    double m_Matrix[6] = {1, 0, 0, 1, 0, 0};
    double m_BBox[4] = {0, 0, 0, 0};
    bool m_HasBBox = false;
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
