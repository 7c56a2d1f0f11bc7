// CDynaPDFSchnittstelleBase.cpp: the merge function's holder.
#include <krd/mail/CDynaPDFSchnittstelleBase.h>

CDynaPDFSchnittstelleBase::ConcatPDF CDynaPDFSchnittstelleBase::m_ConcatPDF = nullptr;
