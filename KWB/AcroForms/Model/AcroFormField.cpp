/*
 * Wraps one form field of the PDF library as a Qt object: it reads and writes the rectangle,
 * names, flags and text settings, applies property maps and draws the appearances into images.
 * Library calls run under the document's lock through UnderLock, and VisitKind picks the concrete
 * class for names and flags. ApplyProperties handles the keys that have their own actions and
 * leaves the rest to SetProperties. Drawing starts at RenderFormField, which holds the lock around
 * Renderer; RenderPictures sizes the images through CalculatePicturesSize, draws each appearance
 * twice and merges the pair in TransparentPicture.
 */
#include "KWB/AcroForms/Model/AcroFormField.h"

#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/CheckBox.h"
#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/ListBox.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PushButton.h"
#include "DOD/DAL/RadioButton.h"
#include "DOD/DAL/Text.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/PageRenderingOptions.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QColor>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

namespace Corvanta {
namespace KWB {

namespace {

using DodField = DOD::DAL::FormField;

// Calls `call` with the field as the library class of its type: the names
// and flags live in each class, not in the base.
template <typename Call> auto VisitKind(DodField& field, Call&& call) -> decltype(call(std::declval<DOD::DAL::Text&>()))
{
    // The casts rely on GetFieldType naming the object's real class. The return type is that of
    // the call with Text, so `call` must give a result that converts to it for the other classes
    // too.
    switch (field.GetFieldType()) {
    case DodField::TypeText:
        return call(static_cast<DOD::DAL::Text&>(field));
    case DodField::TypeCheckBox:
        return call(static_cast<DOD::DAL::CheckBox&>(field));
    case DodField::TypeRadioButton:
        return call(static_cast<DOD::DAL::RadioButton&>(field));
    case DodField::TypePushButton:
        return call(static_cast<DOD::DAL::PushButton&>(field));
    case DodField::TypeComboBox:
        return call(static_cast<DOD::DAL::ComboBox&>(field));
    case DodField::TypeListBox:
        return call(static_cast<DOD::DAL::ListBox&>(field));
    }
    throw std::invalid_argument("form field of no known type");
}

// Library template value of each GraphicsTemplates value, and back.
constexpr DodField::AppearanceTemplate kTemplateOf[] = {DodField::TemplateLightGray, DodField::TemplateGray,
                                                        DodField::TemplateDarkGray, DodField::TemplateCustom};

float Channel(int value)
{
    return std::min(1.0f, std::max(0.0f, float(value) / 255.0f));
}

int Byte(float value)
{
    // NaN and infinity count as 0. The added 0.5 rounds to nearest, and the cap of 255.5 still
    // truncates to 255. Byte undoes Channel: 128 becomes 0.50196, then 128.5, then 128.
    if (!std::isfinite(value))
        return 0;
    return int(std::min(255.5, std::max(0.0, double(value) * 255.0 + 0.5)));
}

// qRound of a finite, positive picture side within the painter's limit; 0
// otherwise.
int PictureSide(double pixels)
{
    if (!std::isfinite(pixels) || pixels <= 0 || pixels > double(AcroFormField::kMaxPictureSide))
        return 0;
    // A positive size below half a pixel also ends as 0, so callers have a single value for
    // drawing nothing.
    return qRound(pixels);
}

} // namespace

AcroFormField::AcroFormField(std::shared_ptr<DOD::DAL::FormField> field, PdfDocument* document, QObject* parent)
    : QObject(parent), m_document(document), m_lockable(document), m_field(std::move(field))
{
    assert(m_field);
    // A widget whose rectangle cannot be read (none, or not numbers) has an
    // empty geometry until GetGeometry reports why.
    try {
        GetGeometry();
    } catch (const Error&) {
        // Any failure, memory among them: GetGeometry meets it again and
        // reports it to whoever asks; a constructor reports nothing.
        m_geometry = QRectF();
    }
}

AcroFormField::~AcroFormField()
{
    try {
        // The share is dropped here because the lock, a local of this body, is gone before the
        // members are destroyed: left to the member, the release would happen without the lock.
        ScopedLock lock(m_lockable);
        m_field.reset();
    } catch (...) {
        // Should the document lock fail, the field's share goes with the
        // member; a destructor reports nothing.
    }
}

// The plain field draws nothing: RenderFormField then leaves the images as they came and only
// emits its signal.
void AcroFormField::Renderer(double, double, double, QVector<QImage>&) {}

// Reads the document on each call and refreshes m_geometry on the way. Shift, Resize and the
// position setters write the document alone, so m_geometry follows them at the next call.
QRectF AcroFormField::GetGeometry()
{
    m_geometry = UnderLock([&] { return Util::FlipY(m_field->GetCoordinates()); });
    return m_geometry;
}

void AcroFormField::SetGeometry(const QRectF& rect)
{
    UnderLock([&] { m_field->SetCoordinates(Util::FlipY(rect)); });
    // Reached only once the document has taken the rectangle; an exception above leaves the old
    // value in place.
    m_geometry = rect;
}

// Works in the document's own coordinates, without the FlipY of GetGeometry, and moves both
// corners alike, so the size stays the same.
void AcroFormField::Shift(double dx, double dy)
{
    UnderLock([&] {
        DOD::DAL::RectangleDoubles r = m_field->GetCoordinates();
        r.x1 += dx;
        r.x2 += dx;
        r.y1 += dy;
        r.y2 += dy;
        m_field->SetCoordinates(r);
    });
}

// Keeps x1 and y2 fixed; an argument of -1 leaves its direction alone. From x 100 to 180 and y 200
// to 220, Resize(120, -1) gives x2 = 220, and Resize(-1, 30) gives y1 = 190.
void AcroFormField::Resize(double width, double height)
{
    UnderLock([&] {
        DOD::DAL::RectangleDoubles r = m_field->GetCoordinates();
        if (width > -1)
            r.x2 = r.x1 + width;
        if (height > -1)
            r.y1 = r.y2 - height;
        m_field->SetCoordinates(r);
    });
}

void AcroFormField::SetXPosition(double x)
{
    UnderLock([&] {
        DOD::DAL::RectangleDoubles r = m_field->GetCoordinates();
        // x2 has to be computed while r.x1 still holds the old edge: with x1 = 100, x2 = 180 and x
        // = 30 it becomes 110, which keeps the width of 80.
        r.x2 = r.x2 - r.x1 + x;
        r.x1 = x;
        m_field->SetCoordinates(r);
    });
}

// Places y1 and keeps the height, whereas Resize holds y2 fixed, so the order of the two calls
// matters when both change a field.
void AcroFormField::SetYPosition(double y)
{
    UnderLock([&] {
        DOD::DAL::RectangleDoubles r = m_field->GetCoordinates();
        r.y2 = r.y2 - r.y1 + y;
        r.y1 = y;
        m_field->SetCoordinates(r);
    });
}

QString AcroFormField::GetToolTip() const
{
    return UnderLock([&] { return Util::FromPDLU16(m_field->GetCaption()); });
}

void AcroFormField::SetToolTip(const QString& text)
{
    UnderLock([&] { m_field->SetCaption(Util::ToPDLU16(text)); });
}

QColor AcroFormField::GetTextColor() const
{
    const DodField::Color c = UnderLock([&] { return m_field->GetTextColor(); });
    return QColor(Byte(c.red), Byte(c.green), Byte(c.blue), 255);
}

void AcroFormField::SetColor(const QColor& color)
{
    DodField::Color c;
    c.red = Channel(color.red());
    c.green = Channel(color.green());
    c.blue = Channel(color.blue());
    UnderLock([&] { m_field->SetTextColor(c); });
}

double AcroFormField::GetTextSize() const
{
    return UnderLock([&] { return double(m_field->GetTextSize()); });
}

void AcroFormField::SetTextSize(double size)
{
    UnderLock([&] { m_field->SetTextSize(float(size)); });
}

bool AcroFormField::GetLibraryFlag(DodField::Flag flag) const
{
    return UnderLock([&] { return VisitKind(*m_field, [&](auto& kind) { return kind.GetFlag(flag); }); });
}

void AcroFormField::SetLibraryFlag(DodField::Flag flag, bool on)
{
    UnderLock([&] { VisitKind(*m_field, [&](auto& kind) { kind.SetFlag(flag, on); }); });
}

bool AcroFormField::GetFlag(CommonFlags flag) const
{
    // The value passes through by a plain cast, so CommonFlags must keep the same numbers as the
    // library's flags.
    return GetLibraryFlag(DodField::Flag(flag));
}

void AcroFormField::SetFlag(CommonFlags flag, bool on)
{
    SetLibraryFlag(DodField::Flag(flag), on);
}

// A failure counts as shown, so a field whose state cannot be read stays in view instead of
// vanishing.
bool AcroFormField::IsShownByOptionalContent() const
{
    try {
        return UnderLock([&] { return m_field->IsShownByOptionalContent(); });
    } catch (...) {
        return true;
    }
}

bool AcroFormField::IsShownByFlags() const
{
    try {
        return UnderLock([&] {
            const DOD::ADP::Dictionary_InteractiveForm_FieldPtr widget = m_field->GetWidgetDictionary();
            if (widget.IsEmpty())
                return true;
            DOD::ADP::Memory::AutoLockPtr pin(widget);
            using Field = DOD::ADP::Dictionary_InteractiveForm_Field;
            // Either bit hides the widget; both must be clear for it to show. A missing widget
            // dictionary or a failed read counts as shown.
            return (widget->m_F & (Field::F_HIDDEN | Field::F_NO_VIEW)) == 0;
        });
    } catch (...) {
        return true;
    }
}

QString AcroFormField::GetPartialName() const
{
    return UnderLock([&] { return Util::FromPDLU16(VisitKind(*m_field, [](auto& kind) { return kind.GetPartialName(); })); });
}

void AcroFormField::SetPartialName(const QString& name)
{
    UnderLock([&] { VisitKind(*m_field, [&](auto& kind) { kind.SetPartialName(Util::ToPDLU16(name)); }); });
}

QString AcroFormField::GetName() const
{
    return UnderLock([&] { return Util::FromPDLU16(VisitKind(*m_field, [](auto& kind) { return kind.GetName(); })); });
}

AcroFormField::GraphicsTemplates AcroFormField::GetAppearanceTemplate() const
{
    // A library value outside these cases falls out of the switch and also reads as Custom.
    switch (UnderLock([&] { return m_field->GetAppearanceTemplate(); })) {
    case DodField::TemplateGray:
        return Gray;
    case DodField::TemplateLightGray:
        return LightGray;
    case DodField::TemplateDarkGray:
        return DarkGray;
    case DodField::TemplateCustom:
        break;
    }
    return Custom;
}

void AcroFormField::SetAppearanceTemplate(GraphicsTemplates value)
{
    // The unsigned cast would turn a negative value into a large one, so this one test guards both
    // ends of the kTemplateOf index. A new GraphicsTemplates value needs its own entry in that
    // table.
    if (quint32(value) > Custom)
        return;
    UnderLock([&] { m_field->SetAppearanceTemplate(kTemplateOf[value]); });
}

// Sets the picture size and allocates up to three images of it; they come out either all allocated
// or all null. A width of 0 tells RenderPictures to stop.
void AcroFormField::CalculatePicturesSize(double zoom, double pixelsPerUnitX, double pixelsPerUnitY,
                                          QVector<QImage>& images)
{
    m_pictureWidth = m_pictureHeight = 0;
    QRectF box;
    double pageArea = 0;
    try {
        UnderLock([&] {
            box = Util::FlipY(m_field->GetCoordinates()).normalized();
            DOD::DAL::RectangleDoubles crop{};
            DOD::DAL::Page(m_field->GetCore(), m_field->GetPageDictionary()).GetCropBox(crop);
            pageArea = std::fabs((crop.x2 - crop.x1) * pixelsPerUnitX * zoom) *
                       std::fabs((crop.y2 - crop.y1) * pixelsPerUnitY * zoom);
        });
    } catch (const Error&) {
        // No rectangle to draw, or no page box to bound it: nothing is drawn.
        box = QRectF();
    }
    int width = PictureSide(pixelsPerUnitX * box.width() * zoom);
    int height = PictureSide(pixelsPerUnitY * box.height() * zoom);
    // The negated <= also rejects a page area of NaN. A box of 100 by 20 units at 1.5 pixels per
    // unit and zoom 2 gives 300 by 60, so 18000 pixels are held against kMaxPageAreaFactor times
    // the page's own pixels.
    if (width == 0 || height == 0 || !(double(width) * height <= kMaxPageAreaFactor * pageArea))
        width = height = 0;
    for (int i = 0; i < std::min(images.size(), 3); ++i) {
        images[i] = width ? QImage(width, height, QImage::Format_RGB888) : QImage();
        // QImage is null when its memory cannot be had. Zeroing the size leaves the later images
        // empty and makes the next loop clear the earlier ones.
        if (images[i].isNull())
            width = height = 0;
    }
    if (width == 0)
        for (int i = 0; i < std::min(images.size(), 3); ++i)
            images[i] = QImage();
    m_pictureWidth = width;
    m_pictureHeight = height;
}

QImage AcroFormField::TransparentPicture(const QImage& onWhite, const QImage& onBlack)
{
    QImage out(onWhite.size(), QImage::Format_ARGB32);
    if (out.isNull() || onBlack.size() != onWhite.size())
        return QImage();
    // Each line is fetched anew because QImage pads lines to four bytes, while the pixels here
    // take three; one running pointer would drift.
    for (int y = 0; y < out.height(); ++y) {
        const uchar* w = onWhite.constScanLine(y);
        const uchar* b = onBlack.constScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x, w += 3, b += 3) {
            // Over white a pixel is c + (1 - a) * 255, over black c: the
            // widest gap of the three components is what shows through.
            int gap = 0;
            for (int c = 0; c < 3; ++c)
                gap = std::max(gap, int(w[c]) - int(b[c]));
            const int alpha = 255 - std::clamp(gap, 0, 255);
            // Colours unmultiplied, white where nothing is drawn.
            const auto colour = [&](int c) {
                // Over black a component is already scaled by alpha, so dividing by alpha restores
                // it; alpha / 2 rounds to nearest and the minima cap the result at 255.
                // Half-covering red reads (255, 127, 127) over white and (128, 0, 0) over black:
                // the gap is 127, alpha 128 and the colour (255, 0, 0).
                return alpha == 0 ? 255 : std::min(255, (std::min<int>(b[c], alpha) * 255 + alpha / 2) / alpha);
            };
            row[x] = qRgba(colour(0), colour(1), colour(2), alpha);
        }
    }
    return out;
}

void AcroFormField::RenderPictures(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images,
                                   RenderRule rule)
{
    // Drawn at the screen's own pixels (twice as many each way on a screen
    // of device pixel ratio 2), so that the view shows them unscaled.
    const double ratio = GetDevicePixelRatio() > 0 ? GetDevicePixelRatio() : 1.0;
    CalculatePicturesSize(zoom * ratio, pixelsPerUnitX, pixelsPerUnitY, images);
    if (m_pictureWidth == 0)
        return;
    // A null image marks an appearance that is not wanted: the drawing loop skips it and the
    // caller finds no picture there.
    for (int i = 0; i < std::min(images.size(), 3); ++i)
        if ((rule.skipDown && i == Down) || (rule.onlyDown && i != Down))
            images[i] = QImage();
    // GetGeometry takes the lock again inside, so the lock must let its holder enter once more.
    // Holding it across the loop keeps its other users from changing the field between the white
    // and the black pass, which would falsify the coverage.
    UnderLock([&] {
        const QRectF rect = GetGeometry();
        for (int i = 0; i < std::min(images.size(), 3); ++i) {
            QImage& image = images[i];
            if (image.isNull())
                continue;
            // The normal appearance drawn twice the same way is drawn once.
            if (rule.normalForAll && i == Rollover) {
                // The normal picture must be finished by now, so Normal has to come before
                // Rollover in the loop's order.
                image = images[Normal];
                continue;
            }
            DOD::DAL::Rendering::RenderingOptions options = PageRenderingOptions();
            if (rule.downWithoutText && i == Down)
                options.Text = false;
            const auto appearance = DodField::Appearance(rule.normalForAll ? 0 : i);
            // The appearance alone, transparent where it draws nothing: drawn
            // once over white and once over black, the two renders give each
            // pixel's coverage and colour, so that the view shows the page
            // under the widget wherever its appearance leaves it alone.
            QImage onBlack(image.size(), QImage::Format_RGB888);
            // Without the black render the coverage cannot be worked out, so the picture is
            // dropped rather than left opaque.
            if (onBlack.isNull()) {
                image = QImage();
                continue;
            }
            onBlack.fill(Qt::black);
            for (QImage* target : {&image, &onBlack}) {
                const bool black = target == &onBlack;
                DOD::DAL::Rendering::PixArray pixels(
                    target->bits(), std::uint32_t(target->width()), std::uint32_t(target->height()), DOD::DAL::CM_RGB,
                    DOD::DAL::CS_SRGB, black ? std::vector<double>{0, 0, 0} : std::vector<double>(),
                    DOD::DAL::Rendering::PixArray::BPC_8, DOD::DAL::Rendering::PixArray::CCO_NATURAL,
                    -target->bytesPerLine());
                DOD::DAL::Rendering::RenderingOptions pass = options;
                // A new QImage holds undefined pixels, so the white pass must clear its target;
                // the black pass keeps the fill made above.
                pass.ClearTarget = !black;
                m_field->Render(appearance, pixels, 0, std::fabs(rect.width()), 0, std::fabs(rect.height()), 0, pass);
            }
            image = TransparentPicture(image, onBlack);
            // Tells Qt that these are device pixels: a picture 200 pixels wide at ratio 2 is shown
            // 100 wide.
            image.setDevicePixelRatio(ratio);
        }
    });
}

void AcroFormField::RenderFormField(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images)
{
    ScopedLock lock(m_lockable);
    Renderer(zoom, pixelsPerUnitX, pixelsPerUnitY, images);
    // The signal goes out with the lock still held, so directly connected slots run under it and
    // must not wait for a thread that needs the lock.
    emit PictureRendered();
}

// Applies the map in a fixed order: the appearance template, the keys of `first` in list order,
// the keys of `actions` in the map's sorted order, then what remains. `rest` holds the keys still
// to do, so one handled early is not applied again later.
void AcroFormField::ApplyProperties(const QMap<QString, QVariant>& properties, const std::vector<PropertyAction>& actions,
                                    const std::vector<PropertyAction>& first)
{
    QMap<QString, QVariant> rest = properties;
    const QString templates = QStringLiteral("GraphicsTemplates");
    if (properties.contains(templates)) {
        bool ok = false;
        const uint value = properties.value(templates).toUInt(&ok);
        // A value that is not a number stays in `rest`; the base meets it again and skips it as
        // well.
        if (ok) {
            SetAppearanceTemplate(GraphicsTemplates(value));
            rest.remove(templates);
        }
    }
    for (const PropertyAction& action : first) {
        const QString key = QString::fromLatin1(action.key);
        if (properties.contains(key)) {
            action.apply(properties.value(key));
            rest.remove(key);
        }
    }
    // Walks the unchanged `properties`, because removing keys from `rest` would disturb an
    // iterator over it.
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        if (!rest.contains(it.key()))
            continue;
        for (const PropertyAction& action : actions)
            if (it.key() == QLatin1String(action.key)) {
                action.apply(it.value());
                rest.remove(it.key());
                break;
            }
    }
    // The qualified name fixes the call to the base version, so a derived SetProperties that
    // itself calls ApplyProperties is not entered again.
    AcroFormField::SetProperties(rest);
}

