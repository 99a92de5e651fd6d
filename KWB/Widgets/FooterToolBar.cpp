/*
 * Builds the dark bar under the document with its page, rotation and zoom controls, and keeps it
 * in step with the current view. The constructor creates the controls, connects the zoom box and
 * leaves the bar disabled. DocumentChange then moves the controls from the previous view to the
 * current one, enables the bar and fills in page, zoom and page count. In the other direction, the
 * zoom box's signals come back to the bar, which switches the registry's zoom actions at the ends
 * of the range.
 */
#include "KWB/Widgets/FooterToolBar.h"

#include "KWB/Actions/ActionIds.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/ActionPixmapButton.h"
#include "KWB/Widgets/PageNoLineEdit.h"
#include "KWB/Widgets/RegistryAction.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegExpValidator>

namespace Corvanta {
namespace KWB {

namespace {

// The commands setEnabled switches, in order. The page commands are not
// among them: the action registry sets those from the current page.
const unsigned int kSwitchedActions[] = {RotateViewClockwiseAction, ZoomInAction, ZoomOutAction};
const unsigned int kZoomInAction = ZoomInAction;
const unsigned int kZoomOutAction = ZoomOutAction;

// An id for which the registry has no action is passed over silently.
void SetActionEnabled(unsigned int id, bool enabled)
{
    if (Action* action = RegistryAction(id))
        action->SetEnabled(enabled);
}

} // namespace

FooterToolBar::Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    // One arg call is enough, because it replaces both occurrences of %1.
    setStyleSheet(QStringLiteral("QLabel{font-size: %1px;color: white;}"
                                 "QLabel:disabled{font-size: %1px;color: rgb( 128, 128, 128 );}")
                      .arg(GetUIScaledSize(11)));
}

FooterToolBar::Label::~Label() = default;

FooterToolBar::PageCountLabel::PageCountLabel(QWidget* parent) : Label(QString(), parent) {}

FooterToolBar::PageCountLabel::~PageCountLabel() = default;

// Either view may be null, as when the first document opens or the last one closes. Connecting and
// disconnecting use the same condition, so only views whose document has type 0 report to this
// label. The unique connection keeps a repeated call with the same view from adding a second one.
void FooterToolBar::PageCountLabel::DocumentChange(MainDocView* previous, MainDocView* current)
{
    if (previous && previous->GetDoc() && previous->GetDoc()->GetType() == 0)
        disconnect(previous, &MainDocView::PageCountChanged, this, &PageCountLabel::SetPageNo);
    if (current && current->GetDoc() && current->GetDoc()->GetType() == 0)
        connect(current, &MainDocView::PageCountChanged, this, &PageCountLabel::SetPageNo, Qt::UniqueConnection);
}

// Connected to PageCountChanged, so the number shown is the page count in spite of the name.
void FooterToolBar::PageCountLabel::SetPageNo(quint32 pageNo)
{
    setText(QStringLiteral("%1").arg(pageNo));
}

// The base class has the same name as this nested class, so it must be written with its namespace.
FooterToolBar::ZoomComboBox::ZoomComboBox(QWidget* parent) : KWB::ZoomComboBox(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    // SetupElements later replaces this height with a fixed size of scaled 100 × 20.
    setFixedHeight(GetUIScaledSize(22));
    // The arg calls follow the marker numbers: the sixth supplies the image suffix for %6 and the
    // seventh the border width and radius for %7. The last rule comes after hover, pressed and
    // disabled, so an open list shows the hover image.
    setStyleSheet(
        QStringLiteral(
            "QComboBox{background-color: rgb(255, 255, 255);border: %7px solid rgb(255, 255, 255);"
            "border-radius: %7px;font-size: %1px;}"
            "QComboBox:disabled{background-color: rgb(128, 128, 128);border: %7px solid rgb(128, 128, 128);"
            "border-radius: %7px;font-size: %1px;}"
            "QComboBox QAbstractItemView{min-height: %2px;}"
            "QComboBox::drop-down{image: url(\":/Images/FooterToolBar/combo_box_button_normal.%6\");"
            "subcontrol-origin: margin;height: %4px;width: %5px;}"
            "QComboBox::drop-down:hover{image: url(\":/Images/FooterToolBar/combo_box_button_hover.%6\");"
            "subcontrol-origin: margin;}"
            "QComboBox::drop-down:pressed{image: url(\":/Images/FooterToolBar/combo_box_button_down.%6\");"
            "subcontrol-origin: margin;}"
            "QComboBox::drop-down:disabled{image: url(\":/Images/FooterToolBar/combo_box_button_disabled.%6\");"
            "subcontrol-origin: margin;}"
            "QComboBox:on{width: %3px;}"
            "QComboBox::drop-down:on{image: url(\":/Images/FooterToolBar/combo_box_button_hover.%6\");}")
            .arg(GetUIScaledSize(11))
            .arg(GetUIScaledSize(200))
            .arg(GetUIScaledSize(70))
            .arg(GetUIScaledSize(20))
            .arg(GetUIScaledSize(16))
            .arg(GetUIScaledResourceFormat())
            .arg(GetUIScaledSize(1)));
}

FooterToolBar::ZoomComboBox::~ZoomComboBox() = default;

FooterToolBar::Separator::Separator(QWidget* parent)
    : ImageLabel(QStringLiteral(":/Images/FooterToolBar/separator.%1").arg(GetUIScaledResourceFormat()),
                 GetUIScaledSize(1), GetUIScaledSize(20), parent)
{
    setAlignment(Qt::AlignCenter);
}

FooterToolBar::Separator::~Separator() = default;

FooterToolBar::FooterToolBar(QWidget* parent) : HorizontalToolBar(parent)
{
    setFixedHeight(GetUIScaledSize(HEIGHT));
    layout()->setSpacing(0);
    layout()->setContentsMargins(GetUIScaledSize(5), 0, GetUIScaledSize(5), 0);
    // Must come before the connections, since it creates the zoom box they use.
    SetupElements();
    // The handler is overloaded, so qOverload picks the version that matches each signal: a
    // QVariant from ZoomChanged, a double from FittingZoomChanged.
    connect(m_zoomComboBox, &KWB::ZoomComboBox::ZoomChanged, this,
            qOverload<QVariant>(&FooterToolBar::OnZoomComboBoxZoomChanged));
    connect(m_zoomComboBox, &KWB::ZoomComboBox::FittingZoomChanged, this,
            qOverload<double>(&FooterToolBar::OnZoomComboBoxZoomChanged));
    setEnabled(false);
}

FooterToolBar::~FooterToolBar() = default;

void FooterToolBar::SetupElements()
{
    ActionManager* registry = ActionManager::GetInstance();
    const QString format = GetUIScaledResourceFormat();
    const int size = GetUIScaledSize(24);
    // Makes a scaled 24-pixel button for the action with this id; %1 in the image path is replaced
    // by the suffix of the current scale.
    const auto button = [&](unsigned int id, const char* image) {
        return new ActionPixmapButton(registry->GetAction(id), QString::fromLatin1(image).arg(format), size, size,
                                      this);
    };
    m_twitterButton = button(62, ":/Images/FooterToolBar/twitter.%1");
    m_facebookButton = button(63, ":/Images/FooterToolBar/facebook.%1");
    m_firstPageButton = button(25, ":/Images/FooterToolBar/first.%1");
    m_previousPageButton = button(26, ":/Images/FooterToolBar/previous.%1");
    m_nextPageButton = button(27, ":/Images/FooterToolBar/next.%1");
    m_lastPageButton = button(28, ":/Images/FooterToolBar/last.%1");
    m_rotateButton = button(40, ":/Images/FooterToolBar/rotate.%1");
    m_zoomInButton = button(34, ":/Images/FooterToolBar/zoomplus.%1");
    m_zoomOutButton = button(35, ":/Images/FooterToolBar/zoomminus.%1");
    m_creationProgressButton = button(109, ":/Images/FooterToolBar/create.%1");
    m_pageNoLineEdit = new PageNoLineEdit(this);
    m_zoomComboBox = new ZoomComboBox(this);
    m_slashLabel = new Label(QStringLiteral("/"), this);
    m_pageCountLabel = new PageCountLabel(this);

    // Only digits can be typed, but an empty field and a run of digits of any length both pass, so
    // this is no check against the page range.
    m_pageNoLineEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9]*"), Qt::CaseSensitive, QRegExp::RegExp), this));
    m_pageNoLineEdit->setAlignment(Qt::AlignRight);

