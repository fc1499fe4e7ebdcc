/*
 * Builds the fixture once, then renews it for each later case.
 */
#include "support/SharedMainWindow.h"

MainWindowFixture &SharedMainWindow::fresh()
{
    if (m_fixture)
        m_fixture->renew();
    else
        m_fixture = std::make_unique<MainWindowFixture>();
    return *m_fixture;
}
