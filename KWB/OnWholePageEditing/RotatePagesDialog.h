#pragma once
// Asks for a page range and the angle to turn its pages by: 90° clockwise,
// 90° counterclockwise or 180°. "&Rotate" is enabled for a range in order.

#include "KWB/Dialogs/Dialog.h"
#include "KWB/OnWholePageEditing/Model/PageRotationChoices.h"

namespace Corvanta {
namespace KWB {

class ComboBox;
class FooterButton;
class SpinBox;

class RotatePagesDialog : public Dialog, public PageRotationChoices {
    Q_OBJECT

public:
    // RotationAngleEnum: the choices (KWB/OnWholePageEditing/Model/PageRotationChoices.h).
    RotatePagesDialog(unsigned int firstPage, unsigned int lastPage, unsigned int pageCount,
                      RotationAngleEnum angle = Angle90Clockwise, QWidget* parent = nullptr);
    ~RotatePagesDialog() override;

    int GetFirstPage() const;
    int GetLastPage() const;
    // 90, -90 or 180 degrees.
    int GetRotationAngle() const;
    bool IsStateValid() const;

    SpinBox* GetFirstPageSpinBox() const { return m_firstPage; }
    SpinBox* GetLastPageSpinBox() const { return m_lastPage; }
    ComboBox* GetAngleComboBox() const { return m_angle; }
    FooterButton* GetRotateButton() const { return m_rotateButton; }
    FooterButton* GetCancelButton() const { return m_cancelButton; }

public slots:
    void OnFirstPageChanged(int);
    void OnLastPageChanged(int);

private:
    quint32 m_pageCount;
    SpinBox* m_firstPage;
    SpinBox* m_lastPage;
    ComboBox* m_angle;
    FooterButton* m_rotateButton;
    FooterButton* m_cancelButton;
};

} // namespace KWB
} // namespace Corvanta
