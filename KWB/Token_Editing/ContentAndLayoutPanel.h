#pragma once
// The side panel of page-content editing: collapsible boxes with the text
// controls (fonts, sizes, styles, colours), the image buttons, the line and
// fill properties with the shape creation buttons, the transform fields of
// the selected tokens and the alignment buttons. Almost every control is
// bound to its command of the action registry (a control triggers its action;
// the editing controllers listen to the actions, not to the panel); the panel
// builds the controls and offers accessors that set or read what they show.
// Values outside a field's range are clamped by the field. GUI thread.

#include "KWB/Token_Editing/Model/PdfPathToken.h"
#include "KWB/ToolBox/ToolPanel.h"

#include <QColor>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class ActionComboBox;
class ActionDoubleSpinBox;
class ActionPixmapButton;
class ActionPushButton;
class ModeLabel;
class PixmapButton;

class ContentAndLayoutPanel : public ToolPanel {
    Q_OBJECT

public:
    explicit ContentAndLayoutPanel(ModeManager* manager = nullptr, QWidget* parent = nullptr);
    ~ContentAndLayoutPanel() override;

    void ClearFontNames();
    // Appended after the entries already there.
    void SetFontNames(QStringList& names);
    // Appends the name; the first entry of exactly that text becomes current
    // if its index is above 0.
    void AddFont(QString& family);
    // Appends the size with six significant digits and selects the first
    // equal entry the same way.
    void AddFontSize(double size);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);

    // The colour accessors store nothing.
    void SetTokenStrokeColor(QColor) {}
    void SetTokenFillColor(QColor) {}
    QColor GetTokenStrokeColor() const { return QColor(); }
    QColor GetTokenFillColor() const { return QColor(); }
    void SetTokenLineWidth(double width);
    double GetTokenLineWidth() const;
    // 0 butt, 1 round, 2 square; another value is logged and ignored.
    void SetTokenLineCapStyle(LineCapStyle style);
    LineCapStyle GetTokenLineCapStyle() const;
    // 0 miter, 1 round, 2 bevel; another value is logged and shows the miter
    // button pressed without checking it.
    void SetTokenLineJoinStyle(LineJoinStyle style);
    LineJoinStyle GetTokenLineJoinStyle() const;
    void SetTokenLineJoinMiterLimit(double limit);
    double GetTokenLineJoinMiterLimit() const;

    void SetTokenTranslationX(double value);
    void SetTokenTranslationY(double value);
    void SetTokenScaleX(double value);
    void SetTokenScaleY(double value);
    void SetTokenSkewX(double value);
    void SetTokenSkewY(double value);
    void SetTokenRotation(double value);
    double GetTokenTranslationX() const;
    double GetTokenTranslationY() const;
    double GetTokenScaleX() const;
    double GetTokenScaleY() const;
    double GetTokenSkewX() const;
    double GetTokenSkewY() const;
    double GetTokenRotation() const;

    QStringList GetFontNames() const;
    QString GetCurrentFont() const;
    double GetCurrentFontSize() const;
    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderline() const;
    QComboBox* GetFontList() const;
    QComboBox* GetSizeList() const;
    // The transform fields in the order of the getters above.
    QDoubleSpinBox* GetTransformField(int index) const;

private:
    QWidget* MakeTextWidget();
    QWidget* MakeImageWidget();
    QWidget* MakeShapesWidget();
    QWidget* MakeTransformWidget();
    QWidget* MakeAlignmentWidget();
    void AddLocalSeparator(QVBoxLayout* layout);
    ActionPixmapButton* Button(unsigned int action, const char* image, const QString& tip, QWidget* parent);
    ActionPushButton* Push(unsigned int action, const QString& text, QWidget* parent);
    ActionDoubleSpinBox* Spin(unsigned int action, QWidget* parent);
    QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons);
    ModeLabel* Label(const QString& text, QWidget* parent);

    ActionComboBox* m_fonts = nullptr;
    ActionComboBox* m_sizes = nullptr;
    ActionPushButton* m_addFont = nullptr;
    ActionPixmapButton* m_bold = nullptr;
    ActionPixmapButton* m_italic = nullptr;
    ActionPixmapButton* m_underline = nullptr;
    ActionDoubleSpinBox* m_lineWidth = nullptr;
    ActionPixmapButton* m_caps[3] = {};
    ActionPixmapButton* m_joins[3] = {};
    ActionDoubleSpinBox* m_miterLimit = nullptr;
    ActionComboBox* m_lineStyle = nullptr;
    ActionDoubleSpinBox* m_transform[7] = {};
    PixmapButton* m_paragraphs = nullptr;
};

} // namespace KWB
} // namespace Corvanta
