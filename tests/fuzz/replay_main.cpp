// Runs a fuzz target, outside libFuzzer, over every file of the directories named on the command
// line, in name order, so that the normal build and CTest replay each target's corpus. A missing
// directory, anything in it that is not a regular file, or no input at all fails the run, so that a
// corpus that went astray cannot pass unseen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool read_file(const fs::path &path, std::string &content) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " CORPUS_DIRECTORY...\n";
        return 2;
    }
    std::size_t replayed = 0;
    for (int a = 1; a < argc; ++a) {
        const fs::path directory = argv[a];
        std::error_code error;
        if (!fs::is_directory(directory, error)) {
            std::cerr << directory << " is not a directory\n";
            return 2;
        }
        std::vector<fs::path> files;
        for (const fs::directory_entry &entry : fs::directory_iterator(directory)) {
            if (!entry.is_regular_file()) {
                std::cerr << entry.path() << " is not a regular file\n";
                return 2;
            }
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path &path : files) {
            std::string content;
            if (!read_file(path, content)) {
                std::cerr << "cannot read " << path << "\n";
                return 2;
            }
            // Named before the run, so that the input is known when a check aborts.
            std::cerr << "replaying " << path.string() << "\n";
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(content.data()),
                                   content.size());
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::cerr << "no input found\n";
        return 2;
    }
    std::cerr << "replayed " << replayed << " inputs, every property held\n";
    return 0;
}
