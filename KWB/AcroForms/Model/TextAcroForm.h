#pragma once
// The model of a text field (KWB/AcroForms/Model/AcroFormField.h): names, value
// and default text, the text-field flags, its pictures (Normal and
// Rollover the normal appearance, Down the same without its text) and the
// keys "Name", "Text", "MultilineText", "Password", "Scrolltext" (the
// do-not-scroll flag as it is), "LimitCharacters" and
// "NumberOfLimitedCharacters" (both ignored) of the property map.

#include "KWB/AcroForms/Model/AcroFormField.h"

#include "DOD/DAL/Text.h"

namespace Corvanta {
namespace KWB {

class TextAcroForm : public AcroFormField {
    Q_OBJECT
public:
    enum Flags : quint32 { Multiline = 0, Password = 1, FileSelect = 2, DoNotSpellCheck = 3, DoNotScroll = 4 };

    TextAcroForm(std::shared_ptr<DOD::DAL::Text> field, PdfDocument* document, QObject* parent = nullptr);
    ~TextAcroForm() override;

    FormFieldsTypes GetType() const override { return FF_TEXT; }
    void Renderer(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images) override;
    void SetProperties(QMap<QString, QVariant>& properties) override;
    // As RenderFormField with picture Down left null: the box without its
    // text is shown only while the text is edited, and RenderDownPicture
    // draws it then.
    void RenderFormFieldWithoutDown(double zoom, double pixelsPerUnitX, double pixelsPerUnitY,
                                    QVector<QImage>& images);
    // Picture Down alone, under the lock.
    QImage RenderDownPicture(double zoom, double pixelsPerUnitX, double pixelsPerUnitY);

    QString GetText() const;
    // Cut to the field's /MaxLen by the library.
    void SetText(const QString& text);
    QString GetDefaultText() const;
    void SetDefaultText(const QString& text);
    // The model keeps no maximum length: 0, and nothing written.
    long long GetMaxLength() const;
    void SetMaxLength(long long length);
    // The field's /MaxLen as the library reads it (from the widget up), the
    // most characters SetText keeps; 0 for no limit.
    unsigned GetCharacterLimit() const;
    bool GetTextSpecificFlag(Flags flag) const;
    void SetTextSpecificFlag(Flags flag, bool on);

    std::shared_ptr<DOD::DAL::Text> GetDODText() const { return Typed<DOD::DAL::Text>(); }

signals:
    void OnePictureRendered(QVector<QImage> images);

private:
    // Normal and Rollover the normal appearance, Down without its text.
    static RenderRule TextRule();
};

} // namespace KWB
} // namespace Corvanta
