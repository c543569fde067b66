#include <iostream>

#include "cli/Commands.h"

int RunRender(const RenderOptions&) {
    std::cerr << "bdsmap: render is not available in this build\n";
    return 1;
}
