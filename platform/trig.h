// Sine, cosine and arc tangent worked out here instead of by the C library:
// its results change with its version and with the processor it picks code
// for, and one bit of an angle is enough for a replay to go its own way.
// Plain double arithmetic with every product rounded on its own, so every
// machine gets the same bits. Each result lies within one unit in the last
// place of the true value; infinities and NaN give NaN (Atan2 follows the
// C rules for zeros, infinities and NaN).
#pragma once

double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);
