// Reparaturfunktionen.cpp: the repair functions the application object tries before it reports an
// invalid-argument exception.
#include <krd/diagnostics/UnhandledExceptionFilter.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// One lock guards both the list of automatic functions and the manual function.
struct Reparaturfunktionen {
    std::mutex lock;
    std::vector<int (*)()> automatisch;
    void (*manuell)(CString) = nullptr;
};

Reparaturfunktionen& Funktionen() {
    static auto* functions = new Reparaturfunktionen; // used until the last exit hook
    return *functions;
}

} // namespace

void Register_AutomatischeReparaturfunktion(int (*function)()) {
    Reparaturfunktionen& functions = Funktionen();
    std::lock_guard<std::mutex> guard(functions.lock);
    // A function already in the list is not added again; the others are called in the order they
    // were registered.
    if (std::find(functions.automatisch.begin(), functions.automatisch.end(), function) ==
        functions.automatisch.end())
        functions.automatisch.push_back(function);
}

void SetManuelleReparaturfunktion(void (*function)(CString)) {
    Reparaturfunktionen& functions = Funktionen();
    std::lock_guard<std::mutex> guard(functions.lock);
    functions.manuell = function;
}

int DoAutomatischeReparatur() {
    std::vector<int (*)()> automatisch;
    {
        Reparaturfunktionen& functions = Funktionen();
        std::lock_guard<std::mutex> guard(functions.lock);
        // Works on a copy taken under the lock, so the loop below sees a list that does not change
        // under it.
        automatisch = functions.automatisch;
    }
    // Called without the lock: a repair function may register another one.
    for (int (*function)() : automatisch)
        if (function != nullptr && function() != 0)
            return 1;
    return 0;
}

int DoManuelleReparatur(CString text) {
    void (*manuell)(CString) = nullptr;
    {
        Reparaturfunktionen& functions = Funktionen();
        std::lock_guard<std::mutex> guard(functions.lock);
        manuell = functions.manuell;
    }
    // With no manual function set this returns 0; otherwise it returns 1, whatever that function
    // did.
    if (manuell == nullptr)
        return 0;
    manuell(text);
    return 1;
}
