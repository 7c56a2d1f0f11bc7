// drawing.h: DPI conversion, image sets and image lists scaled to the screen, the image layer's
// start and conversions, images and bitmaps read from ".bmp" files, icon sizes.
#pragma once

#include <krd/drawing/CDpiAwareUmrechnung.h>
#include <krd/drawing/CGDIPlusInitHelper.h>
#include <krd/drawing/CImageBase.h>
#include <krd/drawing/CImageListHighDpiAware.h>
#include <krd/drawing/CMFCImageListHighDpiAware.h>
#include <krd/drawing/DibFunctions.h>
#include <krd/drawing/GdiPlusConversions.h>
#include <krd/drawing/IconSize.h>
