#pragma once
// The form-field controller of one PDF page, a child of its page item: the
// field items (page item layer 6), design predictions (7), outlines (8) and
// the rubber-band selection (9).
//
// It builds, numbers and deletes every field's background, item, outline
// and hover frame, passes the working mode on, keeps the selection of
// outlines (click, Control-click, rubber band) and the move group of a
// dragged selection, and relays the items' requests. The operations are
// virtual so that the view's tests can record them.

#include "KWB/AcroForms/Model/AcroFormField.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/Model/RenderJob.h"
#include "DOD/Util/StringTypes.h"

#include <QFont>
#include <QGraphicsRectItem>
#include <QMap>
#include <QVariant>
#include <QVector>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {

class BackgroundWidgetItem;
class BasicPageItem;
class CheckBoxAcroForm;
class ComboBoxAcroForm;
class ListBoxAcroForm;
class PushButtonAcroForm;
class RadioButtonAcroForm;
class TextAcroForm;
class EditHoverIndicatorBorder;
class FormFieldsPrediction;
class MainFormFieldsControler;
class PredictionGroupItem;
class ProxyFormFieldItem;

// The orderings of the distribution: by centre x (then y), by centre y
// (then x), exactly.
bool CompareFormFieldsPredictionCentersByX(const FormFieldsPrediction* a, const FormFieldsPrediction* b);
bool CompareFormFieldsPredictionCentersByY(const FormFieldsPrediction* a, const FormFieldsPrediction* b);

class FormFieldsControler : public QObject {
    Q_OBJECT
public:
    // The parent is the page item; the hidden rubber band goes on its
    // layer 9.
    explicit FormFieldsControler(QObject* parent = nullptr);
    ~FormFieldsControler() override;

    // Builds the graphics of every field of the page; the number built.
    // With `deferRendering` the pictures come later (PaintFormFields).
    virtual int InsertAcroForms(bool newField, bool deferRendering);
    // Builds field `index`'s background, item, outline and frame.
    void InsertParticularAcroForm(const AcroFormPtr& field, unsigned int index, bool newField, bool deferRendering);
    // The same for each kind; a new field's item (`newField`) starts empty
    // until its properties are set.
    void InsertTextAcroForm(std::shared_ptr<TextAcroForm> field, unsigned int index, bool newField,
                            bool deferRendering);
    void InsertCheckBoxAcroForm(std::shared_ptr<CheckBoxAcroForm> field, unsigned int index, bool newField,
                                bool deferRendering);
    void InsertRadioButtonAcroForm(std::shared_ptr<RadioButtonAcroForm> field, unsigned int index, bool newField,
                                   bool deferRendering);
    void InsertPushButtonAcroForm(std::shared_ptr<PushButtonAcroForm> field, unsigned int index, bool newField,
                                  bool deferRendering);
    void InsertComboBoxAcroForm(std::shared_ptr<ComboBoxAcroForm> field, unsigned int index, bool newField,
                                bool deferRendering);
    void InsertListBoxAcroForm(std::shared_ptr<ListBoxAcroForm> field, unsigned int index, bool newField,
                               bool deferRendering);
    // Removes the graphics of the fields (numbers ascending, as before the
    // deletion) and renumbers the rest.
    void DeleteAcroForms(QList<quint32> fieldNumbers, bool quietFocus);
    virtual bool IsCurrentActive() { return m_currentActive; }
    void SetCurrentActive(bool active) { m_currentActive = active; }
    // The i-th pictures to the i-th item.
    virtual void PaintFormFields(const ImageVector& images);
    virtual void SetWorkingMode(DocumentInteractionSubMode mode);
    DocumentInteractionSubMode GetWorkingMode() const { return m_workingMode; }
    // Left, right and middle buttons for every item and outline, or none.
    void EnableMouseForForms(bool enable);
    // Gives the items and outlines the mouse buttons the document-level
    // controller's state allows (none without one).
    void FollowInputState();
    void GetFormFieldsNames(QStringList& names) const;
    QList<FormFieldsPrediction*> GetOutlines() const { return m_outlines; } // null as above

