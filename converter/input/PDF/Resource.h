#pragma once
// The named resources of a page or form XObject as the content interpreter
// asks for them: fonts, images and forms (made through the document's
// caches and kept here by name until ClearCache), colour spaces and
// graphics-state parameter dictionaries (looked up on every call).
//
// Without a resource dictionary every look-up answers empty. A font name
// that is missing or cannot be loaded is answered by the document's fallback
// font, not cached, so the next call tries again; a missing image or form
// is null. Names compare byte by byte; a null name is the empty name.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/Util/StringTypes.h"

#include <map>
#include <memory>

namespace Corvanta {
namespace VUD {
namespace PDF {

class Document;
class Font;
class Form;
class Image;

class Resource {
public:
    using Ptr = std::shared_ptr<Resource>;

    // ERR_WRONG_PARAM for a null document; `resources` may be empty.
    Resource(DOD::ADP::Dictionary_ResourcePtr resources, Document* document);
    virtual ~Resource() = default;

    // "DeviceRGB"/"RGB", "DeviceGray"/"G", "DeviceCMYK"/"CMYK"/"CalCMYK" and
    // "Pattern" give a new space of that family; other names the entry of
    // "ColorSpace", a new DeviceGray space when there is none.
    DOD::ADP::ColorSpacePtr GetObjectNamedColorSpace(const char* name);
    // ERR_UNKNOWN for a name "ExtGState" lacks.
    DOD::ADP::Dictionary_GraphicsStateParameterPtr GetObjectNamedExtGState(const char* name);
    std::shared_ptr<Font> GetObjectNamedFont(const char* name);
    std::shared_ptr<Image> GetObjectNamedImage(const char* name);
    std::shared_ptr<Form> GetObjectNamedForm(const char* name);
    void ClearCache();

    DOD::ADP::Dictionary_ResourcePtr GetDictionary() const { return m_Resources; }

private:
    Document* m_Document;
    DOD::ADP::Dictionary_ResourcePtr m_Resources;
    std::map<DOD::Std::String, std::shared_ptr<Font>> m_FontCache;
    std::map<DOD::Std::String, std::shared_ptr<Image>> m_ImageCache;
    // Held weakly: a form's resources may name the form itself, or a form
    // whose resources name it (a drawing loop, refused when drawn), and a
    // strong hold would keep both, and the document's core with them, past
    // the document. The document's own cache keeps the forms.
    std::map<DOD::Std::String, std::weak_ptr<Form>> m_FormCache;
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
