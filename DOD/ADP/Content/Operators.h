#pragma once
// The typed form of one content stream: a list of typed operators, each
// painting, text-showing, inline-image and XObject operator holding the CTM
// in force where it runs.
//
// Load reads the stream through the raw operator list, whose hook builds one
// typed operator per raw operator and tracks q, Q and cm as it goes. A list
// that is not strict reads tolerantly: an operator that fails its checks is
// kept as it came, as an Operator_Undocumented, and reading goes on. A
// strict list stops at the first failure, refuses operators without a class
// outside BX ... EX, and applies the version gates of the classes.
//
// Inline images are decoded through their filters when they are loaded.
// Save writes every operator back; an inline image that was not changed is
// written as the stream held it, filters and all, and a new or changed one
// from its fields, compressed under the list's write settings.

#include "DOD/ADP/Content/ColorOperators.h"
#include "DOD/ADP/Content/GraphicsStateOperators.h"
#include "DOD/ADP/Content/MarkedContentOperators.h"
#include "DOD/ADP/Content/Operator.h"
#include "DOD/ADP/Content/Operator_BI_ID_EI.h"
#include "DOD/ADP/Content/PathOperators.h"
#include "DOD/ADP/Content/TextOperators.h"
#include "DOD/COS/Compression.h"
#include "DOD/COS/Content/Operators.h"
#include "DOD/IO/Stream.h"
#include "DOD/Util/ChunkAllocator.h"
#include "DOD/Util/Matrix.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

class Operators : public COS::Content::Operators {
public:
    using Ptr = std::shared_ptr<Operators>;
    using ConstPtr = std::shared_ptr<const Operators>;
    // Owns every operator in it; an entry may be null. Editors insert,
    // erase and replace entries in place, putting an Operator_Null where
    // they erase one so that positions stay. The list's nodes come from its
    // own chunks (one node per operator of the page).
    using OperatorList = std::list<Operator*, DOD::Util::ChunkAllocator<Operator*>>;

    Operators(PDFVersion version, const COS::Compression& compression, bool strict);
    ~Operators() override;

    OperatorList& GetOperators() { return m_list; }
    const OperatorList& GetOperators() const { return m_list; }

    // Replaces the list by the operators of `stream`. Operators built before
    // a failure stay in the list.
    void Load(IO::Stream::Ptr stream) override;
    // Writes the list from position 0 of `stream` (not shortened: callers
    // hand over an empty stream); Operator_Null entries write nothing. A
    // failed write is thrown with ERR_INCONSISTENCY on top of its own
    // entries, the bytes before it staying in the stream.
    void Save(IO::Stream::Ptr stream) override;

    // Recomputes the CTM of the operator at `position` from the start of
    // the list (q, Q and cm before it); nothing for an operator without a
    // CTM. ERR_WRONG_PARAM at the end of the list.
    void CalcCTMCache(OperatorList::const_iterator position) const;

    // The raw list's hook: builds the typed operator and hands it on.
    bool OnOperatorCreated(COS::Content::Operator& raw) override;
    // Receives each new typed operator; by default appends it, taking
    // ownership, and returns true. Returning false ends Load.
    virtual bool OnOperatorCreated(Operator* op);

    // Open BX sections and the CTM after the last operator loaded.
    std::int32_t GetCompatibilityDepth() const { return m_depth; }
    const Matrix& GetCurrentCTM() const { return m_ctm; }
    const std::vector<Matrix>& GetSavedCTMs() const { return m_savedCTMs; }
    const COS::Compression& GetCompression() const { return m_compression; }

private:
    COS::Compression m_compression;
    std::int32_t m_depth = 0;
    Matrix m_ctm;
    std::vector<Matrix> m_savedCTMs;
    OperatorList m_list;

    void Clear();
    // The typed operator for `raw`, or in a tolerant list the operator
    // kept as it came when its checks fail.
    Operator::Ptr Build(COS::Content::Operator& raw);
    Operator::Ptr BuildInlineImage(COS::Content::Operator& raw);
    // Runs the image's data through its filters in place and drops the
    // filter entries; false when there was no filter.
    bool DecodeInlineImage(COS::Content::Operator& raw);
    // Compresses a new or changed image's samples for writing.
    void EncodeInlineImage(COS::Content::Operator& raw);
};

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
