// CTraceFunction.cpp: the indented function trace in the common trace file.
#include <krd/diagnostics/CTraceFunction.h>

#include <krd/diagnostics/TraceFiles.h>

// Shared by all traced functions on all threads: each constructor raises it and each destructor
// lowers it, so a nested traced scope indents one tab deeper.
std::atomic<int> CTraceFunction::AufrufTiefe{0};

// The depth is read before the increment, so a function's Start, Step and Done lines share one
// indent; the outermost function at depth 0 gets none.
CTraceFunction::CTraceFunction(const char* name)
    : m_pFunktionsname(name != nullptr ? name : ""), m_nTiefe(AufrufTiefe.load()) {
    __CommonTraceFileObject().DoTrace("%s%s Start\n", GetIndent().GetString(), m_pFunktionsname);
    ++AufrufTiefe;
}

CTraceFunction::~CTraceFunction() {
    --AufrufTiefe;
    __CommonTraceFileObject().DoTrace("%s%s Done\n", GetIndent().GetString(), m_pFunktionsname);
}

void CTraceFunction::SubTrace(const char* text) {
    ++m_nSchritt;
    __CommonTraceFileObject().DoTrace("%s%s Step %d (%s)\n", GetIndent().GetString(),
                                      m_pFunktionsname, m_nSchritt, text != nullptr ? text : "");
}

CString CTraceFunction::GetIndent() {
    // A depth of 2 gives two tabs; zero or below gives an empty string.
    return m_nTiefe > 0 ? CString('\t', m_nTiefe) : CString();
}
