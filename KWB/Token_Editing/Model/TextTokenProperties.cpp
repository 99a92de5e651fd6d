/*
 * Reads and writes the text properties of one layer text token, running every access to it in a
 * guarded call on m_textDocument. Plain values pass through unconverted; text, fonts and geometry
 * are translated between Qt and the layer. Fonts are matched by name: FontFromBaseName turns a PDF
 * base font name into a QFont, and both GetFont and SetFont rely on it, so a font that was read
 * can be found again among the document's fonts. The Text... methods flip y and the sign of angles
 * but keep the layer's x and y skews in their own places.
 */
#include "KWB/Token_Editing/Model/TextTokenProperties.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Token_Editing/Model/PdfToken.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/DAL/Document.h"

#include <QRegularExpression>

namespace Corvanta {
namespace KWB {

#define TEXT_SITE TOKEN_CALL_SITE(m_textLog)

using TokenCall::Guarded;
using TokenCall::GuardedVoid;
using TokenUtil::Flip;

namespace {

// A Type 3 font's glyphs are procedures of its own: it belongs to no
// family, whatever name the layer finds for it.
bool IsType3(const DOD::DAL::Font& font)
{
    // A font without a dictionary counts as not Type 3, so it is still judged by its name. The
    // empty check must come first because the subtype is read through the pointer.
    const DOD::ADP::Dictionary_FontPtr dictionary = font.GetFontPtr();
    return !dictionary.IsEmpty() && dictionary->subtype == DOD::ADP::Dictionary_Font::Type3;
}

} // namespace

TextTokenProperties::TextTokenProperties(std::shared_ptr<DOD::DAL::TextToken> token, PdfDocument* document,
                                         const TokenLog& log)
    : m_text(std::move(token)), m_textDocument(document), m_textLog(log)
{
}

TextTokenProperties::~TextTokenProperties() = default;

// The index is not checked here. A result of 0 can be a real displacement or a failed read, and
// the same holds for the other numeric getters below.
qreal TextTokenProperties::GetCharDisplacement(quint32 index) const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0),
                   [&] { return m_text->GetCharDisplacement(index); });
}

void TextTokenProperties::SetCharDisplacement(quint32 index, qreal displacement)
{
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText,
                [&] { m_text->SetCharDisplacement(index, displacement); });
}

// Derives family, weight and slant from the name alone, without asking the layer.
// "ABCDEF+Arial-BoldItalic" loses its tag, is cut at position 5 and gives the family "Arial", bold
// and italic. A name without a separator is taken whole as the family with a normal style, so
// "ArialBold" is not bold.
QFont TextTokenProperties::FontFromBaseName(const QString& baseFontName)
{
    QString name = baseFontName;
    // A subset tag: six capitals and "+".
    static const QRegularExpression subset(QStringLiteral("^[A-Z]{6}\\+"));
    // The tag must go first; otherwise each subset of a font would count as a family of its own.
    name.remove(subset);
    QString family = name;
    QString style;
    const int cut = name.indexOf(QRegularExpression(QStringLiteral("[-,]")));
    // The cut must leave a family before it. A name that starts with a separator gives 0 and one
    // without any gives -1; both stay whole, with an empty style.
    if (cut > 0) {
        family = name.left(cut);
        style = name.mid(cut + 1);
    }
    QFont font(family);
    font.setFamily(family);
    // These are substring tests, so "SemiBold" and "BoldMT" count as bold as well.
    font.setBold(style.contains(QLatin1String("Bold"), Qt::CaseInsensitive) ||
                 style.contains(QLatin1String("Black"), Qt::CaseInsensitive) ||
                 style.contains(QLatin1String("Heavy"), Qt::CaseInsensitive));
    if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive))
        font.setStyle(QFont::StyleItalic);
    else if (style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive))
        font.setStyle(QFont::StyleOblique);
    else
        font.setStyle(QFont::StyleNormal);
    return font;
}

