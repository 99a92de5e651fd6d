#pragma once
// The identifiers of the user commands, under which the registry
// (ActionManager.h) files each action. The values are the ones menus, tool
// bars, panels, mode tables and stored settings use; a name never changes
// its value. Ranges are given by their first and last identifier.

namespace Corvanta {
namespace KWB {

enum ActionId : unsigned int {
    // file
    OpenAction = 0,
    SaveAction = 1,
    SaveAsAction = 2,
    CloseAction = 3,
    DocumentInformationAction = 4,
    PrintAction = 5,
    PageSetupAction = 6,
    FirstRecentFileAction = 7,
    LastRecentFileAction = 10,
    ExitAction = 11,
    CreatePdfAction = 68,
    LoadExcelTemplateAction = 105,
    SaveExcelTemplateAction = 106,

    // edit
    UndoAction = 12,
    RedoAction = 13,
    SnapshotAction = 14,
    SelectPageRangeAction = 15,
    SelectAllPagesAction = 16,
    SelectAllOnPageAction = 17,
    DeselectAllAction = 18,
    DeselectLastAction = 19,
    SearchNextAction = 20,
    ViewerPreferencesAction = 24,
    RotatePagesAction = 51,
    DeletePagesAction = 52,
    MovePagesAction = 53,
    ResizePagesAction = 54,
    ScalePagesAction = 55,
    SelectAreaAction = 67,
    SearchAction = 70,

    // document and view
    FirstPageAction = 25,
    PreviousPageAction = 26,
    NextPageAction = 27,
    LastPageAction = 28,
    GoToPageAction = 29,
    SinglePageViewAction = 30,
    SinglePageContinuousViewAction = 31,
    TwoPageViewAction = 32,
    TwoPageContinuousViewAction = 33,
    ZoomInAction = 34,
    ZoomOutAction = 35,
    ZoomToAction = 36,
    ActualSizeAction = 37,
    FitPageAction = 38,
    FitWidthAction = 39,
    RotateViewClockwiseAction = 40,
    RotateViewCounterclockwiseAction = 41,
    ConversionOptionsAction = 42,
    PdfCreationOptionsAction = 43,
    ExcelSingleWorksheetAction = 44,
    ExcelFontsAction = 45,
    ExcelSpacingAction = 46,
    MainToolBarAction = 47,
    ExcelPanelAction = 48,
    ExcelPreviewToggleAction = 49,
    FooterBarAction = 50,
    RotateInEditingModeAction = 71,

    // conversion
    ExcelConversionAction = 72,
    WordStandardConversionAction = 73,
    WordTextOnlyConversionAction = 74,
    WordFramesConversionAction = 75,
    PowerPointConversionAction = 76,
    OpenOfficeConversionAction = 78,
    HtmlConversionAction = 79,
    AutoCadConversionAction = 80,
    TextConversionAction = 81,
    CopyAsTextAction = 82,
    ImagesConversionAction = 83,
    BatchConversionAction = 84,
    UnshownConversionAction = 85,

    // custom spreadsheet conversion
    AddTableToolAction = 86,
    DeleteTableToolAction = 87,
    RowLinesToolAction = 88,
    ColumnLinesToolAction = 89,
    EraseRowLineToolAction = 90,
    EraseColumnLineToolAction = 91,
    DeleteColumnToolAction = 92,
    DeleteRowToolAction = 93,
    RecalculateColumnLinesAction = 94,
    UpdateTablePreviewAction = 95,
    LeaveCustomExcelAction = 96,
    CustomExcelConvertAction = 97,
    EditHeaderToolAction = 98,
    EditFooterToolAction = 99,
    NoSpreadsheetToolAction = 100,
    ShowHorizontalLinesAction = 101,
    HideHorizontalLinesAction = 102,
    CustomHorizontalLinesOnAction = 103,
    CustomHorizontalLinesOffAction = 104,
    HideExcelPreviewAction = 107,
    ShowExcelPreviewAction = 108,

    PdfCreationProgressAction = 109,

    // form fields: 110 to 115 the field tools, 136 cancel adding
    FirstFormFieldToolAction = 110,
    LastFormFieldToolAction = 115,
    CancelAddingFormFieldAction = 136,

    // annotation tools: 137 to 181 (147 to 168 the stamps)
    FirstAnnotationToolAction = 137,
    FirstStampAction = 147,
    ForCommentStampAction = 152,
    LastStampAction = 168,
    DeleteAllAnnotationsAction = 178,
    SelectionToolAction = 179,
    NoAnnotationToolAction = 180,
    StampMenuAction = 181,
    LastAnnotationToolAction = 181,

    // content and layout
    TokenBoldAction = 200,
    TokenItalicAction = 201,
    TokenUnderlineAction = 202,
    LineStyleAction = 211,
    FirstLineCapAction = 212,
    LastLineCapAction = 214,
    FirstLineJoinAction = 215,
    LastLineJoinAction = 217,
    FirstShapeCreatorAction = 220,
    LastShapeCreatorAction = 225,
    LastContentAndLayoutAction = 244,
};

} // namespace KWB
} // namespace Corvanta
