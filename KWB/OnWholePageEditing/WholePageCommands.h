#pragma once
// The undoable whole-page operations on a PDF document: delete, move,
// resize, rotate and scale a page range. The first run changes the PDF and
// its conversion document together through the document's page operation;
// undo and redo restore the PDF from the document's snapshots, and the
// command repeats or reverses the step on the conversion document. Every run
// then brings the view and the thumbnails panel up to date.
//
// A refusal of the conversion document during undo or redo arrives at the
// undo base as a KWB::Error, like a refusal of the library: the error is
// shown and the document closed, since the PDF and its conversion document
// would no longer have the same pages. A document without a conversion
// document, or a page that is no PDF conversion page, skips the conversion
// step. Page numbers are 1-based, ranges include both ends. GUI thread only.

#include "KWB/UndoCommand.h"

#include <QtGlobal>

#include <functional>
#include <memory>

namespace Corvanta {
namespace VUD {
namespace PDF {
class Document;
}
} // namespace VUD

namespace KWB {

class ThumbnailsWidget;

// What the five commands share.
class WholePageCommand : public UndoCommand {
public:
    WholePageCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document, quint32 first,
                     quint32 last);
    ~WholePageCommand() override;

protected:
    // The view's page notifications, then the thumbnails rebuilt.
    void RefreshThumbnails();
    // Runs `step` on the conversion document under the document's lock;
    // its failure leaves as KWB::Error. Nothing runs without one.
    void OnConversionDocument(const std::function<void(VUD::PDF::Document&)>& step);
    // The conversion pages of the range re-read their size and rotation.
    void UpdateConversionMetrics();

    const quint32 m_first;
    const quint32 m_last;
    ThumbnailsWidget* const m_thumbnails;
};

class DeletePagesCommand : public WholePageCommand {
public:
    DeletePagesCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document, quint32 first,
                       quint32 last);
    ~DeletePagesCommand() override;

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    // Moving and deleting pages make sense with more than one page.
    void UpdateAfterAction();
};

class MovePagesCommand : public WholePageCommand {
public:
    MovePagesCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document, quint32 first,
                     quint32 last, quint32 target);
    ~MovePagesCommand() override;

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    bool Forward() const { return m_last < m_target; }
    const quint32 m_target;
};

class ResizePagesCommand : public WholePageCommand {
public:
    ResizePagesCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document, quint32 first,
                       quint32 last, double width, double height);
    ~ResizePagesCommand() override;

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    void Refresh();
    const double m_width;
    const double m_height;
};

class RotatePagesCommand : public WholePageCommand {
public:
    RotatePagesCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document, quint32 first,
                       quint32 last, qint32 angle);
    ~RotatePagesCommand() override;

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    void Refresh();
    const qint32 m_angle;
};

class ScalePagesCommand : public WholePageCommand {
public:
    ScalePagesCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document, quint32 first,
                      quint32 last, double factor);
    ~ScalePagesCommand() override;

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    void Refresh();
    const double m_factor;
};

} // namespace KWB
} // namespace Corvanta
