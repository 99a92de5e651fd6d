#pragma once
// The form the model tests open: Ghostscript's output of a PostScript
// program with pdfmarks (text fields plain, multi-line, password, /MaxLen 5
// and one under a parent "person"; a lone check box "agree" and a check box
// "trio" of three widgets; radio groups "sticky" (no toggle to off) and
// "unison" (radios in unison); an editable combo box with items a and b
// exported as a and 2; a multiple-selection list box; a push button with
// /MK /CA and /AC), a byte-written page of hostile fields, the models of a
// page by name, and qpdf's view of a file.
#include "kwb/Wrappers/EditFixture.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/AcroForms/Model/AcroFormField.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace Corvanta {
namespace KWBTest {

// Page 500 x 500 (see above); empty without Ghostscript.
QString FormModelsPdf();
// Page 300 x 300, fields in /Annots order: "loop" (its /Parent chain a
// loop), "strings" (/Rect of strings), "huge" (/Rect [0 0 1e9 1e9]),
// "many" (a list box of 100,000 options), "dictv" (/V a dictionary),
// "allflags" (/Ff -1), "norect" (no /Rect), "bare" (a push button
// without /MK).
QString HostileFormsPdf();

// The field models of page 1 whose fully qualified name is `name`, in page
// order.
QList<KWB::AcroFormPtr> ModelsNamed(KWB::PdfPage& page, const QString& name);
template <typename Model> std::shared_ptr<Model> ModelNamed(KWB::PdfPage& page, const QString& name, int nth = 0)
{
    const QList<KWB::AcroFormPtr> all = ModelsNamed(page, name);
    return nth < all.size() ? std::dynamic_pointer_cast<Model>(all.at(nth)) : nullptr;
}

// qpdf --json of a file with the keys "acroform" and "qpdf".
struct QpdfForm {
    explicit QpdfForm(const QString& path);
    // The acroform entries of `name`, one per widget, in page order.
    QList<QJsonObject> Entries(const QString& name) const;
    QJsonObject Object(const QString& ref) const { return QpdfObject(json, ref); }
    // The widget's dictionary and its field's (the widget itself when it
    // has /T, else its parent).
    QJsonObject Widget(const QJsonObject& entry) const;
    QJsonObject Field(const QJsonObject& entry) const;
    QJsonObject json;
};

// A qpdf JSON text string ("u:..." or "b:" hex) or name as text; empty for
// anything else.
QString JsonText(const QJsonValue& value);

// A copy of `path` whose /NeedAppearances is false, so that readers show
// the stored appearances only; empty when qpdf or fix-qdf failed.
QString WithoutNeedAppearances(const QString& path, const QString& target);

// `image` against tests/data/kwb/FormItems/<name>.png (the run's image is
// kept under <build>/kwb-form-items).
void ExpectFormGolden(const QImage& image, const QString& name);

class FormModelTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        if (IsSkipped())
            return;
        m_fixture = FormModelsPdf();
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
    }
    QString m_fixture;
};

} // namespace KWBTest
} // namespace Corvanta
