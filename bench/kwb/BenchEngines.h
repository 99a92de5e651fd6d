#pragma once
// The engines and the application's file system for the benchmarks of this
// program, started once per process whichever benchmark needs them first.

#include "KWB/Model/FileSystem.h"
#include "KWB/Model/MessagesLogger.h"

#include "DOD/DAL/Initialize.h"
#include "converter/Initialize.h"
#include "textlayer/Library.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

namespace Corvanta {
namespace KWBBench {

inline void StartEngines()
{
    static const bool started = [] {
        static QTemporaryDir data;
        TDL::Initialize();
        DOD::DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB,
                             DOD::DAL::CS_ISO_COATED_V2, true);
        VUD::Initialize({QString::fromUtf8(CORVANTA_DATA_DIR).toStdWString()}, L"", nullptr);
        qputenv("CORVANTA_USER_DATA_DIR", data.path().toLocal8Bit());
        KWB::InitFileSystem(data.path().toStdWString());
        // The logger's start writes to standard output: keep the report clean.
        const int report = ::dup(STDOUT_FILENO);
        KWB::MessagesLogger::GetInstance()->Initialization();
        ::dup2(report, STDOUT_FILENO);
        ::close(report);
        return true;
    }();
    (void)started;
}

// The one offscreen application of the process, shared by every benchmark
// that needs widgets (an inline function: one instance across files).
inline QApplication& App()
{
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *running;
    static int argc = 1;
    static char name[] = "kwb_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Ghostscript's pdfwrite output of the PostScript `program`, written into
// `folder` under `name`; the path, or an empty one without Ghostscript.
inline QString GhostscriptPdf(const QString& folder, const QString& name, const QByteArray& program)
{
    const QString source = QDir(folder).filePath(name + QStringLiteral(".ps"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(program) != program.size())
        return QString();
    file.close();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    QProcess::execute(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                                             QStringLiteral("-sDEVICE=pdfwrite"),
                                             QStringLiteral("-sOutputFile=") + path, source});
    return QFile::exists(path) ? path : QString();
}

} // namespace KWBBench
} // namespace Corvanta
