// The time limit of a script run where the interpreter offers no way to stop it: MuJS has no
// instruction hook, so a loop that neither allocates nor calls a native function would run
// for ever. A watchdog thread makes the interpreter's next garbage collection, which it
// starts between two instructions, touch a guard page; the fault is turned into a script
// error thrown at that safe point. This depends on the layout of MuJS 1.3.2 (Debian 12's
// libmujs), which is checked before the trap is used.
#pragma once

#include <mupdf/fitz.h>

struct js_State;
struct ZoScriptTrapTarget;

// The target for one interpreter, or null when the layout does not match (the trap is then
// unavailable for it). Call right after the interpreter is made, outside any script run.
ZoScriptTrapTarget *zo_script_trap_prepare(js_State *p_j);
void zo_script_trap_release(ZoScriptTrapTarget *p_target);

// Whether this build can use the trap at all (not under AddressSanitizer, which owns the
// fault handler).
bool zo_script_trap_available();

// Arms the trap for the outermost run on this thread: from p_deadlineMs (steady clock) on,
// the script ends with an error. Disarm when the run returns, before anything else touches
// the interpreter.
// False when it cannot be armed (another run holds it, or the system refused the guard page
// or the fault handler).
bool zo_script_trap_arm(ZoScriptTrapTarget *p_target, long long p_deadlineMs, const char *p_message);
// While a script waits for the host (a message box, a file dialog), its time stands still:
// pause returns the time left (-1 when nothing is armed), resume restarts the clock with it.
long long zo_script_trap_pause();
void zo_script_trap_resume(long long p_remainingMs);
// True when the trap fired during the run.
bool zo_script_trap_disarm(ZoScriptTrapTarget *p_target);
// The interpreter's collector pause counter (0: the collector may run); -1 without a target.
// For tests.
int zo_script_trap_collector_pause(ZoScriptTrapTarget *p_target);
