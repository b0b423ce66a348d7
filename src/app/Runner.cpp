/*
 * Ignores both arguments and returns exit code 0 at once.
 */
#include "app/Runner.h"
namespace vorn {
int RunApp(int, char**) { return 0; }
}
