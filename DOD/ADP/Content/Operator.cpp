/*
 * Turns raw content-stream operators into typed ones and gives back the text each type is written
 * with. One table of id, class and text drives three switches: text lookup, cloning and creation.
 * Create picks the class from the raw name and lets its constructor check the operands; after that
 * the numeric type id stands for the class, and Clone and GetCTM choose their static casts by it.
 * A new short operator therefore needs a row in the table, and one that keeps a matrix also needs
 * a place in both HasCTM and GetCTM.
 */
#include "DOD/Util/Error.h"

#include "DOD/ADP/Content/Operator.h"

#include "DOD/ADP/Content/ColorOperators.h"
#include "DOD/ADP/Content/GraphicsStateOperators.h"
#include "DOD/ADP/Content/MarkedContentOperators.h"
#include "DOD/ADP/Content/OperandReader.h"
#include "DOD/ADP/Content/Operator_BI_ID_EI.h"
#include "DOD/ADP/Content/PathOperators.h"
#include "DOD/ADP/Content/TextOperators.h"
#include "DOD/Util/SlabStore.h"

#include <cstring>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

// Every class with its type id and the text it is read from and written as.
// The inline image, whose text has more than three characters, and the old
// spelling "F" of "f" are handled apart.
#define CORVANTA_SHORT_OPERATORS(X)                                                                                    \
    X(OP_q, Operator_q, "q")                                                                                           \
    X(OP_Q, Operator_Q, "Q")                                                                                           \
    X(OP_cm, Operator_cm, "cm")                                                                                        \
    X(OP_w, Operator_w, "w")                                                                                           \
    X(OP_J, Operator_J, "J")                                                                                           \
    X(OP_j, Operator_j, "j")                                                                                           \
    X(OP_M, Operator_M, "M")                                                                                           \
    X(OP_d, Operator_d, "d")                                                                                           \
    X(OP_ri, Operator_ri, "ri")                                                                                        \
    X(OP_i, Operator_i, "i")                                                                                           \
    X(OP_gs, Operator_gs, "gs")                                                                                        \
    X(OP_m, Operator_m, "m")                                                                                           \
    X(OP_l, Operator_l, "l")                                                                                           \
    X(OP_c, Operator_c, "c")                                                                                           \
    X(OP_v, Operator_v, "v")                                                                                           \
    X(OP_y, Operator_y, "y")                                                                                           \
    X(OP_h, Operator_h, "h")                                                                                           \
    X(OP_re, Operator_re, "re")                                                                                        \
    X(OP_S, Operator_S, "S")                                                                                           \
    X(OP_s, Operator_s, "s")                                                                                           \
    X(OP_f, Operator_f, "f")                                                                                           \
    X(OP_f_star, Operator_f_star, "f*")                                                                                \
    X(OP_B, Operator_B, "B")                                                                                           \
    X(OP_B_star, Operator_B_star, "B*")                                                                                \
    X(OP_b, Operator_b, "b")                                                                                           \
    X(OP_b_star, Operator_b_star, "b*")                                                                                \
    X(OP_n, Operator_n, "n")                                                                                           \
    X(OP_W, Operator_W, "W")                                                                                           \
    X(OP_W_star, Operator_W_star, "W*")                                                                                \
    X(OP_BT, Operator_BT, "BT")                                                                                        \
    X(OP_ET, Operator_ET, "ET")                                                                                        \
    X(OP_Tc, Operator_Tc, "Tc")                                                                                        \
    X(OP_Tw, Operator_Tw, "Tw")                                                                                        \
    X(OP_Tz, Operator_Tz, "Tz")                                                                                        \
    X(OP_TL, Operator_TL, "TL")                                                                                        \
    X(OP_Tf, Operator_Tf, "Tf")                                                                                        \
    X(OP_Tr, Operator_Tr, "Tr")                                                                                        \
    X(OP_Ts, Operator_Ts, "Ts")                                                                                        \
    X(OP_Td, Operator_Td, "Td")                                                                                        \
    X(OP_TD, Operator_TD, "TD")                                                                                        \
    X(OP_Tm, Operator_Tm, "Tm")                                                                                        \
    X(OP_T_star, Operator_T_star, "T*")                                                                                \
    X(OP_Tj, Operator_Tj, "Tj")                                                                                        \
    X(OP_SingleQuote, Operator_SingleQuote, "'")                                                                       \
    X(OP_DoubleQuote, Operator_DoubleQuote, "\"")                                                                      \
    X(OP_TJ, Operator_TJ, "TJ")                                                                                        \
    X(OP_d0, Operator_d0, "d0")                                                                                        \
    X(OP_d1, Operator_d1, "d1")                                                                                        \
    X(OP_CS, Operator_CS, "CS")                                                                                        \
    X(OP_cs, Operator_cs, "cs")                                                                                        \
    X(OP_SC, Operator_SC, "SC")                                                                                        \
    X(OP_SCN, Operator_SCN, "SCN")                                                                                     \
    X(OP_sc, Operator_sc, "sc")                                                                                        \
    X(OP_scn, Operator_scn, "scn")                                                                                     \
    X(OP_G, Operator_G, "G")                                                                                           \
    X(OP_g, Operator_g, "g")                                                                                           \
    X(OP_RG, Operator_RG, "RG")                                                                                        \
    X(OP_rg, Operator_rg, "rg")                                                                                        \
    X(OP_K, Operator_K, "K")                                                                                           \
    X(OP_k, Operator_k, "k")                                                                                           \
    X(OP_sh, Operator_sh, "sh")                                                                                        \
    X(OP_Do, Operator_Do, "Do")                                                                                        \
    X(OP_MP, Operator_MP, "MP")                                                                                        \
    X(OP_DP, Operator_DP, "DP")                                                                                        \
    X(OP_BMC, Operator_BMC, "BMC")                                                                                     \
    X(OP_BDC, Operator_BDC, "BDC")                                                                                     \
    X(OP_EMC, Operator_EMC, "EMC")                                                                                     \
    X(OP_BX, Operator_BX, "BX")                                                                                        \
    X(OP_EX, Operator_EX, "EX")

