#pragma once
// The typed content-stream operator: one class per PDF operator, each
// checking its operands when it is built from a raw operator and writing
// them back with SaveSerialize.
//
// Every class carries a numeric type id fixed by the class; the ids go by
// tens, one decade per category, so the category tests below are range
// tests on the id. The concrete classes live in the headers included by
// "DOD/ADP/Content/Operators.h" (or each group's own header).

#include "DOD/COS/Content/Operator.h"
#include "DOD/Util/Matrix.h"
#include "DOD/Util/PDFVersion.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

enum OperatorTypeId : std::int32_t {
    OP_NULL = 0,
    OP_UNDOCUMENTED = 1,
    // graphics state
    OP_q = 10,
    OP_Q = 11,
    OP_cm = 12,
    OP_w = 13,
    OP_J = 14,
    OP_j = 15,
    OP_M = 16,
    OP_d = 17,
    OP_ri = 18,
    OP_i = 19,
    OP_gs = 20,
    // path construction
    OP_m = 30,
    OP_l = 31,
    OP_c = 32,
    OP_v = 33,
    OP_y = 34,
    OP_h = 35,
    OP_re = 36,
    // path painting ("F" is read as "f"; 43 is unused)
    OP_S = 40,
    OP_s = 41,
    OP_f = 42,
    OP_f_star = 44,
    OP_B = 45,
    OP_B_star = 46,
    OP_b = 47,
    OP_b_star = 48,
    OP_n = 49,
    // clipping
    OP_W = 50,
    OP_W_star = 51,
    // text object, state, positioning, showing
    OP_BT = 60,
    OP_ET = 61,
    OP_Tc = 70,
    OP_Tw = 71,
    OP_Tz = 72,
    OP_TL = 73,
    OP_Tf = 74,
    OP_Tr = 75,
    OP_Ts = 76,
    OP_Td = 80,
    OP_TD = 81,
    OP_Tm = 82,
    OP_T_star = 83,
    OP_Tj = 90,
    OP_SingleQuote = 91,
    OP_DoubleQuote = 92,
    OP_TJ = 93,
    // Type 3 glyphs
    OP_d0 = 100,
    OP_d1 = 101,
    // colour
    OP_CS = 110,
    OP_cs = 111,
    OP_SC = 112,
    OP_SCN = 113,
    OP_sc = 114,
    OP_scn = 115,
    OP_G = 116,
    OP_g = 117,
    OP_RG = 118,
    OP_rg = 119,
    OP_K = 120,
    OP_k = 121,
    OP_sh = 130,
    OP_BI_ID_EI = 140,
    OP_Do = 150,
    // marked content
    OP_MP = 160,
    OP_DP = 161,
    OP_BMC = 162,
    OP_BDC = 163,
    OP_EMC = 164,
    // compatibility sections
    OP_BX = 170,
    OP_EX = 171,
};

// The operator text a type id writes ("f" for OP_f, "BI ID EI" for the
// inline image); "" for OP_NULL, OP_UNDOCUMENTED and ids without a class.
const char* GetOperatorText(std::int32_t typeId);

class Operator {
public:
    using Ptr = std::unique_ptr<Operator>;

    virtual ~Operator() = default;

    // A page's typed operators are made together while its content loads
    // and mostly go together: their memory comes from the making thread's
    // slabs (DOD/Util/SlabStore.h) instead of one heap block each.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

    std::int32_t GetTypeId() const { return m_typeId; }

    // Replaces `out` by the raw form of this operator: its canonical name and
    // new operand objects. Writes no cached matrix.
    virtual void SaveSerialize(COS::Content::Operator& out) const = 0;

    bool IsGraphicsStateOperator() const { return InRange(OP_q, OP_cm); }
    bool IsPathConstructionOperator() const { return InRange(OP_m, OP_re); }
    bool IsPathPaintingOperator() const { return InRange(OP_S, OP_n); }
    bool IsClippingPathOperator() const { return InRange(OP_W, OP_W_star); }
    bool IsTextObjectOperator() const { return InRange(OP_BT, OP_ET); }
    bool IsTextStateOperator() const { return InRange(OP_Tc, OP_Ts); }
    bool IsTextPositioningOperator() const { return InRange(OP_Td, OP_T_star); }
    bool IsTextShowingOperator() const { return InRange(OP_Tj, OP_TJ); }
    bool IsType3FontOperator() const { return InRange(OP_d0, OP_d1); }
    // SC to k; CS and cs set a colour space, not a colour.
    bool IsColorOperator() const { return InRange(OP_SC, OP_k); }
    bool IsMarkedContentOperator() const { return InRange(OP_MP, OP_EMC); }
    bool IsCompatibilityOperator() const { return InRange(OP_BX, OP_EX); }
    bool IsImageShowingOperator() const { return m_typeId == OP_BI_ID_EI || m_typeId == OP_Do; }

    // True for the classes that keep the CTM in force where they run: the
    // painting operators, the text-showing operators, the inline image and Do.
    bool HasCTM() const { return HasCTM(m_typeId); }
    static bool HasCTM(std::int32_t typeId);
    // That CTM; null for the other classes.
    DecomposedMatrix* GetCTM();
    const DecomposedMatrix* GetCTM() const;

    // An independent copy of the same class. ERR_INCONSISTENCY (the id as
    // the extra value) for a type id without a class.
    Ptr Clone() const;

    // The typed operator of the class `op`'s name selects; a name without a
    // class gives Operator_Undocumented. The class's own check failures
    // (ERR_PDF_SYNTAX, ERR_PDF_UNSUPPORTED_FEATURE, ...) are thrown. Never null.
    static Ptr Create(const COS::Content::Operator& op, PDFVersion version, bool strict);

protected:
    explicit Operator(std::int32_t typeId) : m_typeId(typeId) {}
    Operator(const Operator&) = default;
    Operator& operator=(const Operator&) = default;

private:
    std::int32_t m_typeId;

    bool InRange(std::int32_t first, std::int32_t last) const { return m_typeId >= first && m_typeId <= last; }
};

// What the content editor leaves in place of an erased operator, so that
// positions in the list stay as they were. Writes nothing.
class Operator_Null : public Operator {
public:
    Operator_Null() : Operator(OP_NULL) {}
    void SaveSerialize(COS::Content::Operator& out) const override;
};

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
