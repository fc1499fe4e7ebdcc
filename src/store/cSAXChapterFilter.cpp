#include "store/cSAXChapterFilter.h"

#include "platform/fs/Utf16Writer.h"

void cSAXChapterFilter::write(const QString &text)
{
    if (!text.isEmpty())
        m_output->write(text);
}
