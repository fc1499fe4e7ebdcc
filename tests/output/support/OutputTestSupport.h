#pragma once

#include "output/OutputSettings.h"

#include <QList>
#include <QString>
#include <array>
#include <csignal>
#include <sys/resource.h>

// What the output-properties tests share: the default values of every tab
// as the user sees them, and a settings store with all defaults.
namespace OutputTestSupport {

struct DefaultRow
{
    const char *name;
    // Per tab: check boxes "0"/"1", option buttons "true"/"false", colours
    // RRGGBB, combo boxes and text boxes their text; nullptr where the tab
    // has no such control.
    std::array<const char *, 4> values;
};

// Every settings control of the four tabs with its default value.
const QList<DefaultRow> &defaults();

// The value of a control shown as in defaults().
QString shown(const OutputSettings &settings, OutputControls::Control control, int index);

OutputSettings defaultSettings();

// Writes beyond this many bytes fail for the lifetime of the object.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace OutputTestSupport
