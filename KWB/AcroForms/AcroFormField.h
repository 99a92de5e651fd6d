#pragma once
// The application's model of one form field of a page, over the library's
// field object, and the application's numbering of field types.
//
// Models are made by KWB::PdfPage::GetFormField, a new object on every
// call. A model keeps the field and the document (which must outlive it) and
// reads what it needs of the field under the document's lock; its
// constructor touches nothing of the document. The field's share is released
// under the document's lock.

#include "DOD/DAL/FormField.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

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
    AcroFormField(std::shared_ptr<DOD::DAL::FormField> field, PdfDocument* document, QObject* parent);
    ~AcroFormField() override;

    virtual FormFieldsTypes GetType() const { return FF_NONE; }
    // Draws the field's appearances into `images` (RGB images of the
    // widget's rectangle scaled by `scaleX`, `scaleY` and `zoom`). The base
    // draws nothing and leaves the images as they are.
    virtual void Renderer(double zoom, double scaleX, double scaleY, QVector<QImage>& images);
    virtual void SetProperties(QMap<QString, QVariant>& properties);

    std::shared_ptr<DOD::DAL::FormField> GetDODFormField() const { return m_field; }
    PdfDocument* GetDocument() const { return m_document; }

protected:
    template <typename T> std::shared_ptr<T> Typed() const { return std::static_pointer_cast<T>(m_field); }

private:
    std::shared_ptr<DOD::DAL::FormField> m_field;
    PdfDocument* m_document;
};

using AcroFormPtr = std::shared_ptr<AcroFormField>;

} // namespace KWB
} // namespace Corvanta
