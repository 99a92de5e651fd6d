/*
 * Wraps one text token of the document layer for the editing tools, sending reads and writes to it
 * through Guarded and GuardedVoid. A guarded getter names the value it returns when the layer call
 * fails, such as zero or an empty string. Text state such as spacing, scaling and rise passes
 * through unchanged, while points, bounds and skews are converted because the y axis runs opposite
 * ways on the two sides. Fonts cross by name: GetFont and SetFont both rely on FontFromBaseName,
 * so a font read from one token can be matched against the document's fonts.
 */
#include "KWB/Token_Editing/PdfTextToken.h"

#include "KWB/DebugLogger.h"
#include "KWB/Util/Geometry.h"
#include "KWB/Util/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/DAL/Document.h"

#include <QRegularExpression>

namespace Corvanta {
namespace KWB {

#define TEXT_SITE KWB_CALL_SITE("KWB/Token_Editing/pdftexttoken")

using TokenUtil::Flip;
using Wrappers::Guarded;
using Wrappers::GuardedVoid;

// The base is initialised first and receives a copy of the pointer; only then is the pointer moved
// into m_text. Both therefore refer to the same layer token.
PdfTextToken::PdfTextToken(std::shared_ptr<DOD::DAL::TextToken> token, unsigned int index, PdfDocument* document)
    : PdfToken(token, TokenTypeText, index, document), m_text(std::move(token))
{
}

PdfTextToken::~PdfTextToken() = default;

// A failed call gives 0, the same value as a character that is not displaced.
qreal PdfTextToken::GetCharDisplacement(quint32 index) const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return m_text->GetCharDisplacement(index); });
}

void PdfTextToken::SetCharDisplacement(quint32 index, qreal displacement)
{
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] { m_text->SetCharDisplacement(index, displacement); });
}

// Splits the name at its first hyphen or comma into family and style, then searches the style for
// keywords regardless of case. ABCDEF+Sample-BoldItalic loses its tag, gives family Sample and
// style BoldItalic, and comes out bold and italic. Plain Sample has no style part, so it comes out
// upright and not bold.
QFont PdfTextToken::FontFromBaseName(const QString& baseFontName)
{
    QString name = baseFontName;
    // A subset tag: six capitals and "+".
    static const QRegularExpression subset(QStringLiteral("^[A-Z]{6}\\+"));
    // The pattern is anchored at the start, so a plus sign later in the name stays.
    name.remove(subset);
    QString family = name;
    QString style;
    const int cut = name.indexOf(QRegularExpression(QStringLiteral("[-,]")));
    // A separator at position 0 does not split the name, since the family would be empty; the
    // whole name then serves as the family.
    if (cut > 0) {
        family = name.left(cut);
        style = name.mid(cut + 1);
    }
    QFont font(family);
    font.setFamily(family);
    font.setBold(style.contains(QLatin1String("Bold"), Qt::CaseInsensitive) ||
                 style.contains(QLatin1String("Black"), Qt::CaseInsensitive) ||
                 style.contains(QLatin1String("Heavy"), Qt::CaseInsensitive));
    // Italic is tested first, so a style containing both words becomes italic.
    if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive))
        font.setStyle(QFont::StyleItalic);
    else if (style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive))
        font.setStyle(QFont::StyleOblique);
    else
        font.setStyle(QFont::StyleNormal);
    return font;
}

// Only family, weight and slant are taken from the token; its size has to be read with
// GetFontSize.
QFont PdfTextToken::GetFont() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, QFont(), [&] {
        const DOD::DAL::Font::Ptr font = m_text->GetFont();
        return FontFromBaseName(QString::fromLatin1(font->GetBaseFontName().c_str()));
    });
}

// Picks the closest font of the requested family among those the document already has. The size
// carried by the QFont is not applied; SetFontSize does that.
void PdfTextToken::SetFont(const QFont& font)
{
    // Declared outside the lambda so that the message below also appears after an early return or
    // a failed font lookup.
    bool found = false;
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] {
        if (!m_document)
            return;
        std::vector<DOD::DAL::Font::Ptr> fonts;
        m_document->GetDODDocument()->GetDocumentFonts(fonts);
        DOD::DAL::Font::Ptr best;
        int bestScore = -1;
        for (const DOD::DAL::Font::Ptr& candidate : fonts) {
            // Candidate names are parsed just as in GetFont, so both sides of the family
            // comparison have the same form.
            const QFont q = FontFromBaseName(QString::fromLatin1(candidate->GetBaseFontName().c_str()));
            if (q.family().compare(font.family(), Qt::CaseInsensitive) != 0)
                continue;
            // One point each for equal weight and equal slant, italic and oblique counting as the
            // same. For a bold upright request Sample scores 0 + 1 = 1, Sample-Bold 1 + 1 = 2 and
            // Sample-BoldItalic 1 + 0 = 1, so Sample-Bold wins.
            const int score = int(q.bold() == font.bold()) +
                              int((q.style() != QFont::StyleNormal) == (font.style() != QFont::StyleNormal));
            // Starting from -1 lets a font that matches in family alone, with score 0, be chosen.
            // The strict comparison keeps the earliest font on a tie.
            if (score > bestScore) {
                bestScore = score;
                best = candidate;
            }
        }
        if (!best)
            return;
        // Set before the layer call, so a failure inside that call is not logged as a missing
        // family.
        found = true;
        m_text->SetFont(best);
    });
    if (!found)
        KWB_LOG << Message("The document has no font of the family") << Message(font.family())
                << Message(", the text keeps its font");
}

