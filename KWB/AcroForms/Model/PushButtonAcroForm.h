#pragma once
// The model of a push button (KWB/AcroForms/Model/AcroFormField.h): names, the
// normal and the down caption (/MK /CA and /AC, replaced only where the
// widget has one), its pictures (appearance i in picture i) and the keys
// "Name", "ButtonNormalCaption" and "ButtonDownCaption" of the property map.

#include "KWB/AcroForms/Model/AcroFormField.h"

#include "DOD/DAL/PushButton.h"

namespace Corvanta {
namespace KWB {

class PushButtonAcroForm : public AcroFormField {
    Q_OBJECT
public:
    PushButtonAcroForm(std::shared_ptr<DOD::DAL::PushButton> field, PdfDocument* document, QObject* parent = nullptr);
    ~PushButtonAcroForm() override;

    FormFieldsTypes GetType() const override { return FF_PUSH_BUTTON; }
    void Renderer(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images) override;
    void SetProperties(QMap<QString, QVariant>& properties) override;

    QString GetNormalCaption() const;
    void SetNormalCaption(const QString& caption);
    QString GetDownCaption() const;
    void SetDownCaption(const QString& caption);

    std::shared_ptr<DOD::DAL::PushButton> GetDODPushButton() const { return Typed<DOD::DAL::PushButton>(); }
};

} // namespace KWB
} // namespace Corvanta
