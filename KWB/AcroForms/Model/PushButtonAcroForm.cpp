#include "KWB/AcroForms/Model/PushButtonAcroForm.h"

#include "KWB/Util/Model/StringConversions.h"

namespace Corvanta {
namespace KWB {

PushButtonAcroForm::PushButtonAcroForm(std::shared_ptr<DOD::DAL::PushButton> field, PdfDocument* document,
                                       QObject* parent)
    : AcroFormField(std::move(field), document, parent)
{
}

PushButtonAcroForm::~PushButtonAcroForm() = default;

QString PushButtonAcroForm::GetNormalCaption() const
{
    return UnderLock([&] { return Util::FromPDLU16(GetDODPushButton()->GetNormalCaption()); });
}

void PushButtonAcroForm::SetNormalCaption(const QString& caption)
{
    UnderLock([&] { GetDODPushButton()->SetNormalCaption(Util::ToPDLU16(caption)); });
}

QString PushButtonAcroForm::GetDownCaption() const
{
    return UnderLock([&] { return Util::FromPDLU16(GetDODPushButton()->GetDownCaption()); });
}

void PushButtonAcroForm::SetDownCaption(const QString& caption)
{
    UnderLock([&] { GetDODPushButton()->SetDownCaption(Util::ToPDLU16(caption)); });
}

void PushButtonAcroForm::Renderer(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images)
{
    RenderPictures(zoom, pixelsPerUnitX, pixelsPerUnitY, images, RenderRule());
}

void PushButtonAcroForm::SetProperties(QMap<QString, QVariant>& properties)
{
    ApplyProperties(properties, {
                                    {"ButtonDownCaption", [this](const QVariant& v) { SetDownCaption(v.toString()); }},
                                    {"ButtonNormalCaption",
                                     [this](const QVariant& v) { SetNormalCaption(v.toString()); }},
                                    {"Name", [this](const QVariant& v) { SetPartialName(v.toString()); }},
                                });
}

} // namespace KWB
} // namespace Corvanta
