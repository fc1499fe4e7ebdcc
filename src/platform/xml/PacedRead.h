#pragma once

#include "platform/xml/SaxFanOut.h"

#include <QElapsedTimer>
#include <functional>

// Passes every event of a long parse on to one handler (as SaxFanOut) and
// now and then stops for pause: at the start of the first entity (a book's
// chapter), then once interval milliseconds have passed, looked at at each
// entity's start and every so many start tags. pause is told the entities
// begun so far, so a window can show the progress, paint and take a
// Cancel; an exception it throws ends the parse.
class PacedRead : public SaxFanOut
{
public:
    using Pause = std::function<void(int entitiesBegun)>;

    PacedRead(SaxContentHandler &handler, Pause pause, int interval = 50);

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void startEntity(const QString &name) override;

private:
    void pauseNow();

    Pause m_pause;
    int m_interval;
    int m_entities = 0;
    unsigned m_elements = 0;
    QElapsedTimer m_sincePause;
};
