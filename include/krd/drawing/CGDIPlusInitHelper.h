// CGDIPlusInitHelper.h: the one-time start of the image layer for the process.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/GdiPlusStartup.h>

/// The start record of the image layer: made once by InitGDIPlus, shut down when the library
/// unloads.
class KRD_API CGDIPlusInitHelper {
public:
    /// Starts the image layer once per process (safe against concurrent first calls); later
    /// calls do nothing.
    static void InitGDIPlus();

    ~CGDIPlusInitHelper();
    CGDIPlusInitHelper(const CGDIPlusInitHelper&) = delete;
    CGDIPlusInitHelper& operator=(const CGDIPlusInitHelper&) = delete;

    ULONG_PTR m_gdiplusToken = 0;
    ULONG_PTR m_hookToken = 0;
    Gdiplus::Status m_startupResult = Gdiplus::GenericError;
    Gdiplus::Status m_hookResult = Gdiplus::GenericError;
    Gdiplus::GdiplusStartupInput m_startupInput;
    Gdiplus::GdiplusStartupOutput m_startupOutput;

private:
    CGDIPlusInitHelper();
    friend KRD_API Gdiplus::Status GetGdiplus_Startup_Result();
};

/// The result of the start (GenericError before InitGDIPlus ran).
KRD_API Gdiplus::Status GetGdiplus_Startup_Result();
