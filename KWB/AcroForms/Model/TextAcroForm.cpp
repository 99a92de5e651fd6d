#include "KWB/AcroForms/Model/TextAcroForm.h"

#include "KWB/Model/Lockable.h"
#include "KWB/Util/Model/StringConversions.h"

namespace Corvanta {
namespace KWB {

namespace {

constexpr DOD::DAL::FormField::Flag kFlagOf[] = {DOD::DAL::FormField::Multiline, DOD::DAL::FormField::Password,
                                                 DOD::DAL::FormField::FileSelect,
                                                 DOD::DAL::FormField::DoNotSpellCheck,
                                                 DOD::DAL::FormField::DoNotScroll};

} // namespace

TextAcroForm::TextAcroForm(std::shared_ptr<DOD::DAL::Text> field, PdfDocument* document, QObject* parent)
    : AcroFormField(std::move(field), document, parent)
{
}

TextAcroForm::~TextAcroForm() = default;

QString TextAcroForm::GetText() const
{
    return UnderLock([&] { return Util::FromPDLU16(GetDODText()->GetText()); });
}

void TextAcroForm::SetText(const QString& text)
{
    UnderLock([&] { GetDODText()->SetText(Util::ToPDLU16(text)); });
    MarkFilled();
}

QString TextAcroForm::GetDefaultText() const
{
    return UnderLock([&] { return Util::FromPDLU16(GetDODText()->GetDefaultText()); });
}

void TextAcroForm::SetDefaultText(const QString& text)
{
    UnderLock([&] { GetDODText()->SetDefaultText(Util::ToPDLU16(text)); });
}

long long TextAcroForm::GetMaxLength() const
{
    UnderLock([] {});
    return 0;
}

unsigned TextAcroForm::GetCharacterLimit() const
{
    return UnderLock([&] { return unsigned(GetDODText()->GetMaxLength()); });
}

void TextAcroForm::SetMaxLength(long long)
{
    UnderLock([] {});
}

bool TextAcroForm::GetTextSpecificFlag(Flags flag) const
{
    if (quint32(flag) > DoNotScroll)
        return false;
    return GetLibraryFlag(kFlagOf[flag]);
}

void TextAcroForm::SetTextSpecificFlag(Flags flag, bool on)
{
    if (quint32(flag) <= DoNotScroll)
        SetLibraryFlag(kFlagOf[flag], on);
}

AcroFormField::RenderRule TextAcroForm::TextRule()
{
    RenderRule rule;
    rule.normalForAll = true;
    rule.downWithoutText = true;
    return rule;
}

void TextAcroForm::Renderer(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images)
{
    RenderPictures(zoom, pixelsPerUnitX, pixelsPerUnitY, images, TextRule());
}

void TextAcroForm::RenderFormFieldWithoutDown(double zoom, double pixelsPerUnitX, double pixelsPerUnitY,
                                              QVector<QImage>& images)
{
    ScopedLock lock(GetLockable());
    RenderRule rule = TextRule();
    rule.skipDown = true;
    RenderPictures(zoom, pixelsPerUnitX, pixelsPerUnitY, images, rule);
    emit PictureRendered();
}

QImage TextAcroForm::RenderDownPicture(double zoom, double pixelsPerUnitX, double pixelsPerUnitY)
{
    ScopedLock lock(GetLockable());
    RenderRule rule = TextRule();
    rule.onlyDown = true;
    QVector<QImage> images(3);
    RenderPictures(zoom, pixelsPerUnitX, pixelsPerUnitY, images, rule);
    return images[Down];
}

void TextAcroForm::SetProperties(QMap<QString, QVariant>& properties)
{
    const auto flag = [this](Flags f) { return [this, f](const QVariant& v) { SetTextSpecificFlag(f, v.toBool()); }; };
    const auto ignored = [](const QVariant&) {};
    ApplyProperties(properties, {
                                    {"LimitCharacters", ignored},
                                    {"MultilineText", flag(Multiline)},
                                    {"Name", [this](const QVariant& v) { SetPartialName(v.toString()); }},
                                    {"NumberOfLimitedCharacters", ignored},
                                    {"Password", flag(Password)},
                                    {"Scrolltext", flag(DoNotScroll)},
                                    {"Text", [this](const QVariant& v) { SetText(v.toString()); }},
                                });
}

} // namespace KWB
} // namespace Corvanta
