#pragma once

#include "support/MainWindowFixture.h"

#include <memory>

// One main window for the cases of a test, each case on a fresh copy of the
// sample: starting the window's editing page is what costs the most.
class SharedMainWindow
{
public:
    // The fixture renewed, or made at the first call; the case opens it.
    MainWindowFixture &fresh();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};
