// The application object the tests run in: its names, the error types that
// travel through queued signals, and the "xml" settings format it registered.
#include "KWB/Application.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMetaType>
#include <QSettings>
#include <QTemporaryDir>

namespace Corvanta {
namespace KWB {
namespace {

TEST(ApplicationObject, NamesTypesAndSettingsFormat)
{
    Application* application = Application::GetInstance();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Folivex"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("9"));
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Corvanta Software"));
    for (const char* name : {"RenderJob", "IPagePtr", "ImageVector", "KWBError", "PCRError", "VUDError", "DODError", "TDLError"})
        EXPECT_NE(QMetaType::type(name), int(QMetaType::UnknownType)) << name;

    // The registered format reads and writes through the program's own
    // parser: a file written with it holds the root element KWBSettings.
    ASSERT_NE(application->GetSettingsFormat(), QSettings::InvalidFormat);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("format.xml"));
    {
        QSettings settings(path, application->GetSettingsFormat());
        settings.setValue(QStringLiteral("A/B"), 5);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("<KWBSettings>"));
}

} // namespace
} // namespace KWB
} // namespace Corvanta
