// Finding, opening and binding plug-in modules (shared objects here).
#pragma once

#include "VeskPlatform.h"

#include <string>
#include <vector>

// An open module; null when none.
using HMODULE = struct VeskModule*;

// The folder of the running executable (from /proc/self/exe), without a
// trailing separator; empty when it cannot be found.
VESK_API std::string ExecutableDirectory();

// The folder "plugins" beside the running executable.
VESK_API std::string PluginDirectory();

// The platform's module extension, without the dot ("so" here).
VESK_API const char* ModuleExtension();

// Full paths of the module files in `folder`, in name order: regular files
// with the module extension whose names do not begin with ".". With
// `stlOnly`, only names containing "Stl" (case-insensitive, as "*Stl*"
// matches on Windows). A missing folder gives an empty list.
VESK_API std::vector<std::string> ListModuleFiles(const std::string& folder, bool stlOnly);

// Opens a module; null when it does not load. Nothing is logged: `reason`,
// when given, receives the loader's message (for tests).
VESK_API HMODULE LoadModule(const std::string& path, std::string* reason = nullptr);

// The address of the export named `name`, or null.
VESK_API void* GetExport(HMODULE module, const char* name);

// Closes a module opened by LoadModule; null is ignored.
VESK_API void FreeModule(HMODULE module);
