#pragma once

// Before the application object: benchmarks of windows run offscreen unless
// a platform is set, and read the build's program folder unless one is set.
namespace WindowBench {

void prepareEnvironment();

} // namespace WindowBench
