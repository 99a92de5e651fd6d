#pragma once
// The form the form-field benchmarks share: a Letter page of 300 text
// fields (Ghostscript widgets), filled through the models and saved, so
// that every widget has its appearance; built once per program.
#include "KWB/AcroForms/Model/TextAcroForm.h"
#include "KWB/Model/Error.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include "DOD/DAL/Initialize.h"
#include "converter/Initialize.h"
#include "textlayer/Library.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace Corvanta {
namespace FormBench {

constexpr int kFields = 300;
// The resolution of the view the benchmarks of the form measure.
constexpr double kViewDpi = 96;

struct FormFixture {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<KWB::PdfDocument> doc;

    // `fields` text fields in rows of `columns`, each `width` x `height`
    // points at pitches `pitchX` and `pitchY` from the page's top left.
    explicit FormFixture(int fields = kFields, int columns = 10, int width = 54, int height = 20, int pitchX = 58,
                         int pitchY = 24)
    {
        // The engines count their starts, so the other benchmarks of this
        // program may start them too.
        if (!TDL::IsInitialized())
            TDL::Initialize();
        DOD::DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB,
                             DOD::DAL::CS_ISO_COATED_V2, true);
        VUD::Initialize({QString::fromUtf8(CORVANTA_DATA_DIR).toStdWString()}, L"", nullptr);
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n"
                        "[/_objdef {helv} /type /dict /OBJ pdfmark\n"
                        "[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> "
                        "/PUT pdfmark\n";
        QByteArray names;
        for (int i = 0; i < fields; ++i) {
            const int x = 20 + (i % columns) * pitchX, y = 760 - height - (i / columns) * pitchY;
            const QByteArray name = "{f" + QByteArray::number(i) + "}";
            names += name + " ";
            ps += "[/_objdef " + name + " /Rect [" + QByteArray::number(x) + " " + QByteArray::number(y) + " " +
                  QByteArray::number(x + width) + " " + QByteArray::number(y + height) +
                  "] /Subtype /Widget /FT /Tx /T (f" + QByteArray::number(i) +
                  ") /F 4 /DA (/Helv 9 Tf 0 g) /MK << /BC [0] /BG [0.9] >> /ANN pdfmark\n";
        }
        ps += "[/_objdef {form} /type /dict /OBJ pdfmark\n[{form} << /Fields [" + names +
              "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv {helv} >> >> >> /PUT pdfmark\n"
              "[{Catalog} << /AcroForm {form} >> /PUT pdfmark\nshowpage\n";
        const QString source = QDir(dir.path()).filePath(QStringLiteral("form.ps"));
        const QString made = QDir(dir.path()).filePath(QStringLiteral("form.pdf"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(ps);
        file.close();
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + made, source});
        // Filled through the models and saved: every widget then carries the
        // appearance of its value.
        path = QDir(dir.path()).filePath(QStringLiteral("filled.pdf"));
        {
            std::unique_ptr<KWB::PdfDocument> filling(KWB::PdfDocument::CreateNew(made, QString(), QString(), nullptr));
            if (!filling)
                return;
            const auto page = filling->GetPdfPage(1);
            for (quint32 i = 0; i < page->GetNumberOfFormFields(); ++i)
                if (auto text = std::dynamic_pointer_cast<KWB::TextAcroForm>(page->GetFormField(i)))
                    text->SetText(QStringLiteral("value %1").arg(i));
            KWB::Error error;
            filling->SaveTo(path, &error);
        }
        doc.reset(KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr));
    }
};

inline FormFixture& Form()
{
    static FormFixture fixture;
    return fixture;
}

// A page of 1,000 smaller fields.
inline FormFixture& ThousandFieldsForm()
{
    static FormFixture fixture(1000, 20, 26, 11, 29, 14);
    return fixture;
}


} // namespace FormBench
} // namespace Corvanta
