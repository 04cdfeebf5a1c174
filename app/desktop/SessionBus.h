// SPDX-License-Identifier: MIT
// The session bus settled before Qt first asks for it: one that answers, or none at all.
#pragma once

// Qt asks for the session bus while it starts (the accessibility bridge, the platform theme) and
// waits for it without end: a bus that accepts and never answers (a stopped dbus-daemon) would
// leave the program hanging with no window. And with no bus named, libdbus would start one through
// dbus-launch that outlives the program. So before QApplication exists, the bus that libdbus would
// use is asked, by a process of its own, to answer within a few seconds; one that does not, or none
// named, is replaced by an address that fails at once (with one line when a named one was silent).
void SettleSessionBus(int& Argc, char** Argv);

// Qt talks to the bus from a thread of its own, made when first asked for; where that thread could
// not be made (too little memory for its stack) every later call on the bus, the accessibility
// bridge's among them, would wait for it for ever. Whether it runs: asked once QApplication exists,
// before anything else could touch the bus.
bool SessionBusThreadRuns();
