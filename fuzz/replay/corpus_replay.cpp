// Runs one fuzz target's entry function over every file of the folders named on
// the command line, in name order, as the fuzzer replays a corpus: so an input
// that once crashed a target is tried again by every test run, without
// libFuzzer. A failed check of the target aborts, and that fails the run. No
// file at all fails too: a corpus that went missing must not pass for one that
// passed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(argv[i], error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file()) files.push_back(it->path());
        if (error) {
            (void)std::fprintf(stderr, "corpus_replay: %s: %s\n", argv[i], error.message().c_str());
            return 1;
        }
    }
    if (files.empty()) {
        (void)std::fprintf(stderr, "corpus_replay: no input file in the folders given\n");
        return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            (void)std::fprintf(stderr, "corpus_replay: cannot read %s\n", file.c_str());
            return 1;
        }
        std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
        std::printf("%s (%zu bytes)\n", file.c_str(), data.size());
        (void)std::fflush(stdout);  // the last name shown is the input that crashed
        data.reserve(1);            // an empty input's pointer is not null, as libFuzzer's is not
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::printf("corpus_replay: %zu inputs, all clean\n", files.size());
    return 0;
}
