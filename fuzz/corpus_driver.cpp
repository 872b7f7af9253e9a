// The fuzz targets' main() where libFuzzer is not used (VANTRIC_FUZZ_ENGINE=corpus): each input of the named
// files and folders, a folder's in the order of their names, goes once through LLVMFuzzerTestOneInput, which
// asserts what the reader promises.
//   TARGET FILE_OR_FOLDER...

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

bool runOne(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // An input of its own, so that reading past its end is not reading into the next.
    const std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    return true;
}

} // namespace

int main(int argc, char **argv) {
    std::size_t inputs = 0;
    for (int index = 1; index < argc; ++index) {
        const std::filesystem::path place(argv[index]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(place)) {
            for (const auto &entry : std::filesystem::directory_iterator(place))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(place);
        }
        for (const auto &file : files) {
            if (!runOne(file))
                return 1;
            ++inputs;
        }
    }
    std::printf("%zu inputs run, every promise kept\n", inputs);
    return inputs > 0 ? 0 : 1;
}
