#pragma once
// The application object of folivex: names the application and its maker,
// registers the types that travel through queued signals, and registers the
// program's "xml" settings format, whose handle every settings file uses.

#include <QApplication>
#include <QSettings>

namespace Corvanta {
namespace KWB {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // The running application object, or null when it is of another class.
    static Application* GetInstance();

    QSettings::Format GetSettingsFormat() const;
    void RegisterSettingsFormat();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QSettings::Format m_settingsFormat = QSettings::InvalidFormat;
};

} // namespace KWB
} // namespace Corvanta
