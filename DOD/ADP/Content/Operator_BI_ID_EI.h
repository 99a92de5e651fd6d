#pragma once
// The inline image, BI ... ID ... EI: its parameters as typed values and its
// samples decoded (the operator list runs the data through the image's
// filters before it builds this operator).
//
// An image loaded by the operator list remembers its operator as the stream
// held it. As long as its fields are unchanged the list writes that operator
// back as it was, data bytes and filters included, so an image that was not
// edited is never re-encoded.

#include "DOD/ADP/Content/InlineColorSpace.h"
#include "DOD/ADP/Content/Operator.h"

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
    // A device family or an Indexed colour space; null otherwise. Copies of
    // the operator share it.
    InlineColorSpace::Ptr colorSpace;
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
    // (ERR_PDF_OBJECT_DAMAGED).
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
    struct Recorded {
        std::shared_ptr<const COS::Content::Operator> stored;
        std::uint8_t bitsPerComponent;
        std::string colorSpaceName;
        InlineColorSpace::Ptr colorSpace;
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
