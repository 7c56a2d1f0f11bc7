// FrameworkExceptions.h: checks for the framework's exceptions, which are thrown as pointers
// and must be deleted by whoever catches them.
#pragma once

#include <krd/platform/base/Exceptions.h>

namespace krd::test {

/// True when the call throws a framework exception of class E (the exception is deleted).
template <class E, class Call> bool ThrowsFrameworkException(Call&& call) {
    try {
        call();
    } catch (CException* e) {
        const bool matches = e->IsKindOf(E::GetThisClass());
        e->Delete();
        return matches;
    }
    return false;
}

} // namespace krd::test