namespace {

// An operator text of at most three bytes as one number, its length in the
// top byte, so that a name's class is found by one switch.
constexpr std::uint32_t Key(const char* text, std::size_t length)
{
    // The length keeps texts apart that differ only by trailing zero bytes: "q" gives 0x01710000,
    // while "q" followed by a zero byte gives 0x02710000. "cm" gives 0x02636D00.
    std::uint32_t key = static_cast<std::uint32_t>(length) << 24;
    for (std::size_t i = 0; i < length; ++i)
        key |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (16 - 8 * i);
    // The bytes pass through unsigned char above because a plain char of 0x80 or more may be
    // negative, and its sign bits would then overwrite the length and the other characters.
    return key;
}

// The form for literals, usable as a case label. N counts the terminating zero, so "BDC" has N = 4
// and a length of 3. A literal of four characters would shift by more than the width of the key,
// which is no constant expression, so such a row in the table fails to compile instead of matching
// wrongly.
template <std::size_t N>
constexpr std::uint32_t Key(const char (&text)[N])
{
    return Key(text, N - 1);
}

// Builds a T from the raw operator, so T's own checks run here and their errors pass straight
// through to the caller of Create. When the constructor throws, the language hands the block back
// through the class's operator delete, and nothing leaks.
template <class T>
Operator::Ptr Make(const COS::Content::Operator& op, PDFVersion version, bool strict)
{
    return Operator::Ptr(new T(op, version, strict));
}

// Copies through T's copy constructor, so the operand and version checks of the raw form are not
// run again. The cast is unchecked: `op` must really be a T, which Clone ensures by choosing T
// from the type id.
template <class T>
Operator::Ptr Copy(const Operator& op)
{
    return Operator::Ptr(new T(static_cast<const T&>(op)));
}

} // namespace

