#include "DOD/ADP/Destination.h"

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/TypedFactory.h"
#include "DOD/ADP/Values.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace Corvanta {
namespace DOD {
namespace ADP {

const double Destination::NOT_SET = std::numeric_limits<double>::quiet_NaN();

namespace {

[[noreturn]] void Malformed()
{
    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

// One number element of a fit type: the member it fills, and what a null
// element gives.
struct Slot {
    double Destination::*member;
    bool nullIsNotSet; // else 0
};

struct Fit {
    const char* name;
    Destination::Type type;
    std::size_t minLength;
    std::size_t maxLength;
    std::size_t slots;
    Slot slot[4];
};

// In the order the names are compared; the slots in the order of the
// elements after the name.
const Fit kFits[] = {
    {"XYZ",
     Destination::TYPE_XYZ,
     2,
     5,
     3,
     {{&Destination::m_Left, true}, {&Destination::m_Top, true}, {&Destination::m_Zoom, false}}},
    {"Fit", Destination::TYPE_FIT, 2, 2, 0, {}},
    {"FitH", Destination::TYPE_FIT_H, 2, 3, 1, {{&Destination::m_Top, true}}},
    {"FitV", Destination::TYPE_FIT_V, 2, 3, 1, {{&Destination::m_Left, true}}},
    {"FitR",
     Destination::TYPE_FIT_R,
     6,
     6,
     4,
     {{&Destination::m_Left, false},
      {&Destination::m_Bottom, false},
      {&Destination::m_Right, false},
      {&Destination::m_Top, false}}},
    {"FitB", Destination::TYPE_FIT_B, 2, 2, 0, {}},
    {"FitBH", Destination::TYPE_FIT_BH, 2, 3, 1, {{&Destination::m_Top, true}}},
    {"FitBV", Destination::TYPE_FIT_BV, 2, 3, 1, {{&Destination::m_Left, true}}},
};

const Fit* FitOf(Destination::Type type)
{
    for (const Fit& fit : kFits)
        if (fit.type == type)
            return &fit;
    return nullptr;
}

// A number element: a direct number, or null (`whenNull`). A reference is
// not followed.
double NumberElement(const COS::ConstObjectPtr& element, double whenNull)
{
    if (element->type == COS::OBJ_NULL)
        return whenNull;
    if (element->type != COS::OBJ_NUMERIC)
        Malformed();
    try {
        return element->ToDouble();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        Malformed();
    }
}

} // namespace

Destination::Destination() : CommonProperties(PRIORITY_SCALAR), m_Left(NOT_SET), m_Top(NOT_SET) {}

Destination::Destination(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_SCALAR, document, object), m_Left(NOT_SET), m_Top(NOT_SET)
{
    if (object->type != COS::OBJ_ARRAY)
        Malformed();
    const COS::Array& array = object->array;
    const std::size_t length = array.Size();
    if (length < 2 || !array[0] || !array[1])
        Malformed();

    const COS::ConstObjectPtr page = array[0];
    m_Page = Dictionary_Page::Create(document, page, false);
    if (m_Page.IsEmpty()) {
        if (page->type == COS::OBJ_NULL)
            m_PageNumber = 0; // the first page, as a number counted from 0
        else
            GetInteger(document, page, m_PageNumber, true);
    }

    if (array[1]->type != COS::OBJ_NAME)
        Malformed();
    const Fit* fit = nullptr;
    for (const Fit& candidate : kFits) {
        if (array[1]->value == candidate.name) {
            fit = &candidate;
            break;
        }
    }
    if (!fit || length < fit->minLength || length > fit->maxLength)
        Malformed();
    m_Type = fit->type;
    for (std::size_t i = 0; i < fit->slots && 2 + i < length; ++i) {
        const COS::ConstObjectPtr element = array[2 + i];
        if (!element)
            Malformed();
        this->*fit->slot[i].member = NumberElement(element, fit->slot[i].nullIsNotSet ? NOT_SET : 0);
        if (fit->slot[i].member == &Destination::m_Zoom)
            m_ZoomReadAsNumber = element->type != COS::OBJ_NULL;
    }
}

Destination::~Destination() = default;

Destination::Ptr Destination::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<Destination>(document, object, check, COS::OBJ_ARRAY);
}

COS::ObjectPtr Destination::SaveSerialize() const
{
    const Fit* fit = FitOf(m_Type);
    if (!fit)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(m_Type));
    COS::ObjectPtr out = Detail::NewArray(2 + fit->slots);
    Detail::Append(*out, m_Page.IsEmpty() ? MakeInteger(m_PageNumber) : Serialize(m_Page));
    Detail::Append(*out, MakeName(fit->name));
    for (std::size_t i = 0; i < fit->slots; ++i) {
        const double value = this->*fit->slot[i].member;
        const bool zoom = fit->slot[i].member == &Destination::m_Zoom;
        // Left and top may be unset; a zoom of 0 keeps the current one, as
        // does null (written as the file gave it), and a zoom that is no
        // finite number is taken as 0.
        const bool null = zoom ? (!std::isfinite(value) || (value == 0 && !m_ZoomReadAsNumber))
                               : fit->slot[i].nullIsNotSet && std::isnan(value);
        Detail::Append(*out, null ? MakeNullObject() : MakeDouble(value));
    }
    return out;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
