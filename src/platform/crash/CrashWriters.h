#pragma once

#include "platform/crash/CrashRecord.h"

// The files that describe a crash, written without allocating so the signal path can use them. Each answers whether
// the whole file was written.
namespace CrashWriters {

// Plain text for people: product line, time, process and thread, what happened, then the call stack with the
// symbols the loader knows.
bool WriteLogText(const char* path, const CrashRecord& record, const char* product);

// The same as XML (UTF-8, every attribute value escaped):
//   <crashlog product=".." time="unix seconds" process=".." thread="..">
//     <event kind="exception|terminate|signal" type=".." message=".." signal="n" code="n" address="0x.."/>
//     <stack><frame index="0" address="0x.."/>...</stack>
//   </crashlog>
bool WriteXmlLog(const char* path, const CrashRecord& record, const char* product);

// The program's own dump format. All numbers little-endian. The file starts with the eight bytes "VEKDUMP1" and is
// followed by sections, each a 32-bit type, a 32-bit byte length and that many bytes:
//   1 event:     kind, signal, code (32-bit each), then address, process, thread, unix time (64-bit each)
//   2 frames:    the return addresses of the call stack, 64-bit each, innermost first
//   3 registers: the interrupted thread's general registers as the kernel saved them (signals only; the
//                machine's mcontext gregs layout)
//   4 stack:     up to 64 KiB of the interrupted thread's stack from its stack pointer upwards, preceded by the
//                64-bit address of the first byte (signals only, where the memory could be read); never the
//                program's arguments and environment at the top of the main thread's stack
//   5 maps:      the text of /proc/self/maps, so addresses can be matched to the loaded files
bool WriteDump(const char* path, const CrashRecord& record);

}  // namespace CrashWriters