    // These controls never take the keyboard focus, so a click on one leaves it where it was. The
    // page field and the zoom box take it by a click, though not by the Tab key.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_twitterButton, m_facebookButton, m_firstPageButton, m_previousPageButton, m_nextPageButton,
             m_lastPageButton, m_rotateButton, m_zoomInButton, m_zoomOutButton, m_slashLabel, m_pageCountLabel})
        widget->setFocusPolicy(Qt::NoFocus);
    m_pageNoLineEdit->setFocusPolicy(Qt::ClickFocus);
    m_zoomComboBox->setFocusPolicy(Qt::ClickFocus);
    m_creationProgressButton->setFocusPolicy(Qt::NoFocus);

    m_pageNoLineEdit->setFixedSize(GetUIScaledSize(50), GetUIScaledSize(20));
    m_pageCountLabel->setFixedWidth(GetUIScaledSize(37));
    m_zoomComboBox->setFixedSize(GetUIScaledSize(100), GetUIScaledSize(20));

    // Disabled directly, because setEnabled returns at once when m_enabled already holds the
    // requested value.
    m_slashLabel->QWidget::setEnabled(false);
    m_pageNoLineEdit->setEnabled(false);
    m_zoomComboBox->setEnabled(false);

    const auto add = [this](QWidget* widget) { AddWidget(widget, 0, Qt::AlignCenter); };
    // Takes unscaled pixels, so the numbers below must not be scaled beforehand.
    const auto gap = [this](int pixels) { AddSpacing(GetUIScaledSize(pixels)); };
    add(m_facebookButton);
    gap(3);
    gap(3);
    add(m_twitterButton);
    gap(13);
    AddSeparator();
    gap(8);
    add(m_firstPageButton);
    add(m_previousPageButton);
    gap(5);
    add(m_pageNoLineEdit);
    gap(6);
    add(m_slashLabel);
    gap(6);
    add(m_pageCountLabel);
    add(m_nextPageButton);
    add(m_lastPageButton);
    gap(10);
    AddSeparator();
    gap(10);
    add(m_rotateButton);
    gap(10);
    AddSeparator();
    gap(10);
    add(m_zoomInButton);
    add(m_zoomOutButton);
    gap(13);
    add(m_zoomComboBox);
    gap(10);
    add(m_creationProgressButton);
    AddStretch(1);
}

