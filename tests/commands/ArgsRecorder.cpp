// Started by the launcher tests: writes its session id and its arguments, each ended by a NUL, to
// the file that ORBELIN_ARGS_FILE names. The file appears whole, by a rename.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const char* target = std::getenv("ORBELIN_ARGS_FILE");
    if (target == nullptr) {
        return 2;
    }
    const std::string part = std::string(target) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    std::fprintf(file, "%ld", static_cast<long>(::getsid(0)));
    std::fputc('\0', file);
    for (int i = 1; i < argc; ++i) {
        std::fputs(argv[i], file);
        std::fputc('\0', file);
    }
    const bool written = std::fclose(file) == 0;
    return written && std::rename(part.c_str(), target) == 0 ? 0 : 1;
}