// Uses the same table as Create, so the text written for a short operator is one that Create maps
// back to the same class. The result points to constant text that the caller must not free.
const char* GetOperatorText(std::int32_t typeId)
{
    switch (typeId) {
#define CORVANTA_TEXT_CASE(id, cls, text)                                                                              \
    case id:                                                                                                           \
        return text;
        // Expands to one case per row. Two rows with the same id would be duplicate case labels
        // and stop the build, here and in Clone.
        CORVANTA_SHORT_OPERATORS(CORVANTA_TEXT_CASE)
#undef CORVANTA_TEXT_CASE
    case OP_BI_ID_EI:
        return COS::Content::kInlineImageName;
    default:
        return "";
    }
}

// Must accept exactly the ids for which GetCTM returns a matrix. The painting range runs from 40
// to 49 with a hole at 43, which OP_f + 1 cuts out: 43 passes both bounds, fails the third test
// and matches none of the other groups. The clipping operators, from 50 on, keep no matrix.
bool Operator::HasCTM(std::int32_t typeId)
{
    return (typeId >= OP_S && typeId <= OP_n && typeId != OP_f + 1) || (typeId >= OP_Tj && typeId <= OP_TJ) ||
           typeId == OP_BI_ID_EI || typeId == OP_Do;
}

// Under the address sanitizer every operator keeps a heap block of its own,
// so that a use after its end is seen.
#if defined(__SANITIZE_ADDRESS__)
#define CORVANTA_OPERATORS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test is nested rather than joined to the defined() check with &&, since a
// preprocessor without __has_feature could not parse the call even when the first half is false.
#define CORVANTA_OPERATORS_ON_HEAP 1
#endif
#endif

// Inherited by the typed classes, so `size` is that of the concrete class being built and differs
// from one to the next. It has to take the same branch as operator delete below, as a block from
// one allocator must not go back to the other.
void* Operator::operator new(std::size_t size)
{
#ifdef CORVANTA_OPERATORS_ON_HEAP
    return ::operator new(size);
#else
    return DOD::Util::SlabStore::Allocate(size);
#endif
}

// The virtual destructor makes this size right: deleting through an Operator pointer passes the
// size of the concrete class, the same one operator new was given. Without it, the slab store
// could be told the size of the base.
void Operator::operator delete(void* object, std::size_t size) noexcept
{
#ifdef CORVANTA_OPERATORS_ON_HEAP
    ::operator delete(object, size);
#else
    DOD::Util::SlabStore::Free(object, size);
#endif
}

// The cast to a const pointer selects the const overload; without it this function would call
// itself without end. Dropping const from the result is allowed because this object was reached
// through a non-const pointer.
DecomposedMatrix* Operator::GetCTM()
{
    return const_cast<DecomposedMatrix*>(static_cast<const Operator*>(this)->GetCTM());
}

const DecomposedMatrix* Operator::GetCTM() const
{
    // The returned pointer leads into this operator and is valid only as long as the operator
    // lives.
    switch (m_typeId) {
#define CORVANTA_PAINTING_CASE(id)                                                                                     \
    case id:                                                                                                           \
        return &static_cast<const PaintingOperator<id>*>(this)->ctm;
        // PaintingOperator is a separate type for each id, so there is no single cast that serves
        // them all and each id has to be spelled out.
        CORVANTA_PAINTING_CASE(OP_S)
        CORVANTA_PAINTING_CASE(OP_s)
        CORVANTA_PAINTING_CASE(OP_f)
        CORVANTA_PAINTING_CASE(OP_f_star)
        CORVANTA_PAINTING_CASE(OP_B)
        CORVANTA_PAINTING_CASE(OP_B_star)
        CORVANTA_PAINTING_CASE(OP_b)
        CORVANTA_PAINTING_CASE(OP_b_star)
        CORVANTA_PAINTING_CASE(OP_n)
#undef CORVANTA_PAINTING_CASE
    case OP_Tj:
    // The four showing operators share one base that is not a template, so one cast reaches the
    // matrix of each.
    case OP_SingleQuote:
    case OP_DoubleQuote:
    case OP_TJ:
        return &static_cast<const TextShowingOperator*>(this)->ctm;
    case OP_BI_ID_EI:
        return &static_cast<const Operator_BI_ID_EI*>(this)->ctm;
    case OP_Do:
        return &static_cast<const Operator_Do*>(this)->ctm;
    default:
        // Reached for the ids HasCTM refuses, so callers must test either HasCTM or the pointer
        // before using the matrix.
        return nullptr;
    }
}

