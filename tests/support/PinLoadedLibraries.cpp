/*
 * Names are collected first, then each library is reopened with RTLD_NOLOAD | RTLD_NODELETE, which
 * loads nothing new but keeps it mapped after later closes.
 */
#include "PinLoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

void PinLoadedLibraries()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
