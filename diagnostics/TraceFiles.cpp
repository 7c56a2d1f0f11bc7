// TraceFiles.cpp: the common and special trace files, named trace files and the switchable log.
#include <krd/diagnostics/TraceFiles.h>

#include <krd/core/CDTemplateArray.h>
#include <krd/settings/PathTexts.h>
#include <krd/settings/UserFolders.h>

#include "TraceWriteCycle.h"

#include <atomic>
#include <mutex>

// Read by DoConditional_Log; while it is false, calls return before any formatting is done.
bool gEnable_Conditional_Log = false;

namespace {

/// The named trace files: names and objects at equal indices. The lock makes the lookup and
/// the first creation safe when several threads trace at once.
struct NamedTraceRegistry {
    std::mutex lock;
    CStringArray names;
    CDTemplateArray<CTraceFileObject> objects{1};

    CTraceFileObject& Find(const char* name) {
        std::lock_guard guard(lock);
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            // The name is compared case-insensitively, so "Toolbar" and "TOOLBAR" share one object
            // and one file.
            if (names[i].CompareNoCase(name) == 0)
                return *objects[i];
        }
        // The first use of a name creates its object, named from GetTraceDateiName plus ".out";
        // objects are never removed, so the returned reference stays valid.
        auto* object = new CTraceFileObject(GetTraceDateiName(name) + ".out");
        names.Add(name);
        objects.Add(object);
        return *object;
    }
};

NamedTraceRegistry& NamedTraces() {
    // A function-local static, built on first use; C++ makes that first construction thread-safe.
    static NamedTraceRegistry registry;
    return registry;
}

// Null until a provider is set, and then toolbar lines show ID 0.
constinit std::atomic<UINT (*)(CZUVAzuzBaseToolBar*)> gToolbarTraceId{nullptr};

} // namespace

CString GetTraceDateiName(CString name) {
    const CString documents = Help_GetSpecialFolder_Privat();
    // An empty private documents folder falls back to the Windows drive.
    return (documents.IsEmpty() ? GetWindowsDrive() : documents) + name;
}

CTraceFileObject& __CommonTraceFileObject() {
    static CTraceFileObject common(GetTraceDateiName("Trace.out"));
    return common;
}

CTraceFileObject& GetSpezTraceFileObject() {
    static CTraceFileObject special(GetTraceDateiName("SpezTrace.out"));
    return special;
}

void DoTrace_File(const char* name, const char* format, ...) {
    // A null name or format writes nothing.
    if (name == nullptr || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    const CString message = krd::FormatTraceText(format, args);
    va_end(args);
    // The text is already formatted, so it is passed through "%s" to keep any percent signs in it
    // from being read as format codes.
    NamedTraces().Find(name).DoTrace("%s", message.GetString());
}

void DoTrace_Toolbar(const char* text, CZUVAzuzBaseToolBar* toolbar) {
    if (toolbar == nullptr) {
        // A null toolbar still writes a line, marked <NULL>, without asking the id provider.
        DoTrace_File("Toolbar", "%s <NULL>\n", text);
        return;
    }
    const auto provider = gToolbarTraceId.load();
    const UINT id = provider != nullptr ? provider(toolbar) : 0;
    DoTrace_File("Toolbar", "%s %p ID: %u\n", text, static_cast<void*>(toolbar), id);
}

void DoConditional_Log(const char* format, ...) {
    if (!gEnable_Conditional_Log || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    const CString message = krd::FormatTraceText(format, args);
    va_end(args);
    // Only this log adds the current time to each line.
    __CommonTraceFileObject().DoTraceWithCurrentTime("%s", message.GetString());
}

void krd::SetToolbarTraceIdProvider(UINT (*provider)(CZUVAzuzBaseToolBar*)) {
    gToolbarTraceId = provider;
}