// Selects the class by type id and copies the whole concrete object. A copy made through the base
// alone would lose the operands.
Operator::Ptr Operator::Clone() const
{
    switch (m_typeId) {
#define CORVANTA_CLONE_CASE(id, cls, text)                                                                             \
    case id:                                                                                                           \
        return Copy<cls>(*this);
        CORVANTA_SHORT_OPERATORS(CORVANTA_CLONE_CASE)
#undef CORVANTA_CLONE_CASE
    case OP_NULL:
        // The null and undocumented operators have no fixed text and so no row in the table; they
        // need cases of their own, as does the inline image.
        return Copy<Operator_Null>(*this);
    case OP_UNDOCUMENTED:
        return Copy<Operator_Undocumented>(*this);
    case OP_BI_ID_EI:
        return Copy<Operator_BI_ID_EI>(*this);
    default:
        // An id listed in the enum but given neither a row in the table nor a case here ends up in
        // this throw, so a forgotten entry shows at the first Clone.
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, m_typeId);
    }
}

// Short names go through the key switch, longer ones can only be the inline image, and whatever is
// left becomes undocumented. An unknown name is thus no error in itself. "cm" builds Operator_cm;
// an empty name has key 0, matches no case and falls through to the last line, as does a
// four-letter name.
Operator::Ptr Operator::Create(const COS::Content::Operator& op, PDFVersion version, bool strict)
{
    const std::string& name = op.name;
    if (name.size() <= 3) {
        // The size test above has to come first, because Key can pack no more than three bytes.
        switch (Key(name.data(), name.size())) {
#define CORVANTA_CREATE_CASE(id, cls, text)                                                                            \
    case Key(text):                                                                                                    \
        return Make<cls>(op, version, strict);
            // The labels are computed from the table's texts at compile time, so two rows with the
            // same text would not build.
            CORVANTA_SHORT_OPERATORS(CORVANTA_CREATE_CASE)
#undef CORVANTA_CREATE_CASE
        case Key("F"):
            // Both spellings give an object with the id OP_f, so an operator read as "F" is
            // written back as "f".
            return Make<Operator_f>(op, version, strict);
        default:
            break;
        }
    } else if (op.IsInlineImage()) {
        return Make<Operator_BI_ID_EI>(op, version, strict);
    }
    // Shared by short names that left the switch and by long names that are not an inline image.
    return Make<Operator_Undocumented>(op, version, strict);
}

void Operator_Null::SaveSerialize(COS::Content::Operator& out) const
{
    // Clears instead of leaving `out` alone, so that a raw operator reused by the caller does not
    // keep its earlier contents. Unlike the other classes, no name is set afterwards.
    out.Clear();
}

// Checks an operator that takes no operands. `function` and `line` come from the calling
// constructor, so that an error names it and not this helper. The second spelling is passed for
// OP_f only: there "f" and "F" are both accepted, while any other id accepts just its own text.
void CheckBareOperator(const COS::Content::Operator& op, std::int32_t typeId, const char* function, unsigned line)
{
    OperandReader r(op, function, line);
    r.Name(GetOperatorText(typeId), typeId == OP_f ? "F" : nullptr);
    r.Count(0);
}

void SaveBareOperator(COS::Content::Operator& out, std::int32_t typeId)
{
    // The temporary writer's constructor does all the work: it clears `out` and sets the name, and
    // no operand is added. The id must be one that has a text, or the name would be left empty.
    OperandWriter(out, GetOperatorText(typeId));
}

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
