#include "support/SceneFixture.h"

// The fixture is header-only today; this unit gives the support library its home for the
// captured-service helpers that later fixtures add.
namespace vorn::test {}
