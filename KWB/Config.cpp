#include "KWB/Config.h"

#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Util/Model/WebAddresses.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

namespace Corvanta {
namespace KWB {
namespace {

QString l_URLFacebook = QString::fromLatin1(kDefaultURLFacebook);
QString l_URLTwitter = QString::fromLatin1(kDefaultURLTwitter);
QString l_URLTellAFriend = QString::fromLatin1(kDefaultURLTellAFriend);

// The data directory with its "/", or empty when it cannot be named.
QString DataDirOrEmpty()
{
    try {
        return GetDataDirPath(true);
    } catch (...) {
        return QString();
    }
}

} // namespace

bool ValidateConfigEntry(const QString& entryName, const QString& value, const QString& configPath)
{
    if (!value.isEmpty())
        return true;
    ErrorMessageDialog::ShowError(
        QObject::tr("\"%1\" entry is empty.\nPlease, check the structure of \"%2\".\nDefault value will be used.")
            .arg(entryName, configPath));
    return false;
}

void InitConfig()
{
    const QString dataDir = DataDirOrEmpty();
    if (dataDir.isEmpty())
        return;
    const QString path = dataDir + QStringLiteral("Config.xml");
    if (!QFile::exists(path))
        return;

    QDomDocument document;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) {
        ErrorMessageDialog::ShowError(QObject::tr("Cannot parse configuration file \"%1\"").arg(path));
        return;
    }
    const QDomNode group = document.documentElement().firstChild();
    if (group.isNull()) {
        ErrorMessageDialog::ShowError(QObject::tr("Configuration file \"%1\" is broken").arg(path));
        return;
    }

    struct Entry {
        const char* name;
        QString value;
    };
    Entry entries[] = {
        {"URLFacebook", l_URLFacebook}, {"URLTwitter", l_URLTwitter}, {"URLTellAFriend", l_URLTellAFriend}};
    for (QDomNode node = group.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement element = node.toElement();
        for (Entry& entry : entries) {
            if (element.tagName() != QLatin1String(entry.name))
                continue;
            const QString text = element.text();
            if (!ValidateConfigEntry(element.tagName(), text, path))
                return;
            entry.value = text;
        }
    }
    l_URLFacebook = entries[0].value;
    l_URLTwitter = entries[1].value;
    l_URLTellAFriend = entries[2].value;
}

QString GetURL(URLType type)
{
    switch (type) {
    case URL_FACEBOOK:
        return l_URLFacebook;
    case URL_TWITTER:
        return l_URLTwitter;
    case URL_TELL_A_FRIEND:
        return l_URLTellAFriend;
    }
    return QString();
}

} // namespace KWB
} // namespace Corvanta
