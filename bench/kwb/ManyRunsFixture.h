#pragma once
// A page of 5,000 short text runs made by Ghostscript (rows of 50 runs "w"
// of 6-point Helvetica, one operator each), opened once per benchmark
// program, with the application's and the document access layer's content
// editors over it. The engines are initialised on first use.

#include "KWB/Token_Editing/PDFPageContentEditor.h"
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
namespace KWBBench {

struct ManyRunsFixture {
    QTemporaryDir dir;
    std::unique_ptr<KWB::PdfDocument> doc;
    std::unique_ptr<KWB::PDFPageContentEditor> editor;
    DOD::DAL::ContentEditor::Ptr layer;
    // The middle of run 25 of row 50, in page coordinates.
    double x = 20 + 25 * 11 + 2, y = -(20 + 50 * 7.5 + 3);

    ManyRunsFixture()
    {
        if (!TDL::IsInitialized())
            TDL::Initialize();
        DOD::DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB,
                             DOD::DAL::CS_ISO_COATED_V2, true);
        VUD::Initialize({QString::fromUtf8(CORVANTA_DATA_DIR).toStdWString()}, L"", nullptr);
        const QString source = QDir(dir.path()).filePath(QStringLiteral("runs.ps"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(
            "%!PS\n<< /PageSize [612 792] >> setpagedevice\n/Helvetica findfont 6 scalefont setfont\n"
            "0 1 99 { /row exch def 0 1 49 { /col exch def\n"
            "20 col 11 mul add 20 row 7.5 mul add col 2 mod 0.5 mul add moveto (w) show } for } for\nshowpage\n");
        file.close();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("runs.pdf"));
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
        doc.reset(KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr));
        if (!doc)
            return;
        editor = std::make_unique<KWB::PDFPageContentEditor>(doc->GetPdfPage(1), nullptr);
        doc->Lock();
        layer = doc->GetPdfPage(1)->GetDODPage()->GetContentEditor();
        doc->Unlock();
    }
};

inline ManyRunsFixture& ManyRunsPage()
{
    static ManyRunsFixture fixture;
    return fixture;
}

} // namespace KWBBench
} // namespace Corvanta
