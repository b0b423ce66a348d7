/*
 * Declares the entry point, which takes main-style arguments and returns int.
 */
#pragma once
namespace vorn {
int RunApp(int argc, char** argv);
}
