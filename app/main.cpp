// dunmarrow: the headless game runner.
#include <iostream>

#include "app/Runner.h"

// A code from the command-line parse ends the program before Run starts.
int main(int argc, char** argv) {
    Runner::Options options;
    if (auto code = Runner::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *code;
    return Runner::Run(options, std::cout);
}
