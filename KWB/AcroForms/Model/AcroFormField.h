#pragma once
// The application's model of one form field of a page, over the library's
// field object, and the application's numbering of field types.
//
// Models are made by KWB::PdfPage::GetFormField, a new object on every
// call, and used by the thread that made it. A model keeps the field and the
// document (which must outlive it). Every library call is made under the
// document's recursive lock (none for a null document), released on every
// path; a failing call leaves as the converted KWB::Error, never as the
// library's own error. Geometry is in page units with y pointing down
// (KWB::Util::FlipY of the PDF rectangle).
//
// A property map (key -> value) is applied on a copy: "GraphicsTemplates"
// first, then the kind's own keys in the map's key order, the rest to the
// common keys of the base. A failing key ends the walk; what was written
// before stays. The caller's map is never changed.

#include "DOD/DAL/FormField.h"
#include "KWB/AcroForms/Model/ChoiceTexts.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QColor;

namespace Corvanta {
namespace KWB {

class Lockable;
class PdfDocument;

// The library numbers the same types differently (DOD::DAL::FormField::Type);
// the two are mapped by table, never by arithmetic.
enum FormFieldsTypes : quint32 {
    FF_TEXT = 0,
    FF_CHECK_BOX = 1,
    FF_RADIO_BUTTON = 2,
    FF_PUSH_BUTTON = 3,
    FF_COMBO_BOX = 4,
    FF_LIST_BOX = 5,
    FF_NONE = 6,
};

class AcroFormField : public QObject {
    Q_OBJECT
public:
    // Passed unchanged to the library's flag operations.
    enum CommonFlags : quint32 { ReadOnly = 0, Required = 1, Hidden = 2, Locked = 3 };
    // The generated-appearance template; Custom is none.
    enum GraphicsTemplates : quint32 { LightGray = 0, Gray = 1, DarkGray = 2, Custom = 3 };
    // The index of a picture in a field's image vector, equal to the
    // library's appearance value.
    enum PictureStates : quint32 { Normal = 0, Rollover = 1, Down = 2 };

    // The side the raster painter can draw (pixels), and how many times its
    // page a field's picture may cover at most.
    static constexpr int kMaxPictureSide = 32767;
    static constexpr double kMaxPageAreaFactor = 4.0;

    AcroFormField(std::shared_ptr<DOD::DAL::FormField> field, PdfDocument* document, QObject* parent);
    ~AcroFormField() override;

    virtual FormFieldsTypes GetType() const { return FF_NONE; }
    // Draws the field's appearances into `images` (see CalculatePicturesSize
    // for their size). The base draws nothing.
    virtual void Renderer(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images);
    // Applies the common keys of the property map.
    virtual void SetProperties(QMap<QString, QVariant>& properties);

    QRectF GetGeometry();
    void SetGeometry(const QRectF& rect);
    // In PDF units, y up; the cached geometry is left as it is.
    void Shift(double dx, double dy);
    // A value of -1 or less keeps that side; the top-left corner stays.
    void Resize(double width, double height);
    void SetXPosition(double x);
    void SetYPosition(double y);
    QRectF CachedGeometry() const { return m_geometry; }

    // The field's names, through the library class of the field's type.
    QString GetPartialName() const;
    void SetPartialName(const QString& name);
    QString GetName() const;
    QString GetToolTip() const;
    void SetToolTip(const QString& text);
    QString GetOrientation() const { return QString(); }
    void SetOrientation(const QString&) {}
    QColor GetTextColor() const;
    void SetColor(const QColor& color);
    double GetTextSize() const;
    void SetTextSize(double size);
    bool GetFlag(CommonFlags flag) const;
    void SetFlag(CommonFlags flag, bool on);
    // Whether the document's layers show the widget; true when unreadable.
    bool IsShownByOptionalContent() const;
    // Whether the widget's annotation flags let the screen show it (neither
    // Hidden nor NoView); true when unreadable.
    bool IsShownByFlags() const;
    GraphicsTemplates GetAppearanceTemplate() const;
    // Values above Custom write nothing.
    void SetAppearanceTemplate(GraphicsTemplates value);

