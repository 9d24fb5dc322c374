/*
 * Keeps one module handle per DLL name for the life of the process; a failed load is kept as null,
 * not retried.
 */
#include "win32_late_dlls.hpp"

#include <map>
#include <string>

namespace vcl::win32 {

FARPROC late_function(const char* dll, const char* name) {
    static std::map<std::string, HMODULE> loaded;
    auto it = loaded.find(dll);
    if (it == loaded.end())
        it = loaded.emplace(dll, LoadLibraryExA(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)).first;
    return it->second != nullptr ? GetProcAddress(it->second, name) : nullptr;
}

}  // namespace vcl::win32
