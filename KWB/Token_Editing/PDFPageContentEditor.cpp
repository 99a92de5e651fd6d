#include "KWB/Token_Editing/PDFPageContentEditor.h"