// The setters lock and write one by one, so if one throws, the keys sorted before it are already
// written. A template or text size that does not convert to a number is skipped; a template number
// above Custom gets through here and is dropped by SetAppearanceTemplate.
void AcroFormField::SetProperties(QMap<QString, QVariant>& properties)
{
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        const QString& key = it.key();
        const QVariant& value = it.value();
        bool ok = false;
        if (key == QLatin1String("GraphicsTemplates")) {
            const uint v = value.toUInt(&ok);
            if (ok)
                SetAppearanceTemplate(GraphicsTemplates(v));
        } else if (key == QLatin1String("ReadOnly")) {
            SetFlag(ReadOnly, value.toBool());
        } else if (key == QLatin1String("Required")) {
            SetFlag(Required, value.toBool());
        } else if (key == QLatin1String("TextColor")) {
            SetColor(value.value<QColor>());
        } else if (key == QLatin1String("TextSize")) {
            const double size = value.toReal(&ok);
            if (ok)
                SetTextSize(size);
        } else if (key == QLatin1String("ToolTip")) {
            SetToolTip(value.toString());
        } else if (key == QLatin1String("Visibility")) {
            SetFlag(Hidden, value.toBool());
        }
        // "Locked", "Orientation" and keys of no meaning here change nothing.
    }
}

// Does nothing for a field made without a document.
void AcroFormField::MarkFilled() const
{
    if (m_document)
        m_document->MarkFormFilled();
}

} // namespace KWB
} // namespace Corvanta
