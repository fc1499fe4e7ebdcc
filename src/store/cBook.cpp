/*
 * The language stacks are created empty on first read and kept, so every later read shares the
 * same stack.
 */
#include "store/cBook.h"

namespace {
std::shared_ptr<cStack> kept(std::shared_ptr<cStack> &stack)
{
    if (!stack)
        stack = std::make_shared<cStack>();
    return stack;
}
}

std::shared_ptr<cStack> cBook::LangAbrevs() const
{
    return kept(m_langAbrevs);
}

std::shared_ptr<cStack> cBook::LangNames() const
{
    return kept(m_langNames);
}
