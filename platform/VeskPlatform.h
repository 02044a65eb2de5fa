// Shared definitions of every module: call convention, export macros and the
// movable-memory handle type that crosses the plug-in interfaces.
#pragma once

#include <cstddef>
#include <cstdint>

// The plug-in entry points use the platform's standard call convention
// (the callee removes the arguments on 32-bit Windows; nothing elsewhere).
#if defined(_WIN32) && !defined(_WIN64)
#define VESK_CALL __stdcall
#else
#define VESK_CALL
#endif

// A symbol of one of our shared libraries (libvesk_platform, libvesk_core).
// Modules built with hidden symbols still bind to these, and classes marked
// with it keep one vtable and type_info across the program and the plug-ins.
#if defined(_WIN32)
#define VESK_API
#else
#define VESK_API __attribute__((visibility("default")))
#endif

// A plug-in entry point, found by name with the platform's module loader.
#if defined(_WIN32)
#define VESK_EXPORT extern "C" __declspec(dllexport)
#else
#define VESK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// A movable memory block: an opaque handle, never a pointer to the data.
using HGLOBAL = struct VeskGlobalBlock*;

constexpr unsigned GMEM_MOVEABLE = 0x0002;
constexpr unsigned GMEM_ZEROINIT = 0x0040;
constexpr unsigned GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
// GlobalFlags: lock count in the low byte, and the failure result.
constexpr unsigned GMEM_LOCKCOUNT = 0x00FF;
constexpr unsigned GMEM_INVALID_HANDLE = 0x8000;
