#include "KWB/Annotations/PopUp/AnnotationReplayWidget.h"

#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {
const char* const kDateFormat = "dd/MM/yyyy hh:mm:ss";
}

MarkupAnnotationPtr OwnMarkupModel(const Annotation* model)
{
    if (!model || !model->GetDODAnnotation())
        return MarkupAnnotationPtr();
    ScopedLock lock(model->GetDocument());
    return std::dynamic_pointer_cast<MarkupAnnotation>(
        Annotations::MakeAnnotationModel(model->GetDODAnnotation(), model->GetDocument()));
}

AnnotationReplayWidget::AnnotationReplayWidget(MarkupAnnotationPtr annotation, QWidget* parent)
    : AnnotationReplayWidget(std::move(annotation), Annotations::ReplyTreeWalk(), parent)
{
}

AnnotationReplayWidget::AnnotationReplayWidget(MarkupAnnotationPtr annotation,
                                               const Annotations::ReplyTreeWalk& walk, QWidget* parent)
    : QWidget(parent), m_annotation(std::move(annotation))
{
    setMinimumHeight(0);
    m_walk = m_annotation ? walk.Entered(m_annotation->GetAnnotationInfo()) : walk;
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_dateLabel = new QLabel(this);
    m_dateLabel->setTextFormat(Qt::PlainText);
    m_headerLayout = new QHBoxLayout;
    m_headerLayout->addWidget(m_titleLabel, 0, Qt::AlignLeft);
    m_headerLayout->addWidget(m_dateLabel, 0, Qt::AlignRight);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    m_textEdit = new QTextEdit(m_splitter);
    m_textEdit->setMinimumSize(50, 30);
    m_textEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_splitter->addWidget(m_textEdit);
    if (m_annotation) {
        m_titleLabel->setText(m_annotation->GetTitle());
        m_dateLabel->setText(m_annotation->GetModificationDate().toString(QLatin1String(kDateFormat)));
        m_textEdit->setPlainText(m_annotation->GetAnnotationContent());
        std::shared_ptr<QVector<MarkupAnnotationPtr>> replies;
        try {
            replies = m_annotation->GetReplayList();
        } catch (...) {
            // Any failure: no replies shown; the document keeps them.
            replies.reset();
        }
        if (replies)
            for (const MarkupAnnotationPtr& reply : *replies) {
                if (!Annotations::IsShownReply(reply) ||
                    !m_walk.CanEnter(reply->GetAnnotationInfo(), "A reply widget"))
                    continue;
                auto* child = new AnnotationReplayWidget(reply, m_walk, this);
                m_splitter->addWidget(child);
                Connect(child);
            }
    }
    m_mainLayout = new QVBoxLayout;
    m_mainLayout->addLayout(m_headerLayout);
    m_mainLayout->addWidget(m_splitter);
    setLayout(m_mainLayout);
    SetUpContextMenu();
    if (m_annotation) {
        connect(m_annotation.get(), &Annotation::ReplayAdded, this, &AnnotationReplayWidget::OnReplayAdded);
        connect(m_annotation.get(), &Annotation::AnnotationContentChanged, this,
                &AnnotationReplayWidget::SetContentText);
    }
}

AnnotationReplayWidget::~AnnotationReplayWidget() = default;

void AnnotationReplayWidget::SetUpContextMenu()
{
    if (m_menu)
        return;
    m_menu = new Menu(this);
    m_addAction = m_menu->addAction(tr("Add replay"));
    m_removeAction = m_menu->addAction(tr("Remove this replay"));
    connect(m_addAction, &QAction::triggered, this, &AnnotationReplayWidget::EmitAddNewReplay);
    connect(m_removeAction, &QAction::triggered, this, &AnnotationReplayWidget::EmitDeleteReplay);
}

QString AnnotationReplayWidget::GetContentText() const
{
    return m_textEdit ? m_textEdit->toPlainText() : QString();
}

void AnnotationReplayWidget::SetContentText(QString content)
{
    if (m_textEdit)
        m_textEdit->setPlainText(content);
}

QList<AnnotationReplayWidget*> AnnotationReplayWidget::GetChildren() const
{
    QList<AnnotationReplayWidget*> children;
    if (!m_splitter)
        return children;
    for (QObject* child : m_splitter->children())
        if (auto* widget = qobject_cast<AnnotationReplayWidget*>(child))
            children.append(widget);
    return children;
}

void AnnotationReplayWidget::Connect(AnnotationReplayWidget* child)
{
    connect(child, &AnnotationReplayWidget::RequestAddReplay, this, &AnnotationReplayWidget::RequestAddReplay);
    connect(child, &AnnotationReplayWidget::ReadyToBeDeleted, this,
            &AnnotationReplayWidget::ReEmitDeleteReplaySignal);
    connect(child, &AnnotationReplayWidget::DeleteReplay, this, &AnnotationReplayWidget::DeleteReplay);
}

void AnnotationReplayWidget::AddReplayWidget(AnnotationReplayWidget* widget)
{
    if (!widget || !m_splitter)
        return;
    m_splitter->addWidget(widget);
    Connect(widget);
}

void AnnotationReplayWidget::AddReplayWidget(int index, AnnotationReplayWidget* widget)
{
    if (widget && m_splitter)
        m_splitter->insertWidget(index, widget);
}

int AnnotationReplayWidget::GetReplayWidgetIndex(AnnotationReplayWidget* widget) const
{
    return m_splitter ? m_splitter->children().indexOf(widget) : -1;
}

void AnnotationReplayWidget::AddReplayWidget(MarkupAnnotationPtr replayPtr)
{
    if (!replayPtr || !m_walk.CanEnter(replayPtr->GetAnnotationInfo(), "A reply widget"))
        return;
    AddReplayWidget(new AnnotationReplayWidget(std::move(replayPtr), m_walk, nullptr));
    emit UpdateRequest();
}

void AnnotationReplayWidget::OnReplayAdded(MarkupAnnotation* reply)
{
    AddReplayWidget(OwnMarkupModel(reply));
}

void AnnotationReplayWidget::EmitAddNewReplay()
{
    emit RequestAddReplay(m_annotation);
}

void AnnotationReplayWidget::EmitDeleteReplay()
{
    emit ReadyToBeDeleted(this);
}

void AnnotationReplayWidget::ReEmitDeleteReplaySignal(AnnotationReplayWidget* replay)
{
    emit DeleteReplay(this, replay);
}

void AnnotationReplayWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(QColor(200, 210, 210, 255), 1));
    painter.drawRect(QRect(2, 2, width() - 4, height() - 4));
}

void AnnotationReplayWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_menu)
        m_menu->exec(event->globalPos());
    event->accept();
}

} // namespace KWB
} // namespace Corvanta