QFont TextTokenProperties::GetFont() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, QFont(), [&] {
        const DOD::DAL::Font::Ptr font = m_text->GetFont();
        // A Type 3 font is answered with the default QFont, the same value a failed read gives.
        if (IsType3(*font))
            return QFont();
        return FontFromBaseName(QString::fromLatin1(font->GetBaseFontName().c_str()));
    });
}

// Picks the new font among those the document already has; none is added. The family must match,
// ignoring case, and weight and slant then rank the candidates. For Arial bold upright, "Arial"
// and "Arial-BoldItalic" score 1 each and "Arial-Bold" scores 2 and wins. Without a document there
// is no list to search and the token is left alone.
void TextTokenProperties::SetFont(const QFont& font)
{
    bool found = false;
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] {
        if (!m_textDocument)
            return;
        std::vector<DOD::DAL::Font::Ptr> fonts;
        m_textDocument->GetDODDocument()->GetDocumentFonts(fonts);
        DOD::DAL::Font::Ptr best;
        // Starts below the lowest score, so a font that matches in family only, with score 0, is
        // still accepted.
        int bestScore = -1;
        for (const DOD::DAL::Font::Ptr& candidate : fonts) {
            if (IsType3(*candidate))
                continue;
            const QFont q = FontFromBaseName(QString::fromLatin1(candidate->GetBaseFontName().c_str()));
            if (q.family().compare(font.family(), Qt::CaseInsensitive) != 0)
                continue;
            // One point for equal weight, one for equal slant. Italic and oblique count as the
            // same slant, so a request for either can be met by the other.
            const int score = int(q.bold() == font.bold()) +
                              int((q.style() != QFont::StyleNormal) == (font.style() != QFont::StyleNormal));
            // Strictly greater, so among equal scores the first font in the document's list is
            // kept.
            if (score > bestScore) {
                bestScore = score;
                best = candidate;
            }
        }
        if (!best)
            return;
        // Set before the layer call, so that a failure inside SetFont is reported by the guard
        // alone and not also as a missing family.
        found = true;
        m_text->SetFont(best);
    });
    if (!found)
        KWB_LOG << Message("The document has no font of the family") << Message(font.family())
                << Message(", the text keeps its font");
}

qreal TextTokenProperties::GetFontSize() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0), [&] { return m_text->GetFontSize(); });
}

void TextTokenProperties::SetFontSize(qreal size)
{
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] { m_text->SetFontSize(size); });
}

quint32 TextTokenProperties::GetNumberOfChars() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, quint32(0),
                   [&] { return quint32(m_text->GetNumberOfChars()); });
}

// One 16-bit code per character. A failure gives 0, so a caller should take the number of
// characters from GetNumberOfChars and not stop at a 0.
quint16 TextTokenProperties::GetCharUCS2Code(quint32 index) const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, quint16(0),
                   [&] { return quint16(m_text->GetCharUCS2Code(index)); });
}

QString TextTokenProperties::GetText() const
{
    // The conversion runs inside the guarded call, so an exception thrown there also ends in the
    // empty string.
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, QString(),
                   [&] { return Util::FromPDLU16(m_text->GetText()); });
}

void TextTokenProperties::SetText(const QString& text)
{
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] { m_text->SetText(Util::ToPDLU16(text)); });
}

qreal TextTokenProperties::GetTextWidth() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0), [&] { return m_text->GetTextWidth(); });
}

qreal TextTokenProperties::GetTextHeight() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0), [&] { return m_text->GetTextHeight(); });
}

qreal TextTokenProperties::GetCharWidth(quint32 index) const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0),
                   [&] { return m_text->GetCharWidth(index); });
}

qreal TextTokenProperties::GetCharSpacing() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0),
                   [&] { return m_text->GetCharSpacing(); });
}

void TextTokenProperties::SetCharSpacing(qreal spacing)
{
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] { m_text->SetCharSpacing(spacing); });
}

qreal TextTokenProperties::GetWordSpacing() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0),
                   [&] { return m_text->GetWordSpacing(); });
}

void TextTokenProperties::SetWordSpacing(qreal spacing)
{
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] { m_text->SetWordSpacing(spacing); });
}

// A failed read gives 0 here too, not an unscaled value, so the result should not be used as a
// divisor or written back without a check.
qreal TextTokenProperties::GetHorizontalScaling() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0), [&] { return m_text->GetHorScaling(); });
}

