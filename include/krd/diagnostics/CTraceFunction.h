// CTraceFunction.h: the indented function trace: Start, Step and Done lines in the common trace.
#pragma once

#include <krd/platform/base.h>

#include <atomic>

/// Put one at the top of a function body: it writes "<name> Start" indented by the nesting
/// depth, "<name> Step n (text)" for every SubTrace and "<name> Done" when it ends. The depth
/// counts the live objects of all threads together.
class KRD_API CTraceFunction {
public:
    explicit CTraceFunction(const char* name);
    ~CTraceFunction();
    CTraceFunction(const CTraceFunction&) =
        delete; // a copy would end a nesting level it never began
    CTraceFunction& operator=(const CTraceFunction&) = default;

    void SubTrace(const char* text);
    /// As many TABs as the object's depth (none for a negative depth).
    CString GetIndent();

    /// The current nesting depth.
    static std::atomic<int> AufrufTiefe;

private:
    const char* m_pFunktionsname;
    int m_nTiefe;
    int m_nSchritt = 0;
};
