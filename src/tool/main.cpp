#include "tool/ToolApp.h"

int main(int argc, char** argv) {
    return zemlo::tool::RunTool(argc, argv);
}
