// The display scale: the screen's logical resolution over 96, measured once.
#pragma once

// Both factors 1.0 again, and not measured: the first step of the start sequence.
void ResetDisplayScale();

// The horizontal and vertical factor; the first call of either measures the screen.
float DisplayScaleX();
float DisplayScaleY();

// Declares the process resolution-aware and measures; only the two accessors call it.
void InitDisplayScale();
