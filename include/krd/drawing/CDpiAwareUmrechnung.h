// CDpiAwareUmrechnung.h: conversion of lengths between design pixels (96 DPI) and screen pixels.
#pragma once

#include <krd/platform/base/KrdApi.h>

/// The image ratio of large toolbar icons.
KRD_API extern const double LargeImageRatio_Big;

/// Converts between design pixels (drawn for 96 dots per inch) and pixels of the screen. The
/// screen's resolution is read once per process, on first use.
class KRD_API CDpiAwareUmrechnung {
public:
    static int GetLogPixelSX();
    static int GetLogPixelSY();

    /// v × DPI / 96, rounded to the nearest integer.
    static int PixelXToScreenInt(int v);
    static int PixelYToScreenInt(int v);
    static double PixelXToScreenDouble(double v);
    static double PixelYToScreenDouble(double v);
    /// v × 96 / DPI, rounded to the nearest integer.
    static int ScreenXToPixelInt(int v);
    static int ScreenYToPixelInt(int v);
};
