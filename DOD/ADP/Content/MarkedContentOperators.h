#pragma once
// Marked content (MP, DP, BMC, BDC, EMC), compatibility sections (BX, EX)
// and Operator_Undocumented, which keeps any operator without a class of its
// own (and, in a tolerant list, any operator that failed its checks) exactly
// as it came, so that it survives a load and save.

#include "DOD/ADP/Content/BareOperator.h"
#include "DOD/ADP/Content/Operator.h"
#include "DOD/COS/ObjectPtr.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

// MP and BMC: a tag.
template <std::int32_t Id>
class MarkedContentTagOperator : public Operator {
public:
    std::string tag;

    MarkedContentTagOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_MP = MarkedContentTagOperator<OP_MP>;
using Operator_BMC = MarkedContentTagOperator<OP_BMC>;

// DP and BDC: a tag and a property list, given either inline (`properties`)
// or as the key of a Properties resource (`resourceName`); refused in
// strict mode before PDF 1.2. Inline properties are written back in
// ascending key order.
template <std::int32_t Id>
class MarkedContentPropertiesOperator : public Operator {
public:
    std::string tag;
    // Private deep copies of the inline dictionary's values.
    std::map<std::string, COS::ObjectPtr> properties;
    std::string resourceName;

    MarkedContentPropertiesOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    // Deep-copies the properties.
    MarkedContentPropertiesOperator(const MarkedContentPropertiesOperator& other);
    MarkedContentPropertiesOperator& operator=(const MarkedContentPropertiesOperator& other);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_DP = MarkedContentPropertiesOperator<OP_DP>;
using Operator_BDC = MarkedContentPropertiesOperator<OP_BDC>;

using Operator_EMC = BareOperator<OP_EMC>;
using Operator_BX = BareOperator<OP_BX>;
using Operator_EX = BareOperator<OP_EX>;

class Operator_Undocumented : public Operator {
public:
    // The raw operator's name; for damaged content the bytes of the piece.
    std::string name;
    // Private deep copies, in stream order.
    std::vector<COS::ObjectPtr> operands;

    // Takes any raw operator; checks nothing.
    Operator_Undocumented(const COS::Content::Operator& op, PDFVersion version = PDF_VERSION_1_7,
                          bool strict = false);
    // Takes over the raw operator's name and operand objects, which the
    // caller hands over and no longer uses.
    explicit Operator_Undocumented(COS::Content::Operator&& op);
    Operator_Undocumented(const Operator_Undocumented& other);
    Operator_Undocumented& operator=(const Operator_Undocumented& other);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

extern template class MarkedContentTagOperator<OP_MP>;
extern template class MarkedContentTagOperator<OP_BMC>;
extern template class MarkedContentPropertiesOperator<OP_DP>;
extern template class MarkedContentPropertiesOperator<OP_BDC>;

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
