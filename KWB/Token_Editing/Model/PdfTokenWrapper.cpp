/*
 * Forwards resets and the paired translation, scale and skew reads to the layer token, each
 * through one guarded call logged with m_log. The getters collect the layer's values in locals and
 * copy them out only after the call has returned. Reset goes through Throwing instead of
 * GuardedVoid, so its caller must be ready for an exception.
 */
#include "KWB/Token_Editing/Model/PdfTokenWrapper.h"

#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define WRAPPER_SITE TOKEN_CALL_SITE(m_log)

PdfTokenWrapper::PdfTokenWrapper(std::shared_ptr<DOD::DAL::Token> token, TokenType type, unsigned int index,
                                 PdfDocument* document)
    : PdfTokenWrapper(std::move(token), type, index, document,
                      TokenLog{"KWB/Token_Editing/pdftokenwrapper", TokenCall::kUnknownException})
{
}

PdfTokenWrapper::PdfTokenWrapper(std::shared_ptr<DOD::DAL::Token> token, TokenType type, unsigned int index,
                                 PdfDocument* document, const TokenLog& log)
    : PdfToken(std::move(token), type, index, document, log)
{
}

PdfTokenWrapper::~PdfTokenWrapper() = default;

void PdfTokenWrapper::ResetPropertiesToDefaults()
{
    Wrappers::Throwing(m_document, WRAPPER_SITE, m_log.unknownText, false,
                       [&] { m_token->ResetPropertiesToDefaults(); });
}

void PdfTokenWrapper::GetTranslate(qreal& x, qreal& y) const
{
    TokenCall::GuardedVoid(m_document, WRAPPER_SITE, m_log.unknownText, [&] {
        double lx = 0, ly = 0;
        m_token->GetTranslate(lx, ly);
        x = lx;
        // Only y changes sign: a layer translation of (30, 50) comes out as (30, -50).
        y = -ly;
    });
}

void PdfTokenWrapper::GetScale(qreal& sx, qreal& sy) const
{
    TokenCall::GuardedVoid(m_document, WRAPPER_SITE, m_log.unknownText, [&] {
        double lx = 1, ly = 1;
        m_token->GetScale(lx, ly);
        sx = lx;
        sy = ly;
    });
}

void PdfTokenWrapper::GetSkew(qreal& first, qreal& second) const
{
    double lx = 0, ly = 0;
    // The mapping is virtual, so a derived class decides which layer skew becomes first. It works
    // on the locals, after the guarded call has ended.
    if (TokenCall::GuardedVoid(m_document, WRAPPER_SITE, m_log.unknownText, [&] { m_token->GetSkew(lx, ly); }))
        SkewFromLayer(lx, ly, first, second);
}

} // namespace KWB
} // namespace Corvanta
