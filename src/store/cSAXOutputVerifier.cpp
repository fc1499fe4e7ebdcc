#include "store/cSAXOutputVerifier.h"

#include "store/BookElements.h"
#include "store/ImagePath.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

void cSAXOutputVerifier::ProjectFolder(const QString &folder)
{
    m_projectFolder = folder;
    m_images = ImageFolder(folder);
}

void cSAXOutputVerifier::startElement(const QString &, const QString &localName, const QString &,
                                      const SaxAttributes &attributes)
{
    if (BookElements::isContainer(localName))
        m_container = localName;
    m_ids.note(localName, attributes);
    if (localName == QLatin1String("topic")) {
        m_topicHasBlock = false;
        m_topicHasTitle = false;
        m_topicUnlocked = false;
    }
    if (localName == QLatin1String("onelang")) {
        m_inLanguage = BookElements::required(attributes, u"lang") == m_language;
        m_topicHasBlock = m_topicHasBlock || m_inLanguage;
    }
    if (m_container == QLatin1String("topic") && localName == QLatin1String("title"))
        noteTitleState(attributes);
    if (m_inLanguage && localName == QLatin1String("image"))
        listImage(attributes);
}

void cSAXOutputVerifier::endElement(const QString &, const QString &localName, const QString &)
{
    if (BookElements::isContainer(localName))
        m_container.clear();
    if (localName == QLatin1String("onelang"))
        m_inLanguage = false;
    // Each topic counts once: a topic without a block is not merely unlocked;
    // one without a title in the language has nothing there to lock.
    if (localName == QLatin1String("topic")) {
        if (!m_topicHasBlock)
            count(m_withoutBlock);
        else if (m_topicUnlocked || !m_topicHasTitle)
            count(m_uncompleted);
    }
}

void cSAXOutputVerifier::noteTitleState(const SaxAttributes &attributes)
{
    if (BookElements::required(attributes, u"lang") != m_language)
        return;
    m_topicHasTitle = true;
    if (BookElements::required(attributes, u"state") != u"complete")
        m_topicUnlocked = true;
}

void cSAXOutputVerifier::count(qint16 &counter)
{
    if (counter == std::numeric_limits<qint16>::max())
        throw StoreError(StoreError::Overflow, QStringLiteral("Overflow"));
    ++counter;
}

void cSAXOutputVerifier::listImage(const SaxAttributes &attributes)
{
    const QString file = BookElements::required(attributes, u"file").toString();
    const QString path = m_projectFolder + ImagePath::localPath(file);
    const QString entry = path + CrLf;
    m_allImages += entry;
    if (m_images.exists(file))
        return;
    m_missingImages += entry;
    const QFileInfo info(QDir::cleanPath(path));
    if (!info.exists() && !info.isSymLink())
        m_absentImages += entry;
}
