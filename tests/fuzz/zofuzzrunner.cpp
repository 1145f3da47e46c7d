// The fuzz targets as plain programs: each file named on the command line (a folder stands
// for the files in it, in name order) runs through the target once. Builds without the
// fuzzer use it to run the regression corpus; a crash or a failed check ends the program.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size);

namespace {

bool isFolder(const std::string &p_path)
{
    struct stat info;
    return stat(p_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void collect(const std::string &p_path, std::vector<std::string> &p_files)
{
    if (!isFolder(p_path)) {
        p_files.push_back(p_path);
        return;
    }
    std::vector<std::string> names;
    if (DIR *dir = opendir(p_path.c_str())) {
        while (dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // Dot files (a README, a keep-file) are no inputs.
            if (!name.empty() && name[0] != '.')
                names.push_back(p_path + "/" + name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string &name : names)
        if (!isFolder(name))
            p_files.push_back(name);
}

} // namespace

int main(int p_argc, char **p_argv)
{
    std::vector<std::string> files;
    for (int i = 1; i < p_argc; ++i)
        collect(p_argv[i], files);
    for (const std::string &file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
            return 2;
        }
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A copy of exactly the input's size, so that a read past its end is one past an
        // allocation (the sanitizer build catches it).
        std::vector<uint8_t> input(bytes.begin(), bytes.end());
        std::fprintf(stderr, "%s\n", file.c_str());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu inputs ran\n", files.size());
    return 0;
}
