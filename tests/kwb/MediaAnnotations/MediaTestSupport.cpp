/*
 * Runs qpdf and pdfdetach as outside processes on saved PDFs and turns their output into Qt values
 * that tests can compare. Save writes the open document, checks it, parses qpdf's JSON and follows
 * the catalog to the first page's annotations. The remaining functions decode single values from
 * that JSON, or ask the tools again about the same file. Failures mostly surface as empty results,
 * so a test has to assert on content.
 */
#include "kwb/MediaAnnotations/MediaTestSupport.h"

#include "kwb/Wrappers/DocumentFixtures.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace Corvanta {
namespace KWBTest {

QJsonObject QpdfJsonOf(const QString& path)
{
    QByteArray out;
    if (!RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"), path}, &out))
        return QJsonObject();
    // The point must be followed by a delimiter, possibly after spaces: "200.," becomes "200.0,",
    // while "200.5," does not match.
    static const QRegularExpression bare(QStringLiteral("(\\d)\\.(\\s*[,\\]\\}\\n])"));
    QString text = QString::fromUtf8(out);
    text.replace(bare, QStringLiteral("\\1.0\\2"));
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

SavedAnnots MediaViewTest::Save(QString* file)
{
    SavedAnnots saved;
    // The counter gives each save its own file, so one test can save twice and compare both.
    const QString target = m_dir.filePath(QStringLiteral("media-saved%1.pdf").arg(++m_saves));
    KWB::Error error;
    m_cv.Doc()->SaveTo(target, &error);
    EXPECT_TRUE(error.IsEmpty());
    QByteArray out;
    EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}, &out)) << out.constData();
    saved.json = QpdfJsonOf(target);
    const QJsonObject pages = QpdfObject(saved.json, QpdfCatalog(saved.json).value(QStringLiteral("/Pages")).toString());
    // Takes the first kid as page 1, which holds for a flat page tree. An intermediate node there
    // has no /Annots, and the check for annotations below would fail.
    const QString pageRef = pages.value(QStringLiteral("/Kids")).toArray().at(0).toString();
    for (const QJsonValue& entry : QpdfObject(saved.json, pageRef).value(QStringLiteral("/Annots")).toArray()) {
        saved.refs.append(entry.toString());
        saved.annots.append(QpdfObject(saved.json, entry.toString()));
    }
    EXPECT_FALSE(saved.annots.isEmpty());
    if (file)
        *file = target;
    return saved;
}

QByteArray QpdfName(const QJsonValue& value)
{
    // qpdf writes a byte it escapes as "#" and two lower-case hexadecimal
    // digits, and a "#" of the name as it is.
    const QByteArray text = value.toString().toUtf8();
    // Upper-case digits must not count: in "/#DApproved" they would turn "#DA" into a single byte.
    const auto lowerHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    QByteArray name;
    for (int i = text.startsWith('/') ? 1 : 0; i < text.size(); ++i) {
        if (text[i] == '#' && i + 2 < text.size() && lowerHex(text[i + 1]) && lowerHex(text[i + 2])) {
            name.append(char(text.mid(i + 1, 2).toInt(nullptr, 16)));
            // Skips the two digits; the loop's own increment passes the "#".
            i += 2;
        } else {
            name.append(text[i]);
        }
    }
    return name;
}

QJsonObject StreamDict(const QJsonObject& json, const QString& ref)
{
    // Element 1 of the "qpdf" array maps "obj:7 0 R" style keys to objects. A missing step yields
    // an empty object, so a failed parse gives an empty dictionary.
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    return objects.value(QStringLiteral("obj:") + ref)
        .toObject()
        .value(QStringLiteral("stream"))
        .toObject()
        .value(QStringLiteral("dict"))
        .toObject();
}

QString QpdfString(const QJsonValue& value)
{
    const QString text = value.toString();
    if (text.startsWith(QLatin1String("u:")))
        return text.mid(2);
    if (!text.startsWith(QLatin1String("b:")))
        return text;
    const QByteArray bytes = QByteArray::fromHex(text.mid(2).toLatin1());
    if (bytes.startsWith("\xFE\xFF")) {
        QString out;
        // Joins big-endian pairs after the byte order mark: 00 41 gives "A". An odd last byte is
        // dropped.
        for (int i = 2; i + 1 < bytes.size(); i += 2)
            out.append(QChar(ushort((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]))));
        return out;
    }
    // PDFDocEncoding agrees with Latin-1 for the letters the tests use.
    return QString::fromLatin1(bytes);
}

QVector<double> Numbers(const QJsonValue& value)
{
    QVector<double> numbers;
    for (const QJsonValue& entry : value.toArray())
        numbers << entry.toDouble();
    return numbers;
}

QByteArray StreamData(const QString& pdf, const QString& ref)
{
    QByteArray out;
    // "7 0 R" becomes "7", the object number that qpdf's option takes.
    const QString number = ref.section(QLatin1Char(' '), 0, 0);
    if (!RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--show-object=") + number,
                                             QStringLiteral("--filtered-stream-data"), pdf},
                    &out))
        return QByteArray();
    return out;
}

bool DetachList(const QString& pdf, QStringList& names)
{
    if (!HasProgram("pdfdetach"))
        return false;
    QByteArray out;
    if (!RunProgram(QStringLiteral("pdfdetach"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  QStringLiteral("-list"), pdf},
                    &out))
        return false;
    // "N: name" per file after the count line.
    static const QRegularExpression line(QStringLiteral("^\\s*\\d+: (.*)$"), QRegularExpression::MultilineOption);
    // Names are appended to what the caller's list already holds. Only the first colon after the
    // number separates, so "2: a: b.txt" gives "a: b.txt".
    auto it = line.globalMatch(QString::fromUtf8(out));
    while (it.hasNext())
        names << it.next().captured(1);
    return true;
}

} // namespace KWBTest
} // namespace Corvanta
