/*
 * Owns the nodes under one root and maps each non-empty key to its node, so nodes must enter
 * through Add for the map to stay complete.
 */
#include "Translator/TextTree.h"

#include "platform/error/VellumorError.h"

TextTree::TextTree() = default;

void TextTree::Clear()
{
    m_keys.clear();
    m_root.reset();
}

TextTreeNode *TextTree::AddRoot()
{
    // Old nodes and keys go first, which leaves earlier node pointers dangling.
    Clear();
    m_root = std::make_unique<TextTreeNode>(nullptr, 0, QStringLiteral("root"), QString(), QVariant());
    return m_root.get();
}

TextTreeNode *TextTree::Add(TextTreeNode *parent, const QString &text, const QString &key, const QVariant &tag)
{
    // Checked before adding, so a duplicate adds nothing; empty keys are never recorded and may
    // repeat.
    if (!key.isEmpty() && m_keys.contains(key))
        throw VellumorError(VellumorError::InvalidArgument, QStringLiteral("The key %1 is in the text tree already.").arg(key));
    TextTreeNode *node = parent->addChild(text, key, tag);
    if (!key.isEmpty())
        m_keys.insert(key, node);
    return node;
}
