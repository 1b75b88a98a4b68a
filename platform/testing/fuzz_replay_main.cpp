// Entry of a fuzz target built without libFuzzer: runs LLVMFuzzerTestOneInput once on every file named on
// the command line and on every file of every folder named there, so that the seed inputs and the inputs
// a fuzzer once found replay as a regression run. Options starting with "-" are libFuzzer's and ignored.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("-")) continue;
        const std::filesystem::path path(argument);
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
            for (const auto& file : files) RunFile(file), ++runs;
        } else if (std::filesystem::is_regular_file(path)) {
            RunFile(path);
            ++runs;
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argument.c_str());
            return 1;
        }
    }
    std::printf("%d inputs run\n", runs);
    return 0;
}
