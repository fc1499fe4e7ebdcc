#pragma once

#include <functional>

// Waits in the event loop, woken by what arrives: QTest::qWaitFor sleeps
// 10 ms between looks and would add that to every timed page answer.
namespace LoopWait {

// False when the time ran out first.
bool until(const std::function<bool()> &done, int timeoutMs);

} // namespace LoopWait
