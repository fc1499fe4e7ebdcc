/*
 * Returns fixed lists of JVM options: tool()'s compiler level and collector choice, and
 * ownBook()'s three XML entity limits, each set to 0.
 */
#include "output/JavaOptions.h"

namespace JavaOptions {

QStringList tool()
{
    return {QStringLiteral("-XX:TieredStopAtLevel=1"), QStringLiteral("-XX:+UseSerialGC")};
}

QStringList ownBook()
{
    // 0: no limit.
    return {QStringLiteral("-Djdk.xml.totalEntitySizeLimit=0"), QStringLiteral("-Djdk.xml.entityReplacementLimit=0"),
            QStringLiteral("-Djdk.xml.maxGeneralEntitySizeLimit=0")};
}

} // namespace JavaOptions
