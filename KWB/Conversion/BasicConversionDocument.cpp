#include "KWB/Conversion/BasicConversionDocument.h"

namespace Corvanta {
namespace KWB {

BasicConversionDocument::BasicConversionDocument(const QString& filePath, QObject* parent)
    : BasicDocument(filePath, parent), m_selection(new ConversionSelection)
{
}

BasicConversionDocument::~BasicConversionDocument() = default;

} // namespace KWB
} // namespace Corvanta
