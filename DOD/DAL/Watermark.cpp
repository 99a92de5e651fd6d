#include "DOD/DAL/Watermark.h"

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_FixedPrint.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Content.h"
#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Image.h"
#include "DOD/DAL/Page.h"
#include "DOD/Util/Error.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Corvanta {
namespace DOD {
namespace DAL {

using A = ADP::Dictionary_Annotation;

Watermark::Watermark(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : Annotation(std::move(annotation), std::move(page), std::move(core))
{
}

Watermark::~Watermark() = default;

double Watermark::GetOpacity() const
{
    CheckDictionary(CORVANTA_HERE);
    return 1.0;
}

void Watermark::SetOpacity(double)
{
    CheckDictionary(CORVANTA_HERE);
    throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
}

namespace {

// The resources of the /N form; empty without /AP, form or resources.
ADP::Dictionary_ResourcePtr FormResources(const ADP::Dictionary_AnnotationPtr& annotation)
{
    const ADP::Dictionary_AppearancePtr ap = annotation->m_AP;
    if (ap.IsEmpty())
        return ADP::Dictionary_ResourcePtr();
    const ADP::Stream_XObject_FormPtr form = ap->m_N;
    if (form.IsEmpty())
        return ADP::Dictionary_ResourcePtr();
    return form->resources;
}

// A truncated size of at least 1 that fits 32 bits; 0 for anything else.
std::uint32_t ImageSize(double value)
{
    if (!(value >= 1.0) || !(value < 4294967296.0))
        return 0;
    return static_cast<std::uint32_t>(std::trunc(value));
}

} // namespace

ADP::Stream_XObject_ImagePtr Watermark::FindImage() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_ResourcePtr resources = FormResources(m_Annotation);
    if (resources.IsEmpty())
        return ADP::Stream_XObject_ImagePtr();
    // The map is in byte order of the names: the first image is the one of
    // the smallest name.
    for (const auto& entry : resources->m_XObject.Entries1)
        if (!entry.second.IsEmpty())
            return entry.second;
    return ADP::Stream_XObject_ImagePtr();
}

void Watermark::GetImage(Std::String& data, double& width, double& height, BitsPerComponent& bits) const
{
    CheckDictionary(CORVANTA_HERE);
    const ADP::Stream_XObject_ImagePtr image = FindImage();
    if (image.IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(image);
    data = image->Data;
    width = image->width;
    height = image->height;
    bits = static_cast<BitsPerComponent>(image->bitsPerComponent);
}

void Watermark::SetImage(const Std::String& data, double width, double height, BitsPerComponent bits, ColorSpace space)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::ColorSpace::Type family = ADP::ColorSpace::TYPE_DEVICE_GRAY;
    std::uint64_t components = 1;
    switch (space) {
    case CS_SRGB:
        family = ADP::ColorSpace::TYPE_DEVICE_RGB;
        components = 3;
        break;
    case CS_ISO_COATED_V2:
        family = ADP::ColorSpace::TYPE_DEVICE_CMYK;
        components = 4;
        break;
    case CS_GRAY_GAMMA_2_2:
    case CS_ADOBE_RGB_1998:
    case CS_APPLE_RGB:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, space);
    default:
        break;
    }
    const std::uint32_t columns = ImageSize(width);
    const std::uint32_t rows = ImageSize(height);
    if (columns == 0 || rows == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (bits != BPC_1 && bits != BPC_2 && bits != BPC_4 && bits != BPC_8 && bits != BPC_16)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, bits);
    // At most 2^32 * 4 * 16 bits a row: 64-bit arithmetic cannot overflow,
    // and the row count is compared by division.
    const std::uint64_t rowBytes = (columns * components * static_cast<std::uint64_t>(bits) + 7) / 8;
    if (rows > data.size() / rowBytes)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);

    ADP::Stream_XObject_ImagePtr stream(new ADP::Stream_XObject_Image());
    stream->width = columns;
    stream->height = rows;
    stream->bitsPerComponent = static_cast<std::uint8_t>(bits);
    stream->colorSpace = ADP::ColorSpacePtr(new ADP::ColorSpace(family));
    stream->Data = data;
    m_Core->TypedDocument.AddNewObject(stream);
    const auto image = std::make_shared<Image>(m_Core, stream);

    // The drawing on the page comes first: when it fails, the appearance
    // names no image the page does not show.
    const std::shared_ptr<ContentEditor> editor = GetPage()->GetContentEditor();
    editor->AddImageTokenBack(image);

    ADP::Memory::AutoLockPtr pin(m_Annotation);
    MarkModified();
    if (m_Annotation->m_AP.IsEmpty())
        m_Annotation->m_AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    ADP::Dictionary_AppearancePtr ap = m_Annotation->m_AP;
    ADP::Memory::AutoLockPtr pinAp(ap);
    ADP::Stream_XObject_FormPtr form = ap->m_N;
    if (form.IsEmpty()) {
        ap.MarkModified();
        // Forms are streams, written as objects of their own.
        form = ADP::Stream_XObject_FormPtr(new ADP::Stream_XObject_Form());
        m_Core->TypedDocument.AddNewObject(form);
        ap->m_NStates.Reset(nullptr);
        ap->m_N = form;
    }
    ADP::Memory::AutoLockPtr pinForm(form);
    form.MarkModified();
    if (form->resources.IsEmpty())
        form->resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
    ADP::Dictionary_ResourcePtr resources = form->resources;
    resources.MarkModified();

    // A name new to the form's own resources, so that no image or other
    // resource the form already holds is replaced.
    Std::String name = "Im";
    editor->GetContent()->GenerateUniqueName(resources, name);
    resources->m_XObject.Entries1[name] = stream;
}

void Watermark::GetTranslationPercent(double& h, double& v) const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    if (m_Annotation->m_Subtype != A::SUBTYPE_WATERMARK)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    const ADP::Dictionary_FixedPrintPtr fixedPrint = m_Annotation->m_FixedPrint;
    if (fixedPrint.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    h = fixedPrint->m_H;
    v = fixedPrint->m_V;
}

void Watermark::SetTranslationPercent(const double& h, const double& v)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    if (m_Annotation->m_Subtype != A::SUBTYPE_WATERMARK)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    ADP::Dictionary_FixedPrintPtr fixedPrint = m_Annotation->m_FixedPrint;
    if (fixedPrint.IsEmpty()) {
        MarkModified();
        m_Annotation->m_FixedPrint = ADP::Dictionary_FixedPrintPtr(new ADP::Dictionary_FixedPrint());
        fixedPrint = m_Annotation->m_FixedPrint;
    } else if (fixedPrint.IsIndirect()) {
        fixedPrint.MarkModified();
    } else {
        MarkModified();
    }
    fixedPrint->m_H = h;
    fixedPrint->m_V = v;
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
