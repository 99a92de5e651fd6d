#pragma once
// The typed reference: a SwapablePtrBase that knows the class T of the object
// it reaches. Access loads an object that is not in memory with T's own
// constructor and checks that the object it then reaches is a T.
//
// References of different classes may share one record (the document's cache
// entry is shared by every reference to the object): the class is tested at
// access, never at binding.

#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/ADP/Memory/SwapablePtrBase.h"
#include "DOD/Util/Error.h"

#include <type_traits>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Memory {

template <typename T> class SwapablePtr : public SwapablePtrBase {
public:
    using Type = T;

    SwapablePtr() noexcept = default;
    // Takes ownership of a newly made object as a direct object; null gives
    // an empty reference.
    explicit SwapablePtr(T* object) : SwapablePtrBase(static_cast<Swapable*>(object)) {}
    SwapablePtr(const SwapablePtr& other) noexcept : SwapablePtrBase() { AssignRef(other.GetRef()); }
    // Binds to the record of any other reference or cache entry, unchecked.
    SwapablePtr(const RefPtr& other) noexcept : SwapablePtrBase() { AssignRef(other.GetRef()); }

    SwapablePtr& operator=(const SwapablePtr& other) noexcept
    {
        AssignRef(other.GetRef());
        return *this;
    }
    SwapablePtr& operator=(const RefPtr& other) noexcept
    {
        AssignRef(other.GetRef());
        return *this;
    }

    // The object, loaded when absent. ERR_MM_GENERAL_FAILURE when empty;
    // load failures pass through and leave the record unloaded; an object of
    // another class in memory gives ERR_INCONSISTENCY and the reference stays
    // bound. The pointer is valid while the object stays loaded: pin it
    // (AutoLockPtr) to keep it across further loads of its document.
    T* operator->() { return Access(); }
    const T* operator->() const { return Access(); }

    // The write step: run it before changing the object behind the reference.
    void MarkModified() { SwapablePtrBase::MarkModified(&Creator); }

    // Builds a T from its raw form with T's reading constructor. A
    // reference to an abstract base class reaches objects loaded through
    // their own class, but cannot load one itself.
    static Swapable* Creator(Document& document, const COS::ConstObjectPtr& object)
    {
        if constexpr (std::is_abstract<T>::value) {
            (void)document;
            (void)object;
            throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
        } else {
            return static_cast<Swapable*>(new T(document, object));
        }
    }

private:
    T* Access() const
    {
        if (!m_ref)
            throw Error(ERR_MM_GENERAL_FAILURE, CORVANTA_HERE);
        IncTimeStamp();
        // A load may keep an object that reading the new one loaded through
        // a reference of another class: the class is tested either way.
        if (!m_ref->object)
            LoadObject(&Creator);
        T* object = dynamic_cast<T*>(m_ref->object);
        if (!object)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        return object;
    }
};

// The untyped view any typed reference is written out through: read-only
// access that neither loads (null for an object not in memory) nor tests.
template <> class SwapablePtr<Swapable> : public SwapablePtrBase {
public:
    using Type = Swapable;

    SwapablePtr() noexcept = default;
    explicit SwapablePtr(Swapable* object) : SwapablePtrBase(object) {}
    SwapablePtr(const SwapablePtr& other) noexcept : SwapablePtrBase() { AssignRef(other.GetRef()); }
    SwapablePtr(const RefPtr& other) noexcept : SwapablePtrBase() { AssignRef(other.GetRef()); }
    SwapablePtr& operator=(const SwapablePtr& other) noexcept
    {
        AssignRef(other.GetRef());
        return *this;
    }
    SwapablePtr& operator=(const RefPtr& other) noexcept
    {
        AssignRef(other.GetRef());
        return *this;
    }

    const Swapable* operator->() const
    {
        if (!m_ref)
            throw Error(ERR_MM_GENERAL_FAILURE, CORVANTA_HERE);
        IncTimeStamp();
        return m_ref->object;
    }
};

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
