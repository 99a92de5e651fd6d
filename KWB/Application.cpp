#include "KWB/Application.h"

#include "DOD/Util/Error.h"
#include "KWB/Dialogs/MessageBoxReplies.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/ErrorMetaTypes.h"
#include "KWB/Options/Model/XmlParser.h"
#include "KWB/Options/Model/XmlSettings.h"
#include "KWB/Model/RenderJob.h"
#include "KWB/Views/DocViewActionHost.h"
#include "converter/Error.h"
#include "pdfcreator/Error.h"
#include "textlayer/Error.h"

#include <QMetaType>

namespace Corvanta {
namespace KWB {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    RegisterRenderMetaTypes();
    RegisterErrorMetaTypes();
    setApplicationName(QStringLiteral("Folivex"));
    setApplicationVersion(QStringLiteral("%1").arg(9));
    setOrganizationName(QStringLiteral("Corvanta Software"));
    RegisterSettingsFormat();
    // The models' questions and the document actions reach the user through
    // the message boxes and the document views.
    InstallMessageBoxReplies();
    InstallDocViewActionHost();
}

Application* Application::GetInstance()
{
    return dynamic_cast<Application*>(QCoreApplication::instance());
}

QSettings::Format Application::GetSettingsFormat() const
{
    return m_settingsFormat;
}

void Application::RegisterSettingsFormat()
{
    m_settingsFormat = QSettings::registerFormat(QStringLiteral("xml"), XmlParser::ReadXmlSettingsFile,
                                                 XmlParser::WriteXmlSettingsFile, Qt::CaseSensitive);
    XmlSettings::PublishFormat(this, m_settingsFormat);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return QApplication::notify(receiver, event);
}

} // namespace KWB
} // namespace Corvanta
