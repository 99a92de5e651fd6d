#pragma once
// The properties dialog of one link: its border (shown or not, width,
// colour, style with its dash pattern), its highlight mode and the action a
// click runs (go to a page, another PDF, a web address, a program).
//
// It changes only what the user changed: each getter answers the value its
// setter was given until the user touches that control, so values the
// controls cannot show (a width of 4, a beveled border, a dash array of
// five numbers, an action of another kind) come back unchanged. The action
// is rebuilt only when the user changed the action tab (IsActionChanged);
// it is then a new action with the document of SetDocument as Qt parent,
// else the action given to SetAction. The texts of the PDF are shown as
// plain text. GUI thread only.

#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/Model/LinkBorder.h"

#include <QColor>
#include <QDialog>
#include <QVector>

#include <memory>

namespace Corvanta {

class Ui_LinkOptionsDialog;

namespace KWB {
class PDFAction;
class PdfDocument;
} // namespace KWB

class LinkAnnotationOptionsDialog : public QDialog {
    Q_OBJECT
public:
    LinkAnnotationOptionsDialog(unsigned int pageCount, QWidget* parent);
    ~LinkAnnotationOptionsDialog() override;

    // The document new actions are made for (their Qt parent).
    void SetDocument(KWB::PdfDocument* document) { m_document = document; }

    KWB::LINK_HIGHLIGHT_MODE GetHighlightMode() const;
    double GetBorderWidth() const;
    QColor GetBorderColor() const { return m_color; }
    KWB::DashPattern GetBorderDashPattern() const;
    KWB::BORDER_LINE_STYLE GetBorderStyle() const;
    // See above; null for a value-built action that could not be made.
    KWB::PDFAction* GetAction() const;
    bool IsActionChanged() const { return m_actionChanged; }

    void SetHighlightMode(KWB::LINK_HIGHLIGHT_MODE mode);
    void SetBorderWidth(double width);
    void SetBorderColor(const QColor& color);
    void SetBorderStyle(KWB::BORDER_LINE_STYLE style);
    void SetBorderDashPattern(const KWB::DashPattern& pattern) { m_givenPattern = pattern; }
    void SetAction(KWB::PDFAction* action);
    void DisableAllEditOptions();

    Ui_LinkOptionsDialog* GetUi() const { return m_ui.get(); }

signals:
    void BorderWidthChanged(qreal width);
    void BorderDashPatternChanged(KWB::DashPattern pattern);
    void BorderColorChanged(QColor color);
    void BorderStyleChanged(KWB::BORDER_LINE_STYLE style);
    void HighlightModeChanged(KWB::LINK_HIGHLIGHT_MODE mode);

public slots:
    void EmitBorderDashPatternChanged(int index);
    void EmitBorderWidthChanged(int index);
    void EmitHighlightModeChanged(int index);
    void BorderVisibilityChanged(bool visible);
    void ShowColorPickDialog();
    void ShowFilePickDialog();
    void ShowProgramPickDialog();
    void OkButtonPressed();

private:
    std::unique_ptr<Ui_LinkOptionsDialog> m_ui;
    QColor m_color;
    QVector<KWB::DashPattern> m_patterns;
    unsigned int m_pageCount;
    KWB::PdfDocument* m_document = nullptr;
    // What the setters gave, and which controls the user changed.
    bool m_loading = false;
    double m_givenWidth = 0;
    KWB::BORDER_LINE_STYLE m_givenStyle = KWB::BORDER_LINE_SOLID;
    KWB::DashPattern m_givenPattern;
    KWB::LINK_HIGHLIGHT_MODE m_givenMode = KWB::LINK_HIGHLIGHT_NONE;
    KWB::PDFAction* m_givenAction = nullptr;
    bool m_widthChanged = false, m_styleChanged = false, m_modeChanged = false, m_actionChanged = false;
};

} // namespace Corvanta
