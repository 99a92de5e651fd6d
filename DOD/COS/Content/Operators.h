#pragma once
// The operators of one content stream, read from and written to a byte
// stream without knowing what any operator means.
//
// Load hands every operator it parses to OnOperatorCreated; the base version
// appends it to `operators`. Derived classes override the hook to build their
// own model or to consume operators as they come, and write through
// WriteOperator. An inline image is one operator (see Operator.h) whose data
// bytes are kept exactly as the stream holds them, so a loaded and saved
// image is written back byte for byte.
//
// A list that is not strict reads damaged content tolerantly: a piece that
// cannot be parsed (a lone ">", a bad hex string, an unterminated array at
// the end, an inline image without its end) becomes one operator whose name
// is the piece's bytes, together with the operands pending before it, and
// reading goes on after it. Such an operator is written back as those bytes,
// so nothing of the page is lost. A strict list stops at the first fault.

#include "DOD/COS/Compression.h"
#include "DOD/COS/Content/Operator.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/Stream.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/PDFVersion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Content {

class Operators {
public:
    using OperatorList = std::vector<Operator>;

    // Handed to the writer as its strict flag; also decides how Load treats
    // damage (see above).
    const bool strict;
    const PDFVersion version;
    // In stream order; owners and derived classes edit it directly between
    // Load and Save.
    OperatorList operators;

    Operators(PDFVersion version, bool strict);
    Operators(const Operators&) = delete;
    Operators& operator=(const Operators&) = delete;

    // Called once per parsed operator, in stream order. The base version
    // appends an operator holding `op`'s name and operand objects and returns
    // true. `op` is Load's working object: Load clears it (dropping its
    // references) as soon as the hook returns true, so a hook that needs it
    // later copies it. Returning false ends Load after this operator.
    virtual bool OnOperatorCreated(Operator& op);

    virtual ~Operators();

    // Parses the whole stream and appends (through the hook) what it finds;
    // `operators` is not emptied first. Operands after the last operator are
    // dropped. ERR_WRONG_PARAM for an empty pointer. Failures of a strict
    // list: the reader's errors, ERR_PDF_SYNTAX for "BI" after operands or a
    // malformed inline-image dictionary, ERR_OBJECT_NOT_FOUND when the data
    // end inside it, ERR_PDF_STREAM_CORRUPTED when its "EI" is missing.
    // Operators handed to the hook before a failure stay.
    virtual void Load(IO::Stream::Ptr stream);

    // Writes every operator from position 0 of `stream` (not shortened:
    // callers hand over an empty stream) as one line of tokens, each followed
    // by one space. ERR_WRONG_PARAM for an empty pointer; the first error of
    // WriteOperator is thrown, leaving the bytes already written.
    virtual void Save(IO::Stream::Ptr stream);

    // Writes `op` at the writer's write position and returns the error
    // instead of throwing it: ERR_INCONSISTENCY for an empty operand slot,
    // ERR_WRONG_PARAM for an inline image without exactly a dictionary and a
    // string, ERR_PDF_SYNTAX for an image filter entry that is neither name
    // nor array, or the writer's error.
    static Error WriteOperator(const Operator& op, IO::Stream::Ptr& stream, ReaderWriter& writer);

    // --- Inline-image data (InlineImage.cpp) ---------------------------------

    // The filter EncodeOperatorInternal applies.
    enum FilterType {
        FILTER_ASCII_HEX = 0,
        FILTER_ASCII_85 = 1,
        FILTER_LZW = 2,
        FILTER_FLATE = 3,
        FILTER_RUN_LENGTH = 4,
        FILTER_CCITT_FAX = 5,
        FILTER_DCT = 6,
    };

    // Runs an inline image's data through its whole filter chain and drops
    // the filter and decode-parameter entries. False when there is nothing
    // to do (empty data, no filter). On failure the operator is unchanged.
    // ERR_OBJ_NOT_SUPPORTED_OPERATION for another operator, ERR_WRONG_PARAM
    // unless the operands are a dictionary and a string.
    bool DecodeOperator(Operator& op);
    // Compresses the raw samples of an image without a "Filter" entry under
    // the write settings, recording the filters under "F" and "DP". True
    // when a compression step (not only ASCII85) was applied.
    bool EncodeOperator(Operator& op, const Compression& compression);
    // Applies one filter to the data and puts it in front of the image's
    // filter chain. False only for empty data.
    bool EncodeOperatorInternal(Operator& op, FilterType filter, const Compression& compression, bool image,
                                std::uint32_t width, std::uint32_t height, std::uint8_t bitsPerComponent,
                                const std::string& colorSpace);

private:
    // While Load runs: how many operators the base hook makes room for when
    // it appends the first one.
    std::size_t m_expectedOperators = 0;
};

} // namespace Content
} // namespace COS
} // namespace DOD
} // namespace Corvanta
