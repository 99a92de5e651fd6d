/*
 * Keeps the wanted size in points in two members and treats the edits as a view of them in the
 * chosen unit, with width and height swapped when Turned answers true. A finished edit is
 * converted into its member, whereas a change of unit only rewrites the edits, so switching units
 * does not round the target. Each change of the range or the size compares the pages in the range
 * with the target, and the button is enabled when at least one page differs or when the sizes
 * cannot be looked up for the comparison.
 */
#include "KWB/OnWholePageEditing/ResizePagesDialog.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/OnWholePageEditing/PageRangeForm.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/SpinBox.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// The decimals shown and accepted in a unit, and the smallest value the validator takes. The
// smallest values are not one common length: 1 inch is 72 points, yet in points 1 is enough.
struct UnitRule {
    int decimals;
    double bottom;
};

UnitRule RuleOf(CommonUnit unit)
{
    switch (unit) {
    case UnitInch:
        return {2, 1.0};
    case UnitCentimetre:
        return {3, 1.0};
    case UnitMillimetre:
        return {2, 10.0};
    case UnitPoint:
        return {1, 1.0};
    }
    // A value outside the four units is treated like inches.
    return {2, 1.0};
}

} // namespace

ResizePagesDialog::ResizePagesDialog(unsigned int firstPage, unsigned int lastPage, unsigned int pageCount,
                                     double width, double height, int rotation, QWidget* parent, PdfDocument* document)
    : Dialog("Edit-Pages-Resize.htm", parent), m_document(document), m_pageCount(pageCount), m_targetWidth(width),
      m_targetHeight(height), m_rotation(rotation)
{
    setWindowTitle(tr("Resize Pages"));
    RemoveContextHelpButton(this);
    const PageRangeForm range = AddPageRangeForm(this, firstPage, lastPage, pageCount);
    m_firstPage = range.firstPage;
    m_lastPage = range.lastPage;
    // Both edits share this validator, so one call to SetupPageSizeValidator changes the limits of
    // both.
    m_validator = new QDoubleValidator(this);
    m_validator->setNotation(QDoubleValidator::StandardNotation);
    // Numbers are read and written in the "C" form, as the validator takes them.
    m_validator->setLocale(QLocale::c());
    m_widthEdit = new LineEdit(this);
    m_heightEdit = new LineEdit(this);
    for (LineEdit* edit : {m_widthEdit, m_heightEdit}) {
        edit->setMinimumWidth(GetUIScaledSize(80));
        edit->setValidator(m_validator);
    }
    AddFormRow(range.form, tr("Width:"), m_widthEdit);
    AddFormRow(range.form, tr("Height:"), m_heightEdit);
    auto* notice = new Label(tr("Notice: The page(s) will be resized without the contents and annotations. If you "
                                "want to scale everything use \"Scale...\" tool"),
                             this);
    notice->setWordWrap(true);
    GetMainLayout()->addWidget(notice);

    m_unitComboBox = new ComboBox(this);
    m_unitComboBox->setFixedWidth(GetUIScaledSize(80));
    m_unitComboBox->setInsertPolicy(QComboBox::NoInsert);
    const struct {
        const char* text;
        CommonUnit unit;
    } items[] = {{"Inches", UnitInch}, {"Points", UnitPoint}, {"CMs", UnitCentimetre}, {"MMs", UnitMillimetre}};
    // The combo box and m_units are filled in step, so an entry's index also finds its unit.
    // GetSizeUnit and OnSizeUnitChanged rely on this.
    for (const auto& item : items) {
        m_unitComboBox->addItem(tr(item.text));
        m_units.append(item.unit);
    }
    const int current = m_units.indexOf(GetCommonUnit());
    // A common unit that is not in the list selects the first entry, Inches.
    m_unitComboBox->setCurrentIndex(current < 0 ? 0 : current);
    // The validator is set up before ShowTarget, because SetField takes the number of decimals
    // from it.
    SetupPageSizeValidator(GetSizeUnit());
    ShowTarget();

    // One entry for each page, with page n at index n - 1.
    m_pageSizes.fill(QSizeF(-1, -1), static_cast<int>(pageCount));
    // Up to the limit all sizes are read once, here. In a longer document IsStateValid reads just
    // the chosen range, each time it is asked.
    if (m_document && pageCount >= 1 && pageCount <= MAX_PAGES_FOR_SIZE_CHECK) {
        try {
            m_document->GetPageSizes(m_pageSizes, 1, pageCount);
        } catch (...) {
            // Any failure, logged: the sizes stay unknown (-1), and nothing is
            // checked against them.
            KWB_LOG << Message("The page sizes could not be read");
            // A read that fails midway may already have filled some entries, so all of them are
            // reset.
            m_pageSizes.fill(QSizeF(-1, -1), static_cast<int>(pageCount));
        }
    }

    m_resizeButton = new FooterButton(tr("&Resize"), this);
    m_cancelButton = new FooterButton(tr("&Cancel"), this);
    connect(m_resizeButton, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_firstPage, QOverload<int>::of(&QSpinBox::valueChanged), this, &ResizePagesDialog::OnFirstPageChanged);
    connect(m_lastPage, QOverload<int>::of(&QSpinBox::valueChanged), this, &ResizePagesDialog::OnLastPageChanged);
    connect(m_widthEdit, &QLineEdit::editingFinished, this, &ResizePagesDialog::OnPageWidthEdited);
    connect(m_heightEdit, &QLineEdit::editingFinished, this, &ResizePagesDialog::OnPageHeightEdited);
    // Connected after the starting index is chosen, so that opening the dialog does not set the
    // common unit.
    connect(m_unitComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ResizePagesDialog::OnSizeUnitChanged);
    // The state is first evaluated when the range or the size changes. Until then the button stays
    // disabled.
    m_resizeButton->setEnabled(false);
    FinishLayout(m_unitComboBox, m_resizeButton, m_cancelButton);
    FocusFirstPage(m_firstPage);
}

