#pragma once
// The typed front of the settings store in the "xml" format: every setting is
// kept as a type entry ("<key>/_type_", the variant type number) and a value
// entry ("<key>/_value_"), so that its value comes back with its type. One
// object lives for one load or one save; destroying it writes pending changes.

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

class QCoreApplication;

namespace Corvanta {
namespace KWB {

class XmlSettings : public QObject {
    Q_OBJECT

public:
    static const QString s_typeSuffix;
    static const QString s_valueSuffix;

    // Opens the store on `filePath` in the application's "xml" format (the
    // file is read when it exists).
    // The format is the handle the running application object published with
    // PublishFormat; without one the store has no format to read or write
    // with and stays empty.
    XmlSettings(const QString& filePath, QObject* parent = nullptr);
    ~XmlSettings() override;

    // Records on `application` the handle of the "xml" format it registered,
    // for every store opened while that object runs.
    static void PublishFormat(QCoreApplication* application, QSettings::Format format);

    void SetValue(const QString& key, const QVariant& value);
    // The value converted to its recorded type, or `defaultValue` when the
    // value entry is absent. A value entry without a type entry gives an
    // invalid variant.
    QVariant Value(const QString& key, const QVariant& defaultValue = QVariant()) const;

    int BeginReadArray(const QString& prefix);
    void BeginWriteArray(const QString& prefix, int size = -1);
    void SetArrayIndex(int index);
    void EndArray();
    // Removes every key of the file.
    void Clear();

    // Writes pending changes now; false when the file could not be written
    // (the previous file is then left as it was).
    bool Sync();
    // The file's content as the store writes it (every key and value now
    // held, outside any group).
    QByteArray Serialized() const;

private:
    QSettings* m_settings;
};

} // namespace KWB
} // namespace Corvanta
