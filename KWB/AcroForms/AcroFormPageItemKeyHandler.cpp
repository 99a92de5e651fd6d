#include "KWB/AcroForms/AcroFormPageItemKeyHandler.h"
