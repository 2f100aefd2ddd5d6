// A fresh temporary data folder per test, removed afterwards, with the two
// file helpers the SDK tests need.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sdk_test {

// Owns one directory on disk from construction to destruction; anything a test writes below it
// goes with it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gs-sdk-XXXXXX").string();
        // mkdtemp creates the directory and overwrites the XXXXXX in place, so path_ can be taken
        // from pattern only afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the directory while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void write_text(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A missing file gives an empty list, and a final newline adds no empty line.
inline std::vector<std::string> read_lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace sdk_test