void FooterToolBar::AddSeparator()
{
    AddWidget(new Separator(this), 0);
}

// The buttons were created with the bar as parent and stay its property; the list only lends them.
QList<ActionPixmapButton*> FooterToolBar::GetButtons() const
{
    return {m_twitterButton,  m_facebookButton, m_firstPageButton, m_previousPageButton, m_nextPageButton,
            m_lastPageButton, m_rotateButton,   m_zoomInButton,    m_zoomOutButton,      m_creationProgressButton};
}

// Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer does not come
// here. The bar itself stays enabled; only the listed actions and the three widgets are switched.
// The actions come from the registry, so other users of the same actions see the change as well.
void FooterToolBar::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    for (unsigned int id : kSwitchedActions)
        SetActionEnabled(id, enabled);
    m_slashLabel->QWidget::setEnabled(enabled);
    m_pageNoLineEdit->setEnabled(enabled);
    m_zoomComboBox->setEnabled(enabled);
}

void FooterToolBar::DocumentChange(MainDocView* previous, MainDocView* current)
{
    // The controls are told first, even when current is null, so that they can let go of the
    // previous view.
    m_zoomComboBox->DocumentChange(previous, current);
    m_pageNoLineEdit->DocumentChange(previous, current);
    m_pageCountLabel->DocumentChange(previous, current);
    if (!current) {
        setEnabled(false);
        return;
    }
    // Comes before the zoom is set, because enabling turns both zoom actions on; done later, it
    // would undo a limit set by OnZoomComboBoxZoomChanged in the meantime.
    setEnabled(true);
    const FittingMode fittingMode = current->GetFittingMode();
    const double zoom = current->GetZoom();
    const quint32 pageNo = current->GetCurrentPageNo();
    // A view without a document counts as 0 pages.
    const quint32 pageCount = current->GetDoc() ? current->GetDoc()->GetPageCount() : 0;
    m_pageNoLineEdit->SetPageNo(pageNo);
    m_zoomComboBox->OnCurrentTabChanged(fittingMode, zoom);
    // The cast is needed: setNum takes an int or a double, and an unsigned value would be
    // ambiguous between them.
    m_pageCountLabel->setNum(static_cast<int>(pageCount));
}

// Sets the same three controls as DocumentChange from values the caller supplies, without touching
// connections or the enabled state.
void FooterToolBar::OnCurrentTabChanged(FittingMode fittingMode, double fittingZoom, quint32 currentPageNo,
                                        int pageCount)
{
    m_pageNoLineEdit->SetPageNo(currentPageNo);
    m_zoomComboBox->OnCurrentTabChanged(fittingMode, fittingZoom);
    m_pageCountLabel->setNum(pageCount);
}

void FooterToolBar::OnZoomComboBoxZoomChanged(QVariant zoom)
{
    // Only a variant that holds a double is passed on; an int or a string is ignored even if it
    // could be converted.
    if (zoom.userType() == QMetaType::Double)
        OnZoomComboBoxZoomChanged(zoom.toDouble());
}

// At MIN_ZOOM only zooming in is possible, at MAX_ZOOM only zooming out, and in between both. The
// comparisons are exact, so a value just short of a limit leaves both actions enabled.
void FooterToolBar::OnZoomComboBoxZoomChanged(double zoom)
{
    if (zoom == KWB::ZoomComboBox::MIN_ZOOM) {
        SetActionEnabled(kZoomOutAction, false);
        SetActionEnabled(kZoomInAction, true);
    } else {
        SetActionEnabled(kZoomInAction, zoom != KWB::ZoomComboBox::MAX_ZOOM);
        SetActionEnabled(kZoomOutAction, true);
    }
}

int FooterToolBar::CreationProgressPanelButtonXPos() const
{
    // Relative to the button's parent and meaningful only once the layout has placed the button.
    return m_creationProgressButton->geometry().x();
}

void FooterToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the rectangle is filled with no outline around it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(34, 34, 34));
    painter.drawRect(rect());
}

} // namespace KWB
} // namespace Corvanta
