#pragma once
// Asks for a page range and the new page size, in the user's common unit
// ("Inches", "Points", "CMs", "MMs" in the footer; choosing one makes it the
// common unit). The size is the unrotated crop-box size in points; for a page
// turned by 90 or 270 degrees the "Width:" field shows and edits the height
// and "Height:" the width, as the page is seen. The fields take numbers from
// the unit's bottom up to 14,400 points (200 inches, the largest page PDF
// readers take) in the unit's decimals. "&Resize" is enabled once a range in
// order would change some page's size; with more than 1,000 pages only the
// chosen range is read, and a range of more than 1,001 pages counts as a
// change without reading.

#include "KWB/Dialogs/Dialog.h"
#include "KWB/Util/Model/Units.h"

#include <QSizeF>
#include <QVector>

class QDoubleValidator;

namespace Corvanta {
namespace KWB {

class ComboBox;
class FooterButton;
class LineEdit;
class PdfDocument;
class SpinBox;

class ResizePagesDialog : public Dialog {
    Q_OBJECT

public:
    static constexpr double SIZE_EPSILON = 0.0001;
    static constexpr unsigned MAX_PAGES_FOR_SIZE_CHECK = 1000;
    // The largest page side, in points.
    static constexpr double MAX_PAGE_SIZE_IN_POINTS = 14400.0;

    // `document`: the PDF whose page sizes are compared (the document of the
    // current view), or null.
    ResizePagesDialog(unsigned int firstPage, unsigned int lastPage, unsigned int pageCount, double width,
                      double height, int rotation, QWidget* parent = nullptr, PdfDocument* document = nullptr);
    ~ResizePagesDialog() override;

    int GetFirstPage() const;
    int GetLastPage() const;
    double GetPageWidthInPoints() const { return m_targetWidth; }
    double GetPageHeightInPoints() const { return m_targetHeight; }
    CommonUnit GetSizeUnit() const;
    void SetupPageSizeValidator(CommonUnit unit);
    void SetPageWidth(double value);
    void SetPageHeight(double value);
    double GetPageWidth() const;
    double GetPageHeight() const;
    bool IsStateValid();

    SpinBox* GetFirstPageSpinBox() const { return m_firstPage; }
    SpinBox* GetLastPageSpinBox() const { return m_lastPage; }
    LineEdit* GetWidthEdit() const { return m_widthEdit; }
    LineEdit* GetHeightEdit() const { return m_heightEdit; }
    ComboBox* GetUnitComboBox() const { return m_unitComboBox; }
    FooterButton* GetResizeButton() const { return m_resizeButton; }
    FooterButton* GetCancelButton() const { return m_cancelButton; }
    const QDoubleValidator* GetValidator() const { return m_validator; }

public slots:
    void OnFirstPageChanged(int);
    void OnLastPageChanged(int);
    void OnPageWidthEdited();
    void OnPageHeightEdited();
    void OnSizeUnitChanged(int index);

private:
    bool Turned() const { return m_rotation == 90 || m_rotation == 270; }
    // Both fields from the target, in the selected unit.
    void ShowTarget();
    void SetField(LineEdit* edit, double value);
    void UpdateButton();

    PdfDocument* m_document;
    QVector<QSizeF> m_pageSizes;
    quint32 m_pageCount;
    double m_targetWidth;
    double m_targetHeight;
    int m_rotation;
    QVector<CommonUnit> m_units;
    SpinBox* m_firstPage;
    SpinBox* m_lastPage;
    LineEdit* m_widthEdit;
    LineEdit* m_heightEdit;
    QDoubleValidator* m_validator;
    ComboBox* m_unitComboBox;
    FooterButton* m_resizeButton;
    FooterButton* m_cancelButton;
};

} // namespace KWB
} // namespace Corvanta
