#include "platform/fs/RunMark.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <unistd.h>

namespace RunMark {

namespace {

const QString Place = QStringLiteral("XXXXXX");
constexpr int RandomSize = 6;

QString randomText(int size, QRandomGenerator &random)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < size; ++i)
        text += QLatin1Char(letters[random.bounded(int(sizeof letters) - 1)]);
    return text;
}

} // namespace

QString current()
{
    static pid_t owner = 0;
    static QString mark;
    if (owner != ::getpid()) {
        owner = ::getpid();
        // From the system, not a generator a fork copies: two children of one
        // process never share a mark.
        mark = randomText(Size, *QRandomGenerator::system()).toLower();
    }
    return mark;
}

QString fill(const QString &nameTemplate)
{
    QString name = nameTemplate;
    return name.replace(name.lastIndexOf(Place), Place.size(), current() + randomText(RandomSize, *QRandomGenerator::global()));
}

bool carries(const QString &name, const QString &mark)
{
    if (mark.size() != Size)
        return false;
    // The templates' "XXXXXX" stands after a dot or a hyphen, at the end or before ".xml".
    const QString ending = name.endsWith(QLatin1String(".xml")) ? QStringLiteral(".xml") : QString();
    const qsizetype at = name.size() - ending.size() - RandomSize - Size;
    if (at < 0 || (at > 0 && name.at(at - 1) != QLatin1Char('.') && name.at(at - 1) != QLatin1Char('-'))
        || QStringView(name).sliced(at, Size) != mark)
        return false;
    for (const QChar letter : QStringView(name).sliced(at + Size, RandomSize))
        if (!(letter.isLetterOrNumber() && letter.unicode() < 128))
            return false;
    return true;
}

} // namespace RunMark
