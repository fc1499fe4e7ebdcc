#pragma once

// Before the application object: benchmarks of windows run offscreen unless
// a platform is set, read the build's program folder unless one is set, run
// the web engine as root too, and allocate as the programs do.
namespace WindowBench {

void prepareEnvironment();

} // namespace WindowBench
