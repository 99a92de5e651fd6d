#pragma once
// The application's handle on one page of a PdfDocument: its identity and
// number, rotation, boxes and user unit, and rendering into Qt images.
//
// Pages are made by PdfDocument::GetPage, a new object on every call; two
// objects of the same page compare equal. The owning document must outlive
// its pages; a page may be dropped on any thread (it releases the library
// page under the document lock).
//
// Boxes are in the views' coordinates: the library's box (l, b, r, t) is the
// rectangle x l, y -t, width r - l, height t - b (KWB::Util::FlipY). No
// rotation, box offset or zoom is part of them.
//
// Render draws the crop box onto the whole image as it is sized, without the
// page's rotation, upright (the page's top in the image's first row). The
// caller holds the document lock and gives a 24-bit RGB image; any other
// image is refused with ERR_WRONG_PARAM. With render boxes, only their areas
// are drawn (one whose width or height is not 0 counts); without, the whole
// crop box. An abort event that is not a PdfAbortEvent (or none) renders
// without abort; a signalled one ends the render with ERR_ABORTED.

#include "KWB/AcroForms/Model/AcroFormField.h"
#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Token_Editing/Model/VectorTokenToolInfo.h"
#include "KWB/Util/Model/AbortEvent.h"

#include "DOD/DAL/Page.h"
#include "DOD/DAL/Rendering/AnnotationAppearances.h"
#include "DOD/DAL/Rendering/OptionalContent.h"
#include "DOD/Util/Event.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

class PdfDocument;

// Per form field of a page, in field order, its three appearance images.
using ImageVector = QVector<QVector<QImage>>;

class PdfAbortEvent : public IAbortEvent {
public:
    PdfAbortEvent() : m_event(std::make_shared<DOD::Event>()) {}
    ~PdfAbortEvent() override = default;

    DOD::Event::Ptr GetAbortEvent() const { return m_event; }
    void Signal() override;

private:
    DOD::Event::Ptr m_event;
};

class PdfPage : public BasicConversionPage {
    Q_OBJECT
public:
    PdfPage(PdfDocument* doc, DOD::DAL::Page::Ptr page, quint32 pageNo, QObject* parent);
    ~PdfPage() override;

    bool operator==(const IPage& other) const override;
    bool operator!=(const IPage& other) const override;
    IReadOnlyDoc* GetDoc() const override;
    PdfDocument* GetPdfDoc() const { return m_doc; }
    int GetPageType() const override { return 0; }
    // 0 on failure.
    quint32 GetPageNo() const override;
    // 0, 90, 180 or 270; 0 on failure (also for a rotation that is no
    // multiple of 90).
    quint32 GetRotation() const override;
    // Sets the rotation as given and tells the conversion page its metrics
    // changed; on failure `error` is filled when given.
    void SetRotation(quint16 rotation, KWB::Error* error) override;
    // Failures are thrown.
    QRectF GetMediaBox() const override;
    QRectF GetCropBox() const override;
    void SetMediaBox(const QRectF& box);
    void SetCropBox(const QRectF& box);
    // The user unit / 72 (1/72 on failure) and the user unit (1 on failure).
    qreal GetInchesInUnit() const override;
    qreal GetPointsInUnit() const override;
    void SetPointsInUnit(qreal points);
    void Render(QImage& image, IAbortEvent::Ptr abortEvent, const QList<QRectF>& renderBoxes,
                bool forPrinting) override;
    // Draws the annotations the screen shows (by their flags and the view's
    // optional content) as their appearances over `image`, a render of the
    // whole page: a picture of the page as shown, where the view's own
    // annotation items are not over it (thumbnails). Same conventions as
    // Render.
    void RenderAnnotations(QImage& image, IAbortEvent::Ptr abortEvent);
    // The page as the main view shows it: Render, and over it, inside the
    // render boxes, the annotations the screen shows (by their flags and the
    // view's optional content), as RenderAnnotations draws them. Widgets are
    // left out (the view's form-field items draw them), and so, with
    // `annotationItems` set, is every kind that has a model
    // (Annotations::HasAnnotationModel): the view's annotation items draw
    // those. Same conventions as Render.
    void RenderForView(QImage& image, IAbortEvent::Ptr abortEvent, const QList<QRectF>& renderBoxes,
                       bool annotationItems);

    DOD::DAL::Page::Ptr GetDODPage() const { return m_page; }

    // One-page edits (KWB/Wrappers/PdfDocumentEdits.cpp); failures fill
    // `error` when given and are thrown. Resize: a crop box of `size`'s
    // width and height around the old crop box's centre, the media box grown
    // (by 30 units around both) when it does not hold it. Scale: the user
    // unit times `factor`. Rotate: the rotation plus `delta`, within 0..359.
    void Resize(QRectF& size, Error* error);
    void Scale(double factor, Error* error);
    virtual void Rotate(int delta, Error* error);

