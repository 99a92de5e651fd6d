#include "KWB/Conversion/IPage.h"
