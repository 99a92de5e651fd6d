#pragma once
// The document view over one of the media fixtures, the models of its
// page 1 by /Annots position, and what qpdf and poppler say of saved files.

#include "kwb/Annotations/AnnotationFixtures.h"
#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/TextMarkupFixtures.h"
#include "kwb/MediaAnnotations/MediaFixtures.h"

#include "KWB/Annotations/AnnotationViewItem.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace Corvanta {
namespace KWBTest {

class MediaViewTest : public DocumentTest {
protected:
    // Opens `path` (skipped when empty: no Ghostscript or pikepdf).
    void OpenFixture(const QString& path)
    {
        if (path.isEmpty())
            GTEST_SKIP() << "Ghostscript or python3-pikepdf missing";
        ASSERT_TRUE(m_dir.isValid());
        if (!m_cv.Open(path, m_dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(m_cv.WaitLoaded());
        m_fixture = path;
    }

    KWB::AnnotationViewItem* ItemAt(qint32 index) const
    {
        for (KWB::AnnotationViewItem* item : m_cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation() && item->GetAnnotation()->GetAnnotationInfo().index == index)
                return item;
        return nullptr;
    }
    template <typename Item> Item* At(qint32 index) const { return dynamic_cast<Item*>(ItemAt(index)); }
    template <typename Model> std::shared_ptr<Model> Model_(qint32 index) const
    {
        KWB::AnnotationViewItem* item = ItemAt(index);
        return item ? std::dynamic_pointer_cast<Model>(item->GetAnnotation()) : nullptr;
    }

    // Saves the document, checks the file with qpdf --check and reads page
    // 1's annotations from qpdf's JSON; the file's path in `file`.
    SavedAnnots Save(QString* file = nullptr);

    OnePixelPerPoint m_scale;
    QTemporaryDir m_dir;
    QString m_fixture;
    ControllerView m_cv;
    int m_saves = 0;
};

// qpdf --json --json-key=qpdf of `path`. qpdf 11 copies a real written
// with a bare trailing point ("200.", as the library writes them) into its
// JSON as it stands, which JSON does not allow; such numbers get their
// zero before parsing.
QJsonObject QpdfJsonOf(const QString& path);
// A qpdf name value decoded ("/#23DApproved" gives "#DApproved"), as bytes.
QByteArray QpdfName(const QJsonValue& value);
// The dictionary of stream object `ref` of such a JSON.
QJsonObject StreamDict(const QJsonObject& json, const QString& ref);
// A qpdf string value as text ("u:" text, "b:" bytes as UTF-16 or
// PDFDocEncoding).
QString QpdfString(const QJsonValue& value);
// The numbers of a qpdf array value.
QVector<double> Numbers(const QJsonValue& value);
// The decoded data of object `ref` ("7 0 R") of `pdf`.
QByteArray StreamData(const QString& pdf, const QString& ref);
// pdfdetach -list of `pdf`: the listed names; false without pdfdetach.
bool DetachList(const QString& pdf, QStringList& names);

} // namespace KWBTest
} // namespace Corvanta
