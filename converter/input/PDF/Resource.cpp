/*
 * Turns resource names into objects for one resource dictionary. Fonts, images and forms take the
 * same route: the cache by name, then the dictionary entry, then the document's loader, and a
 * non-null result is stored under the name. Colour spaces and graphics states skip the caches and
 * are read from the dictionary. A dictionary pin covers just the look-up, so the document's
 * loaders run after it is gone.
 */
#include "converter/input/PDF/Resource.h"

#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Font.h"
#include "converter/input/PDF/Form.h"
#include "converter/input/PDF/Image.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"

#include <cstring>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace ADP = DOD::ADP;

namespace {

// A null name becomes an ordinary key here, so the look-ups need no null test of their own.
DOD::Std::String NameOf(const char* name)
{
    return name ? DOD::Std::String(name) : DOD::Std::String();
}

// Allocates on every call, so two look-ups of "RGB" give two separate objects.
ADP::ColorSpacePtr NewSpace(ADP::ColorSpace::Type type)
{
    return ADP::ColorSpacePtr(new ADP::ColorSpace(type));
}

} // namespace

Resource::Resource(ADP::Dictionary_ResourcePtr resources, Document* document)
    : m_Document(document), m_Resources(std::move(resources))
{
    // The font, image and form look-ups use m_Document without testing it again. The pointer is
    // not owned, so the document must outlive this object.
    if (!document)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

ADP::ColorSpacePtr Resource::GetObjectNamedColorSpace(const char* name)
{
    // Tested before the fixed names: without a dictionary even "DeviceRGB" gives an empty pointer.
    if (m_Resources.IsEmpty())
        return ADP::ColorSpacePtr();
    const DOD::Std::String key = NameOf(name);
    // The fixed names are compared before the dictionary is read, so an entry of "ColorSpace" that
    // is itself called "RGB" or "G" is not consulted.
    if (key == "DeviceRGB" || key == "RGB")
        return NewSpace(ADP::ColorSpace::TYPE_DEVICE_RGB);
    if (key == "DeviceGray" || key == "G")
        return NewSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY);
    if (key == "DeviceCMYK" || key == "CMYK" || key == "CalCMYK")
        return NewSpace(ADP::ColorSpace::TYPE_DEVICE_CMYK);
    if (key == "Pattern")
        return NewSpace(ADP::ColorSpace::TYPE_PATTERN);
    // Declared before the reference and the iterator into the dictionary, so it is released after
    // both.
    ADP::Memory::AutoLockPtr pin(m_Resources);
    const auto& spaces = m_Resources->m_ColorSpace.Entries;
    const auto found = spaces.find(key);
    // An entry that exists but is empty is treated like a missing one and ends in the gray space
    // below.
    if (found != spaces.end() && !found->second.IsEmpty())
        return found->second;
    return NewSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY);
}

ADP::Dictionary_GraphicsStateParameterPtr Resource::GetObjectNamedExtGState(const char* name)
{
    if (m_Resources.IsEmpty())
        return ADP::Dictionary_GraphicsStateParameterPtr();
    ADP::Memory::AutoLockPtr pin(m_Resources);
    const auto& states = m_Resources->m_ExtGState.Entries;
    const auto found = states.find(NameOf(name));
    // Unlike a colour space, a missing state has no substitute. An entry that is present but empty
    // is returned as it is.
    if (found == states.end())
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    return found->second;
}

std::shared_ptr<Font> Resource::GetObjectNamedFont(const char* name)
{
    if (m_Resources.IsEmpty())
        return nullptr;
    const DOD::Std::String key = NameOf(name);
    const auto cached = m_FontCache.find(key);
    if (cached != m_FontCache.end())
        return cached->second;
    // Filled inside the block below so that the entry outlives the pin.
    ADP::Dictionary_FontPtr dictionary;
    {
        ADP::Memory::AutoLockPtr pin(m_Resources);
        const auto& fonts = m_Resources->m_Font.Entries;
        const auto found = fonts.find(key);
        if (found != fonts.end())
            dictionary = found->second;
    }
    if (!dictionary.IsEmpty()) {
        // A null font leaves the branch without being cached and without a skipped item recorded
        // here, and the fallback at the end answers.
        std::shared_ptr<Font> font = m_Document->LoadFont(dictionary);
        if (font) {
            m_FontCache[key] = font;
            return font;
        }
    } else if (m_Document->GetCore()) {
        // An entry of this name that named an object the file does not hold
        // (one cut off with the file's end) was dropped when it was read:
        // the font is recorded as left out. A name that no entry had is
        // none of the file's fonts, and is not.
        const DOD::COS::ObjectNumber missing = m_Document->GetCore()->TypedDocument.GetDroppedReference(key);
        if (missing != 0)
            m_Document->Skipped.Add(0, "font", static_cast<std::uint32_t>(missing), DOD::ERR_OBJECT_NOT_FOUND, true);
    }
    return m_Document->GetDefaultFont();
}

std::shared_ptr<Image> Resource::GetObjectNamedImage(const char* name)
{
    if (m_Resources.IsEmpty())
        return nullptr;
    const DOD::Std::String key = NameOf(name);
    const auto cached = m_ImageCache.find(key);
    if (cached != m_ImageCache.end())
        return cached->second;
    ADP::Stream_XObject_ImagePtr stream;
    {
        ADP::Memory::AutoLockPtr pin(m_Resources);
        const auto& images = m_Resources->m_XObject.Entries1;
        const auto found = images.find(key);
        if (found != images.end())
            stream = found->second;
    }
    // Also called when no entry was found, with `stream` still empty. A null result is not cached,
    // so the next call asks the document again.
    std::shared_ptr<Image> image = m_Document->LoadImage(stream);
    if (image)
        m_ImageCache[key] = image;
    return image;
}

std::shared_ptr<Form> Resource::GetObjectNamedForm(const char* name)
{
    if (m_Resources.IsEmpty())
        return nullptr;
    const DOD::Std::String key = NameOf(name);
    const auto cached = m_FormCache.find(key);
    // The lock fails once the last owner has let the form go. The look-up then goes on as if
    // nothing were cached, and a newly loaded form replaces the expired entry.
    if (cached != m_FormCache.end())
        if (std::shared_ptr<Form> form = cached->second.lock())
            return form;
    ADP::Stream_XObject_FormPtr stream;
    {
        ADP::Memory::AutoLockPtr pin(m_Resources);
        const auto& forms = m_Resources->m_XObject.Entries3;
        const auto found = forms.find(key);
        if (found != forms.end())
            stream = found->second;
    }
    std::shared_ptr<Form> form = m_Document->LoadForm(stream);
    if (form)
        m_FormCache[key] = form;
    return form;
}

void Resource::ClearCache()
{
    // Fonts and images still held by callers stay valid, since this drops only the cache's share.
    // The form cache owns nothing, so clearing it destroys no form.
    m_FontCache.clear();
    m_ImageCache.clear();
    m_FormCache.clear();
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
