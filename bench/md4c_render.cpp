// The bench's yardstick: md4c's HTML renderer over a file's bytes, its output written to a file, the
// way orbelin-convert reads a question file and writes a page.
//
//   md4c-render INPUT OUTPUT
//
// md4c parses a whole document at once, so the file is read whole first; that read is timed too.
#include <cstdio>
#include <md4c-html.h>
#include <string>
#include <vector>

namespace {

void append(const MD_CHAR* text, MD_SIZE size, void* out)
{
    std::fwrite(text, 1, size, static_cast<std::FILE*>(out));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: md4c-render INPUT OUTPUT\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!in || !out) {
        std::perror("md4c-render");
        return 1;
    }
    std::string input;
    std::vector<char> buffer(1 << 16);
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) {
        input.append(buffer.data(), n);
    }
    std::fclose(in);
    std::vector<char> outBuffer(1 << 16);
    std::setvbuf(out, outBuffer.data(), _IOFBF, outBuffer.size());
    const int status = md_html(input.data(), static_cast<MD_SIZE>(input.size()), append, out, MD_DIALECT_COMMONMARK, 0);
    if (std::fclose(out) != 0 || status != 0) {
        std::fprintf(stderr, "md4c-render: failed\n");
        return 1;
    }
    return 0;
}
