// Writes the number of arguments, then each argument on its own line, to the file named by
// URL_OPENER_PROBE_OUT.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* out = std::getenv("URL_OPENER_PROBE_OUT");
    if (!out) return 2;
    std::FILE* file = std::fopen(out, "w");
    if (!file) return 3;
    std::fprintf(file, "%d\n", argc - 1);
    for (int i = 1; i < argc; ++i) std::fprintf(file, "%s\n", argv[i]);
    std::fclose(file);
    return 0;
}
