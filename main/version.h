// Build constants: the program's identity as the pseudo-tags, the version
// output and the licence notice show it. Kept here and nowhere else.
#ifndef QUIDEX_MAIN_VERSION_H
#define QUIDEX_MAIN_VERSION_H

// The product name.
inline constexpr const char* PROGRAM_NAME = "Velmora Quidex";
// The version string (also !_TAG_PROGRAM_VERSION).
inline constexpr const char* PROGRAM_VERSION = "1.0.0";
// Who wrote it, and how to reach them.
inline constexpr const char* PROGRAM_AUTHOR = "The Velmora Quidex developers";
inline constexpr const char* AUTHOR_EMAIL = "quidex@velmora.example";
// The project's web address.
inline constexpr const char* PROGRAM_URL = "https://quidex.velmora.example/";
// Copyright line for the version and licence output.
inline constexpr const char* PROGRAM_COPYRIGHT = "Copyright (C) 2026";
// The licence notice of --license, two paragraphs.
inline constexpr const char* PROGRAM_LICENSE_PERMISSION =
    "This program is free software; you can redistribute it and/or\n"
    "modify it under the terms of the GNU General Public License\n"
    "as published by the Free Software Foundation; either version 2\n"
    "of the License, or (at your option) any later version.\n";
inline constexpr const char* PROGRAM_LICENSE_WARRANTY =
    "This program is distributed in the hope that it will be useful,\n"
    "but WITHOUT ANY WARRANTY; without even the implied warranty of\n"
    "MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the\n"
    "GNU General Public License for more details.";

#endif
