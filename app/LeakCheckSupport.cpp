/*
 * Pins the shared libraries that are loaded at the moment of the call, in address sanitizer builds
 * on Linux; elsewhere the method is empty. The paths are gathered first and reopened after the
 * walk, so no dlopen runs inside the dl_iterate_phdr callback.
 */
#include "app/LeakCheckSupport.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GK_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GK_LEAK_CHECKED 1
#endif

#if defined(GK_LEAK_CHECKED) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

void LeakCheckSupport::KeepLoadedLibrariesMapped() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program reports an empty name and has nothing to reopen.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &paths);
    // Reopening a loaded library with RTLD_NODELETE makes the flag stick; the extra reference is
    // given back at once.
    for (const std::string& path : paths)
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
}
#else
void LeakCheckSupport::KeepLoadedLibrariesMapped() {}
#endif
