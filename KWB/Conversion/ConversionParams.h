#pragma once
// The output formats of a conversion job and the enumerations of the CAD
// conversion options. For now only the enumerations: the job classes
// themselves come with the conversion control.

namespace Corvanta {
namespace KWB {

class ConversionParams {
public:
    enum TargetFormat {
        AutoCADDWG = 0,
        AutoCADDXF = 1,
        OOoCalc = 2,
        CSV = 3,
        ExcelAuto = 4,
        Excel2007 = 5,
        CustomExcelAuto = 6,
        CustomCSV = 7,
        CustomExcel2007 = 8,
        HTML = 9,
        BMP = 10,
        JPEG = 11,
        GIF = 12,
        TIFF = 13,
        PNG = 14,
        OOoImpress = 15,
        PowerPoint2007 = 17,
        Publisher = 18,
        Text = 19,
        TextToClipboard = 20,
        WordAuto = 21,
        Word2007 = 22,
        WordRTF = 23,
        OOoWriter = 24,
    };
};

class AutoCADConversionOptions {
public:
    enum ColorPalette {
        StandardPalette = 0, // the AutoCAD 2000 colour palette
        RGBPalette = 1,      // RGB colours (AutoCAD 2004)
    };
    enum Units {
        Millimeters = 0,
        Inches = 1,
    };
    enum PolylineWidth {
        WidthFromSource = 0, // the line widths of the source document
        WidthZero = 1,
    };
};

class Word2007ConversionOptions {
public:
    // The engine's DOCX layouts, same values.
    enum MSWord2007Format {
        Standard = 0,
        Frames = 1,
    };
};

class WordRTFConversionOptions {
public:
    // The engine's RTF writers, same values.
    enum MSWordRTFFormat {
        Simple = 0,
        Standard = 1,
        Frames = 2,
    };
};

} // namespace KWB
} // namespace Corvanta
