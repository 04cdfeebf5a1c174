// SPDX-License-Identifier: MIT
// Assembles the crackle made at build time into the program's read-only data.
#include "WaveData.h"

#include <CrackleFiles.h>

static_assert(CrackleFileBytes == WavDataSize,
              "generators/cracklegen no longer writes a file of the size the program embeds");

// The file is pulled into read-only data by the assembler, which is far quicker to build than
// a generated array of 881640 initialisers. CINDROVA_CRACKLE_WAV is its path in the build tree.
asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".globl WavData\n"
    ".type WavData, @object\n"
    "WavData:\n"
    ".incbin \"" CINDROVA_CRACKLE_WAV "\"\n"
    ".size WavData, . - WavData\n"
    ".popsection\n");
