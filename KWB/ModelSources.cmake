# The sources of kwb_model, the application's models: the options, the
# utilities and the document wrappers (every source under KWB/Options,
# KWB/Util and KWB/Wrappers but the few of KWB_MODEL_DIR_EXCEPTIONS), and
# the listed sources of other folders: the annotation and form-field models
# and what they and the wrappers need, none of it a widget. Paths are
# relative to KWB/; every other source of KWB/ belongs to kwb. The build
# checks that these include no Qt Widgets header and no header of kwb
# (KWB/CMakeLists.txt): a new model file goes into a model folder or onto
# this list.
set(KWB_MODEL_DIRS Options Util Wrappers)
# Sources of those folders that belong to kwb: the start of the settings,
# which shows its message over the main window, and the icons, drawn through
# Qt Svg, whose library links Qt Widgets.
set(KWB_MODEL_DIR_EXCEPTIONS
  Options/StartSettings.cpp
  Util/Icons.cpp)
set(KWB_MODEL_SOURCES
  # KWB
  BasicDocument.cpp
  DebugLogger.cpp
  Error.cpp
  ErrorHandler.cpp
  FileSystem.cpp
  IReadOnlyDoc.cpp
  LockingLogger.cpp
  MessagesLogger.cpp
  MissingResourceHandler.cpp
  RecentFiles.cpp
  RenderJob.cpp
  Renderer.cpp
  StagedOutput.cpp
  TerminationSignals.cpp
  # AcroForms
  AcroForms/AcroFormField.cpp
  AcroForms/AcroFormsRenderJobInfo.cpp
  AcroForms/CheckBoxAcroForm.cpp
  AcroForms/ChoiceTexts.cpp
  AcroForms/ComboBoxAcroForm.cpp
  AcroForms/ListBoxAcroForm.cpp
  AcroForms/PushButtonAcroForm.cpp
  AcroForms/RadioButtonAcroForm.cpp
  AcroForms/TabOrder.cpp
  AcroForms/TextAcroForm.cpp
  # Actions
  Actions/ToolValues.cpp
  # Annotations
  Annotations/Annotation.cpp
  Annotations/AnnotationModels.cpp
  Annotations/AnnotationUtils.cpp
  Annotations/MarkupAnnotation.cpp
  Annotations/ReplyTreeWalk.cpp
  Annotations/TextMarkupAnnotation.cpp
  # Annotations/Caret
  Annotations/Caret/CaretAnnotation.cpp
  # Annotations/FileAttachment
  Annotations/FileAttachment/FileAttachIconImageGenerator.cpp
  Annotations/FileAttachment/FileAttachmentAnnotation.cpp
  Annotations/FileAttachment/IconTint.cpp
  # Annotations/FreeText
  Annotations/FreeText/FreeTextAnnotation.cpp
  # Annotations/GeometricalShapeAnnotations
  Annotations/GeometricalShapeAnnotations/SquareAndCircleAnnotation.cpp
  # Annotations/GeometricalShapeAnnotations/Circle
  Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotation.cpp
  # Annotations/GeometricalShapeAnnotations/Ink
  Annotations/GeometricalShapeAnnotations/Ink/InkAnnotation.cpp
  # Annotations/GeometricalShapeAnnotations/Line
  Annotations/GeometricalShapeAnnotations/Line/LineAnnotation.cpp
  # Annotations/GeometricalShapeAnnotations/Polygon
  Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotation.cpp
  # Annotations/GeometricalShapeAnnotations/Polyline
  Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotation.cpp
  # Annotations/GeometricalShapeAnnotations/Square
  Annotations/GeometricalShapeAnnotations/Square/SquareAnnotation.cpp
  # Annotations/GeometricalShapeAnnotations/Stamp
  Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotation.cpp
  Annotations/GeometricalShapeAnnotations/Stamp/StampLook.cpp
  # Annotations/Highlight
  Annotations/Highlight/HighlightAnnotation.cpp
  # Annotations/Link
  Annotations/Link/LinkAnnotation.cpp
  # Annotations/Movie
  Annotations/Movie/MovieAnnotation.cpp
  # Annotations/PopUp
  Annotations/PopUp/PopUpAnnotation.cpp
  # Annotations/Screen
  Annotations/Screen/ScreenAnnotation.cpp
  # Annotations/Sound
  Annotations/Sound/SoundAnnotation.cpp
  Annotations/Sound/SoundAnnotationIconImageGenerator.cpp
  # Annotations/Squiggly
  Annotations/Squiggly/SquigglyAnnotation.cpp
  # Annotations/StickyNote
  Annotations/StickyNote/StickyNoteAnnotation.cpp
  Annotations/StickyNote/StickyNoteAnnotationIconImageGenerator.cpp
  # Annotations/StrikeOut
  Annotations/StrikeOut/StrikeOutAnnotation.cpp
  # Annotations/Underline
  Annotations/Underline/UnderlineAnnotation.cpp
  # Conversion
  Conversion/AsyncDocumentConverter.cpp
  Conversion/BasicConversionDocument.cpp
  Conversion/BasicConversionDocumentCustomMode.cpp
  Conversion/BasicConversionPage.cpp
  Conversion/BasicConversionPageStructure.cpp
  Conversion/ConversionOutputs.cpp
  Conversion/ConversionSelection.cpp
  Conversion/DocumentConverter.cpp
  Conversion/IPage.cpp
  Conversion/PageConversionSelection.cpp
  Conversion/ProgressMonitor.cpp
  Conversion/TablePreviewData.cpp
  # CustomExcelConversion
  CustomExcelConversion/CECDocConverter.cpp
  CustomExcelConversion/CECOperationData.cpp
  CustomExcelConversion/CECPageConverter.cpp
  CustomExcelConversion/CECRecords.cpp
  CustomExcelConversion/CustomExcelDocWorker.cpp
  CustomExcelConversion/ExcelPreviewData.cpp
  CustomExcelConversion/ExcelPreviewModel.cpp
  CustomExcelConversion/GridMergeModes.h
  # ModeManager
  ModeManager/ModeBehaviour.cpp
  ModeManager/ModeManager.cpp
  ModeManager/ModeObjectItem.cpp
  ModeManager/ModeRule.cpp
  # OnWholePageEditing
  OnWholePageEditing/ExtractDocument.cpp
  # PDFCreation
  PDFCreation/AbstractPDFCreationFactory.cpp
  PDFCreation/PDFCreationOptions.cpp
  PDFCreation/PDFCreationProgressListener.cpp
  # PreviewPanel
  PreviewPanel/BookmarkItemModel.cpp
  # Token_Editing
  Token_Editing/LineInfo.cpp
  Token_Editing/PdfImageToken.cpp
  Token_Editing/PdfPathToken.cpp
  Token_Editing/PdfTextToken.cpp
  Token_Editing/PdfToken.cpp
  Token_Editing/PdfTokenWrapper.cpp
  Token_Editing/PdfVectorToken.cpp
  Token_Editing/TextTokenProperties.cpp
  Token_Editing/TextTokenWrapper.cpp
  Token_Editing/TokenCreationData.cpp
  Token_Editing/VectorTokenWrapper.cpp
)
