#pragma once
// The suite fixture of the edit tests: private copies of fixtures to edit,
// saved through SaveTo into a folder of the test and checked by qpdf.
#include "kwb/Wrappers/DocumentSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace Corvanta {
namespace KWBTest {

class EditTest : public DocumentTest {
protected:
    void SetUp() override
    {
        if (!HasProgram("pdftotext") || !HasProgram("qpdf") || !HasProgram("pdfinfo"))
            GTEST_SKIP() << "poppler-utils or qpdf missing";
        ASSERT_TRUE(m_dir.isValid());
    }

    // A private copy of `fixture`, opened.
    std::unique_ptr<KWB::PdfDocument> OpenCopy(const QString& fixture)
    {
        const QString copy = m_dir.filePath(QStringLiteral("doc%1.pdf").arg(++m_copies));
        EXPECT_TRUE(QFile::copy(fixture, copy));
        return OpenPdf(copy);
    }

    QString Save(KWB::PdfDocument& doc)
    {
        const QString target = m_dir.filePath(QStringLiteral("saved%1.pdf").arg(++m_saves));
        KWB::Error error;
        doc.SaveTo(target, &error);
        EXPECT_TRUE(error.IsEmpty()) << error.GetErrorMessage(0);
        QByteArray out;
        EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}, &out)) << out.constData();
        return target;
    }

    QTemporaryDir m_dir;
    int m_copies = 0, m_saves = 0;
};

} // namespace KWBTest
} // namespace Corvanta
