#include "KWB/Wrappers/EntryDrawnAnnotations.h"

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/String.h"
#include "DOD/COS/Object.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Rendering/AnnotationAppearances.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Corvanta {
namespace KWB {

namespace {

namespace COS = DOD::COS;

// A value of an entry as readers take it: a reference is the object it
// names, and so are the references inside an array or dictionary, `depth`
// levels down (a /BS of its own object holding its /W as another, an
// /InkList of arrays). A reference that cannot be read is no value.
COS::ObjectPtr Followed(DOD::ADP::Document& document, const COS::ConstObjectPtr& value, int depth)
{
    COS::ConstObjectPtr object = value;
    if (object && object->type == COS::OBJ_REFERENCE)
        object = DOD::ADP::ReadObject(document, object, false);
    if (!object || object->type == COS::OBJ_REFERENCE || object->type == COS::OBJ_STREAM)
        return COS::ObjectPtr();
    COS::ObjectPtr copy = std::make_shared<COS::Object>(*object);
    if (depth <= 0)
        return copy;
    if (copy->type == COS::OBJ_ARRAY) {
        for (COS::ObjectPtr& item : copy->array.items)
            item = Followed(document, item, depth - 1);
    } else if (copy->type == COS::OBJ_DICTIONARY) {
        COS::Dictionary& entries = copy->dictionary;
        for (std::size_t i = 0; i < entries.Size();) {
            const std::string key = entries[i].key;
            if (COS::ObjectPtr followed = Followed(document, entries[i].object, depth - 1)) {
                entries.Set(key, std::move(followed));
                ++i;
            } else {
                entries.Erase(key);
            }
        }
    }
    return copy;
}

// The entries an annotation without appearance is drawn from, each read
// through references as readers read it, in place in `d`.
void FollowDrawnEntries(DOD::ADP::Document& document, COS::Dictionary& d)
{
    static const char* const kKeys[] = {"Subtype",  "BS",      "Border",     "C",  "IC", "CA",      "L",
                                        "Vertices", "InkList", "QuadPoints", "DA", "Q",  "Contents"};
    for (const char* key : kKeys) {
        const COS::ConstObjectPtr value = d.Get(key);
        if (!value)
            continue;
        if (COS::ObjectPtr followed = Followed(document, value, 2))
            d.Set(key, std::move(followed));
        else
            d.Erase(key);
    }
}

// The numbers of an array entry (a reference or anything else: none).
std::vector<double> Numbers(const COS::ConstObjectPtr& object)
{
    std::vector<double> numbers;
    if (!object || object->type != COS::OBJ_ARRAY)
        return numbers;
    for (const COS::ObjectPtr& item : object->array.items) {
        if (!item || item->type != COS::OBJ_NUMERIC)
            return {};
        const double v = item->ToDouble();
        if (!std::isfinite(v))
            return {};
        numbers.push_back(v);
    }
    return numbers;
}

double Number(const COS::ConstObjectPtr& object, double fallback)
{
    if (!object || object->type != COS::OBJ_NUMERIC)
        return fallback;
    const double v = object->ToDouble();
    return std::isfinite(v) ? v : fallback;
}

// A colour of one, three or four components; invalid for none (or another
// count), which draws nothing.
QColor ColourOf(const std::vector<double>& c)
{
    const auto unit = [](double v) { return std::min(1.0, std::max(0.0, v)); };
    if (c.size() == 1)
        return QColor::fromRgbF(unit(c[0]), unit(c[0]), unit(c[0]));
    if (c.size() == 3)
        return QColor::fromRgbF(unit(c[0]), unit(c[1]), unit(c[2]));
    if (c.size() == 4)
        return QColor::fromCmykF(unit(c[0]), unit(c[1]), unit(c[2]), unit(c[3])).toRgb();
    return QColor();
}

// The border width: /BS /W, else the third number of /Border, else 1.
double BorderWidth(const COS::Dictionary& d)
{
    const COS::ConstObjectPtr bs = d.Get("BS");
    if (bs && bs->type == COS::OBJ_DICTIONARY)
        if (const COS::ConstObjectPtr w = bs->dictionary.Get("W"))
            return std::max(0.0, Number(w, 1));
    const std::vector<double> border = Numbers(d.Get("Border"));
    if (border.size() >= 3)
        return std::max(0.0, border[2]);
    return 1;
}

QPolygonF PointsOf(const std::vector<double>& numbers)
{
    QPolygonF points;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        points << QPointF(numbers[i], numbers[i + 1]);
    return points;
}

// Stroke adjustment, as the page's renderer makes it for the page's own
// strokes: a pen of whole device pixels (at least one) and the edges of a
// rectangle, or the ends of a line that runs along the pixel rows or
// columns, moved across it onto whole pixels, so that thin borders look
// sharp and dark. Under a painter that turns or shears, nothing changes.
struct Adjusted {
    double width;
    QPointF a, b;
};

Adjusted Adjust(const QPainter& painter, double width, QPointF a, QPointF b, bool box)
{
    const QTransform& t = painter.transform();
    const double scale = std::min(std::fabs(t.m11()), std::fabs(t.m22()));
    if (t.type() > QTransform::TxScale || !(scale > 0) || !(width > 0))
        return {width, a, b};
    const double device = std::max(1.0, std::round(width * scale));
    if (!(device < 1e6))
        return {width, a, b};
    const bool odd = std::lround(device) % 2 != 0;
    const auto place = [odd](double c) { return odd ? std::floor(c) + 0.5 : std::round(c); };
    QPointF da = t.map(a), db = t.map(b);
    const bool level = std::fabs(da.y() - db.y()) < 1e-6, upright = std::fabs(da.x() - db.x()) < 1e-6;
    if (box || upright) {
        da.setX(place(da.x()));
        db.setX(place(db.x()));
    }
    if (box || level) {
        da.setY(place(da.y()));
        db.setY(place(db.y()));
    }
    const QTransform back = t.inverted();
    return {device / scale, back.map(da), back.map(db)};
}

// What a default appearance string (/DA) sets for text: the font's
// resource name and size (Tf) and the filling colour (g, rg or k); the
// last of each counts. Black and no size when it sets none.
struct TextLook {
    std::string font;
    double size = 0;
    QColor colour = Qt::black;
};

TextLook TextLookOf(const std::string& da)
{
    TextLook look;
    std::vector<std::string> words;
    for (std::size_t at = 0; at < da.size();) {
        const char c = da[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0') {
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        while (end < da.size() && !std::strchr(" \t\r\n\f/", da[end]) && da[end] != '\0')
            ++end;
        words.push_back(da.substr(at, end - at));
        at = end;
    }
    const auto number = [&](std::size_t i, double& out) {
        char* end = nullptr;
        const double v = std::strtod(words[i].c_str(), &end);
        if (end == words[i].c_str() || *end != '\0' || !std::isfinite(v))
            return false;
        out = v;
        return true;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& op = words[i];
        std::vector<double> c;
        const std::size_t operands = op == "Tf" ? 2 : op == "g" ? 1 : op == "rg" ? 3 : op == "k" ? 4 : 0;
        if (operands == 0 || i < operands)
            continue;
        if (op == "Tf") {
            double size = 0;
            if (words[i - 2].size() > 1 && words[i - 2][0] == '/' && number(i - 1, size)) {
                look.font = words[i - 2].substr(1);
                look.size = std::fabs(size);
            }
            continue;
        }
        bool ok = true;
        for (std::size_t k = i - operands; k < i && ok; ++k) {
            double v = 0;
            ok = number(k, v);
            c.push_back(v);
        }
        if (ok)
            look.colour = ColourOf(c);
    }
    return look;
}

// A family for the standard font names a /DA uses (Helv, Cour, TiRo and
// the base-14 names); a sans face for any other.
QFont FontFor(const std::string& name)
{
    QFont font;
    const QString n = QString::fromStdString(name).toLower();
    if (n.startsWith(QLatin1String("cour"))) {
        font.setFamily(QStringLiteral("Courier"));
        font.setStyleHint(QFont::Monospace);
    } else if (n.startsWith(QLatin1String("tiro")) || n.startsWith(QLatin1String("times"))) {
        font.setFamily(QStringLiteral("Times"));
        font.setStyleHint(QFont::Serif);
    } else {
        font.setFamily(QStringLiteral("Helvetica"));
        font.setStyleHint(QFont::SansSerif);
    }
    font.setBold(n.contains(QLatin1String("bold")) || n == QLatin1String("hebo") || n == QLatin1String("cobo") ||
                 n == QLatin1String("tibo"));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A free-text annotation as readers draw one without appearance: the box
// of /Rect filled with /C (none without it), its border (/BS /W or
// /Border, 1 without either) in the text's colour, and /Contents in the
// font, size (10 without one) and colour of /DA, wrapped within the box
// less twice the border on each side, from its top, aligned as /Q says.
void DrawFreeText(QPainter& painter, const COS::Dictionary& d, const QRectF& box, double width)
{
    std::string da;
    if (const COS::ConstObjectPtr object = d.Get("DA"))
        if (object->type == COS::OBJ_STRING)
            da = object->value;
    const TextLook look = TextLookOf(da);
    const QColor text = look.colour.isValid() ? look.colour : QColor(Qt::black);
    const QColor fill = ColourOf(Numbers(d.Get("C")));
    const QRectF frame = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    if (frame.width() > 0 && frame.height() > 0 && (fill.isValid() || width > 0)) {
        const Adjusted adjusted = Adjust(painter, width, frame.topLeft(), frame.bottomRight(), true);
        QPen pen(text, adjusted.width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(width > 0 ? pen : QPen(Qt::NoPen));
        painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter.drawRect(QRectF(adjusted.a, adjusted.b));
    }
    DOD::Util::U16String contents;
    if (const COS::ConstObjectPtr object = d.Get("Contents"))
        if (object->type == COS::OBJ_STRING)
            DOD::ADP::TextString::Decode(object->value, contents);
    const QString words =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(contents.data()), qsizetype(contents.size()));
    const double margin = 2 * width;
    const QRectF inner = box.adjusted(margin, margin, -margin, -margin);
    if (words.trimmed().isEmpty() || !(inner.width() > 0 && inner.height() > 0))
        return;
    const double size = look.size > 0 ? look.size : 10;
    // Text runs down the page: a space of the box's upper left corner with
    // y growing downwards, in PDF units.
    painter.save();
    painter.setClipRect(inner, Qt::IntersectClip);
    painter.translate(inner.left(), inner.bottom());
    painter.scale(1, -1);
    QFont font = FontFor(look.font);
    // Sizes in PDF units whatever the picture's resolution: a face of 100
    // pixels scaled down to the size.
    font.setPixelSize(100);
    painter.scale(size / 100, size / 100);
    painter.setFont(font);
    painter.setPen(text);
    const COS::ConstObjectPtr q = d.Get("Q");
    const int justification = q && q->type == COS::OBJ_NUMERIC ? int(q->ToDouble()) : 0;
    const Qt::Alignment align = justification == 1   ? Qt::AlignHCenter
                                : justification == 2 ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    // Lines one font size apart, the first with its ascent below the top,
    // broken at spaces to the box's width; a line break of the text starts
    // a new line.
    QString lines = words;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const double across = inner.width() * 100 / size, down = inner.height() * 100 / size;
    double top = 0;
    for (const QString& paragraph : lines.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option(align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(across);
            line.setPosition(QPointF(0, top));
            top += 100;
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, 0));
        if (top > down)
            break;
    }
    painter.restore();
}

// One annotation in PDF units; the painter maps them onto the picture.
void Draw(QPainter& painter, const COS::Dictionary& d, const double rect[4])
{
    const COS::ConstObjectPtr subtypeObject = d.Get("Subtype");
    if (!subtypeObject || subtypeObject->type != COS::OBJ_NAME)
        return;
    const std::string subtype = subtypeObject->value;
    const QColor stroke = ColourOf(Numbers(d.Get("C")));
    const QColor fill = ColourOf(Numbers(d.Get("IC")));
    const double width = BorderWidth(d);
    painter.setOpacity(std::min(1.0, std::max(0.0, Number(d.Get("CA"), 1))));
    const auto pen = [&](double w) {
        QPen p(stroke, w);
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
        return stroke.isValid() && w > 0 ? p : QPen(Qt::NoPen);
    };
    const QRectF box(QPointF(rect[0], rect[1]), QPointF(rect[2], rect[3]));
    if (subtype == "Square" || subtype == "Circle") {
        const QRectF inner = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        if (!(inner.width() > 0 && inner.height() > 0))
            return;
        painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        if (subtype == "Square") {
            const Adjusted adjusted = Adjust(painter, width, inner.topLeft(), inner.bottomRight(), true);
            painter.setPen(pen(adjusted.width));
            painter.drawRect(QRectF(adjusted.a, adjusted.b));
        } else {
            painter.setPen(pen(width));
            painter.drawEllipse(inner);
        }
    } else if (subtype == "Line") {
        const std::vector<double> l = Numbers(d.Get("L"));
        if (l.size() != 4)
            return;
        // Ends cut square at the points of /L, as readers draw a line
        // without line endings.
        const Adjusted adjusted = Adjust(painter, width, QPointF(l[0], l[1]), QPointF(l[2], l[3]), false);
        QPen flat = pen(adjusted.width);
        flat.setCapStyle(Qt::FlatCap);
        painter.setPen(flat);
        painter.drawLine(adjusted.a, adjusted.b);
    } else if (subtype == "PolyLine" || subtype == "Polygon") {
        const QPolygonF points = PointsOf(Numbers(d.Get("Vertices")));
        if (points.size() < 2)
            return;
        painter.setPen(pen(width));
        if (subtype == "Polygon") {
            painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
            painter.drawPolygon(points);
        } else {
            painter.drawPolyline(points);
        }
    } else if (subtype == "Ink") {
        const COS::ConstObjectPtr list = d.Get("InkList");
        if (!list || list->type != COS::OBJ_ARRAY)
            return;
        painter.setPen(pen(width));
        for (const COS::ObjectPtr& path : list->array.items) {
            const QPolygonF points = PointsOf(Numbers(path));
            if (points.size() == 1)
                painter.drawPoint(points.first());
            else
                painter.drawPolyline(points);
        }
    } else if (subtype == "Highlight" || subtype == "Underline" || subtype == "StrikeOut" || subtype == "Squiggly") {
        if (!stroke.isValid())
            return;
        const std::vector<double> q = Numbers(d.Get("QuadPoints"));
        for (std::size_t i = 0; i + 7 < q.size(); i += 8) {
            // Readers' order: upper left, upper right, lower left, lower right.
            const QPointF ul(q[i], q[i + 1]), ur(q[i + 2], q[i + 3]), ll(q[i + 4], q[i + 5]), lr(q[i + 6], q[i + 7]);
            const double height = std::hypot(ul.x() - ll.x(), ul.y() - ll.y());
            if (!(height > 0))
                continue;
            if (subtype == "Highlight") {
                painter.save();
                painter.setCompositionMode(QPainter::CompositionMode_Multiply);
                painter.setPen(Qt::NoPen);
                painter.setBrush(stroke);
                painter.drawPolygon(QPolygonF(QVector<QPointF>{ul, ur, lr, ll}));
                painter.restore();
                continue;
            }
            const double w = std::max(0.5, height / 14);
            painter.setPen(pen(w));
            // From the bottom edge towards the top one, by `share`.
            const auto along = [&](double share) { return QLineF(ll + (ul - ll) * share, lr + (ur - lr) * share); };
            if (subtype == "Underline") {
                painter.drawLine(along(1.0 / 14));
            } else if (subtype == "StrikeOut") {
                painter.drawLine(along(0.5));
            } else {
                const QLineF base = along(1.0 / 14), top = along(4.0 / 14);
                const double length = base.length();
                const double step = height / 6;
                QPolygonF wave;
                for (double t = 0; t <= length; t += step) {
                    const double s = length > 0 ? t / length : 0;
                    wave << (int(std::lround(t / step)) % 2 ? top.pointAt(s) : base.pointAt(s));
                }
                painter.drawPolyline(wave);
            }
        }
    } else if (subtype == "FreeText") {
        DrawFreeText(painter, d, box, width);
    } else if (subtype == "Text") {
        // A note of 20 by 20 units at the rectangle's upper left corner,
        // as readers draw a note without appearance (yellow without /C).
        const QRectF note(QPointF(rect[0], rect[3] - 20), QSizeF(20, 20));
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(stroke.isValid() ? stroke : QColor(255, 255, 0));
        painter.drawRect(note.adjusted(1, 1, -1, -1));
        for (int line = 0; line < 3; ++line) {
            const double y = note.top() + 15 - 5 * line;
            painter.drawLine(QPointF(note.left() + 4, y), QPointF(note.right() - 4, y));
        }
    }
}

} // namespace

void DrawAnnotationsFromEntries(QImage& image, DOD::DAL::Page& page, double x1, double x2, double y1, double y2,
                                DOD::DAL::Rendering::OptionalContent::Usage usage, const QRegion& clip,
                                const DOD::DAL::Rendering::AnnotationChoice& choice)
{
    if (image.isNull() || !(x2 - x1 > 0) || !(y2 - y1 > 0))
        return;
    const DOD::ADP::Dictionary_PagePtr dictionary = page.GetPageDictionary();
    if (dictionary.IsEmpty())
        return;
    DOD::ADP::Dictionary_Page::Annotations::Ptr annots;
    {
        DOD::ADP::Memory::AutoLockPtr pin(dictionary);
        annots = dictionary->m_Annots;
    }
    if (annots.IsEmpty())
        return;
    const DOD::DAL::Core::Ptr core = page.GetCore();
    if (!core)
        return;
    DOD::ADP::Document& document = core->TypedDocument;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!clip.isEmpty())
        painter.setClipRegion(clip);
    // PDF units, y up, onto the picture's pixels.
    painter.setTransform(QTransform(image.width() / (x2 - x1), 0, 0, -image.height() / (y2 - y1),
                                    -x1 * image.width() / (x2 - x1), y2 * image.height() / (y2 - y1)));
    DOD::ADP::Memory::AutoLockPtr pin(annots);
    const std::size_t count = annots->size();
    for (std::size_t i = 0; i < count; ++i) {
        // One annotation that cannot be read costs only itself.
        try {
            const auto& item = (*annots.operator->())[i];
            if (item.Value2.IsEmpty())
                continue;
            COS::ObjectPtr raw;
            double rect[4];
            {
                DOD::ADP::Memory::AutoLockPtr annotationPin(item.Value2);
                const DOD::ADP::Dictionary_Annotation& annotation = *item.Value2.operator->();
                if (!DOD::DAL::Rendering::AnnotationDrawn(annotation.m_F, usage) ||
                    (choice && !choice(i, false, annotation.m_Subtype)) ||
                    !DOD::DAL::Rendering::NormalAppearance(annotation.m_AP, annotation.m_AS).IsEmpty())
                    continue;
                std::copy(annotation.m_Rect.begin(), annotation.m_Rect.end(), rect);
                raw = item.Value2->SaveSerialize();
            }
            if (!raw || raw->type != COS::OBJ_DICTIONARY || raw->dictionary.Get("OC"))
                continue;
            bool finite = true;
            for (double v : rect)
                finite = finite && std::isfinite(v);
            if (!finite)
                continue;
            if (rect[0] > rect[2])
                std::swap(rect[0], rect[2]);
            if (rect[1] > rect[3])
                std::swap(rect[1], rect[3]);
            FollowDrawnEntries(document, raw->dictionary);
            painter.save();
            Draw(painter, raw->dictionary, rect);
            painter.restore();
        } catch (const DOD::Error& error) {
            // Damage costs this annotation; memory, input/output and a cancel
            // end the drawing (DOD::IsMachineFailure).
            DOD::RethrowMachineFailure(error);
        }
    }
}

} // namespace KWB
} // namespace Corvanta