    // Selection. Every selected outline loses its marks, the lists are
    // emptied; the focused outline is kept.
    virtual void ClearSelection();
    // A press on an outline: button, on a resize zone, the outline's
    // selected mark before the press, the outline, its start position, the
    // press position (null points on a zone).
    virtual void UpdateSelection(Qt::MouseButton button, bool onHandle, bool wasSelected,
                                 FormFieldsPrediction* outline, QPointF startPos, QPointF pressPos);
    // The move group over the selection, and its end (the group's release).
    virtual void CreateGroup(bool movable, QPointF startPos, QPointF pressPos, QRectF rect);
    virtual void DestroyGroup(bool movable, bool moved);
    virtual void StartRectangleSelection();
    virtual void DrawSelectionRectangle(QPointF start, QPointF current);
    // Selects every outline the band touches when `apply` is set.
    virtual void TerminateRectangleSelection(bool apply);
    void SelectAllFormFields();
    void UpdateSelectionAfterSwitchToFormEditing(FormFieldsPrediction* outline);
    QRectF GetSelectionBoundingRect(bool inUserSpace) const;
    QList<quint32> GetSelectedFields() const { return m_selectedFieldNumbers; }
    QList<FormFieldsPrediction*> GetSelectedOutlines() const { return m_selectedOutlines; }
    FormFieldsPrediction* GetFocusedOutline() const { return m_focusedOutline; }
    QRectF GetFocusFieldGeometry() const;
    ProxyFormFieldItem* GetInFocusFormFieldItem() const;
    unsigned int GetInFocusFormFieldItemIndex() const;
    PredictionGroupItem* GetGroupItem();
    // Made on first need, in the page item's rubber band layer.
    QGraphicsRectItem* GetRubberBand() const;

    // The page item this controller serves (its Qt parent).
    BasicPageItem* GetPageItem() const;
    // The page item's rotation in degrees.
    quint16 GetPageRotation() const;
    // Turns the scrolling of the page's document view on or off.
    void SetScrollingEnabled(bool enabled);
    // Gives keyboard focus to the item after `index` in the page's tab
    // order (the page's /Tabs, AcroForms/TabOrder.h), or to the first after
    // the last; nothing for a larger index. Backwards: the item before it,
    // or the last before the first.
    void ManageFocusTransition(unsigned int index, bool backwards = false);
    // The numbers of the page's items in the page's tab order.
    QVector<int> GetTabOrder() const;
    MainFormFieldsControler* GetMainFormFieldControler() const;
    // The page's form-field items in page order; null for a field that
    // cannot be shown (its number stays taken).
    QList<ProxyFormFieldItem*>& GetFormFieldItems() { return m_items; }

    // Radios of one group follow each other only through the document in
    // this mode: nothing to do here.
    void UpdateRadioButtonStateInConversionMode(QString, unsigned int) {}

    // Links this page to the view's main controller: the filling requests
    // reach its slots.
    void SetMainFormFieldControler(MainFormFieldsControler* controller);
    bool IsRenameDialogActive() const { return m_renamingDialogShown; }
    void SetRenameDialogActive(bool shown) { m_renamingDialogShown = shown; }
    // Field item n, or null for an inert entry or a number beyond the items.
    ProxyFormFieldItem* GetFormItem(quint32 n) const;
    quint32 GetNumberOfFormFields() const { return quint32(m_items.size()); }
    // The page item's rectangle in user space.
    QRectF GetPageBoundingRect() const;
    void ShowPageContextMenu(QPoint position);

    // Distribution of the selection: sorts the selected outlines by their
    // centres, gives the first centre and the step in user space and
    // answers the inner fields' numbers in that order.
    QList<quint32> PrepareForHorisontallyDistribute(double& firstCentre, double& step);
    QList<quint32> PrepareForVerticallyDistribute(double& firstCentre, double& step);

    // Requests that nothing in the view raises yet.
    void EmitFormFieldsHaveToBeDeleted();
    void EmitSingleChoiceHasToChangeCurrentSelection(quint32 widgetNumber, QString itemText);
    void EmitMultiChoiceHasToChangeCurrentSelection(quint32 widgetNumber, QStringList itemsText);
    void EmitTextHasToChangeContent(quint32 widgetNumber, DOD::Util::U16String text);
    void EmitRadioButtonHasToChangeState(quint32, QString) {}

    // The largest point size at which the widest "/n"-separated line of
    // `text` fits into `rect`; 0 when none does.
    static int CalculateFontSize(QRectF rect, QString text, QFont font);

public slots:
    // The view after design edits of the undo commands. Numbers that name no
    // item of the page are logged and skipped.
    void UpdateViewAfterFormFieldsMoving(qreal xPosShift, qreal yPosShift, QList<quint32> widgetNumbers);
    void UpdateViewAfterFormFieldResizing(quint32 widgetNumber);
    void UpdateViewAfterNewFormFieldIsAdded(bool isRedo, bool isFirstTimeRedo, quint32 widgetNumber);
    void UpdateViewAfterFormFieldsDeleting(bool isRedo, QList<quint32> widgetNumbers);
    void UpdateFormFieldsAfterAligningOperation(QList<quint32> widgetNumbers);
    void UpdateFormFieldsAfterSetToSizeOperation(QList<quint32> widgetNumbers);
    void UpdateViewAfterFormFieldsToTopEdge(qreal targetEdge, QList<quint32> widgetNumbers);
    void UpdateViewAfterFormFieldsVerticalMoving(qreal targetEdge, QList<quint32> widgetNumbers);
    void UpdateViewAfterFormFieldSetAsRequired(quint32 widgetNumber, FormFieldsTypes type, bool requirementChange,
                                               bool nameChanged);
    void UpdateViewAfterPropertiesEditing(bool& haveToReRender, quint32 widgetNumber,
                                          QMap<QString, QVariant>& properties);
    void UpdateViewAfterComboBoxChangedSelection(quint32 widgetNumber);
    // Filling changes reach the items through the document itself.
    void UpdateViewAfterCheckBoxChangingState(quint32) {}
    void UpdateViewAfterRadioButtonChangingState(bool, bool, quint32, quint32, QString) {}
    void UpdateViewAfterMultiChoiceChangingSelection(quint32) {}
    void UpdateViewAfterTextChangingContent(quint32) {}
    void UpdateViewAfterAddingNewFormFields(quint32) {}
    void UpdateViewAfterFormFieldRename(quint32) {}

