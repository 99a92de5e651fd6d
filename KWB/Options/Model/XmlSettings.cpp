/*
 * Stores typed settings in a QSettings file by writing two entries for one key, the variant's type
 * number and the value itself. The application object has to carry the "xml" format handle, put
 * there by PublishFormat, before a store is opened, because the constructor looks it up once.
 * Changes then stay pending in the QSettings until Sync or destruction, while Serialized renders
 * the held entries in memory.
 */
#include "KWB/Options/Model/XmlSettings.h"

#include "KWB/Options/Model/XmlParser.h"

#include <QBuffer>
#include <QCoreApplication>

namespace Corvanta {
namespace KWB {

const QString XmlSettings::s_typeSuffix = QStringLiteral("_type_");
const QString XmlSettings::s_valueSuffix = QStringLiteral("_value_");

namespace {

// The property of the application object that holds its "xml" format.
const char* const kFormatProperty = "corvantaXmlSettingsFormat";

// The "xml" format the running application object published; without one
// the store has no format to read or write with and stays empty.
QSettings::Format SettingsFormat()
{
    const QCoreApplication* application = QCoreApplication::instance();
    const QVariant format = application != nullptr ? application->property(kFormatProperty) : QVariant();
    return format.isValid() ? static_cast<QSettings::Format>(format.toInt()) : QSettings::InvalidFormat;
}

} // namespace

// The QSettings is a child of this object, so it is destroyed with the store, and its destructor
// writes what is still pending.
XmlSettings::XmlSettings(const QString& filePath, QObject* parent)
    : QObject(parent),
      m_settings(new QSettings(filePath, SettingsFormat(), this))
{
}

XmlSettings::~XmlSettings() = default;

void XmlSettings::PublishFormat(QCoreApplication* application, QSettings::Format format)
{
    if (application != nullptr)
        application->setProperty(kFormatProperty, static_cast<int>(format));
}

void XmlSettings::SetValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key + QLatin1Char('/') + s_typeSuffix, static_cast<int>(value.type()));
    m_settings->setValue(key + QLatin1Char('/') + s_valueSuffix, value);
}

QVariant XmlSettings::Value(const QString& key, const QVariant& defaultValue) const
{
    // A missing type entry reads as 0, the number of the invalid variant type.
    const int type = m_settings->value(key + QLatin1Char('/') + s_typeSuffix, 0).toInt();
    const QString valueKey = key + QLatin1Char('/') + s_valueSuffix;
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
    // status() keeps the first error met, so a failure from opening the file also makes this
    // false.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QByteArray XmlSettings::Serialized() const
{
    // allKeys() gives names relative to the current group, so inside an open array the map would
    // hold just that part. The map hands the entries over sorted by key.
    QMap<QString, QVariant> map;
    for (const QString& key : m_settings->allKeys())
        map.insert(key, m_settings->value(key));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlParser::WriteXmlSettingsFile(buffer, map);
    return buffer.data();
}

} // namespace KWB
} // namespace Corvanta
