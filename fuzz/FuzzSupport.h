#pragma once
// Shared by the fuzz targets: a scratch copy of the shipped data folder that one file at a time is
// overwritten with the fuzzer's bytes, and a way to say an invariant broke.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz_support {

// A fresh folder under the system's temporary folder, removed at exit.
inline const std::string& ScratchDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* const dir = [] {
        auto* path = new std::string((std::filesystem::temp_directory_path() / "gk_fuzz_XXXXXX").string());
        if (!mkdtemp(path->data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        return path;
    }();
    return *dir;
}

// ScratchDir()/data: the source tree's data folder, copied once.
inline const std::string& DataCopy() {
    static const std::string dir = [] {
        const std::string d = ScratchDir() + "/data";
        std::filesystem::copy(GK_DATA_DIR, d, std::filesystem::copy_options::recursive);
        return d;
    }();
    return dir;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An invariant of the code under test broke: say which and stop, so the fuzzer keeps the input.
[[noreturn]] inline void Broken(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz_support
