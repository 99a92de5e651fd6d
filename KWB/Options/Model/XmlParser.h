#pragma once
// The program's own file format of the Qt settings store, registered with
// QSettings under the name "xml": every key component is one element nested in
// the element of the component before it, the value is the innermost text.
// A component that starts with a digit is written with the prefix "_number_",
// which the reader removes again.

#include <QIODevice>
#include <QMap>
#include <QString>
#include <QVariant>

class QDomDocument;
class QDomNode;

namespace Corvanta {
namespace KWB {

class XmlParser {
public:
    static const QString s_numberTagPrefix;

    // Inserts every key of the device's document into `map`; a document that
    // is not well-formed gives the keys read before the fault. Always true.
    static bool ReadXmlSettingsFile(QIODevice& device, QMap<QString, QVariant>& map);
    // Fills `map` with every key of `text`, only when the whole text is a
    // well-formed document whose root is the store's own; false otherwise
    // (the map is then left as it was).
    static bool ParseXmlSettings(const QByteArray& text, QMap<QString, QVariant>& map);
    // Writes the whole map as one document; false when the device did not take
    // all of it. A value holding a character XML 1.0 cannot carry is left out.
    static bool WriteXmlSettingsFile(QIODevice& device, const QMap<QString, QVariant>& map);

private:
    static void VisitNodeRead(const QDomDocument& document, const QDomNode& node, QMap<QString, QVariant>& map);
    static void VisitNodeWrite(QDomDocument& document, const QMap<QString, QVariant>& map);
};

} // namespace KWB
} // namespace Corvanta
