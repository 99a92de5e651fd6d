#pragma once
// The small frameless widget of one PDF-creation job: a close button, a
// Cancel button, the heading, an optional second line and an animated state
// text ("Printing" until the job reports a step), on a translucent grey
// rounded plate. Heading and second line are plain text (the print relay
// shows job titles there). Either button is the user's cancel: the widget
// hides, stops animating and emits CancelSignal. When its job has ended,
// ConversionEnd asks the holder to take it out (CloseRequestSignal); it never
// deletes itself. GUI thread only.

#include <QPainterPath>
#include <QString>
#include <QWidget>

namespace Corvanta {
namespace KWB {

namespace Progress {
class AnimatedDotsLabel;
class CloseButton;
class Label;
class StandardButton;
} // namespace Progress

class PDFCreationProgressDialog : public QWidget {
    Q_OBJECT

public:
    PDFCreationProgressDialog(const QString& text, const QString& secondText, QWidget* parent = nullptr);
    ~PDFCreationProgressDialog() override;

    void show() { QWidget::show(); }
    void hide() { QWidget::hide(); }
    // The widget is restricted to the path's fill polygon (odd-even rule).
    void SetVisibleRegion(const QPainterPath& path);

    // For tests and holders: the parts of the widget.
    Progress::StandardButton* GetCancelButton() const { return m_cancelButton; }
    Progress::CloseButton* GetCloseButton() const { return m_closeButton; }
    Progress::Label* GetHeadingLabel() const { return m_headingLabel; }
    Progress::Label* GetSecondLineLabel() const { return m_secondLineLabel; }
    Progress::AnimatedDotsLabel* GetStateLabel() const { return m_stateLabel; }

signals:
    void CloseRequestSignal(PDFCreationProgressDialog* progresDialog);
    void CancelSignal();

public slots:
    void SetProgressStateMessage(QString message);
    void CancelRequestSlot();
    void Show();
    void Hide();
    void ConversionEnd();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Progress::StandardButton* m_cancelButton;
    Progress::CloseButton* m_closeButton;
    Progress::Label* m_secondLineLabel;
    Progress::Label* m_headingLabel;
    Progress::AnimatedDotsLabel* m_stateLabel;
};

} // namespace KWB
} // namespace Corvanta
