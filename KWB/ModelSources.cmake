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
  StagedOutput.cpp
  TerminationSignals.cpp
  # AcroForms
  AcroForms/AcroFormsRenderJobInfo.cpp
  AcroForms/ChoiceTexts.cpp
  AcroForms/TabOrder.cpp
  # Annotations
  Annotations/AnnotationUtils.cpp
  # Annotations/FileAttachment
  Annotations/FileAttachment/FileAttachIconImageGenerator.cpp
  Annotations/FileAttachment/IconTint.cpp
  # Annotations/GeometricalShapeAnnotations/Stamp
  Annotations/GeometricalShapeAnnotations/Stamp/StampLook.cpp
  # Annotations/Sound
  Annotations/Sound/SoundAnnotationIconImageGenerator.cpp
  # Annotations/StickyNote
  Annotations/StickyNote/StickyNoteAnnotationIconImageGenerator.cpp
  # Conversion
  Conversion/BasicConversionPage.cpp
  Conversion/BasicConversionPageStructure.cpp
  Conversion/IPage.cpp
  Conversion/PageConversionSelection.cpp
  Conversion/ProgressMonitor.cpp
  Conversion/TablePreviewData.cpp
  # CustomExcelConversion
  CustomExcelConversion/CECOperationData.cpp
  CustomExcelConversion/CECRecords.cpp
  CustomExcelConversion/ExcelPreviewData.cpp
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
  Util/ErrorNames.cpp
  Util/Geometry.cpp
  Util/HelpFile.cpp
  Util/MimeData.cpp
  Util/OSInfo.cpp
  Util/PageRange.cpp
  Util/PaintHelper.cpp
  Util/RandomString.cpp
  Util/StringConversions.cpp
  Util/UIScale.cpp
  Util/Units.cpp
  Util/ViewerSettingNames.cpp
  # Wrappers
  Wrappers/EmbedFile.cpp
  Wrappers/EngineCall.cpp
  Wrappers/EntryDrawnAnnotations.cpp
  Wrappers/MediaClip.cpp
  Wrappers/PdfDocumentProperties.cpp
  Wrappers/Rendition.cpp
  Wrappers/TextPage.cpp
)
