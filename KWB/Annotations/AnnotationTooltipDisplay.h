#pragma once
// The tool tip of an annotation page item: the modification date
// ("dd/MM/yyyy hh:mm:ss"), a sunken line and the contents, as plain text on
// a faint yellow ground, shown through a proxy widget at (x, y) of its
// parent item. Long contents are wrapped at 400 pixels and cut after 2,000
// characters, so that no text makes a tool tip wider or taller than a
// screen. GUI thread only.

#include <QDateTime>
#include <QGraphicsObject>
#include <QRectF>
#include <QString>

class QGraphicsProxyWidget;
class QLabel;

namespace Corvanta {
namespace KWB {

class AnnotationTooltipDisplay : public QGraphicsObject {
    Q_OBJECT

public:
    // The most characters of the contents shown; the rest is left out with
    // an ellipsis.
    static const int kMaxShownCharacters = 2000;

    AnnotationTooltipDisplay(double x, double y, const QDateTime& date, const QString& text, QGraphicsItem* parent);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString GetDateText() const;
    QString GetText() const;
    QRectF GetRect() const { return m_rect; }

private:
    void ReadParent();

    QRectF m_rect;
    double m_parentScale = 1.0;
    double m_parentRotation = 0.0;
    double m_sensitivity = 5.0;
    QGraphicsProxyWidget* m_proxy = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace KWB
} // namespace Corvanta
