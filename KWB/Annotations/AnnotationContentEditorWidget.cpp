/*
 * Builds the inside of a note from one annotation: text, author and date are read once in the
 * constructor, and a widget is made for each reply that the tree walk lets through. Replies added
 * later arrive through ReplayAdded and join the same splitter. What a reply widget asks for is
 * passed on through Connect as this widget's own signals, so a listener needs one object for the
 * main text and the replies alike.
 */
#include "KWB/Annotations/AnnotationContentEditorWidget.h"

#include "KWB/Annotations/Model/MarkupAnnotation.h"
#include "KWB/Annotations/PopUp/AnnotationReplayWidget.h"
#include "KWB/Annotations/Model/ReplyTreeWalk.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Widgets/PixmapButton.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {
// Used for writing the label and for reading it back, so both directions must share it; fractions
// of a second are lost on the way.
const char* const kDateFormat = "dd/MM/yyyy hh:mm:ss";
}

AnnotationContentEditorWidget::AnnotationContentEditorWidget(unsigned width, unsigned height,
                                                             AnnotationPtr annotation, QWidget* parent)
    : QWidget(parent), m_annotation(std::move(annotation))
{
    // An annotation that is no markup has no author to show: m_titleLabel stays null and the
    // header is built without it.
    auto* markup = dynamic_cast<MarkupAnnotation*>(m_annotation.get());
    if (markup) {
        m_titleLabel = new QLabel(this);
        m_titleLabel->setTextFormat(Qt::PlainText);
        m_titleLabel->setText(markup->GetTitle());
    }
    setContextMenuPolicy(Qt::DefaultContextMenu);
    m_scrollArea = new QScrollArea(this);
    m_dateLabel = new QLabel(this);
    m_dateLabel->setTextFormat(Qt::PlainText);
    SetModificationDate(m_annotation ? m_annotation->GetModificationDate() : QDateTime());
    // The pictures fill the buttons' 16 x 16 (an image box of 0 x 0 would
    // draw nothing).
    m_acceptButton =
        new PixmapButton(QStringLiteral(":/Images/Annotations/StickyNote/accept.png"), 16, 16, nullptr, this);
    m_acceptButton->setFixedSize(16, 16);
    m_cancelButton =
        new PixmapButton(QStringLiteral(":/Images/Annotations/StickyNote/cancel.png"), 16, 16, nullptr, this);
    m_cancelButton->setFixedSize(16, 16);

    auto* header = new QHBoxLayout;
    if (m_titleLabel)
        header->addWidget(m_titleLabel, 0);
    header->addWidget(m_dateLabel, 0, Qt::AlignLeft);
    header->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Fixed));
    header->addWidget(m_acceptButton, 0, Qt::AlignRight);
    header->addWidget(m_cancelButton, 0, Qt::AlignRight);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    // Made without a parent; setWidget() below hands it to the scroll area, which then owns it.
    m_contentSplitter = new QSplitter(Qt::Vertical);
    m_textEdit = new QTextEdit(m_contentSplitter);
    m_textEdit->setPlainText(m_annotation ? m_annotation->GetAnnotationContent() : QString());
    m_textEdit->setMinimumSize(50, 30);
    m_textEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_contentSplitter->addWidget(m_textEdit);
    m_replySplitter = new QSplitter(Qt::Vertical, m_contentSplitter);
    m_contentSplitter->addWidget(m_replySplitter);

    if (m_annotation) {
        std::shared_ptr<QVector<MarkupAnnotationPtr>> replies;
        try {
            replies = m_annotation->GetReplayList();
        } catch (...) {
            // Any failure: no replies shown; the document keeps them.
            replies.reset();
        }
        // The walk starts with this annotation's own key entered and is handed on to the reply
        // widgets, so that a reply leading back to an annotation above it can be recognised.
        const Annotations::ReplyTreeWalk walk =
            Annotations::ReplyTreeWalk().Entered(m_annotation->GetAnnotationInfo());
        if (replies)
            for (const MarkupAnnotationPtr& reply : *replies) {
                if (!Annotations::IsShownReply(reply) ||
                    !walk.CanEnter(reply->GetAnnotationInfo(), "The content editor"))
                    continue;
                auto* widget = new AnnotationReplayWidget(reply, walk, this);
                m_replySplitter->addWidget(widget);
                Connect(widget);
            }
        // From here on a reply added to the model gets its widget in OnReplayAdded.
        connect(m_annotation.get(), &Annotation::ReplayAdded, this, &AnnotationContentEditorWidget::OnReplayAdded);
    }

    m_scrollArea->setWidget(m_contentSplitter);
    m_scrollArea->setWidgetResizable(true);
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->addWidget(m_scrollArea);
    auto* layout = new QVBoxLayout;
    layout->addLayout(header);
    layout->addWidget(separator);
    layout->addLayout(m_bodyLayout);
    setLayout(layout);
    CreateContextMenu();
    setMinimumSize(int(width), int(height));
    setMaximumSize(int(width), int(height));
    connect(m_acceptButton, &QAbstractButton::clicked, this, &AnnotationContentEditorWidget::Accepted);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &AnnotationContentEditorWidget::Rejected);
}

