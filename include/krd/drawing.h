// drawing.h: DPI conversion, the image layer's start and conversions, images and bitmaps read
// from ".bmp" files.
#pragma once

#include <krd/drawing/CDpiAwareUmrechnung.h>
#include <krd/drawing/CGDIPlusInitHelper.h>
#include <krd/drawing/CImageBase.h>
#include <krd/drawing/DibFunctions.h>
#include <krd/drawing/GdiPlusConversions.h>
