// Assembles the bank of live event sounds made at build time into the program's read-only data.
#include "EventData.h"

// Pulled into read-only data by the assembler, like the bed loop. CINDROVA_EVENTS_BIN is its
// path in the build tree.
asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".globl EventData\n"
    ".type EventData, @object\n"
    "EventData:\n"
    ".incbin \"" CINDROVA_EVENTS_BIN "\"\n"
    ".size EventData, . - EventData\n"
    ".popsection\n");
