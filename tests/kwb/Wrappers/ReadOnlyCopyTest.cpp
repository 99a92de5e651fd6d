// A file the user may read but not write is opened through a private copy:
// the document names the user's file, works on the copy, and saving changes
// only the copy. Run as an unprivileged user (the tests drop to "nobody"
// when they run as root, since root may write any file).
#include "kwb/Child.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

QByteArray Hash(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// Opens args[0], checks the paths, turns page 1 and saves. The exit status
// names the first check that failed.
int OpenReadOnly(const QString& path)
{
    EngineScope::Start();
    int status = 0;
    try {
        const auto doc = OpenPdf(path);
        const QString copy = doc->GetTempFilePath();
        if (doc->GetFilePath() != path)
            status = 10;
        else if (copy.isEmpty() || copy == path || !QFileInfo::exists(copy))
            status = 11;
        else if (!(QFile::permissions(copy) & QFileDevice::WriteOwner))
            status = 12;
        else if (doc->IsModified())
            status = 13;
        if (status == 0) {
            Error error;
            doc->GetPage(1)->SetRotation(90, &error);
            doc->Save();
            if (!error.IsEmpty())
                status = 14;
            else if (doc->GetPage(1)->GetRotation() != 90)
                status = 15;
            std::fprintf(stderr, "copy %s\n", qPrintable(copy));
        }
    } catch (const Error& error) {
        std::fprintf(stderr, "error %s\n", qPrintable(QString::number(LastCode(error))));
        status = 20;
    } catch (...) {
        status = 21;
    }
    EngineScope::Stop();
    return status;
}

KWB_TEST_CHILD(OpenReadOnly)
{
    return OpenReadOnly(args.value(0));
}

TEST(ReadOnlyCopyTest, SavingChangesOnlyThePrivateCopy)
{
    QTemporaryDir fixtures;
    const QString source = LetterA4Pdf();
    if (source.isEmpty())
        GTEST_SKIP() << "gs missing";
    const QString path = QDir(fixtures.path()).filePath(QStringLiteral("readonly.pdf"));
    ASSERT_TRUE(QFile::copy(source, path));
    ASSERT_EQ(::chmod(path.toUtf8().constData(), 0444), 0);
    ::chmod(fixtures.path().toUtf8().constData(), 0755);
    const QByteArray before = Hash(path);

    int status = -1;
    QByteArray report;
    if (::geteuid() != 0) {
        status = OpenReadOnly(path);
    } else {
        if (!HasProgram("setpriv"))
            GTEST_SKIP() << "running as root without setpriv";
        // A home, temporary folder and user data directory of nobody's own.
        QTemporaryDir home;
        ASSERT_EQ(::chown(home.path().toUtf8().constData(), 65534, 65534), 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("TMPDIR"), home.path());
        environment.insert(QStringLiteral("CORVANTA_USER_DATA_DIR"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                     QStringLiteral("--"), QCoreApplication::applicationFilePath(), QStringLiteral("--kwb-child"),
                     QStringLiteral("OpenReadOnly"), path});
        ASSERT_TRUE(child.waitForFinished(120000));
        status = child.exitCode();
        report = child.readAllStandardError();
    }
    EXPECT_EQ(status, 0) << report.constData();
    EXPECT_EQ(Hash(path), before);
    if (::geteuid() == 0) {
        EXPECT_TRUE(report.contains("copy ")) << report.constData();
    }
}

} // namespace
