// base.h: the port layer's base: Windows types, CString, arrays, run-time classes, exceptions,
// locks, time and code pages.
#pragma once

#include <krd/platform/base/AfxCoordinates.h>
#include <krd/platform/base/CArray.h>
#include <krd/platform/base/CCriticalSection.h>
#include <krd/platform/base/CObject.h>
#include <krd/platform/base/CString.h>
#include <krd/platform/base/CStringArray.h>
#include <krd/platform/base/CodePages.h>
#include <krd/platform/base/Exceptions.h>
#include <krd/platform/base/Guid.h>
#include <krd/platform/base/InvalidParameter.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/LastError.h>
#include <krd/platform/base/Time.h>
#include <krd/platform/base/WinCrt.h>
#include <krd/platform/base/WinTypes.h>