qreal PdfTextToken::GetFontSize() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return m_text->GetFontSize(); });
}

void PdfTextToken::SetFontSize(qreal size)
{
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] { m_text->SetFontSize(size); });
}

quint32 PdfTextToken::GetNumberOfChars() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, quint32(0), [&] { return quint32(m_text->GetNumberOfChars()); });
}

quint16 PdfTextToken::GetCharUCS2Code(quint32 index) const
{
    return Guarded(m_document, TEXT_SITE, nullptr, quint16(0), [&] { return quint16(m_text->GetCharUCS2Code(index)); });
}

QString PdfTextToken::GetText() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, QString(), [&] { return Util::FromPDLU16(m_text->GetText()); });
}

void PdfTextToken::SetText(const QString& text)
{
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] { m_text->SetText(Util::ToPDLU16(text)); });
}

qreal PdfTextToken::GetTextWidth() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return m_text->GetTextWidth(); });
}

qreal PdfTextToken::GetTextHeight() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return m_text->GetTextHeight(); });
}

qreal PdfTextToken::GetCharWidth(quint32 index) const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return m_text->GetCharWidth(index); });
}

qreal PdfTextToken::GetCharSpacing() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return m_text->GetCharSpacing(); });
}

void PdfTextToken::SetCharSpacing(qreal spacing)
{
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] { m_text->SetCharSpacing(spacing); });
}

qreal PdfTextToken::GetWordSpacing() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return m_text->GetWordSpacing(); });
}

void PdfTextToken::SetWordSpacing(qreal spacing)
{
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] { m_text->SetWordSpacing(spacing); });
}

qreal PdfTextToken::GetHorizontalScaling() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return m_text->GetHorScaling(); });
}

void PdfTextToken::SetHorScaling(qreal scaling)
{
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] { m_text->SetHorScaling(scaling); });
}

RenderingMode PdfTextToken::GetRenderingMode() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, RenderingMode(0),
                   [&] { return RenderingMode(m_text->GetRenderingMode()); });
}

void PdfTextToken::SetRenderingMode(RenderingMode mode)
{
    GuardedVoid(m_document, TEXT_SITE, nullptr,
                [&] { m_text->SetRenderingMode(static_cast<DOD::DAL::RenderingMode>(mode)); });
}

qreal PdfTextToken::GetTextRise() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return m_text->GetTextRise(); });
}

void PdfTextToken::SetTextRise(qreal rise)
{
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] { m_text->SetTextRise(rise); });
}

bool PdfTextToken::HasBlankText() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, false, [&] { return m_text->HasBlankText(); });
}

qreal PdfTextToken::GetSkewX() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return -m_text->GetSkewX(); });
}

void PdfTextToken::SkewX(const QPointF& pivot, qreal angle)
{
    // Pivot and angle must be converted together: a mirrored y axis moves the pivot and also
    // reverses the sense of the angle.
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] { m_text->SkewX(Flip(pivot), -angle); });
}

qreal PdfTextToken::GetSkewY() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, qreal(0), [&] { return -m_text->GetSkewY(); });
}

void PdfTextToken::SkewY(const QPointF& pivot, qreal angle)
{
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] { m_text->SkewY(Flip(pivot), -angle); });
}

void PdfTextToken::GetSkew(qreal& x, qreal& y) const
{
    // The layer writes to temporaries, so a call that fails halfway cannot leave one of the
    // caller's values changed.
    double lx = x, ly = y;
    const bool ok = Guarded(m_document, TEXT_SITE, nullptr, false, [&] {
        m_text->GetSkew(lx, ly);
        return true;
    });
    if (ok) {
        x = -lx;
        y = -ly;
    }
}

void PdfTextToken::Skew(const QPointF& pivot, qreal x, qreal y)
{
    GuardedVoid(m_document, TEXT_SITE, nullptr, [&] { m_text->Skew(Flip(pivot), -x, -y); });
}

void PdfTextToken::SkewFromLayer(double layerX, double layerY, qreal& skewX, qreal& skewY) const
{
    skewX = -layerX;
    skewY = -layerY;
}

bool PdfTextToken::IsInside(qreal x, qreal y) const
{
    // Only y changes sign: the point (10, -700) is tested in the layer as (10, 700).
    return Guarded(m_document, TEXT_SITE, nullptr, false, [&] { return m_text->IsInside(x, -y); });
}

QRectF PdfTextToken::GetBoundingRectangle() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, QRectF(0, 0, 0, 0), [&] {
        DOD::DAL::RectangleDoubles r;
        m_text->GetBoundingRectangle(r);
        return Util::FlipY(r);
    });
}

void PdfTextToken::GetBoundingArea(QRectF& rect, QTransform& transform) const
{
    DOD::DAL::RectangleDoubles r;
    DOD::Matrix m;
    const bool ok = Guarded(m_document, TEXT_SITE, nullptr, false, [&] {
        m_text->GetBoundingArea(r, m);
        return true;
    });
    // The layer may have filled part of r or m before failing, so both are reset before they are
    // converted.
    if (!ok) {
        r = DOD::DAL::RectangleDoubles();
        m = DOD::Matrix();
    }
    rect = Util::FlipY(r);
    transform = TokenUtil::ToQTransform(m);
}

QPointF PdfTextToken::GetTranslate() const
{
    return Guarded(m_document, TEXT_SITE, nullptr, QPointF(0, 0), [&] {
        double x = 0, y = 0;
        m_text->GetTranslate(x, y);
        return QPointF(x, -y);
    });
}

} // namespace KWB
} // namespace Corvanta
