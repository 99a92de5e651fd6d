#include "KWB/PDFCreation/Model/AbstractPDFCreationFactory.h"
