// island-store: the save file from the command line, for testers (see StoreToolUsage()).
#include <cstdio>
#include <string>
#include <vector>

#include "app/StoreTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunStoreTool(args, stdin, stdout, stderr);
}
