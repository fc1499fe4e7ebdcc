#pragma once

#include <QtGlobal>

#include <utility>

// Where the program reaches a platform service through an interface: the
// implementation a test installed, else the one the program set at start.
template<class Interface>
class Seam
{
public:
    explicit constexpr Seam(const char *name)
        : m_name(name)
    {
    }

    Interface &current() const
    {
        Interface *current = m_installed ? m_installed : m_default;
        if (!current)
            qFatal("No %s installed", m_name);
        return *current;
    }
    // Not owned; nullptr restores the default. Returns the one installed
    // before, for a scope to put back.
    Interface *install(Interface *implementation) { return std::exchange(m_installed, implementation); }
    void setDefault(Interface *implementation) { m_default = implementation; }

private:
    const char *m_name;
    Interface *m_default = nullptr;
    Interface *m_installed = nullptr;
};
