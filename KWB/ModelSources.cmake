# The sources of kwb_model, the application's models: what the annotation and
# form-field models, the document wrappers, the options and the utilities
# need, none of it a widget. Paths are relative to KWB/; every other source
# of KWB/ belongs to kwb. A file listed here includes only Qt Core, Gui and
# Xml besides the engines, which the build checks (KWB/CMakeLists.txt).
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
  # Options
  Options/CommonUIOptions.cpp
  Options/ConversionOptions.cpp
  Options/Options.cpp
  Options/ReplaceFile.cpp
  Options/SettingsFile.cpp
  Options/VUDOptions.cpp
  Options/XMLDoc.cpp
  Options/XmlParser.cpp
  Options/XmlSettings.cpp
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
  # Util
  Util/AbortEventFactory.cpp
  Util/ErrorNames.cpp
  Util/Geometry.cpp
  Util/HelpFile.cpp
  Util/MimeData.cpp
  Util/OSInfo.cpp
  Util/PageRange.cpp
  Util/PaintHelper.cpp
  Util/PdfTargets.cpp
  Util/RandomString.cpp
  Util/StringConversions.cpp
  Util/UIScale.cpp
  Util/Units.cpp
  Util/UserReplies.cpp
  Util/ViewerSettingNames.cpp
  # Wrappers
  Wrappers/EmbedFile.cpp
  Wrappers/EngineCall.cpp
  Wrappers/EntryDrawnAnnotations.cpp
  Wrappers/MediaClip.cpp
  Wrappers/MediaPlayer.cpp
  Wrappers/PdfDocument.cpp
  Wrappers/PdfDocumentEdits.cpp
  Wrappers/PdfDocumentOutlines.cpp
  Wrappers/PdfDocumentProperties.cpp
  Wrappers/PdfPage.cpp
  Wrappers/PdfPageAnnotations.cpp
  Wrappers/PdfPageContent.cpp
  Wrappers/PdfPageFormFields.cpp
  Wrappers/Rendition.cpp
  Wrappers/TextDocument.cpp
  Wrappers/TextPage.cpp
  # Wrappers/Actions
  Wrappers/Actions/ActionExecuter.cpp
  Wrappers/Actions/ActionHost.cpp
  Wrappers/Actions/PDFAction.cpp
  Wrappers/Actions/PDFGoToAction.cpp
  Wrappers/Actions/PDFLaunchAction.cpp
  Wrappers/Actions/PDFRemoteGoToAction.cpp
  Wrappers/Actions/PDFRenditionAction.cpp
  Wrappers/Actions/PDFURIAction.cpp
)
