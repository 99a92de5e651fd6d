#pragma once
// The one table of the conversion settings, in declaration order. Every part of
// VUD::Options that visits the settings (members, defaults, bounds, accessors,
// Reset, comparison, XML, legacy and name/value persistence) expands this list,
// so a setting is described in exactly one place.
//
// Row kinds (each a macro supplied by the expanding code):
//   BOOL(Name, Default, AppliesWhen)
//   REAL(Name, Default, Min, Max, AppliesWhen)          ranged double
//   REALFREE(Name, Default, AppliesWhen)                double stored unchecked
//   UINT8(Name, Default, Min, Max, AppliesWhen)
//   UINT32(Name, Default, Min, Max, AppliesWhen)
//   ENUM(Name, Type, Default, Min, Max, AppliesWhen)    enumeration with Min/Max getters
//   ENUMNB(Name, Type, Default, Min, Max, AppliesWhen)  enumeration without Min/Max getters
//   PROPS(Name, Default)                                page-range property set
// AppliesWhen is an expression over the record's members (true: always).
// CORVANTA_OPT_LOWEST / CORVANTA_OPT_LARGEST are the finite double limits,
// CORVANTA_OPT_U32MAX the largest 32-bit unsigned value.

#define CORVANTA_VUD_OPTIONS_SETTINGS(BOOL, REAL, REALFREE, UINT8, UINT32, ENUM, ENUMNB, PROPS)                      \
    BOOL(NumFormatExcelBrackets, true, true)                                                                           \
    BOOL(RotTokensToExcel, false, true)                                                                                \
    BOOL(WordLineSpacingForFrames, false, true)                                                                        \
    BOOL(KeepOrigFontNames, false, true)                                                                               \
    REAL(DefaultConversionFactorDX, 125.0, 30.0, 125.0, true)                                                          \
    BOOL(ForceSpaces, true, true)                                                                                      \
    BOOL(ForceSpacesForNumbers, false, m_ForceSpaces)                                                                  \
    BOOL(ForceSpacesForOCR, true, true)                                                                                \
    BOOL(SmallerSpaceGap, false, m_ForceSpaces)                                                                        \
    BOOL(ShowInvalidUnicodeChars, false, true)                                                                         \
    BOOL(InvalidUnicodeCharsFromOCR, false, true)                                                                      \
    BOOL(EliminateRepeatedChars, true, true)                                                                           \
    BOOL(EliminateRepeatedForExcelOnly, true, true)                                                                    \
    BOOL(SplitBkgrImage, true, true)                                                                                   \
    PROPS(DefPageRangePropForDocument, PageRangeProps(true))                                                           \
    PROPS(DefPageRangePropForPage, PageRangeProps(false))                                                              \
    BOOL(RotatedCharsToBkgrnd, false, true)                                                                            \
    BOOL(UnrecgnCharsAsImage, true, true)                                                                              \
    REAL(DX1Basic, 3.5, CORVANTA_OPT_LOWEST, CORVANTA_OPT_LARGEST, true)                                               \
    REAL(TokenMinLength, 1.0, 0.001, 1000.0, true)                                                                     \
    REAL(ColParMinWidth, 97.2, 0.01, CORVANTA_OPT_LARGEST, true)                                                       \
    REAL(ColParMinWidthShifted, 3.0, 0.01, CORVANTA_OPT_LARGEST, true)                                                 \
    REAL(MinVertShift, 4.0, 0.0, CORVANTA_OPT_LARGEST, true)                                                           \
    REAL(FooterDistance, 20.0, 0.0, CORVANTA_OPT_LARGEST, true)                                                        \
    UINT32(NumOfPagesToUseDiskBuf, 100u, 1u, CORVANTA_OPT_U32MAX, true)                                                \
    UINT32(NumOfPagesToCleanTokVHLines, 0u, 0u, CORVANTA_OPT_U32MAX, true)                                             \
    BOOL(SortGlyphsInRowsAfterOCR, true, true)                                                                         \
    BOOL(Landscape, true, true)                                                                                        \
    BOOL(EliminateOverlapped, true, true)                                                                              \
    BOOL(EliminateOverlappedLater, true, true)                                                                         \
    BOOL(ShowOverlappedSameSize, false, true)                                                                          \
    BOOL(HorLinesToUnderlined, true, true)                                                                             \
    BOOL(ProcessHyperLinks, true, true)                                                                                \
    BOOL(ProcessSubSupers, true, true)                                                                                 \
    BOOL(KeepFontScaleOnPage, true, true)                                                                              \
    BOOL(UseHorGraphicLines, true, true)                                                                               \
    REAL(HorGraphicLineMinLen, 200.0, 0.0, CORVANTA_OPT_LARGEST, true)                                                 \
    BOOL(UseVertGraphicLines, true, true)                                                                              \
    REAL(VertGraphicLineMinLen, 200.0, 0.0, CORVANTA_OPT_LARGEST, true)                                                \
    BOOL(UseFilledRect, false, true)                                                                                   \
    BOOL(UseZOrder, true, true)                                                                                        \
    BOOL(UseClippingPath, true, true)                                                                                  \
    REAL(VectGrAccuracy, 0.01, 0.000001, 1000000.0, true)                                                              \
    BOOL(UseAutoRotation, true, true)                                                                                  \
    BOOL(UseFrenchAccent, true, true)                                                                                  \
    REAL(HeaderLineSpacing, 12.0, CORVANTA_OPT_LOWEST, CORVANTA_OPT_LARGEST, true)                                     \
    BOOL(ShadingTilingOn, true, true)                                                                                  \
    BOOL(DotsAfterToken, true, true)                                                                                   \
    BOOL(AdjustParWidth, false, true)                                                                                  \
    BOOL(BoldInRTF, true, true)                                                                                        \
    BOOL(StrikeInRTF, true, true)                                                                                      \
    BOOL(DeleteTokSections, true, true)                                                                                \
    BOOL(ReverseArabicInRtfPPT, true, true)                                                                            \
    BOOL(ReverseArabicInExcel, true, true)                                                                             \
    BOOL(KeepEmptyHLRowsExcel, true, true)                                                                             \
    UINT8(ScalingForFontExpandUpLimit, 150u, 100u, 200u, true)                                                         \
    UINT32(NumOfRowsForGlyphGap, 15u, 1u, 200u, true)                                                                  \
    ENUM(OCRMode, OCRMode, OCRMode(1), OCRMode(1), OCRMode(3), true)                                                   \
    UINT32(OCRInputSPI, 300u, 75u, 1200u, true)                                                                        \
    ENUM(FormConversionMethod1, FormConversionMethod, FormConversionMethod(3), FormConversionMethod(1),                \
         FormConversionMethod(3), true)                                                                                \
    ENUM(FormConversionMethod2, FormConversionMethod, FormConversionMethod(1), FormConversionMethod(1),                \
         FormConversionMethod(3), true)                                                                                \
    BOOL(ExcelSpacing, true, true)                                                                                     \
    BOOL(ExcelFonts, true, true)                                                                                       \
    BOOL(ExcelSingleWorksheet, true, true)                                                                             \
    REAL(LeftMargin, 0.0, 0.0, 72.0, m_PageMargins == PageMargins(3))                                                  \
    REAL(RightMargin, 0.0, 0.0, 72.0, m_PageMargins == PageMargins(3))                                                 \
    REAL(TopMargin, 0.0, 0.0, 72.0, m_PageMargins == PageMargins(3))                                                   \
    REAL(BottomMargin, 0.0, 0.0, 72.0, m_PageMargins == PageMargins(3))                                                \
    ENUM(PageMargins, PageMargins, PageMargins(1), PageMargins(1), PageMargins(3), true)                               \
    BOOL(UseHorLine1, true, true)                                                                                      \
    BOOL(Show1stHeader, true, true)                                                                                    \
    BOOL(UseHorLine2, true, true)                                                                                      \
    BOOL(ShowLastFooter, false, true)                                                                                  \
    REAL(MinFontSizeForOCR, 1.0, 1.0, CORVANTA_OPT_LARGEST, true)                                                      \
    BOOL(TrailMinusesExcel, false, true)                                                                               \
    BOOL(KeepSeparateUSD, false, true)                                                                                 \
    BOOL(SmartVectGr, true, true)                                                                                      \
    BOOL(ImagesToBkgrnd, true, !m_SmartVectGr)                                                                         \
    BOOL(ImagesToHeaderFooter, true, true)                                                                             \
    BOOL(DownsampleImages, true, true)                                                                                 \
    UINT32(BackgroundImageSPI, 150u, 18u, 1200u, true)                                                                 \
    UINT8(ImageQuality, 90u, 1u, 100u, true)                                                                           \
    BOOL(OCRZoning, false, true)                                                                                       \
    BOOL(LinesToRTF, false, !m_SmartVectGr)                                                                            \
    BOOL(AnchorVGrToPar, false, true)                                                                                  \
    BOOL(AnchorGraphicsToPar, false, true)                                                                             \
    BOOL(EuropNumbers, false, true)                                                                                    \
    BOOL(DataAsTxt, true, true)                                                                                        \
    BOOL(KeepHyphens, false, true)                                                                                     \
    BOOL(ExcelTableUnfold, false, true)                                                                                \
    BOOL(AddHeader, false, true)                                                                                       \
    BOOL(AddFooter, false, true)                                                                                       \
    BOOL(AutoHeader, false, m_AddHeader)                                                                               \
    BOOL(AutoFooter, false, m_AddFooter)                                                                               \
    BOOL(DrawHeadFootIfNoTokInside, false, true)                                                                       \
    BOOL(DrawHeadFootOn1stPage, false, true)                                                                           \
    BOOL(DifferentHeadersFooters, false, true)                                                                         \
    UINT32(KPagesToCalcHeadFoot, 6u, 2u, 10u, true)                                                                    \
    REAL(HeaderSize, 36.0, 0.0, CORVANTA_OPT_LARGEST, m_AddHeader && !m_AutoHeader)                                    \
    REAL(FooterSize, 36.0, 0.0, CORVANTA_OPT_LARGEST, m_AddFooter && !m_AutoFooter)                                    \
    REAL(HeaderSizeTopLimit, 108.0, 0.0, CORVANTA_OPT_LARGEST, true)                                                   \
    REAL(FooterSizeTopLimit, 108.0, 0.0, CORVANTA_OPT_LARGEST, true)                                                   \
    REAL(MaxHeadFootFontSize, 20.0, 1.0, CORVANTA_OPT_LARGEST, m_AddHeader || m_AddFooter)                             \
    ENUMNB(LineFeeds, LineFeeds, LineFeeds(1), LineFeeds(1), LineFeeds(3), true)                                       \
    BOOL(MergeConsecLinesToPolyLine, false, true)                                                                      \
    BOOL(ACADUnitsMM, true, true)                                                                                      \
    REAL(ACADScale, 1.0, 0.000001, CORVANTA_OPT_LARGEST, true)                                                         \
    REAL(TransitionX, 0.0, CORVANTA_OPT_LOWEST, CORVANTA_OPT_LARGEST, true)                                            \
    REAL(TransitionY, 0.0, CORVANTA_OPT_LOWEST, CORVANTA_OPT_LARGEST, true)                                            \
    BOOL(ConvertImagePages, false, m_OCRMode == OCRMode(1))                                                            \
    BOOL(CalcVertLinesForOCR, true, true)                                                                              \
    BOOL(ZeroWidthForACADLines, false, true)                                                                           \
    BOOL(MSWordTables, true, true)                                                                                     \
    BOOL(MSWordTablesExact, true, m_MSWordTables)                                                                      \
    BOOL(MSWordTablesExtended, true, true)                                                                             \
    REAL(MSWordTableHLnLenMin, 10.0, 5.0, 100.0, true)                                                                 \
    REAL(FontRoundUpValueRTF, 0.15, 0.0, 0.5, true)                                                                    \
    REALFREE(UnicodeExpandLigatures, 1.0, true)                                                                        \
    ENUM(Conv2TextFileEncoding, Conv2TextFileEncoding, Conv2TextFileEncoding(3), Conv2TextFileEncoding(1),             \
         Conv2TextFileEncoding(5), true)                                                                               \
    ENUM(Conv2TextNewLineFormat, Conv2TextNewLineFormat, Conv2TextNewLineFormat(1), Conv2TextNewLineFormat(1),         \
         Conv2TextNewLineFormat(3), true)                                                                              \
    BOOL(Impove1TokRowPosExcel, false, true)                                                                           \
    BOOL(ColParToPlainText, false, true)                                                                               \
    BOOL(NoGraphicsInRTF, false, true)                                                                                 \
    BOOL(NoColPars, false, true)                                                                                       \
    BOOL(NoRightIndent, false, true)                                                                                   \
    BOOL(NoJustifyAlign, false, true)                                                                                  \
    BOOL(LFInEachParRow, false, true)                                                                                  \
    BOOL(LineBreaks, true, true)                                                                                       \
    BOOL(TabsInParNew, true, true)                                                                                     \
    BOOL(ExtraRowsExcel, false, true)                                                                                  \
    BOOL(EliminateEmptyRows, false, true)                                                                              \
    BOOL(ExcelColumnsText, false, true)                                                                                \
    BOOL(KeepAllSpaces, false, true)                                                                                   \
    BOOL(RemoveAllUnderscores, false, true)                                                                            \
    BOOL(NoTables, false, true)                                                                                        \
    UINT32(NumOfRowsBetweenPagesExcel, 1u, 0u, CORVANTA_OPT_U32MAX, true)                                              \
    BOOL(NoWordAuto, false, true)                                                                                      \
    BOOL(MakeMSPowerPointVisible, false, true)                                                                         \
    BOOL(SeparateEqualSigns, true, true)
