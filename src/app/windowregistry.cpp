#include "app/windowregistry.h"

#include "admin/ui/tformqtcs.h"
#include "admin/ui/tuserfm.h"
#include "admin/ui/tyhsqglfm.h"

namespace quorvel {

namespace {
template<typename Window>
WindowFactory make()
{
    return [](const AppContext &context) -> QWidget * { return new Window(context); };
}
} // namespace

QHash<QString, WindowFactory> &windowFactories()
{
    static QHash<QString, WindowFactory> factories = {
        {QStringLiteral("TFormqtcs"), make<TFormqtcs>()},
        {QStringLiteral("Tuserfm"), make<Tuserfm>()},
        {QStringLiteral("Tyhsqglfm"), make<Tyhsqglfm>()},
    };
    return factories;
}

} // namespace quorvel
