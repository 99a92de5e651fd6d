#pragma once
// One conversion job: the output path, the error record the conversion
// fills, the target format and, in a subclass per format, that format's
// options. Jobs live on the heap, are never copied and are deleted through
// the base. For the clipboard format the conversion writes the text into
// filePath.

#include "KWB/Model/Error.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;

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

    explicit ConversionParams(TargetFormat format) : targetFormat(format) {}
    virtual ~ConversionParams() = default;
    ConversionParams(const ConversionParams&) = delete;
    ConversionParams& operator=(const ConversionParams&) = delete;

    QString filePath;
    KWB::Error error;
    const TargetFormat targetFormat;
    // With limitReplacing, the move of the output into place replaces only
    // the entries of agreedReplacements (absolute paths the user agreed to
    // lose) and refuses when any other entry stands at an output's name.
    // Without it whatever stands there is replaced (the batch's rule).
    bool limitReplacing = false;
    QStringList agreedReplacements;
    // A batch input open here with unsaved changes: the batch converts that
    // document, every page, as its view shows it, instead of the file.
    QPointer<BasicConversionDocument> openDocument;
};

// Word output.
class WordConversionOptions : public ConversionParams {
protected:
    using ConversionParams::ConversionParams;
};

class WordRTFConversionOptions : public WordConversionOptions {
public:
    // The engine's RTF writers, same values.
    enum MSWordRTFFormat {
        Simple = 0,
        Standard = 1,
        Frames = 2,
    };
    WordRTFConversionOptions() : WordConversionOptions(WordRTF) {}
    MSWordRTFFormat format = Standard;
};

class Word2007ConversionOptions : public WordConversionOptions {
public:
    // The engine's DOCX layouts, same values.
    enum MSWord2007Format {
        Standard = 0,
        Frames = 1,
    };
    Word2007ConversionOptions() : WordConversionOptions(Word2007) {}
    MSWord2007Format format = Standard;
};

class WordAutoConversionOptions : public WordConversionOptions {
public:
    WordAutoConversionOptions() : WordConversionOptions(WordAuto) {}
    qint32 format = 1; // numbered as the RTF writers
};

// Page images.
class ImagesConversionOptions : public ConversionParams {
public:
    bool blackAndWhite = false;
    bool createHtmlGallery = false;
    // At most one of the three is non-zero.
    quint16 resolution = 0;
    quint32 height = 0;
    quint32 width = 0;

protected:
    using ConversionParams::ConversionParams;
};

class BMPConversionOptions : public ImagesConversionOptions {
public:
    BMPConversionOptions() : ImagesConversionOptions(BMP) {}
};

class JPEGConversionOptions : public ImagesConversionOptions {
public:
    JPEGConversionOptions() : ImagesConversionOptions(JPEG) {}
    quint8 quality = 0;
};

class PNGConversionOptions : public ImagesConversionOptions {
public:
    PNGConversionOptions() : ImagesConversionOptions(PNG) {}
};

class GIFConversionOptions : public ImagesConversionOptions {
public:
    GIFConversionOptions() : ImagesConversionOptions(GIF) {}
    bool multipage = false;
    quint32 animationDelay = 0; // hundredths of a second per page
};

class TIFFConversionOptions : public ImagesConversionOptions {
public:
    TIFFConversionOptions() : ImagesConversionOptions(TIFF) {}
    bool multipage = false;
};

// CAD output; the enumerations are also the types of the stored CAD
// settings.
class AutoCADConversionOptions : public ConversionParams {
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

    ColorPalette colorPalette = StandardPalette;
    Units units = Millimeters;
    PolylineWidth polylineWidth = WidthFromSource;
    double insertionPointX = 0;
    double insertionPointY = 0;
    bool mergeSegments = false;
    double scale = 1;

protected:
    using ConversionParams::ConversionParams;
};

class AutoCADDWGConversionOptions : public AutoCADConversionOptions {
public:
    AutoCADDWGConversionOptions() : AutoCADConversionOptions(AutoCADDWG) {}
};

class AutoCADDXFConversionOptions : public AutoCADConversionOptions {
public:
    AutoCADDXFConversionOptions() : AutoCADConversionOptions(AutoCADDXF) {}
};

class PublisherConversionOptions : public ConversionParams {
public:
    PublisherConversionOptions() : ConversionParams(Publisher) {}
    qint32 variant = 0; // from the batch conversion type; nothing reads it
};

// The formats without options of their own.
#define KWB_PLAIN_CONVERSION_OPTIONS(Class, format)                                                                    \
    class Class : public ConversionParams {                                                                            \
    public:                                                                                                            \
        Class() : ConversionParams(format) {}                                                                          \
    };

KWB_PLAIN_CONVERSION_OPTIONS(TextToClipboardConversionOptions, TextToClipboard)
KWB_PLAIN_CONVERSION_OPTIONS(TextConversionOptions, Text)
KWB_PLAIN_CONVERSION_OPTIONS(PowerPoint2007ConversionOptions, PowerPoint2007)
KWB_PLAIN_CONVERSION_OPTIONS(CalcConversionOptions, OOoCalc)
KWB_PLAIN_CONVERSION_OPTIONS(ImpressConversionOptions, OOoImpress)
KWB_PLAIN_CONVERSION_OPTIONS(WriterConversionOptions, OOoWriter)
KWB_PLAIN_CONVERSION_OPTIONS(HtmlConversionOptions, HTML)
KWB_PLAIN_CONVERSION_OPTIONS(Excel2007ConversionOptions, Excel2007)
KWB_PLAIN_CONVERSION_OPTIONS(CsvConversionOptions, CSV)
KWB_PLAIN_CONVERSION_OPTIONS(ExcelAutoConversionOptions, ExcelAuto)
KWB_PLAIN_CONVERSION_OPTIONS(CustomExcel2007ConversionOptions, CustomExcel2007)

#undef KWB_PLAIN_CONVERSION_OPTIONS

} // namespace KWB
} // namespace Corvanta