    // Requests of the items and outlines, answered by the view's main
    // controller.
    void EmitCheckBoxHasToChangeState(unsigned int orderNumber);
    void EmitFormFieldHasToResize(unsigned int orderNumber, QRectF rect);
    void EmitShowPropertiesDialog();
    void ShowFormFieldContextMenu(QPoint screenPosition);

signals:
    void CheckBoxHasToChangeStateSignal(quint32 pageNumber, quint32 orderNumber);
    void FormFieldHasToResizeSignal(quint32 pageNumber, quint32 orderNumber, QRectF userSpaceRect);
    void ShowPropertiesDialogSignal();
    void ShowFormFieldContextMenuSignal(QPoint screenPosition);
    void SelectionChangedSignal();
    void FormFieldsHaveToMoveSignal(quint32 pageNo, qreal xPosShift, qreal yPosShift, QList<quint32> widgetNumbers);
    void FormFieldsHaveToBeDeletedSignal(quint32 pageNo, QList<quint32> formFieldsNumbers);
    void RadioButtonHasToChangeStateSignal(bool isCurrentActiveValid, quint32 pageNo, quint32 newActiveButton,
                                           quint32 currentActiveButton, QString groupName);
    void SingleChoiceHasToChangeCurrentSelection(quint32 pageNo, quint32 widgetNumber, QString itemText);
    void MultiChoiceHasToChangeCurrentSelectionSignal(quint32 pageNo, quint32 widgetNumber, QStringList itemsText);
    void TextEditHasToChangeTextSignal(quint32 pageNo, quint32 widgetNumber, DOD::Util::U16String text);
    void ShowPageContextMenuSignal(QPoint position);

private:
    // Asks the view's main controller to make this page's the active one.
    void BecomeActive();
    void MoveFocusTo(FormFieldsPrediction* outline);
    void Append(FormFieldsPrediction* outline);
    void Deselect(FormFieldsPrediction* outline);
    void AddGraphicsFormsPrerequisites(ProxyFormFieldItem* item, const QString& name, unsigned int index);
    void ListAcroForm(ProxyFormFieldItem* item, FormFieldsPrediction* outline, EditHoverIndicatorBorder* frame,
                      unsigned int index);
    struct Made {
        ProxyFormFieldItem* item;
        QString name;
        bool suffix; // the name's number counts for new default names
    };
    // The steps every kind shares around `make`, which builds the item.
    void InsertItem(const AcroFormPtr& field, unsigned int index, bool deferRendering,
                    const std::function<Made(BackgroundWidgetItem*, QGraphicsItem*)>& make);
    // An entry for a field the page counts but that has no item.
    void ListInert(unsigned int index);
    void FollowInputState(ProxyFormFieldItem* item, FormFieldsPrediction* outline);
    // The outlines of the page's fields that have one, in field order.
    QList<FormFieldsPrediction*> Outlines() const;
    // Whether `n` names an item of the page; logs the update skipped if not.
    bool HasItem(quint32 n, const char* update) const;
    // Fresh models of the page's fields, read in one walk.
    QVector<AcroFormPtr> ReadFields() const;
    // Item n's geometry set anew from its model, rendered first if asked.
    void PlaceFromModel(quint32 n, const AcroFormPtr& field, bool render);
    // Every outline's position as its number and stacking value.
    void Renumber();
    QList<quint32> PrepareDistribute(bool horizontal, double& firstCentre, double& step);

    bool m_currentActive = false;
    bool m_renamingDialogShown = false;
    quint32 m_pageNumber = 0;
    MainFormFieldsControler* m_mainControler = nullptr;
    mutable QGraphicsRectItem* m_rubberBand = nullptr;
    FormFieldsPrediction* m_focusedOutline = nullptr;
    PredictionGroupItem* m_groupItem = nullptr;
    QList<FormFieldsPrediction*> m_selectedOutlines;
    QList<quint32> m_selectedFieldNumbers;
    QList<ProxyFormFieldItem*> m_items;
    QList<FormFieldsPrediction*> m_outlines;
    QList<EditHoverIndicatorBorder*> m_hoverFrames;
    DocumentInteractionSubMode m_workingMode = DocumentInteractionSubMode::Conversion;
};

} // namespace KWB
} // namespace Corvanta
