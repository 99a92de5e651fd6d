#pragma once
// The colour space of an inline image: a device family or an Indexed array,
// the only kinds an inline image can name directly. Built from the raw
// object without a document; shared, unchanged, by copies of the image.
//
// The family numbering is that of the typed colour spaces, which will take
// this class's place once they can be built without a document.

#include "DOD/COS/ObjectPtr.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

class InlineColorSpace {
public:
    using Ptr = std::shared_ptr<const InlineColorSpace>;

    enum Type {
        DeviceGray = 0,
        DeviceRGB = 1,
        DeviceCMYK = 2,
        CalGray = 3,
        CalRGB = 4,
        Lab = 5,
        ICCBased = 6,
        Indexed = 7,
        Pattern = 8,
        Separation = 9,
        DeviceN = 10,
    };

    // A device name (DeviceGray or G, DeviceRGB or RGB, DeviceCMYK, CMYK or
    // CalCMYK), an array whose first element is one, or an Indexed array
    // (/Indexed or /I) of at least four elements. Anything else:
    // ERR_PDF_SYNTAX.
    explicit InlineColorSpace(const COS::ConstObjectPtr& object);
    // A device family; ERR_WRONG_PARAM for another.
    explicit InlineColorSpace(Type deviceFamily);

    Type GetType() const { return m_type; }
    // Colour components per sample: 1 for gray and Indexed, 3, 4.
    unsigned GetComponents() const;
    // A new raw object: the family's name, or a copy of the Indexed array.
    COS::ObjectPtr SaveSerialize() const;

private:
    Type m_type;
    // The Indexed array; null for a device family.
    COS::ConstObjectPtr m_indexed;
};

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
