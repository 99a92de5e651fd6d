#include "KWB/Conversion/Model/IPage.h"
