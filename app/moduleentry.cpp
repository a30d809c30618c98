// The module's one entry, looked up by name when the program first needs
// a part of it (app/ondemandloader.cpp).
#include "moduleparts.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT korvelund::OnDemandParts* korvelund_on_demand_parts() {
    static korvelund::ModuleParts parts;
    return &parts;
}
