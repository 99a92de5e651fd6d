/*
 * Keeps its share of a form field for the model's lifetime and gives drawing and property setting
 * defaults that do nothing.
 */
#include "KWB/AcroForms/AcroFormField.h"

#include "KWB/Lockable.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

AcroFormField::AcroFormField(std::shared_ptr<DOD::DAL::FormField> field, PdfDocument* document, QObject* parent)
    : QObject(parent), m_field(std::move(field)), m_document(document)
{
}

AcroFormField::~AcroFormField()
{
    try {
        ScopedLock lock(m_document);
        // Reset here because the member's own destruction would come after the lock is gone.
        m_field.reset();
    } catch (...) {
    }
}

void AcroFormField::Renderer(double, double, double, QVector<QImage>&) {}

void AcroFormField::SetProperties(QMap<QString, QVariant>&) {}

} // namespace KWB
} // namespace Corvanta
