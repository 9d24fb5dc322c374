// A child for the spawn tests: writes its arguments, one per line in brackets, to args.txt in
// its current directory.
#include <cstdio>

int main(int argc, char** argv) {
    std::FILE* f = std::fopen("args.txt", "wb");
    if (f == nullptr) return 3;
    for (int i = 0; i < argc; ++i) std::fprintf(f, "[%s]\n", argv[i]);
    std::fclose(f);
    return 7;
}
