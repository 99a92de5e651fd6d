// The page content editor's point query against the document access
// layer's own on a page of 5,000 short text runs (Ghostscript, rows of 50
// runs "w" of 6-point Helvetica, one operator each): the application's query wraps the
// layer's one walk per kind and builds the token objects of the hits. Goal:
// at most 1.2 times the layer's time.
//
//   kwb_bench --benchmark_filter=TokenQuery   (needs gs on the PATH)

#include "KWB/Token_Editing/PDFPageContentEditor.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include "DOD/DAL/Initialize.h"
#include "converter/Initialize.h"
#include "textlayer/Library.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;

namespace {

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

ManyRunsFixture& Fixture()
{
    static ManyRunsFixture fixture;
    return fixture;
}

void TokenQueryApplication(benchmark::State& state)
{
    ManyRunsFixture& f = Fixture();
    if (!f.editor) {
        state.SkipWithError("the page does not open (Ghostscript missing?)");
        return;
    }
    for (auto _ : state) {
        QVector<KWB::PdfToken*> hits = f.editor->GetAllTokens(f.x, f.y);
        if (hits.size() != 1) {
            state.SkipWithError("the point does not hit one run");
            return;
        }
        qDeleteAll(hits);
    }
}

void TokenQueryLayer(benchmark::State& state)
{
    ManyRunsFixture& f = Fixture();
    if (!f.layer) {
        state.SkipWithError("the page does not open (Ghostscript missing?)");
        return;
    }
    std::vector<DOD::DAL::TextToken::Ptr> texts;
    std::vector<DOD::DAL::VectorToken::Ptr> vectors;
    std::vector<DOD::DAL::ImageToken::Ptr> images;
    for (auto _ : state) {
        f.doc->Lock();
        f.layer->GetAllTokens(f.x, -f.y, texts, vectors, images);
        f.doc->Unlock();
        benchmark::DoNotOptimize(texts.data());
    }
}

BENCHMARK(TokenQueryApplication)->Unit(benchmark::kMillisecond);
BENCHMARK(TokenQueryLayer)->Unit(benchmark::kMillisecond);

} // namespace
