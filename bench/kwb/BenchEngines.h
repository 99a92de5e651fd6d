#pragma once
// The engines and the application's file system for the benchmarks of this
// program, started once per process whichever benchmark needs them first.

#include "KWB/FileSystem.h"
#include "KWB/MessagesLogger.h"

#include "DOD/DAL/Initialize.h"
#include "converter/Initialize.h"
#include "textlayer/Library.h"

#include <QDir>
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

} // namespace KWBBench
} // namespace Corvanta