AnnotationContentEditorWidget::~AnnotationContentEditorWidget() = default;

void AnnotationContentEditorWidget::CreateContextMenu()
{
    // The constructor has called this already; the check keeps a further call from making a second
    // menu.
    if (m_contextMenu)
        return;
    m_contextMenu = new Menu(this);
    m_replyAction = m_contextMenu->addAction(tr("Replay"));
    connect(m_replyAction, &QAction::triggered, this, qOverload<>(&AnnotationContentEditorWidget::RequestAddReplay));
}

void AnnotationContentEditorWidget::Connect(AnnotationReplayWidget* widget)
{
    // The names are overloaded, so qOverload picks the version by its arguments: DeleteReplay
    // takes one widget for a direct reply, and parent and reply for a nested one.
    connect(widget, &AnnotationReplayWidget::RequestAddReplay, this,
            qOverload<AnnotationPtr>(&AnnotationContentEditorWidget::RequestAddReplay));
    connect(widget, &AnnotationReplayWidget::ReadyToBeDeleted, this,
            qOverload<AnnotationReplayWidget*>(&AnnotationContentEditorWidget::DeleteReplay));
    connect(widget, &AnnotationReplayWidget::DeleteReplay, this,
            qOverload<AnnotationReplayWidget*, AnnotationReplayWidget*>(&AnnotationContentEditorWidget::DeleteReplay));
}

QString AnnotationContentEditorWidget::GetContentText() const
{
    return m_textEdit ? m_textEdit->toPlainText() : QString();
}

void AnnotationContentEditorWidget::SetContentText(const QString& text)
{
    if (m_textEdit)
        m_textEdit->setPlainText(text);
}

QDateTime AnnotationContentEditorWidget::GetModificationDate() const
{
    // Parses the shown text instead of keeping the date: an empty label, as an invalid date leaves
    // it, reads back as an invalid QDateTime.
    return QDateTime::fromString(m_dateLabel->text(), QLatin1String(kDateFormat));
}

void AnnotationContentEditorWidget::SetModificationDate(const QDateTime& date)
{
    m_dateLabel->setText(date.toString(QLatin1String(kDateFormat)));
}

QVector<AnnotationReplayWidget*> AnnotationContentEditorWidget::GetReplays() const
{
    QVector<AnnotationReplayWidget*> replies;
    if (!m_replySplitter)
        return replies;
    // The splitter's children include its handles, which the cast filters out.
    for (QObject* child : m_replySplitter->children())
        if (auto* widget = qobject_cast<AnnotationReplayWidget*>(child))
            replies.append(widget);
    return replies;
}

void AnnotationContentEditorWidget::AddReplayWidget(AnnotationReplayWidget* widget)
{
    if (!widget || !m_replySplitter)
        return;
    // addWidget() makes the splitter the widget's parent, so a widget created without one gets its
    // owner here.
    m_replySplitter->addWidget(widget);
    Connect(widget);
    updateGeometry();
    m_replySplitter->updateGeometry();
}

void AnnotationContentEditorWidget::OnReplayAdded(MarkupAnnotation* reply)
{
    // The signal carries a bare pointer; the widget is built on the shared model that
    // OwnMarkupModel() returns for it, and an empty result adds nothing.
    MarkupAnnotationPtr own = OwnMarkupModel(reply);
    if (own && m_annotation)
        AddReplayWidget(new AnnotationReplayWidget(
            own, Annotations::ReplyTreeWalk().Entered(m_annotation->GetAnnotationInfo()), nullptr));
}

void AnnotationContentEditorWidget::RequestAddReplay()
{
    // The overload with an argument is the signal; this slot without arguments fills in the edited
    // annotation as the invoker.
    emit RequestAddReplay(m_annotation);
}

void AnnotationContentEditorWidget::EmitDeleteReplay(AnnotationReplayWidget* replay)
{
    emit DeleteReplay(replay);
}

void AnnotationContentEditorWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_contextMenu)
        m_contextMenu->exec(QCursor::pos());
    // Accepted even without a menu, so the event does not travel on to the parent widget.
    event->accept();
}

} // namespace KWB
} // namespace Corvanta
