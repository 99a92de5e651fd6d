#include "KWB/PDFCreation/AbstractPDFCreationFactory.h"