ResizePagesDialog::~ResizePagesDialog() = default;

int ResizePagesDialog::GetFirstPage() const
{
    return m_firstPage->value();
}

int ResizePagesDialog::GetLastPage() const
{
    return m_lastPage->value();
}

CommonUnit ResizePagesDialog::GetSizeUnit() const
{
    // Without a current entry the index is -1, and value then answers inches.
    return m_units.value(m_unitComboBox->currentIndex(), UnitInch);
}

void ResizePagesDialog::SetupPageSizeValidator(CommonUnit unit)
{
    const UnitRule rule = RuleOf(unit);
    m_validator->setDecimals(rule.decimals);
    m_validator->setBottom(rule.bottom);
    // The upper limit is defined in points and converted, so it is the same length in every unit.
    m_validator->setTop(UnitConversion(UnitPoint, MAX_PAGE_SIZE_IN_POINTS, unit));
}

void ResizePagesDialog::SetField(LineEdit* edit, double value)
{
    // The former blocking state is restored afterwards instead of being switched off, so a block
    // set by a caller stays in force.
    const bool blocked = edit->blockSignals(true);
    // A width of 612 points reads 8.50 in inches, 21.590 in centimetres and 215.90 in millimetres.
    edit->setText(QString::number(value, 'f', m_validator->decimals()));
    edit->blockSignals(blocked);
}

void ResizePagesDialog::SetPageWidth(double value)
{
    SetField(m_widthEdit, value);
}

void ResizePagesDialog::SetPageHeight(double value)
{
    SetField(m_heightEdit, value);
}

double ResizePagesDialog::GetPageWidth() const
{
    // The conversion reads the "C" form that SetField writes, whatever the system's locale. Text
    // that is no number gives 0.
    return m_widthEdit->text().toDouble();
}

double ResizePagesDialog::GetPageHeight() const
{
    return m_heightEdit->text().toDouble();
}

void ResizePagesDialog::ShowTarget()
{
    const CommonUnit unit = GetSizeUnit();
    const double width = UnitConversion(UnitPoint, m_targetWidth, unit);
    const double height = UnitConversion(UnitPoint, m_targetHeight, unit);
    // For a target of 612 by 792 points with Turned true, Width shows 11.00 and Height 8.50 in
    // inches.
    SetPageWidth(Turned() ? height : width);
    SetPageHeight(Turned() ? width : height);
}

// Answers whether resizing would change at least one page of the range. It is not const because in
// a long document it first loads the sizes of that range into m_pageSizes.
bool ResizePagesDialog::IsStateValid()
{
    const int first = GetFirstPage(), last = GetLastPage();
    if (last < first)
        return false;
    bool validByDefault = false;
    if (m_pageCount > MAX_PAGES_FOR_SIZE_CHECK) {
        if (m_document && static_cast<unsigned>(last - first) <= MAX_PAGES_FOR_SIZE_CHECK) {
            try {
                m_document->GetPageSizes(m_pageSizes, static_cast<quint32>(first), static_cast<quint32>(last));
            } catch (...) {
                // Any failure, logged: the sizes stay unknown (-1), and nothing is
                // checked against them.
                KWB_LOG << Message("The page sizes could not be read");
                // Only this range is reset, so sizes read earlier for other pages are kept.
                for (int i = first; i <= last; ++i)
                    m_pageSizes[i - 1] = QSizeF(-1, -1);
            }
        } else {
            // The range is too long to read, or there is no document, so the resize is allowed
            // even if the loop below finds no difference.
            validByDefault = true;
        }
    }
    for (int i = first; i <= last && i <= m_pageSizes.size(); ++i) {
        const QSizeF& size = m_pageSizes[i - 1];
        // One differing side on one page is enough. An unknown size of -1 is at least 1 away from
        // any target of 0 or more, so with a smaller SIZE_EPSILON such a page counts as differing.
        if (std::fabs(size.width() - m_targetWidth) >= SIZE_EPSILON ||
            std::fabs(size.height() - m_targetHeight) >= SIZE_EPSILON)
            return true;
    }
    return validByDefault;
}

void ResizePagesDialog::UpdateButton()
{
    m_resizeButton->setEnabled(IsStateValid());
}

void ResizePagesDialog::OnFirstPageChanged(int)
{
    UpdateButton();
}

void ResizePagesDialog::OnLastPageChanged(int)
{
    UpdateButton();
}

void ResizePagesDialog::OnPageWidthEdited()
{
    // The target is taken from the typed text: 8.27 inches become 595.44 points. With Turned true
    // the Width field stands for the target's height, the reverse of the swap in ShowTarget.
    const double points = UnitConversion(GetSizeUnit(), GetPageWidth(), UnitPoint);
    (Turned() ? m_targetHeight : m_targetWidth) = points;
    UpdateButton();
}

void ResizePagesDialog::OnPageHeightEdited()
{
    const double points = UnitConversion(GetSizeUnit(), GetPageHeight(), UnitPoint);
    (Turned() ? m_targetWidth : m_targetHeight) = points;
    UpdateButton();
}

void ResizePagesDialog::OnSizeUnitChanged(int index)
{
    const CommonUnit unit = m_units.value(index, UnitInch);
    SetCommonUnit(unit);
    // The validator has to change before the numbers are rewritten, or they would be formatted
    // with the old unit's decimals. The target in points stays the same, so the button needs no
    // update.
    SetupPageSizeValidator(unit);
    ShowTarget();
}

} // namespace KWB
} // namespace Corvanta
