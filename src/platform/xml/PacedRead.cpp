#include "platform/xml/PacedRead.h"

#include <utility>

namespace {

// The clock is looked at once every so many start tags: cheaper than each time.
constexpr unsigned ElementsBetweenLooks = 256;

} // namespace

PacedRead::PacedRead(SaxContentHandler &handler, Pause pause, int interval)
    : SaxFanOut({&handler})
    , m_pause(std::move(pause))
    , m_interval(interval)
{
    m_sincePause.start();
}

void PacedRead::pauseNow()
{
    m_pause(m_entities);
    m_sincePause.restart();
}

void PacedRead::startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                             const SaxAttributes &attributes)
{
    SaxFanOut::startElement(namespaceURI, localName, qName, attributes);
    if (++m_elements % ElementsBetweenLooks == 0 && m_sincePause.elapsed() >= m_interval)
        pauseNow();
}

// A stop costs a turn of the program's event loop: not one for every chapter of a book.
void PacedRead::startEntity(const QString &name)
{
    if (++m_entities == 1 || m_sincePause.elapsed() >= m_interval)
        pauseNow();
    SaxFanOut::startEntity(name);
}
