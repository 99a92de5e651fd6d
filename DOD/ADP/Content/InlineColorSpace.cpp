/*
 * Reduces a raw colour space object to a type tag, plus a kept array when the space is Indexed,
 * and rebuilds a raw object from these on saving. The constructors admit only the three device
 * families and Indexed, and the other methods rely on that.
 */
#include "DOD/Util/Error.h"

#include "DOD/ADP/Content/InlineColorSpace.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

namespace {

// The device family a name gives; false for another name.
bool DeviceFamily(const std::string& name, InlineColorSpace::Type& type)
{
    // On no match the type is left untouched, so the caller can go on to test for Indexed.
    if (COS::IsCSNameDeviceGray(name, true))
        type = InlineColorSpace::DeviceGray;
    else if (COS::IsCSNameDeviceRGB(name, true))
        type = InlineColorSpace::DeviceRGB;
    else if (COS::IsCSNameDeviceCMYK(name, true))
        type = InlineColorSpace::DeviceCMYK;
    else
        return false;
    return true;
}

} // namespace

InlineColorSpace::InlineColorSpace(const COS::ConstObjectPtr& object) : m_type(DeviceGray)
{
    // A null pointer is the caller's mistake and gets ERR_WRONG_PARAM; unsuitable content gets
    // ERR_PDF_SYNTAX.
    if (!object)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (object->type == COS::OBJ_NAME) {
        if (!DeviceFamily(object->value, m_type))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        return;
    }
    if (object->type != COS::OBJ_ARRAY || object->array.Empty() || !object->array[0] ||
        object->array[0]->type != COS::OBJ_NAME)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const COS::Array& array = object->array;
    // Later elements are ignored, and the array form is not remembered: [/DeviceRGB] is saved as
    // the plain name DeviceRGB.
    if (DeviceFamily(array[0]->value, m_type))
        return;
    if (COS::IsCSNameIndexed(array[0]->value, true) && array.Size() >= 4) {
        m_type = Indexed;
        // Makes an object of its own instead of holding the caller's pointer.
        m_indexed = std::make_shared<const COS::Object>(*object);
        return;
    }
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

InlineColorSpace::InlineColorSpace(Type deviceFamily) : m_type(deviceFamily)
{
    // Indexed is refused here because there would be no array for SaveSerialize to copy.
    if (deviceFamily != DeviceGray && deviceFamily != DeviceRGB && deviceFamily != DeviceCMYK)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

unsigned InlineColorSpace::GetComponents() const
{
    switch (m_type) {
    case DeviceRGB:
    case CalRGB:
    case Lab:
        return 3;
    case DeviceCMYK:
        return 4;
    // An Indexed sample is a single palette index, whatever the base space, so it counts as one
    // component.
    default:
        return 1;
    }
}

COS::ObjectPtr InlineColorSpace::SaveSerialize() const
{
    switch (m_type) {
    case DeviceGray:
        return std::make_shared<COS::Object>("DeviceGray", true);
    case DeviceRGB:
        return std::make_shared<COS::Object>("DeviceRGB", true);
    case DeviceCMYK:
        return std::make_shared<COS::Object>("DeviceCMYK", true);
    // Only Indexed arrives here, and its constructor path has set m_indexed, so the dereference
    // holds.
    default:
        return std::make_shared<COS::Object>(*m_indexed);
    }
}

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
