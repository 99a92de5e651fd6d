#pragma once
// The model of a screen annotation: the region of a page that plays media.
// It reads and writes its rendition action (/A), its title (/Contents), its
// border (/BS, or /Border without /BS), reads the stroke colour of its
// appearance, writes a normal appearance framing it and exports the media
// its action embeds. The twin of the link model (LinkAnnotation.h): the
// same setter habit, locking and failure handling, and the same border
// steps (KWB/Annotations/Model/LinkBorder.h).
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/Annotations/Model/LinkBorder.h"

#include "DOD/DAL/Screen.h"

namespace Corvanta {
namespace KWB {

class PDFAction;

class ScreenAnnotation : public Annotation {
    Q_OBJECT
public:
    ScreenAnnotation(std::shared_ptr<DOD::DAL::Screen> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~ScreenAnnotation() override;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_SCREEN; }
    std::shared_ptr<DOD::DAL::Screen> GetDODScreen() const { return Typed<DOD::DAL::Screen>(); }

    // The /Contents that SetTitle writes.
    QString GetTitle() const;
    // notifyOnly: only TitleChanged; otherwise a different title is written
    // and announced, an equal one neither.
    void SetTitle(const QString& title, bool notifyOnly);

    // A new action (a child of the document) for /A, or null.
    PDFAction* GetAction() const;
    // Only a rendition action is stored as /A, and not with notifyOnly; no
    // signal either way.
    void SetAction(PDFAction* action, bool notifyOnly);

    // /BS /W, else the /Border width; 0 when unreadable.
    qreal GetBorderLineWidth() const override;
    void SetBorderLineWidth(double width, bool emitIfUnchanged) override;
    // Solid without /BS.
    BORDER_LINE_STYLE GetBorderStyle() const;
    void SetBorderStyle(const BORDER_LINE_STYLE& style, bool emitIfUnchanged);
    DashPattern GetLineDashPattern() const;
    // Also writes the style the pattern implies.
    void SetLineDashPattern(const DashPattern& pattern, bool emitIfUnchanged);
    // The appearance's stroke colour, else /C; Qt::transparent for none.
    QColor GetLineColor() const;
    // A new normal appearance stroking the border in /C (nothing for a
    // width of 0).
    void SaveAppearanceStream();
    // Writes the media of the screen's rendition action (a media rendition
    // with clip data) to `path`; true only when the file was written.
    bool ExportEmbedFileStream(const QString& path);

    // Moves /Rect by the offset as the link does.
    void MoveAnnotation(QPointF offset) override;

signals:
    void TitleChanged(QString title);
    void BorderLineWidthChanged(qreal width);
    void BorderStyleChanged(KWB::BORDER_LINE_STYLE style);
    void LineDashPatternChanged(KWB::DashPattern pattern);
};

} // namespace KWB
} // namespace Corvanta