    // Makes each of the first three images a fresh RGB888 image of the
    // field's rectangle at qRound(pixels per unit x width x zoom) by
    // qRound(pixels per unit y x height x zoom). A size that is not finite
    // or not positive, a side above kMaxPictureSide or an area above
    // kMaxPageAreaFactor times the page's gives null images (and size 0).
    void CalculatePicturesSize(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images);
    int GetPictureWidth() const { return m_pictureWidth; }
    int GetPictureHeight() const { return m_pictureHeight; }
    // Renderer under the lock, then PictureRendered().
    void RenderFormField(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images);

    std::shared_ptr<DOD::DAL::FormField> GetDODFormField() const { return m_field; }
    PdfDocument* GetDocument() const { return m_document; }

signals:
    void PictureRendered();

protected:
    // A value the user fills in was written: the document counts as
    // modified (filling keeps no undo step).
    void MarkFilled() const;

    template <typename T> std::shared_ptr<T> Typed() const { return std::static_pointer_cast<T>(m_field); }

    // The lock protocol: `call` under the document's lock, a failure
    // converted to KWB::Error.
    template <typename Call> auto UnderLock(Call&& call) const -> decltype(call());
    Lockable* GetLockable() const { return m_lockable; }

    // Any library flag value, through the field's own class.
    bool GetLibraryFlag(DOD::DAL::FormField::Flag flag) const;
    void SetLibraryFlag(DOD::DAL::FormField::Flag flag, bool on);

    // How a kind asks for its pictures: picture i draws appearance i, or
    // the normal appearance for every picture; the text-bearing kinds draw
    // picture Down without their text.
    // `skipDown` leaves picture Down null, `onlyDown` the other two.
    struct RenderRule {
        bool normalForAll = false;
        bool downWithoutText = false;
        bool skipDown = false;
        bool onlyDown = false;
    };
    // Each picture is ARGB32: the appearance alone, clear (white, alpha 0)
    // where it draws nothing, drawn at the screen's device pixel ratio (its
    // devicePixelRatio says which).
    void RenderPictures(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images,
                        RenderRule rule);
    // The picture whose renders over white and over black (RGB888, one
    // size) are the two given.
    static QImage TransparentPicture(const QImage& onWhite, const QImage& onBlack);

    // One key a kind handles in its property map.
    struct PropertyAction {
        const char* key;
        std::function<void(const QVariant&)> apply;
    };
    // The property-map walk: "GraphicsTemplates" first (when it converts),
    // the `first` keys next (each applied only when present), then the
    // map's keys in order, each handled one removed from a copy, the copy to
    // the base's SetProperties.
    void ApplyProperties(const QMap<QString, QVariant>& properties, const std::vector<PropertyAction>& actions,
                         const std::vector<PropertyAction>& first = {});

    // The other widgets of the same field as new models of kind `Model`.
    template <typename Dod, typename Model> void AppendGroup(QVector<std::shared_ptr<Model>>& out) const;
    // The state (true for on) and the exported value of a check box or radio
    // button; `byDefault` for the default state.
    template <typename Dod> bool IsOn(bool byDefault) const;
    template <typename Dod> void SetOn(bool on, bool byDefault);
    template <typename Dod> QString ExportedValueOf() const;
    template <typename Dod> void SetExportedValueOf(const QString& value);
    // The options of a combo box or list box (KWB/AcroForms/Model/ChoiceTexts.h).
    template <typename Dod> ChoiceTexts OptionsOf() const;
    template <typename Dod> void SetOptionsOf(const QStringList& items, const QStringList& exportedValues);
    template <typename Dod> void AddOptionsOf(const QStringList& items, const QStringList& exportedValues);
    template <typename Dod> void RemoveOptionsOf(const QStringList& items);
    // The option keys of a property map: either key present sets the
    // options from both (a missing one an empty list), once per key.
    template <typename Dod>
    std::vector<PropertyAction> OptionActions(const QMap<QString, QVariant>& properties, const char* itemsKey,
                                              const char* valuesKey);
    // The keys of a check box or radio button that reach every widget of its
    // field: "ReadOnly", "Required" and "ToolTip", set on this widget and
    // then on the others in the field's order.
    template <typename Dod, typename Model> std::vector<PropertyAction> GroupActions();

private:
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    QRectF m_geometry;
    PdfDocument* m_document;
    Lockable* m_lockable; // the document, or null
    std::shared_ptr<DOD::DAL::FormField> m_field;
};

using AcroFormPtr = std::shared_ptr<AcroFormField>;

} // namespace KWB
} // namespace Corvanta

#include "KWB/AcroForms/Model/AcroFormField.inl"
