#pragma once
// Resource ids of the program file, shared by the resource script and the code.

#define IDI_PROGRAM 1

// The form's pictures, PNG files carried as raw data.
#define IDR_BACKGROUND 101
#define IDR_STRIP 102
#define IDR_SLIDER 103
#define IDR_MINIMISE 104
#define IDR_MINIMISE_HOVER 105
#define IDR_CLOSE 106
#define IDR_CLOSE_HOVER 107
#define IDR_EMBLEM 108
#define IDR_EMBLEM_HOVER 109
#define IDR_EXIT 110
#define IDR_EXIT_HOVER 111

// The alarm's ringtone, a WAV file played from memory.
#define IDR_RINGTONE 120
