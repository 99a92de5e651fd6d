#pragma once
// The inline image, BI ... ID ... EI: its parameters as typed values and its
// samples decoded (the operator list runs the data through the image's
// filters before it builds this operator).
//
// An image loaded by the operator list remembers its operator as the stream
// held it. As long as its fields are unchanged the list writes that operator
// back as it was, data bytes and filters included, so an image that was not
// edited is never re-encoded. An Indexed colour space is likewise written
// back as the array the stream gave (abbreviated names and all) while it
// is the space read from that array and holds what it held.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Content/Operator.h"
#include "DOD/COS/ObjectPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

class Operator_BI_ID_EI : public Operator {
public:
    std::uint8_t bitsPerComponent = 1;
    // The colour space given by a name that is not a device family (a
    // ColorSpace resource's key); empty otherwise.
    std::string colorSpaceName;
    // A device family or an Indexed colour space, built without a document;
    // empty otherwise. Copies of the operator share it.
    ColorSpace::Ptr colorSpace;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::vector<double> decode;
    bool imageMask = false;
    std::string intent;
    bool interpolate = false;
    // The samples, without any filter.
    std::string data;
    // The CTM where the image is drawn; the operator list fills it.
    DecomposedMatrix ctm;

    Operator_BI_ID_EI() : Operator(OP_BI_ID_EI) {}
    // Reads the image dictionary (full or abbreviated keys, the first entry
    // present winning) and the data of a decoded raw image. Filter entries
    // are dropped. Checks the kinds of the entries (ERR_PDF_SYNTAX), the
    // sizes (width and height from 0 to 2^31 - 1, bits per component 1, 2,
    // 4, 8 or 16: ERR_PDF_SYNTAX) and that the data hold the samples the
    // sizes ask for, where the colour space tells how many
    // (ERR_PDF_OBJECT_DAMAGED). The colour space's own refusals pass
    // through: an Indexed table shorter than its entries, for one, is
    // ERR_PDF_SYNTAX.
    Operator_BI_ID_EI(const COS::Content::Operator& op, PDFVersion version, bool strict);

    // Writes the fields: abbreviated keys ("Intent" in full), no filter, the
    // samples as they are. ERR_INCONSISTENCY for a colour space of a family
    // an inline image cannot hold.
    void SaveSerialize(COS::Content::Operator& out) const override;

    // Records `stored`, the image as its stream held it, for the fields as
    // they are now.
    void KeepStoredForm(std::shared_ptr<const COS::Content::Operator> stored);
    // That form while the fields are still those it was recorded for; null
    // once any field changed, or when none was recorded.
    const COS::Content::Operator* GetUnchangedStoredForm() const;

    // Bytes the samples take, from the sizes and the colour space; -1 when
    // the colour space does not tell the number of components.
    std::int64_t GetSampleBytes() const;

private:
    // A colour-space reference at one moment and the form it wrote then.
    // The space can be edited in place through any copy of the operator, so
    // the same reference alone does not mean the same space.
    struct ColorSpaceState {
        ColorSpace::Ptr space;
        // Null for an empty reference.
        COS::ConstObjectPtr form;

        static ColorSpaceState Of(const ColorSpace::Ptr& current);
        // `current` is the same reference and writes the same form; false
        // when its form cannot be written.
        bool Holds(const ColorSpace::Ptr& current) const;
    };
    // The Indexed array an image was read with, and the space built from it.
    struct ReadIndexed {
        ColorSpaceState state;
        COS::ConstObjectPtr array;
    };
    // Shared by copies: it never changes once read.
    std::shared_ptr<const ReadIndexed> m_readIndexed;

    struct Recorded {
        std::shared_ptr<const COS::Content::Operator> stored;
        std::uint8_t bitsPerComponent;
        std::string colorSpaceName;
        ColorSpaceState colorSpace;
        std::uint32_t height;
        std::uint32_t width;
        std::vector<double> decode;
        bool imageMask;
        std::string intent;
        bool interpolate;
        // The samples, unless they are the stored data themselves.
        std::string data;
        bool dataIsStored;
    };
    // Shared by copies: it never changes once recorded.
    std::shared_ptr<const Recorded> m_recorded;
};

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
