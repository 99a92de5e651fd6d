#include "DOD/DAL/ContentEditor.h"

#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

using namespace ADP::Content;
using OpIt = Content::OperatorList::iterator;

ContentEditor::ContentEditor(Core::Ptr core, Content::Ptr content)
    : m_core(std::move(core)), m_content(std::move(content))
{
    if (!m_core || !m_content)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

ContentEditor::~ContentEditor()
{
    m_content.reset();
    try {
        m_core->ReleaseUnrefContent();
    } catch (...) {
        // A content that cannot be written stays cached.
    }
}

std::vector<OpIt> ContentEditor::Collect(Kind kind) const
{
    std::vector<OpIt> found;
    Content::OperatorList& list = m_content->GetOperatorList();
    const ADP::Dictionary_ResourcePtr resources =
        kind == IMAGE ? m_content->GetResources() : ADP::Dictionary_ResourcePtr();
    for (OpIt it = list.begin(); it != list.end(); ++it) {
        const Operator* op = *it;
        if (!op)
            continue;
        bool take = false;
        switch (kind) {
        case TEXT:
            take = op->IsTextShowingOperator();
            break;
        case VECTOR:
            take = op->IsPathPaintingOperator();
            break;
        case IMAGE:
            if (op->GetTypeId() == OP_BI_ID_EI)
                take = true;
            else if (op->GetTypeId() == OP_Do && !resources.IsEmpty())
                take = resources->m_XObject.Entries1.count(static_cast<const Operator_Do*>(op)->name) != 0;
            break;
        }
        if (take)
            found.push_back(it);
    }
    return found;
}

OpIt ContentEditor::Find(Kind kind, std::uint32_t index) const
{
    const std::vector<OpIt> all = Collect(kind);
    if (index >= all.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    return all[index];
}

std::uint32_t ContentEditor::GetNumberOfTextTokens() const
{
    return static_cast<std::uint32_t>(Collect(TEXT).size());
}
std::uint32_t ContentEditor::GetNumberOfVectorTokens() const
{
    return static_cast<std::uint32_t>(Collect(VECTOR).size());
}
std::uint32_t ContentEditor::GetNumberOfImageTokens() const
{
    return static_cast<std::uint32_t>(Collect(IMAGE).size());
}

TextToken::Ptr ContentEditor::GetTextToken(std::uint32_t index) const
{
    return std::make_shared<TextToken>(m_core, m_content, Find(TEXT, index));
}
VectorToken::Ptr ContentEditor::GetVectorToken(std::uint32_t index) const
{
    return std::make_shared<VectorToken>(m_core, m_content, Find(VECTOR, index));
}
ImageToken::Ptr ContentEditor::GetImageToken(std::uint32_t index) const
{
    return std::make_shared<ImageToken>(m_core, m_content, Find(IMAGE, index));
}

namespace {

template <typename T, typename Keep>
void Gather(const Core::Ptr& core, const Content::Ptr& content, const std::vector<OpIt>& keys,
            std::vector<std::shared_ptr<T>>& out, Keep keep)
{
    out.clear();
    for (const OpIt& key : keys) {
        auto token = std::make_shared<T>(core, content, key);
        if (keep(*token))
            out.push_back(std::move(token));
    }
}

} // namespace

void ContentEditor::GetAllTokens(double x, double y, std::vector<TextToken::Ptr>& texts,
                                 std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images) const
{
    const auto hit = [x, y](const Token& token) { return token.IsInside(x, y); };
    Gather(m_core, m_content, Collect(TEXT), texts, hit);
    Gather(m_core, m_content, Collect(VECTOR), vectors, hit);
    Gather(m_core, m_content, Collect(IMAGE), images, hit);
}

void ContentEditor::GetAllTokens(const Point& lowerLeft, const Point& upperRight, std::vector<TextToken::Ptr>& texts,
                                 std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images) const
{
    const auto within = [&](const Token& token) {
        RectangleDoubles r;
        token.GetBoundingRectangle(r);
        return r.x1 > lowerLeft.x && r.y1 > lowerLeft.y && r.x2 < upperRight.x && r.y2 < upperRight.y;
    };
    Gather(m_core, m_content, Collect(TEXT), texts, within);
    Gather(m_core, m_content, Collect(VECTOR), vectors, within);
    Gather(m_core, m_content, Collect(IMAGE), images, within);
}

void ContentEditor::DeleteTextToken(std::uint32_t index)
{
    const OpIt key = Find(TEXT, index);
    TextToken token(m_core, m_content, key);
    token.ExcludeOpFromLinePar(false);
    if ((*key)->GetTypeId() == OP_DoubleQuote) {
        const auto& dq = static_cast<const Operator_DoubleQuote&>(**key);
        m_content->InsertOperator(key, new Operator_Tw(dq.wordSpacing));
        m_content->InsertOperator(key, new Operator_Tc(dq.charSpacing));
    }
    m_content->EraseOperator(key);
}

VectorToken::Ptr ContentEditor::AddVectorToken(std::uint32_t index)
{
    const std::vector<OpIt> keys = Collect(VECTOR);
    OpIt at = m_content->GetOperatorList().end();
    if (index < keys.size())
        at = VectorToken(m_core, m_content, keys[index]).GetTokenFirstOp();
    m_content->InsertOperator(at, new Operator_m(0, 0));
    m_content->InsertOperator(at, new Operator_S());
    auto token = std::make_shared<VectorToken>(m_core, m_content, std::prev(at));
    token->ResetPropertiesToDefaults();
    return token;
}

VectorToken::Ptr ContentEditor::AddVectorTokenBack()
{
    return AddVectorToken(GetNumberOfVectorTokens());
}

void ContentEditor::DeleteVectorToken(std::uint32_t index)
{
    DeleteToken(std::make_shared<VectorToken>(m_core, m_content, Find(VECTOR, index)));
}

ImageToken::Ptr ContentEditor::AddImageToken(std::uint32_t index, Image::ConstPtr image)
{
    if (!image)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::vector<OpIt> keys = Collect(IMAGE);
    const OpIt at = index < keys.size() ? keys[index] : m_content->GetOperatorList().end();
    // A name not yet chosen; SetImage enters the image and names it.
    m_content->InsertOperator(at, new Operator_Do("00stub00"));
    auto token = std::make_shared<ImageToken>(m_core, m_content, std::prev(at));
    token->ResetPropertiesToDefaults();
    token->SetImage(image);
    return token;
}

ImageToken::Ptr ContentEditor::AddImageTokenBack(Image::ConstPtr image)
{
    return AddImageToken(GetNumberOfImageTokens(), std::move(image));
}

void ContentEditor::DeleteImageToken(std::uint32_t index)
{
    m_content->EraseOperator(Find(IMAGE, index));
}

void ContentEditor::DeleteToken(Token::Ptr token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Content::Ptr& content = token->GetContent();
    const OpIt key = token->GetKeyOperator();
    if (key == content->GetOperatorList().end())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (token->IsNull())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    for (OpIt it = token->GetTokenFirstOp();; ++it) {
        if (Token::TypeOf(*it) != OP_NULL)
            content->EraseOperator(it);
        if (it == key)
            break;
    }
}

void ContentEditor::Render(Rendering::PixArray array, double pageX1, double pageX2, double pageY1, double pageY2,
                           double renderX1, double renderX2, double renderY1, double renderY2, std::int32_t rotation,
                           BoxAdjustment adjustment, Event::Ptr abortEvent, unsigned long checkInterval,
                           const Rendering::RenderingOptions& options,
                           std::vector<Rendering::RenderError>* errors) const
{
    Rendering::Renderer renderer(m_core, m_content->GetResources(), m_content->GetOperators(), options);
    renderer.Render(array, pageX1, pageX2, pageY1, pageY2, renderX1, renderX2, renderY1, renderY2, rotation, adjustment,
                    std::move(abortEvent), checkInterval);
    if (errors)
        *errors = renderer.GetErrors();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
