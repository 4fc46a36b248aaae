#include "app/windowregistry.h"

namespace quorvel {

QHash<QString, WindowFactory> &windowFactories()
{
    static QHash<QString, WindowFactory> factories = {};
    return factories;
}

} // namespace quorvel