    // Annotations (KWB/Wrappers/PdfPageAnnotations.cpp). Positions count
    // every entry of the page's annotation array, pop-ups, replies and
    // widgets included. Failures fill `error` when given (it is never
    // cleared) and give the neutral result.
    //
    // A new, empty annotation of `type` at the end of the array, as the
    // model of its kind (no Qt parent). Kinds other than 0 to 18 and 20 give
    // an empty pointer, touching nothing and reporting nothing.
    AnnotationPtr AddAnnotation(ANNOTATION_TYPE type, Error* error = nullptr);
    // Models of the page's own annotations in array order: no pop-ups, no
    // replies or grouped annotations, no widgets. Never null. A failure
    // while the models are made is thrown.
    std::shared_ptr<QVector<AnnotationPtr>> GetAnnotations(Error* error = nullptr) const;
    // Whether an annotation of the page is grouped with another; true when
    // the page cannot tell (a group search then decides, annotation by
    // annotation).
    bool HasAnnotationGroups() const;
    // The model of the entry at `index`; empty, without error, for a pop-up,
    // a widget or a kind without model; ERR_OBJECT_NOT_FOUND past the end.
    AnnotationPtr GetAnnotation(quint32 index, Error* error = nullptr) const;
    // Removes the annotation with its replies (and theirs) and its pop-up.
    // An empty pointer is logged and changes nothing.
    void RemoveAnnotation(AnnotationPtr annotation, Error* error = nullptr);

    // Form fields (KWB/Wrappers/PdfPageFormFields.cpp), counted from 0 in
    // the page's widget order. Rectangles are in the views' coordinates.
    //
    // A new model of the field at `index`, empty for a type without model.
    // Failures are logged, stored in `error` when given and thrown (a
    // signature field: ERR_PDF_UNSUPPORTED_FEATURE; an index past the last:
    // ERR_OUT_OF_RANGE).
    AcroFormPtr GetFormField(quint32 index, Error* error = nullptr) const;
    // 0 on failure.
    quint32 GetNumberOfFormFields(Error* error = nullptr) const;
    // The models of every field from one walk of the page's form, one entry
    // per counted field (GetNumberOfFormFields) at its number; an entry is
    // empty where GetFormField would yield or throw nothing usable (a
    // signature field, a damaged or unknown field). A failure of the walk
    // itself is logged, stored and thrown.
    QVector<AcroFormPtr> GetFormFields(Error* error = nullptr) const;
    // A new field of `type` called `name` with one widget at `rect`; a type
    // above 5 does nothing. A name the form already has is refused.
    void AddNewFormField(FormFieldsTypes type, const QString& name, const QRectF& rect, Error* error = nullptr);
    // The per-type creators: failures are thrown, without a log line.
    void AddNewText(const QString& name, const QRectF& rect);
    void AddNewCheckBox(const QString& name, const QRectF& rect);
    void AddNewRadioButton(const QString& name, const QRectF& rect);
    void AddNewPushButton(const QString& name, const QRectF& rect);
    void AddNewComboBox(const QString& name, const QRectF& rect);
    void AddNewListBox(const QString& name, const QRectF& rect);
    // Removes the fields at the given positions (as they were before the
    // call, in any order, repeats counting once). The first failure ends
    // the removal; fields removed before it stay removed.
    void RemoveFormFields(QList<quint32> indices, Error* error = nullptr);
    // The page's /Tabs name ("R", "C", "S", ...); empty when it has none or
    // it cannot be read.
    QString GetTabOrder() const;
    // Where each field's widget stands in the page's annotation array, for
    // the fields in their order; -1 for a widget not there (or a field that
    // cannot be read).
    QVector<int> GetWidgetPositions(const QVector<AcroFormPtr>& fields) const;
    // The appearance images of every field, each model's Renderer given the
    // three numbers; `size` is not used. Failures are thrown.
    ImageVector RenderFormFields(qreal zoom, qreal scaleX, qreal scaleY, QSize size);

    // Page content (KWB/Wrappers/PdfPageContent.cpp).
    //
    // The text areas that `query` touches, one per text token in content
    // order, cut to the query's horizontal extent and kept at full height.
    // Areas and query are PDF user space with y the area's top edge (negate
    // y for the views). A token that cannot be read is logged and left out,
    // `error` holding the last such failure; a token of a layer that the
    // document hides is left out.
    QVector<QRectF> SelectParagraphArea(const QRectF& query, Error* error = nullptr) const;
    // AddPointsToVectorToken for template kinds 1 to 6, failures only
    // logged; other kinds do nothing.
    void CreateVectorToken(VectorTokenToolInfoPtr info);
    // Appends a stroked path token to the page content drawing the info's
    // subpaths (points in the views' coordinates) in order. A failure leaves
    // the token as far as it was built.
    void AddPointsToVectorToken(VectorTokenToolInfoPtr info, Error* error = nullptr);

private:
    // Draws one render box of the page; for printing with the annotations
    // meant for print, otherwise with those `viewChoice` takes from the ones
    // the screen shows (none without it).
    void RenderBox(QImage& image, const DOD::Event::Ptr& event, const QRectF& box, bool forPrinting,
                   const DOD::DAL::Rendering::AnnotationChoice* viewChoice = nullptr) const;
    // The annotations without an appearance of their own, drawn from their
    // entries over a render of the page (KWB/Wrappers/EntryDrawnAnnotations.h).
    void DrawEntryAnnotations(QImage& image, const QList<QRectF>& renderBoxes,
                              DOD::DAL::Rendering::OptionalContent::Usage usage,
                              const DOD::DAL::Rendering::AnnotationChoice& choice = {}) const;

    DOD::DAL::Page::Ptr m_page;
    PdfDocument* m_doc;
};

} // namespace KWB
} // namespace Corvanta
