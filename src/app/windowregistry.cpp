#include "app/windowregistry.h"

namespace quorvel {

const QHash<QString, WindowFactory> &windowFactories()
{
    static const QHash<QString, WindowFactory> factories = {};
    return factories;
}

} // namespace quorvel
