#pragma once
// The side panel of page-content editing, in the least form its controller
// needs: the font list with the fonts the user added, the font sizes, the
// bold, italic and underline switches, and the seven transform fields of
// the selected token.

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace Corvanta {
namespace KWB {

class ContentAndLayoutPanel : public QWidget {
    Q_OBJECT

public:
    explicit ContentAndLayoutPanel(QWidget* parent = nullptr);
    ~ContentAndLayoutPanel() override;

    void SetFontNames(QStringList& names);
    void ClearFontNames();
    // Adds the family (once) and makes it current.
    void AddFont(QString& family);
    // Adds the size (once) and makes it current.
    void AddFontSize(double size);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);

    QStringList GetFontNames() const;
    QString GetCurrentFont() const;
    double GetCurrentFontSize() const;
    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderline() const;

    double GetTokenTranslationX() const;
    double GetTokenTranslationY() const;
    double GetTokenScaleX() const;
    double GetTokenScaleY() const;
    double GetTokenSkewX() const;
    double GetTokenSkewY() const;
    double GetTokenRotation() const;

    // The transform fields in the order of the getters above.
    QDoubleSpinBox* GetTransformField(int index) const;

private:
    QComboBox* m_fonts;
    QComboBox* m_sizes;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QDoubleSpinBox* m_fields[7];
};

} // namespace KWB
} // namespace Corvanta
