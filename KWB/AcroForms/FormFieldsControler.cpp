#include "KWB/AcroForms/FormFieldsControler.h"
