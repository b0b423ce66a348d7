#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) { return vorn::RunMain(argc, argv, std::cin, std::cout, std::cerr); }