void TextTokenProperties::SetHorScaling(qreal scaling)
{
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] { m_text->SetHorScaling(scaling); });
}

RenderingMode TextTokenProperties::GetRenderingMode() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, RenderingMode(0),
                   [&] { return RenderingMode(m_text->GetRenderingMode()); });
}

// The mode crosses by a plain cast, as in the getter, so both enumerations must use the same
// numbers.
void TextTokenProperties::SetRenderingMode(RenderingMode mode)
{
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText,
                [&] { m_text->SetRenderingMode(static_cast<DOD::DAL::RenderingMode>(mode)); });
}

qreal TextTokenProperties::GetTextRise() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0), [&] { return m_text->GetTextRise(); });
}

void TextTokenProperties::SetTextRise(qreal rise)
{
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] { m_text->SetTextRise(rise); });
}

// A failed read answers false, so the text is then treated as not blank.
bool TextTokenProperties::HasBlankText() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, false, [&] { return m_text->HasBlankText(); });
}

// Only the sign changes: a layer skew of 0.2 is returned as -0.2.
qreal TextTokenProperties::TextGetSkewX() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0), [&] { return -m_text->GetSkewX(); });
}

void TextTokenProperties::TextSkewX(const QPointF& pivot, qreal angle)
{
    // Pivot and angle must be flipped together. A pivot of (10, -20) with angle 0.1 reaches the
    // layer as (10, 20) with -0.1, which agrees with the sign TextGetSkewX returns.
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] { m_text->SkewX(Flip(pivot), -angle); });
}

qreal TextTokenProperties::TextGetSkewY() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, qreal(0), [&] { return -m_text->GetSkewY(); });
}

void TextTokenProperties::TextSkewY(const QPointF& pivot, qreal angle)
{
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] { m_text->SkewY(Flip(pivot), -angle); });
}

void TextTokenProperties::TextGetSkew(qreal& x, qreal& y) const
{
    // The layer writes to locals, and the signs are changed only after success. On failure the
    // caller's values stay as they were, with their signs.
    double lx = x, ly = y;
    const bool ok = Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, false, [&] {
        m_text->GetSkew(lx, ly);
        return true;
    });
    if (ok) {
        x = -lx;
        y = -ly;
    }
}

void TextTokenProperties::TextSkew(const QPointF& pivot, qreal x, qreal y)
{
    GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] { m_text->Skew(Flip(pivot), -x, -y); });
}

bool TextTokenProperties::TextIsInside(qreal x, qreal y) const
{
    // The page point (10, -20) is tested in the layer as (10, 20). A failed test counts as
    // outside.
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, false, [&] { return m_text->IsInside(x, -y); });
}

QRectF TextTokenProperties::TextBoundingRectangle() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, QRectF(0, 0, 0, 0), [&] {
        DOD::DAL::RectangleDoubles r;
        m_text->GetBoundingRectangle(r);
        return Util::FlipY(r);
    });
}

// Tells the caller whether the layer answered. The outputs are assigned only after the layer call
// has returned, so when that call fails they keep their old values and the caller must supply its
// own fallback.
bool TextTokenProperties::TextBoundingArea(QRectF& rect, QTransform& transform) const
{
    return GuardedVoid(m_textDocument, TEXT_SITE, m_textLog.unknownText, [&] {
        DOD::DAL::RectangleDoubles r;
        DOD::Matrix m;
        m_text->GetBoundingArea(r, m);
        rect = Util::FlipY(r);
        transform = TokenUtil::ToQTransform(m);
    });
}

// A layer translation of (30, 50) is returned as (30, -50); a failure gives (0, 0), the same as a
// token that was not moved.
QPointF TextTokenProperties::TextTranslate() const
{
    return Guarded(m_textDocument, TEXT_SITE, m_textLog.unknownText, QPointF(0, 0), [&] {
        double x = 0, y = 0;
        m_text->GetTranslate(x, y);
        return QPointF(x, -y);
    });
}

} // namespace KWB
} // namespace Corvanta
