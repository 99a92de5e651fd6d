/*
 * Puts a typed layer over QSettings: SetValue splits a setting into a type entry and a value
 * entry, and Value joins them again. The format is taken from the Application object when a store
 * is constructed, so that object must exist by then. The array calls shift the keys of later reads
 * and writes until EndArray.
 */
#include "KWB/Options/XmlSettings.h"

#include "KWB/Application.h"

namespace Corvanta {
namespace KWB {

const QString XmlSettings::s_typeSuffix = QStringLiteral("_type_");
const QString XmlSettings::s_valueSuffix = QStringLiteral("_value_");

namespace {

// The "xml" format the application object registered; without that object
// the store has no format to read or write with and stays empty.
QSettings::Format SettingsFormat()
{
    const Application* application = Application::GetInstance();
    return application != nullptr ? application->GetSettingsFormat() : QSettings::InvalidFormat;
}

} // namespace

// The QSettings belongs to this object, and pending changes are written when the two are
// destroyed.
XmlSettings::XmlSettings(const QString& filePath, QObject* parent)
    : QObject(parent),
      m_settings(new QSettings(filePath, SettingsFormat(), this))
{
}

XmlSettings::~XmlSettings() = default;

void XmlSettings::SetValue(const QString& key, const QVariant& value)
{
    // An int 800 under "MenuBar/Height" is kept as "MenuBar/Height/_type_" with 2, QVariant's
    // number for int, and "MenuBar/Height/_value_" with 800.
    m_settings->setValue(key + QLatin1Char('/') + s_typeSuffix, static_cast<int>(value.type()));
    m_settings->setValue(key + QLatin1Char('/') + s_valueSuffix, value);
}

QVariant XmlSettings::Value(const QString& key, const QVariant& defaultValue) const
{
    const int type = m_settings->value(key + QLatin1Char('/') + s_typeSuffix, 0).toInt();
    const QString valueKey = key + QLatin1Char('/') + s_valueSuffix;
    // Testing for the entry itself keeps a stored empty value apart from an absent one, which
    // alone gives the default.
    if (!m_settings->contains(valueKey))
        return defaultValue;
    QVariant value = m_settings->value(valueKey);
    value.convert(type);
    return value;
}

int XmlSettings::BeginReadArray(const QString& prefix)
{
    return m_settings->beginReadArray(prefix);
}

void XmlSettings::BeginWriteArray(const QString& prefix, int size)
{
    m_settings->beginWriteArray(prefix, size);
}

void XmlSettings::SetArrayIndex(int index)
{
    m_settings->setArrayIndex(index);
}

void XmlSettings::EndArray()
{
    m_settings->endArray();
}

void XmlSettings::Clear()
{
    m_settings->clear();
}

bool XmlSettings::Sync()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

} // namespace KWB
} // namespace Corvanta
