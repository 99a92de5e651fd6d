#include "DOD/Util/Error.h"

#include "DOD/ADP/Content/Operators.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"

#include <new>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

namespace {

// Failures that come from the content itself; a tolerant list keeps the
// operator as it came and goes on. Anything else (memory, an uninitialised
// library, input/output) ends loading.
bool IsDamage(const Error& e)
{
    switch (e.Code()) {
    case ERR_PDF_SYNTAX:
    case ERR_PDF_STRUCTURE:
    case ERR_PDF_OBJECT_DAMAGED:
    case ERR_PDF_STREAM_CORRUPTED:
    case ERR_PDF_UNSUPPORTED_FEATURE:
    case ERR_WRONG_FORMAT:
    case ERR_WRONG_PARAM:
    case ERR_OUT_OF_RANGE:
    case ERR_INCONSISTENCY:
    case ERR_OBJECT_NOT_FOUND:
    case ERR_NOT_IMPLEMENTED:
        return true;
    default:
        return false;
    }
}

// q, Q and cm as they change the CTM; a Q without its q changes nothing.
void TrackCTM(const Operator& op, Matrix& ctm, std::vector<Matrix>& saved)
{
    switch (op.GetTypeId()) {
    case OP_q:
        saved.push_back(ctm);
        break;
    case OP_Q:
        if (!saved.empty()) {
            ctm = saved.back();
            saved.pop_back();
        }
        break;
    case OP_cm:
        ctm.Premultiply(static_cast<const Operator_cm&>(op).matrix);
        break;
    default:
        break;
    }
}

bool HasFilter(const COS::Content::Operator& image)
{
    if (image.operands.size() != 2 || !image.operands[0] || !image.operands[1] || image.operands[1]->value.empty())
        return false;
    return static_cast<bool>(image.operands[0]->dictionary.GetAny("F", "Filter"));
}

} // namespace

Operators::Operators(PDFVersion version_, const COS::Compression& compression, bool strict_)
    : COS::Content::Operators(version_, strict_), m_compression(compression)
{
}

Operators::~Operators()
{
    Clear();
}

void Operators::Clear()
{
    for (Operator* op : m_list)
        delete op;
    m_list.clear();
    m_savedCTMs.clear();
    m_ctm.MakeIdentity();
    m_depth = 0;
}

void Operators::Load(IO::Stream::Ptr stream)
{
    Clear();
    COS::Content::Operators::Load(std::move(stream));
}

Operator::Ptr Operators::Build(COS::Content::Operator& raw)
{
    try {
        return Operator::Create(raw, version, strict);
    } catch (const Error& e) {
        if (strict || !IsDamage(e))
            throw;
    }
    return Operator::Ptr(new Operator_Undocumented(std::move(raw)));
}

Operator::Ptr Operators::BuildInlineImage(COS::Content::Operator& raw)
{
    // The image as the stream holds it; the loader drops its own references
    // to these objects once the hook returns.
    auto stored = std::make_shared<COS::Content::Operator>();
    stored->name = raw.name;
    stored->operands = raw.operands;
    try {
        std::unique_ptr<Operator_BI_ID_EI> image;
        if (HasFilter(*stored)) {
            COS::Content::Operator decoded(*stored);
            // A failure of the image's filters is the data's own damage,
            // whatever code the filter gives it (a format it cannot read,
            // sizes beyond the output cap, a codec that refuses the data):
            // a tolerant list keeps the image as it came, to be written back
            // byte for byte.
            try {
                DecodeInlineImage(decoded);
            } catch (const Error&) {
                if (strict)
                    throw;
                return Operator::Ptr(new Operator_Undocumented(std::move(raw)));
            }
            image.reset(new Operator_BI_ID_EI(decoded, version, strict));
        } else {
            image.reset(new Operator_BI_ID_EI(*stored, version, strict));
        }
        image->KeepStoredForm(std::move(stored));
        return image;
    } catch (const Error& e) {
        if (strict || !IsDamage(e))
            throw;
    }
    return Operator::Ptr(new Operator_Undocumented(std::move(raw)));
}

bool Operators::DecodeInlineImage(COS::Content::Operator& raw)
{
    return DecodeOperator(raw);
}

void Operators::EncodeInlineImage(COS::Content::Operator& raw)
{
    EncodeOperator(raw, m_compression);
}

bool Operators::OnOperatorCreated(COS::Content::Operator& raw)
{
    // BX and EX by their two letters: this runs once per operator.
    const std::string& name = raw.name;
    const bool compatibility = name.size() == 2 && name[1] == 'X';
    const int depthChange = compatibility && name[0] == 'B' ? 1 : compatibility && name[0] == 'E' ? -1 : 0;
    Operator::Ptr op = raw.IsInlineImage() ? BuildInlineImage(raw) : Build(raw);

    if (depthChange > 0)
        ++m_depth;
    else if (depthChange < 0 && m_depth > 0)
        --m_depth;

    if (op->GetTypeId() == OP_UNDOCUMENTED && m_depth == 0 && strict)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    TrackCTM(*op, m_ctm, m_savedCTMs);
    if (DecomposedMatrix* ctm = op->GetCTM())
        *ctm = m_ctm;
    return OnOperatorCreated(op.release());
}

bool Operators::OnOperatorCreated(Operator* op)
{
    Operator::Ptr owned(op);
    m_list.push_back(op);
    owned.release();
    return true;
}

void Operators::Save(IO::Stream::Ptr stream)
{
    if (!stream)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    COS::ReaderWriter writer(stream, nullptr, version, true);
    writer.SetWritePos(0);
    COS::Content::Operator raw;
    for (const Operator* op : m_list) {
        if (!op)
            continue;
        const COS::Content::Operator* out = &raw;
        switch (op->GetTypeId()) {
        case OP_BI_ID_EI:
            out = static_cast<const Operator_BI_ID_EI*>(op)->GetUnchangedStoredForm();
            if (!out) {
                op->SaveSerialize(raw);
                EncodeInlineImage(raw);
                out = &raw;
            }
            break;
        case OP_UNDOCUMENTED: {
            // Written straight from its own objects: the writer only reads.
            const auto* kept = static_cast<const Operator_Undocumented*>(op);
            raw.name = kept->name;
            raw.operands = kept->operands;
            break;
        }
        default:
            op->SaveSerialize(raw);
            break;
        }
        if (out->name.empty())
            continue;
        Error error = WriteOperator(*out, stream, writer);
        raw.Clear();
        if (error.Failed()) {
            error.Push(ERR_INCONSISTENCY);
            throw error;
        }
    }
}

void Operators::CalcCTMCache(OperatorList::const_iterator position) const
{
    if (position == m_list.end())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Operator* target = *position;
    DecomposedMatrix* field = target ? target->GetCTM() : nullptr;
    if (!field)
        return;
    Matrix ctm;
    std::vector<Matrix> saved;
    for (auto it = m_list.begin(); it != position; ++it)
        if (*it)
            TrackCTM(**it, ctm, saved);
    *field = ctm;
}

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
