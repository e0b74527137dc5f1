#include "controls/ButtonGroup.h"

#include "lumoui/PaintManager.h"

namespace lumo {

std::vector<MControl*> OwnerControlLayer(const MControl& control)
{
    MObject* owner = control.GetParantObject();
    if (!owner) {
        return {};
    }
    if (auto* container = dynamic_cast<MControl*>(owner)) {
        return container->GetControls();
    }
    // A window (dialog, popup, menu) keeps its controls in its paint manager.
    PaintManager* pm = control.GetManager();
    return pm ? pm->GetControls() : std::vector<MControl*> {};
}

} // namespace lumo
