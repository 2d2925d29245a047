#pragma once
// Sine and cosine that give the same double on every platform the program builds for. The
// calculator shows 13 significant digits of results that are tiny differences (cos 90 with its
// rounded pi is about 4.5e-11), so the argument is brought into [-pi/4, pi/4] here with pi/2
// carried to about 150 bits, where the platforms' own functions agree, instead of trusting each
// library's reduction (Windows' runtime reduces with a 66-bit pi and gets cos 90 wrong from the
// tenth digit on).

// sin x and cos x of an angle in radians. Beyond about a million radians, where the reduction
// here runs out of bits, the platform's own functions answer.
double sineOf(double x);
double cosineOf(double x);
